// The list pages' list and header: key-list highlighting, the colours of
// selected rows, the cell's text placement, the coloured header.
#include "controls/colorlist.h"
#include "platform/draw/fonts.h"
#include "platform/win/syscolors.h"

#include <QtTest>

namespace {

// The tests paint single cells of a five-row list into a recording device context and compare the
// recorded calls, then check one real grab of the widget pixel by pixel. fillList builds the list
// and its two configurable colours, and fillOf turns a cell into its recorded fill and, on
// request, its text rectangle. A painted cell records its fill as call 0 and its text as call 1,
// and the index-based checks rest on that order. kSelected is not handed to the list, so the
// selected rows are checked against the colour the list brings along itself.
const QColor kGround(250, 255, 240), kHighlight(250, 220, 100), kSelected(70, 130, 70);

// A list page's list: No, customer, amount; five documents.
void fillList(CMyListCtrl &list)
{
    list.InsertColumn(0, QStringLiteral("No"), LVCFMT_LEFT, 60);
    list.InsertColumn(1, QStringLiteral("得意先"), LVCFMT_LEFT, 120);
    list.InsertColumn(2, QStringLiteral("金額"), LVCFMT_RIGHT, 100);
    list.SetItemHeight(22);
    // The values are traps for the key match: S00021 begins with S0002, and row 3 has an empty
    // key, which only an empty entry in the key list can match.
    const char *numbers[] = {"S0001", "S0002", "S00021", "", "S0003"};
    for (int i = 0; i < 5; ++i) {
        list.InsertItem(i, QStringLiteral("%1").arg(i + 1));
        list.SetItemText(i, 1, QStringLiteral("得意先%1").arg(i));
        list.SetItemText(i, 2, QString::fromLatin1(numbers[i]));
    }
    list.m_crBack = kGround;
    list.m_crHighlight = kHighlight;
}

// Returns the cell's fill call, or an empty call when OnCustomDraw declines the cell; rect then
// stays untouched. A caller that passes rect needs a cell that also records its text.
CRecordingDC::DrawCall fillOf(CMyListCtrl &list, int item, int sub, bool selected, QRect *rect = nullptr)
{
    CRecordingDC dc(96, false);
    // The text rectangle is one line of this font high, so the context needs the list's font
    // before the cell is painted.
    dc.SelectFont(list.GetFont());
    CListCtrl::CustomDrawInfo info;
    info.item = item;
    info.subItem = sub;
    info.selected = selected;
    list.GetSubItemRect(item, sub, LVIR_BOUNDS, &info.rect);
    if (!list.OnCustomDraw(dc, info))
        return {};
    if (rect)
        *rect = dc.calls().at(1).rect;
    return dc.calls().at(0);
}

} // namespace

// Qt Test pairs highlightsKeyRows with its _data slot by name and runs it once per data row. Each
// test builds its own list, so none depends on what another left behind.
class TstColorList : public QObject
{
    Q_OBJECT
private slots:
    void highlightsKeyRows_data();
    void highlightsKeyRows();
    void placesTheCellText();
    void headerDrawsInItsFonts();
    void grabShowsThePage();
};

void TstColorList::highlightsKeyRows_data()
{
    QTest::addColumn<int>("keyColumn");
    QTest::addColumn<QString>("keyList");
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QColor>("fill");

    QTest::newRow("listed") << 2 << "S0001,S0003" << 0 << false << kHighlight;
    QTest::newRow("second entry") << 2 << "S0001,S0003" << 4 << false << kHighlight;
    QTest::newRow("not listed") << 2 << "S0001,S0003" << 1 << false << kGround;
    // Item 2 holds S00021. A match on the start of the key, or on a part of it, would highlight
    // the row here.
    QTest::newRow("exact, no prefix match") << 2 << "S0002" << 2 << false << kGround;
    QTest::newRow("selected wins") << 2 << "S0001,S0003" << 0 << true << kSelected;
    // Item 0 does hold S0001 in column 2, so the plain ground shows that -1 switches the matching
    // off.
    QTest::newRow("no key column") << -1 << "S0001" << 0 << false << kGround;
    // An empty key list counts as one empty entry: it matches the empty key of item 3 but not the
    // S0001 of item 0 in the next case.
    QTest::newRow("empty list: empty key") << 2 << "" << 3 << false << kHighlight;
    QTest::newRow("empty list: other key") << 2 << "" << 0 << false << kGround;
    QTest::newRow("empty entry") << 2 << "S0009,,S0008" << 3 << false << kHighlight;
}

void TstColorList::highlightsKeyRows()
{
    QFETCH(int, keyColumn);
    QFETCH(QString, keyList);
    QFETCH(int, item);
    QFETCH(bool, selected);
    QFETCH(QColor, fill);
    CMyListCtrl list;
    fillList(list);
    list.m_nKeyColumn = keyColumn;
    list.m_strKeyList = keyList;
    // Every cell of the row has the row's fill.
    for (int sub = 0; sub < 3; ++sub) {
        const auto call = fillOf(list, item, sub, selected);
        QCOMPARE(call.op, QStringLiteral("FillSolidRect"));
        QCOMPARE(call.brush.colour, fill);
    }
    CRecordingDC dc(96, false);
    // The text colour depends on the selection alone: a highlighted row that is not selected is
    // still expected in the window text colour.
    CListCtrl::CustomDrawInfo info{item, 1, QRect(60, 0, 120, 22), selected, false};
    list.OnCustomDraw(dc, info);
    QCOMPARE(dc.calls().at(1).colour, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_WINDOWTEXT));
}

void TstColorList::placesTheCellText()
{
    CMyListCtrl list;
    fillList(list);
    QRect text;
    // Right-aligned: 4 pixels from the cell's right edge; one line high,
    // centred (the odd pixel above).
    const auto call = fillOf(list, 1, 2, false, &text);
    // Column 2 starts at 60 + 120 = 180 and is 100 wide; item 1 starts one row height down, at 22.
    QCOMPARE(call.rect, QRect(180, 22, 100, 22));
    CRecordingDC dc(96, false);
    dc.SelectFont(list.GetFont());
    const int line = dc.GetTextMetrics().height;
    // QRect::right() is the last pixel inside, hence the + 1: the text ends at 276 and the cell at
    // 280.
    QCOMPARE(text.right() + 1, 280 - 4);
    QCOMPARE(text.left(), 184);
    QCOMPARE(text.height(), line);
    // With a line of 15, for example, 7 pixels are left over: (22 - 15 + 1) / 2 gives 4 above and
    // 3 below.
    QCOMPARE(text.top(), 22 + (22 - line + 1) / 2);

    // Column 0 is the row's bounds up to column 1.
    QCOMPARE(fillOf(list, 1, 0, false).rect, QRect(0, 22, 60, 22));

    // Too long for the cell: cut with an ellipsis.
    list.SetItemText(1, 1, QString(40, QChar(0x3042)));
    CRecordingDC cut(96, false);
    cut.SelectFont(list.GetFont());
    CListCtrl::CustomDrawInfo info{1, 1, QRect(60, 22, 120, 22), false, false};
    list.OnCustomDraw(cut, info);
    // value(0) gives an empty string when no text was recorded, so the check fails instead of
    // reading past the end.
    QVERIFY(cut.calls().at(1).shown.value(0).endsWith(QChar(0x2026)));
    QCOMPARE(cut.calls().at(1).flags, unsigned(DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS));
}

void TstColorList::headerDrawsInItsFonts()
{
    CMyListCtrl list;
    fillList(list);
    CColorHeader header;
    // Attaching takes over the three columns that exist by now and marks them owner-drawn, which
    // is why the columns must be inserted first.
    header.AttachHeader(&list);
    QCOMPARE(list.GetHeaderCtrl(), &header);
    QCOMPARE(header.GetItemCount(), 3);
    // At 96 dpi this is 110 * 96 / 720, about 14.7 pixels; the minus sign asks for a character
    // height rather than a cell height.
    QCOMPARE(header.GetFont().height, -platform::mulDiv(110, platform::screenDpiY(), 720));
    CHeaderCtrl::Item it;
    QVERIFY(header.GetItem(2, &it));
    QVERIFY(it.ownerDraw);
    QCOMPARE(it.text, QStringLiteral("金額"));
    // Columns inserted after the attachment are not owner-drawn.
    list.InsertColumn(3, QStringLiteral("備考"), LVCFMT_LEFT, 50);
    QVERIFY(header.GetItem(3, &it));
    QVERIFY(!it.ownerDraw);
    QStringList titles;
    QCOMPARE(list.GetColumnTitles(titles), 4);
    QCOMPARE(titles, (QStringList{"No", "得意先", "金額", "備考"}));

    CRecordingDC dc(96, false);
    const DcFont before = dc.currentFont();
    // The titles are drawn in a smaller font (100) than the one the header reports (110), and the
    // context must get its former font back afterwards.
    header.DrawItem(dc, {1, QRect(60, 0, 120, 20), false});
    QCOMPARE(dc.calls().at(0).brush.colour, QColor(235, 235, 220));
    QCOMPARE(dc.calls().at(1).text, QStringLiteral("得意先"));
    QCOMPARE(dc.calls().at(1).colour, QColor(0, 30, 0));
    QCOMPARE(dc.calls().at(1).font.height, -platform::mulDiv(100, platform::screenDpiY(), 720));
    QCOMPARE(dc.calls().at(1).flags, unsigned(DT_CENTER | DT_VCENTER | DT_SINGLELINE));
    QCOMPARE(dc.currentFont(), before);
}

void TstColorList::grabShowsThePage()
{
    CMyListCtrl list;
    fillList(list);
    CColorHeader header;
    header.AttachHeader(&list);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    list.m_nKeyColumn = 2;
    list.m_strKeyList = QStringLiteral("S0001,S0003");
    // Item 1 holds S0002, which is not in the key list, so only the selection can colour it.
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    list.resize(320, 180);
    list.show();
    const QImage image = list.grab().toImage();
    // The picture is saved only when the variable is set; the checks below do not depend on it.
    if (const QByteArray dir = qgetenv("SOLBECK_GRAB_DIR"); !dir.isEmpty())
        image.save(QString::fromLocal8Bit(dir) + QStringLiteral("/listpage.png"));
    const QPoint origin = list.viewport()->mapTo(&list, QPoint(0, 0));
    // Coordinates are relative to the viewport, so y counts from the top of item 0; the origin
    // adds what lies above and left of it in the grab.
    auto pixel = [&](int x, int y) { return image.pixelColor(origin + QPoint(x, y)); };
    // x 150 lies in column 1 (60 to 179), not in the key column, so this also shows that the
    // highlight spans the row. The samples sit 2 pixels into rows of 22.
    QCOMPARE(pixel(150, 2), kHighlight);        // S0001 is held
    QCOMPARE(pixel(150, 22 + 2), kSelected);
    QCOMPARE(pixel(150, 44 + 2), kGround);
    QCOMPARE(pixel(150, 88 + 2), kHighlight);   // S0003
    const QPoint head = header.mapTo(&list, QPoint(100, 2));
    QCOMPARE(image.pixelColor(head), QColor(235, 235, 220));
}

QTEST_MAIN(TstColorList)
#include "tst_colorlist.moc"
