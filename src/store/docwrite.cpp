#include "docwrite.h"

#include "platform/core/cp932.h"

#include "store/indexscan.h"
#include "store/workfolders.h"

#include <cerrno>

using namespace platform;

namespace {

// Whether the step that just failed was refused by the share (no access),
// rather than left unanswered.
bool lastStepRefused() { return errno == EACCES || errno == EPERM; }

QStringList storedItemLines(const QList<DocItemRow> &items)
{
    QStringList lines;
    lines.reserve(items.size());
    for (const DocItemRow &item : items)
        lines << itemLine(item);
    return lines;
}

} // namespace

bool docWriteAllowed(DocWrite write, const QString &path)
{
    const DocWriteHook &hook = DocWriteSeam::current();
    return !hook || hook(write, path);
}

// --- the item file -------------------------------------------------------------

bool ItemFileWrite::write(const QList<DocItemRow> &items)
{
    m_link = isSymLink(m_path);
    if (m_link)
        return false;
    if (!docWriteAllowed(DocWrite::ItemFile, m_path))
        return false;
    SharedFileTexts quiet;  // reported by the caller, after the index lock is released
    SharedFile file(m_path, quiet);
    file.setProof(m_proof, m_look);
    file.leaveLockLossToCaller();
    if (!file.replace(storedItemLines(items), &m_bytes)) {
        m_lockLoss = file.lockLoss();
        m_lockFound = file.lockFound();
        m_leaseRanOut = file.leaseRanOut();
        m_placingUnknown = file.placingUnknown();
        m_silentStep = file.silentStep();
        if (m_lockLoss == SharedFile::LockLoss::AfterPlacing) {
            m_written = true;
            m_keptPredecessor = file.placed().keptPredecessor;
            m_identity = file.placed().identity;
        }
        return false;
    }
    // What the replace itself found: a look of its own beforehand that the
    // share did not answer would take the stored lines for none, and the
    // undo would delete them.
    m_keptPredecessor = file.keptPredecessor();
    m_written = true;
    // What proves the file ours later: this very file, as written.
    m_identity = fileIdentity(m_path);
    m_identityRefused = !m_identity.exists && lastStepRefused();
    return true;
}

ItemFileWrite::Holds ItemFileWrite::holds() const
{
    QByteArray now;
    switch (readWholeFileFresh(m_path, now)) {
    case WholeFile::Read: return now == m_bytes ? Holds::Yes : Holds::No;
    case WholeFile::Missing: return isToldAbsent(m_path) ? Holds::No : Holds::Unknown;
    case WholeFile::Folder:
    case WholeFile::Link: return Holds::No;
    case WholeFile::Failed: break;
    }
    return Holds::Unknown;
}

bool ItemFileWrite::isStillItsFile() const
{
    return m_written && m_identity.exists && fileIdentity(m_path) == m_identity && holdsItsBytes();
}

void ItemFileWrite::undo(bool namedByRow)
{
    errno = 0;
    m_undoRefused = false;
    if (!isStillItsFile()) {
        // Without the look that proves the file this write's, nothing is.
        m_undoRefused = m_identity.exists ? lastStepRefused() : m_identityRefused;
        return;
    }
    // Still placed when the share did not do it: tried again. A share may
    // also do it and answer an error: what stands then is no longer this
    // write's file, and nothing is left to undo.
    if (m_keptPredecessor ? !replaceFile(getBakPath(m_path), m_path) : !namedByRow && !deleteFileForce(m_path)) {
        m_undoRefused = lastStepRefused();
        if (!namedByRow && isAnsweredGone())
            m_written = false;
        return;
    }
    m_written = false;
    syncFolder(getParentPath(m_path));
}

void ItemFileWrite::commit()
{
    if (!m_written)
        return;
    m_written = false;
    if (m_keptPredecessor)
        deleteFileForce(getBakPath(m_path));
}

// --- the item file's lock --------------------------------------------------------

LockTry ItemLock::tryTake(const QString &item)
{
    release();
    const LockTry tried = tryLockFile(item, &m_token);
    if (tried == LockTry::Taken)
        m_item = item;
    return tried;
}

bool ItemLock::take(const QString &item)
{
    release();
    if (!lockFile(item, &m_token))
        return false;
    m_item = item;
    return true;
}

void ItemLock::release()
{
    if (m_item.isEmpty())
        return;
    unlockFile(m_item, m_token);
    m_item.clear();
    m_token.clear();
}

void ItemLock::leave()
{
    if (m_item.isEmpty())
        return;
    leaveLockStanding(m_item, m_token);
    m_item.clear();
    m_token.clear();
}

ItemThere itemFileThere(const QString &item)
{
    for (const QString &path : {item, getBakPath(item)}) {
        if (checkFileExistNow(path) != 0)
            return ItemThere::Yes;
        if (!isNoSuchFile(errno))  // unanswered, or refused: it would not say
            return ItemThere::Unknown;
    }
    return ItemThere::No;
}

// --- a take-over settled ------------------------------------------------------------

Takeover::Found Takeover::settle(const Save &save, const PlacedFile &index, ItemFileWrite *items, LockProof found)
{
    if (!index.isValid() && !(items && items->placedItsFile())) {
        report(m_texts.lockLossMessage(found, false));
        return Found::NotStored;
    }
    const Found settled = find(save, index, items);
    switch (settled) {
    case Found::Stored:
        m_itemLock.release();
        m_index.unlock();
        break;
    case Found::NotStored:
        report(m_texts.lockLossMessage(found, false));
        break;
    case Found::Unknown:
        report(m_texts.lockLossMessage(found, true));
        break;
    }
    return settled;
}

Takeover::Found Takeover::find(const Save &save, const PlacedFile &index, ItemFileWrite *items)
{
    // A lock of this save's own that the share did not let go is held
    // again within its lease, else met at once (filelock.h): no wait.
    if (!m_index.lock())
        return Found::Unknown;
    if (items && !(m_itemLock.held() && m_itemLock.proven()) && !m_itemLock.take(items->path()))
        return Found::Unknown;
    ReadBuffer buffer;
    if (m_index.readForRead(buffer.bytes) == SharedFile::Failed)
        return Found::Unknown;
    const QByteArray number = sjis::encode(save.number);
    const QByteArrayView line = findIndexLine(buffer.bytes, number);
    const bool named = !line.isEmpty();
    const bool stored = line == QByteArrayView(save.row) && (!items || items->holdsItsBytes());
    if (!m_index.proven() || !m_itemLock.proven())
        return Found::Unknown;
    if (stored) {
        if (items && items->isStillItsFile())
            items->commit();
        // A number that changed leaves no item file of the old one.
        if (!save.replacedItem.isEmpty() && findIndexLine(buffer.bytes, sjis::encode(save.replaced)).isEmpty())
            deleteFileForce(save.replacedItem);
        return Found::Stored;
    }
    // Put back only what is still exactly what this save wrote.
    if (index.isValid() && index.isStillThere()) {
        if (index.keptPredecessor)
            replaceFile(getBakPath(index.path), index.path);
        else
            deleteFileForce(index.path);
        syncFolder(getParentPath(index.path));
        if (m_index.readForRead(buffer.bytes) != SharedFile::Read)
            return Found::Unknown;
    }
    if (items)
        items->undo(named);
    // Nothing of the save stands (a row as it was before is no mark of
    // it), and what it replaced stands as it was read. Its lines count
    // where a row of its document names them: under another's row (a
    // Windows computer knows no item locks) they are no save of its. A look
    // the share does not answer says nothing: the lines may stand.
    const QByteArrayView now = findIndexLine(buffer.bytes, number);
    const bool rowStands = now == QByteArrayView(save.row) && save.row != save.replacedLine;
    const bool ownRowNamesItems =
        now == QByteArrayView(save.row) || (save.replaced == save.number && now == QByteArrayView(save.replacedLine));
    const bool itemsStand = items && ownRowNamesItems && items->holds() != ItemFileWrite::Holds::No;
    const bool replacedStands = save.replaced.isEmpty() ||
                                findIndexLine(buffer.bytes, sjis::encode(save.replaced)) ==
                                    QByteArrayView(save.replacedLine);
    if (rowStands || itemsStand || !replacedStands)
        return Found::Unknown;
    return Found::NotStored;
}

void Takeover::report(const StoreMessage &message)
{
    m_itemLock.release();
    m_index.fail(message);
}
