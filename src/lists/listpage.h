#pragma once
// The six list pages: one class driven by the kind's table (listkinds.h).
// The pages themselves (CDlgMgSeikyuE ...) are thin classes with the
// system's names; the page view creates, sizes, shows and hides them and
// tells them when they are shown (OnShowWindow).

#include "lists/listkinds.h"
#include "lists/listsearch.h"
#include "render/printmg.h"
#include "platform/win/dialogbase.h"
#include "store/docstore.h"
#include "store/dockind.h"

#include <QColor>
#include <QList>

#include <functional>

class CColorHeader;
class CMyListCtrl;

// What the list page of a kind adds to the kind's own facts (DocKind).
struct ListKind {
    const DocKind &doc;
    int listPage;             // its page of the page view: the one after its editor's
    int listTemplate;         // its dialog template
    int listCommand;          // its menu command "… リスト"
    QColor pageColour;
    // Its list print: the heading before the caption ("請求書  "), the print
    // job's name and the pages.
    QString printHeading;
    QString printName;
    const ListPrintLayout &printLayout;
    const ListKindSpec &spec() const { return listSpec(doc.letter); }
};

const ListKind &listKind(QChar letter);

// What the page asks of the page view: its kind's editor.
struct ListPageHost {
    // Failed: the list says that the row could not be read; FailedTold: the
    // store has said why already (its box), and the list says nothing more.
    enum Open { Opened, Failed, FailedTold, Stayed };
    // Resets the kind's editor (after its save question) and reads the
    // document into it; Opened shows the editor. Stayed: the user kept the
    // editor's unsaved document.
    std::function<Open(const DocKind &kind, const QString &year, const QString &number)> openDocument;
    // What a read that did not load the document (its DocLoadStatus) is for
    // the list: told where the store reported it (Failed), else the list's
    // to say (a busy index, a row gone).
    static Open notLoaded(DocLoadStatus status);
    // Resets the editor for a new document and shows it.
    std::function<void(const DocKind &kind)> newDocument;
    // The worker list (CDlgJob) of the lock lines, in the kind's mode.
    std::function<void(const QStringList &lines, QChar mode)> showWorkers;
};

class CListPage : public CDialogBase
{
    Q_OBJECT
public:
    explicit CListPage(const ListKind &kind, QWidget *parent = nullptr);
    ~CListPage() override;
    const ListKind &kind() const { return m_kind; }
    const DocKind &doc() const { return m_kind.doc; }
    const ListKindSpec &spec() const { return m_spec; }

    void setHost(ListPageHost host) { m_host = std::move(host); }

    // The page view tells the page when it is shown or hidden.
    void OnShowWindow(bool show);

    bool loadYearCombo(QString &year);
    // Rows loaded, or -1 when the year's index could not be read (reported).
    int loadIndexTable(const QString &year);
    void searchIndexTable();
    // -1: the current column again in the direction of the last sort.
    void sortList(int column);

    // Commands.
    void OnBnClickedButtonEdit();
    void OnBnClickedButtonNew();
    void OnBnClickedButtonReset();
    void OnBnClickedButtonSync();
    void OnBnClickedButtonSearch();
    void OnBnClickedButtonDelete();
    void OnBnClickedButtonGraph();
    void OnBnClickedButtonCsv();
    void OnBnClickedButtonPreview();
    void OnMenuCsv();
    void OnCbnSelchangeComboYear();
    void OnStnClickedJob();
    void OnNMRClickList();

    CMyListCtrl *list() const { return m_list; }
    const QList<ListRow> &rows() const { return m_rows; }
    const QStringList &totals() const { return m_totals; }
    // What the list print is handed: the kind's pages and job name, the
    // heading with the caption, the totals, what each column shows, the
    // column heads as the header shows them (with the sort mark), the rows'
    // cells, and whether another computer holds a document of the rows'
    // years now.
    ListPrintRequest listPrintRequest() const;

    // The page's state (the names of the system).
    QString m_strYear;
    QString m_strCaption = QStringLiteral("全データ");
    int m_nSortCol = 0;
    int m_bSearched = 0;
    int m_bBlocked = 0;
    int m_bEdited = 0;
    QStringList m_arLockLines;
    SearchCondition m_search;
    // The search dialog's remembered input.
    QString m_strLastText;
    int m_bLastAssist = 1;
    int m_bLastExact = 0;

    // The sort direction of the next sort, one per kind for the whole run
    // (0 ascending "▲", 1 descending "▼").
    static int &sortDirection(QChar letter);

protected:
    bool OnInitDialog() override;
    void OnSize(int cx, int cy) override;
    // Enter and Esc are the focused control's keys only: they press no
    // button and move no focus.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setRows(QList<ListRow> rows);
    void showTexts();
    void clearList(const QString &caption);
    void resetSortHeader();
    void showLockMessage(const QString &year);
    // FALSE, said and shown on the empty page, when the data folder is gone.
    bool checkStoreReachable();
    void refreshAfterChange();
    int firstSelected() const;
    QString currentYear() const;
    void exportCsv(bool selectedOnly);

    const ListKind &m_kind;
    const ListKindSpec &m_spec;
    ListPageHost m_host;
    CMyListCtrl *m_list = nullptr;
    CColorHeader *m_header = nullptr;
    QList<ListRow> m_rows;
    QStringList m_totals;
    QRect m_listMargins;   // left, top, right gap, bottom gap
    bool m_bInitialised = false;
};

class CDlgMgSeikyuE : public CListPage
{
public:
    explicit CDlgMgSeikyuE(QWidget *parent = nullptr) : CListPage(listKind(u'S'), parent) {}
};

class CDlgMgNohinE : public CListPage
{
public:
    explicit CDlgMgNohinE(QWidget *parent = nullptr) : CListPage(listKind(u'N'), parent) {}
};

class CDlgMgMitumoriE : public CListPage
{
public:
    explicit CDlgMgMitumoriE(QWidget *parent = nullptr) : CListPage(listKind(u'M'), parent) {}
};

class CDlgMgDetailE : public CListPage
{
public:
    explicit CDlgMgDetailE(QWidget *parent = nullptr) : CListPage(listKind(u'D'), parent) {}
};

class CDlgMgReceiptE : public CListPage
{
public:
    explicit CDlgMgReceiptE(QWidget *parent = nullptr) : CListPage(listKind(u'R'), parent) {}
};

class CDlgMgOrderE : public CListPage
{
public:
    explicit CDlgMgOrderE(QWidget *parent = nullptr) : CListPage(listKind(u'O'), parent) {}
};
