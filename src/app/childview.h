#pragma once
// The client window of the main frame: it owns the twelve document pages
// (six editors, six lists) for the life of the main window and shows one
// of them at a time, filling its client area. Which page number is which
// page is the kind tables' (EditorKind::editorPage, ListKind::listPage):
// each editor on an even number, its list on the next.

#include "app/kindpages.h"
#include "editors/detail/dlgdetailex.h"
#include "editors/mitumori/dlgmitumoriex.h"
#include "editors/nohin/dlgnohinex.h"
#include "editors/order/dlgorderex.h"
#include "editors/receipt/dlgreceiptex.h"
#include "editors/seikyu/dlgseikyuex.h"
#include "lists/listpage.h"

#include <QWidget>

class CChildView : public QWidget, public CEditorHost
{
    Q_OBJECT
public:
    static constexpr int kPageCount = kDocPageCount;

    explicit CChildView(QWidget *parent = nullptr);
    ~CChildView() override;

    // Prepares the data folders, the display settings and the editors'
    // defaults, creates the twelve pages and shows the start page. False
    // when a data folder cannot be made (its message has been shown).
    bool OnCreate();

    // Shows page 0-11; isNew: an editor page for a new document.
    void showPage(int page, bool isNew) override;
    // An editor's list button: the kind's list page shows this year when it
    // is shown next (the menu's list commands show the current year).
    void setListYear(const DocKind &kind, const QString &year) override;
    CEditorPage *editorOf(QChar letter) const override;
    // The year the kind's list page is to show; "" for the current one.
    // Reading it hands it over: the next showing is the current year again.
    QString takeListYear(const DocKind &kind);
    // The page shown now; -1 before the first showPage.
    int currentPage() const { return m_nPage; }

    CDialogBase *page(int page) const;
    // The editor page of an even page number, else null.
    CEditorPage *editorPage(int page) const;

    // Opens a list row in its kind's editor: the editor's save question,
    // a reset, the read of the document, then the editor is shown. A read
    // whose failure the store has said is FailedTold (ListPageHost::notLoaded).
    ListPageHost::Open openDocument(const DocKind &kind, const QString &year, const QString &number);
    // Replaces the editor's own read of a document (tests).
    using ReadDocument = std::function<bool(CEditorPage *editor, const QString &year, const QString &number)>;
    void setReadDocument(ReadDocument read) { m_readDocument = std::move(read); }

    // The start page chosen by BaseSettings line 13 (StartPage).
    static int startPage(const QString &startPageLine);

    // The pages.
    CDlgSeikyuEX m_dlgSeikyu;
    CDlgMgSeikyuE m_dlgMgSeikyu;
    CDlgNohinEX m_dlgNohin;
    CDlgMgNohinE m_dlgMgNohin;
    CDlgMitumoriEX m_dlgMitumori;
    CDlgMgMitumoriE m_dlgMgMitumori;
    CDlgDetailEX m_dlgDetail;
    CDlgMgDetailE m_dlgMgDetail;
    CDlgOrderEX m_dlgOrder;
    CDlgMgOrderE m_dlgMgOrder;
    CDlgReceiptEX m_dlgReceipt;
    CDlgMgReceiptE m_dlgMgReceipt;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void copyDefaults();

    CDialogBase *m_pages[kPageCount] = {};   // by page number
    ReadDocument m_readDocument;
    QString m_strListYear[kDocKindCount];    // by docKindIndex
    int m_nPage = -1;
    bool m_bCreated = false;
};
