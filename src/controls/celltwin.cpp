/*
 * Runs the in-place editing of a paired-row table: one edit control, a child of the viewport, is
 * moved over whichever cell is being edited. BeginCellEdit remembers the cell and its stored text,
 * and EndCellEdit hands both, with the typed text, to the table's commitCell, which accepts or
 * refuses. The edit calls back through its host for typing, moves and pickers, and these rest on
 * the same remembered cell. An edit column of -1 means that nothing is being edited.
 */
#include "controls/celltwin.h"

#include "controls/cellpickers.h"
#include "controls/displaysettings.h"
#include "platform/core/cp932.h"
#include "platform/core/messagebox.h"
#include "platform/draw/fonts.h"
#include "platform/win/ime.h"

#include <QPalette>

namespace {

int listFormat(TableColumn::Align align)
{
    switch (align) {
    case TableColumn::Right: return LVCFMT_RIGHT;
    case TableColumn::Centre: return LVCFMT_CENTER;
    case TableColumn::Left: break;
    }
    return LVCFMT_LEFT;
}

} // namespace

CCellTwinT::CCellTwinT(std::unique_ptr<PairedRowTable> table, const CellPickers &pickers, QWidget *parent)
    : CListCtrlUndoBaseT(std::move(table), parent), m_pickers(pickers)
{
    SubclassHeader(&m_header);
    // A press on the header also closes a running edit. When the value is refused, SetTableFocus
    // gives the focus back to the edit rather than to the table.
    m_header.m_onPress = [this] {
        DeselectAll();
        EndCellEdit();
        SetTableFocus();
    };
    m_edit = new CEditCtrlSNM(viewport());
    m_edit->setHost(this);
    m_edit->hide();
}

CCellTwinT::~CCellTwinT()
{
    // Qt deletes the edit with its parent widget, after this class's own members are gone, so it
    // must lose its host first.
    m_edit->setHost(nullptr);
}

void CCellTwinT::SetTableHeader(const QList<TableColumn> &columns)
{
    for (int c = 0; c < columns.size(); ++c) {
        const TableColumn &col = columns.at(c);
        AddColumn(c, col.heading, listFormat(col.align), col.width, col.isNumber);
    }
}

void CCellTwinT::applyTableFont(int points, const QString &missingHeaderMessage)
{
    m_nRowMargin = 4;
    m_header.m_nHeightMargin = 8;
    DcFont font;
    font.face = QStringLiteral("ＭＳ ゴシック");
    // Points to pixels: 12 points at 96 dpi give 12 * 96 / 72 = 16.
    font.height = platform::mulDiv(points, platform::screenDpiY(), 72);   // cell height
    font.weight = 400;
    SetFont(font);
    m_header.SetFont(font);
    m_edit->setFont(platform::pixelFont(font.face, font.height, font.weight));
    if (m_header.GetItemCount() == 0) {
        AfxMessageBox(missingHeaderMessage);
        return;
    }
    m_header.SetItemsOwnerDraw();
    m_header.update();
    Invalidate();
}

// EndCellEdit is false both when nothing is edited and when the value is refused. hideEdit drops
// the refused one and is harmless without an edit.
void CCellTwinT::ClearTable()
{
    // The rows go: a value the edit still holds goes with them.
    if (!EndCellEdit())
        hideEdit();
    table().ClearTable();
    Invalidate();
}

void CCellTwinT::SetTableFocus()
{
    if (isEditing())
        m_edit->setFocus();
    else
        setFocus();
}

bool CCellTwinT::Undo()
{
    return historyStep(false);
}

bool CCellTwinT::Redo()
{
    return historyStep(true);
}

bool CCellTwinT::historyStep(bool redo)
{
    // Stays -1 when the history names no row; the table then keeps its scroll position.
    int scrollTo = -1;
    const bool more = redo ? undo().Redo(&scrollTo) : undo().Undo(&scrollTo);
    if (scrollTo >= 0)
        EnsureVisible(scrollTo, false);
    Invalidate();
    return more;
}

QRect CCellTwinT::editRect(int row, int column, int textWidth) const
{
    QRect r;
    if (!GetSubItemRect(row, column, LVIR_BOUNDS, &r))
        return QRect();
    // Column 1 grows to the right with its text: in a cell 100 wide, a text of 95 gives 105, while
    // one of 80 leaves the cell's width.
    if (column == 1 && textWidth + 10 >= r.width())
        r.setWidth(textWidth + 10);
    if (table().spansPair(column))
        r.setHeight(2 * r.height());
    // Overlaps the cell by one pixel on the left and below, and for a lower (odd) row also above.
    r.adjust(-1, row % 2 != 0 ? -1 : 0, 0, 1);
    return r;
}

void CCellTwinT::BeginCellEdit(int row, int column, bool clearSelection)
{
    if (!isEditable())
        return;
    if (clearSelection)
        DeselectAll();
    if (row < 0 || column <= 0 || row >= model().fixedRowCount() || column >= model().columnCount())
        return;
    // Beginning again on the cell already in edit commits nothing: the typed text is replaced by
    // the stored one below.
    if (isEditing() && !(row == m_nEditRow && column == m_nEditCol) && !EndCellEdit())
        return;   // the refused cell stays in edit

    const int format = GetColumnFormat(column);
    const Qt::Alignment h = format == LVCFMT_RIGHT    ? Qt::AlignRight
                            : format == LVCFMT_CENTER ? Qt::AlignHCenter
                                                      : Qt::AlignLeft;
    m_edit->setAlignment(h | Qt::AlignTop);

    // Kept in its stored form, because EndCellEdit passes it both to commitCell and to storedText.
    m_strEditBefore = model().GetCellText(row, column);
    m_nEditRow = row;
    m_nEditCol = column;
    // A byte carried from a stored file shows as the replacement mark.
    m_edit->setText(sjis::displayText(m_strEditBefore));

    const bool pairCell = table().spansPair(column);
    // The lower row is brought into view first and the upper one last, so the upper row wins when
    // both do not fit. Both calls must precede setGeometry, since the cell's rectangle depends on
    // the scroll position.
    EnsureVisible(pairCell ? row + 1 : row, false);
    EnsureVisible(row, false);
    m_edit->setGeometry(editRect(row, column, GetStringWidth(m_strEditBefore)));
    const int top = pairCell ? 10 : (row % 2 == 0 ? 3 : 0);
    m_edit->setTextMargins(h == Qt::AlignLeft ? 3 : 0, top, h == Qt::AlignRight ? 2 : 0, 0);

    // A lower-row number cell is a cost: its own ground and the cost colour.
    const bool number = model().isNumberColumn(column);
    const bool cost = row % 2 != 0 && number;
    QPalette pal = m_edit->palette();
    pal.setColor(QPalette::Base, cost ? m_crEditBackLowerNumber : m_crEditBack);
    pal.setColor(QPalette::Text, cost ? m_crCost : m_crText);
    m_edit->setPalette(pal);

    // In column 1 the cursor goes to the end, so typing adds to the text; elsewhere everything is
    // selected, so typing replaces it.
    if (column == 1)
        m_edit->setCursorPosition(int(m_strEditBefore.size()));
    else
        m_edit->selectAll();

    m_edit->show();
    m_edit->raise();
    m_edit->setFocus();
    m_edit->update();
    // Text cells take the input method, number cells not.
    platform::setImeMode(m_edit, number ? platform::ImeMode::Off : platform::ImeMode::On);
}

void CCellTwinT::hideEdit()
{
    // Read before hide(), because a hidden widget loses its focus and the table would then not
    // know to take it over.
    const bool hadFocus = m_edit->hasFocus();
    const int row = m_nEditRow;
    // Reset before hide(), so that anything the loss of focus sets off already finds no edit
    // running.
    m_nEditRow = m_nEditCol = -1;
    m_edit->hide();
    if (hadFocus)
        setFocus();
    // Redraws both rows of the pair: row 5 gives 4 to 5, row 4 the same.
    if (row >= 0)
        RedrawItems(row - row % 2, row - row % 2 + 1);
}

// True means that an edit ended, even if its text was thrown away; false means a refusal or that
// no edit was running. Callers that must tell these two apart ask isEditing() first.
bool CCellTwinT::EndCellEdit()
{
    if (!isEditing())
        return false;
    if (!isEditable()) {
        // The table became read-only meanwhile: what was typed goes.
        hideEdit();
        return true;
    }
    const CellCommit commit = table().commitCell(m_nEditRow, m_nEditCol, m_strEditBefore,
                                                 sjis::storedText(m_edit->text(), m_strEditBefore));
    // On a refusal the edit stays open on its cell and shows the text the table hands back, which
    // need not be what was typed.
    if (!commit.accepted) {
        m_edit->setText(sjis::displayText(commit.editText));
        if (m_nEditCol == 1)
            m_edit->setCursorPosition(int(commit.editText.size()));
        else
            m_edit->selectAll();
        return false;
    }
    hideEdit();
    return true;
}

void CCellTwinT::placeEditOver(int row, int column)
{
    m_edit->setGeometry(editRect(row, column, GetStringWidth(model().GetCellText(row, column))));
}

bool CCellTwinT::offersCatalogueInsert() const
{
    return table().cellPicker(1) == CellPicker::Catalogue;
}

bool CCellTwinT::canInsertCatalogueItems() const
{
    return offersCatalogueInsert() && bool(m_pickers.catalogue);
}

// The catalogue works without a running edit, because its lines are pasted into the table. The
// unit picker and the keypad only change the edit's text, which reaches the table when EndCellEdit
// commits it.
void CCellTwinT::OpenCellPicker(int row, int column)
{
    if (row < 0 || column <= 0)
        return;
    const CellPicker kind = table().cellPicker(column);
    if (kind == CellPicker::None)
        return;
    // The anchor is read from the edit's position, so the edit is put over the cell first, even
    // while hidden.
    if (!(isEditing() && row == m_nEditRow && column == m_nEditCol))
        placeEditOver(row, column);
    const QPoint at = m_edit->mapToGlobal(QPoint(0, 0));
    CellPickerRequest request;
    request.parent = this;
    request.anchor = at;
    request.current = m_edit->text();

    if (kind == CellPicker::Catalogue) {
        QStringList *path = cataloguePath();
        if (!m_pickers.catalogue || !path)
            return;
        request.anchor = at + QPoint(30, 0);
        request.dy = -4;
        const CellPickerAnswer a = m_pickers.catalogue(request, *path);
        if (a.result == IDOK && !a.text.isEmpty()) {
            // The running edit ends before the paste, so its old value cannot be committed over
            // the pasted lines later. A refused value cancels the paste.
            if (isEditing() && !EndCellEdit())
                return;
            pasteAt(a.text, row);
        } else if (isEditing()) {
            m_edit->setFocus();
        }
        return;
    }
    if (!isEditing())
        return;   // the keypad and the units give their value to the edit

    if (kind == CellPicker::Unit) {
        if (!m_pickers.unit)
            return;
        request.dy = -1;
        const CellPickerAnswer a = m_pickers.unit(request);
        // Compared in display form, which is what the edit holds.
        if (a.result == IDOK && sjis::displayText(a.text) != m_edit->text())
            m_edit->setText(sjis::displayText(a.text));
        else if (a.result == ID_PICKER_CLEARED)
            m_edit->clear();
    } else {
        if (!m_pickers.keypad)
            return;
        const CellPickerAnswer a = m_pickers.keypad(request);
        if (a.result == IDOK || a.result == ID_PICKER_CLEARED) {
            if (!a.isNumber) {
                // Not cleared in silence: the cell keeps its text.
                table().showNotNumber(a.keyed, column);
            } else if (a.text != m_edit->text()) {
                m_edit->setText(a.text);
            }
        }
    }
    m_edit->selectAll();
    m_edit->setFocus();
}

void CCellTwinT::pasteAt(const QString &text, int row)
{
    table().SelectPaste(text, row);
    Invalidate();
}

bool CCellTwinT::isNumberEditCell() const
{
    return m_nEditCol > 0 && model().isNumberColumn(m_nEditCol);
}

void CCellTwinT::openPickerFromEdit()
{
    if (isEditing())
        OpenCellPicker(m_nEditRow, m_nEditCol);
}

void CCellTwinT::numberTypingRefused(const QString &typed)
{
    if (isEditing())
        table().showNotNumber(typed, m_nEditCol);
}

void CCellTwinT::editTextTyped()
{
    if (m_nEditCol != 1)
        return;
    // Widens only once the text no longer fits: in a cell 100 wide, a text of 90 changes nothing
    // and one of 91 asks editRect for 101. While the text fits nothing is done, so the edit keeps
    // its last width.
    const int width = GetStringWidth(m_edit->text());
    QRect r;
    if (GetSubItemRect(m_nEditRow, 1, LVIR_BOUNDS, &r) && width + 10 > r.width()) {
        m_edit->setGeometry(editRect(m_nEditRow, 1, width));
        m_edit->setTextMargins(3, m_nEditRow % 2 == 0 ? 3 : 0, 3, 0);
        m_edit->update();
    }
}

void CCellTwinT::moveEditCell(CellMove move)
{
    if (!isEditing())
        return;
    CellMoveSettings settings;
    settings.direct = displaySettings().direct;
    settings.cellDirect = displaySettings().cellDirect;
    const CellTarget t = table().cellTarget(m_nEditRow, m_nEditCol, move, settings);
    if (!t.moves)
        return;
    if (t.reload) {
        // The cell's edit begins anew with its stored text.
        m_edit->setText(sjis::displayText(m_strEditBefore));
        if (m_nEditCol == 1)
            m_edit->setCursorPosition(int(m_strEditBefore.size()));
        else
            m_edit->selectAll();
        return;
    }
    const int top = GetTopIndex();
    const int per = GetCountPerPage();
    const bool down = move == CellMove::Next || move == CellMove::Below;
    // With top row 10 and 20 rows to a page, rows 10 to 29 are in view: moving down, row 30 is
    // outside; moving up, row 9 is.
    const bool outside = per > 0 && (down ? t.row >= top + per : t.row < top);
    if (outside) {
        // Copied now, because EndCellEdit resets the edit column to -1. It also runs before the
        // scroll, so a refused value stops the move with its cell still in place.
        const int column = m_nEditCol;
        const int editRows = table().spansPair(column) ? 2 : 1;
        if (!EndCellEdit())
            return;
        int rows = editRows;
        if (move == CellMove::Below || move == CellMove::Above) {
            // The scroll doubles when this row is even, except in columns 2 and 3. Moving below
            // from top row 10 with 20 rows to a page, row 30 is even, so a one-row cell in column
            // 4 scrolls 2 rows and a pair cell 4; with 21 to a page, row 31 is odd and they scroll
            // 1 and 2.
            const int parityRow = move == CellMove::Below ? top + per : top;
            if (!(column == 2 || column == 3 || parityRow % 2 != 0))
                rows = 2 * editRows;
        }
        Scroll(0, (down ? rows : -rows) * rowHeight());
    }
    // If no scroll was needed, the old cell is still in edit here; BeginCellEdit commits it and
    // stays there on a refusal.
    BeginCellEdit(t.row, t.column, false);
}
