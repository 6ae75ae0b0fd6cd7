#pragma once
// The editor pages of the six document kinds: one document page that takes
// the description of its kind (EditorKind) and the parts its row names
// (pagepart.h: the line items, the order's party block ...). The pages with
// the system's names (CDlgSeikyuEX ...) are thin classes that choose their
// kind; the README of src/editors tells how each kind's page is composed.
//
// The document page: new, load and save through the store's one save
// routine, the save question, numbering and the year question, the block of
// another computer and 同期, read-only while held or submitted. It holds one
// working Document, what its fields show, and one baseline Document, what
// they showed after its last read, save or reset. The column table of its
// kind (doccolumns.h) and the editors' binding table (fieldbindings.h) bind
// each field that has a control to it; the page shows, fills and compares
// the working document's fields through them. The kind's parts
// (pagepart.h) do the rest of the page.
//
// A page lives as long as the page view and never closes: Enter moves to
// the next field, Esc does nothing. The page view creates it as its child,
// hands it the defaults for new documents first, and switches its new,
// sync, arrow and history buttons when it shows it.

#include "controls/celltwinsnm.h"
#include "editors/common/editorhost.h"
#include "editors/common/editorkind.h"
#include "editors/common/editorpickers.h"
#include "editors/common/fieldedits.h"
#include "editors/common/headerchecks.h"
#include "editors/common/lineitempart.h"
#include "editors/common/managelabels.h"
#include "editors/common/pagepart.h"
#include "model/docconversion.h"
#include "store/doccolumns.h"
#include "store/docstore.h"
#include "store/document.h"

#include "platform/win/dialogbase.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class CEditorPage : public CDialogBase, public CFieldEditOwner
{
    Q_OBJECT
public:
    // ownClasses: the controls a kind's own page puts in place of the
    // template's ones, besides the field edits, the picture buttons and
    // the controls of the kind's parts that every page puts there.
    explicit CEditorPage(const EditorKind &kind, QWidget *parent = nullptr, const ControlClasses &ownClasses = {});
    ~CEditorPage() override;

    const EditorKind &kind() const { return m_kind; }
    const DocKind &doc() const { return m_kind.doc; }

    // What the page starts every new document with: the view hands them
    // from BaseSettings before the page is created (a kind's page takes
    // those its kind has; the others stay 0 and "").
    struct Defaults {
        QString taxRate;        // percent, as text
        int taxRounding = 0;    // RoundingMode of the tax
        int lineRounding = 0;   // RoundingMode of the line amounts
        int taxMode = 0;        // TaxMode
        int dateNotation = 0;
    };
    void setDefaults(const Defaults &defaults) { m_defaults = defaults; }
    const Defaults &defaults() const { return m_defaults; }

    // --- The open document ----------------------------------------------------------
    // What the page's fields show: a field with a control as the control
    // shows it (a block's lines with CR LF, a byte without a character as its
    // mark), every other field as stored. The row and the items are not
    // kept here: the table holds the lines.
    Document &working() { return m_working; }
    const Document &working() const { return m_working; }
    // The fields as the page showed them after its last read, save or
    // reset, with the row and the items as read or written then (empty for
    // a document not stored).
    const Document &baseline() const { return m_baseline; }

    // The document stands in its year index.
    bool isStored() const { return m_bStored != 0; }

    // --- State ----------------------------------------------------------------------
    // Clears the page for a new document; with setDefaults takes today's
    // date, the next number and the last staff name.
    void newDocument(bool setDefaults, bool scrollTop);
    // The fields as they now show become the baseline (read, saved or reset).
    void takeBaseline();
    // The page's unsaved changes: a field whose edit counts, or the lines,
    // changed since the baseline. A locked document is never modified,
    // but for what was typed before a save found it held elsewhere.
    bool isModified();
    // Counts the page as changed (or not) whatever its fields say, until the
    // next baseline.
    void setModified(bool modified) { m_bModified = modified; }
    // The 提出 state its management label shows.
    bool isSubmitted() const override;
    // The management labels (the 提出 state among them).
    CManageLabels &manageLabels() { return m_manageLabels; }
    // Submitted or held by another computer: nothing on the page changes.
    bool isLocked() const { return isSubmitted() || m_bWorking != 0; }
    // Read-only (customer, pickers, save) while submitted unless `always`.
    void setEditState(bool always);

    // The key of the stored document, as the baseline shows it.
    QString baselineYear() const { return m_baseline.year; }
    QString baselineNumber() const { return m_baseline.number; }
    // What the page holds as stored: its key, the row it last loaded or saved
    // there, and the rows its saves that ended "not known" may have written.
    // A save replaces, and every other step on the stored row (管理, 提出, a
    // conversion, a preview) writes or reads, only a row that is still one
    // of these, compared under the index lock (DocStoredState).
    DocStoredState storedState() const;
    // The same for a step that reads the stored row: none (anything stands)
    // while another computer holds the document, whose edits it may have
    // saved since.
    std::optional<DocStoredState> readingOwner() const;

    // --- Storage --------------------------------------------------------------------
    // Loads a stored document into the page (after a reset) and takes its
    // block; false when it was not found or could not be read. `status`,
    // when given, receives the load's: Failed has been said by the store;
    // Busy and RowMissing are the caller's to say.
    bool readDocument(const QString &year, const QString &number, DocLoadStatus *status = nullptr);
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
    // source (Done); anything else (a busy or unreadable source, no pair free
    // for the rounding row) leaves the page reset. The caller has asked to
    // save. `owner`: the source page's stored state (loadDocument); a row at
    // the number that is not the source page's own is Taken, said here.
    // `taken` names the control characters the new document left out: the
    // caller says so once the page shows.
    StoredConversion convertFrom(const DocKind &source, const QString &year, const QString &number,
                                 const DocStoredState *owner, sjis::ControlsTakenOut &taken);

    // The receipt page's fill from an invoice payment (CDlgReceiptEX); false
    // (said) when it was refused. Other pages take none. The control
    // characters it left out are named in `taken` for the caller to say once
    // the page shows; without it, the fill says so itself.
    virtual bool insertSeikyuData(const ReceiptSource &, sjis::ControlsTakenOut * = nullptr) { return false; }

    // --- The line-item part -------------------------------------------------------
    // The kind's line items: the item table, its totals and captions, the
    // fold of the input block, the history (on the receipt page a part
    // without a table, which does nothing).
    CPageItems &items() const { return *m_items; }

    // Whether a command button of the page has its dialog (a conversion's
    // target page not built leaves it disabled).
    bool isCommandAvailable(int id) const;

    // What the item table and the field edits ask.
    bool isHeldElsewhere() const override { return m_bWorking != 0; }
    QString workingComputer() const override { return m_strWorkingPC; }
    bool isBlockNotTaken() const override { return m_bWorking != 0 && m_bBlockFailed; }
    void selectHonorific(const QString &prefix) override;
    void openFieldPicker(int control) override;

    // --- What the kind's parts ask ------------------------------------------------
    // The kind's part of that class; null when its row names none.
    template <class Part>
    Part *part() const
    {
        for (const auto &p : m_parts)
            if (auto *found = dynamic_cast<Part *>(p.get()))
                return found;
        return nullptr;
    }
    // The document as a save would store it: the working document's fields,
    // each one the page still shows as the baseline does as it is stored, and
    // the table's lines.
    void fillDocument(Document &d);
    CEditorHost *host() const;
    // The 作業中 box naming the computer that holds the document (or saying
    // that its own block could not be taken).
    void showHeldBox();
    // A field check is saying something: the checks of other fields wait.
    bool isCheckingField() const { return m_bCheckingField; }
    void setCheckingField(bool checking) { m_bCheckingField = checking; }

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
    // A command of the kind's own page (PageCommand::Own) that none of its
    // parts takes.
    virtual void runOwnCommand(const CommandButton &) {}
    bool OnInitDialog() override;
    void OnSize(int cx, int cy) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    // A field of the kind's column table that the page holds, and the
    // control that shows it (0: none).
    struct PageField {
        const DocColumnField *field;
        int control;
    };
    // The field shows what the baseline showed.
    bool isShownAsBefore(const DocColumnField &field) const;

    void makeFieldEdits();
    void bindFields();
    void lockChoices();
    void connectCommands();
    void runCommand(const CommandButton &button);
    void setUpLooks();
    // The defaults the view copied in: tax rate, roundings, tax mode, date notation.
    void takeDefaults();
    void notifyParts(PageShown shown);

    // The pickers of the input block.
    void pickFieldSubject(const CommandButton &button);
    void pickFieldCustomer(const CommandButton &button);
    void pickFieldDate(const CommandButton &button);
    void pickFieldItem(int control);

    // A block field's text refused where it was typed (a TAB, or "<>" that
    // would read back as a line break); false after the message.
    bool checkBlockFields();

    // Storage.
    // The number a new document is offered; "" when none can be drawn.
    QString proposedNumber() const;
    // The fields of a document into the working document, as the page shows them.
    void showDocument(const Document &d);
    // A loaded (or kept) stored document on the page, not yet its block.
    void showStored(const Document &d);
    // The document as its stored row reads, with the items as read or
    // written (a new document of the kind when none is stored).
    Document storedDocument() const;
    void enableConversions();
    // Takes the document's block; another computer's makes the page read-only.
    void takeBlock();
    // The page as held by another computer (`holder`) or not: 同期, the
    // 作業中 mark, the tax radios and the lock follow.
    void showHeld(bool elsewhere, const QString &holder);
    // Header fields, discount and table closed while the document is locked.
    void applyLock();
    // A converted or copied document on the page, unsaved.
    void showFilled(const Document &d);

    const EditorKind &m_kind;
    // The fields of the column table the page holds: all but a whole column
    // that its parts make (the order's columns 0 and 13), which a save
    // writes from the parts the page shows.
    QList<PageField> m_fields;
    Document m_working;
    Document m_baseline;
    // The kind's parts, in the order of its row; the line items among them
    // (a page without items has a part that has none).
    std::vector<std::unique_ptr<CPagePart>> m_parts;
    CPageItems *m_items = nullptr;
    bool m_bModified = false;      // a change was made that the fields do not show
    bool m_bUnsavedExtras = false; // remarks or conditions changed but not stored
    bool m_bCheckingField = false;
    int m_bStored = 0;             // 1: the document stands in its year index
    // Rows that this page's saves since its last load or save may have
    // written (they ended "not known"): its own, as its stored row is.
    QList<DocRowAt> m_unsureRows;
    int m_bWorking = 0;            // 1: another computer holds the open document
    QString m_strWorkingPC;        // ... and its name
    bool m_bBlockFailed = false;   // read-only as held: its block could not be taken
    // Held found by a save of typed changes: they stay a change until the
    // next baseline.
    bool m_bTypedWhenHeld = false;
    Defaults m_defaults;
    CManageLabels m_manageLabels{*this};
    CHeaderChecks m_headerChecks{*this};
};
