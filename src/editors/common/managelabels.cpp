/*
 * Writes the slots of the working document's management list into the page's labels, row by row as
 * the kind's table says. The submit state is read back from the label's own text, not from the
 * document, so whatever was last written there counts. The captions are switched as one group,
 * with the first standing for all.
 */
#include "editors/common/managelabels.h"

#include "editors/common/editorpage.h"
#include "store/textroutines.h"

#include "platform/core/cp932.h"

CManageLabels::CManageLabels(CEditorPage &page) : m_page(page), m_kind(page.kind()) {}

void CManageLabels::clear()
{
    for (const ManageLabel &l : m_kind.manageLabels)
        m_page.setItemText(l.id, QString());
}

void CManageLabels::show(bool afterManage)
{
    const QStringList &manage = m_page.working().manage;
    for (const ManageLabel &l : m_kind.manageLabels) {
        // A list too short for the slot gives an empty string, so a missing slot shows as an empty
        // one does.
        const QString value = manage.value(l.slot);
        QString shown;
        switch (l.show) {
        case ManageShow::AsStored: shown = value; break;
        case ManageShow::DashWhenEmpty: shown = value.isEmpty() ? QStringLiteral("-") : value; break;
        case ManageShow::Booked: shown = value == u"1" ? QStringLiteral("計上") : QStringLiteral("-"); break;
        case ManageShow::Amount:
            // After the dialog an empty text, "0" or "-500" shows as "0", and "500" stays as it
            // is. On a load any text is shown unchanged, and "-" stands for none.
            if (afterManage) {
                // Its leading integer, at least 1; a text that begins with a sign or a blank has none.
                const bool digitFirst = !value.isEmpty() && value.front() >= u'0' && value.front() <= u'9';
                shown = digitFirst && leadingInt(value) >= 1 ? value : QStringLiteral("0");
            } else {
                shown = value.isEmpty() ? QStringLiteral("-") : value;
            }
            break;
        case ManageShow::Mark: shown = value == u"1" ? l.mark : QString(); break;
        }
        m_page.setItemText(l.id, sjis::displayText(shown));
    }
    // Runs after the loop because it blanks the marks just written; a negative slot means the kind
    // has no rejection.
    if (m_kind.rejectSlot >= 0 && manage.value(m_kind.rejectSlot) == u"却下")
        for (const ManageLabel &l : m_kind.manageLabels)
            if (l.show == ManageShow::Mark)
                m_page.setItemText(l.id, QString());
}

void CManageLabels::enable(int mode)
{
    if (m_kind.manageCaptions.isEmpty())
        return;
    const bool enabled = m_page.isItemEnabled(m_kind.manageCaptions.first());
    if (mode == 1) {
        if (enabled)
            return;
        // A state that a load has already put in the label is kept.
        if (submitState().isEmpty())
            showSubmitState(kNotSubmitted);
        for (int id : m_kind.manageCaptions)
            m_page.enableItem(id, true);
    } else if (mode == 0 && enabled) {
        for (int id : m_kind.manageCaptions)
            m_page.enableItem(id, false);
    }
}

QString CManageLabels::submitState() const
{
    for (const ManageLabel &l : m_kind.manageLabels)
        if (l.slot == kManageSubmit)
            return m_page.itemText(l.id);
    return QString();
}

void CManageLabels::showSubmitState(const QString &state)
{
    for (const ManageLabel &l : m_kind.manageLabels)
        if (l.slot == kManageSubmit)
            m_page.setItemText(l.id, state);
}
