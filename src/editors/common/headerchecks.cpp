/*
 * Runs tests on an editor page's header fields from its focus notifications. A handler for a field
 * being left first reads the controls into the page's working document, then judges what arrived
 * there. A refused year or number goes back to the page's baseline value and the focus returns to
 * the field, while a text over its byte limit is shortened and kept.
 */
#include "editors/common/headerchecks.h"

#include "editors/common/editorpage.h"
#include "editors/common/fieldbindings.h"
#include "resources/ids/documenteditor.h"
#include "store/commonmdb.h"
#include "store/docstore.h"
#include "store/workfolders.h"

#include "platform/core/cp932.h"
#include "platform/core/messagebox.h"
#include "platform/win/ime.h"

// The page is held by reference and the handlers capture this object, so it has to last as long as
// the page can send notifications.
CHeaderChecks::CHeaderChecks(CEditorPage &page) : m_page(page), m_kind(page.kind()) {}

void CHeaderChecks::connect()
{
    for (const ByteLimit &limit : m_kind.byteLimits)
        m_page.onNotify(limit.control, Notify::KillFocus, [this, limit] {
            // Tested here because cutToLimit, unlike the other handlers, does not look at the flag
            // itself.
            if (!m_page.isCheckingField())
                cutToLimit(limit);
        });
    // The checks of the year and the number, wherever the kind's page keeps them.
    if (const int year = fieldControl(m_kind.doc, {DocField::Year}); year && m_page.item(year))
        m_page.onNotify(year, Notify::KillFocus, [this] { yearLeft(); });
    if (const int number = fieldControl(m_kind.doc, {DocField::Number}); number && m_page.item(number))
        m_page.onNotify(number, Notify::KillFocus, [this] { numberLeft(); });
    if (m_page.item(IDC_SUBJECT))
        m_page.onNotify(IDC_SUBJECT, Notify::SetFocus, [this] { subjectEntered(); });
}

void CHeaderChecks::yearLeft()
{
    if (m_page.isCheckingField())
        return;
    if (!m_page.updateData(true))
        return;
    Document &working = m_page.working();
    // An unchanged year passes untested, so a stored year of another form can be left without a
    // box.
    if (working.year == m_page.baselineYear())
        return;
    // A year names a folder: four ASCII digits and nothing else.
    if (!isValidYearText(working.year)) {
        // Raised before the box, since both the box and setFocusItem move the focus and would set
        // off further checks.
        m_page.setCheckingField(true);
        MessageBoxEx(QStringLiteral("西暦 4桁 の数値で入力をお願い致します。"), m_kind.yearFieldName(),
                     MB_OK | MB_ICONINFORMATION);
        // The baseline goes into the document first; updateData(false) then copies it to the
        // control.
        working.year = m_page.baselineYear();
        m_page.setFocusItem(fieldControl(m_kind.doc, {DocField::Year}));
        (void)m_page.updateData(false);
        m_page.setCheckingField(false);
    }
}

void CHeaderChecks::numberLeft()
{
    if (m_page.isCheckingField())
        return;
    if (!m_page.updateData(true))
        return;
    Document &working = m_page.working();
    const QString &number = working.number;
    if (number == m_page.baselineNumber())
        return;
    // Without a valid year the index stays empty and only the lookup is skipped; the other tests
    // still run.
    QString refusal;
    // Looking a number up makes no year folder.
    const QString index = isValidYearText(working.year) ? docIndexFile(m_kind.doc, working.year) : QString();
    // The statement's field counts characters and takes "" (its save refuses it).
    const bool tooShort = m_kind.numberByCharacters ? !number.isEmpty() && number.size() <= 2
                                                    : sjis::byteLength(number) <= 2;
    // A number in use is reported first, even when it is also too short. Counted in bytes, "12" is
    // refused and "１２" passes with 4; counted in characters, both are refused.
    if (!index.isEmpty() && !number.isEmpty() && CCommonMdb::isNumberExist(index, number))
        refusal = m_kind.numberFieldName() + u' ' + number + QStringLiteral(" は使われています。");
    else if (tooShort)
        refusal = m_kind.fullWidthThree ? QStringLiteral("３桁以上の数値で入力をお願い致します。")
                                        : QStringLiteral("3桁以上の数値で入力をお願い致します。");
    else if (!number.isEmpty())
        // A number names its item file: what no computer of the office could store is refused here.
        refusal = documentIdProblem(number);
    if (refusal.isEmpty())
        return;
    m_page.setCheckingField(true);
    MessageBoxEx(refusal, m_kind.numberFieldName(), MB_OK | MB_ICONINFORMATION);
    // `number` refers to this same string, so the refusal has to be composed before this line.
    working.number = m_page.baselineNumber();
    m_page.setFocusItem(fieldControl(m_kind.doc, {DocField::Number}));
    (void)m_page.updateData(false);
    m_page.setCheckingField(false);
}

void CHeaderChecks::cutToLimit(const ByteLimit &limit)
{
    if (!m_page.updateData(true))
        return;
    const QString text = m_page.itemText(limit.control);
    if (sjis::byteLength(text) <= limit.bytes)
        return;
    // Setting the control alone would leave the long text in the document, hence the second read.
    m_page.setItemText(limit.control, sjis::cutToBytes(text, limit.bytes));
    (void)m_page.updateData(true);
    MessageBoxEx(QStringLiteral("文字数 %1バイトで、適当に切り捨てます、\nご了解下さい。").arg(limit.bytes),
                 QStringLiteral("文字数制限"), MB_OK | MB_ICONWARNING);
}

void CHeaderChecks::subjectEntered()
{
    if (m_page.isCheckingField())
        return;
    if (m_kind.subjectWarnsSubmitted && m_page.isSubmitted()) {
        m_page.setCheckingField(true);
        MessageBoxEx(QStringLiteral("提出済み書類は、件名の書き換えが出来ません。"),
                     QStringLiteral("提出済み内容の確保"), MB_OK | MB_ICONWARNING);
        // The subject cannot change: the focus goes on, so the warning
        // comes once.
        m_page.items().focus();
        m_page.setCheckingField(false);
        return;
    }
    platform::setImeMode(m_page.item(IDC_SUBJECT), platform::ImeMode::On);
}
