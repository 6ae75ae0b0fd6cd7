#pragma once
// What the six document editor pages share: one class that takes a
// description of its kind (letter, template, texts, colour). The pages
// themselves (CDlgSeikyuEX ...) are thin classes with the system's names.
//
// The page view creates each page as a child of itself, writes the
// defaults for new documents into it first, and switches its new, sync,
// arrow and history buttons when it shows it.
//
// The pages with items hold the line-item table (IDC_ITEM_TABLE) and show
// what it computes: the subtotal, tax, total, discount, cost total and
// margin, by the tax mode of the radios "税込", "税別" ("税抜き"). The
// controls' names are in resources/ids/editorpage.h.

#include "controls/celltwinsnm.h"
#include "platform/win/dialogbase.h"
#include "store/dockind.h"

#include <QChar>
#include <QColor>
#include <QString>

// What the editor page of a kind adds to the kind's own facts (DocKind).
struct EditorKind {
    const DocKind &doc;
    QColor pageColour;
    bool hasNoTaxMode;     // radio "税抜き"; IDC_TOTAL_CAPTION follows the tax mode
    bool setsOwnCaption;   // the page names its own form in IDC_INPUT_GROUP (orders)
};

// The description of the editor of a kind letter (S, N, M, D, R, O).
const EditorKind &editorKind(QChar letter);

class CMyEditNebiki;
class CTableTwinSNM;

class CEditorPage : public CDialogBase, public CTableTwinOwner
{
    Q_OBJECT
public:
    explicit CEditorPage(const EditorKind &kind, QWidget *parent = nullptr);

    const EditorKind &kind() const { return m_kind; }
    const DocKind &doc() const { return m_kind.doc; }

    // Before the page is created the view copies these from BaseSettings;
    // the page starts every new document with them.
    QString m_strTaxRateDefault;   // percent, as text
    int m_nTaxRoundDefault = 0;    // RoundingMode of the tax
    int m_nLineRoundDefault = 0;   // RoundingMode of the line amounts
    int m_nTaxModeDefault = 0;     // TaxMode
    int m_nDateNotationDefault = 0;

    // The open document.
    QString m_strYear;
    QString m_strDate;
    QString m_strNo;
    QString m_strSign;
    QString m_strSubmit;           // 提出 value; "" or "まだ" while not submitted
    QString m_strTaxRate;
    int m_nTaxRound = 0;
    int m_nLineRound = 0;
    int m_nTaxMode = 0;
    int m_nDateNotation = 0;
    int m_bWorking = 0;            // another computer holds the open document
    QString m_strWorkingPC;        // ... and its name

    // The figures of the totals as the page shows them (the item table
    // writes them; the statement shows its subtotal in IDC_AMOUNT).
    QString m_strAmount;           // IDC_AMOUNT: total after the rounding discount
    QString m_strSubtotal;         // IDC_SUBTOTAL: the line amounts before tax
    QString m_strCostTotal;        // IDC_COST_TOTAL
    QString m_strMargin;           // IDC_MARGIN, percent
    QString m_strTax;              // IDC_TAX (or "別途必要")
    QString m_strTotal;            // IDC_TOTAL: total with tax
    QString m_strDiscount;         // IDC_DISCOUNT: the rounding discount as typed
    QString m_strTaxCaption;       // IDC_TAX_CAPTION

    // 1: the page may be left (nothing to save, saved, or not to be
    // saved); 0: stay (cancelled, or the save failed).
    int askSave();
    // Clears the page for a new document; with setDefaults takes today's
    // date, the next number and the last staff name.
    void newDocument(bool setDefaults, bool scrollTop);
    bool isSubmitted() const;
    // Submitted or held by another computer: nothing on the page changes.
    bool isLocked() const { return isSubmitted() || m_bWorking != 0; }
    // The page's unsaved changes: its fields or its lines changed. A locked
    // document is never modified.
    bool isModified() const;
    void setModified(bool modified) { m_bModified = modified; }
    // The input block hidden so that the item table has the page.
    bool isFolded() const { return m_bFolded; }
    void restoreLayout();
    // A fresh undo base for the item table, before the page is shown.
    void refreshSaveUndo();

    // The labels that show the figures of the totals (amount, cost total,
    // margin; with tax also subtotal, tax and total).
    QList<int> figureLabels() const;

    // The item table; null on the receipt page.
    CTableTwinSNM *table() const { return m_table; }
    // The captions that follow the tax mode: IDC_TAX_CAPTION, IDC_SUM_CAPTION,
    // IDC_TOTAL_CAPTION, the amount column's heading, and the tax figure of
    // the mode without tax.
    void setTaxLabels();

    // What the item table asks.
    bool isSubmitted(char howClass) override;
    bool isHeldElsewhere() override { return m_bWorking != 0; }

protected:
    bool OnInitDialog() override;
    void OnSize(int cx, int cy) override;
    // Saves the page; false when it failed or stored nothing (its message
    // shown): the page then stays as it is.
    virtual bool saveDocument();

private:
    void setUpItemTable();
    void bindTotals();
    void resetTotals();
    void layoutTable(int height);

    void OnBnClickedButtonArrow();
    void OnBnClickedRadioTax(int id);
    void OnBnClickedButtonUndo();
    void OnBnClickedButtonRedo();
    void stepHistory(bool redo);
    void OnBnClickedButtonSubtotal();

    const EditorKind &m_kind;
    bool m_bModified = false;
    bool m_bFolded = false;
    CTableTwinSNM *m_table = nullptr;
    CMyEditNebiki *m_editDiscount = nullptr;
    int m_nTaxModeSaved = 0;       // the tax mode of the document as it was opened
    QRect m_rcTable;               // the table's place at the template's size
    int m_nTableBottomMargin = 0;  // the table's bottom keeps this distance from the page's
};
