#pragma once
// CDlgReceiptSub: the receipt's issuer lines (template 284), shared by every
// computer and every receipt (store/receiptissuer.h). 保存 writes them when
// changed and closes only when the write succeeded; 閉じる and the close box
// ask first when something changed. Enter moves to the next field. A line
// the file holds with a control character is shown without it, said, and
// written so by 保存; a line not changed goes back as the file holds it.

#include "store/receiptissuer.h"

#include "platform/win/dialogbase.h"

class CDlgReceiptSub : public CDialogBase
{
    Q_OBJECT
public:
    explicit CDlgReceiptSub(QWidget *parent = nullptr);

    QString m_strLine[kIssuerLines];
    int m_nBold[kIssuerLines] = {};

    // Fills the dialog from the file; false when there is none or it cannot
    // be read (then nothing may be saved over it: `m_bUnreadable`).
    bool loadReceiptInfo();
    // 1 written, 0 failed, -1 the lock was not granted (each said).
    int writeReceiptInfoFile();
    bool isChanged();

    void OnBnClickedButtonSave();

protected:
    bool OnInitDialog() override;
    void OnCancel() override;

private:
    ReceiptIssuerInfo current() const;
    void takeSnapshot();
    // The typed lines as a file may hold them; false (said) when a changed
    // line holds characters Shift-JIS lacks or a control character.
    bool takeValues();

    // The lines and flags as read (as shown, but a line shown without its
    // control characters as it stands); after a write, as written.
    ReceiptIssuerInfo m_snapshot;
    bool m_bUnreadable = false;
};
