// The list print pages on the recording device: a 600 dpi printer (every
// page, one pixel per page unit) and the preview's screen at zoom 1 (device
// scale 6.5). The rows are given by list column as the list pages hand them.
#include "render/painterkit.h"
#include "render/printmg.h"

#include "helper_render.h"

#include "platform/core/env.h"

namespace {

using Call = CRecordingDC::DrawCall;

// The moment the pages are drawn: Monday 7 April 2025, 09:05 local time.
const QDateTime kNow(QDate(2025, 4, 7), QTime(9, 5));

struct Pages {
    bool ok = false;
    QList<QList<Call>> pages;   // the calls of each page
    const Call *text(int page, const QString &t) const
    {
        for (const Call &c : pages.at(page - 1))
            if (c.op == QLatin1String("TextOut") && c.text == t)
                return &c;
        return nullptr;
    }
    QStringList texts(int page) const
    {
        QStringList out;
        for (const Call &c : pages.at(page - 1))
            if (c.op == QLatin1String("TextOut") && !c.text.isEmpty())
                out << c.text;
        return out;
    }
};

Pages print(const ListPrintRequest &list, bool costHidden = false)
{
    CRecordingDC dc(600, true);
    Pages p;
    p.ok = drawMg(dc, list.layout->table(costHidden), list, paperView(600));
    for (const Call &c : dc.calls()) {
        if (c.op == QLatin1String("StartPage"))
            p.pages << QList<Call>();
        else if (c.op != QLatin1String("EndPage"))
            p.pages.last() << c;
    }
    return p;
}

// A slot's rules in device pixels, as the page draws them.
struct Rules {
    int left, right;
};

Rules rulesOf(const ListPainterTable &t, qsizetype k, double scale)
{
    const auto u = [scale](qreal n) { return int(n / scale); };
    const int L = u(t.left);
    return {k == 0 ? L - u(t.inset) : L + u(t.columnSlots.at(k - 1).rule), L + u(t.columnSlots.at(k).rule)};
}

// A text at its full size on the device: 9 points, 8 in a small slot.
Call fullSize(bool screen, const QString &text, bool small)
{
    CRecordingDC dc(screen ? 96 : 600, !screen);
    selectPageFont(dc, true, true, small ? 80 : 90, 400, 10.0);
    dc.TextOut(0, 0, text);
    return dc.calls().last();
}

struct SlotText {
    Call call;
    bool head = false;
};

// The texts of the head band and of the rows, on the paper (600 dpi) or on
// the preview's screen at zoom 1.
QList<SlotText> slotTexts(const ListPainterTable &t, const ListPrintRequest &list, bool screen)
{
    PrintView view = paperView(600);
    if (screen) {
        view.deviceScale = 6.5;
        view.pageToDraw = 1;
    }
    CRecordingDC dc(screen ? 96 : 600, !screen);
    drawMg(dc, t, list, view);
    const auto u = [&view](qreal n) { return int(n / view.deviceScale); };
    const int T = u(screen ? t.topScreen : t.topPrinter);
    const int band = T + u(500), rows = T + u(640), bottom = rows + kListRowsPerPage * u(270);
    QList<SlotText> texts;
    for (const Call &c : dc.calls())
        if (c.op == QLatin1String("TextOut") && !c.text.isEmpty() && c.pos.y() >= band && c.pos.y() < bottom)
            texts.append({c, c.pos.y() < rows});
    return texts;
}

} // namespace

class TestListPrint : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void emptyListOnePage();
    void thirteenRowsAPage_data();
    void thirteenRowsAPage();
    void receiptsNumberedDownwards();
    void slotsShowTheirColumns_data();
    void slotsShowTheirColumns();
    void splitsKeepWholeCharacters();
    void wideTextsFitTheirSlots();
    void noTextRunsIntoItsNeighbour_data();
    void noTextRunsIntoItsNeighbour();
    void textsThatFitKeepTheirSizeAndPlace();
    void screenShowsThePageAsked();

private:
    std::optional<platform::ClockSeam::Installer> m_clock;
};

void TestListPrint::init()
{
    m_clock.emplace([] { return kNow.toUTC(); });
}

void TestListPrint::cleanup()
{
    m_clock.reset();
}

// No rows: Page1/1, thirteen empty slots with their rules (the first thick),
// "End", the totals and the time stamp.
void TestListPrint::emptyListOnePage()
{
    const Pages p = print(sample::listRequest(u'S', 0));
    QVERIFY(p.ok);
    QCOMPARE(p.pages.size(), 1);
    // Invoices on paper: T 260, L 182, R L + 6600; the band and rules from L - 80.
    const int T = 260, L = 182, R = 182 + 6600;
    QCOMPARE(p.text(1, u"Page1/1"_qs)->pos, QPoint(R - 530, T + 350));
    QCOMPARE(p.text(1, u"End"_qs)->pos, QPoint(R - 200, T + 640 + 12 * 270 + 310));
    QCOMPARE(p.text(1, u"2025年04月07日(月) 09時05分 時点"_qs)->pos, QPoint(L, T + 640 + 12 * 270 + 360));
    QCOMPARE(p.text(1, u"請求総額（売上）"_qs)->pos, QPoint(L + 200, T + 340));
    QCOMPARE(p.text(1, u"1,000円"_qs)->pos, QPoint(L + 960, T + 340));
    QCOMPARE(p.text(1, u"請求書  2025(令和7)年度  全データ 0件"_qs)->font.height, qreal(-100));   // 12 pt
    int thick = 0, thin = 0;
    for (const Call &c : p.pages.at(0))
        if (c.op == QLatin1String("LineTo") && c.points.at(0) == QPoint(L - 80, c.points.at(0).y())
            && c.points.at(1).x() == R && c.points.at(0).y() >= T + 640 && c.points.at(0).y() < T + 640 + 13 * 270)
            (c.pen.width == 6 ? thick : thin) += 1;
    QCOMPARE(thick, 1);
    QCOMPARE(thin, 12);
    // The grey band with the heads.
    bool band = false;
    for (const Call &c : p.pages.at(0))
        band |= c.op == QLatin1String("FillSolidRect") && c.rect == QRect(QPoint(L - 80, T + 500), QPoint(R - 1, T + 639))
                && c.colour == QColor(220, 220, 220);
    QVERIFY(band);
    QCOMPARE(p.text(1, u"請求金額"_qs)->pos.y(), T + 540);
}

void TestListPrint::thirteenRowsAPage_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");
    QTest::newRow("13") << 13 << 1;
    QTest::newRow("14") << 14 << 2;
    QTest::newRow("27") << 27 << 3;
}

void TestListPrint::thirteenRowsAPage()
{
    QFETCH(int, rows);
    QFETCH(int, pages);
    QCOMPARE(listPageCount(rows), pages);
    const Pages p = print(sample::listRequest(u'S', rows));
    QCOMPARE(p.pages.size(), pages);
    for (int page = 1; page <= pages; ++page) {
        QVERIFY(p.text(page, u"Page%1/%2"_qs.arg(page).arg(pages)));
        QCOMPARE(bool(p.text(page, u"End"_qs)), page == pages);
        QCOMPARE(bool(p.text(page, u"Next"_qs)), page < pages);
        // The totals on the first page only; the time stamp on every page.
        QCOMPARE(bool(p.text(page, u"請求総額（売上）"_qs)), page == 1);
        QVERIFY(p.text(page, u"2025年04月07日(月) 09時05分 時点"_qs));
        // Page p starts with row 13 (p - 1).
        const int first = 13 * (page - 1);
        QVERIFY(p.text(page, u"S25-0407%1"_qs.arg(first)));
        QVERIFY(!p.text(page, u"S25-0407%1"_qs.arg(first + 13)));
    }
}

void TestListPrint::receiptsNumberedDownwards()
{
    const Pages p = print(sample::listRequest(u'R', 20));
    QCOMPARE(p.pages.size(), 2);
    // The first slot of each page: the row's own number counted down.
    const int rowsTop = 200 + 640, line = rowsTop + 100;
    QCOMPARE(p.text(1, u"20"_qs)->pos.y(), line);
    QCOMPARE(p.text(2, u"7"_qs)->pos.y(), line);
    QVERIFY(p.text(2, u"1"_qs));
    QVERIFY(!p.text(2, u"8"_qs));
    QCOMPARE(p.text(1, u"領収金額"_qs)->pos.y(), 200 + 534);
}

// Each slot shows the column the table names: the staff in the last slot;
// without the cost display the cost slot goes, the totals stay.
void TestListPrint::slotsShowTheirColumns_data()
{
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<bool>("costHidden");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("invoices") << QChar(u'S') << false << QStringList{u"6,000"_qs, u"10,000"_qs, u"原価"_qs, u"佐藤0"_qs}
                              << QStringList{u"40.0"_qs, u"売益率"_qs};
    QTest::newRow("invoices without cost")
        << QChar(u'S') << true << QStringList{u"10,000"_qs, u"11,000"_qs, u"佐藤0"_qs}
        << QStringList{u"6,000"_qs, u"原価"_qs, u"40.0"_qs};
    QTest::newRow("statements") << QChar(u'D') << false
                                << QStringList{u"5,000"_qs, u"3,000"_qs, u"原価"_qs, u"佐藤0"_qs, u"D25-04070"_qs}
                                << QStringList{u"40.0"_qs};
    QTest::newRow("statements without cost")
        << QChar(u'D') << true << QStringList{u"5,000"_qs, u"合計"_qs, u"佐藤0"_qs}
        << QStringList{u"3,000"_qs, u"原価"_qs, u"40.0"_qs};
    QTest::newRow("receipts") << QChar(u'R') << true << QStringList{u"1,000"_qs, u"宛名0"_qs, u"佐藤0"_qs}
                              << QStringList{};
}

void TestListPrint::slotsShowTheirColumns()
{
    QFETCH(QChar, letter);
    QFETCH(bool, costHidden);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, left);
    const Pages p = print(sample::listRequest(letter, 1), costHidden);
    const QStringList texts = p.texts(1);
    for (const QString &t : shown)
        QVERIFY2(texts.contains(t), qPrintable(t));
    for (const QString &t : left)
        QVERIFY2(!texts.contains(t), qPrintable(t));
    // The staff in the small type of the last slot.
    QCOMPARE(p.text(1, u"佐藤0"_qs)->font.height, qreal(-67));   // 8 pt
}

// Two-line cells and dates split by Shift-JIS bytes and never inside a
// character.
void TestListPrint::splitsKeepWholeCharacters()
{
    ListPrintRequest list = sample::listRequest(u'S', 1);
    QStringList &row = list.rows[0];
    row[7] = u"2025/04/30"_qs;        // 10 bytes: two lines
    row[9] = u"2026/03月15日"_qs;     // 13 bytes: the last five cut before 月's second byte
    row[3] = u"株式会社テスト商会本店営業"_qs;   // 26 bytes: two lines, 12 characters on the first
    const Pages p = print(list);
    const int L = 182, line = 260 + 640 + 95;
    QCOMPARE(p.text(1, u"2025"_qs)->pos, QPoint(L + 3610, line - 20));
    // "04/30" at 3610 would reach past the rule at 3830: it ends before it.
    const Call *dateLine = p.text(1, u"04/30"_qs);
    QCOMPARE(dateLine->pos, QPoint(L + 3830 - dateLine->rect.width(), line + 70));
    QCOMPARE(dateLine->font.height, qreal(-75));
    QCOMPARE(p.text(1, u"2026"_qs)->pos, QPoint(L + 4070, line - 20));
    QCOMPARE(p.text(1, u"15日"_qs)->pos, QPoint(L + 4070, line + 70));
    QCOMPARE(p.text(1, u"株式会社テスト商会本店営"_qs)->pos, QPoint(L + 830, line - 30));
    QCOMPARE(p.text(1, u"業"_qs)->pos, QPoint(L + 830, line + 60));

    QString upper, lower;
    splitDateCell(u"2025/04/07"_qs, upper, lower);
    QCOMPARE(upper + u'|' + lower, u"2025|04/07"_qs);
    splitDateCell(u"令和7年4月7日"_qs, upper, lower);
    QCOMPARE(upper + u'|' + lower, u"令和|月7日"_qs);

    // A receipt's addressee of 36 bytes stays on one line, 37 are split.
    ListPrintRequest receipts = sample::listRequest(u'R', 2);
    receipts.rows[0][3] = QString(18, QChar(u'あ'));
    receipts.rows[1][3] = QString(18, QChar(u'あ')) + u'A';
    const Pages r = print(receipts);
    QVERIFY(r.text(1, QString(18, QChar(u'あ'))));
    QVERIFY(r.text(1, u"A"_qs));
}

// The lists' dates with their year and whole numbers are wider than the
// slots laid out for them: drawn smaller, between their rules and in the
// middle of the row's line; what fits keeps its 9 points.
void TestListPrint::wideTextsFitTheirSlots()
{
    const Pages p = print(sample::listRequest(u'S', 1));
    const int L = 182;
    const struct {
        QString text;
        int from, to;       // the slot's rules
        QString besideIt;   // a text of the same line at full size
    } wide[] = {{u"2025/04月07日"_qs, 180, 520, u"得意先0"_qs}, {u"S25-04070"_qs, 520, 790, u"11,000"_qs},
                {u"入金予定"_qs, 3580, 3830, u"請求金額"_qs}};
    for (const auto &w : wide) {
        const Call *c = p.text(1, w.text);
        const Call *beside = p.text(1, w.besideIt);
        QVERIFY2(c && beside, qPrintable(w.text));
        QVERIFY2(c->rect.left() >= L + w.from && c->rect.right() <= L + w.to, qPrintable(w.text));
        QVERIFY2(c->font.height > -75, qPrintable(w.text));
        QCOMPARE(beside->font.height, qreal(-75));
        QVERIFY2(qAbs(c->rect.center().y() - beside->rect.center().y()) <= 1, qPrintable(w.text));
    }
}

void TestListPrint::noTextRunsIntoItsNeighbour_data()
{
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<bool>("costHidden");
    QTest::addColumn<bool>("screen");
    for (bool screen : {false, true})
        for (QChar letter : {u'R', u'D', u'M', u'O', u'S'})
            for (bool hidden : {false, true})
                if (letter != u'R' || !hidden)
                    QTest::addRow("%c%s on %s", letter.toLatin1(), hidden ? " without cost" : "",
                                  screen ? "screen" : "paper")
                        << letter << hidden << screen;
}

// Whatever a list hands over, each head and cell stays between the rules of
// its slot; and a text is drawn smaller only when it is wider than its slot.
void TestListPrint::noTextRunsIntoItsNeighbour()
{
    QFETCH(QChar, letter);
    QFETCH(bool, costHidden);
    QFETCH(bool, screen);
    const ListPainterTable &t = sample::listLayout(letter).table(costHidden);
    const double scale = screen ? 6.5 : 1.0;
    int checked = 0;
    for (qsizetype k = 0; k < t.columnSlots.size(); ++k) {
        const ListSlot &slot = t.columnSlots.at(k);
        if (slot.kind == ListSlot::RowNumber)
            continue;
        const Rules rules = rulesOf(t, k, scale);
        // One slot at a time, all else empty: first the texts the lists
        // show, then long ones.
        ListPrintRequest sampled = sample::listRequest(letter, 1);
        const int column = int(sampled.columns.indexOf(slot.cell));
        QVERIFY(column >= 0);
        const QString head = sampled.heads.value(column), cell = sampled.rows[0].value(column);
        const QString longText = slot.kind == ListSlot::Date         ? u"2025/12/3"_qs
                                 : slot.kind == ListSlot::DashSplit ? u"請求書類の番号-"_qs + QString(30, u'Ｗ')
                                                                    : u"株式会社ＷＷＷ商事"_qs + QString(40, u'漢');
        const struct {
            QString head, cell;
        } cases[] = {{head, cell}, {QString(24, u'Ｗ'), longText}};
        for (const auto &c : cases) {
            ListPrintRequest list = sampled;
            list.heads = QStringList(list.heads.size());
            list.heads[column] = c.head;
            list.rows[0] = QStringList(list.rows[0].size());
            list.rows[0][column] = c.cell;
            for (const SlotText &drawn : slotTexts(t, list, screen)) {
                const Call &text = drawn.call;
                if (!drawn.head && t.columnSlots.first().kind == ListSlot::RowNumber && text.text == u"1"_qs)
                    continue;
                const QString where = u"slot %1: %2 at %3..%4 between %5 and %6"_qs.arg(k).arg(text.text)
                                          .arg(text.rect.left()).arg(text.rect.right())
                                          .arg(rules.left).arg(rules.right);
                QVERIFY2(text.rect.left() > rules.left && text.rect.right() < rules.right, qPrintable(where));
                const Call full = fullSize(screen, text.text, slot.small && !drawn.head);
                QVERIFY2(full.font.height <= text.font.height, qPrintable(where));
                if (full.rect.width() < rules.right - rules.left)
                    QVERIFY2(text.font.height == full.font.height, qPrintable(where));
                ++checked;
            }
        }
    }
    QVERIFY(checked > 2 * (t.columnSlots.size() - 1));
}

// A text that fits its slot is drawn where and how the page lays it out: a
// head just narrower than its slot stays at 9 points, centred on the line of
// the heads; a date line that would reach past the rule moves back before it.
void TestListPrint::textsThatFitKeepTheirSizeAndPlace()
{
    // Invoices: slot 8 (回収) centred between 3830 and 4040.
    const int L = 182, T = 260;
    QString head;
    for (QChar c : {u'1', u'i', u'.'})
        while (fullSize(false, head + c, false).rect.width() < 210)
            head += c;
    const int w = fullSize(false, head, false).rect.width();
    QVERIFY2(w > 190, qPrintable(QString::number(w)));
    ListPrintRequest list = sample::listRequest(u'S', 1);
    list.heads[8] = head;
    const Pages p = print(list);
    QCOMPARE(p.text(1, head)->pos, QPoint(L + 3830 + (210 - w) / 2, T + 540));
    QCOMPARE(p.text(1, head)->font.height, qreal(-75));
}

// On the screen, page 2 shows the 14th to the 26th row; at zoom 1 the white
// page of the receipts reaches 60 pixels right of R.
void TestListPrint::screenShowsThePageAsked()
{
    PrintView view;
    view.deviceScale = 6.5;
    view.fontScale = 10.0;
    view.pageToDraw = 2;
    CRecordingDC dc(96, false);
    QVERIFY(drawMg(dc, sample::listLayout(u'R').table(false), sample::listRequest(u'R', 30), view));
    QStringList texts;
    for (const Call &c : dc.calls())
        texts << c.text;
    QVERIFY(texts.contains(u"Page2/3"_qs));
    QVERIFY(texts.contains(u"R25-040713"_qs));
    QVERIFY(texts.contains(u"R25-040725"_qs));
    QVERIFY(!texts.contains(u"R25-040712"_qs));
    QVERIFY(!texts.contains(u"R25-040726"_qs));
    const Call &fill = dc.calls().first();
    QCOMPARE(fill.op, QStringLiteral("FillSolidRect"));
    const int R = int(520 / 6.5) + int(5970 / 6.5);
    QCOMPARE(fill.rect, QRect(0, 0, R + 60, 726));
    // At another zoom the page is smaller.
    view.zoom = 0.7;
    view.deviceScale = 6.5 / view.zoom;
    CRecordingDC small(96, false);
    drawMg(small, sample::listLayout(u'R').table(false), sample::listRequest(u'R', 30), view);
    QCOMPARE(small.calls().first().rect.height(), 508);
}

QTEST_MAIN(TestListPrint)
#include "tst_listprint.moc"
