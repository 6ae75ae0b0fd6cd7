#pragma once
// Page 2 "2.社印登録" of the basic settings: the company seal images A and B
// (imgA.JPG, imgB.JPG in the shared INF folder), their preview at one sixth,
// import, delete, and the seal's fine offsets (lines 21 and 22).

#include "master/dlgbasepage.h"

#include <QSize>
#include <QStringList>

// The checks of an image chosen as a seal, before anything is copied. The
// content decides (a JPEG, as the PDF writer embeds it), not the name.
struct SealImageCheck {
    enum Result { Ok, NotJpeg, Unreadable, TooSmall } result = Ok;
    QSize size;
    QByteArray bytes;   // the file's bytes when Ok
};
SealImageCheck checkSealImage(const QString &path);

// The size text of the page: "W %dpx    H %dpx", or "未登録" without a seal.
QString sealSizeText(const QSize &size);

class CDlgSub5 : public CDlgBasePage
{
public:
    explicit CDlgSub5(CDlgBase *owner);

    void loadSettings(const QStringList &settings);
    // Lines 21 and 22: the last accepted offsets.
    void takeLines(QStringList &lines);

    QString m_strLeft = QStringLiteral("0");    // bound to 1144
    QString m_strTop = QStringLiteral("0");     // bound to 1145
    QString m_strLines[8];                      // the company lines as loaded
    QStringList m_sample;                       // SampleSettings (ten texts)
    int m_nSeal = 0;                            // 0 社印A, 1 社印B

    // The chosen seal's picture as the page shows it (size invalid when
    // there is none); refreshed by every paint and by refreshSeal().
    QSize sealSize() const { return m_sealSize; }
    void refreshSeal();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void OnBnClickedButtonRegist();
    void OnBnClickedButtonDelete();
    void OnBnClickedButtonSample();
    void chooseSeal(int seal);
    QRect previewRect() const;
    QPoint previewCentre() const;

    QSize m_sealSize;
};
