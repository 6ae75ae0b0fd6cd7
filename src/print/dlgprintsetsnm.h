#pragma once
// The seal and stamp-frame settings (dialog 306): the seal choice and the
// stamp-frame count shared by every computer, this computer's three stamp
// images (imgWak1-3.JPG in the personal INF folder) and whether each is
// printed. CDlgPrintSetSNM edits a kind's documents, CDlgPrintSetTITLE its
// cover pages; they differ only in the profile keys of the print flags.
//
//   CDlgPrintSetSNM dlg(this);
//   dlg.m_cHow = 'S';
//   dlg.m_nSeal = current.sealChoice;  dlg.m_nFrame = current.frameCount;
//   dlg.DoModal();
//   if (dlg.settingsChanged()) writePosFile(dlg.m_nSeal, dlg.m_nFrame);   // on OK only
//   else if (dlg.imagesChanged()) repaint();

#include "render/printdocdata.h"

#include "platform/win/dialogbase.h"

#include <QChar>
#include <QRect>
#include <QString>

#include <functional>

class CDlgPrintSetSNM : public CDialogBase
{
    Q_OBJECT
public:
    explicit CDlgPrintSetSNM(QWidget *parent = nullptr, PrintPurpose purpose = PrintPurpose::Document);

    // Set by the caller before the run; seal choice and frame count as edited after it.
    QChar m_cHow;
    int m_nSeal = 0;
    int m_nFrame = 0;

    // After OK: the seal choice, the frame count or the print flags changed,
    // or an image was registered (the caller stores the setting again).
    bool settingsChanged() const;
    // An image was registered or deleted, whether the dialog ended with OK
    // or not: what the preview shows has changed.
    bool imagesChanged() const { return m_bImagesChanged || m_bImagesDeleted; }

    // Registers stamp image 1-3 from a file the user picks: 1 when done.
    int registerStampImage(int number);
    // Deletes stamp image 1-3 after asking.
    void deleteStampImage(int number);

    // Where stamp image 1-3 is drawn in the dialog.
    QRect imageCell(int number) const;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void paintEvent(QPaintEvent *event) override;

private:
    void refreshImages();
    // The three "印刷" checks as "%d\t%d\t%d".
    QString checkedFlags() const;

    PrintPurpose m_purpose;
    int m_bImagesChanged = 0;
    bool m_bImagesDeleted = false;
    int m_nSealGiven = 0;
    int m_nFrameGiven = 0;
    QString m_strFlags;
    QString m_strFlagsRead;
    bool m_bEndedOk = false;
};

class CDlgPrintSetTITLE : public CDlgPrintSetSNM
{
    Q_OBJECT
public:
    explicit CDlgPrintSetTITLE(QWidget *parent = nullptr) : CDlgPrintSetSNM(parent, PrintPurpose::Cover) {}
};

// The smallest stamp image, in pixels each way.
inline constexpr int kStampImageMinSize = 50;

// Stores a kind's seal and stamp-frame setting (documents or cover pages) in
// the shared INF folder as "%d\n%d\n"; a failure is reported (FALSE).
bool writeSealFrameSetting(QChar letter, const SealFrameSetting &setting,
                           PrintPurpose purpose = PrintPurpose::Document);
// The same for a setting its user changed from `shown` (what the preview
// read) to `edited`: only the values changed go over the file as it stands
// now under its lock, so another computer's change of the other value made
// meanwhile stays. `stored`, when given, receives the setting the file then
// holds. A failure is reported (FALSE), `stored` left as it was.
bool writeSealFrameChange(QChar letter, const SealFrameSetting &shown, const SealFrameSetting &edited,
                          SealFrameSetting *stored = nullptr, PrintPurpose purpose = PrintPurpose::Document);

// The seal settings button of a preview: the dialog (CDlgPrintSetSNM for a
// kind's documents, CDlgPrintSetTITLE for its covers) opened on the setting
// the preview shows; `store` takes a setting changed with OK, `repaint`
// follows images registered or deleted otherwise.
template <class Dialog>
void runSealSettings(QWidget *parent, QChar letter, const SealFrameSetting &shown,
                     const std::function<void(const SealFrameSetting &)> &store, const std::function<void()> &repaint)
{
    Dialog dlg(parent);
    dlg.m_cHow = letter;
    dlg.m_nSeal = shown.sealChoice;
    dlg.m_nFrame = shown.frameCount;
    dlg.DoModal();
    if (dlg.settingsChanged())
        store(SealFrameSetting{dlg.m_nSeal, dlg.m_nFrame});
    else if (dlg.imagesChanged())
        repaint();
}
