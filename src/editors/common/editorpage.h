#pragma once
// The editor pages of the six document kinds: one document page that takes
// the description of its kind (EditorKind) and, when the kind has items,
// takes in the line-item part (lineitempart.h). The pages with the system's
// names (CDlgSeikyuEX ...) are thin classes that choose their kind; the
// README of src/editors tells how each kind's page is composed.
//
// The document page: new, load and save through the store's one save
// routine, the save question, numbering and the year question, the block of
// another computer and 同期, read-only while held or submitted. It shows a
// Document through the column table of its kind (doccolumns.h): each field
// that has a control is bound to it, shown, filled back, recorded by the
// snapshot and, where an edit of it counts as a change, compared by the
// modified test.
//
// A page lives as long as the page view and never closes: Enter moves to
// the next field, Esc does nothing. The page view creates it as its child,
// writes the defaults for new documents into it first, and switches its
// new, sync, arrow and history buttons when it shows it.

#include "controls/celltwinsnm.h"
#include "editors/common/editorhost.h"
#include "editors/common/editorkind.h"
#include "editors/common/editorpickers.h"
#include "editors/common/fieldedits.h"
#include "editors/common/lineitempart.h"
#include "model/docconversion.h"
#include "store/doccolumns.h"
#include "store/document.h"

#include "platform/win/dialogbase.h"

#include <QChar>
#include <QHash>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class CTableTwinSNM;

class CEditorPage : public CDialogBase, public CFieldEditOwner
{
    Q_OBJECT
public:
    // ownClasses: the controls a kind's own page puts in place of the
    // template's ones, besides the field edits, the picture buttons and
    // the line-item part's table and discount that every page puts there.
    explicit CEditorPage(const EditorKind &kind, QWidget *parent = nullptr, const ControlClasses &ownClasses = {});
    ~CEditorPage() override;

    const EditorKind &kind() const { return m_kind; }
    const DocKind &doc() const { return m_kind.doc; }

    // Before the page is created the view copies these from BaseSettings;
    // the page starts every new document with them.
    QString m_strTaxRateDefault;   // percent, as text
    int m_nTaxRoundDefault = 0;    // RoundingMode of the tax
    int m_nLineRoundDefault = 0;   // RoundingMode of the line amounts
    int m_nTaxModeDefault = 0;     // TaxMode
    int m_nDateNotationDefault = 0;

    // --- The open document ----------------------------------------------------------
    // The fields the system names; the column table binds them to their
    // controls. Fields it has no member for are kept by the page as well.
    QString m_strNo;               // 1007
    QString m_strYear;             // 1040, four digits
    QString m_strDate;             // 1012, "%m月%d日"
    QString m_strClient;           // 1019
    QString m_strHonorific;        // 1061 "様" "御中" "宛"
    QString m_strSubject;          // 1009
    QString m_strSign;             // 1020
    QString m_strDueDate;          // 1324 (invoice)
    int m_nTaxMode = 0;            // radios 1021
    QString m_strRate;             // tax rate in percent
    int m_nTaxRound = 0;
    int m_nLineRound = 0;
    int m_nDateNotation = 0;
    QStringList m_arManage = QStringList(kManageCount);  // the fifteen ManageInfo values
    QString m_strRemarks;          // RemarksBlock
    QStringList m_arConditions = QStringList(4);  // the four DocConditions (slots 0, 2, 3, 4) of kinds that keep them
    QString m_strSubmit;           // 1125: 提出; "" or "まだ" while not submitted
    // Orders: OrderForm (radios 1179: 0 注文書, 1 注文請書), the own-info
    // check 1043 (1: the company's lines are printed) and the other party's
    // lines as the edit 1023 shows them (CR LF between lines).
    int m_nOrderForm = 0;
    int m_nOwnInfo = 1;
    QString m_strPartyBlock;
    int m_bStored = 0;             // 1: the document stands in its year index
    int m_bWorking = 0;            // 1: another computer holds the open document
    QString m_strWorkingPC;        // ... and its name

    // The figures of the totals as the page shows them (the item table
    // writes them; the statement shows its subtotal in 1038).
    QString m_strAmount;           // 1038: total after the rounding discount
    QString m_strSubtotal;         // 1153: the line amounts before tax
    QString m_strCostTotal;        // 1039
    QString m_strMargin;           // 1244, percent
    QString m_strTax;              // 1150 (or "別途必要")
    QString m_strTotal;            // 1200: total with tax
    QString m_strDiscount;         // 1133: the rounding discount as typed
    QString m_strTaxCaption;       // 1151

    // --- State ----------------------------------------------------------------------
    // Clears the page for a new document; with setDefaults takes today's
    // date, the next number and the last staff name.
    void newDocument(bool setDefaults, bool scrollTop);
    // Records the fields as the document now stands (read, saved or reset).
    void takeSnapshot();
    // The page's unsaved changes: a field whose edit counts, or the lines,
    // changed since the snapshot. A locked document is never modified.
    bool isModified();
    // Counts the page as changed (or not) whatever its fields say, until the
    // next snapshot.
    void setModified(bool modified) { m_bModified = modified; }
    bool isSubmitted() const;
    // Submitted or held by another computer: nothing on the page changes.
    bool isLocked() const { return isSubmitted() || m_bWorking != 0; }
    // Read-only (customer, pickers, save) while submitted unless `always`.
    void setEditState(bool always);
    // The captions that follow the tax mode (the line-item part's).
    void setTaxLabels() { m_items->setTaxLabels(); }
    // 1: the management captions of a stored document; 0: greyed.
    void enableManageLabels(int mode);

    // The snapshot: the key of the stored document and what isModified
    // compares with.
    QString snapshotYear() const { return snapshotText(DocField::Year); }
    QString snapshotNumber() const { return snapshotText(DocField::Number); }
    QString snapshotText(DocField field, int index = -1) const;

    // --- Storage --------------------------------------------------------------------
    // Loads a stored document into the page (after a reset) and takes its
    // block; false when it was not found or could not be read (said).
    bool readDocument(const QString &year, const QString &number);
    // Checks and saves the page; false when it was refused or failed (said)
    // and the page then stays as it was.
    bool saveDocument();
    // 1: the page may be left (nothing to save, saved, or not to be saved);
    // 0: stay (cancelled, or the save failed).
    int askSave();
    // Before a command that needs the stored document: asks and saves a
    // changed page. False: the command ends.
    bool saveFirst(bool clearRedo);

    // --- Conversions ----------------------------------------------------------------
    // What a conversion into this page needs to know of it.
    ConversionTarget conversionTarget() const;
    // The target side of a conversion (createSeikyuFrom, createNohinFrom):
    // resets the page for a new document and fills it from the stored
    // source; false (a busy or unreadable source, no pair free for the
    // rounding row) leaves the page reset. The caller has asked to save.
    bool convertFrom(const DocKind &source, const QString &year, const QString &number);

    // The receipt page's fill from an invoice payment (CDlgReceiptEX); false
    // (said) when it was refused. Other pages take none.
    virtual bool insertSeikyuData(const ReceiptSource &) { return false; }
    // The invoice page's 1288 領収書作成: a new receipt from its payment.
    void OnBnClickedButtonReceipt();

    // --- The line-item part -------------------------------------------------------
    // The item table; null on the receipt page.
    CTableTwinSNM *table() const { return m_items->table(); }
    // The input block hidden so that the item table has the page.
    bool isFolded() const { return m_items->isFolded(); }
    void foldLayout() { m_items->fold(); }
    void restoreLayout() { m_items->unfold(); }
    // A fresh undo base for the item table, before the page is shown.
    void refreshSaveUndo() { m_items->refreshSaveUndo(); }
    // The labels that show the figures of the totals (amount, cost total,
    // margin; with tax also subtotal, tax and total).
    QList<int> figureLabels() const { return m_items->figureLabels(); }

    // Whether a command button of the page has its dialog (a conversion's
    // target page not built leaves it disabled).
    bool isCommandAvailable(int id) const;

    // What the item table and the field edits ask.
    bool isSubmitted(char howClass) override;
    bool isHeldElsewhere() override { return m_bWorking != 0; }
    QString workingComputer() const override { return m_strWorkingPC; }
    void selectHonorific(const QString &prefix) override;
    void openFieldPicker(int control) override;

    // --- Commands -------------------------------------------------------------------
    void OnBnClickedButtonSave();
    void OnBnClickedButtonNew();
    void OnBnClickedButtonList();
    void OnBnClickedButtonManage();
    void OnBnClickedButtonPreview();
    void OnBnClickedButtonCover();
    void OnBnClickedButtonConditions();
    void OnBnClickedButtonSync();
    void OnStnClickedJob();
    void OnBnClickedButtonRemarks();
    // 1207 請求書作成 (target S), 1208 納品書作成 (target N).
    void OnBnClickedButtonConvert(QChar target);
    // 1048 コピー: a stored document from the recall list.
    void OnBnClickedButtonCopy();
    // 1011 提出 (statements): the submission chooser; a new state is saved.
    void OnBnClickedButtonSubmit();

protected:
    // A command of the kind's own page (PageCommand::Own).
    virtual void runOwnCommand(const CommandButton &) {}
    // The page's own state after a reset, a load or a save.
    virtual void documentShown() {}
    bool OnInitDialog() override;
    void OnSize(int cx, int cy) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    friend class CLineItemPart;

    // Where the page keeps a field of its column table.
    struct PageValue {
        QString *text = nullptr;
        int *number = nullptr;
    };
    PageValue valueOf(const DocColumnField &field);
    QString valueText(const DocColumnField &field);
    // The field shows what it showed when the page last read, saved or reset
    // its document.
    bool isShownAsBefore(const DocColumnField &field);

    void makeFieldEdits();
    void bindFields();
    void connectCommands();
    void runCommand(const CommandButton &button);
    void setUpLooks();
    CEditorHost *host() const;
    void tableFocus() { m_items->focus(); }

    // Field checks when a field is left or entered.
    void OnEnKillfocusEditYear();
    void OnEnKillfocusEditNo();
    void OnEnSetfocusEditSubject();
    void OnEnKillfocusReference();
    void OnSetfocusLockWarning();
    void cutToLimit(const ByteLimit &limit);
    void OnCbnSelchangeComboHonorific();

    // The pickers of the input block.
    void pickFieldSubject(const CommandButton &button);
    void pickFieldCustomer(const CommandButton &button);
    void pickFieldDate(const CommandButton &button);
    void pickFieldItem(int control);

    // The order's own form and party (src/editors/order/orderparty.cpp).
    void connectOrderControls();
    // The caption of the input block and the two party labels by OrderForm;
    // `editing`: "編集" (a stored order), else "新規作成".
    void showOrderForm(bool editing);
    void OnBnClickedRadioOrderForm();
    void OnBnClickedCheckOwnInfo();
    void pickPartyBlock();
    // A block field's text refused where it was typed (a TAB, or "<>" that
    // would read back as a line break); false after the message.
    bool checkBlockFields();

    // Storage.
    // The number a new document is offered; "" when none can be drawn.
    QString proposedNumber() const;
    // The year index a typed number is looked up in; makes no folder.
    QString indexToCheck() const;
    void showDocument(const Document &d);
    // A loaded (or kept) stored document on the page, not yet its block.
    void showStored(const Document &d);
    void fillDocument(Document &d);
    // The management labels from m_arManage: as a load shows them, or as
    // they are after the management dialog.
    void showManageLabels(bool afterManage);
    void enableConversions();
    // Takes the document's block; another computer's makes the page read-only.
    void takeBlock();
    // Header fields, discount and table closed while the document is locked.
    void applyLock();
    // "No" to the save question: the page shows the document as stored.
    void revertToStored();
    // A converted or copied document on the page, unsaved.
    void showFilled(const Document &d);
    // The 作業中 box naming the computer that holds the document.
    void showHeldBox();

    const EditorKind &m_kind;
    // The fields of the column table the page holds: all but a whole column
    // that its parts make (the order's columns 0 and 13), which a save
    // writes from the parts the page shows.
    QList<DocColumnField> m_pageFields;
    std::unique_ptr<CPageItems> m_items;
    QHash<quint32, QString> m_snapshot;   // the fields as the page showed them when last read, saved or reset
    std::map<quint32, QString> m_fieldTexts;   // fields without a member of their own
    std::map<quint32, int> m_fieldNumbers;
    Document m_storedDoc;          // the document as its stored row reads, since the last read or save
    bool m_bModified = false;      // a change was made that the fields do not show
    bool m_bUnsavedExtras = false; // remarks or conditions changed but not stored
    bool m_bCheckingField = false;
};
