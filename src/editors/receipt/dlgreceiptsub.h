#pragma once
// CDlgReceiptSub: the receipt's issuer lines (template 284), shared by every
// computer and every receipt (store/receiptissuer.h). 保存 writes them when
// changed and closes only when the write succeeded; 閉じる and the close box
// ask first when something changed. Enter moves to the next field.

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
    // The typed lines as a file may hold them; false (said) when a line
    // holds characters Shift-JIS lacks.
    bool takeValues();

    ReceiptIssuerInfo m_snapshot;
    bool m_bUnreadable = false;
};
