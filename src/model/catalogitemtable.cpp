#include "model/catalogitemtable.h"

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

} // namespace

QList<TableColumn> catalogItemColumns(bool costHidden)
{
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
    case CellMove::Next:
        if (lower)
            return column == 1 ? at(upper, 2) : at(upper + 2, 1);
        if (column == 1)
            return at(row + 1, 1);
        if (column == 2)
            return at(row, 3);
        return costHidden ? at(row + 2, 1) : at(row + 1, 3);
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

CellCommit CatalogItemTable::commitCell(int row, int column, const QString &before, const QString &typed)
{
    QString value = sjis::stripLineBreaksAndTabs(typed);
    if (value != before) {
        const sjis::Storable storable = sjis::makeStorable(value);
        if (!storable.ok()) {
            AfxMessageBox(sjis::rejectedMessage(storable.rejected), MB_OK | MB_ICONWARNING);
            return {false, before};
        }
        value = storable.text;
        if (column == 3 && !NormaliseNumberCell(value)) {
            warn(notNumberMessage(value, QStringLiteral("単価")), QStringLiteral("数値入力"));
            return {false, before};
        }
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
            return {false, before};
        }
    }
    m_model.SetCellText(row, column, value);
    if (value != before)
        m_undo.SaveUndoCell(row, column, before, value);
    return {true, value};
}

QString CatalogItemTable::pasteCellValue(int, int column, const QString &value)
{
    if (column != 3 || value.isEmpty())
        return value;
    bool number = false;
    const QString formatted = FormatNumber(value, 2, &number);
    if (!number) {
        warn(notNumberMessage(value, QStringLiteral("単価")), QStringLiteral("数値入力"));
        return QString();
    }
    return formatted;
}
