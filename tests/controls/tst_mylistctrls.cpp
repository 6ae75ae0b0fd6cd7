// The single-row owner-drawn lists and their fixed header.
#include "controls/mylistctrls.h"
#include "platform/win/syscolors.h"
#include "testsupport.h"

#include <QtTest>

namespace {

// The customer register's shape: a number column and two text columns.
void addColumns(CMyListCtrlBaseS &list)
{
    list.AddColumn(0, QStringLiteral("No"), 40);
    list.AddColumn(1, QStringLiteral("得意先名"), 160);
    // The AddColumn used here takes no alignment, so the right-aligned column goes in through
    // InsertColumn. The widths add up to 300, which drawRow uses as the row's width.
    list.InsertColumn(2, QStringLiteral("TEL"), LVCFMT_RIGHT, 100);
}

QList<CRecordingDC::DrawCall> drawRow(CMyListCtrlDrawS &list, int row, bool selected)
{
    CRecordingDC dc(96, false);
    CListCtrl::DrawItemInfo info;
    info.item = row;
    // The rectangle starts at y 0 whichever row is drawn, so the expected text positions are
    // relative to the row.
    info.rect = QRect(0, 0, 300, list.rowHeight());
    info.selected = selected;
    list.DrawItem(dc, info);
    return dc.calls();
}

// The pointer moving over a widget with no button down.
void hover(QWidget *w, const QPoint &pos)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), QPointF(w->mapToGlobal(pos)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // sendEvent delivers at once, so the header has reacted and its cursor can be checked when
    // hover returns.
    QApplication::sendEvent(w, &move);
}

} // namespace

// Each test works on a list or header of its own. Three of them use recorded or computed values
// only; the header's mouse test and the grab need a shown widget.
class TstMyListCtrls : public QObject
{
    Q_OBJECT
private slots:
    void rowsAndCells();
    void drawsRowsWithTheirNumbers();
    void rowHeightFollowsTheFont();
    void headerRefusesResizingAndClicks();
    void headerDrawsItsItems();
    void grabShowsTheRegister();
};

void TstMyListCtrls::rowsAndCells()
{
    CMyListCtrlHeadS list;
    {
        // The scripted answers last only for this block: SetMaxRows complains while the list has
        // no columns, and reading a cell then gives an empty text. The call further down must work
        // without a box.
        ScriptedMessageBoxes boxes;
        boxes.answer(IDOK);
        list.SetMaxRows(3);
        QCOMPARE(boxes.texts(), QStringList{"ヘッダー項目が、設定されていません！。"});
        QCOMPARE(list.rowsHeld(), 0);
        QCOMPARE(list.GetCellText(0, 0), QString());
    }
    addColumns(list);
    list.SetMaxRows(3);
    QCOMPARE(list.GetItemCount(), 3);
    QCOMPARE(list.rowsHeld(), 3);
    QCOMPARE(list.m_crRowNumberBack, GetSysColor(COLOR_BTNFACE));
    list.SetCellText(2, 1, QStringLiteral("山田商店"));
    // Row 3 and column 3 are each one past the end, the nearest values that must be turned away.
    list.SetCellText(3, 1, QStringLiteral("範囲外"));   // ignored
    list.SetCellText(0, 3, QStringLiteral("範囲外"));
    QCOMPARE(list.GetCellText(2, 1), QStringLiteral("山田商店"));
    QCOMPARE(list.GetCellText(3, 1), QString());
    QCOMPARE(list.GetItemText(2, 1), QStringLiteral("山田商店"));   // what the list view asks

    // Fewer items shown keep their rows; a larger count shows them again.
    list.SetRowCount(1);
    QCOMPARE(list.GetItemCount(), 1);
    QCOMPARE(list.rowsHeld(), 3);
    list.SetCellText(2, 1, QStringLiteral("x"));                    // not shown: ignored
    // Growing the list again adds rows up to 5 and brings back row 2 with its old text, which also
    // proves that the write just above was dropped.
    list.SetRowCount(5);
    QCOMPARE(list.rowsHeld(), 5);
    QCOMPARE(list.GetCellText(2, 1), QStringLiteral("山田商店"));

    // A row inserted at 0 pushes the others down, so the text moves from row 2 to row 3; deleting
    // row 0 brings it back.
    list.InsertRow(0);
    QCOMPARE(list.GetItemCount(), 6);
    QCOMPARE(list.GetCellText(3, 1), QStringLiteral("山田商店"));
    list.DeleteRow(0);
    list.DeleteRow(40);                                             // no such row
    QCOMPARE(list.GetItemCount(), 5);
    QCOMPARE(list.GetCellText(2, 1), QStringLiteral("山田商店"));
}

void TstMyListCtrls::drawsRowsWithTheirNumbers()
{
    CMyListCtrlHeadS list;
    addColumns(list);
    list.SetMaxRows(30);
    // With the font height of 12 set next, this margin makes rows of 18 pixels, with 3 of the 6
    // above the text.
    list.m_nRowMargin = 6;
    list.SetFont(DcFont{QStringLiteral("ＭＳ ゴシック"), -12});
    list.SetCellText(23, 1, QStringLiteral("山田商店"));
    list.SetCellText(23, 2, QStringLiteral("03-1234"));

    const auto unselected = drawRow(list, 23, false);
    // Keeps the text calls in drawing order, so index 0 is the row number and 1 and 2 are the two
    // text columns.
    const auto texts = [](const QList<CRecordingDC::DrawCall> &calls) {
        QList<CRecordingDC::DrawCall> t;
        for (const auto &c : calls)
            if (c.op == QLatin1String("DrawText"))
                t << c;
        return t;
    };
    const auto t = texts(unselected);
    QCOMPARE(t.size(), 3);
    // The number is the row index plus one, made while drawing: the test never writes to column 0.
    QCOMPARE(t.at(0).text, QStringLiteral("24"));
    QCOMPARE(t.at(0).colour, GetSysColor(COLOR_WINDOWTEXT));
    QCOMPARE(t.at(1).rect.topLeft(), QPoint(40 + 3, 3));       // left inset 3, half the margin down
    QCOMPARE(t.at(1).flags, unsigned(DT_SINGLELINE | DT_LEFT));
    // The row ends at 300; one pixel for the cell's edge and the inset of 2 leave 297.
    QCOMPARE(t.at(2).rect.right() + 1, 300 - 1 - 2);            // right-aligned, 2 before the edge
    QCOMPARE(t.at(2).flags, unsigned(DT_SINGLELINE | DT_RIGHT));
    QCOMPARE(unselected.at(0).op, QStringLiteral("FillSolidRect"));
    QCOMPARE(unselected.at(0).brush.colour, GetSysColor(COLOR_BTNFACE));   // row-number ground

    const auto selected = drawRow(list, 23, true);
    // The selection covers the ground of the row number too, but the number itself keeps the
    // window text colour, unlike the other cells.
    QCOMPARE(selected.at(0).brush.colour, GetSysColor(COLOR_HIGHLIGHT));
    QCOMPARE(texts(selected).at(0).colour, GetSysColor(COLOR_WINDOWTEXT));   // number keeps its colour
    QCOMPARE(texts(selected).at(1).colour, GetSysColor(COLOR_HIGHLIGHTTEXT));
}

void TstMyListCtrls::rowHeightFollowsTheFont()
{
    CMyListCtrlDrawS list;
    list.m_nRowMargin = 10;
    list.SetFont(DcFont{QStringLiteral("MS UI Gothic"), -12});
    QCOMPARE(list.rowHeight(), 22);
    list.SetFont(DcFont{QStringLiteral("MS UI Gothic"), 16});
    // A positive and a negative font height count alike: 16 + 10 gives 26, and -12 gave 22.
    QCOMPARE(list.rowHeight(), 26);
}

void TstMyListCtrls::headerRefusesResizingAndClicks()
{
    CMyListCtrlHeadS list;
    addColumns(list);
    list.SetMaxRows(5);
    list.resize(400, 200);
    list.show();
    // A row is selected beforehand so that the check near the end can show that a press on the
    // header clears it.
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    CMyHeaderSingle &header = list.m_header;
    QCOMPARE(list.GetHeaderCtrl(), &header);
    header.m_bClicksAllowed = 0;
    int presses = 0;
    header.m_onPress = [&] { ++presses; };
    QSignalSpy clicks(&list, &CListCtrl::columnClicked);

    const QPoint divider(200, 4);                // right edge of column 1
    // Clicks are allowed first to prove that the point really hits the divider. Without this the
    // arrow cursor expected next could just mean that the pointer missed it.
    header.m_bClicksAllowed = 1;
    hover(&header, divider);
    QCOMPARE(header.cursor().shape(), Qt::SplitHCursor);
    header.m_bClicksAllowed = 0;
    hover(&header, divider);
    QCOMPARE(header.cursor().shape(), Qt::ArrowCursor);
    // The same drag of 40 pixels is repeated at the end with clicks allowed, so the unchanged
    // width here is due to the flag and not to the gesture.
    QTest::mousePress(&header, Qt::LeftButton, {}, divider);
    QTest::mouseMove(&header, divider + QPoint(40, 0));
    QTest::mouseRelease(&header, Qt::LeftButton, {}, divider + QPoint(40, 0));
    QCOMPARE(list.GetColumnWidth(1), 160);
    QTest::mouseClick(&header, Qt::LeftButton, {}, QPoint(100, 4));
    QCOMPARE(clicks.count(), 0);
    // One press came from the drag and one from the click: m_onPress runs even while clicks are
    // refused, though the list reports no column click.
    QCOMPARE(presses, 2);
    QCOMPARE(list.GetSelectedCount(), 0);        // a press deselects the rows

    // Allowed again, the same drag resizes.
    header.m_bClicksAllowed = 1;
    hover(&header, divider);
    QCOMPARE(header.cursor().shape(), Qt::SplitHCursor);
    QTest::mousePress(&header, Qt::LeftButton, {}, divider);
    QTest::mouseMove(&header, divider + QPoint(40, 0));
    QTest::mouseRelease(&header, Qt::LeftButton, {}, divider + QPoint(40, 0));
    // 160 plus the 40 pixels dragged.
    QCOMPARE(list.GetColumnWidth(1), 200);
}

void TstMyListCtrls::headerDrawsItsItems()
{
    // The header stands alone here, without a list, so its font and items are set directly.
    CMyHeaderSingle header;
    header.SetFont(DcFont{QStringLiteral("ＭＳ ゴシック"), 15});
    header.m_nHeightMargin = 8;
    // The layout height is the font height plus the margin, 15 + 8.
    QCOMPARE(header.LayoutHeight(), 23);
    header.InsertItem(0, {QStringLiteral("単価/原価"), 90, LVCFMT_RIGHT, false});
    // Called once the item exists, as in the grab test, where the columns also come first.
    header.SetItemsOwnerDraw();
    CHeaderCtrl::Item it;
    header.GetItem(0, &it);
    QVERIFY(it.ownerDraw);

    header.m_crFace = QColor(220, 220, 220);
    header.m_crText = QColor(50, 50, 70);
    CRecordingDC dc(96, false);
    // An unusual colour, so that it can be recognised when the context must have it back after
    // drawing, and again when the header sets none of its own.
    dc.SetTextColor(QColor(1, 2, 3));
    header.DrawItem(dc, {0, QRect(0, 0, 90, 23), false});
    QCOMPARE(dc.calls().size(), 2);
    QCOMPARE(dc.calls().at(0).brush.colour, QColor(220, 220, 220));
    QCOMPARE(dc.calls().at(1).text, QStringLiteral("単価/原価"));
    QCOMPARE(dc.calls().at(1).colour, QColor(50, 50, 70));
    // The item was inserted right-aligned, yet its title is centred: the drawing does not follow
    // the column's alignment.
    QCOMPARE(dc.calls().at(1).flags, unsigned(DT_CENTER | DT_VCENTER | DT_SINGLELINE));
    QCOMPARE(dc.calls().at(1).bkMode, int(TRANSPARENT));
    QCOMPARE(dc.GetTextColor(), QColor(1, 2, 3));

    // Colour 0: no fill, the device context's own text colour.
    header.m_crFace = QColor(0, 0, 0);
    // Black thus stands for "not set" in both fields, so they cannot be used to ask for a black
    // ground.
    header.m_crText = QColor(0, 0, 0);
    // Empties the record so that the indexes start at 0 again; the text colour set in the context
    // stays.
    dc.clear();
    header.DrawItem(dc, {0, QRect(0, 0, 90, 23), false});
    QCOMPARE(dc.calls().size(), 1);
    QCOMPARE(dc.calls().at(0).colour, QColor(1, 2, 3));
}

void TstMyListCtrls::grabShowsTheRegister()
{
    CMyListCtrlHeadS list;
    addColumns(list);
    list.m_header.SetItemsOwnerDraw();
    list.m_header.m_nHeightMargin = 8;
    list.m_nRowMargin = 6;
    list.SetFont(DcFont{QStringLiteral("MS UI Gothic"), -12});
    list.SetMaxRows(8);
    list.SetCellText(0, 1, QStringLiteral("山田商店"));
    list.SetCellText(0, 2, QStringLiteral("03-1234-5678"));
    list.SetCellText(1, 1, QStringLiteral("鈴木工業"));
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    list.resize(320, 160);
    list.show();
    const QImage image = list.grab().toImage();
    if (const QByteArray dir = qgetenv("SOLBECK_GRAB_DIR"); !dir.isEmpty())
        image.save(QString::fromLocal8Bit(dir) + QStringLiteral("/register.png"));
    // The header's font is not set in this test, so the 12 in its height shows that the list's
    // font reaches the header.
    QCOMPARE(list.GetHeaderCtrl()->height(), 12 + 8);
    QCOMPARE(list.rowHeight(), 18);
    const QPoint origin = list.viewport()->mapTo(&list, QPoint(0, 0));
    auto pixel = [&](int x, int y) { return image.pixelColor(origin + QPoint(x, y)); };
    // y 2 lies just above the text, which starts 3 pixels down, so the samples meet plain ground.
    // Row 1 starts at 18.
    QCOMPARE(pixel(2, 2), GetSysColor(COLOR_BTNFACE));          // row number, unselected
    QCOMPARE(pixel(2, 18 + 2), GetSysColor(COLOR_HIGHLIGHT));   // selected row, column 0 too
    QCOMPARE(pixel(250, 18 + 2), GetSysColor(COLOR_HIGHLIGHT));
    QCOMPARE(pixel(250, 2), GetSysColor(COLOR_WINDOW));
    // No face colour was set on the header, so this is its default; x 60 lies in column 1.
    QCOMPARE(image.pixelColor(list.m_header.mapTo(&list, QPoint(60, 2))), GetSysColor(COLOR_BTNFACE));
}

QTEST_MAIN(TstMyListCtrls)
#include "tst_mylistctrls.moc"
