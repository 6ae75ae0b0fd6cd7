// The report-view list: geometry and hit tests, scrolling through the
// hooks, selection by mouse and keys, notifications to the dialog, owner
// data and kept texts, the header.
#include "platform/win/dialogbase.h"
#include "platform/win/listctrl.h"
#include "platform/win/syscolors.h"
#include "testsupport.h"

#include <QDir>
#include <QPainter>
#include <QScrollBar>
#include <QtTest>

namespace {

constexpr int kList = 1172;   // the template's list view

// The control number 1172 here has to stay equal to kList, because the mouse test finds the list
// in the dialog by that number.
const char *const kTemplate = R"DLG(dialog 901 "一覧"
size 300 200
font "MS UI Gothic" 9
style popup caption sysmenu
1172 listview "" 4 4 290 170 showselalways tabstop
1 defpushbutton "OK" 240 180 50 14 tabstop
)DLG";

// Each call parses the text afresh. A parse failure ends the whole program through qFatal, so no
// test runs against a half-read template.
resources::DialogTemplate listTemplate()
{
    resources::DialogTemplate t;
    QString error;
    if (!resources::DialogTemplate::parse(QString::fromUtf8(kTemplate), &t, &error))
        qFatal("test template: %s", qPrintable(error));
    return t;
}

// Three columns of 50, 100 and 80 pixels, rows 20 pixels high.
void setUpColumns(CListCtrl &list)
{
    // The columns cover x 0 to 49, 50 to 149 and 150 to 229. The points and rectangles in the
    // tests are worked out from these edges, so a change of width here breaks them.
    list.InsertColumn(0, QStringLiteral("No"), LVCFMT_RIGHT, 50);
    list.InsertColumn(1, QStringLiteral("得意先"), LVCFMT_LEFT, 100);
    list.InsertColumn(2, QStringLiteral("金額"), LVCFMT_RIGHT, 80);
    // A fixed height makes the row at a given y simply y / 20, whatever font the list has.
    list.SetItemHeight(20);
}

// A list whose line-down scrolls two rows, as the paired tables do.
class PairScrollList : public CListCtrl
{
public:
    // The codes in order of arrival, noted before any scrolling, so a test can tell that an action
    // came through the hook and came once.
    QList<int> codes;

protected:
    void OnVScroll(int code, int position) override
    {
        codes << code;
        // Only the line-down code is replaced. All others go to the base class, which is why a
        // line up still moves a single row.
        if (code == SB_LINEDOWN)
            Scroll(0, 2 * rowHeight());
        else
            CListCtrl::OnVScroll(code, position);
    }
};

// The threads of this process.
qsizetype threadCount()
{
    // On Linux this directory holds one subdirectory per thread, so counting the entries counts
    // the threads that live at this moment.
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

} // namespace

// Checks the list control by driving it as a user or a dialog would and reading its state back.
// Most tests build a list of their own with setUpColumns, act on it through calls, keys or mouse
// events, and then compare rows, rectangles, recorded notifications or pixels. Qt Test runs the
// slots in the order of their declaration, so the thread test has to stay at the top. A slot
// ending in _data supplies the rows for the slot of the same name.
class TstListCtrl : public QObject
{
    Q_OBJECT
private slots:
    // First: before any other painting has started Qt's thread pool.
    void aTallScrollBarPaintsAsTheStyleDoesWithoutThreads();
    void geometryAndHitTests();
    void scrollRoundsToWholeRows_data();
    void scrollRoundsToWholeRows();
    void scrollBarGoesThroughTheHook();
    void mouseSelectsAndNotifiesTheDialog();
    void keysMoveTheSelection();
    void ownerDataAndKeptTexts();
    void headerResizesAndClicks();
    void gridLinesAreTheLinesDrawn_data();
    void gridLinesAreTheLinesDrawn();
};

void TstListCtrl::geometryAndHitTests()
{
    CListCtrl list;
    list.resize(300, 200);
    setUpColumns(list);
    list.SetItemCount(50);
    QCOMPARE(list.rowHeight(), 20);
    // Integer division leaves out a row that is cut off at the bottom: a viewport 178 pixels high
    // would count 8 rows, not 9.
    const int per = list.viewport()->height() / 20;
    QCOMPARE(list.GetCountPerPage(), per);

    QRect r;
    QVERIFY(list.GetItemRect(2, &r, LVIR_BOUNDS));
    // Row 2 begins at 2 * 20 = 40. The width is the sum of the columns, 50 + 100 + 80 = 230, and
    // not that of the viewport.
    QCOMPARE(r, QRect(0, 40, 230, 20));
    QVERIFY(list.GetSubItemRect(2, 1, LVIR_BOUNDS, &r));
    QCOMPARE(r, QRect(50, 40, 100, 20));
    // Rows run from 0 to 49, so 50 is the first index that must be refused.
    QVERIFY(!list.GetItemRect(50, &r));

    // The points lie on both sides of the edges: x 49 still belongs to column 0 and x 50 to column
    // 1, y 19 to row 0 and y 20 to row 1. A miss gives -1 for the row and the column alike.
    struct Case { QPoint p; int item; int sub; };
    const Case cases[] = {
        {{0, 0}, 0, 0}, {{49, 19}, 0, 0}, {{50, 20}, 1, 1}, {{229, 45}, 2, 2},
        {{230, 45}, -1, -1},   // right of the last column
        {{10, -1}, -1, -1},
    };
    for (const Case &c : cases) {
        const auto hit = list.SubItemHitTest(c.p);
        QCOMPARE(hit.item, c.item);
        QCOMPARE(hit.subItem, c.sub);
    }

    // Far rows come into view at the bottom; rows above the top at the top.
    QVERIFY(list.EnsureVisible(30));
    // Row 30 becomes the last whole row, so the top is per - 1 rows above it. With 8 rows to a
    // page the top is 23 and rows 23 to 30 show.
    QCOMPARE(list.GetTopIndex(), 30 - per + 1);
    // The point is in viewport coordinates, so the hit test has to add the scroll position: y 0 is
    // now the top row and no longer row 0.
    QCOMPARE(list.SubItemHitTest(QPoint(60, 0)).item, 30 - per + 1);
    QVERIFY(list.EnsureVisible(3));
    QCOMPARE(list.GetTopIndex(), 3);
    // The last page cannot scroll past the end.
    list.Scroll(0, 1000 * 20);
    QCOMPARE(list.GetTopIndex(), 50 - per);
    // Row 2 is now above the view. The list may either refuse the rectangle or give one with a
    // negative top.
    QVERIFY(!list.GetItemRect(2, &r) || r.top() < 0);

    // The rows start below the header, whose height follows its font.
    auto rowsTop = [&] { return list.viewport()->geometry().top() - list.contentsRect().top(); };
    const int headerHeight = list.GetHeaderCtrl()->LayoutHeight();
    QVERIFY(headerHeight > 0);
    QCOMPARE(rowsTop(), headerHeight);
    // The larger font must raise the header and push the rows down at once, as no events are
    // processed before the next two checks.
    list.SetFont(DcFont{QStringLiteral("MS UI Gothic"), -30});
    QVERIFY(list.GetHeaderCtrl()->LayoutHeight() > headerHeight);
    QCOMPARE(rowsTop(), list.GetHeaderCtrl()->LayoutHeight());
}

void TstListCtrl::scrollRoundsToWholeRows_data()
{
    QTest::addColumn<int>("dy");
    QTest::addColumn<int>("top");
    // The test starts with row 10 on top, at 200 pixels. Adding 10 gives 210 / 20 = 10.5 and so
    // row 11, while 9 gives 10.45 and stays at 10.
    QTest::newRow("half a row rounds up") << 10 << 11;
    QTest::newRow("less than half stays") << 9 << 10;
    QTest::newRow("two rows") << 40 << 12;
    // 190 / 20 is 9.5 and must give 9. The half is thus rounded in the direction of the move,
    // since rounding the position itself upwards would leave the list at 10.
    QTest::newRow("up half a row") << -10 << 9;
    QTest::newRow("up less than half") << -9 << 10;
}

void TstListCtrl::scrollRoundsToWholeRows()
{
    QFETCH(int, dy);
    QFETCH(int, top);
    CListCtrl list;
    list.resize(300, 200);
    setUpColumns(list);
    list.SetItemCount(100);
    // Starting away from row 0 gives the upward cases room to move.
    list.Scroll(0, 10 * 20);
    QCOMPARE(list.GetTopIndex(), 10);
    list.Scroll(0, dy);
    QCOMPARE(list.GetTopIndex(), top);
}

void TstListCtrl::scrollBarGoesThroughTheHook()
{
    PairScrollList list;
    list.resize(300, 200);
    setUpColumns(list);
    list.SetItemCount(100);
    list.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(list.codes, QList<int>{SB_LINEDOWN});
    QCOMPARE(list.GetTopIndex(), 2);
    // The bar counts rows, not pixels, and has to agree with the list after the hook has moved it
    // by two.
    QCOMPARE(list.verticalScrollBar()->value(), 2);
    // A line up is left to the base class, so the top goes from 2 to 1 and not back to 0.
    list.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(list.GetTopIndex(), 1);
    list.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(list.GetTopIndex(), 1 + list.GetCountPerPage());
    QCOMPARE(list.codes, (QList<int>{SB_LINEDOWN, SB_LINEUP, SB_PAGEDOWN}));
}

void TstListCtrl::mouseSelectsAndNotifiesTheDialog()
{
    CDialogBase dlg(listTemplate());
    // The control made from the template is exchanged for a CListCtrl under the same number, and
    // the new one must take over the template's properties.
    auto *list = dlg.replaceItem<CListCtrl>(kList);
    QVERIFY(list);
    QCOMPARE(list->focusPolicy(), Qt::StrongFocus);   // the template's tabstop
    setUpColumns(*list);
    for (int i = 0; i < 20; ++i) {
        list->InsertItem(i, QString::number(i + 1));
        list->SetItemText(i, 1, QStringLiteral("得意先%1").arg(i));
    }
    QStringList events;
    // Builds a handler that writes "name row,column". The row and column are read when the handler
    // runs, so they are those of the notification being delivered. The name is kept as a pointer,
    // which is sound for the string literals passed below.
    auto record = [&](const char *name) {
        return [&events, list, name] {
            events << QStringLiteral("%1 %2,%3").arg(QLatin1String(name)).arg(list->LastNotifyItem()).arg(list->LastNotifySubItem());
        };
    };
    dlg.onNotify(kList, Notify::Click, record("click"));
    dlg.onNotify(kList, Notify::DblClk, record("dbl"));
    dlg.onNotify(kList, Notify::RClick, record("right"));
    dlg.onNotify(kList, Notify::SelChange, record("sel"));
    dlg.onNotify(kList, Notify::ColumnClick, record("column"));
    dlg.show();
    // The clicks below use pixel positions, so the dialog must be on screen and laid out first.
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));

    QWidget *vp = list->viewport();
    // The default x of 60 lies in column 1. The y is right only while row 0 is on top, because no
    // scroll position is added.
    auto rowPoint = [](int row, int x = 60) { return QPoint(x, row * 20 + 5); };
    QTest::mouseClick(vp, Qt::LeftButton, {}, rowPoint(2));
    // The selection change comes before the click, so a click handler already finds the new row
    // selected. A selection change has no column and reports -1.
    QCOMPARE(events, (QStringList{"sel 2,-1", "click 2,1"}));
    QCOMPARE(list->GetNextItem(-1, LVNI_SELECTED), 2);
    QCOMPARE(list->GetNextItem(-1, LVNI_FOCUSED), 2);

    events.clear();
    // Shift extends the selection from the row clicked before, so rows 2 to 5 are selected, four
    // in all. The x of 10 puts the click in column 0.
    QTest::mouseClick(vp, Qt::LeftButton, Qt::ShiftModifier, rowPoint(5, 10));
    QCOMPARE(list->GetSelectedCount(), 4);
    QCOMPARE(list->GetNextItem(-1, LVNI_SELECTED), 2);
    // The search begins after the given row and leaves that row out: from 4 it finds 5, and from 5
    // nothing. With LVNI_ABOVE it runs upwards and finds 4.
    QCOMPARE(list->GetNextItem(4, LVNI_SELECTED), 5);
    QCOMPARE(list->GetNextItem(5, LVNI_SELECTED), -1);
    QCOMPARE(list->GetNextItem(5, LVNI_SELECTED | LVNI_ABOVE), 4);
    QCOMPARE(events.last(), QStringLiteral("click 5,0"));

    // Ctrl toggles the one row and leaves the others, so 2, 4 and 5 remain.
    QTest::mouseClick(vp, Qt::LeftButton, Qt::ControlModifier, rowPoint(3));
    QCOMPARE(list->GetSelectedCount(), 3);
    QVERIFY(!list->GetItemState(3, LVIS_SELECTED));

    // A right click on an unselected row makes it the selection.
    events.clear();
    QTest::mouseClick(vp, Qt::RightButton, {}, rowPoint(7));
    QCOMPARE(list->GetSelectedCount(), 1);
    QCOMPARE(events, (QStringList{"sel 7,-1", "right 7,1"}));

    events.clear();
    QTest::mouseDClick(vp, Qt::LeftButton, {}, rowPoint(4, 200));
    // A simulated double click also sends ordinary presses, which bring notifications of their
    // own. So the list is searched for the entry instead of being compared whole.
    QVERIFY(events.contains(QStringLiteral("dbl 4,2")));

    // A click below the last row clears the selection.
    list->SetItemCount(3);
    QTest::mouseClick(vp, Qt::LeftButton, {}, rowPoint(6));
    QCOMPARE(list->GetSelectedCount(), 0);

    events.clear();
    CHeaderCtrl *header = list->GetHeaderCtrl();
    // x 100 is the middle of column 1, far from the dividers at 50 and 150, so the press counts as
    // a click and not as a resize. A header click belongs to no row, hence the -1.
    QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(100, 5));
    QCOMPARE(events, QStringList{"column -1,1"});
}

void TstListCtrl::keysMoveTheSelection()
{
    CListCtrl list;
    list.resize(300, 200);
    setUpColumns(list);
    list.SetItemCount(40);
    list.show();
    QSignalSpy changes(&list, &CListCtrl::selectionChanged);
    // With nothing focused yet, the first Down goes to row 0 and not to row 1.
    QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(list.GetNextItem(-1, LVNI_FOCUSED), 0);
    QTest::keyClick(&list, Qt::Key_Down);
    QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(list.GetNextItem(-1, LVNI_SELECTED), 2);
    QCOMPARE(list.GetSelectedCount(), 1);
    // Shift keeps row 2 as the fixed end while the focus moves up to 0, so rows 0 to 2 are
    // selected.
    QTest::keyClick(&list, Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(&list, Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(list.GetSelectedCount(), 3);
    QCOMPARE(list.GetNextItem(-1, LVNI_FOCUSED), 0);
    QTest::keyClick(&list, Qt::Key_End);
    QCOMPARE(list.GetNextItem(-1, LVNI_SELECTED), 39);
    QCOMPARE(list.GetSelectedCount(), 1);
    QCOMPARE(list.GetTopIndex(), 40 - list.GetCountPerPage());
    // One signal for each key: three Downs, two Ups with Shift and one End.
    QCOMPARE(changes.count(), 6);
    // Enter is the dialog's.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // A key event starts out accepted, so the list has to leave it ignored for Qt to pass it on to
    // the parent. Sending the event by hand keeps it at hand for reading that flag.
    QApplication::sendEvent(&list, &enter);
    QVERIFY(!enter.isAccepted());
}

void TstListCtrl::ownerDataAndKeptTexts()
{
    CListCtrl kept;
    setUpColumns(kept);
    kept.InsertItem(0, QStringLiteral("b"));
    // Inserting at 0 pushes "b" down to row 1, which then gets the amount and the item data.
    kept.InsertItem(0, QStringLiteral("a"));
    kept.SetItemText(1, 2, QStringLiteral("1,200"));
    kept.SetItemData(1, 42);
    QCOMPARE(kept.GetItemCount(), 2);
    QCOMPARE(kept.GetItemText(0, 0), QStringLiteral("a"));
    QCOMPARE(kept.GetItemText(1, 0), QStringLiteral("b"));
    QCOMPARE(kept.GetItemText(1, 2), QStringLiteral("1,200"));
    QCOMPARE(kept.GetItemText(1, 1), QString());
    QCOMPARE(kept.GetItemData(1), quintptr(42));
    QVERIFY(kept.DeleteItem(0));
    // The texts move with their row: deleting row 0 brings the amount from row 1 up to row 0.
    QCOMPARE(kept.GetItemText(0, 2), QStringLiteral("1,200"));
    // One focused item at most, wherever insertions move it.
    kept.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
    kept.InsertItem(0, QStringLiteral("c"));
    QCOMPARE(kept.GetNextItem(-1, LVNI_FOCUSED), 1);
    kept.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
    QCOMPARE(kept.GetNextItem(-1, LVNI_FOCUSED), 0);
    // The search after row 0 finds nothing, which shows that row 1 lost the focus when row 0 took
    // it.
    QCOMPARE(kept.GetNextItem(0, LVNI_FOCUSED), -1);

    CListCtrl owner;
    setUpColumns(owner);
    owner.SetOwnerData(true);
    owner.setTextProvider([](int item, int sub) { return QStringLiteral("%1:%2").arg(item).arg(sub); });
    owner.SetItemCount(1000);
    QCOMPARE(owner.GetItemText(999, 2), QStringLiteral("999:2"));
    // The provider would have answered "1000:0", so the empty text shows that the row is checked
    // against the count.
    QCOMPARE(owner.GetItemText(1000, 0), QString());
    QVERIFY(!owner.SetItemText(0, 0, QStringLiteral("x")));

    // Titles as a 255-byte buffer takes them, without splitting a character.
    owner.InsertColumn(3, QString(200, QChar(0x3042)), LVCFMT_LEFT, 40);
    QStringList titles;
    QCOMPARE(owner.GetColumnTitles(titles), 4);
    QCOMPARE(titles.mid(0, 3), (QStringList{"No", "得意先", "金額"}));
    // The character takes two bytes in the Japanese code page, so 127 of them fill 254 bytes and a
    // 128th would not fit whole.
    QCOMPARE(titles.at(3), QString(127, QChar(0x3042)));
    QCOMPARE(owner.GetColumnFormat(2), int(LVCFMT_RIGHT));
}

void TstListCtrl::headerResizesAndClicks()
{
    CListCtrl list;
    list.resize(300, 200);
    setUpColumns(list);
    list.show();
    CHeaderCtrl *header = list.GetHeaderCtrl();
    // x 150 is the right edge of column 1 (50 + 100), and a divider belongs to the column on its
    // left.
    QCOMPARE(header->dividerAt(QPoint(150, 5)), 1);
    QSignalSpy clicks(&list, &CListCtrl::columnClicked);
    QTest::mousePress(header, Qt::LeftButton, {}, QPoint(150, 5));
    QTest::mouseMove(header, QPoint(170, 5));
    QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(170, 5));
    // The drag of 20 pixels widens the column from 100 to 120. Letting the button go after a drag
    // must not count as a column click.
    QCOMPARE(list.GetColumnWidth(1), 120);
    QCOMPARE(clicks.count(), 0);
    QRect r;
    list.SetItemCount(1);
    QVERIFY(list.GetSubItemRect(0, 2, LVIR_BOUNDS, &r));
    // Column 2 now begins at 50 + 120 = 170.
    QCOMPARE(r.left(), 170);
    // Scrolled sideways, cells and header move together.
    list.Scroll(30, 0);
    // The checks read the position back from the list, so they hold however much of the 30 pixels
    // it allows.
    QCOMPARE(header->offset(), list.GetScrollPosX());
    QVERIFY(list.GetSubItemRect(0, 2, LVIR_BOUNDS, &r));
    QCOMPARE(r.left(), 170 - list.GetScrollPosX());
}

void TstListCtrl::gridLinesAreTheLinesDrawn_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("scrollX");
    QTest::addColumn<int>("hiddenColumn");   // given width 0; -1 none
    QTest::addColumn<qreal>("scale");
    QTest::newRow("page") << QSize(300, 200) << 0 << -1 << 1.0;
    QTest::newRow("scrolled sideways") << QSize(150, 200) << 37 << -1 << 1.0;
    // With column 1 at width 0, two right edges fall on the same line, x 49.
    QTest::newRow("a column of no width") << QSize(300, 200) << 0 << 1 << 1.0;
    // The right edge of an empty first column is at x -1, so its line lies outside the viewport.
    QTest::newRow("first column of no width") << QSize(300, 200) << 0 << 0 << 1.0;
    QTest::newRow("one row high") << QSize(300, 48) << 0 << -1 << 1.0;
    QTest::newRow("scaled painter") << QSize(300, 120) << 0 << -1 << 2.0;
}

// The grid lines are the pixels a one-pixel pen draws from each column's
// right edge down the viewport and along the foot of each row: the list
// painted with them is the list painted without them and those lines drawn
// over it.
void TstListCtrl::gridLinesAreTheLinesDrawn()
{
    QFETCH(QSize, size);
    QFETCH(int, scrollX);
    QFETCH(int, hiddenColumn);
    QFETCH(qreal, scale);
    CListCtrl list;
    list.resize(size);
    setUpColumns(list);
    // The fourth column brings the total to 350 pixels, which gives the narrow list of the
    // sideways case enough width to scroll by 37.
    list.InsertColumn(3, QStringLiteral("備考"), LVCFMT_LEFT, 120);
    if (hiddenColumn >= 0)
        list.SetColumnWidth(hiddenColumn, 0);
    list.SetItemCount(30);
    list.show();
    list.horizontalScrollBar()->setValue(scrollX);
    // The expected lines are placed by scrollX, so the list must really have scrolled that far.
    QCOMPARE(list.GetScrollPosX(), scrollX);

    QWidget *viewport = list.viewport();
    const QSize pixels = viewport->size() * scale;
    // Renders the viewport alone, without the header and scroll bars. The black ground makes any
    // pixel the list leaves unpainted the same in each image. The style stays set on the list
    // afterwards.
    auto paint = [&](unsigned style) {
        list.SetExtendedStyle(style);
        QImage image(pixels, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.scale(scale, scale);
        viewport->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        return image;
    };
    const QImage withGrid = paint(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    QImage expected = paint(LVS_EX_FULLROWSELECT);
    {
        // The inner block ends the painter before the image is compared.
        QPainter painter(&expected);
        painter.scale(scale, scale);
        CPainterDC dc(&painter, 96, 96);
        dc.SelectPen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE));
        const int height = viewport->height();
        // The columns move left with the scroll position: at 37 the first line is at -37 + 50 - 1
        // = 12.
        int x = -scrollX;
        for (int c = 0; c < list.GetColumnCount(); ++c) {
            x += list.GetColumnWidth(c);
            // x - 1 is the last pixel inside the column. Ending at height, one past the last
            // pixel, covers the full viewport whether or not the end point is drawn.
            dc.MoveTo(x - 1, 0);
            dc.LineTo(x - 1, height);
        }
        for (int y = list.rowHeight() - 1; y < height; y += list.rowHeight()) {
            dc.MoveTo(0, y);
            dc.LineTo(viewport->width(), y);
        }
    }
    // Rules out a match in which the lines cannot be told from the background.
    QVERIFY(withGrid != paint(LVS_EX_FULLROWSELECT));
    QCOMPARE(withGrid, expected);
}

// A long list's scroll bar looks as the application's style paints any
// scroll bar of its size and position, and painting it starts no thread.
void TstListCtrl::aTallScrollBarPaintsAsTheStyleDoesWithoutThreads()
{
    QWidget window;
    window.resize(450, 1000);
    CListCtrl list(&window);
    // The list leaves 50 pixels free on the right of the window for the bar it is compared with.
    list.setGeometry(0, 0, 400, 1000);
    setUpColumns(list);
    list.SetItemCount(10000);
    window.show();
    QScrollBar *bar = list.verticalScrollBar();
    QVERIFY(bar->isVisible());
    QVERIFY(bar->height() > 900);
    bar->setValue(5000);

    // The count is taken right around the painting of the list's bar. The plain bar is made and
    // painted only later, so threads started by it cannot disturb the result.
    const qsizetype threads = threadCount();
    const QImage banded = bar->grab().toImage();
    QCOMPARE(threadCount(), threads);

    QScrollBar plain(Qt::Vertical, &window);
    plain.setGeometry(400, 0, bar->width(), bar->height());
    plain.show();
    // The range has to be set before the value, which would otherwise be cut to the default range.
    // The page step matters too, as it sets the length of the slider.
    plain.setRange(bar->minimum(), bar->maximum());
    plain.setPageStep(bar->pageStep());
    plain.setValue(bar->value());
    QVERIFY(banded == plain.grab().toImage());
}

// Q_OBJECT in a source file needs the generated moc file included at its end.
QTEST_MAIN(TstListCtrl)
#include "tst_listctrl.moc"
