#pragma once
// The line-item part of an editor page: what the page of a kind with items
// (DocKind::hasLineItems) takes in. It owns the item table (1172) and the
// discount edit, binds the totals the table computes to the page's figures,
// writes the captions that follow the tax mode, slides the input block away
// and back (the fold), and serves the table's buttons: subtotal, undo and
// redo, the cell direction and the tax radios.
//
// CPageItems is what the page asks of its items; as it is, it is the part
// of a page without items (the receipt): there is no table, nothing to show,
// fold or total. CLineItemPart is the part with the table. The figures of
// the totals are fields of the page's working document; the tax caption and
// the total with tax, which are shown only, are the part's own.

#include "editors/common/pagepart.h"
#include "store/itemfile.h"

#include "platform/win/dialogbase.h"

#include <QHash>
#include <QList>
#include <QRect>

class CEditorPage;
class CMyEditNebiki;
class CSXButton;
class CTableTwinSNM;

class CPageItems : public CPagePart
{
public:
    explicit CPageItems(CEditorPage &page) : CPagePart(page) {}

    // The item table; null without items.
    virtual CTableTwinSNM *table() const { return nullptr; }
    // Records the layout the fold works from (at the template's size).
    virtual void captureLayout() {}

    // --- the document's items and totals ---------------------------------------
    // The figures "0" (before the captions, so that the mode without tax
    // leaves "別途必要" in the tax figure).
    virtual void resetTotals() {}
    // The captions that follow the tax mode: 1151, 1152, 1259, the amount
    // column's heading, and the tax figure of the mode without tax.
    virtual void setTaxLabels() {}
    // Every cell blank, the history cleared; scrolled to the top when asked.
    virtual void clear(bool /*scrollTop*/) {}
    // The lines of an item file into the table (rows it does not name stay).
    virtual void show(const QList<DocItemRow> & /*items*/) {}
    // The rows worth storing.
    virtual QList<DocItemRow> rows() const { return {}; }
    // Recomputes every amount and the totals.
    virtual void recalc() {}
    // Pairs of the table.
    virtual int pairs() const { return 0; }
    // The labels the totals write.
    virtual QList<int> figureLabels() const { return {}; }

    // --- the page's state ---------------------------------------------------------------
    // An open cell edit committed.
    virtual void endEdit() {}
    // As the document now stands: an open edit ended, nothing selected, not changed.
    virtual void markUnchanged() {}
    // The table changed since; `endEdit` commits an open cell edit first.
    virtual bool isModified(bool /*endEdit*/) { return false; }
    // The keys go to the table (to its cell edit while a cell is edited).
    virtual void focus() {}
    // A click on the page itself.
    virtual void pageClicked() {}
    // After a save: what was undone stays undone.
    virtual void clearRedo() {}
    // A fresh undo base, before the page is shown.
    virtual void refreshSaveUndo() {}

    // --- the fold ----------------------------------------------------------------------
    virtual bool isFolded() const { return false; }
    virtual void fold() {}
    virtual void unfold() {}
    virtual void resized() {}
};

class CLineItemPart : public CPageItems
{
public:
    explicit CLineItemPart(CEditorPage &page);
    // The table and the discount edit setUp puts in the page, for the page
    // to make where its template is read.
    static CDialogBase::ControlClasses controlClasses(const DocKind &doc);

    CTableTwinSNM *table() const override { return m_table; }
    // Made once, in the page's OnInitDialog: the table, the totals and their
    // looks, the captions of the page's tax mode.
    void setUp() override;
    void captureLayout() override;

    void resetTotals() override;
    void setTaxLabels() override;
    void clear(bool scrollTop) override;
    void show(const QList<DocItemRow> &items) override;
    QList<DocItemRow> rows() const override;
    void recalc() override;
    int pairs() const override;
    QList<int> figureLabels() const override { return m_figureLabels; }

    void endEdit() override;
    void markUnchanged() override;
    bool isModified(bool endEdit) override;
    // The table, 戻 and 進 follow the page's lock.
    void applyLock() override;
    void focus() override;
    void pageClicked() override;
    void clearRedo() override;
    void refreshSaveUndo() override;

    bool isFolded() const override { return m_bFolded; }
    void fold() override;
    void unfold() override;
    void resized() override;

private:
    void bindTotals();
    void setUpLooks();
    void placeLowerBand(int d);
    void showInputBlock(bool show);
    bool folds() const;

    void OnBnClickedButtonFold();
    void OnBnClickedButtonArrow();
    void OnBnClickedRadioTax(int id);
    void OnBnClickedButtonUndo();
    void OnBnClickedButtonRedo();
    void stepHistory(bool redo);
    // 戻 and 進 as the history and the page's lock allow.
    void showHistory();
    void OnBnClickedButtonSubtotal();

    CTableTwinSNM *m_table = nullptr;
    CMyEditNebiki *m_editDiscount = nullptr;
    QList<int> m_figureLabels;
    bool m_bFolded = false;
    bool m_bLocked = false;         // the page's lock as 戻 and 進 last followed it
    bool m_bLayoutCaptured = false;
    QHash<int, QRect> m_lowerBand;  // the lower band's places at the template's size
    QRect m_rcTable;                // the table's place at the template's size
    int m_nTableBottomMargin = 0;   // the table's bottom keeps this distance from the page's
    QString m_strTaxCaption;        // 1151
    QString m_strTotal;             // 1200: the total with tax
};
