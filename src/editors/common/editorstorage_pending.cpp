// Stand-in until the store's document routines are in: nothing is stored.
#include "editors/common/editorpage.h"
#include "store/commonmdb.h"
#include "store/workfolders.h"
#include "platform/core/messagebox.h"

// The number comes from the kind's index for the page's year. A year without an index path and an
// index that yields no number both end as an empty string, so a caller cannot tell them apart.
QString CEditorPage::proposedNumber() const
{
    const QString index = docIndexPath(m_kind.doc, m_strYear);
    return index.isEmpty() ? QString() : CCommonMdb::getOriginNumberM(index, m_kind.doc.numberLetter).value_or(QString());
}
QString CEditorPage::indexToCheck() const { return docIndexPath(m_kind.doc, m_strYear); }
bool CEditorPage::readDocument(const QString &, const QString &) { return false; }
void CEditorPage::showDocument(const Document &) {}
void CEditorPage::showStored(const Document &) {}
void CEditorPage::showItems(const Document &) {}
void CEditorPage::fillDocument(Document &) {}
void CEditorPage::showManageLabels(bool) {}
void CEditorPage::enableConversions() {}
void CEditorPage::takeBlock() {}
void CEditorPage::revertToStored() {}
// The refusal leaves the page's fields untouched, and the false result stops whatever waited for
// the save.
bool CEditorPage::saveDocument()
{
    MessageBoxEx(QStringLiteral("この版では%1を保存できません。\n入力した内容は保存されていません。").arg(m_kind.doc.name),
                 m_kind.doc.saveCaption, MB_OK | MB_ICONWARNING);
    return false;
}
// Returns 1 when the caller may go on and 0 when it must stay. Since saveDocument returns false
// here, はい ends in 0 as キャンセル does; only いいえ or an unmodified page gives 1.
int CEditorPage::askSave()
{
    if (!isModified())
        return 1;
    const DocKind &doc = m_kind.doc;
    const QString text = doc.askPrefix.isEmpty()
                             ? QStringLiteral("内容が更新されてます、保存しますか？")
                             : doc.askPrefix + m_strNo + QStringLiteral(" は更新されてます、保存しますか？");
    switch (MessageBoxEx(text, doc.saveCaption, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES: return saveDocument() ? 1 : 0;
    case IDNO: return 1;
    default: return 0;
    }
}
