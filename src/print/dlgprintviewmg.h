#pragma once
// The list print preview (リスト印刷): the rows a list page handed over, one
// A4 landscape page of thirteen rows at a time, with paging, zoom 1 / 0.7
// and printing on the printer the user picks. The preview shell with the
// document preview's toolbar 174 (its copy mark, PDF and seal controls
// hidden) and the page window CChildMgSNMD. It reads no file: the list is
// shown as the page handed it over, so a busy list asks before printing.
//
//   ListPrintRequest r = listPage.listPrintRequest();
//   runListPrintPreview(this, r);     // modal

#include "print/previewshell.h"
#include "render/printmg.h"

class CChildMgSNMD : public CPreviewPageWnd
{
    Q_OBJECT
public:
    // `costHidden`: this computer does not show costs (the painters without
    // the cost slot). A list without a layout shows and prints nothing.
    CChildMgSNMD(const ListPrintRequest &list, bool costHidden);

    int pageCount() const { return listPageCount(int(m_list.rows.size())); }

    // Prints every page in A4 landscape (print dialog first), the job named
    // as the list says.
    void printList();

protected:
    void drawPage(CDCBase &dc) override;

private:
    const ListPrintRequest &m_list;
    const ListPainterTable *m_table;
};

class CDlgPrintViewMgSNMD : public CPreviewFrame, public ListPrintRequest
{
    Q_OBJECT
public:
    explicit CDlgPrintViewMgSNMD(QWidget *parent = nullptr);

    CChildMgSNMD *page() const { return static_cast<CChildMgSNMD *>(pageWindow()); }

protected:
    bool OnInitDialog() override;
    CPreviewPageWnd *createPageWindow() override;

private:
    void OnBnClickedButtonPrint();
};

// Runs the list print preview; returns when it is closed.
void runListPrintPreview(QWidget *parent, const ListPrintRequest &request);
