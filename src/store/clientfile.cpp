#include "clientfile.h"

#include "store/textroutines.h"
#include "store/workfolders.h"

#include "platform/core/cp932.h"
#include "platform/core/messagebox.h"

namespace {

const QString kOtherBreak = QStringLiteral("<>");
const QString kEditBreak = QStringLiteral("\r\n");

StoreMessage box(const QString &text, const QString &caption, unsigned icon, const QString &log = QString())
{
    return StoreMessage{text, caption, MB_OK | icon, log};
}

// The start of field `field` in the line and its end (exclusive); the last
// field takes nothing of the tail.
bool fieldSpan(const QString &line, int field, qsizetype &from, qsizetype &to)
{
    from = 0;
    for (int i = 0; i < field; ++i) {
        const qsizetype tab = line.indexOf(u'\t', from);
        if (tab < 0)
            return false;
        from = tab + 1;
    }
    to = line.indexOf(u'\t', from);
    if (to < 0)
        to = line.size();
    return true;
}

// Why a save is refused: a field holds a control character no stored text
// may hold (0x1A ends the file for the Windows computers, a NUL cuts a
// line) though the customer's stored line did not hold it so. A field left
// as stored (as the file holds it, or as the caller read it) is written back
// as it stands; a new customer's line holds none. Empty: none is.
QString storedControlsOnly(const ClientSave &save, const QString &stored)
{
    const ClientRecord inFile = ClientRecord::fromLine(stored);
    const ClientRecord read = ClientRecord::fromLine(save.oldLine);
    auto asStored = [&](const QString &value, const QString &a, const QString &b) {
        return !stored.isEmpty() && (value == a || value == b);
    };
    sjis::ControlsTakenOut controls;
    for (int f = 0; f < ClientFieldCount; ++f) {
        const QString &value = save.record.field(f);
        if (!asStored(value, inFile.field(f), read.field(f)))
            controls.take(clientFieldName(f), value);
    }
    if (!asStored(save.record.tail, inFile.tail, read.tail))
        controls.take(QStringLiteral("11番目以降の項目"), save.record.tail);
    return controls.refusal(QStringLiteral("得意先"), QStringLiteral("箇所"));
}

} // namespace

ClientRecord ClientRecord::fromLine(const QString &line)
{
    ClientRecord r;
    qsizetype from = 0;
    for (int i = 0; i < ClientFieldCount && from <= line.size(); ++i) {
        qsizetype tab = line.indexOf(u'\t', from);
        if (tab < 0)
            tab = line.size();
        r.fields[i] = line.mid(from, tab - from);
        from = tab + 1;
        if (tab == line.size())
            return r;
        if (i == ClientFieldCount - 1)
            r.tail = line.mid(tab);
    }
    return r;
}

QString ClientRecord::toLine() const
{
    return fields.join(u'\t') + tail;
}

QString clientLineField(const QString &line, int field)
{
    qsizetype from = 0, to = 0;
    return fieldSpan(line, field, from, to) ? line.mid(from, to - from) : QString();
}

QString clientOtherToEdit(const QString &stored)
{
    return QString(stored).replace(kOtherBreak, kEditBreak);
}

QString clientOtherFromEdit(const QString &edited)
{
    QString s = edited;
    s.replace(kEditBreak, kOtherBreak);
    // A lone CR or LF is a line break too; neither may reach the file.
    s.replace(u'\r', kOtherBreak).replace(u'\n', kOtherBreak);
    return s;
}

int clientInsertIndex(const QStringList &lines, const QString &reading)
{
    const QByteArray key = sjis::encode(reading);
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray other = sjis::encode(clientLineField(lines.at(i), ClientReading));
        // QByteArray compares as unsigned bytes, as the file is sorted.
        if (key < other)
            return i;
    }
    return int(lines.size());
}

namespace {

int findExactClientName(const QStringList &lines, const QString &name, int skip = -1)
{
    for (int i = 0; i < lines.size(); ++i)
        if (i != skip && clientLineField(lines.at(i), ClientName) == name)
            return i;
    return -1;
}

} // namespace

int findClientName(const QStringList &lines, const QString &name, int skip)
{
    // A Windows computer compares names byte for byte, so two names may
    // differ by a control character only: the exact one is the customer.
    if (const int exact = findExactClientName(lines, name, skip); exact >= 0)
        return exact;
    // Else the name as the program shows it finds one another computer
    // stored with such a character.
    const QString wanted = sjis::withoutRefusedControls(name);
    for (int i = 0; i < lines.size(); ++i)
        if (i != skip && sjis::withoutRefusedControls(clientLineField(lines.at(i), ClientName)) == wanted)
            return i;
    return -1;
}

int findClientLine(const QStringList &lines, const QString &line)
{
    if (line.isEmpty())
        return -1;
    const int exact = int(lines.indexOf(line));
    if (exact >= 0)
        return exact;
    // The line was read from the file, so its name is the stored name exactly:
    // a name that differs, even by a control character only, is another
    // customer (or this one renamed meanwhile: not found). So an edit or a
    // delete never takes the other of two such names.
    return findExactClientName(lines, clientLineField(line, ClientName));
}

QString clientSearchValue(const ClientRecord &record, int field)
{
    if (field < 0 || field >= ClientFieldCount)
        return QString();
    if (field == ClientAddress)
        return record.field(ClientAddress) + record.field(ClientAddress2);
    return record.field(field);
}

bool clientMatches(const ClientRecord &record, int field, const QString &text, ClientMatch how)
{
    // Compared as shown: without the control characters another computer stored.
    const QString value = sjis::withoutRefusedControls(clientSearchValue(record, field));
    switch (how) {
    case ClientMatch::Exact:
        return value == text;
    case ClientMatch::Contains:
        return value.contains(text);
    case ClientMatch::Prefix:
        return value.startsWith(text);
    }
    return false;
}

SharedFileTexts clientFileTexts(ClientFileUse use)
{
    const QString where = use == ClientFileUse::Save     ? QStringLiteral("CDlgTokuisakiForm::writeClientFile()")
                          : use == ClientFileUse::Delete ? QStringLiteral("CDlgTokuisakiRegist::OnBnClickedButtonDelete()")
                          : use == ClientFileUse::Picker ? QStringLiteral("CDlgSelectClient::loadClients()")
                                                         : QStringLiteral("CDlgTokuisakiRegist::showAll()");
    const QString tail = u'\n' + where;
    const QString restoredText = QStringLiteral("バックアップファイルを復元しました。");
    const QString systemAvoid = QStringLiteral("システム障害回避");
    SharedFileTexts t;
    t.restoreFailed = box(QStringLiteral("システム障害が発生しました。"), QStringLiteral("システム障害"),
                          MB_ICONWARNING, QStringLiteral("バックアップファイルの復元(bak->TK)に失敗") + tail);
    t.restored = box(restoredText, systemAvoid, MB_ICONWARNING, QStringLiteral("バックアップファイルを復元しました。bak->TK") + tail);
    t.unreadable = box(QStringLiteral("得意先ファイルが開けませんでした！"), QStringLiteral("ファイルオープン失敗"),
                       MB_ICONWARNING, QStringLiteral("得意先ファイルが開けませんでした！") + tail);
    t.tmpFailed = box(QStringLiteral("TMPファイルが開けませんでした！"), QStringLiteral("システム障害"), MB_ICONWARNING,
                      QStringLiteral("TEMPファイルが開けませんでした [ !Open(Tktmp, modeWrite, modeCreate) ]") + tail);
    t.removeBakFailed = box(QStringLiteral("bakファイルの削除に失敗しました。"), systemAvoid, MB_ICONWARNING,
                            QStringLiteral("bakファイルの削除に失敗しました [ Remove(Tkbak) ]") + tail);
    t.backupFailed = box(QStringLiteral("inx->bakへの、リネームに失敗しました。"), systemAvoid, MB_ICONWARNING,
                         QStringLiteral("リネームに失敗しました [ Rename(Tkf->Tkbak) ]") + tail);
    t.renameFailed = box(QStringLiteral("tmp->TKへの、リネームに失敗しました。"), systemAvoid, MB_ICONWARNING,
                         QStringLiteral("リネームに失敗しました [ Rename(Tktmp->Tkf) ]") + tail);
    switch (use) {
    case ClientFileUse::Register:
        t.busy = box(QStringLiteral("他の人が処理中につき、読み込みが出来ません、\nしばらくお待ち下さい・・・・・"),
                     QStringLiteral("処理中"), MB_ICONINFORMATION);
        t.unreadable = box(QStringLiteral("ファイルの読み出しに失敗しました。"), QStringLiteral("取得エラー"),
                           MB_ICONWARNING, QStringLiteral("得意先ファイル読み出し失敗") + tail);
        break;
    case ClientFileUse::Picker:
        t.busy = box(QStringLiteral("他の人が処理中につき、読込み出来ません、\nしばらくお待ち下さい・・・・・"),
                     QStringLiteral("処理中"), MB_ICONINFORMATION);
        break;
    case ClientFileUse::Save:
        t.busy = box(QStringLiteral("他の人が処理中につき、書込み出来ません、\nしばらくお待ち下さい・・・・・"),
                     QStringLiteral("処理中"), MB_ICONINFORMATION);
        t.restored.log = QStringLiteral("バックアップファイルを復元しました [ Rename(Tkbak->Tkf) ]") + tail;
        t.restoreFailed.log = QStringLiteral("バックアップファイルの復元に失敗 [ Rename(Tkbak->Tkf) ]") + tail;
        break;
    case ClientFileUse::Delete:
        t.busy = box(QStringLiteral("他の人が処理中につき、削除出来ませんでした！"), QStringLiteral("処理中止"),
                     MB_ICONINFORMATION);
        t.tmpFailed.log = QStringLiteral("削除処理--TEMPファイルが開けませんでした！") + tail;
        t.removeBakFailed.log = QStringLiteral("bakファイルの削除に失敗しました。") + tail;
        t.backupFailed.log = QStringLiteral("TK->bakへの、リネームに失敗しました。") + tail;
        t.renameFailed.log = QStringLiteral("tmp->TKへの、リネームに失敗しました。") + tail;
        break;
    }
    return t;
}

SharedRead readClientFile(QStringList &lines, const SharedFileTexts &texts)
{
    const SharedRead r = readSharedFile(getTokuisakiDst(), lines, texts);
    lines.removeAll(QString());
    return r;
}

ClientSaveResult saveClientRecord(const ClientSave &save, const SharedFileTexts &texts)
{
    ClientSaveResult result;
    SharedFile file(getTokuisakiDst(), texts);
    if (!file.lock()) {
        result.status = ClientSaveStatus::Busy;
        return result;
    }
    QStringList lines;
    if (file.readForWrite(lines) == SharedFile::Failed)
        return result;
    lines.removeAll(QString());

    const QString line = save.record.toLine();
    int old = save.oldLine.isEmpty() ? -1 : findClientLine(lines, save.oldLine);
    if (!save.oldLine.isEmpty() && old < 0) {
        if (!save.confirmAdd) {
            result.status = ClientSaveStatus::NotFound;
            return result;
        }
        if (!save.confirmAdd()) {
            result.status = ClientSaveStatus::Cancelled;
            return result;
        }
    }
    // Two lines with one name would send every later edit and delete to the
    // first of them. An edit that keeps its stored name adds no such pair:
    // one a Windows computer registered beside it stays its own customer.
    const QString &name = save.record.name();
    const bool keepsItsName = old >= 0 && (name == clientLineField(lines.at(old), ClientName) ||
                                           name == clientLineField(save.oldLine, ClientName));
    if (!keepsItsName && findClientName(lines, name, old) >= 0) {
        result.status = ClientSaveStatus::NameTaken;
        return result;
    }
    if (const QString refused = storedControlsOnly(save, old >= 0 ? lines.at(old) : QString()); !refused.isEmpty()) {
        MessageBoxEx(refused, QStringLiteral("得意先情報"), MB_OK | MB_ICONWARNING);
        result.status = ClientSaveStatus::Refused;
        return result;
    }
    if (old >= 0 && clientLineField(lines.at(old), ClientReading) == save.record.reading()) {
        lines[old] = line;
        result.index = old;
    } else {
        if (old >= 0)
            lines.removeAt(old);
        result.index = clientInsertIndex(lines, save.record.reading());
        lines.insert(result.index, line);
        result.placed = true;
    }
    if (!file.replace(lines))
        return result;
    file.unlock();
    result.status = old >= 0 ? ClientSaveStatus::Saved : ClientSaveStatus::Added;
    result.count = int(lines.size());
    result.line = line;
    return result;
}

ClientDeleteResult deleteClientRecord(const QString &line, const SharedFileTexts &texts)
{
    ClientDeleteResult result;
    SharedFile file(getTokuisakiDst(), texts);
    if (!file.lock()) {
        result.status = ClientDeleteStatus::Busy;
        return result;
    }
    QStringList lines;
    const SharedFile::ReadResult read = file.readForWrite(lines);
    if (read == SharedFile::Failed)
        return result;
    lines.removeAll(QString());
    result.index = findClientLine(lines, line);
    if (result.index < 0) {
        result.status = ClientDeleteStatus::AlreadyGone;
        result.count = int(lines.size());
        return result;
    }
    lines.removeAt(result.index);
    if (!file.replace(lines))
        return result;
    file.unlock();
    result.status = ClientDeleteStatus::Deleted;
    result.count = int(lines.size());
    return result;
}

QString clientFieldName(int field)
{
    static const QString names[ClientFieldCount] = {
        QStringLiteral("フリガナ"), QStringLiteral("得意先"), QStringLiteral("〒"),     QStringLiteral("住所"),
        QStringLiteral("TEL"),      QStringLiteral("FAX"),    QStringLiteral("E-Mail"), QStringLiteral("その他"),
        QStringLiteral("敬称"),     QStringLiteral("住所"),
    };
    return field >= 0 && field < ClientFieldCount ? names[field] : QString();
}
