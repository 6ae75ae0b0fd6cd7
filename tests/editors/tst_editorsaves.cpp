// Saves one after another on one page, for every kind: what each save
// stores is what the page shows, whatever was saved before it. Three saves
// of a new document give the row that one save of the final page gives;
// the document opens again as the page showed it; 新規作成 afterwards shows
// a new document of the kind, nothing of the one before. A stored order
// opened again keeps its form, own-info flag and party block through
// later saves, and a column none of whose parts changed keeps its bytes.
// 提出 on a share that does not answer writes nothing and says to try again.

#include "app/helper_app.h"
#include "helper_editors.h"
#include "store/helper_store.h"

#include "controls/tabletwinsnm.h"
#include "editors/common/fieldbindings.h"
#include "master/dlgcheckcombo.h"
#include "resources/ids/dlgcheckcombo.h"
#include "resources/ids/dlgdetailex.h"
#include "resources/ids/dlgorderex.h"
#include "resources/ids/dlgreceiptex.h"
#include "resources/ids/documenteditor.h"
#include "resources/ids/menu128.h"
#include "store/doccolumns.h"
#include "store/docstore.h"
#include "store/lan.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <cerrno>

namespace {

const QDateTime kNow(QDate(2025, 3, 7), QTime(12, 0), Qt::UTC);
const QString kYear = QStringLiteral("2025");

// One row of the table: a kind, the tax mode its first save has, and for
// orders the form and the own-info switch (off: a party block is typed).
struct SaveCase {
    QChar letter;
    int taxMode = 0;
    int form = 0;
    bool ownInfo = true;
};

const SaveCase kCases[] = {
    {u'M', 0}, {u'N', 1}, {u'S', 1}, {u'D', 1}, {u'O', 1, 0, true}, {u'O', 0, 1, false}, {u'R'},
};

int newCommand(QChar letter)
{
    switch (letter.unicode()) {
    case u'S': return ID_SEIKYU_NEW;
    case u'N': return ID_NOHIN_NEW;
    case u'M': return ID_MITUMORI_NEW;
    case u'D': return ID_DETAIL_NEW;
    case u'O': return ID_ORDER_NEW;
    default: return ID_RECEIPT_NEW;
    }
}

// Every field of the kind the page shows, as the user sees it: by control.
QMap<int, QString> shownFields(const CEditorPage &p)
{
    QMap<int, QString> shown;
    QList<int> ids;
    for (const DocColumnField &f : docFields(p.doc()))
        if (const int control = controlOf(p.doc(), f); control && p.item(control))
            ids << control;
    for (const ManageLabel &l : p.kind().manageLabels)
        ids << l.id;
    for (int id : ids) {
        const resources::DialogControl *c = p.controlTemplate(id);
        if (c && c->kind == resources::ControlKind::Radio)
            shown[id] = QStringLiteral("radio %1").arg(p.checkedRadio(id));
        else if (c && c->kind == resources::ControlKind::CheckBox)
            shown[id] = QStringLiteral("check %1").arg(p.isChecked(id));
        else
            shown[id] = p.itemText(id);
    }
    return shown;
}

QString describe(const QMap<int, QString> &fields)
{
    QStringList out;
    for (auto it = fields.begin(); it != fields.end(); ++it)
        out << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
    return out.join(u" | ");
}

void clickRadio(CEditorPage &p, int id)
{
    auto *radio = p.itemAs<QRadioButton>(id);
    QVERIFY(radio);
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(4, radio->height() / 2));
    QCoreApplication::sendPostedEvents();
}

void typeParty(CEditorPage &p, const QStringList &lines)
{
    auto *edit = p.itemAs<QPlainTextEdit>(IDC_PARTY_BLOCK);
    QVERIFY(edit);
    QVERIFY(edit->isEnabled());
    QApplication::setActiveWindow(p.window());
    edit->setFocus();
    edit->selectAll();
    press(edit, Qt::Key_Delete);
    for (const QString &l : lines) {
        typeText(edit, l);
        press(edit, Qt::Key_Return);
    }
    press(edit, Qt::Key_Tab);
}

// A line from its item cell: item, quantity, unit price.
void typeLine(CEditorPage &p, int pair, const QString &item, const QString &quantity, const QString &price)
{
    CTableTwinSNM &t = *p.items().table();
    clickCell(t, 2 * pair, 1);
    const QString keys = item + u'\t' + u'\t' + quantity + u'\t' + u'\t' + price + u'\t';
    for (QChar c : keys) {
        if (c == u'\t')
            QTest::keyClick(t.editCtrl(), Qt::Key_Tab);
        else if (c.unicode() < 128)
            QTest::keyClick(t.editCtrl(), char(c.unicode()));
        else
            typeText(t.editCtrl(), QString(c));
    }
    QCoreApplication::sendPostedEvents();
    t.EndCellEdit();
}

// The stored line of a number in the year index, as its bytes.
QByteArray rowBytes(const DocKind &kind, const QString &number)
{
    const QByteArray key = sjis::encode(number);
    for (const QByteArray &line : TestStore::readBytes(docIndexFile(kind, kYear)).split('\n')) {
        const QByteArray l = line.endsWith('\r') ? line.chopped(1) : line;
        if (l.split('\t').value(1) == key)
            return l;
    }
    return {};
}

int numberControl(const CEditorPage &p)
{
    return fieldControl(p.doc(), {DocField::Number});
}

// The kind's page, opened for a new document by its menu command; null when
// the command is not taken or shows another page.
CEditorPage *openNewPage(AppFixture &f, QChar letter)
{
    if (!f.frame()->commandMenu()->trigger(newCommand(letter)))
        return nullptr;
    QCoreApplication::sendPostedEvents();
    const int page = editorKind(letter).editorPage;
    return f.view()->currentPage() == page ? f.view()->editorPage(page) : nullptr;
}

} // namespace

class TstEditorSaves : public QObject
{
    Q_OBJECT

    const platform::ClockSeam::Installer m_clock{[] { return kNow; }};

    // Every field the page shows, typed as a user types it.
    void fillPage(CEditorPage &p, const SaveCase &c)
    {
        const EditorKind &kind = p.kind();
        if (p.item(IDC_DATE) && p.isItemShown(IDC_DATE))
            typeInto(p, IDC_DATE, QStringLiteral("03月05日"));
        typeInto(p, IDC_CUSTOMER, QStringLiteral("山田商店"));
        typeInto(p, c.letter == u'R' ? IDC_RECEIPT_PROVISO : IDC_SUBJECT, QStringLiteral("事務所改装"));
        typeInto(p, IDC_STAFF, QStringLiteral("佐藤"));
        if (auto *honorific = p.itemAs<QComboBox>(IDC_HONORIFIC))
            honorific->setCurrentIndex(1);
        if (p.itemAs<QLineEdit>(IDC_DUE_DATE))
            typeInto(p, IDC_DUE_DATE, QStringLiteral("04月30日まで"));
        if (p.items().table())
            typeLine(p, 0, QStringLiteral("机"), QStringLiteral("2"), QStringLiteral("24000"));
        if (!kind.taxRadios.isEmpty())
            clickRadio(p, kind.taxRadios.at(c.taxMode));
        if (auto *discount = p.itemAs<QLineEdit>(IDC_DISCOUNT); discount && p.isItemShown(IDC_DISCOUNT)) {
            QTest::mouseClick(discount, Qt::LeftButton, {}, QPoint(3, 3));
            QTest::keyClicks(discount, QStringLiteral("50"));
            press(discount, Qt::Key_Tab);
        }
        switch (c.letter.unicode()) {
        case u'D':
            p.itemAs<QComboBox>(IDC_DETAIL_KIND)->setCurrentIndex(2);
            typeInto(p, IDC_DETAIL_REF_NUMBER, QStringLiteral("S25-030501"));
            break;
        case u'O':
            if (c.form == 1)
                clickButton(p, IDC_FORM_ACKNOWLEDGE);
            if (!c.ownInfo) {
                clickButton(p, IDC_OWN_INFO);
                typeParty(p, {QStringLiteral("相手先商事"), QStringLiteral("TEL 03")});
            }
            break;
        case u'R':
            clickButton(p, IDC_RECEIPT_SEIREKI);
            p.setItemText(IDC_RECEIPT_AMOUNT, QStringLiteral("55,000"));
            for (int i = 0; i < kBreakdownLines; ++i)
                typeInto(p, IDC_RECEIPT_BREAKDOWN1 + i, QStringLiteral("内訳%1").arg(i + 1));
            break;
        }
    }

    // The first change: the tax mode (and the party block), or the receipt's
    // amount and a breakdown line.
    void firstChange(CEditorPage &p, const SaveCase &c)
    {
        if (c.letter == u'R') {
            p.setItemText(IDC_RECEIPT_AMOUNT, QStringLiteral("66,000"));
            typeInto(p, IDC_RECEIPT_BREAKDOWN1 + 1, QStringLiteral("変更した内訳"));
            return;
        }
        clickRadio(p, p.kind().taxRadios.at(1 - c.taxMode));
        if (c.letter == u'O' && !c.ownInfo)
            typeParty(p, {QStringLiteral("別の相手先")});
    }

    void secondChange(CEditorPage &p, const SaveCase &c)
    {
        typeInto(p, c.letter == u'R' ? IDC_RECEIPT_PROVISO : IDC_SUBJECT, QStringLiteral("別の件名"));
    }

    void save(AppFixture &f, CEditorPage &p, bool first)
    {
        QVERIFY(p.isModified());
        if (first)
            f.boxes.answer(IDOK);
        clickButton(p, IDC_SAVE);
        QCOMPARE(f.boxes.boxes.size(), first ? 1 : 0);
        f.boxes.clear();
        QVERIFY(!p.isModified());
    }

private slots:
    void threeSavesStoreWhatOneSaveStores_data();
    void threeSavesStoreWhatOneSaveStores();
    void reopenedOrderKeepsEachSave_data();
    void reopenedOrderKeepsEachSave();
    void submitOnASilentShareWritesNothing_data();
    void submitOnASilentShareWritesNothing();
    void submitNotKnownSaysToReopenTheList();
};

void TstEditorSaves::threeSavesStoreWhatOneSaveStores_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("estimate 税込") << 0;
    QTest::newRow("delivery slip 税別") << 1;
    QTest::newRow("invoice 税別") << 2;
    QTest::newRow("statement 税別") << 3;
    QTest::newRow("order 注文書 税別") << 4;
    QTest::newRow("order 注文請書 税込, own info off, party block") << 5;
    QTest::newRow("receipt") << 6;
}

void TstEditorSaves::threeSavesStoreWhatOneSaveStores()
{
    QFETCH(int, index);
    const SaveCase &c = kCases[index];
    const DocKind &kind = docKind(c.letter);
    AppFixture f;
    QVERIFY(f.start());
    CEditorPage *opened = openNewPage(f, c.letter);
    QVERIFY(opened);
    CEditorPage &p = *opened;
    const QMap<int, QString> fresh = shownFields(p);

    fillPage(p, c);
    save(f, p, true);
    const QString number = p.itemText(numberControl(p));
    const QString index1 = docIndexFile(kind, kYear);
    const QString items1 = kind.hasLineItems ? docItemPath(kind, kYear, number) : QString();
    const QByteArray firstIndex = TestStore::readBytes(index1);
    const QByteArray firstItems = kind.hasLineItems ? TestStore::readBytes(items1) : QByteArray();
    QVERIFY(!firstIndex.isEmpty());

    firstChange(p, c);
    save(f, p, false);
    secondChange(p, c);
    save(f, p, false);
    const QByteArray third = rowBytes(kind, number);
    QVERIFY(!third.isEmpty());
    const QMap<int, QString> final = shownFields(p);

    // Opened again from the list: every field as the page showed it.
    QCOMPARE(f.view()->openDocument(kind, kYear, number), ListPageHost::Opened);
    QCOMPARE(describe(shownFields(p)), describe(final));
    QVERIFY(!p.isModified());

    // One save of the final page over the first save's row.
    LAN_ClearBlock(false);
    TestStore::writeBytes(index1, firstIndex);
    if (kind.hasLineItems)
        TestStore::writeBytes(items1, firstItems);
    QCOMPARE(f.view()->openDocument(kind, kYear, number), ListPageHost::Opened);
    firstChange(p, c);
    secondChange(p, c);
    save(f, p, false);
    QCOMPARE(sjis::decode(third), sjis::decode(rowBytes(kind, number)));
    QCOMPARE(third, rowBytes(kind, number));

    // 新規作成: a new document of the kind, nothing of the stored one.
    clickButton(p, IDC_NEW_DOCUMENT);
    QVERIFY(f.boxes.boxes.isEmpty());
    QVERIFY(!p.isModified());
    QMap<int, QString> reset = shownFields(p);
    QVERIFY(reset.value(numberControl(p)) != number);
    reset.remove(numberControl(p));
    QMap<int, QString> expected = fresh;
    expected.remove(numberControl(p));
    // The staff typed is the next document's (the profile's Sign).
    expected[IDC_STAFF] = QStringLiteral("佐藤");
    QCOMPARE(describe(reset), describe(expected));
}

// A stored order whose columns 0 and 13 a Windows computer wrote (its
// ratio "0" for an order without lines), opened and saved twice.
void TstEditorSaves::reopenedOrderKeepsEachSave_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("marginParty");
    QTest::newRow("nothing but the subject") << QString() << QStringLiteral("0,0,1") << QStringLiteral("0`");
    QTest::newRow("注文請書") << QStringLiteral("form") << QStringLiteral("0,1,1") << QStringLiteral("0`");
    QTest::newRow("own info off, a block") << QStringLiteral("block") << QStringLiteral("0,0,0")
                                           << QStringLiteral("0`相手先<>");
    QTest::newRow("税別") << QStringLiteral("tax") << QStringLiteral("1,0,1") << QStringLiteral("0`");
}

void TstEditorSaves::reopenedOrderKeepsEachSave()
{
    QFETCH(QString, change);
    QFETCH(QString, flags);
    QFETCH(QString, marginParty);
    AppFixture f;
    QVERIFY(f.start());
    const DocKind &order = docKind(u'O');
    const QString number = QStringLiteral("C25-030101");
    IndexRow stored(QStringList{QStringLiteral("0,0,1"), number, kYear, QStringLiteral("03月01日"),
                                QStringLiteral("担当"), QStringLiteral("相手"), QStringLiteral("様"),
                                QStringLiteral("件名"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                QStringLiteral("10"), QStringLiteral("0#0#0#0"), QStringLiteral("0`"),
                                QStringLiteral("<><><>0")});
    stored.setColumns(15, QStringList(15, QString()));
    stored.setColumn(16, kNotSubmitted);
    Document d = documentFromRow(order, stored);
    QVERIFY(saveDocument(d, DocStoredState{false, kYear, number}).ok());
    const QByteArray before = rowBytes(order, number);

    CEditorPage &p = *f.view()->editorPage(editorKind(u'O').editorPage);
    QCOMPARE(f.view()->openDocument(order, kYear, number), ListPageHost::Opened);
    if (change == u"form") {
        clickButton(p, IDC_FORM_ACKNOWLEDGE);
    } else if (change == u"block") {
        clickButton(p, IDC_OWN_INFO);
        typeParty(p, {QStringLiteral("相手先")});
    } else if (change == u"tax") {
        clickRadio(p, IDC_TAX_ADDED);
    }
    // The page shows the ratio as the totals compute it; each save stores
    // the columns as the change left them.
    QCOMPARE(p.itemText(IDC_MARGIN), QStringLiteral("0.0"));
    typeInto(p, IDC_SUBJECT, QStringLiteral("一度目"));
    save(f, p, false);
    const std::optional<IndexRow> once = findIndexRow(order, kYear, number);
    QVERIFY(once);
    QCOMPARE(once->column(0), flags);
    QCOMPARE(once->column(13), marginParty);
    typeInto(p, IDC_SUBJECT, QStringLiteral("二度目"));
    save(f, p, false);

    const std::optional<IndexRow> row = findIndexRow(order, kYear, number);
    QVERIFY(row);
    QCOMPARE(row->column(0), flags);
    QCOMPARE(row->column(13), marginParty);
    QCOMPARE(row->column(7), QStringLiteral("二度目"));
    // Every other column as it was stored, byte for byte.
    QList<QByteArray> was = before.split('\t'), is = rowBytes(order, number).split('\t');
    QCOMPARE(is.size(), was.size());
    for (int i : {0, 7, 13})
        was[i] = is[i];
    if (change == u"tax") {
        // The figures follow the tax mode (no lines: all 0 again).
        for (int i : {8, 9, 10})
            was[i] = is[i];
    }
    QCOMPARE(is, was);

    // Opened again, the page shows what it showed before.
    const QMap<int, QString> shown = shownFields(p);
    QCOMPARE(f.view()->openDocument(order, kYear, number), ListPageHost::Opened);
    QCOMPARE(describe(shownFields(p)), describe(shown));
}

void TstEditorSaves::submitOnASilentShareWritesNothing_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("step");    // what the share leaves unanswered
    QTest::addColumn<QString>("record");  // the error log's
    const QString inx = QStringLiteral("inxファイルの状態が確認出来ませんでした [ Read(inx) ]");
    const QString tmp = QStringLiteral("TEMPファイルの書込みに共有フォルダが応答しませんでした [ Write(tmp) ]");
    QTest::newRow("statement, its index's read") << 3 << u"read"_qs
                                                 << u"明細書"_qs + inx + u"\nCDlgDetailE::writeSkIndexFile"_qs;
    QTest::newRow("statement, its temporary") << 3 << u"temporary"_qs
                                              << u"明細書"_qs + tmp + u"\nCDlgDetailE::writeSkIndexFile"_qs;
    QTest::newRow("receipt, its index's read") << 6 << u"read"_qs
                                               << u"領収書"_qs + inx + u"\nCDlgReceipt::writeReIndexFile"_qs;
    QTest::newRow("receipt, its temporary") << 6 << u"temporary"_qs
                                            << u"領収書"_qs + tmp + u"\nCDlgReceipt::writeReIndexFile"_qs;
}

// A stored document's 提出 whose write the share leaves unanswered: nothing
// is written, and the box says so in the terms of 提出 (it has no 保存);
// the record names the kind's own index writer. The page stays as stored.
void TstEditorSaves::submitOnASilentShareWritesNothing()
{
    QFETCH(int, index);
    QFETCH(QString, step);
    QFETCH(QString, record);
    const SaveCase &c = kCases[index];
    const DocKind &kind = docKind(c.letter);
    AppFixture f;
    QVERIFY(f.start());
    CEditorPage *opened = openNewPage(f, c.letter);
    QVERIFY(opened);
    CEditorPage &p = *opened;
    fillPage(p, c);
    save(f, p, true);
    const QString path = docIndexFile(kind, kYear);
    const QByteArray stored = TestStore::readBytes(path);
    const QStringList logged = TestStore::errorLogs();

    const std::function<int(const QString &)> silent = [&](const QString &file) { return file == path ? EIO : 0; };
    const FileReadSeam::Installer reads(step == u"read" ? silent : nullptr);
    const FileWriteSeam::Installer writes(step == u"temporary" ? silent : nullptr);
    f.dialogs.expect<CDlgCheckCombo>([](CDlgCheckCombo &d) {
        auto *combo = d.itemAs<QComboBox>(IDC_CHECKCOMBO_STATE);
        combo->setCurrentIndex(combo->findText(QStringLiteral("提出済/PDF")));
        d.pressButton(IDOK);
    });
    f.boxes.answer(IDOK);
    clickButton(p, p.kind().commandButton(PageCommand::Submit));
    QVERIFY(f.dialogs.mismatches.isEmpty());
    QCOMPARE(f.boxes.texts(), QStringList{QStringLiteral("共有フォルダが応答しませんでした。\n"
                                                         "提出状況は書き込んでいません、もう一度やり直して下さい。")});
    QCOMPARE(f.boxes.captions(), QStringList{QStringLiteral("システム障害回避")});
    QCOMPARE(TestStore::errorLogs().mid(logged.size()), QStringList{record});
    QCOMPARE(TestStore::readBytes(path), stored);
    QVERIFY(!p.isSubmitted());
    QVERIFY(!p.isModified());
}

// A statement's 提出 whose rename onto the index the share does not answer,
// its temporary gone and the index not found holding it: whether 提出 was
// written is not known, said in the terms of 提出 (its dialog has no 保存).
void TstEditorSaves::submitNotKnownSaysToReopenTheList()
{
    const SaveCase &c = kCases[3];
    const DocKind &kind = docKind(c.letter);
    AppFixture f;
    QVERIFY(f.start());
    CEditorPage *opened = openNewPage(f, c.letter);
    QVERIFY(opened);
    CEditorPage &p = *opened;
    fillPage(p, c);
    save(f, p, true);
    const QString path = docIndexFile(kind, kYear);

    const PlacingRenameSeam::Installer share([&](const QString &from, const QString &to) {
        if (to != path)
            return 0;
        QFile::remove(from);
        return EIO;
    });
    f.dialogs.expect<CDlgCheckCombo>([](CDlgCheckCombo &d) {
        auto *combo = d.itemAs<QComboBox>(IDC_CHECKCOMBO_STATE);
        combo->setCurrentIndex(combo->findText(QStringLiteral("提出済/PDF")));
        d.pressButton(IDOK);
    });
    f.boxes.answer(IDOK);
    clickButton(p, p.kind().commandButton(PageCommand::Submit));
    QVERIFY(f.dialogs.mismatches.isEmpty());
    QCOMPARE(f.boxes.texts(), QStringList{QStringLiteral("共有フォルダが応答しませんでした。\n"
                                                         "提出状況が書き込まれたかどうか確認出来ませんでした。\n"
                                                         "一覧を開き直して確認して下さい。")});
}

QTEST_MAIN(TstEditorSaves)
#include "tst_editorsaves.moc"
