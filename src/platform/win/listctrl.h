#pragma once
// The report-view list of the program's tables and lists: rows of cells
// under a column header, one row per item, drawn by the list itself, by the
// owner (owner drawing, DrawItem per row) or cell by cell (custom drawing,
// OnCustomDraw per cell). The texts are either kept by the list
// (InsertItem / SetItemText) or asked for when a row is drawn (owner data:
// SetItemCount and OnGetItemText).
//
// Derived lists change the list's behaviour the way the system's list
// classes do: they override the message hooks (OnLButtonDown, OnKeyDown,
// OnVScroll...) and call the base hook for the list's default handling.
// Item state (selected, focused) goes through GetItemState/SetItemState,
// which a list that keeps its selection elsewhere overrides.
//
// In a dialog, the list takes the place of a template's `listview`
// placeholder (CDialogBase::replaceItem) and reads the placeholder's style
// words: `singlesel`, `showselalways`, `ownerdata`, `ownerdrawfixed`,
// `nocolumnheader`, `nosortheader`, `gridlines`, `fullrowselect`. It reports
// Notify::Click, DblClk, RClick, SelChange (user changes only) and
// ColumnClick to the dialog; the item and column of the notification are
// LastNotifyItem() and LastNotifySubItem().
//
// Coordinates: rows and cells are given in the list's client area (the
// viewport below the header). Header item rectangles are given unscrolled,
// from 0 at the left edge of column 0; a row rectangle's left edge is minus
// the horizontal scroll position, so a cell is the header item shifted by
// the row's left edge.

#include "platform/win/dc.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

// Column and header item alignment.
enum ListColumnFormat : int {
    LVCFMT_LEFT = 0,
    LVCFMT_RIGHT = 1,
    LVCFMT_CENTER = 2,
};

// Item states.
enum ListItemState : unsigned {
    LVIS_FOCUSED = 0x1,
    LVIS_SELECTED = 0x2,
};

// GetNextItem flags.
enum ListNextItem : unsigned {
    LVNI_ALL = 0x0,
    LVNI_FOCUSED = 0x1,
    LVNI_SELECTED = 0x2,
    LVNI_ABOVE = 0x100,
    LVNI_BELOW = 0x200,
};

// Extended styles.
enum ListExStyle : unsigned {
    LVS_EX_GRIDLINES = 0x1,
    LVS_EX_FULLROWSELECT = 0x20,
};

// Rectangle kinds of GetItemRect / GetSubItemRect.
enum ListRectKind : int {
    LVIR_BOUNDS = 0,
    LVIR_LABEL = 2,
};

// Mouse key flags handed to the mouse hooks.
enum MouseKeyFlags : unsigned {
    MK_LBUTTON = 0x1,
    MK_RBUTTON = 0x2,
    MK_SHIFT = 0x4,
    MK_CONTROL = 0x8,
};

// Scroll bar requests handed to OnVScroll / OnHScroll.
enum ScrollCode : int {
    SB_LINEUP = 0,
    SB_LINELEFT = 0,
    SB_LINEDOWN = 1,
    SB_LINERIGHT = 1,
    SB_PAGEUP = 2,
    SB_PAGELEFT = 2,
    SB_PAGEDOWN = 3,
    SB_PAGERIGHT = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_LEFT = 6,
    SB_BOTTOM = 7,
    SB_RIGHT = 7,
    SB_ENDSCROLL = 8,
};

class CDialogBase;
class CListCtrl;
enum class Notify;

// ---------------------------------------------------------------------------
// The column header of a list. Each item has a caption, a width, an
// alignment and an owner-draw flag; owner-drawn items are painted by
// DrawItem. The user drags a divider to resize a column and clicks an item
// to click the column; a derived header blocks either in OnLButtonDown and
// keeps the arrow cursor in OnSetCursor.
class CHeaderCtrl : public QWidget
{
    Q_OBJECT
public:
    struct Item {
        QString text;
        int width = 0;
        int format = LVCFMT_LEFT;
        bool ownerDraw = false;
    };

    struct DrawItemInfo {
        int item = -1;
        QRect rect;             // in the header's window, scrolled
        bool pressed = false;
    };

    explicit CHeaderCtrl(QWidget *parent = nullptr);
    ~CHeaderCtrl() override;

    int GetItemCount() const { return int(m_items.size()); }
    // Inserts before index (appends past the end); returns the new index.
    int InsertItem(int index, const Item &item);
    bool DeleteItem(int index);
    bool GetItem(int index, Item *item) const;
    bool SetItem(int index, const Item &item);
    // Makes every existing item owner-drawn (DrawItem paints it).
    void SetItemsOwnerDraw();
    // The item's caption cut to at most `maxBytes` bytes of its Shift-JIS
    // text less the terminating zero, as a caller's fixed buffer receives it.
    QString GetItemText(int index, int bufferBytes = 256) const;
    // The item's rectangle, unscrolled: from the left edge of item 0.
    QRect GetItemRect(int index) const;
    int totalWidth() const;

    // The font of the captions; the header's height follows it.
    void SetFont(const DcFont &font);
    const DcFont &GetFont() const { return m_font; }

    // The height the header takes in its list (the layout request). The
    // default is the font's cell height and a margin for the frame.
    virtual int LayoutHeight() const;
    // The colour of the strip right of the last item (a Windows header draws
    // it like an empty item).
    virtual QColor EmptyAreaColor() const;

    // The divider under the point (the item whose right edge it is), or -1.
    int dividerAt(const QPoint &point) const;
    int itemAt(const QPoint &point) const;

    // The horizontal scroll position of the list.
    void setOffset(int offset);
    int offset() const { return m_offset; }

    CListCtrl *parentList() const;

signals:
    void itemClicked(int index);
    void itemResized(int index);
    void layoutChanged();

protected:
    // Paints an owner-drawn item.
    virtual void DrawItem(CDCBase &dc, const DrawItemInfo &info);
    // A press of the left button. The default starts resizing the column
    // when the press is on a divider, else presses the item (a release on
    // the same item clicks it).
    virtual void OnLButtonDown(unsigned flags, const QPoint &point);
    // The cursor over the point; the default shows the resize cursor over
    // the dividers. Returns true when it set the cursor.
    virtual bool OnSetCursor(const QPoint &point);

    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;

    // The default look of an item that is not owner-drawn.
    void drawDefaultItem(CDCBase &dc, const DrawItemInfo &info);

private:
    QList<Item> m_items;
    DcFont m_font;
    int m_offset = 0;
    int m_resizing = -1;
    int m_resizeStartX = 0;
    int m_resizeStartWidth = 0;
    int m_pressed = -1;
};

// ---------------------------------------------------------------------------

class CListCtrl : public QAbstractScrollArea
{
    Q_OBJECT
public:
    // One row as DrawItem receives it.
    struct DrawItemInfo {
        int item = -1;
        QRect rect;              // the row in the client area (left edge = -scroll)
        bool selected = false;
        bool focused = false;
    };

    // One cell as OnCustomDraw receives it.
    struct CustomDrawInfo {
        int item = -1;
        int subItem = -1;
        QRect rect;              // the cell's bounds (GetSubItemRect, LVIR_BOUNDS)
        bool selected = false;
        bool focused = false;
    };

    struct HitTestInfo {
        int item = -1;           // -1: no row
        int subItem = -1;        // -1: right of the last column
    };

    explicit CListCtrl(QWidget *parent = nullptr);
    ~CListCtrl() override;

    // --- Styles -------------------------------------------------------------
    void SetOwnerData(bool on);
    bool isOwnerData() const { return m_ownerData; }
    void SetOwnerDrawFixed(bool on);
    bool isOwnerDrawFixed() const { return m_ownerDraw; }
    void SetSingleSelection(bool on) { m_singleSel = on; }
    bool isSingleSelection() const { return m_singleSel; }
    void SetShowSelAlways(bool on);
    void SetExtendedStyle(unsigned style);
    unsigned GetExtendedStyle() const { return m_exStyle; }
    // Reads the words of a template's list view (see above).
    void ApplyTemplateStyles(const QStringList &styles);
    // Put in a dialog's place of a template list view (once): takes its
    // style words and, unless a font was given already, the dialog's font.
    void placedInDialog(const CDialogBase &dialog, int id);

    // --- Columns --------------------------------------------------------------
    CHeaderCtrl *GetHeaderCtrl() const { return m_header; }
    // Puts a header of a derived class in the place of the list's header;
    // the columns, the font and the offset move over. The list does not own
    // it (a member of the derived list or of the dialog, as the system
    // keeps its headers); without it the list has no header.
    void SubclassHeader(CHeaderCtrl *header);
    void SetHeaderVisible(bool visible);
    int InsertColumn(int column, const QString &heading, int format = LVCFMT_LEFT, int width = -1);
    bool DeleteColumn(int column);
    int GetColumnCount() const;
    int GetColumnWidth(int column) const;
    bool SetColumnWidth(int column, int width);
    int GetColumnFormat(int column) const;
    // The header captions in column order, each read as into a 255-byte
    // buffer; without a header the array is emptied. Returns their number.
    int GetColumnTitles(QStringList &titles) const;

    // --- Items ------------------------------------------------------------------
    int GetItemCount() const { return m_itemCount; }
    // Owner data: the number of rows; the list keeps its scroll position
    // where it can and repaints.
    void SetItemCount(int count);
    // Kept texts (not owner data).
    int InsertItem(int item, const QString &text);
    bool DeleteItem(int item);
    bool DeleteAllItems();
    bool SetItemText(int item, int subItem, const QString &text);
    // The text of a cell: the kept text, or OnGetItemText with owner data.
    QString GetItemText(int item, int subItem) const;
    bool SetItemData(int item, quintptr data);
    quintptr GetItemData(int item) const;
    // Owner data: the handler that answers OnGetItemText by default.
    void setTextProvider(std::function<QString(int item, int subItem)> provider) { m_textProvider = std::move(provider); }

    // --- State ------------------------------------------------------------------
    // item -1: every item.
    virtual unsigned GetItemState(int item, unsigned mask) const;
    virtual bool SetItemState(int item, unsigned state, unsigned mask);
    // The next item after `start` (-1: from the top) with the flags'
    // states; LVNI_ABOVE / LVNI_BELOW search upwards / downwards.
    int GetNextItem(int start, unsigned flags) const;
    int GetSelectedCount() const;
    int GetSelectionMark() const { return m_selectionMark; }
    int SetSelectionMark(int item);

    // --- Geometry ---------------------------------------------------------------
    int GetTopIndex() const;
    int GetCountPerPage() const;
    bool EnsureVisible(int item, bool partialOk = false);
    // Scrolls by pixels: dy is rounded to whole rows, as a report view does.
    bool Scroll(int dx, int dy);
    int GetScrollPosX() const;
    bool GetItemRect(int item, QRect *rect, int code = LVIR_BOUNDS) const;
    bool GetSubItemRect(int item, int subItem, int code, QRect *rect) const;
    HitTestInfo SubItemHitTest(const QPoint &point) const;
    int HitTest(const QPoint &point) const { return SubItemHitTest(point).item; }
    int rowHeight() const { return m_rowHeight; }
    // A fixed row height in place of the measured one (the system's lists
    // get it from an image list of that height); 0 measures again.
    void SetItemHeight(int height);

    // --- Painting ---------------------------------------------------------------
    void SetFont(const DcFont &font);
    const DcFont &GetFont() const { return m_font; }
    QColor GetBkColor() const { return m_bkColour; }
    void SetBkColor(const QColor &colour);
    QColor GetTextColor() const { return m_textColour; }
    void SetTextColor(const QColor &colour) { m_textColour = colour; viewport()->update(); }
    bool RedrawItems(int first, int last);
    // Repaints the rows now (for commands that show their rows one by one).
    void RedrawItemsNow(int first, int last);
    void Invalidate() { viewport()->update(); }
    // The width of the text in the list's font.
    int GetStringWidth(const QString &text) const;
    // The metrics of the list's font (measured once per font).
    TextMetrics textMetrics() const;

    // --- Notifications ------------------------------------------------------------
    int LastNotifyItem() const { return m_notifyItem; }
    int LastNotifySubItem() const { return m_notifySubItem; }

signals:
    void clicked(int item, int subItem);
    void doubleClicked(int item, int subItem);
    void rightClicked(int item, int subItem);
    void columnClicked(int column);
    void selectionChanged();

protected:
    // --- Hooks that derived lists override -------------------------------------
    // Owner data: the text of a cell (default: the text provider, or "").
    virtual QString OnGetItemText(int item, int subItem) const;
    // Owner drawing: paints one row. The device context holds the list's
    // font, transparent text background and the list's text colour.
    virtual void DrawItem(CDCBase &dc, const DrawItemInfo &info);
    // Owner drawing: the row height. `height` holds the measured default.
    virtual void MeasureItem(int &height);
    // Custom drawing: paints one cell and returns true, or false to let
    // the list paint it.
    virtual bool OnCustomDraw(CDCBase &dc, const CustomDrawInfo &info);
    // A user's change of item states (the default tells the dialog).
    virtual void OnItemChanged();

    virtual void OnLButtonDown(unsigned flags, const QPoint &point);
    virtual void OnLButtonUp(unsigned flags, const QPoint &point);
    virtual void OnLButtonDblClk(unsigned flags, const QPoint &point);
    virtual void OnRButtonDown(unsigned flags, const QPoint &point);
    virtual void OnRButtonUp(unsigned flags, const QPoint &point);
    virtual void OnMouseMove(unsigned flags, const QPoint &point);
    // Returns true when the wheel was handled.
    virtual bool OnMouseWheel(unsigned flags, int delta, const QPoint &point);
    // The default moves the focus and selection (Up, Down, Page Up, Page
    // Down, Home, End, with Shift extending) and scrolls sideways (Left,
    // Right); other keys are ignored and go on to the dialog.
    virtual void OnKeyDown(QKeyEvent *event);
    virtual void OnVScroll(int code, int position);
    virtual void OnHScroll(int code, int position);
    virtual void OnSetFocus();
    virtual void OnKillFocus();
    // The font changed: the rows are measured again.
    virtual void OnFontChanged();

    // The list's own painting of a cell.
    void drawDefaultSubItem(CDCBase &dc, const CustomDrawInfo &info);
    // The grid lines over the painted rows.
    void paintGridLines(CPainterDC &dc, const QRect &client);
    // Tells the dialog (and the Qt signals).
    void notify(Notify code, int item, int subItem);
    // Measures the rows again (MeasureItem with owner drawing).
    void remeasure();

    unsigned mouseFlags(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) const;

    // Qt events.
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

    void updateGeometries();

private:
    void onScrollAction(Qt::Orientation orientation, int action);
    void setTopIndex(int top);
    void selectOnly(int item);
    void selectRange(int from, int to, bool keepOthers);
    void moveFocusTo(int item, Qt::KeyboardModifiers modifiers);
    int scrollCodeOf(int sliderAction) const;
    bool inRange(int item) const { return item >= 0 && item < m_itemCount; }

    QPointer<CHeaderCtrl> m_header;
    CHeaderCtrl *m_ownHeader = nullptr;
    bool m_headerVisible = true;
    int m_itemCount = 0;
    QList<QStringList> m_texts;       // kept texts
    QList<quintptr> m_data;
    QList<quint8> m_states;
    std::function<QString(int, int)> m_textProvider;
    bool m_ownerData = false;
    bool m_ownerDraw = false;
    bool m_singleSel = false;
    bool m_showSelAlways = true;
    bool m_stylesApplied = false;
    unsigned m_exStyle = 0;
    DcFont m_font;
    int m_rowHeight = 16;
    int m_fixedItemHeight = 0;
    QColor m_bkColour;
    QColor m_textColour;
    int m_selectionMark = -1;
    int m_focusItem = -1;        // the item that last took the focus state
    int m_notifyItem = -1;
    int m_notifySubItem = -1;
    int m_pressItem = -1;        // where the button went down: the click's cell
    int m_pressSubItem = -1;
    bool m_leftPressed = false;
    bool m_rightPressed = false;
    bool m_inScrollAction = false;
    bool m_fontGiven = false;
    int m_wheelRest = 0;
};
