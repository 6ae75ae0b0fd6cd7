#include "dlgprintsetsnm.h"

#include "render/dcprimitives.h"

#include "controls/buttons.h"
#include "platform/core/fileops.h"
#include "platform/core/messagebox.h"
#include "platform/win/dc.h"
#include "platform/win/dialogseam.h"
#include "platform/win/placement.h"
#include "resources/ids/dlgprintset.h"
#include "store/errorlog.h"
#include "store/sharedfile.h"
#include "store/textroutines.h"
#include "store/workfolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPaintEvent>

#include <algorithm>

namespace {

// Per stamp image 1-3, left to right: its buttons, check and size static.
struct StampControls {
    int registerId, deleteId, printId, sizeId;
};
const StampControls kStamps[3] = {
    {IDC_PRINTSET_REGISTER_1, IDC_PRINTSET_DELETE_1, IDC_PRINTSET_PRINT_1, IDC_PRINTSET_SIZE_1},
    {IDC_PRINTSET_REGISTER_2, IDC_PRINTSET_DELETE_2, IDC_PRINTSET_PRINT_2, IDC_PRINTSET_SIZE_2},
    {IDC_PRINTSET_REGISTER_3, IDC_PRINTSET_DELETE_3, IDC_PRINTSET_PRINT_3, IDC_PRINTSET_SIZE_3},
};

// Images are shown at a sixth of their size, smaller where that would not fit.
constexpr double kImageDivisor = 6.0;

bool startsLikeJpeg(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.read(3) == QByteArray("\xFF\xD8\xFF", 3);
}

StoreMessage settingsWriteFailed(const QString &text, const QString &where)
{
    return {text, QStringLiteral("設定保存エラー"), MB_OK | MB_ICONWARNING,
            QStringLiteral("社印・検印枠の設定\n%1").arg(where)};
}

// Replaces a kind's seal and stamp-frame setting file under its lock with
// what `edit` makes of its lines as they stand (`frames`: the kind keeps a
// frame count, receipts do not). `edit` returns FALSE where the lines are
// already so: nothing is written, and that counts as stored.
bool replaceSealFrameFile(QChar letter, PrintPurpose purpose,
                          const std::function<bool(QStringList &lines, bool frames)> &edit)
{
    const QString path = sealFrameSettingPath(letter, purpose);
    if (path.isEmpty())
        return false;
    const QString failed = QStringLiteral("%1\n社印・検印枠の設定を保存出来ませんでした。").arg(path);
    SharedFileTexts texts;
    texts.busy = {QStringLiteral("他の人が処理中につき、書込み出来ません、\nしばらくお待ち下さい・・・・・"),
                  QStringLiteral("処理中"), MB_OK | MB_ICONINFORMATION, QString()};
    texts.restored = {QStringLiteral("バックアップファイルを復元しました。"), QStringLiteral("システム障害回避"),
                      MB_OK | MB_ICONWARNING, QStringLiteral("社印・検印枠の設定\nバックアップファイルを復元しました")};
    texts.restoreFailed = settingsWriteFailed(failed, QStringLiteral("Rename(bak->pos)"));
    texts.unreadable = settingsWriteFailed(failed, QStringLiteral("!Open(pos)"));
    texts.tmpFailed = settingsWriteFailed(failed, QStringLiteral("!Open(tmp)"));
    texts.removeBakFailed = settingsWriteFailed(failed, QStringLiteral("Remove(bak)"));
    texts.backupFailed = settingsWriteFailed(failed, QStringLiteral("Copy(pos->bak)"));
    texts.renameFailed = settingsWriteFailed(failed, QStringLiteral("Rename(tmp->pos)"));
    const bool frames = !docKind(letter).sealKey.isEmpty();
    bool already = false;
    const bool written = replaceSharedFile(path, texts, [&](QStringList &lines) {
        already = !edit(lines, frames);
        return !already;
    });
    return written || already;
}

// The file's lines of a setting: "%d", and "%d" for the frames where the
// kind keeps them.
QStringList settingLines(const SealFrameSetting &setting, bool frames)
{
    QStringList lines{QString::number(setting.sealChoice)};
    if (frames)
        lines << QString::number(setting.frameCount);
    return lines;
}

} // namespace

bool writeSealFrameSetting(QChar letter, const SealFrameSetting &setting, PrintPurpose purpose)
{
    return replaceSealFrameFile(letter, purpose, [&setting](QStringList &lines, bool frames) {
        lines = settingLines(setting, frames);
        return true;
    });
}

bool writeSealFrameChange(QChar letter, const SealFrameSetting &shown, const SealFrameSetting &edited,
                          SealFrameSetting *stored, PrintPurpose purpose)
{
    // The setting is read when a preview opens and no block keeps two
    // computers apart: a value this user did not change is taken from the
    // file as it stands, not from what the preview read.
    SealFrameSetting merged;
    const bool done = replaceSealFrameFile(letter, purpose, [&](QStringList &lines, bool frames) {
        // As readSealFrameSetting reads it; a missing file has nothing to keep.
        const SealFrameSetting now =
            lines.isEmpty() ? edited : SealFrameSetting{leadingInt(lines.value(0)), leadingInt(lines.value(1))};
        merged.sealChoice = edited.sealChoice != shown.sealChoice ? edited.sealChoice : now.sealChoice;
        merged.frameCount = edited.frameCount != shown.frameCount ? edited.frameCount : now.frameCount;
        const QStringList changed = settingLines(merged, frames);
        if (changed == lines)
            return false;
        lines = changed;
        return true;
    });
    if (done && stored)
        *stored = merged;
    return done;
}

CDlgPrintSetSNM::CDlgPrintSetSNM(QWidget *parent, PrintPurpose purpose)
    : CDialogBase(IDD_PRINTSET, parent), m_purpose(purpose)
{
    onCommand(IDC_PRINTSET_SEAL_NONE, [this] { m_nSeal = 0; });
    onCommand(IDC_PRINTSET_SEAL_A, [this] { m_nSeal = 1; });
    onCommand(IDC_PRINTSET_SEAL_B, [this] { m_nSeal = 2; });
    onCommand(IDC_PRINTSET_FRAMES_NONE, [this] { m_nFrame = 0; });
    onCommand(IDC_PRINTSET_FRAMES_1, [this] { m_nFrame = 1; });
    onCommand(IDC_PRINTSET_FRAMES_2, [this] { m_nFrame = 2; });
    onCommand(IDC_PRINTSET_FRAMES_3, [this] { m_nFrame = 3; });
    for (int n = 1; n <= 3; ++n) {
        onCommand(kStamps[n - 1].registerId, [this, n] { registerStampImage(n); });
        onCommand(kStamps[n - 1].deleteId, [this, n] { deleteStampImage(n); });
    }
}

bool CDlgPrintSetSNM::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    setBackgroundColor(QColor(250, 250, 200));
    if (auto *ok = replaceItem<CSXButton>(IDOK))
        ok->SetBitmap(244, 15, 16, QColor(255, 0, 255), true);

    m_nSealGiven = m_nSeal;
    m_nFrameGiven = m_nFrame;
    checkRadio(IDC_PRINTSET_SEAL_NONE, m_nSeal >= 0 && m_nSeal <= 2 ? m_nSeal : -1);
    checkRadio(IDC_PRINTSET_FRAMES_NONE, m_nFrame >= 0 && m_nFrame <= 3 ? m_nFrame : -1);

    m_strFlagsRead = readStampFlags(m_cHow, m_purpose);
    m_strFlags = m_strFlagsRead;
    QStringList parts;
    splitFixedByChar(u'\t', 3, parts, m_strFlags);
    for (int n = 0; n < 3; ++n)
        setCheck(kStamps[n].printId, leadingInt(parts.at(n)) != 0 ? 1 : 0);
    // A missing key reads as the three checks clear: OK without a change writes nothing.
    m_strFlagsRead = checkedFlags();
    m_strFlags = m_strFlagsRead;

    refreshImages();

    const QRect desk = platform::desktopRect();
    MoveWindow(QRect(desk.x() + (desk.width() - width()) / 2, desk.y() + (desk.height() - height()) / 5, width(),
                     height()));
    return true;
}

bool CDlgPrintSetSNM::settingsChanged() const
{
    return m_bEndedOk && (m_nSeal != m_nSealGiven || m_nFrame != m_nFrameGiven || m_strFlags != m_strFlagsRead ||
                          m_bImagesChanged != 0);
}

QString CDlgPrintSetSNM::checkedFlags() const
{
    return QStringLiteral("%1\t%2\t%3")
        .arg(isChecked(IDC_PRINTSET_PRINT_1) == 1 ? 1 : 0)
        .arg(isChecked(IDC_PRINTSET_PRINT_2) == 1 ? 1 : 0)
        .arg(isChecked(IDC_PRINTSET_PRINT_3) == 1 ? 1 : 0);
}

void CDlgPrintSetSNM::OnOK()
{
    m_strFlags = checkedFlags();
    if (m_strFlags != m_strFlagsRead) {
        const QString key = stampFlagsKey(m_cHow, m_purpose);
        if (key.isEmpty() || !WriteProfileString(kSecKenin, key, m_strFlags)) {
            // Nothing is lost: the dialog stays open with the checks as set.
            writeErrorLog(QStringLiteral("担当印の印刷設定を保存出来ませんでした [ %1 ]").arg(key));
            MessageBoxEx(QStringLiteral("担当印の印刷設定を保存出来ませんでした。"), QStringLiteral("設定保存エラー"),
                         MB_OK | MB_ICONWARNING);
            m_strFlags = m_strFlagsRead;
            return;
        }
    }
    m_bEndedOk = true;
    EndDialog(IDOK);
}

QRect CDlgPrintSetSNM::imageCell(int number) const
{
    // Between the image's register button and its delete button.
    const QRect reg = itemRect(kStamps[number - 1].registerId);
    const QRect del = itemRect(kStamps[number - 1].deleteId);
    const int top = reg.bottom() + 4, bottom = del.top() - 4;
    const int cx = reg.center().x();
    const int half = std::min(reg.width(), (bottom - top)) * 3 / 4;
    return QRect(cx - half, top, 2 * half, bottom - top);
}

void CDlgPrintSetSNM::refreshImages()
{
    for (int n = 1; n <= 3; ++n) {
        QSize size;
        const bool there = drawImageFile(nullptr, stampImagePath(n), QPoint(), &size, kImageDivisor) == 1;
        setItemText(kStamps[n - 1].sizeId,
                    there ? QStringLiteral("%1 * %2").arg(size.width()).arg(size.height()) : QStringLiteral("未登録"));
        enableItem(kStamps[n - 1].deleteId, there);
    }
    update();
}

void CDlgPrintSetSNM::paintEvent(QPaintEvent *event)
{
    CDialogBase::paintEvent(event);
    CPaintDC dc(this);
    for (int n = 1; n <= 3; ++n) {
        const QString path = stampImagePath(n);
        QSize size;
        if (drawImageFile(nullptr, path, QPoint(), &size, kImageDivisor) != 1)
            continue;
        const QRect cell = imageCell(n);
        const double divisor = std::max({kImageDivisor, double(size.width()) / std::max(1, cell.width()),
                                         double(size.height()) / std::max(1, cell.height())});
        drawImageFile(&dc, path, cell.center(), nullptr, divisor);
    }
}

int CDlgPrintSetSNM::registerStampImage(int number)
{
    platform::FileDialogRequest request;
    request.save = false;
    request.fileMustExist = true;
    request.filter = QStringLiteral("担当印/検印画像ファイル(*.jpg;)|*.jpg;||");
    request.parent = this;
    const QString chosen = platform::getFileName(request);
    if (chosen.isEmpty())
        return 0;

    // A JPEG by its name and by its content: anything else is never copied
    // where the renderers look for stamp images.
    if (chosen.right(4).compare(QStringLiteral(".JPG"), Qt::CaseInsensitive) != 0 || !startsLikeJpeg(chosen)) {
        MessageBoxEx(QStringLiteral("JPG  以外のファイル形式以外には対応していません。"),
                     QStringLiteral("印読み出しエラー"), MB_OK | MB_ICONWARNING);
        return 0;
    }
    QImageReader reader(chosen, "jpeg");
    const QImage image = reader.read();
    if (image.isNull()) {
        MessageBoxEx(QStringLiteral("印画像の読み出しに失敗しました。"), QStringLiteral("社印読み出しエラー"),
                     MB_OK | MB_ICONWARNING);
        return 0;
    }
    if (image.width() < kStampImageMinSize || image.height() < kStampImageMinSize) {
        MessageBoxEx(QStringLiteral("%1\n横：%2px  -  縦：%3px\n印画像のサイズが小さすぎます!　　\n%4px 以上必要です。")
                         .arg(QFileInfo(chosen).fileName())
                         .arg(image.width())
                         .arg(image.height())
                         .arg(kStampImageMinSize),
                     QStringLiteral("サイズエラー"), MB_OK | MB_ICONINFORMATION);
        return 0;
    }

    // Copied beside the old image and renamed over it: a failed copy leaves
    // the old image as it was.
    const QString target = stampImagePath(number);
    const QString tmp = getTmpPath(target);
    QDir().mkpath(QFileInfo(target).absolutePath());
    platform::deleteFile(tmp);
    const bool done = platform::copyFile(chosen, tmp, true) && platform::replaceFile(tmp, target);
    if (!done) {
        platform::deleteFile(tmp);
        writeErrorLog(QStringLiteral("社印登録に失敗しました\n%1 -> %2").arg(chosen, target));
        MessageBoxEx(QStringLiteral("社印登録に失敗しました。"), QStringLiteral("社印登録エラー"),
                     MB_OK | MB_ICONWARNING);
        return 0;
    }
    m_bImagesChanged = 1;
    refreshImages();
    return 1;
}

void CDlgPrintSetSNM::deleteStampImage(int number)
{
    const QString path = stampImagePath(number);
    if (platform::checkFileExist(path) != 1)
        return;
    // The frames are numbered from the right, the images from the left.
    const QString question = QStringLiteral("検印%1を削除しますか？").arg(4 - number);
    if (MessageBoxEx(question, QStringLiteral("削除"), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    platform::setNormalAttributes(path);
    if (!platform::deleteFile(path)) {
        writeErrorLog(QStringLiteral("検印画像を削除出来ませんでした\n%1").arg(path));
        MessageBoxEx(QStringLiteral("%1\n検印画像を削除出来ませんでした。").arg(path), QStringLiteral("削除"),
                     MB_OK | MB_ICONWARNING);
    } else {
        m_bImagesDeleted = true;
    }
    refreshImages();
}
