#pragma once
// The cover-page preview (表紙) of estimates, delivery slips, orders and
// invoices: the preview shell with toolbar 328 and the page window
// CChildTITLE, which reads the stored document through the store and paints
// its cover, landscape for Yoko and Yoko1, portrait for Tate. Its only
// command besides close and zoom is 表紙用印設定, the cover's seal, stamp
// frames and stamp prints (CDlgPrintSetTITLE). The cover is printed and
// exported with its document (the document preview's cover setting).
//
//   runCoverPreview(page, request);   // the editor's PreviewRequest; modal

#include "print/dlgprintviewsnmd.h"

class CChildTITLE : public CPreviewPageWnd
{
    Q_OBJECT
public:
    CChildTITLE(QChar letter, const QString &year, const QString &number,
                std::optional<DocStoredState> owner = std::nullopt);

    PreviewDocument::Status loadStatus() const { return m_status; }
    // The document as stored; the cover's setting as read at the opening.
    const PrintDocData &data() const { return m_data; }
    const SealFrameSetting &sealFrame() const { return m_data.seal; }
    int copyFlag() const { return m_data.copyFlag; }

    // Takes a new seal and stamp-frame setting of the cover, stores what
    // changed from the one shown ("printTS.pos" and its sisters,
    // writeSealFrameChange) and repaints with the setting as stored; a
    // failure is reported (FALSE).
    bool writePosFile(int sealChoice, int frameCount);

protected:
    bool OnInitDialog() override;
    void drawPage(CDCBase &dc) override;

private:
    QChar m_letter;
    QString m_strYear, m_strNo;
    std::optional<DocStoredState> m_owner;
    PreviewDocument::Status m_status = PreviewDocument::Failed;
    PrintDocData m_data;
};

class CDlgPrintViewTITLE : public CPreviewFrame, public PreviewRequest
{
    Q_OBJECT
public:
    explicit CDlgPrintViewTITLE(QWidget *parent = nullptr);

    CChildTITLE *page() const { return static_cast<CChildTITLE *>(pageWindow()); }

protected:
    bool OnInitDialog() override;
    CPreviewPageWnd *createPageWindow() override;

private:
    void OnSealSettings();
};

// Runs the cover preview of a stored document; returns when it is closed.
void runCoverPreview(QWidget *parent, const PreviewRequest &request);
