#pragma once
// A small editor page for the table tests: a line-item table in the place of
// list view IDC_ITEM_TABLE, the eleven figures of the totals (the tax rate, the
// discount and the six results in edits, bound by data exchange), the undo
// and redo buttons IDC_UNDO "戻" and IDC_REDO "進" run as the editors run them, and
// the answers to the table's questions (submitted, held elsewhere). The pickers its
// cells open are the row the test gives (kNoCellPickers: none).

#include "controls/tabletwinsnm.h"
#include "model/tablemessages.h"
#include "platform/win/dialogbase.h"
#include "platform/win/dialogtemplate.h"
#include "resources/ids/editorpagecontrols.h"

#include <QCoreApplication>
#include <QtTest>

inline resources::DialogTemplate tableOwnerTemplate()
{
    const QString text = QStringLiteral(
        "dialog 9001 \"\"\n"
        "size 540 300\n"
        "font \"MS UI Gothic\" 9\n"
        "style child visible\n"
        "1001 edit \"\" 4 4 40 12\n"       // tax rate
        "1002 edit \"\" 48 4 40 12\n"      // rounding discount
        "1003 edit \"\" 92 4 50 12 readonly\n"    // amount after discount
        "1004 edit \"\" 146 4 50 12 readonly\n"   // cost total
        "1005 edit \"\" 200 4 40 12 readonly\n"   // margin
        "1006 edit \"\" 244 4 50 12 readonly\n"   // subtotal
        "1007 edit \"\" 298 4 50 12 readonly\n"   // tax
        "1008 edit \"\" 352 4 50 12 readonly\n"   // total with tax
        "1300 button \"戻\" 420 4 30 14 disabled\n"
        "1301 button \"進\" 454 4 30 14 disabled\n"
        "1172 listview \"\" 4 22 444 274 ownerdata\n");
    resources::DialogTemplate t;
    QString error;
    if (!resources::DialogTemplate::parse(text, &t, &error))
        qFatal("table owner template: %s", qPrintable(error));
    return t;
}

// A table whose cells open no picker: its keypad, units and catalogue do nothing.
inline const CellPickers kNoCellPickers{};

class TableOwnerPage : public CDialogBase, public CTableTwinOwner
{
public:
    // The figures' edits of the template above (the buttons and the table
    // have the editor pages' numbers and names).
    static constexpr int kTaxRate = 1001;
    static constexpr int kDiscount = 1002;
    static constexpr int kAfterDiscount = 1003;
    static constexpr int kCostTotal = 1004;
    static constexpr int kMargin = 1005;
    static constexpr int kSubtotal = 1006;
    static constexpr int kTax = 1007;
    static constexpr int kTotal = 1008;

    explicit TableOwnerPage(const CellPickers &pickers, char kind = 'S', int printDirection = 0)
        : CDialogBase(tableOwnerTemplate())
    {
        bindText(kTaxRate, &m_strTaxRate);
        bindText(kDiscount, &m_strDiscount);
        bindText(kAfterDiscount, &m_strAfterDiscount);
        bindText(kCostTotal, &m_strCostTotal);
        bindText(kMargin, &m_strMargin);
        bindText(kSubtotal, &m_strSubtotal);
        bindText(kTax, &m_strTax);
        bindText(kTotal, &m_strTotal);
        table = replaceItem<CTableTwinSNM>(IDC_ITEM_TABLE, pickers);
        table->setHowClass(kind);
        table->setUpRows(printDirection);
        TotalsPointers p;
        p.lineRounding = &m_nLineRound;
        p.costTotal = &m_strCostTotal;
        p.margin = &m_strMargin;
        p.subtotal = &m_strSubtotal;
        p.taxMode = &m_nTaxMode;
        if (kind != 'D') {
            p.taxRounding = &m_nTaxRound;
            p.taxRate = &m_strTaxRate;
            p.afterDiscount = &m_strAfterDiscount;
            p.tax = &m_strTax;
            p.totalWithTax = &m_strTotal;
            p.discount = &m_strDiscount;
        }
        table->setTotalsBinding(p);

        onMessage(UM_UNDO_SAVED, [this](quintptr, qintptr) {
            messages << UM_UNDO_SAVED;
            enableItem(IDC_UNDO, true);
        });
        onMessage(UM_REDO_CLEARED, [this](quintptr, qintptr) {
            messages << UM_REDO_CLEARED;
            enableItem(IDC_REDO, false);
        });
        onMessage(UM_KEY_UNDO, [this](quintptr, qintptr) {
            messages << UM_KEY_UNDO;
            if (isItemEnabled(IDC_UNDO))
                OnUndo();
        });
        onMessage(UM_KEY_REDO, [this](quintptr, qintptr) {
            messages << UM_KEY_REDO;
            if (isItemEnabled(IDC_REDO))
                OnRedo();
        });
        onCommand(IDC_UNDO, [this] { OnUndo(); });
        onCommand(IDC_REDO, [this] { OnRedo(); });
    }

    // Shown on the offscreen screen, with the snapshot an editor takes when
    // its page is shown.
    void showPage()
    {
        Create(nullptr);
        resize(900, 560);
        show();
        table->RefreshSaveUndo(false);
        deliver();
        messages.clear();
    }

    // The posted messages arrive (they would after the current event).
    void deliver() { QCoreApplication::sendPostedEvents(this); }

    void OnUndo()
    {
        table->EndCellEdit();
        const bool more = table->Undo();
        table->CalcTotals();
        enableItem(IDC_UNDO, more);
        enableItem(IDC_REDO, true);
        table->SetTableFocus();
    }
    void OnRedo()
    {
        table->EndCellEdit();
        const bool more = table->Redo();
        table->CalcTotals();
        enableItem(IDC_REDO, more);
        enableItem(IDC_UNDO, true);
        table->SetTableFocus();
    }

    bool isSubmitted() const override { return submitted; }
    bool isHeldElsewhere() const override { return held; }

    CTableTwinSNM *table = nullptr;
    bool submitted = false;
    bool held = false;
    QList<unsigned> messages;

    int m_nLineRound = 0;
    int m_nTaxRound = 0;
    int m_nTaxMode = 1;
    QString m_strTaxRate = QStringLiteral("10");
    QString m_strDiscount;
    QString m_strAfterDiscount, m_strCostTotal, m_strMargin, m_strSubtotal, m_strTax, m_strTotal;
};
