#pragma once
// What the pages of the basic settings (CDlgBase) share. Pages 1 and 2
// open the sample view (目安表示) of the company block, print/dlgprintviewts.h,
// on their eight company lines and ten sample settings.

#include "platform/win/dialogbase.h"

#include <QStringList>

class CDlgBase;

// What the pages share: a page of CDlgBase, its colours, Esc closing the
// whole dialog, and the number fields that take only a number.
class CDlgBasePage : public CDialogBase
{
public:
    CDlgBasePage(int templateId, CDlgBase *owner);

    void setPageFont(int id, const QString &face, int tenths);

protected:
    bool OnInitDialog() override;
    void OnCancel() override;          // Esc on a page closes the dialog
    // A refused field's page comes to the front.
    void OnFieldRefused(int id) override;
    // The check of the settings' number fields (bindNumberText): empty or
    // a number as isNumeric takes it, "数値として判断出来ません。" under
    // "無効な入力値" otherwise; `nonNegative` refuses a minus sign too.
    static NumberText settingsNumber(bool nonNegative = false);
    bool refuse(int id, const QString &text, const QString &caption);

    CDlgBase *m_pOwner;
};
