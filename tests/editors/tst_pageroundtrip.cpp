// The editor pages over rows a Windows computer wrote (tests/data/docstore):
// each row opened in its kind's page, its staff changed, saved. Every column
// the user did not touch is written back byte for byte: the texts the page
// shows in its controls, the columns no control shows, and bytes that are
// no Shift-JIS character (a lone lead byte a byte cut left, a stray byte),
// which the page shows as the replacement mark and keeps as they came. The
// figures the page computes from the items are written as it computes them,
// and a submitted document takes no change at all.

#include "app/helper_app.h"
#include "helper_editors.h"
#include "store/helper_store.h"

#include "resources/ids/documenteditor.h"
#include "store/docstore.h"


namespace {

const QDateTime kNow(QDate(2026, 12, 15), QTime(3, 0), Qt::UTC);
const QString kYear = QStringLiteral("2026");
const QString kNewStaff = QStringLiteral("変更者");


// The lines of a stored file without their CR LF.
QList<QByteArray> lines(const QByteArray &bytes)
{
    QList<QByteArray> out = bytes.split('\n');
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    for (QByteArray &l : out)
        if (l.endsWith('\r'))
            l.chop(1);
    return out;
}

// The place of the row whose column 1 (every layout's number) is `number`.
qsizetype rowAt(const QList<QByteArray> &rows, const QString &number)
{
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (sjis::decode(rows.at(i).split('\t').value(1)) == number)
            return i;
    return -1;
}

// Columns of each layout: the staff, and the texts that get bytes that are
// no Shift-JIS character (what each byte is put at: appended, or first).
struct Layout {
    int staff;
    QList<std::pair<int, QByteArray>> carried;
    int party = -1;   // the order's column of the margin, "`" and the party block
};

const Layout &layoutOf(QChar letter)
{
    // Customer, subject and remarks; the statement's item text; the
    // receipt's proviso and first breakdown line.
    static const Layout document{4, {{5, "\x81"}, {7, "\x80"}, {14, "\xFD"}}};
    static const Layout order{4, {{5, "\x81"}, {7, "\x80"}, {14, "\xFD"}}, 13};
    static const Layout detail{12, {{3, "\x81"}, {4, "\x80"}, {10, "\xFD"}}};
    static const Layout receipt{7, {{4, "\x81"}, {6, "\x80"}, {8, "\xFD"}}};
    switch (letter.unicode()) {
    case u'O': return order;
    case u'D': return detail;
    case u'R': return receipt;
    default: return document;
    }
}

// The row with the layout's carried bytes: a lone lead byte after the
// customer, a stray byte before the other texts; in the order's party
// block one after its first line break ("<>").
QByteArray withCarriedBytes(QChar letter, const QByteArray &row)
{
    QList<QByteArray> cols = row.split('\t');
    const Layout &l = layoutOf(letter);
    for (const auto &[column, byte] : l.carried) {
        if (column >= cols.size())
            continue;
        cols[column] = byte == "\x81" ? cols[column] + byte : byte + cols[column];
    }
    if (l.party >= 0 && l.party < cols.size()) {
        QByteArray &c = cols[l.party];
        const qsizetype grave = c.indexOf('`');
        const qsizetype br = grave < 0 ? -1 : c.indexOf("<>", grave);
        if (br >= 0)
            c.insert(br + 2, "\xFF");
    }
    return cols.join('\t');
}

// "column=text" entries.
QMap<int, QByteArray> changesOf(const QStringList &entries)
{
    QMap<int, QByteArray> out;
    for (const QString &e : entries)
        out.insert(e.section(u'=', 0, 0).toInt(), sjis::encode(e.section(u'=', 1)));
    return out;
}

} // namespace

class TstPageRoundTrip : public QObject
{
    Q_OBJECT

    const platform::ClockSeam::Installer m_clock{[] { return kNow; }};

private slots:
    void untouchedColumnsStayByteForByte_data();
    void untouchedColumnsStayByteForByte();
};

void TstPageRoundTrip::untouchedColumnsStayByteForByte_data()
{
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("carried");
    // Submitted: the page takes no change and its save is closed.
    QTest::addColumn<bool>("submitted");
    // The columns the save writes otherwise than they were read: the columns
    // and parts a short row lacked, the save's own defaults.
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("computed");
    // The item file's lines after the save; none: the file as it was.
    QTest::addColumn<QStringList>("items");

    // A short row of a document or order gets its columns up to the
    // submission state.
    const QStringList shortRow{"8=0", "9=0", "10=0", "11=", "12=0#0#0#0", "13=0.0", "14=", "15=", "16=まだ"};
    QStringList shortOrder = shortRow;
    shortOrder.replace(5, u"13=0.0`"_qs);

    struct Row {
        QChar letter;
        const char *number;
        bool submitted;
        int width;   // 0: as read
        QStringList computed;
        QStringList items;
    };
    const Row rows[] = {
        {u'S', "S26-121402", false, 0, {}, {}},
        // The figures the page shows as they were read keep their bytes; the
        // parts and columns the row lacked are written as the page shows them.
        {u'S', "S26-121001", false, 18,
         {"12=3,000#0#0#0", "13=100.0", "14=", "15=0", "16=まだ", "17=未収"},
         {"0\t品目\t2\t個\t2,500\t5,000", "1\t\t\t\t\t0"}},
        {u'S', "S26-113001", true, 0, {}, {}},
        {u'N', "N26-121301", false, 0, {},
         {"0\t納品物\t2\t個\t1,000\t2,000", "1\t\t\t\t\t0"}},
        {u'N', "N26-120501", false, 17, QStringList{"7="} + shortRow, {}},
        {u'M', "M26-121201", false, 0, {}, {}},
        {u'M', "M26-120101", false, 17, shortRow, {}},
        // The save's "0" for an empty rounding discount.
        {u'M', "M26-110101", false, 0, {"12=1,000#0#0#0"},
         {"2\t品\t1\t\t1,000\t1,000", "3\t詳細\t\t\t\t0"}},
        {u'D', "D26-121002", true, 0, {}, {}},
        {u'D', "明細001", false, 0, {}, {"0\t材料ソ\t2\t個\t6,000\t12,000", "1\t表面処理あり\t\t\t\t0"}},
        {u'D', "D26-121401", false, 0, {}, {}},
        {u'D', "D26-120101", false, 0, {}, {}},
        {u'R', "R26-121401", false, 0, {}, {}},
        {u'R', "R26-120301", true, 0, {}, {}},
        // No date: a stored receipt is saved without one.
        {u'R', "R26-120302", false, 0, {}, {}},
        // An acknowledgement printing its party block (a picked one: four
        // lines, the third empty).
        {u'O', "C26-121101", false, 0, {}, {}},
        {u'O', "C26-120401", false, 17, shortOrder, {}},
        // No tax: "別途必要".
        {u'O', "C26-112001", false, 0, {}, {"0\t部品\t1\t式\t1,000\t1,000", "1\t\t\t\t\t0"}},
    };
    for (bool carried : {false, true})
        for (const Row &r : rows)
            QTest::addRow("%s%s", r.number, carried ? " carried" : "")
                << r.letter << QString::fromUtf8(r.number) << carried << r.submitted << r.width << r.computed
                << r.items;
}

void TstPageRoundTrip::untouchedColumnsStayByteForByte()
{
    QFETCH(QChar, letter);
    QFETCH(QString, number);
    QFETCH(bool, carried);
    QFETCH(bool, submitted);
    QFETCH(int, width);
    QFETCH(QStringList, computed);
    QFETCH(QStringList, items);

    AppFixture f;
    QVERIFY(f.start());
    const DocKind &kind = docKind(letter);
    copyFixtureKind(f.dataFolder(), kind.folder);
    const QString index = docIndexFile(kind, kYear);
    QList<QByteArray> before = lines(TestStore::readBytes(index));
    const qsizetype at = rowAt(before, number);
    QVERIFY(at >= 0);
    if (carried) {
        before[at] = withCarriedBytes(letter, before.at(at));
        QByteArray bytes;
        for (const QByteArray &l : std::as_const(before))
            bytes += l + "\r\n";
        TestStore::writeBytes(index, bytes);
    }
    const QByteArray indexBefore = TestStore::readBytes(index);
    const QString itemFile = docItemPath(kind, kYear, number);
    const QByteArray itemsBefore = TestStore::readBytes(itemFile);

    CEditorPage *p = f.view()->editorPage(editorKind(letter).editorPage);
    f.view()->showPage(editorKind(letter).editorPage, false);
    p->newDocument(false, false);
    QVERIFY(p->readDocument(kYear, number));
    QVERIFY(!p->isModified());
    if (carried) {
        // The byte that is no character shows as the replacement mark.
        const QString customer = p->itemText(IDC_CUSTOMER);
        QVERIFY2(customer.endsWith(QChar(0xFFFD)), qPrintable(customer));
    }

    if (submitted) {
        // The field is read-only: keys change nothing, no input method
        // comes to it; the save is closed.
        auto *staff = p->itemAs<QLineEdit>(IDC_STAFF);
        const QString shown = staff->text();
        QVERIFY(staff->isReadOnly());
        QVERIFY(!staff->testAttribute(Qt::WA_InputMethodEnabled));
        QApplication::setActiveWindow(p->window());
        staff->setFocus();
        QTest::keyClicks(staff, QStringLiteral("xyz"));
        press(staff, Qt::Key_Tab);
        QCOMPARE(staff->text(), shown);
        QVERIFY(!p->isItemEnabled(IDC_SAVE));
        QVERIFY(!p->isModified());
        QCOMPARE(TestStore::readBytes(index), indexBefore);
        QVERIFY(f.boxes.boxes.isEmpty());
        return;
    }
    typeInto(*p, IDC_STAFF, kNewStaff);
    QVERIFY(p->isModified());
    clickButton(*p, IDC_SAVE);
    QVERIFY2(f.boxes.boxes.isEmpty(), qPrintable(f.boxes.texts().join(u'|')));
    QVERIFY(!p->isModified());

    // The other rows as they were, in their places.
    const QList<QByteArray> after = lines(TestStore::readBytes(index));
    QCOMPARE(after.size(), before.size());
    QCOMPARE(rowAt(after, number), at);
    for (qsizetype i = 0; i < before.size(); ++i)
        if (i != at)
            QCOMPARE(after.at(i), before.at(i));

    // The row: the staff as typed, the computed columns, every other column
    // as it was read.
    QList<QByteArray> expected = before.at(at).split('\t');
    expected[layoutOf(letter).staff] = sjis::encode(kNewStaff);
    if (width > 0)
        expected.resize(width);
    const QMap<int, QByteArray> changes = changesOf(computed);
    for (auto it = changes.begin(); it != changes.end(); ++it)
        expected[it.key()] = it.value();
    const QList<QByteArray> row = after.at(at).split('\t');
    QCOMPARE(row.size(), expected.size());
    for (qsizetype c = 0; c < row.size(); ++c)
        QVERIFY2(row.at(c) == expected.at(c), qPrintable(QStringLiteral("column %1: %2, not %3")
                                                            .arg(c)
                                                            .arg(QString::fromLatin1(row.at(c).toHex(' ')),
                                                                 QString::fromLatin1(expected.at(c).toHex(' ')))));

    if (items.isEmpty()) {
        QCOMPARE(TestStore::readBytes(itemFile), itemsBefore);
    } else {
        QByteArray expectedItems;
        for (const QString &l : std::as_const(items))
            expectedItems += sjis::encode(l) + "\r\n";
        QCOMPARE(TestStore::readBytes(itemFile), expectedItems);
    }
}

QTEST_MAIN(TstPageRoundTrip)
#include "tst_pageroundtrip.moc"
