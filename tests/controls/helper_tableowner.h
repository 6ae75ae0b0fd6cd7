#pragma once
// A small editor page for the table tests: a line-item table in the place of
// list view 1172, the eleven figures of the totals (the tax rate, the
// discount and the six results in edits, bound by data exchange), the undo
// and redo buttons 1300 "戻" and 1301 "進" run as the editors run them, and
// the answers to the table's questions (submitted, held elsewhere).

#include "controls/tabletwinsnm.h"
#include "model/tablemessages.h"
#include "platform/win/dialogbase.h"
#include "platform/win/dialogtemplate.h"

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

class TableOwnerPage : public CDialogBase, public CTableTwinOwner
{
public:
    explicit TableOwnerPage(char kind = 'S', int printDirection = 0) : CDialogBase(tableOwnerTemplate())
    {
        bindText(1001, &m_strTaxRate);
        bindText(1002, &m_strDiscount);
        bindText(1003, &m_strAfterDiscount);
        bindText(1004, &m_strCostTotal);
        bindText(1005, &m_strMargin);
        bindText(1006, &m_strSubtotal);
        bindText(1007, &m_strTax);
        bindText(1008, &m_strTotal);
        table = replaceItem<CTableTwinSNM>(1172);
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
            enableItem(1300, true);
        });
        onMessage(UM_REDO_CLEARED, [this](quintptr, qintptr) {
            messages << UM_REDO_CLEARED;
            enableItem(1301, false);
        });
        onMessage(UM_KEY_UNDO, [this](quintptr, qintptr) {
            messages << UM_KEY_UNDO;
            if (isItemEnabled(1300))
                OnUndo();
        });
        onMessage(UM_KEY_REDO, [this](quintptr, qintptr) {
            messages << UM_KEY_REDO;
            if (isItemEnabled(1301))
                OnRedo();
        });
        onCommand(1300, [this] { OnUndo(); });
        onCommand(1301, [this] { OnRedo(); });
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
        enableItem(1300, more);
        enableItem(1301, true);
        table->SetTableFocus();
    }
    void OnRedo()
    {
        table->EndCellEdit();
        const bool more = table->Redo();
        table->CalcTotals();
        enableItem(1301, more);
        enableItem(1300, true);
        table->SetTableFocus();
    }

    bool isSubmitted(char) override { return submitted; }
    bool isHeldElsewhere() override { return held; }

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
