#include "editors/common/editorpage.h"

#include "controls/displaysettings.h"
#include "store/commonmdb.h"
#include "store/workfolders.h"

#include "platform/core/env.h"
#include "platform/core/messagebox.h"

namespace {

const QColor kLabelText(0, 50, 0);

const EditorKind kKinds[] = {
    {u'S', u'S', 142, QStringLiteral("請求書"), QStringLiteral("請求No "), QStringLiteral("請求書の保存"),
     QColor(230, 240, 220), true, false, getSkInx},
    {u'N', u'N', 186, QStringLiteral("納品書"), QStringLiteral("納品No "), QStringLiteral("納品書の保存"),
     QColor(240, 236, 240), true, false, getNhInx},
    {u'M', u'M', 191, QStringLiteral("見積書"), QStringLiteral("見積No "), QStringLiteral("見積書の保存"),
     QColor(230, 240, 230), true, false, getMtInx},
    {u'D', u'D', 223, QStringLiteral("明細書"), QString(), QStringLiteral("明細書の保存"), QColor(200, 220, 220), true,
     false, getDeInx},
    {u'R', u'R', 282, QStringLiteral("領収書"), QStringLiteral("領収No "), QStringLiteral("領収書の保存"),
     QColor(200, 200, 240), false, false, getReInx},
    {u'O', u'C', 310, QStringLiteral("注文書"), QStringLiteral("注文No "), QStringLiteral("注文書の保存"),
     QColor(220, 220, 220), true, true, getOdInx},
};

} // namespace

const EditorKind &editorKind(QChar letter)
{
    for (const EditorKind &k : kKinds)
        if (k.letter == letter)
            return k;
    Q_ASSERT_X(false, "editorKind", "unknown document letter");
    return kKinds[0];
}

CEditorPage::CEditorPage(const EditorKind &kind, QWidget *parent)
    : CDialogBase(kind.templateId, parent), m_kind(kind)
{
    if (m_kind.hasItemTable)
        onCommand(1299, [this] { OnBnClickedButtonArrow(); });
}

bool CEditorPage::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    setBackgroundColor(m_kind.pageColour);
    setStaticTextColor(kLabelText);
    m_strTaxRate = m_strTaxRateDefault;
    m_nTaxRound = m_nTaxRoundDefault;
    m_nLineRound = m_nLineRoundDefault;
    m_nTaxMode = m_nTaxModeDefault;
    m_nDateNotation = m_nDateNotationDefault;
    return true;
}

int CEditorPage::askSave()
{
    if (!isModified() || isSubmitted() || m_bWorking)
        return 1;
    const QString text = m_kind.askPrefix.isEmpty()
                             ? QStringLiteral("内容が更新されてます、保存しますか？")
                             : m_kind.askPrefix + m_strNo + QStringLiteral(" は更新されてます、保存しますか？");
    switch (MessageBoxEx(text, m_kind.askCaption, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        return saveDocument() ? 1 : 0;
    case IDNO:
        return 1;
    default:
        return 0;
    }
}

bool CEditorPage::saveDocument()
{
    // The page holds no document content yet, so there is nothing to write.
    m_bModified = false;
    return true;
}

void CEditorPage::newDocument(bool setDefaults, bool scrollTop)
{
    Q_UNUSED(scrollTop) // the item table scrolls back once the page has one
    m_strYear.clear();
    m_strDate.clear();
    m_strNo.clear();
    m_strSign.clear();
    m_strSubmit.clear();
    m_bWorking = 0;
    m_strWorkingPC.clear();
    m_strTaxRate = m_strTaxRateDefault;
    m_nTaxRound = m_nTaxRoundDefault;
    m_nLineRound = m_nLineRoundDefault;
    m_nTaxMode = m_nTaxModeDefault;
    m_nDateNotation = m_nDateNotationDefault;
    m_bModified = false;
    if (!setDefaults)
        return;
    const QDate today = platform::currentDateTimeUtc().toLocalTime().date();
    m_strYear = today.toString(QStringLiteral("yyyy"));
    m_strDate = today.toString(QStringLiteral("MM月dd日"));
    // A number is a proposal until the save, which checks it again. When the
    // index cannot be read there is none (its message has been shown).
    const QString index = m_kind.indexPath(m_strYear);
    if (!index.isEmpty())
        m_strNo = CCommonMdb::getOriginNumberM(index, m_kind.numberLetter).value_or(QString());
    m_strSign = GetProfileString(kSecSet, QStringLiteral("Sign"));
    if (m_kind.setsOwnCaption)
        setItemText(1075, m_kind.kindName + QStringLiteral(" 新規作成"));
}

bool CEditorPage::isSubmitted() const
{
    return !m_strSubmit.isEmpty() && m_strSubmit != QStringLiteral("まだ");
}

void CEditorPage::restoreLayout()
{
    m_bFolded = false;
}

void CEditorPage::refreshSaveUndo()
{
    // The page has no item table yet: there is no history to rebase.
}

void CEditorPage::OnBnClickedButtonArrow()
{
    if (isSubmitted() || m_bWorking)
        return;
    DisplaySettings &s = displaySettings();
    s.cellDirect = s.cellDirect == 0 ? 1 : 0;
    setItemText(1299, s.cellDirect == 0 ? QStringLiteral("→") : QStringLiteral("↓"));
    WriteProfileInt(kSecSet, QStringLiteral("CellDirect"), s.cellDirect);
}
