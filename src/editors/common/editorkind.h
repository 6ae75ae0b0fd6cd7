#pragma once
// What the editor page of a kind adds to the kind's own facts (DocKind) and
// to its column table (doccolumns.h): the field edits and buttons its
// template holds, its management labels, its tax captions, words, colours,
// fonts, bitmaps and tooltips. One page class reads this table; the pages
// with the system's names (CDlgSeikyuEX ...) only choose their row.

#include "editors/common/pagepart.h"
#include "render/printpost.h"
#include "store/dockind.h"
#include "store/document.h"

#include <QChar>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

// The class of a header field's edit: its row of the picker edit
// (fieldedits.h).
enum class FieldEditClass {
    Number,     // the document number
    Year,       // the year
    Date,       // the issue date: the date picker on a click
    DueDate,    // the invoice's due date: the date picker on a double click
    Customer,   // the customer and its picker
    Subject,    // the subject: the phrase list
    Staff,      // the staff and its picker
    ItemText,   // the statement item (its picker and phrase list)
};

struct FieldEdit {
    int control;
    FieldEditClass edit;
    int yearControl = 0;     // Date: the year edit it writes the picked year into
    QString label = {};      // Date, DueDate: the label of the date picker
};

// A field that is cut to its byte limit when it is left.
struct ByteLimit {
    int control;
    int bytes;
};

// What a button of the page does.
enum class PageCommand {
    Save, New, List, Manage, Preview, Cover, Sync, Job, Remarks, Copy,
    SubjectPicker,    // the phrase picker of `field`
    CustomerPicker,   // the customer picker of `field`
    DatePicker,       // the date picker of `field` (a typed free text, read up to its date)
    Conditions,       // the estimate's and the order's conditions sub-dialog
    PartyPicker,      // the order's party picker: a customer into the PartyBlock (the order's part)
    MakeInvoice,      // the conversion into an invoice
    MakeDelivery,     // ... into a delivery slip
    Submit,           // the statement's 提出 chooser
    ItemPicker,       // the statement item's phrase picker of `field`
    MakeReceipt,      // the invoice's receipt from its payment (1288; the invoice's part)
    Own,              // a command of one of the kind's parts or of its own page class
                      // (CEditorPage::runOwnCommand)
};

// A copy-source radio and the kind of the stored documents it copies from.
struct CopySource {
    int radio;
    QChar letter;
};

struct CommandButton {
    int id;
    PageCommand command;
    int field = 0;           // the pickers: the field they fill
    QString label = {};      // DatePicker: the label of the picker
};

// How a management label shows its ManageInfo slot after a load.
enum class ManageShow {
    AsStored,
    DashWhenEmpty,   // "-" for an empty slot
    Booked,          // "計上" for "1", else "-"
    Amount,          // after a load as DashWhenEmpty; after the management
                     // dialog the slot when its leading number is 1 or more, else "0"
    Mark,            // the label's mark text for "1", else nothing
};

struct ManageLabel {
    int id;          // the value label
    int slot;        // its ManageInfo slot
    ManageShow show;
    QString mark = {};  // ManageShow::Mark: "請求書作成済" ...
};

// The captions that follow one TaxMode. A null text leaves its control as
// it is.
struct TaxLabels {
    QString taxCaption = {};     // 1151: "%1" the rate
    QString amountHeader = {};   // the amount column of the item table
    QString sumCaption = {};     // 1152
    QString totalCaption = {};   // 1259
    QString taxText = {};        // 1150
};

// The entries of a combo box of the template.
struct ComboItems {
    int control;
    QStringList items;
};

struct ButtonBitmap {
    int button;
    int bitmap;
    int cx, cy;
    QColor key;
};

struct ToolTip {
    int id;
    QString text;
};

struct EditorKind {
    // A row names what differs from these defaults.
    const DocKind &doc;
    // Its place in the page view: the editor on an even page, its list on
    // the next (the list page's own row names it too; its List button shows
    // it). Its dialog template and its menu command "… 新規作成".
    int editorPage;
    int listPage;
    int editorTemplate;
    int newCommand;
    QColor pageColour;
    bool setsOwnCaption = false;     // the page names its own form in group box 1075 (orders)
    QString word;                    // "請求": "請求No", "請求年度"
    QString numberFieldWord = {};    // the number field's checks name it so; empty: numberWord() ("書類No": orders)
    QString yearFieldWord = {};      // the year field's check names it so; empty: yearWord() ("書類年度": statements)
    QString questionNumberWord = {}; // the save-first question names the number so; empty: numberWord()
    // The parts the page takes in (pagepart.h), in the order it asks them.
    QList<PagePartRow> parts = {};

    // Fields and buttons of its template.
    QList<FieldEdit> fieldEdits = {};    // in the order they are made (the year before its dates)
    QList<ComboItems> combos = {};
    QList<ByteLimit> byteLimits = {};
    QList<int> imeOnFocus = {};          // edits that turn the input method on when entered
    bool subjectWarnsSubmitted = false;  // the estimate's subject warns when it gets the focus
    bool fullWidthThree = true;          // "３桁以上..." (the invoice writes "3桁")
    bool numberByCharacters = false;     // the number field counts characters and takes ""
                                         // (the statement's; its save refuses "")
    QList<CommandButton> commands = {};
    QList<int> taxRadios = {};           // in TaxMode order
    QList<CopySource> copySources = {};  // in template order
    bool copyAfterSave = false;          // the copy stays open after a save until the page is reset
                                         // (the statement's); else the first save closes it
    int ownCopyRadio = 0;                // selected at start-up
    // The kind's own copy of a picked document (the statement's); null:
    // copyDocumentInto. It names in `taken` the control characters it took out.
    void (*ownCopy)(const Document &source, Document &target, sjis::ControlsTakenOut *taken) = nullptr;
    QList<int> conversionButtons = {};   // disabled for a new document

    // Management labels.
    QList<int> manageCaptions = {};       // enabled for a stored document
    QList<ManageLabel> manageLabels = {}; // filled by a load, emptied by a reset
    QList<int> madeSlots = {};            // a "1" in one of them disables the conversions
    int rejectSlot = -1;                  // "却下" there disables them too and clears the marks; -1 none
    QString newSubmitState = {};          // 提出 as a new document shows it (the statement: "まだ")
    int envelopeMark = kEnclosureDocuments;   // the mark its management dialog's envelope opens with

    // The totals: the captions by TaxMode 0, 1, ..., the last entry for any
    // other mode; the amount's font size in tenths of a point.
    QList<TaxLabels> taxLabels = {};
    int amountPoints = 120;

    // Looks and layout.
    QList<int> valueLabels = {};          // purple
    QList<int> smallFont = {};            // the 9-point font
    QList<int> inputBlock = {};           // hidden while the page is folded; empty: the page does not fold
    int foldDistance = 200;               // the last step of the fold, in pixels
    QList<int> foldSteps = {};            // the steps before it; empty: 0, 10, ... 60
    int totalsLag = 4;                    // the totals end this much lower than the buttons
    QList<ButtonBitmap> bitmaps = {};
    QList<ToolTip> toolTips = {};

    // "見積No", "見積年度".
    QString numberWord() const { return word + QStringLiteral("No"); }
    QString numberFieldName() const { return numberFieldWord.isEmpty() ? numberWord() : numberFieldWord; }
    QString yearWord() const { return word + QStringLiteral("年度"); }
    QString yearFieldName() const { return yearFieldWord.isEmpty() ? yearWord() : yearFieldWord; }
    QString questionNumberName() const { return questionNumberWord.isEmpty() ? numberWord() : questionNumberWord; }
    // Its tax radios offer "税抜き".
    bool hasNoTaxMode() const;
    // The button of a command; 0 when the page has none.
    int commandButton(PageCommand command) const;
    // The copy-source radios, in template order.
    QList<int> copyRadios() const;
};

// The description of the editor of a kind letter (S, N, M, D, R, O).
const EditorKind &editorKind(QChar letter);
