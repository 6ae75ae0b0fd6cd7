#pragma once
// The document preview of estimates (M), delivery slips (N), orders (O) and
// invoices (S): the preview shell's frame with toolbar 174 and the page
// window CChildSNMD, which holds the stored document and prints it or
// writes it as a PDF file.
//
//   PreviewRequest r;                       // what the editor page knows
//   r.m_cHow = 'S'; r.m_strYear = year; r.m_strNo = number;
//   r.m_bWorking = working; r.m_strWorkingPC = holder;   // its LAN_LogIn result
//   runDocumentPreview(page, r);            // modal; nothing is read back

#include "print/previewdocument.h"
#include "print/previewshell.h"

#include <QChar>
#include <QString>

#include <optional>

struct PreviewRequest {
    QChar m_cHow;              // the kind letter: 'M', 'N', 'O', 'S' or 'D'
    QString m_strYear;         // the document's year (its year folder)
    QString m_strNo;           // its number
    int m_bWorking = 0;        // another computer holds the document
    QString m_strWorkingPC;    // ... that computer's name
    // The editor page's stored state, when it previews its own document: the
    // row at the number is shown only while it is the page's own.
    std::optional<DocStoredState> m_owner = std::nullopt;
};

// Runs the preview of a stored document; returns when it is closed.
void runDocumentPreview(QWidget *parent, const PreviewRequest &request);

// The name of a print job of a kind ("請求書印刷", "請求書 控え印刷").
QString documentPrintName(QChar letter, int copyFlag);
// The proposed PDF file name of a document, path-safe.
QString documentPdfName(const Document &doc, const QString &number);

class CChildSNMD : public CPreviewPageWnd, public PreviewOutput
{
    Q_OBJECT
public:
    CChildSNMD(QChar letter, const QString &year, const QString &number,
               std::optional<DocStoredState> owner = std::nullopt);

    // After the set-up: whether the stored document was read.
    PreviewDocument::Status loadStatus() const { return m_status; }
    const PrintDocData &data() const { return m_data; }
    QChar letter() const { return m_letter; }

    int pageCount() const { return m_data.pageCount; }
    int copyFlag() const { return m_data.copyFlag; }
    void setCopyFlag(int flag) override;
    const SealFrameSetting &sealFrame() const { return m_data.seal; }

    // This computer's stamp print flags of the kind, read now.
    QString getStampFlags() const;
    // Takes a new seal and stamp-frame setting, stores what changed from the
    // one shown in the shared INF folder (writeSealFrameChange) and repaints
    // with the setting as stored; a failure is reported (FALSE).
    bool writePosFile(int sealChoice, int frameCount);
    // The cover setting of the kind on this computer (1 = with the cover).
    int coverSetting() const;

    // Print and PDF commands (after the frame's in-use confirmation).
    void printDocument() override;
    void createPdfFile() override;

protected:
    bool OnInitDialog() override;
    void drawPage(CDCBase &dc) override;

private:
    // The data as a renderer draws them on paper or in a PDF file.
    PrintDocData outputData() const;

    QChar m_letter;
    QString m_strYear, m_strNo;
    std::optional<DocStoredState> m_owner;
    PreviewDocument::Status m_status = PreviewDocument::Failed;
    PrintDocData m_data;
};

class CDlgPrintViewSNMD : public CPreviewFrame, public PreviewRequest
{
    Q_OBJECT
public:
    explicit CDlgPrintViewSNMD(QWidget *parent = nullptr);

    CChildSNMD *page() const { return static_cast<CChildSNMD *>(pageWindow()); }

protected:
    bool OnInitDialog() override;
    CPreviewPageWnd *createPageWindow() override;

private:
    void OnCover();
    void OnSealSettings();
};
