/*
 * Adds the receipt's own commands to the common editor page: the preview and the issuer lines.
 * runOwnCommand picks the handler by the button's id. The preview first has unsaved edits stored,
 * then hands the document's key and its held state to runReceiptPreview; the issuer lines open in
 * a dialog that reads and writes them itself.
 */
#include "editors/receipt/dlgreceiptex.h"

#include "controls/buttons.h"
#include "editors/receipt/dlgreceiptsub.h"
#include "print/dlgprintviewre.h"
#include "resources/ids/dlgreceiptex.h"

#include "platform/core/messagebox.h"

CDlgReceiptEX::CDlgReceiptEX(QWidget *parent)
    : CEditorPage(editorKind(u'R'), parent, {CDialogBase::controlClass<CSXButton>(IDC_RECEIPT_SUBMIT)})
{
}

bool CDlgReceiptEX::OnInitDialog()
{
    CEditorPage::OnInitDialog();
    setItemColors(IDC_RECEIPT_STATE, QColor(150, 0, 150));
    if (auto *button = replaceItem<CSXButton>(IDC_RECEIPT_SUBMIT))
        button->SetBitmap(285, 9, 9, Qt::black, false);
    return true;
}

void CDlgReceiptEX::runOwnCommand(const CommandButton &c)
{
    switch (c.id) {
    case IDC_PREVIEW: OnBnClickedButtonPreview(); break;
    case IDC_RECEIPT_ISSUER: OnBnClickedButtonIssuer(); break;
    default: break;
    }
}

void CDlgReceiptEX::OnBnClickedButtonPreview()
{
    if (isModified()) {
        if (MessageBoxEx(QStringLiteral("保存してから次の処理に進みます。\nよろしいですか？"), doc().saveCaption,
                         MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return;
        // A failed save ends the command: the preview would otherwise show the receipt without the
        // edits on the screen.
        if (!saveDocument()) {
            MessageBoxEx(QStringLiteral("保存出来ませんでした。"), QStringLiteral("保存"), MB_OKCANCEL | MB_ICONWARNING);
            return;
        }
    }
    // A receipt not stored yet is previewed by its working year and number, so the fields are read
    // first.
    if (!updateData(true))
        return;
    // The preview shows what is stored: the stored key, not a typed one.
    runReceiptPreview(this, {isStored() ? baselineYear() : working().year,
                             isStored() ? baselineNumber() : working().number, isHeldElsewhere(), workingComputer(),
                             readingOwner()});
}

void CDlgReceiptEX::OnBnClickedButtonIssuer()
{
    if (isLocked())
        return;
    CDlgReceiptSub dlg(this);
    dlg.DoModal();
}
