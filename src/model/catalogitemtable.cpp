/*
 * Holds the rules of a table whose records are an even row and the odd row below it: which cell
 * follows which, what a cell accepts, and how rows become text lines and back. Typed changes and
 * pasted values pass CheckCellValue, while rows from a file or a registration go straight into the
 * model. For a registration, registrationStartRow turns the result of loadItemFile into a start
 * row, and registrationFits has to accept it before applyRegistration, which simply stops at the
 * end of the table.
 */
#include "model/catalogitemtable.h"

#include "model/numbertext.h"
#include "store/itemfile.h"
#include "platform/core/cp932.h"
#include "platform/core/messagebox.h"

namespace {

void warn(const QString &text, const QString &caption)
{
    MessageBoxEx(text, caption, MB_OK | MB_ICONWARNING);
}

QString cutMessage(int bytes)
{
    return QStringLiteral("文字数 %1バイトで適当に切り捨てます、\nご了解下さい。").arg(bytes);
}

// The row of an item-file line: its first field read as the system's
// integer reading does (blanks, a sign, digits; 0 when it holds no number).
int lineRow(const QString &field)
{
    // Reading stops at the first character that does not fit: " -3x" gives -3, and "abc" gives 0,
    // which is a valid row.
    qsizetype i = 0;
    while (i < field.size() && (field.at(i) == u' ' || field.at(i) == u'\t'))
        ++i;
    bool negative = false;
    if (i < field.size() && (field.at(i) == u'-' || field.at(i) == u'+')) {
        negative = field.at(i) == u'-';
        ++i;
    }
    qint64 value = 0;
    for (; i < field.size() && field.at(i) >= u'0' && field.at(i) <= u'9'; ++i) {
        value = value * 10 + (field.at(i).unicode() - u'0');
        // Stopping past a million keeps the value within int however many digits the field has.
        if (value > 1000000)
            break;   // far outside the table either way
    }
    return int(negative ? -value : value);
}

} // namespace

QList<TableColumn> catalogItemColumns(bool costHidden)
{
    // Column 0 has no caption, and the loops that read or write cells start at 1. Only the price
    // is marked as a number.
    return {
        {QString(), TableColumn::Centre, 24, false},
        {QStringLiteral("項 目 / 詳 細"), TableColumn::Left, 326, false},
        {QStringLiteral("単位"), TableColumn::Centre, 60, false},
        {costHidden ? QStringLiteral("単価") : QStringLiteral("単価/原価"), TableColumn::Right, 90, true},
    };
}

CellTarget CatalogNextCellPosition(int row, int column, CellMove move, bool costHidden, int pairCount)
{
    const bool lower = row % 2 != 0;
    const int upper = row - row % 2;
    const int lastRow = 2 * pairCount - 1;
    const auto at = [pairCount](int r, int c) { return cellTargetAt(r, c, pairCount); };
    const CellTarget self{row, column, true, true};
    // The unit, and the price with costs hidden, span the pair.
    const bool spansPair = column == 2 || (costHidden && column == 3);

    switch (move) {
    // As (row, column), Next walks (0,1), (1,1), (0,2), (0,3), (1,3) and then (2,1); with costs
    // hidden, (0,3) leads straight to (2,1).
    case CellMove::Next:
        if (lower)
            return column == 1 ? at(upper, 2) : at(upper + 2, 1);
        if (column == 1)
            return at(row + 1, 1);
        if (column == 2)
            return at(row, 3);
        return costHidden ? at(row + 2, 1) : at(row + 1, 3);
    // The same walk backwards: (2,1) leads to (1,3), or to (0,3) with costs hidden, and the first
    // item stays put.
    case CellMove::Previous:
        if (lower)
            return at(upper, column);
        if (column == 2)
            return at(row + 1, 1);
        if (column == 3)
            return at(row, 2);
        if (row == 0)
            return self;
        return at(costHidden ? row - 2 : row - 1, 3);
    case CellMove::Above: {
        if (row == 0)
            return self;
        // From an upper row, a cell that spans the pair skips a whole record: in column 2, row 4
        // leads to row 2. From a lower row, one step reaches its own upper row.
        const int target = (!lower && spansPair) ? row - 2 : row - 1;
        return target < 0 ? self : at(target, column);
    }
    case CellMove::Below: {
        const int target = (!lower && spansPair) ? row + 2 : row + 1;
        return target > lastRow ? self : at(target, column);
    }
    }
    return CellTarget{};
}

CatalogItemTable::CatalogItemTable()
{
    const QList<TableColumn> columns = catalogItemColumns(false);
    for (int c = 0; c < columns.size(); ++c)
        m_model.AddColumn(c, columns.at(c).isNumber);
    m_model.SetMaxRows(kRecords, 0, 0);
    m_dragEnabled = false;
}

void CatalogItemTable::setEditorMode(bool editor)
{
    m_editable = editor;
    m_dragEnabled = editor;
    m_undo.setUndoEnabled(editor);
}

bool CatalogItemTable::spansPair(int column) const
{
    return column == 2 || (column == 3 && isCostHidden());
}

CellTarget CatalogItemTable::cellTarget(int row, int column, CellMove move, const CellMoveSettings &) const
{
    return CatalogNextCellPosition(row, column, move, isCostHidden(), m_model.pairCount());
}

CellPicker CatalogItemTable::cellPicker(int column) const
{
    switch (column) {
    case 2: return CellPicker::Unit;
    case 3: return CellPicker::Keypad;
    default: return CellPicker::None;
    }
}

void CatalogItemTable::showNotNumber(const QString &value, int) const
{
    warn(notNumberMessage(value, QStringLiteral("単価")), QStringLiteral("数値入力"));
}

// A cut counts as success and leaves the shortened text in value; only a refused price returns
// false. An empty value passes, so that a cell can be cleared.
bool CatalogItemTable::CheckCellValue(int, int column, QString &value) const
{
    if (value.isEmpty())
        return true;
    if (column == 3 && !NormaliseNumberCell(value)) {
        showNotNumber(value, column);
        value.clear();
        return false;
    }
    // The limits count bytes, not characters: a kanji takes two, so 40 of them fill an item cell.
    if (column == 1 && sjis::byteLength(value) > 80) {
        warn(cutMessage(80), QStringLiteral("文字数制限"));
        value = sjis::cutToBytes(value, 80);
    } else if (column == 2 && sjis::byteLength(value) > 20) {
        warn(cutMessage(20), QStringLiteral("文字数制限"));
        value = sjis::cutToBytes(value, 20);
    } else if (column == 3 && CountDigits(value) > 9) {
        warn(QStringLiteral("無効な値：%1\nこのソフトの単価記入は、%2桁以内に制限されています。")
                 .arg(value, QString::number(9)),
             QStringLiteral("桁数制限"));
        value.clear();
        return false;
    }
    return true;
}

CellCommit CatalogItemTable::commitCell(int row, int column, const QString &before, const QString &typed)
{
    // Tabs and line breaks separate the fields and lines of an item file, so they must not stay in
    // a cell.
    QString value = sjis::stripLineBreaksAndTabs(typed);
    // An unchanged value skips the checks, so passing through a cell that was loaded with an
    // overlong text neither warns nor cuts it.
    if (value != before) {
        const sjis::Storable storable = sjis::makeStorable(value);
        if (!storable.ok()) {
            AfxMessageBox(sjis::rejectedMessage(storable.rejected), MB_OK | MB_ICONWARNING);
            return {false, before};
        }
        value = storable.text;
        if (!CheckCellValue(row, column, value))
            return {false, before};
    }
    m_model.SetCellText(row, column, value);
    // Compared again because a cut can restore the old text: one letter added to a full 80-byte
    // item is cut off, and no undo step is saved.
    if (value != before)
        m_undo.SaveUndoCell(row, column, before, value);
    return {true, value};
}

QString CatalogItemTable::pasteCellValue(int row, int column, const QString &value)
{
    QString v = value;
    // A refused value is pasted as an empty cell; an accepted price is also formatted.
    if (!CheckCellValue(row, column, v))
        return QString();
    if (column == 3 && !v.isEmpty())
        v = FormatNumber(v, 2);
    return v;
}

int CatalogItemTable::loadItemFile(const QStringList &lines)
{
    for (int r = 0; r < m_model.rowCount(); ++r)
        m_model.ClearRow(r);
    QStringList held(m_model.fixedRowCount());   // each row's cells as the file holds them
    int last = -1;
    for (const QString &line : lines) {
        if (line.isEmpty())
            continue;   // a gap in the file, never its end
        QStringList fields;
        SplitTab(fields, line);
        const int row = fields.isEmpty() ? -1 : lineRow(fields.first());
        if (row >= 0 && row < m_model.fixedRowCount()) {
            // A later line for the same row replaces the earlier one, and fields it lacks become
            // empty cells.
            held[row].clear();
            for (int c = 1; c < m_model.columnCount(); ++c) {
                held[row] += fields.value(c);
                m_model.SetCellText(row, c, sjis::withoutRefusedControls(fields.value(c)));
            }
        }
        // This is the row of the last line read, even if it lies outside the table or below an
        // earlier one.
        last = row;
    }
    QStringList records;
    // Rows 2i and 2i+1 are joined as entry i, empty ones included, so the position in the list
    // identifies the record.
    for (int r = 0; r + 1 < held.size(); r += 2)
        records << held.at(r) + held.at(r + 1);
    m_controlsLeftOut = sjis::linesWithoutControls(records).message;
    return last;
}

QStringList CatalogItemTable::itemFileLines() const
{
    QStringList lines;
    for (int r = 0; r < m_model.fixedRowCount(); ++r) {
        // Empty rows leave no line; the row number at the start of each line lets loadItemFile
        // restore the gaps.
        if (!m_model.IsCellData(r))
            continue;
        QString line = QString::number(r);
        for (int c = 1; c < m_model.columnCount(); ++c)
            line += u'\t' + m_model.GetCellText(r, c);
        lines << line;
    }
    return lines;
}

QString CatalogItemTable::pickText() const
{
    QString text;
    for (int r : m_model.selectedRows()) {
        for (int c = 1; c < m_model.columnCount(); ++c) {
            if (c == 2)
                text += u'\t';   // the line items' quantity stays empty
            text += m_model.GetCellText(r, c);
            text += u'\t';
        }
        text += QStringLiteral("\r\n");
    }
    return text;
}

bool CatalogItemTable::selectAllRecords(int lastRow)
{
    if (lastRow < 0)
        return false;
    m_model.DeselectAll();
    // Rounds up to the lower row of the pair, 4 becoming 5. The limit below is needed because the
    // file's last row may lie past the table.
    const int n = lastRow % 2 == 0 ? lastRow + 1 : lastRow;
    m_model.selectRange(0, qMin(n, m_model.fixedRowCount() - 1));
    m_model.view()->redrawVisible();
    return true;
}

int CatalogItemTable::registrationStartRow(int lastRow)
{
    if (lastRow < 0)
        return 0;
    // Both rows of a pair give the same start: 4 and 5 lead to 6, so new rows begin on an upper
    // row.
    return lastRow % 2 == 0 ? lastRow + 2 : lastRow + 1;
}

int CatalogItemTable::registrationRowCount(const QString &text)
{
    return int(ParseTableClipText(text).size());
}

bool CatalogItemTable::registrationFits(int start, int rowCount)
{
    const QString caption = QStringLiteral("選択項目の登録");
    if (start >= kRows - 1) {
        MessageBoxEx(QStringLiteral("最終 %1 行目まで値が存在する為、追加出来ません！").arg(start / 2), caption,
                     MB_OK | MB_ICONWARNING);
        return false;
    }
    // With start 196 and 4 rows, 200 exceeds 198: the message names record 99, 2 chosen records
    // and room for 1.
    if (start + rowCount > kRows) {
        // Rows past the last record would be lost: nothing goes in.
        MessageBoxEx(QStringLiteral("%1 行目からでは、選択値 %2 件のうち %3 件しか入らない為、追加出来ません！")
                         .arg(start / 2 + 1)
                         .arg((rowCount + 1) / 2)
                         .arg((kRows - start) / 2),
                     caption, MB_OK | MB_ICONWARNING);
        return false;
    }
    return true;
}

QString CatalogItemTable::registrationText(const PairedRowModel &lineItems, sjis::ControlsTakenOut &taken)
{
    // A line of the document is a pair of rows: it is named once, with the
    // codes of both.
    QString text, line;
    int pair = -1;
    // Reports the pair gathered so far. It runs whenever the pair changes and once more after the
    // loop, without which the last pair would go unnamed.
    const auto name = [&] {
        if (pair >= 0)
            taken.take(itemLineName(2 * pair), line);
    };
    for (int row : lineItems.selectedRows()) {
        if (row / 2 != pair) {
            name();
            pair = row / 2;
            line.clear();
        }
        for (int c = 1; c < lineItems.columnCount(); ++c) {
            const QString cell = lineItems.GetCellText(row, c);
            // The raw cell is kept here, since the text handed over no longer shows what was taken
            // out.
            line += cell;
            text += sjis::withoutRefusedControls(cell);
            text += u'\t';
        }
        text += QStringLiteral("\r\n");
    }
    name();
    return text;
}

void CatalogItemTable::applyRegistration(const QString &text, int start)
{
    const QList<QStringList> lines = ParseTableClipText(text);
    PairedRowView *view = m_model.view();
    for (int i = 0; i < lines.size(); ++i) {
        const int row = start + i;
        if (row >= m_model.fixedRowCount())
            break;
        const QStringList &f = lines.at(i);
        const int n = int(f.size());
        // Fields are counted from the end: of five, index 3 is the price, 2 the unit and 0 the
        // item. A shorter line still uses up its row, which keeps upper and lower rows in step.
        if (n >= 5) {
            m_model.SetCellText(row, 3, f.at(n - 2));
            m_model.SetCellText(row, 2, f.at(n - 3));
            m_model.SetCellText(row, 1, f.at(n - 5));
        }
        m_model.setSelected(row, true);
        view->ensureVisible(row);
        view->redrawRow(row);
        PauseAfterRow(i);
    }
    // The cells were written without commitCell and its undo step, so the change is marked here.
    m_undo.setModified(true);
}
