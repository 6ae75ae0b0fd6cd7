/*
 * Manages the two company seal images on a settings page: shows a reduced preview, registers a
 * JPEG, deletes it, and opens a sample view with the current offsets. The selected seal is
 * m_nSeal, 0 or 1, while the image store counts from 1. Each change of seal or file ends in
 * refreshSeal(), which reads the state back from disk and asks for a repaint. Registering and
 * deleting act on the files at once; the offsets leave the page only through takeLines().
 * loadSettings() has to run first, as it fills the company lines and the sample values that the
 * sample view receives.
 */
#include "master/dlgsub5.h"

#include "master/dlgbase.h"
#include "master/pickerbuttons.h"
#include "print/dlgprintviewts.h"
#include "render/dcprimitives.h"
#include "resources/ids/dlgsub5.h"
#include "store/basesettings.h"
#include "store/sealimages.h"
#include "store/textroutines.h"

#include "platform/core/fileops.h"
#include "platform/draw/dc.h"
#include "platform/win/dc.h"
#include "platform/win/dialogseam.h"

#include <QFile>

namespace {

const QString kReadCaption = QStringLiteral("社印読み出しエラー");
constexpr double kPreviewDivisor = 6;   // the preview shows one sixth
constexpr int kMinimumSide = 100;       // pixels, both ways

// A settings list that ends early yields empty text here, so loadSettings() needs no length check
// of its own.
QString line(const QStringList &s, int i) { return i < s.size() ? s.at(i) : QString(); }

} // namespace

// The tests run from reading to format, picture and size, and the first failure decides the
// message. The bytes are filled in only when all have passed.
SealImageCheck checkSealImage(const QString &path)
{
    SealImageCheck check;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        check.result = SealImageCheck::Unreadable;
        return check;
    }
    const QByteArray bytes = file.readAll();
    // A file can open and still fail partway through, which would leave a cut-off image in bytes.
    if (file.error() != QFileDevice::NoError) {
        check.result = SealImageCheck::Unreadable;
        return check;
    }
    // The PDF writer embeds the file as it is, and only a JPEG can be.
    const DcImage image = DcImage::fromJpegData(bytes);
    if (!image.isJpeg()) {
        // A JPEG's start but no picture behind it: a broken file, not another format.
        check.result = bytes.startsWith("\xFF\xD8\xFF") ? SealImageCheck::Unreadable : SealImageCheck::NotJpeg;
        return check;
    }
    // A header may give a valid size though the picture data behind it is damaged, so the picture
    // is decoded as well.
    if (!image.size().isValid() || image.decoded().isNull()) {
        check.result = SealImageCheck::Unreadable;
        return check;
    }
    // Set before the size test because the message for a small image quotes it. Each side must
    // reach 100: 99 by 500 is refused, 100 by 100 passes.
    check.size = image.size();
    if (check.size.width() < kMinimumSide || check.size.height() < kMinimumSide) {
        check.result = SealImageCheck::TooSmall;
        return check;
    }
    // The content that was checked is handed on for storing, so a later change to the chosen file
    // cannot slip in unchecked.
    check.bytes = bytes;
    return check;
}

QString sealSizeText(const QSize &size)
{
    // A default QSize is invalid, and refreshSeal() passes one when the image cannot be measured.
    if (!size.isValid())
        return QStringLiteral("未登録");
    return QStringLiteral("W %1px    H %2px").arg(size.width()).arg(size.height());
}

// m_sample gets its ten slots here because the other methods assign them by index, 0 to 9, and the
// list would not grow by itself.
CDlgSub5::CDlgSub5(CDlgBase *owner) : CDlgBasePage(IDD_SUB5, owner), m_sample(10, QString())
{
    bindNumberText(IDC_SUB5_LEFT, &m_strLeft, settingsNumber());
    bindNumberText(IDC_SUB5_TOP, &m_strTop, settingsNumber());
    bindRadio(IDC_SUB5_SEAL_A, &m_nSeal);
    makePickerButton(*this, IDC_SUB5_SAMPLE, 272);
    onCommand(IDC_SUB5_REGIST, [this] { OnBnClickedButtonRegist(); });
    onCommand(IDC_SUB5_DELETE, [this] { OnBnClickedButtonDelete(); });
    onCommand(IDC_SUB5_SAMPLE, [this] { OnBnClickedButtonSample(); });
    onCommand(IDC_SUB5_SEAL_A, [this] { chooseSeal(0); });
    onCommand(IDC_SUB5_SEAL_B, [this] { chooseSeal(1); });
}

void CDlgSub5::loadSettings(const QStringList &s)
{
    for (int i = 0; i < 5; ++i)
        m_strLines[i] = line(s, BaseCompanyLine1 + i);
    QStringList parts;
    // Three company lines share one setting: "X<>Y<>Z" puts X, Y and Z into m_strLines 5, 6 and 7.
    // A part that is absent becomes empty text through value().
    splitFixedByString(QStringLiteral("<>"), 3, parts, line(s, BaseCompanyLines678));
    for (int i = 0; i < 3; ++i)
        m_strLines[5 + i] = parts.value(i);
    m_sample[0] = line(s, BaseTypeface);
    m_sample[1] = line(s, BasePrintOffsetX);
    m_sample[2] = line(s, BasePrintOffsetY);
    m_sample[3] = line(s, BaseBoldFlags);
    m_sample[4].clear();
    // Slot 5 names the same seal as m_nSeal, counted from 1. The two are reset together here and
    // changed together in chooseSeal().
    m_sample[5] = QStringLiteral("1");
    m_nSeal = 0;
    // An empty offset becomes "0", so that the number field and the sample start from a number.
    m_strLeft = line(s, BaseSealOffsetX).isEmpty() ? QStringLiteral("0") : line(s, BaseSealOffsetX);
    m_strTop = line(s, BaseSealOffsetY).isEmpty() ? QStringLiteral("0") : line(s, BaseSealOffsetY);
    (void)updateData(false);
    m_sample[6] = m_strLeft;
    m_sample[7] = m_strTop;
    m_sample[8] = line(s, BaseCompanyOffsetX);
    m_sample[9] = QStringLiteral("1");
    refreshSeal();
}

void CDlgSub5::takeLines(QStringList &lines)
{
    // Brings the typed offsets into the members first. The caller's list must already reach both
    // indexes, as operator[] does not extend it.
    updateDataUnchecked();
    lines[BaseSealOffsetX] = m_strLeft;
    lines[BaseSealOffsetY] = m_strTop;
}

// Only the corner of the mapped rectangle is used, hence the zero size. In dialog units, 180 is
// the middle of previewRect() across: 13 + 334 / 2.
QPoint CDlgSub5::previewCentre() const { return mapDialogRect(QRect(180, 145, 0, 0)).topLeft(); }

QRect CDlgSub5::previewRect() const { return mapDialogRect(QRect(13, 58, 334, 180)); }

void CDlgSub5::refreshSeal()
{
    QSize size;
    // Without a device context the call only measures. On failure the size is reset, so the
    // caption cannot show a partial result.
    if (!drawImageFile(nullptr, getSealImagePath(m_nSeal + 1), QPoint(), &size, kPreviewDivisor))
        size = QSize();
    m_sealSize = size;
    // A seal that is there but cannot be shown can still be deleted.
    enableItem(IDC_SUB5_DELETE, platform::checkFileExist(getSealImagePath(m_nSeal + 1)) == 1);
    setItemText(IDC_SUB5_SIZE, sealSizeText(size));
    // The preview is drawn in paintEvent(), which opens the file again, so a replaced or deleted
    // image shows up with this repaint.
    update();
}

void CDlgSub5::paintEvent(QPaintEvent *event)
{
    // The page paints first, so the seal lies on top of its background.
    CDlgBasePage::paintEvent(event);
    CPaintDC dc(this);
    drawImageFile(&dc, getSealImagePath(m_nSeal + 1), previewCentre(), nullptr, kPreviewDivisor);
}

void CDlgSub5::chooseSeal(int seal)
{
    // Set before refreshSeal(), which builds the file path from it.
    m_nSeal = seal;
    m_sample[5] = seal == 0 ? QStringLiteral("1") : QStringLiteral("2");
    refreshSeal();
}

void CDlgSub5::OnBnClickedButtonRegist()
{
    platform::FileDialogRequest request;
    request.filter = QStringLiteral("画像ファイル(*.jpg;)|*.jpg;||");
    request.fileMustExist = true;
    request.parent = this;
    const QString path = platform::getFileName(request);
    if (path.isEmpty())
        return;
    // The name test below comes after the content test and overrides it: a sound JPEG called
    // seal.jpeg is refused as NotJpeg, and only the ending .jpg, in either case, is accepted.
    SealImageCheck check = checkSealImage(path);
    // The name as the other computers expect it, and the content as the PDF writer needs it.
    if (!path.endsWith(QLatin1String(".JPG"), Qt::CaseInsensitive))
        check.result = SealImageCheck::NotJpeg;
    switch (check.result) {
    case SealImageCheck::NotJpeg:
        MessageBoxEx(QStringLiteral("JPG  以外のファイル形式以外には対応していません。"), kReadCaption,
                     MB_OK | MB_ICONWARNING);
        return;
    case SealImageCheck::Unreadable:
        MessageBoxEx(QStringLiteral("社印画像の読み出しに失敗しました。"), kReadCaption, MB_OK | MB_ICONWARNING);
        return;
    case SealImageCheck::TooSmall:
        MessageBoxEx(QStringLiteral("横：%1px  -  縦：%2px\n社印画像のサイズが小さすぎます!　　\n100px 以上必要です。")
                         .arg(check.size.width())
                         .arg(check.size.height()),
                     QStringLiteral("サイズエラー"), MB_OK | MB_ICONINFORMATION);
        return;
    case SealImageCheck::Ok:
        break;
    }
    // The failure has been reported by the store.
    replaceSealImage(m_nSeal + 1, check.bytes);
    // Runs whether or not the replacement worked, since it shows what is on disk now.
    refreshSeal();
}

void CDlgSub5::OnBnClickedButtonDelete()
{
    // The file may have gone since the button was enabled. Then there is nothing to ask about, and
    // the refresh brings the page up to date.
    if (platform::checkFileExist(getSealImagePath(m_nSeal + 1)) == 0) {
        refreshSeal();
        return;
    }
    if (MessageBoxEx(QStringLiteral("社印画像を削除しますか？"), QStringLiteral("社印画像の削除"),
                     MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    const bool deleted = deleteSealImage(m_nSeal + 1);
    // Comes before the closing message, so the page behind the box already reflects the outcome.
    refreshSeal();
    if (deleted)
        MessageBoxEx(QStringLiteral("社印画像を削除致しました。！　"), QStringLiteral("社印画像の削除"), MB_OK);
}

void CDlgSub5::OnBnClickedButtonSample()
{
    // The offsets are read from the fields because m_strLeft and m_strTop may lag behind the
    // typing. The other slots keep what loadSettings() and chooseSeal() put there.
    m_sample[6] = lastValidText(IDC_SUB5_LEFT);
    m_sample[7] = lastValidText(IDC_SUB5_TOP);
    QStringList lines;
    for (const QString &l : m_strLines)
        lines << l;
    runSampleView(this, lines, m_sample);
}
