#pragma once
// The recall lists (template 156): one year's index of one document kind,
// from the shared data store or from this computer's personal folder,
// sortable by its visible columns; the user takes a row and the caller
// copies from it.
//
// CCallListBase is what every recall list shares: the kind folder and year
// it lists (the year combo, the two folder radios), loading the rows through
// the store's index reader, sorting, taking a row (コピー実行, its context
// command, a double click, Enter) and closing. A twin tells its columns,
// the cells of a row, how it compares a column, its own sort direction and
// what it checks before a row is taken. CDlgCallList offers any kind's
// documents to the editors' copy command.
//
// Enter takes the selected row as コピー実行 does; without a selected row it
// does nothing, so the dialog never ends as if a row had been taken. The
// year combo selects the year the list shows. The index is read under its
// lock; the number of a taken row is checked before any path is built.

#include "store/dockind.h"
#include "store/document.h"
#include "store/indexrow.h"

#include "platform/win/dialogbase.h"

#include <QHash>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class CListCtrl;
class QKeyEvent;

class CCallListBase : public CDialogBase
{
    Q_OBJECT
public:
    // The context menu's only command, "コピー実行".
    enum Command { ID_CALL_COPY = 32852 };

    // Read after IDOK: the folder and year listed and the row taken.
    QString m_strKindName;
    QString m_strFolder;
    QString m_strYear;
    QString m_strEraYear;
    const IndexRow &chosenRow() const { return m_chosen; }

    // The years of the folder into the combo; the current year is listed.
    void loadYears();
    // The rows of m_strFolder's index of m_strYear; -1 when it cannot be read.
    int loadList();
    void resetSortHeader();
    // Sorts by a visible column (a header click); others are ignored.
    void sortList(int column);
    // Takes the selected row (コピー実行, its command, a double click, Enter).
    void OnBnClickedButtonCopy();
    // The list's rows as shown, for the tests and the twins.
    int rowCount() const { return int(m_rows.size()); }
    QString cellText(int row, int column) const;

protected:
    explicit CCallListBase(QWidget *parent);

    struct Column {
        QString caption;
        int width;
        int format;     // LVCFMT_*
        QString fits;   // a cell text the column shows whole (the screen's
                        // fonts are wider than the template's)
    };
    struct Row {
        IndexRow index;
        QStringList cells;  // one per column
        QStringList keys;   // one per sortable column
    };

    // --- what a twin tells -----------------------------------------------------
    virtual const DocKind &listKind() const = 0;
    virtual QList<Column> columns() const = 0;
    virtual int sortableColumns() const = 0;
    // The cells and keys of index row `index` (from 0) of a file of `lines` rows.
    virtual Row makeRow(const IndexRow &row, int index, int lines) const = 0;
    // <0, 0, >0 for the keys of a column, ascending.
    virtual int compareKeys(int column, const QString &a, const QString &b) const;
    // The process-wide sort direction of this list: 1 descending.
    virtual int &sortDirection() const = 0;
    // Fills the results from the row about to be taken; false keeps the
    // dialog open (the twin has said why).
    virtual bool takeRow(const Row &row) = 0;
    // The texts that follow the folder: the window caption and the note 1195.
    virtual QString folderCaption(bool personal) const = 0;
    virtual QString folderNote(bool personal) const = 0;
    virtual QString openingNote() const = 0;
    virtual QString toolTipText() const = 0;

    bool OnInitDialog() override;
    void OnSize(int cx, int cy) override;
    bool PreTranslateKey(QKeyEvent *event) override;

    // A field of a row of the listed kind as stored; "" for one its rows do
    // not hold.
    QString rowField(const IndexRow &row, DocField field, int slot = -1) const;

    // Compares keys by their leading integers, as the date and amount columns.
    static int compareLeadingInts(const QString &a, const QString &b);
    // Compares keys as text in the user's locale's order.
    static int compareText(const QString &a, const QString &b);

private:
    void OnCbnSelchangeComboYear();
    void OnBnClickedRadioPersonal();
    void OnBnClickedRadioShared();
    void OnNMRClickList();
    void switchFolder(bool personal);
    void showRows();
    int selectedRow() const;

    CListCtrl *m_list = nullptr;
    QList<Row> m_rows;
    IndexRow m_chosen;
    int m_nSortColumn = 1;
    QSize m_startSize;
    QRect m_listRect, m_noteRect;
    QHash<int, QRect> m_buttonRects;
};

// The document recall list of the editors' copy command.
class CDlgCallList : public CCallListBase
{
    Q_OBJECT
public:
    explicit CDlgCallList(QWidget *parent = nullptr);

    // Input: the kind offered, 0 invoice, 1 delivery slip, 2 estimate,
    // 3 statement, 4 order.
    int m_nSource = 0;
    // The kind letter of a source number; 0 for any other number.
    static QChar sourceLetter(int source);
    // The source number of a kind letter; -1 for a kind not offered.
    static int sourceOf(QChar letter);

    // Results, filled when a row is taken.
    QString m_strNo;
    QString m_strClient;
    QString m_strSubject;
    QString m_strRemarks;
    QString m_strMemo;
    QString m_strCond1, m_strCond2, m_strCond3, m_strCond4;
    QString m_strDiscount;
    int m_nTaxMode = 0;
    QString m_strHonor;
    QString m_strSign;
    QString m_strAmount;

    // The item file of the row taken: folder, year, number and the kind's
    // extension; "" for a kind without item files.
    QString itemFilePath() const;

protected:
    const DocKind &listKind() const override;
    QList<Column> columns() const override;
    int sortableColumns() const override { return 4; }
    Row makeRow(const IndexRow &row, int index, int lines) const override;
    int &sortDirection() const override;
    bool takeRow(const Row &row) override;
    QString folderCaption(bool personal) const override;
    QString folderNote(bool personal) const override;
    QString openingNote() const override;
    QString toolTipText() const override;

private:
    // A statement's reference as its row holds it: the kind, then the number.
    QString reference(const IndexRow &row) const;
};
