#include "master/picklists.h"

#include "platform/core/cp932.h"
#include "platform/core/fileops.h"
#include "platform/core/messagebox.h"
#include "store/dockind.h"
#include "store/sharedfile.h"
#include "store/workfolders.h"

#include <QHash>

#include <array>

namespace {

const QString kSubjectFile = QStringLiteral("件名リストファイル");
const QString kListFile = QStringLiteral("登録リストファイル");

PickList condition(QChar letter, const char *file, const char *block, const char *caption, int lineLimit,
                   int registerLimit)
{
    return PickList{PickListRole::Condition, letter, QString::fromLatin1(file), QString::fromLatin1(block),
                    lineLimit, registerLimit, false, QString::fromUtf8(caption), QStringLiteral("設定中"),
                    kListFile};
}

PickList remarkLine(QChar letter, const char *caption)
{
    return PickList{PickListRole::RemarkLine, letter, QStringLiteral("Cont%1.dst").arg(letter), QString(), 120, 0,
                    false, QString::fromUtf8(caption), QString(), kListFile};
}

struct Table {
    QList<PickList> subjects;   // from the kind table: the kinds whose subjects have an editor
    std::array<PickList, 9> conditions{{
        condition(u'A', "Kennk.dst", "FNKNK", "納期日の登録（共有）", 60, 60),
        condition(u'B', "Kennn.dst", "FNKNN", "納入場所の登録（共有）", 60, 60),
        condition(u'C', "Kensi.dst", "FNKSI", "支払方法の登録（共有）", 60, 60),
        condition(u'D', "Kenkg.dst", "FNKKG", "有効期限の登録（共有）", 60, 60),
        condition(u'E', "KenDe.dst", "FNKDE", "明細 件名の登録（共有）", 120, 90),
        condition(u'F', "KenU1.dst", "FNKU1", "内訳1の登録（共有）", 60, 60),
        condition(u'G', "KenU2.dst", "FNKU2", "内訳2の登録（共有）", 60, 60),
        condition(u'H', "KenU3.dst", "FNKU3", "内訳3の登録（共有）", 60, 60),
        condition(u'I', "KenU4.dst", "FNKU4", "内訳4の登録（共有）", 60, 60),
    }};
    PickList staff{PickListRole::Staff, QChar(), QStringLiteral("Sign.dst"), QStringLiteral("_SIGN_"), 40, 0, true,
                   QString(), QStringLiteral("担当者の設定中"), QStringLiteral("担当者リストファイル")};
    std::array<PickList, 3> remarkLines{{
        remarkLine(u'A', "一行目フィールド登録/編集（共有）"),
        remarkLine(u'B', "二行目フィールド登録/編集（共有）"),
        remarkLine(u'C', "三行目フィールド登録/編集（共有）"),
    }};

    Table()
    {
        for (const DocKind &k : docKinds()) {
            if (!k.subjectBlock.isEmpty())
                subjects.append(PickList{PickListRole::Subject, k.letter, k.subjectList, k.subjectBlock, 104, 104,
                                         false, QString(), QStringLiteral("件名の設定中"), kSubjectFile});
        }
    }
};

const Table &table()
{
    static const Table t;
    return t;
}

// The texts of a list's writer: the system's busy and open messages, the
// store's recovery messages naming the list's file.
SharedFileTexts writerTexts(const QString &fileText, const QString &where)
{
    const auto failed = [&](const QString &step) {
        const QString text = fileText + QStringLiteral("を保存出来ませんでした。");
        return StoreMessage{text, QStringLiteral("システム障害"), MB_OK | MB_ICONWARNING,
                            text + QStringLiteral(" [ ") + step + QStringLiteral(" ]\n") + where};
    };
    const StoreMessage openFailed{fileText + QStringLiteral("をオープン出来ませんでした。"),
                                  QStringLiteral("ファイルオープンエラー"), MB_OK | MB_ICONWARNING,
                                  fileText + QStringLiteral("をオープン出来ませんでした。\n") + where};
    SharedFileTexts t;
    t.busy = {QStringLiteral("他の人が処理中につき、排他制御が働きました。"), QStringLiteral("排他制御作動"),
              MB_OK | MB_ICONINFORMATION, QString()};
    t.restored = {QStringLiteral("バックアップファイルを復元しました。"), QStringLiteral("システム障害回避"),
                  MB_OK | MB_ICONWARNING,
                  fileText + QStringLiteral("->バックアップファイルを復元しました。\n") + where};
    t.restoreFailed = failed(QStringLiteral("Rename(bak->dst)"));
    t.unreadable = openFailed;
    t.tmpFailed = openFailed;
    t.removeBakFailed = failed(QStringLiteral("Remove(bak)"));
    t.backupFailed = failed(QStringLiteral("Copy(dst->bak)"));
    t.renameFailed = failed(QStringLiteral("Rename(tmp->dst)"));
    return t;
}

} // namespace

QString pickListPath(const PickList &list) { return platform::joinPath(workPaths().inf, list.fileName); }

const PickList *subjectList(QChar docLetter)
{
    for (const PickList &l : table().subjects)
        if (l.letter == docLetter)
            return &l;
    return nullptr;
}

QList<const PickList *> subjectPickerLists(QChar docLetter)
{
    // A kind without a phrase list of its own (the statement) picks from
    // those of the invoice, the delivery slip and the estimate.
    const DocKind *kind = findDocKind(docLetter);
    if (kind && !kind->hasOwnSubjectList())
        return {subjectList(u'S'), subjectList(u'N'), subjectList(u'M')};
    if (const PickList *l = subjectList(docLetter))
        return {l};
    return {};
}

const PickList *conditionList(QChar letter)
{
    for (const PickList &l : table().conditions)
        if (l.letter == letter)
            return &l;
    return nullptr;
}

const PickList &staffList() { return table().staff; }

const PickList *remarkLineList(int line)
{
    return line >= 1 && line <= 3 ? &table().remarkLines[size_t(line - 1)] : nullptr;
}

QList<const PickList *> phraseLists()
{
    QList<const PickList *> all;
    for (const PickList &l : table().subjects)
        all << &l;
    for (const PickList &l : table().conditions)
        all << &l;
    return all;
}

const PickList *pickListOfFile(const QString &path)
{
    QList<const PickList *> all = phraseLists();
    all << &staffList();
    for (const PickList &l : table().remarkLines)
        all << &l;
    for (const PickList *l : all)
        if (pickListPath(*l) == path)
            return l;
    return nullptr;
}

PickListRead readPickList(const QString &path, QStringList &lines)
{
    lines.clear();
    // Readers say nothing: a list that cannot be read shows empty. They
    // take no lock, so they never put the backup back: a list found
    // missing beside it (a writer between its two renames, which would
    // find its last one refused) is read from the backup as it stands.
    // The next writer restores it under the file's lock.
    const auto readAsItIs = [&lines](const QString &file) {
        SharedFile shared(file, SharedFileTexts());
        switch (shared.readAsItIs(lines)) {
        case SharedFile::Read:
            return PickListRead::Read;
        case SharedFile::Missing:
            return PickListRead::Missing;
        case SharedFile::Failed:
            break;
        }
        lines.clear();
        return PickListRead::Unreadable;
    };
    const PickListRead read = readAsItIs(path);
    return read == PickListRead::Missing ? readAsItIs(getBakPath(path)) : read;
}

int loadPickList(const QString &path, QStringList &entries)
{
    QStringList lines;
    if (readPickList(path, lines) != PickListRead::Read)
        return -1;
    // A control character another program put into a line is no part of
    // the phrase: it is neither shown nor handed to a field.
    for (const QString &line : std::as_const(lines))
        entries << sjis::withoutRefusedControls(line);
    return int(lines.size());
}

int findEntryPrefix(const QStringList &entries, const QString &text)
{
    if (text.isEmpty())
        return -1;
    for (int i = 0; i < entries.size(); ++i)
        if (entries.at(i).startsWith(text))
            return i;
    return -1;
}

PreparedPickList preparePickList(const PickList &list, const QString &editText, const QStringList &stored)
{
    QHash<QString, QString> carried;   // as shown -> as stored
    for (const QString &read : stored) {
        // The editor shows a line without its control characters, and
        // writes it so (linesWithoutControls).
        const QString line = sjis::withoutRefusedControls(read);
        const QString shown = sjis::displayText(line);
        if (shown != line)
            carried.insert(shown, line);
    }
    PreparedPickList out;
    QString text = editText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    for (QString line : text.split(u'\n')) {
        if (const auto it = carried.constFind(line); it != carried.cend()) {
            // Kept as read: it was within its limit on the computer that wrote it.
            if (sjis::byteLength(*it) >= list.lineLimit)
                ++out.longLines;
            out.lines.append(sjis::byteLength(*it) > list.lineLimit ? sjis::cutToBytes(*it, list.lineLimit) : *it);
            continue;
        }
        line.remove(u'\t');
        if (list.role == PickListRole::RemarkLine)
            line = cleanRemarkLine(line);
        const sjis::Storable s = sjis::makeStorable(line);
        for (QChar c : s.rejected)
            if (!out.rejected.contains(c))
                out.rejected += c;
        if (s.text.isEmpty())
            continue;
        if (sjis::byteLength(s.text) >= list.lineLimit)
            ++out.longLines;
        out.lines.append(sjis::cutToBytes(s.text, list.lineLimit));
    }
    return out;
}

namespace {

// The lines of `now` (the file as it stands) that neither `opened` (as the
// editor read it) nor `edited` (the editor's lines) account for, in file
// order, empty ones left out: what others added meanwhile.
QStringList addedMeanwhile(const QStringList &opened, const QStringList &now, const QStringList &edited)
{
    // A line is new where the file holds it more often than both the list
    // as opened and the editor's lines do: a phrase the user typed as well
    // is written once, one the user removed goes.
    QHash<QString, int> openedCount, allowed;
    for (const QString &l : opened)
        ++openedCount[l];
    for (const QString &l : edited)
        ++allowed[l];
    for (auto it = openedCount.cbegin(); it != openedCount.cend(); ++it)
        allowed[it.key()] = qMax(allowed.value(it.key()), it.value());
    QStringList added;
    for (const QString &l : now) {
        if (l.isEmpty())
            continue;
        if (int &n = allowed[l]; n > 0)
            --n;
        else
            added << l;
    }
    return added;
}

} // namespace

bool writePickList(const PickList &list, const QStringList &lines, const QStringList &opened)
{
    // A registration from a field takes the file's lock but not the
    // editor's block: what it added since the editor read the list is read
    // again under the lock and kept, after the editor's lines.
    SharedFileTexts texts = writerTexts(list.fileText, QStringLiteral("writeSignFile"));
    texts.unansweredWrite = unansweredWriteMessage(
        list.fileText + QStringLiteral("の読込みに共有フォルダが応答しませんでした [ Read(dst) ]\nwriteSignFile"));
    SharedFile file(pickListPath(list), texts);
    if (!file.lock())
        return false;
    QStringList now;
    if (file.readForWrite(now) == SharedFile::Failed)
        return false;
    if (!file.replace(lines + addedMeanwhile(opened, now, lines)))
        return false;
    file.unlock();
    return true;
}

bool registerPickListEntry(const QString &path, const QString &text, int limit)
{
    // The one check of typed text: a control character (0x1A would end the
    // list for the Windows computers) or one Shift-JIS lacks is refused.
    const sjis::Storable storable = sjis::makeStorable(sjis::stripLineBreaksAndTabs(text));
    if (!storable.ok()) {
        AfxMessageBox(sjis::rejectedMessage(storable.rejected), MB_OK | MB_ICONWARNING);
        return false;
    }
    const QString entry = sjis::cutToBytes(storable.text, limit);
    SharedFileTexts texts = writerTexts(QStringLiteral("登録ファイル"), QStringLiteral("registerPickListEntry"));
    texts.busy = {QStringLiteral("他の人が処理中につき、書込み出来ません、\nしばらくお待ち下さい・・・・・"),
                  QStringLiteral("処理中"), MB_OK | MB_ICONINFORMATION, QString()};
    return replaceSharedFile(path, texts, [&](QStringList &lines) {
        lines.append(entry);
        return true;
    });
}

QString cleanRemarkLine(const QString &text)
{
    QString clean = text;
    clean.remove(u'\t');
    qsizetype at;
    while ((at = clean.indexOf(QStringLiteral("<>"))) >= 0)
        clean.remove(at + 1, 1);
    return clean;
}
