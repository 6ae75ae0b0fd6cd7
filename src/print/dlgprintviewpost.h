#pragma once
// The envelope preview (封筒印刷): the preview shell with toolbar 182 and the
// page window CChildPost, which paints the envelope upright as it goes into
// the printer. The toolbar chooses the size, the enclosure mark and whether
// the company's own block is printed; printing sends a portrait sheet of
// the envelope's size. Printing with a kind's own mark (an estimate's,
// delivery slip's or invoice's) keeps the size and the own-company choice
// for the next envelope.
//
//   EnvelopeRequest r;
//   r.address = {postcode, address, name, honorific, address2};
//   r.mark = kEnclosureInvoice;        // kEnclosureDocuments from the customer form
//   runEnvelopePreview(this, r);       // modal

#include "print/previewshell.h"
#include "render/printpost.h"

#include <QStringList>

class CChildPost : public CPreviewPageWnd
{
    Q_OBJECT
public:
    CChildPost(const QStringList &address, const QStringList &base);

    // What is painted: the enclosure mark, the size (0-3) and the
    // own-company flag; the page is the size's envelope, upright.
    void setChoice(int mark, int size, int ownCompany);
    int mark() const { return m_mark; }
    int envelopeSizeIndex() const { return m_size; }
    int ownCompany() const { return m_ownCompany; }
    const QStringList &address() const { return m_address; }
    const QStringList &base() const { return m_base; }

protected:
    void drawPage(CDCBase &dc) override;

private:
    QStringList m_address, m_base;
    int m_mark = 7, m_size = 0, m_ownCompany = 0;
};

class CDlgPrintViewPost : public CPreviewFrame, public EnvelopeRequest
{
    Q_OBJECT
public:
    explicit CDlgPrintViewPost(QWidget *parent = nullptr);

    CChildPost *page() const { return static_cast<CChildPost *>(pageWindow()); }

protected:
    bool OnInitDialog() override;
    CPreviewPageWnd *createPageWindow() override;

private:
    void OnBnClickedButtonPrint();
    void OnChoiceChanged();
    void updatePrintCaption();
};

// Runs the envelope preview; returns when it is closed.
void runEnvelopePreview(QWidget *parent, const EnvelopeRequest &request);
