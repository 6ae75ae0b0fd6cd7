#pragma once
// The receipt preview (CDlgPrintViewRe): the preview shell's frame with
// toolbar 305 and the page window CChildRe, which shows the stored receipt
// on its A5 landscape form, prints it on A5 landscape paper or writes it as
// a PDF file. The receipt is read through the store under its year index's
// lock; a receipt that is not stored, or an index another computer is
// writing, is said and nothing is shown that could be printed. The seal
// choice ("receipt.pos", shared by every computer) is stored at each click.
//
//   runReceiptPreview(page, {year, number, working, holder});

#include "print/previewshell.h"
#include "render/receiptform.h"
#include "store/docstore.h"

#include <QString>

#include <optional>

struct ReceiptPreviewRequest {
    QString m_strYear;
    QString m_strNo;
    int m_bWorking = 0;
    QString m_strWorkingPC;
    // The receipt page's stored state: the row at the number is shown only
    // while it is the page's own (PreviewRequest::m_owner).
    std::optional<DocStoredState> m_owner = std::nullopt;
};

void runReceiptPreview(QWidget *parent, const ReceiptPreviewRequest &request);

// The proposed PDF name "%s-%s-%s_%s_%s_領収証_%s.pdf": year, month, day,
// addressee without blanks, amount without commas, number; path-safe.
QString receiptPdfName(const Document &receipt);

class CChildRe : public CPreviewPageWnd, public PreviewOutput
{
    Q_OBJECT
public:
    CChildRe();

    ReceiptPrintData m_data;

    void setCopyFlag(int flag) override;
    void setSealChoice(int choice);
    // Print on A5 landscape paper and the PDF file (after the frame's in-use confirmation).
    void printDocument() override;
    void createPdfFile() override;

protected:
    void drawPage(CDCBase &dc) override;
};

class CDlgPrintViewRe : public CPreviewFrame, public ReceiptPreviewRequest
{
    Q_OBJECT
public:
    explicit CDlgPrintViewRe(QWidget *parent = nullptr);

    CChildRe *page() const { return static_cast<CChildRe *>(pageWindow()); }
    // Reads the stored receipt; false when it is not stored or cannot be
    // read now (said).
    bool readReceiptRecord();
    // Stores the seal choice in "receipt.pos" (a failure is said).
    bool writePosFile(int sealChoice);

protected:
    bool OnInitDialog() override;
    CPreviewPageWnd *createPageWindow() override;
};
