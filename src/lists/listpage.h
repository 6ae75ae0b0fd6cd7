#pragma once
// What the six list pages share: one class that takes the page's template
// and colour. The pages themselves (CDlgMgSeikyuE ...) are thin classes
// with the system's names; the page view creates, sizes, shows and hides
// them.

#include "platform/win/dialogbase.h"
#include "store/dockind.h"

#include <QColor>

// What the list page of a kind adds to the kind's own facts (DocKind).
struct ListKind {
    const DocKind &doc;
    QColor pageColour;
};

const ListKind &listKind(QChar letter);

class CListPage : public CDialogBase
{
    Q_OBJECT
public:
    explicit CListPage(const ListKind &kind, QWidget *parent = nullptr);
    const ListKind &kind() const { return m_kind; }
    const DocKind &doc() const { return m_kind.doc; }

protected:
    bool OnInitDialog() override;
    // Enter and Esc are the focused control's keys only: they press no
    // button and move no focus.
    void keyPressEvent(QKeyEvent *event) override;

private:
    const ListKind &m_kind;
};

class CDlgMgSeikyuE : public CListPage
{
public:
    explicit CDlgMgSeikyuE(QWidget *parent = nullptr) : CListPage(listKind(u'S'), parent) {}
};

class CDlgMgNohinE : public CListPage
{
public:
    explicit CDlgMgNohinE(QWidget *parent = nullptr) : CListPage(listKind(u'N'), parent) {}
};

class CDlgMgMitumoriE : public CListPage
{
public:
    explicit CDlgMgMitumoriE(QWidget *parent = nullptr) : CListPage(listKind(u'M'), parent) {}
};

class CDlgMgDetailE : public CListPage
{
public:
    explicit CDlgMgDetailE(QWidget *parent = nullptr) : CListPage(listKind(u'D'), parent) {}
};

class CDlgMgReceiptE : public CListPage
{
public:
    explicit CDlgMgReceiptE(QWidget *parent = nullptr) : CListPage(listKind(u'R'), parent) {}
};

class CDlgMgOrderE : public CListPage
{
public:
    explicit CDlgMgOrderE(QWidget *parent = nullptr) : CListPage(listKind(u'O'), parent) {}
};
