#include "lists/listpage.h"

namespace {

const ListKind kKinds[] = {
    {u'S', 153, QColor(220, 230, 210)}, {u'N', 185, QColor(240, 236, 240)}, {u'M', 192, QColor(230, 240, 230)},
    {u'D', 224, QColor(200, 220, 220)}, {u'R', 285, QColor(240, 236, 240)}, {u'O', 311, QColor(220, 220, 220)},
};

} // namespace

const ListKind &listKind(QChar letter)
{
    for (const ListKind &k : kKinds)
        if (k.letter == letter)
            return k;
    Q_ASSERT_X(false, "listKind", "unknown document letter");
    return kKinds[0];
}

CListPage::CListPage(const ListKind &kind, QWidget *parent) : CDialogBase(kind.templateId, parent), m_kind(kind) {}

bool CListPage::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    setBackgroundColor(m_kind.pageColour);
    setStaticTextColor(QColor(0, 50, 0));
    return true;
}
