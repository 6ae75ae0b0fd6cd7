#pragma once
// The customer lists of the register and the pickers: the rows of a
// single-row list filled from customer lines in one go; each row is split
// into its cells only when it is first drawn or read (a register of ten
// thousand customers loads without splitting ten thousand lines).

#include "controls/mylistctrls.h"

#include <QStringList>

// The cells of a row from a customer line: column 0 (the row number) is
// empty, then the given fields in order. Field kClientReadingCut is the
// reading cut to ten bytes on a character boundary (the pickers' column);
// kClientReadingCutShort to six (the party picker's narrower column).
inline constexpr int kClientReadingCut = -1;
inline constexpr int kClientReadingCutShort = -2;
QStringList clientRowCells(const QString &line, const QList<int> &fields);

template <class List>
class CClientRowsT : public List
{
public:
    using List::List;

    // Shows the rows; the selection is cleared and the visible rows are
    // drawn again.
    void setRows(QList<QStringList> rows)
    {
        const int n = int(rows.size());
        for (QStringList &r : rows)
            while (r.size() < this->m_nColumns)
                r << QString();
        this->m_rows = std::move(rows);
        this->m_sources.clear();
        this->SetItemCount(n);
        this->RedrawAll();
        this->Invalidate();
    }
    // One row per customer line, its cells the given fields (as
    // clientRowCells).
    void setLines(const QStringList &lines, const QList<int> &fields)
    {
        // A row's cells are split from its line when it is first drawn or read.
        this->setRowSources(lines, [fields](const QString &l) { return clientRowCells(l, fields); });
        this->RedrawAll();
        this->Invalidate();
    }
    // The cells of one row, replaced.
    void setRow(int row, const QStringList &cells)
    {
        for (int c = 0; c < cells.size(); ++c)
            this->SetCellText(row, c, cells.at(c));
    }
};

using CClientListDrawS = CClientRowsT<CMyListCtrlDrawS>;
using CClientListHeadS = CClientRowsT<CMyListCtrlHeadS>;
