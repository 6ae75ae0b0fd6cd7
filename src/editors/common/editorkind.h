#pragma once
// What the editor page of a kind adds to the kind's own facts (DocKind):
// the controls its template holds, its management labels, its words,
// colours, fonts and tooltips. One page class reads this table; the pages
// with the system's names (CDlgSeikyuEX ...) only choose their row.

#include "store/dockind.h"

#include <QChar>
#include <QColor>
#include <QList>
#include <QString>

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
    QString mark;    // ManageShow::Mark: "請求書作成済" ...
};

// A slot that a save fills when it is empty.
struct ManageDefault {
    int slot;
    QString text;
};

struct EditorKind {
    const DocKind &doc;
    QColor pageColour;
    bool hasNoTaxMode;       // radio 1237 "税抜き"; caption 1259 follows the tax mode
    bool setsOwnCaption;     // the page names its own form in group box 1075 (orders)
    // The page opens, saves and moves its documents in the year index (the
    // document-row kinds as they come: invoices, delivery slips, estimates).
    bool storesDocuments;

    // Words.
    QString word;            // "請求": "請求No", "請求年度", "請求No.%1 を保存しました。"
    QString stem;            // "Seikyu": the load's message title "readSeikyuMDB"

    // Fields and buttons of its template.
    int subjectPicker;           // 1097, the estimate's 1099
    bool hasConditions;          // the estimate's 1097 and its four DocConditions
    bool hasDueDate;             // the invoice's 支払期限 1324 with its picker 1325
    bool subjectWarnsSubmitted;  // the estimate's subject warns when it gets the focus
    bool fullWidthThree;         // "３桁以上..." (the invoice writes "3桁")
    bool titledSubmitRefusal;    // the invoice's save refusal has its own caption
    QList<int> taxRadios;        // in TaxMode order
    QList<int> copyRadios;
    int ownCopyRadio;            // selected at start-up
    QList<int> conversionButtons;    // disabled for a new document

    // Management labels.
    QList<int> manageCaptions;       // enabled for a stored document
    QList<ManageLabel> manageLabels; // filled by a load, emptied by a reset
    QList<ManageDefault> manageDefaults;
    QList<int> madeSlots;            // a "1" in one of them disables the conversions
    int rejectSlot;                  // "却下" there disables them too and clears the marks; -1 none

    // Looks and layout.
    QList<int> valueLabels;          // purple
    QList<int> smallFont;            // the 9-point font
    QList<int> inputBlock;           // hidden while the page is folded
    int foldDistance;                // the last step of the fold, in pixels
    int totalsLag;                   // the totals end this much lower than the buttons
    bool coverBitmap;                // 1132 "表紙" carries the preview bitmap
    QString copyTip;                 // tooltip of 1048 and its radios
    QString conditionsTip;           // tooltip of 1097 on the estimate

    // "見積No", "見積年度".
    QString numberWord() const { return word + QStringLiteral("No"); }
    QString yearWord() const { return word + QStringLiteral("年度"); }
};

// The description of the editor of a kind letter (S, N, M, D, R, O).
const EditorKind &editorKind(QChar letter);
