#include "lists/listpage.h"

#include <QKeyEvent>

const ListKind &listKind(QChar letter)
{
    // In the order of docKinds().
    static const ListKind kinds[kDocKindCount] = {
        {docKind(u'S'), QColor(220, 230, 210)}, {docKind(u'N'), QColor(240, 236, 240)},
        {docKind(u'M'), QColor(230, 240, 230)}, {docKind(u'D'), QColor(200, 220, 220)},
        {docKind(u'R'), QColor(240, 236, 240)}, {docKind(u'O'), QColor(220, 220, 220)},
    };
    return perKind(kinds, letter);
}

CListPage::CListPage(const ListKind &kind, QWidget *parent)
    : CDialogBase(kind.doc.listTemplate, parent), m_kind(kind)
{
}

bool CListPage::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    setBackgroundColor(m_kind.pageColour);
    setStaticTextColor(QColor(0, 50, 0));
    return true;
}

void CListPage::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        event->accept();
        return;
    }
    CDialogBase::keyPressEvent(event);
}
