#include "store/receiptissuer.h"

#include "store/textroutines.h"
#include "store/workfolders.h"

#include "platform/core/messagebox.h"

namespace {

SharedFileTexts issuerTexts()
{
    SharedFileTexts t = yearIndexTexts(QStringLiteral("領収書用自社情報"),
                                       QStringLiteral("CDlgReceiptSub::writeReceiptInfoFile"));
    t.unreadable = {QStringLiteral("自社情報設定ファイルを読み込めません。"), QStringLiteral("ファイルオープンエラー"),
                    MB_OK | MB_ICONWARNING,
                    QStringLiteral("領収書用自社情報ファイルオープン失敗 [ !Open(dst) ]\nCDlgReceiptSub")};
    t.tmpFailed = {QStringLiteral("自社情報設定ファイルをオープン出来ませんでした。"),
                   QStringLiteral("ファイルオープンエラー"), MB_OK | MB_ICONWARNING,
                   QStringLiteral("領収書用自社情報 TEMPファイルが開けませんでした [ !Open(tmp) ]\n"
                                  "CDlgReceiptSub::writeReceiptInfoFile")};
    // Its own texts above for every failure: not an index's.
    t.unansweredRead = t.unansweredWrite = t.unansweredTmp = t.unansweredBackup = StoreMessage();
    return t;
}

// The file's lines as they stand now with the values the user changed
// (`edited` where it differs from `shown`, what the dialog read) put over
// them: another computer's change of any other value stays, and every line
// nobody changed keeps its bytes.
QStringList changedOver(const QStringList &now, const ReceiptIssuerInfo &edited, const ReceiptIssuerInfo &shown)
{
    if (now.isEmpty())
        return edited.fileLines();
    QStringList out = now;
    while (out.size() < kIssuerLines + 1)
        out << QString();
    ReceiptIssuerInfo flags = issuerFromLines(now);
    bool flagChanged = false;
    for (int i = 0; i < kIssuerLines; ++i) {
        if (edited.bold.value(i) != shown.bold.value(i)) {
            flags.bold[i] = edited.bold.value(i);
            flagChanged = true;
        }
        if (edited.lines.value(i) != shown.lines.value(i))
            out[i + 1] = edited.lines.value(i);
    }
    if (flagChanged)
        out[0] = flags.fileLines().constFirst();
    return out;
}

} // namespace

QStringList ReceiptIssuerInfo::fileLines() const
{
    QString flags;
    for (int i = 0; i < kIssuerLines; ++i)
        flags += QString::number(bold.value(i)) + u',';
    QStringList out{flags};
    for (int i = 0; i < kIssuerLines; ++i)
        out << lines.value(i);
    return out;
}

ReceiptIssuerInfo issuerFromLines(const QStringList &fileLines)
{
    ReceiptIssuerInfo info;
    if (fileLines.isEmpty())
        return info;
    const QStringList flags = fileLines.first().split(u',');
    for (int i = 0; i < kIssuerLines; ++i) {
        // The seventh takes the rest of the line.
        const QString f = i < kIssuerLines - 1 ? flags.value(i) : flags.mid(i).join(u',');
        info.bold[i] = leadingInt(f);
    }
    for (int i = 0; i < kIssuerLines && i + 1 < fileLines.size(); ++i)
        info.lines[i] = fileLines.at(i + 1);
    return info;
}

IssuerRead readReceiptIssuer(ReceiptIssuerInfo &info)
{
    info = ReceiptIssuerInfo();
    const QString path = getMyCompanyRDst();
    if (path.isEmpty())
        return IssuerRead::Missing;
    SharedFile file(path, issuerTexts());
    QStringList lines;
    switch (file.readAsItIs(lines)) {
    case SharedFile::Read: info = issuerFromLines(lines); return IssuerRead::Read;
    case SharedFile::Missing: return IssuerRead::Missing;
    case SharedFile::Failed: break;
    }
    return IssuerRead::Failed;
}

IssuerWrite writeReceiptIssuer(const ReceiptIssuerInfo &info, const ReceiptIssuerInfo &shown)
{
    // No block keeps other computers' dialogs out: the file is read again
    // under its lock and only what this user changed goes over it.
    const QString path = getMyCompanyRDst();
    if (path.isEmpty())
        return IssuerWrite::Failed;
    SharedFile file(path, issuerTexts());
    if (!file.lock())
        return IssuerWrite::Busy;
    QStringList now;
    if (file.readForWrite(now) == SharedFile::Failed)
        return IssuerWrite::Failed;
    if (!file.replace(changedOver(now, info, shown)))
        return IssuerWrite::Failed;
    file.unlock();
    return IssuerWrite::Written;
}
