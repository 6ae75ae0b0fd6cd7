/*
 * Runs a list page for one document kind: it fills the year combo, loads that year's index or the
 * hits of a search into m_rows, and serves sorting, opening, deleting, printing, graph and CSV
 * export from those rows. The list control holds no texts of its own and asks m_rows for each
 * cell, so a change of rows has to be followed by a new item count. Whether the page shows a year
 * or a search is kept in m_bSearched, and sync, refresh and return from an edited document use it
 * to choose what to load again. A load puts the plain captions back on the header, so a sort has
 * to come after it. What differs between kinds comes from the ListKind and ListKindSpec tables.
 */
#include "lists/listpage.h"

#include "controls/buttons.h"
#include "controls/colorlist.h"
#include "controls/displaysettings.h"
#include "lists/dlggraph.h"
#include "lists/dlgsearch.h"
#include "lists/listdelete.h"
#include "print/dlgprintviewmg.h"
#include "platform/core/apptitle.h"
#include "platform/core/env.h"
#include "platform/core/fileops.h"
#include "platform/core/messagebox.h"
#include "platform/win/dialogseam.h"
#include "platform/win/menus.h"
#include "resources/ids/dlgmgdetaile.h"
#include "resources/ids/dlgmgmitumorie.h"
#include "resources/ids/dlgmgnohine.h"
#include "resources/ids/dlgmgordere.h"
#include "resources/ids/dlgmgreceipte.h"
#include "resources/ids/dlgmgseikyue.h"
#include "resources/ids/listpagecontrols.h"
#include "resources/ids/menu128.h"
#include "resources/ids/menu277.h"
#include "store/csvexport.h"
#include "store/docstore.h"
#include "store/errorlog.h"
#include "store/lan.h"
#include "store/textroutines.h"
#include "store/workfolders.h"

#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>

#include <optional>

namespace {

// sortList puts one of these before the caption of the sorted column. OnShowWindow looks for them
// at the start of a caption to learn whether the list had been sorted, so both places must use the
// same marks.
const QString kUp = QStringLiteral("▲");
const QString kDown = QStringLiteral("▼");

struct ButtonArt {
    int id;
    int bitmap;
    QSize size;
    QColor key;
};

// Read twice: listPageClasses names the class each of these controls is built with, and the
// constructor then gives each its picture. A button added here gets both steps.
const ButtonArt kButtons[] = {
    {IDC_LIST_NEW, 262, QSize(16, 16), QColor(255, 0, 255)},
    {IDC_LIST_EDIT, 264, QSize(15, 15), QColor(255, 0, 255)},
    {IDC_LIST_SEARCH, 240, QSize(16, 15), QColor(255, 255, 0)},
    {IDC_LIST_RESET, 265, QSize(7, 11), QColor(255, 0, 255)},
    {IDC_LIST_GRAPH, 259, QSize(16, 16), QColor(0, 255, 255)},
    {IDC_LIST_PREVIEW, 246, QSize(17, 15), QColor(255, 0, 255)},
    {IDC_LIST_DELETE, 247, QSize(12, 15), QColor(0, 255, 255)},
    {IDC_LIST_SYNC, 291, QSize(16, 16), QColor(255, 0, 255)},
};

// The list and the picture buttons, made in their own class as the page is
// built rather than made from the template and then replaced.
CDialogBase::ControlClasses listPageClasses()
{
    // The list itself comes first, then one entry per row of kButtons.
    CDialogBase::ControlClasses classes{CDialogBase::controlClass<CMyListCtrl>(IDC_LIST)};
    for (const ButtonArt &b : kButtons)
        classes << CDialogBase::controlClass<CSXButton>(b.id);
    return classes;
}

// In the order in which totalsTexts returns the invoice texts (billed, received, discount, open),
// because showTexts pairs the two by index. Kinds with a single total use the first control.
const int kTotalIds[] = {IDC_LIST_TOTAL, IDC_LIST_RECEIVED, IDC_LIST_DISCOUNT, IDC_LIST_OPEN};

// Used for the reader's busy text and for showLockMessage. After a search the argument may be
// several years joined by commas, such as "2022,2023".
QString lockMessage(const QString &year)
{
    return QStringLiteral("%1年度データの読出しが出来ませんでした！\n再トライして下さい。").arg(year);
}

} // namespace

// Failed means the store has already told the user, so it becomes FailedTold and the page stays
// quiet. With another status the page shows its own message in OnBnClickedButtonEdit.
ListPageHost::Open ListPageHost::notLoaded(DocLoadStatus status)
{
    return status == DocLoadStatus::Failed ? FailedTold : Failed;
}

const ListKind &listKind(QChar letter)
{
    // In the order of docKinds(): the kind, its page, template and command,
    // its colour and its list print.
    const ListPrintLayouts &print = listPrintLayouts();
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid for as long as a page uses it.
    static const ListKind kinds[kDocKindCount] = {
        {docKind(u'S'), 1, IDD_MG_SEIKYU, ID_SEIKYU_LIST, QColor(220, 230, 210), QStringLiteral("請求書  "),
         QStringLiteral("請求書リスト印刷"), print.invoices},
        {docKind(u'N'), 3, IDD_MG_NOHIN, ID_NOHIN_LIST, QColor(240, 236, 240), QStringLiteral("納品書 "),
         QStringLiteral("納品書リスト印刷"), print.deliverySlips},
        {docKind(u'M'), 5, IDD_MG_MITUMORI, ID_MITUMORI_LIST, QColor(230, 240, 230), QStringLiteral("見積書  "),
         QStringLiteral("見積書リスト印刷"), print.estimates},
        {docKind(u'D'), 7, IDD_MG_DETAIL, ID_DETAIL_LIST, QColor(200, 220, 220), QStringLiteral("明細書  "),
         QStringLiteral("明細書リスト印刷"), print.statements},
        {docKind(u'R'), 9, IDD_MG_RECEIPT, ID_RECEIPT_LIST, QColor(240, 236, 240), QStringLiteral("領収証  "),
         QStringLiteral("領収証リスト印刷"), print.receipts},
        {docKind(u'O'), 11, IDD_MG_ORDER, ID_ORDER_LIST, QColor(220, 220, 220), QStringLiteral("注文(請)書   "),
         QStringLiteral("注文書リスト印刷"), print.orders},
    };
    return perKind(kinds, letter);
}

// One flag per kind, shared by all pages of that kind and kept while the program runs: 0
// ascending, 1 descending. Between calls of sortList it holds the direction the next header click
// will use, not the one now shown. The reference lets sortList change it in place.
int &CListPage::sortDirection(QChar letter)
{
    static int flags[kDocKindCount] = {};
    return flags[docKindIndex(docKind(letter))];
}

CListPage::CListPage(const ListKind &kind, QWidget *parent)
    : CDialogBase(kind.listTemplate, parent, listPageClasses()), m_kind(kind), m_spec(kind.spec())
{
    // The issue date is the sort column until a header is clicked, so a sortList(-1) before that
    // has a valid column.
    m_nSortCol = m_spec.dateColumn;
    m_list = replaceItem<CMyListCtrl>(IDC_LIST);
    for (const ButtonArt &b : kButtons) {
        // A kind's template may lack one of the buttons, so its presence is tested before the
        // picture is set. The graph button is tested again below for its command and its tool tip.
        if (item(b.id))
            replaceItem<CSXButton>(b.id)->SetBitmap(b.bitmap, b.size.width(), b.size.height(), b.key, true);
    }
    // With owner data the control knows just a row count and calls the provider for texts, so
    // cells are made when they are needed. The range test answers an empty text for a row number
    // that m_rows does not have.
    m_list->SetOwnerData(true);
    m_list->setTextProvider([this](int row, int col) {
        return row >= 0 && row < m_rows.size() ? m_rows.at(row).cell(col) : QString();
    });

    onCommand(IDC_LIST_NEW, [this] { OnBnClickedButtonNew(); });
    onCommand(IDC_LIST_EDIT, [this] { OnBnClickedButtonEdit(); });
    onCommand(IDC_LIST_SEARCH, [this] { OnBnClickedButtonSearch(); });
    onCommand(IDC_LIST_RESET, [this] { OnBnClickedButtonReset(); });
    onCommand(IDC_LIST_SYNC, [this] { OnBnClickedButtonSync(); });
    onCommand(IDC_LIST_DELETE, [this] { OnBnClickedButtonDelete(); });
    onCommand(IDC_LIST_CSV, [this] { OnBnClickedButtonCsv(); });
    onCommand(IDC_LIST_WORKERS, [this] { OnStnClickedJob(); });
    if (item(IDC_LIST_GRAPH))
        onCommand(IDC_LIST_GRAPH, [this] { OnBnClickedButtonGraph(); });
    onCommand(IDC_LIST_PREVIEW, [this] { OnBnClickedButtonPreview(); });
    onNotify(IDC_YEAR_COMBO, Notify::SelChange, [this] { OnCbnSelchangeComboYear(); });
    // A double click with no row selected is dropped here. Passed on, it would bring up the
    // message that asks for a row to edit.
    onNotify(IDC_LIST, Notify::DblClk, [this] {
        if (firstSelected() >= 0)
            OnBnClickedButtonEdit();
    });
    onNotify(IDC_LIST, Notify::RClick, [this] { OnNMRClickList(); });
    // Column 0 holds the row number, which is dealt out anew after each sort, so a click on it
    // sorts nothing.
    onNotify(IDC_LIST, Notify::ColumnClick, [this] {
        const int column = m_list->LastNotifySubItem();
        if (column > 0)
            sortList(column);
    });
}

CListPage::~CListPage() = default;

bool CListPage::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    setBackgroundColor(m_kind.pageColour);
    setStaticTextColor(QColor(0, 50, 0));
    if (m_spec.totals == ListTotalsKind::Invoice) {
        setItemColors(IDC_LIST_TOTAL, QColor(0, 0, 255));
        setItemColors(IDC_LIST_RECEIVED, QColor(0, 0, 255));
        setItemColors(IDC_LIST_DISCOUNT, QColor(200, 50, 150));
        setItemColors(IDC_LIST_OPEN, QColor(200, 50, 150));
    } else if (m_spec.totals == ListTotalsKind::Receipt) {
        setItemColors(IDC_LIST_TOTAL, QColor(0, 0, 255));
    }
    // Reset leads back from a search to the year, so it starts disabled. searchIndexTable enables
    // it and loadIndexTable disables it again.
    enableItem(IDC_LIST_RESET, false);

    setToolTip(IDC_LIST_EDIT, QStringLiteral("指定した行を表示します。"));
    setToolTip(IDC_LIST_NEW, QStringLiteral("新規に作成します。"));
    setToolTip(IDC_LIST_DELETE, QStringLiteral("指定した行を削除します。"));
    if (item(IDC_LIST_GRAPH))
        setToolTip(IDC_LIST_GRAPH, QStringLiteral("売上グラフ。"));
    setToolTip(IDC_LIST_PREVIEW, QStringLiteral("プレビューと印刷を行います。"));
    setToolTip(IDC_LIST_SEARCH, QStringLiteral("指定データを検索します。"));
    setToolTip(IDC_YEAR_COMBO, QStringLiteral("表示する年度を指定します。"));
    setToolTip(IDC_LIST_RESET, m_spec.resetTip);
    setToolTip(IDC_LIST, QStringLiteral("項目名をクリックで、リストの並び替えが行えます。"));
    setToolTip(IDC_LIST_SYNC, QStringLiteral("再読み込みを行います。"));
    setToolTip(IDC_LIST_WORKERS, QStringLiteral("作業者の一覧表示をします。"));
    setToolTip(IDC_LIST_CSV, QStringLiteral("表示リストを、CSV形式で保存します。"));

    m_list->m_crBack = QColor(250, 255, 240);
    m_list->SetBkColor(QColor(250, 255, 240));
    m_list->m_crHighlight = QColor(250, 220, 100);
    m_list->SetItemHeight(22);
    const QRect page = rect();
    const QRect lr = itemRect(IDC_LIST);
    // Not a rectangle on the page: left and top are the list's offsets, while width and height
    // hold the margins to its right and below it. QRect::right() is left + width - 1, hence the
    // extra -1. For a page 800 wide and a list at 10 with width 780, right() is 789 and the margin
    // is 800 - 789 - 1 = 10.
    m_listMargins = QRect(lr.left(), lr.top(), page.width() - lr.right() - 1, page.height() - lr.bottom() - 1);
    m_list->SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    const bool costHidden = displaySettings().genka == 1;
    // All columns are inserted, the cost columns with width 0 when costs are hidden. A column
    // number of the control is therefore the same as an index into m_spec.columns, which sorting,
    // printing and the CSV export rely on.
    for (int c = 0; c < m_spec.columns.size(); ++c) {
        const ListColumn &col = m_spec.columns.at(c);
        m_list->InsertColumn(c, col.caption, col.format, columnWidth(col, costHidden));
    }
    m_header = new CColorHeader(m_list);
    m_header->AttachHeader(m_list);
    // From here on OnSize may move the list, since the margins it needs have been measured.
    m_bInitialised = true;
    showTexts();
    return true;
}

// Keeps the margins measured in OnInitDialog and gives the list the rest. With margins of 10 left
// and right, a page 1000 wide gives a list of 980. A page narrower than its margins would give a
// negative size, which is raised to 0.
void CListPage::OnSize(int cx, int cy)
{
    CDialogBase::OnSize(cx, cy);
    if (!m_bInitialised)
        return;
    const int width = cx - m_listMargins.width() - m_listMargins.left();
    const int height = cy - m_listMargins.height() - m_listMargins.top();
    m_list->setGeometry(m_listMargins.left(), m_listMargins.top(), std::max(0, width), std::max(0, height));
}

// Return, Enter and Escape are accepted here and not passed on, so whatever the base class does
// for them does not happen on a list page. Other keys go on as usual.
void CListPage::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        event->accept();
        return;
    }
    CDialogBase::keyPressEvent(event);
}

// Taken in local time, so the year changes at local midnight: 15:30 UTC on 31 December 2024 is
// already 2025 in Japan. It is the year shown when none is chosen, and deleteListRow receives it
// too.
QString CListPage::currentYear() const
{
    return platform::currentDateTimeUtc().toLocalTime().toString(QStringLiteral("yyyy"));
}

// --- texts ----------------------------------------------------------------------

void CListPage::showTexts()
{
    setItemText(IDC_LIST_CAPTION, m_strCaption);
    // Four texts for invoices, none for statements, one for the other kinds. Before the first load
    // m_totals is empty and each shown total reads "0".
    const int n = m_spec.totals == ListTotalsKind::Invoice ? 4 : (m_spec.totals == ListTotalsKind::None ? 0 : 1);
    for (int i = 0; i < n; ++i)
        setItemText(kTotalIds[i], m_totals.value(i, QStringLiteral("0")));
}

// Takes over the rows and tells the control their number. m_rows must be replaced before the
// counts are set, as the text provider reads it. Caption and totals are left to the caller.
void CListPage::setRows(QList<ListRow> rows)
{
    m_rows = std::move(rows);
    // New rows start unselected: the count goes through 0.
    m_list->SetItemCount(0);
    m_list->SetItemCount(int(m_rows.size()));
    // The row numbers run up to the row count: 10,000 rows need more than 30 pixels.
    m_list->FitRowNumberColumn(int(m_rows.size()), columnWidth(m_spec.columns.at(0), false));
}

void CListPage::clearList(const QString &caption)
{
    // A load that could not read its year leaves nothing of another year on
    // the page: rows, caption and totals go together.
    setRows({});
    m_strCaption = caption;
    // An empty ListSums gives the zero texts in the kind's own form and number.
    m_totals = totalsTexts(m_spec, ListSums());
    showTexts();
}

// Takes the sort arrow off again by restoring the captions of the spec. It starts at 1 because
// column 0 is not sorted by, and it writes just the headers whose text differs.
void CListPage::resetSortHeader()
{
    CHeaderCtrl *header = m_list->GetHeaderCtrl();
    for (int c = 1; c < m_spec.columns.size(); ++c) {
        CHeaderCtrl::Item it;
        if (header->GetItem(c, &it) && it.text != m_spec.columns.at(c).caption) {
            it.text = m_spec.columns.at(c).caption;
            header->SetItem(c, it);
        }
    }
}

void CListPage::showLockMessage(const QString &year)
{
    MessageBoxEx(lockMessage(year), QStringLiteral("ファイルロック"), MB_OK);
}

// On false the user has been told and the page emptied, so callers simply return. Callers that
// found no years ask here first, to tell an unreachable store from one that holds no documents.
bool CListPage::checkStoreReachable()
{
    if (isDataStoreReachable())
        return true;
    // Never "no data": an office's documents are not gone with the share.
    reportDataStoreUnreachable();
    clearList(kDataStoreUnreachableCaption);
    showItem(IDC_LIST_WORKERS, false);
    return false;
}

// The topmost selected row, or -1 when none is selected.
int CListPage::firstSelected() const { return m_list->GetNextItem(-1, LVNI_SELECTED); }

// --- year combo, loading ----------------------------------------------------

bool CListPage::loadYearCombo(QString &year)
{
    // The caller's variable is filled in, even if the function then returns false. An empty year
    // therefore turns into the current one for the load that follows.
    if (year.isEmpty())
        year = currentYear();
    bool anything = false;
    const QStringList years = storedYears(doc(), &anything);
    if (!anything)
        return false;
    auto *combo = itemAs<QComboBox>(IDC_YEAR_COMBO);
    combo->clear();
    if (years.isEmpty())
        return false;
    combo->addItems(years);
    // When the wanted year has no stored documents indexOf gives -1, and the combo shows no
    // selection although its list is filled.
    combo->setCurrentIndex(int(years.indexOf(year)));
    return true;
}

// Loads one year and returns its number of rows, or -1 when the index could not be read. A year
// without an index is no failure: it gives an empty list, zero totals and 0.
int CListPage::loadIndexTable(const QString &year)
{
    platform::noticeWait();
    // The lock marking first: who holds which document of the year.
    m_arLockLines.clear();
    QString ids;
    m_bBlocked = LAN_BlockHow(m_arLockLines, ids, doc().letter, year,
                              [this](bool on) { showItem(IDC_LIST_WORKERS, on); });
    // The number column and the ids let the list mark the rows whose documents are held. With
    // nothing held, -1 turns the marking off.
    m_list->m_nKeyColumn = m_bBlocked ? m_spec.noColumn : -1;
    m_list->m_strKeyList = ids;

    // The index: the year folder is made for the current year as a new
    // document would; the reader restores a lone "_bak" and logs it.
    std::optional<StoredIndex> index;
    IndexRead read = IndexRead::Missing;
    const QString path = docIndexPath(doc(), year);
    if (path.isEmpty()) {
        read = IndexRead::Failed;
    } else {
        SharedFileTexts texts = docIndexTexts(doc(), m_spec.listClass + QStringLiteral("::loadIndexTable"));
        texts.busy = StoreMessage{lockMessage(year), QStringLiteral("ファイルロック"), MB_OK, QString()};
        texts.restored.log = m_spec.logSubject + QStringLiteral("リスト読み出し表示->バックアップファイルを復元しました。\n") +
                             m_spec.listClass + QStringLiteral("::loadIndexTable");
        read = readYearIndexBytes(doc(), year, index, texts);
    }
    // IndexRead::Missing is not caught here. It goes on with no index and shows the year as having
    // 0 rows.
    if (read == IndexRead::Busy || read == IndexRead::Failed) {
        // Reported once, by the reader: the page only empties itself.
        clearList(isDataStoreReachable() ? QStringLiteral("%1年度データの読出しが出来ませんでした").arg(year)
                                         : kDataStoreUnreachableCaption);
        return -1;
    }

    // The list's rows straight from the index's lines, added up as they are
    // made, then numbered from the count down.
    ListSums sums;
    // The rows are made with number 0, since their count is known only after the last line.
    // renumberRows then gives three rows the numbers 3, 2, 1 from the top.
    QList<ListRow> listRows;
    if (index) {
        listRows = index->rowsAs<ListRow>([&](IndexRow row) {
            ListRow made = makeListRow(m_spec, std::move(row), 0);
            sums.add(m_spec, made);
            return made;
        });
    }
    renumberRows(listRows);
    // Taken before the rows are moved away, as the caption and the return value still need it.
    const int n = int(listRows.size());
    setRows(std::move(listRows));
    m_totals = totalsTexts(m_spec, sums);
    m_strCaption = yearCaption(year, n);
    showTexts();
    // The page shows a year again, so sync and refresh will load the index and Reset has nothing
    // to undo.
    m_bSearched = 0;
    enableItem(IDC_LIST_RESET, false);
    resetSortHeader();
    m_list->setFocus();
    return n;
}

// Runs the search held in m_search and shows its hits in place of a year. It takes no arguments,
// so sync, refresh and the return from an edited document can repeat the last search as it was.
// m_strYear is left alone, and Reset goes back to it.
void CListPage::searchIndexTable()
{
    // A year whose folder is gone would only be a year without rows.
    if (!checkStoreReachable())
        return;
    platform::noticeWait();
    SearchRun run = searchYears(m_spec, m_search);
    QList<ListRow> listRows;
    ListSums sums;
    // The count is known here, so each row gets its final number at once: with 3 hits, n - i gives
    // 3, 2, 1.
    const int n = int(run.rows.size());
    listRows.reserve(n);
    for (int i = 0; i < n; ++i) {
        listRows.append(makeListRow(m_spec, std::move(run.rows[i]), n - i));
        sums.add(m_spec, listRows.constLast());
    }
    // No row of a search is marked as held.
    m_list->m_nKeyColumn = -1;
    m_list->m_strKeyList.clear();
    setRows(std::move(listRows));
    m_totals = totalsTexts(m_spec, sums);
    m_strCaption = searchCaption(m_spec, m_search, n);
    // Years that could not be read are named in the caption, so a short result is not taken for a
    // complete one. The message box follows once the page is filled.
    if (!run.unreadYears.isEmpty())
        m_strCaption += QStringLiteral("  ※%1年度は読み出せませんでした").arg(run.unreadYears.join(u','));
    showTexts();
    m_bSearched = 1;
    enableItem(IDC_LIST_RESET, true);
    resetSortHeader();
    if (!run.unreadYears.isEmpty())
        showLockMessage(run.unreadYears.join(u','));
}

// --- sorting ------------------------------------------------------------------

void CListPage::sortList(int column)
{
    int &direction = sortDirection(doc().letter);
    if (column == -1) {
        column = m_nSortCol;
        direction = direction ? 0 : 1;
    }
    if (column <= 0 || column >= m_spec.columns.size())
        return;
    // Removes the arrow of the previous column, so one header at most carries one.
    resetSortHeader();
    CHeaderCtrl *header = m_list->GetHeaderCtrl();
    CHeaderCtrl::Item it;
    if (header->GetItem(column, &it)) {
        it.text = (direction ? kDown : kUp) + m_spec.columns.at(column).caption;
        header->SetItem(column, it);
    }
    m_nSortCol = column;
    const int selected = firstSelected();
    const ListRow *keep = selected >= 0 ? &m_rows.at(selected) : nullptr;
    // Copied as texts before the sort, because the rows change places and keep would then point at
    // some other row.
    const QString keepNo = keep ? keep->text(m_spec.noColumn) : QString();
    const QString keepDate = keep ? keep->text(m_spec.dateColumn) : QString();
    sortListRows(m_spec, m_rows, column, direction == 1);
    // Going through 0 drops the old selection, whose indexes now stand for other rows.
    m_list->SetItemCount(0);
    m_list->SetItemCount(int(m_rows.size()));
    // Finds the formerly first selected row again by number and date together, so a row with the
    // same number but another date is not picked. Further selected rows are not restored, and a
    // row without a number is not looked for.
    if (!keepNo.isEmpty()) {
        for (int i = 0; i < m_rows.size(); ++i) {
            if (m_rows.at(i).text(m_spec.noColumn) == keepNo &&
                m_rows.at(i).text(m_spec.dateColumn) == keepDate) {
                m_list->SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
                m_list->EnsureVisible(i);
                break;
            }
        }
    }
    // Prepares the opposite direction for the next click on a header.
    direction = direction ? 0 : 1;
}

// --- showing, the year, the commands -----------------------------------------

void CListPage::OnShowWindow(bool show)
{
    // Hiding the page forgets its year, and loadYearCombo puts the current year in place of an
    // empty one.
    if (!show) {
        m_strYear.clear();
        return;
    }
    if (!loadYearCombo(m_strYear)) {
        if (!checkStoreReachable())
            return;
        // No year at all: nothing of an earlier load stays on the page.
        clearList(m_spec.emptyText);
        showItem(IDC_LIST_WORKERS, false);
        return;
    }
    // Read before the load, since loading takes the arrows off the header.
    QString sortCaption;
    if (m_bEdited) {
        CHeaderCtrl::Item it;
        if (m_list->GetHeaderCtrl()->GetItem(m_nSortCol, &it))
            sortCaption = it.text;
    }
    // A search is repeated only on return from a document opened here. In other cases showing the
    // page loads the year.
    if (m_bEdited && m_bSearched)
        searchIndexTable();
    else
        loadIndexTable(m_strYear);
    // Sorts again only if the column carried an arrow. A list that was in index order stays in
    // index order.
    if (m_bEdited && (sortCaption.startsWith(kUp) || sortCaption.startsWith(kDown)))
        sortList(-1);
    m_bEdited = 0;
}

void CListPage::OnCbnSelchangeComboYear()
{
    auto *combo = itemAs<QComboBox>(IDC_YEAR_COMBO);
    if (combo->currentIndex() < 0)
        return;
    const QString year = combo->currentText();
    // Choosing the year already held loads nothing, also while a search is shown.
    if (year == m_strYear)
        return;
    m_strYear = year;
    loadIndexTable(year);
    // A later sortList(-1) sorts by date again, though in the direction last used.
    m_nSortCol = m_spec.dateColumn;
}

void CListPage::OnBnClickedButtonEdit()
{
    const int row = firstSelected();
    if (row < 0) {
        MessageBoxEx(QStringLiteral("編集する行を指定して下さい。"), QStringLiteral("編 集"), MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The year comes from the row's own document and not from m_strYear, because a search can show
    // rows of several years.
    const ListRowRef ref = rowRef(m_spec, m_rows.at(row));
    if (!m_host.openDocument)
        return;
    const auto unread = [&] {
        MessageBoxEx(QStringLiteral("No.%1  は、読み出しが出来ませんでした！").arg(ref.number), QStringLiteral("編 集"),
                     MB_OK | MB_ICONINFORMATION);
    };
    // A number no document is stored under ("00-000000", written by another
    // program) has nothing to read, and its load would fail saying nothing.
    if (!isStorableDocumentNumber(doc(), ref.number)) {
        unread();
        return;
    }
    switch (m_host.openDocument(doc(), ref.year, ref.number)) {
    case ListPageHost::Opened:
        // Makes the next OnShowWindow bring back the search and the sort order, with the
        // document's changes read in.
        m_bEdited = 1;
        break;
    case ListPageHost::Failed:
        unread();
        break;
    case ListPageHost::FailedTold:   // said once, by the store
    case ListPageHost::Stayed:
        break;
    }
}

void CListPage::OnBnClickedButtonNew()
{
    // Ends the search state, so the next load reads a year's index instead of repeating the
    // search.
    m_bSearched = 0;
    if (m_host.newDocument)
        m_host.newDocument(doc());
}

void CListPage::OnBnClickedButtonReset()
{
    // The result is not needed here: the year is filled in either way, and loadIndexTable itself
    // deals with a year it cannot read or that has no index.
    loadYearCombo(m_strYear);
    loadIndexTable(m_strYear);
    m_nSortCol = m_spec.dateColumn;
}

void CListPage::OnBnClickedButtonSync()
{
    if (!loadYearCombo(m_strYear)) {
        if (!checkStoreReachable())
            return;
        clearList(m_spec.syncEmptyText);
        showItem(IDC_LIST_WORKERS, false);
        return;
    }
    if (m_bSearched)
        searchIndexTable();
    else
        loadIndexTable(m_strYear);
    // The load has put the rows in index order, so the last sort is repeated. If no header was
    // clicked yet, this gives descending order by date.
    sortList(-1);
}

void CListPage::OnStnClickedJob()
{
    // The lines are those read by the last loadIndexTable, as nothing is asked anew here.
    if (m_host.showWorkers)
        m_host.showWorkers(m_arLockLines, doc().jobMode);
}

void CListPage::OnNMRClickList()
{
    // showListPopupMenu: the context menu 277 of the rows selected.
    const int first = firstSelected();
    if (first < 0)
        return;
    resources::MenuResource menu;
    QString error;
    if (!resources::loadMenuResource(IDR_LIST_POPUP, &menu, &error) || menu.entries.isEmpty())
        return;
    // A second selected row after the first is enough to know. Edit and delete work on a single
    // row, so they are disabled then, while the CSV export of the selection stays available.
    const bool several = m_list->GetNextItem(first, LVNI_SELECTED) >= 0;
    QList<PopupMenuItem> items;
    for (const resources::MenuEntry &e : menu.entries.first().children) {
        if (e.type == resources::MenuEntry::Separator) {
            items << PopupMenuItem::separator();
            continue;
        }
        const bool single = e.id == ID_LIST_MENU_EDIT || e.id == ID_LIST_MENU_DELETE;
        items << PopupMenuItem{e.id, e.text, !(several && single)};
    }
    switch (TrackPopupMenu(items, QCursor::pos(), this)) {
    case ID_LIST_MENU_EDIT: OnBnClickedButtonEdit(); break;
    case ID_LIST_MENU_DELETE: OnBnClickedButtonDelete(); break;
    case ID_LIST_MENU_CSV: OnMenuCsv(); break;
    default: break;
    }
}

// --- search -------------------------------------------------------------------

void CListPage::OnBnClickedButtonSearch()
{
    if (!checkStoreReachable())
        return;
    int item = 0;
    QString text;
    int assist = m_bLastAssist, exact = m_bLastExact;
    int result = IDCANCEL;
    // Opens the dialog on the field searched last, found from the index column kept in m_search.
    const int field = searchFieldIndex(m_spec, m_search.m_iSearchCol);
    if (m_spec.searchKind < 0) {
        CDlgSearchD dlg(this);
        dlg.m_nItem = field;
        dlg.m_strText = m_strLastText;
        dlg.m_bAssist = assist;
        dlg.m_bExact = exact;
        // The period, and in the other dialog the amounts too, are handed over as pointers into
        // m_search. The item, text and flags come back as copies and are taken over only after
        // IDOK.
        dlg.m_pFromYear = &m_search.m_strFrom;
        dlg.m_pToYear = &m_search.m_strTo;
        result = dlg.DoModal();
        item = dlg.m_nItem, text = dlg.m_strText, assist = dlg.m_bAssist, exact = dlg.m_bExact;
    } else {
        CDlgSearch dlg(this);
        dlg.m_nKind = m_spec.searchKind;
        dlg.m_nItem = field;
        dlg.m_strText = m_strLastText;
        dlg.m_bAssist = assist;
        dlg.m_bExact = exact;
        dlg.m_strShowYear = m_spec.searchesPaymentDates ? m_strYear : QString();
        dlg.m_pFrom = &m_search.m_strFrom;
        dlg.m_pTo = &m_search.m_strTo;
        dlg.m_pPriceFrom = &m_search.m_strPriceFrom;
        dlg.m_pPriceTo = &m_search.m_strPriceTo;
        result = dlg.DoModal();
        item = dlg.m_nItem, text = dlg.m_strText, assist = dlg.m_bAssist, exact = dlg.m_bExact;
    }
    if (result != IDOK)
        return;
    // An item outside the field table falls back to the first field, so the lookups below stay in
    // range.
    if (item < 0 || item >= m_spec.fields.size())
        item = 0;
    m_search.m_strSearch = withoutBlanks(text);
    m_search.m_iSearchCol = m_spec.fields.at(item).column;
    m_search.m_strSearchItem = m_spec.fields.at(item).caption;
    m_search.m_bSearchExact = exact;
    searchIndexTable();
    // The text is kept without its blanks, so that is how the next dialog shows it.
    m_strLastText = m_search.m_strSearch;
    m_bLastAssist = assist;
    m_bLastExact = m_search.m_bSearchExact;
    m_nSortCol = m_spec.dateColumn;
}

// --- deleting -------------------------------------------------------------------

void CListPage::OnBnClickedButtonDelete()
{
    const int row = firstSelected();
    if (row < 0)
        return;
    const ListRowRef ref = rowRef(m_spec, m_rows.at(row));
    // The page does not look at the outcome. It asks whether the year still exists and otherwise
    // reloads, which is also right when nothing was deleted.
    deleteListRow(m_spec, ref, currentYear());
    // The year text is checked first, so a row with a malformed year is not taken for the last one
    // of a vanished year.
    if (isValidYearText(ref.year) && !listYearExists(m_spec, ref.year)) {
        // The year is gone: so is its entry, and the rows shown of it.
        auto *combo = itemAs<QComboBox>(IDC_YEAR_COMBO);
        const int at = combo->findText(ref.year, Qt::MatchExactly);
        if (at >= 0)
            combo->removeItem(at);
        setRows({});
        return;
    }
    refreshAfterChange();
}

// Loads again what the page was showing, a search or a year, and repeats the last sort, as loading
// leaves the rows in index order.
void CListPage::refreshAfterChange()
{
    if (m_bSearched)
        searchIndexTable();
    else
        loadIndexTable(m_strYear);
    sortList(-1);
}

// --- list print -------------------------------------------------------------------

ListPrintRequest CListPage::listPrintRequest() const
{
    ListPrintRequest r;
    r.layout = &m_kind.printLayout;
    r.printName = m_kind.printName;
    const bool invoice = m_spec.totals == ListTotalsKind::Invoice;
    // Title 0 is the heading with the caption, and the totals follow from 1. Invoices fill 1 to 4
    // and the other kinds at most 1, with the remaining titles left empty.
    r.titles = QStringList(invoice ? 8 : 5);
    r.titles[0] = m_kind.printHeading + m_strCaption;
    switch (m_spec.totals) {
    case ListTotalsKind::Invoice:
        for (int i = 0; i < 4; ++i)
            r.titles[i + 1] = m_totals.value(i);
        break;
    case ListTotalsKind::Estimate:
    case ListTotalsKind::Single: r.titles[1] = m_totals.value(0); break;
    case ListTotalsKind::Receipt: r.titles[1] = QStringLiteral("領収金額合計   ") + m_totals.value(0); break;
    case ListTotalsKind::None: break;
    }
    const int columns = int(m_spec.columns.size());
    CHeaderCtrl *header = m_list->GetHeaderCtrl();
    for (int c = 0; c < columns; ++c) {
        CHeaderCtrl::Item it;
        r.columns << m_spec.columns.at(c).key();
        // The header's present text is used, so the arrow of a sorted column is printed as well.
        // The spec's caption stands in if the header gives none.
        r.heads << (header->GetItem(c, &it) ? it.text : m_spec.columns.at(c).caption);
    }
    r.rows.reserve(m_rows.size());
    QStringList years;
    for (const ListRow &row : m_rows) {
        QStringList cells;
        cells.reserve(columns);
        for (int c = 0; c < columns; ++c)
            cells << row.cell(c);
        r.rows << cells;
        if (m_bSearched) {
            // Each year is noted once, so rows of 2023, 2024 and 2023 lead to two lock queries
            // below.
            const QString year = rowRef(m_spec, row).year;
            if (!years.contains(year))
                years << year;
        }
    }
    // Who holds what is asked now, of every year the rows come from: the
    // last load may be long past, and a search has no marking of its own.
    if (!m_bSearched)
        years << m_strYear;
    for (const QString &year : std::as_const(years)) {
        QStringList lines;
        QString ids;
        // The empty function means that this query does not show or hide the workers control,
        // unlike the one in loadIndexTable. One year with something held settles the answer.
        if (isValidYearText(year) && LAN_BlockHow(lines, ids, doc().letter, year, {})) {
            r.busy = true;
            break;
        }
    }
    return r;
}

void CListPage::OnBnClickedButtonPreview()
{
    runListPrintPreview(this, listPrintRequest());
}

// --- graph, CSV -------------------------------------------------------------------

void CListPage::OnBnClickedButtonGraph()
{
    // Only a warning: the graph opens all the same, with the rows the search found.
    if (m_bSearched)
        MessageBoxEx(QStringLiteral("検索データからのグラフ値は、参考程度に。"), kAppTitle, MB_OK | MB_ICONWARNING);
    if (displaySettings().genka == 1) {
        CDlgGraphS dlg(this, m_rows, m_strCaption);
        dlg.DoModal();
    } else {
        CDlgGraphP dlg(this, m_rows, m_strCaption);
        dlg.DoModal();
    }
}

void CListPage::OnBnClickedButtonCsv() { exportCsv(false); }

void CListPage::OnMenuCsv() { exportCsv(true); }

// Exports the whole list or the selected rows. The heading lines are put together first, then a
// file name is proposed and asked for, and the table is read from the control after that.
void CListPage::exportCsv(bool selectedOnly)
{
    QList<int> selected;
    for (int i = m_list->GetNextItem(-1, LVNI_SELECTED); i >= 0; i = m_list->GetNextItem(i, LVNI_SELECTED))
        selected << i;
    if (selectedOnly && selected.isEmpty())
        return;
    QString name;
    QStringList header;
    if (selectedOnly) {
        name = QStringLiteral("%1-%2件選択").arg(m_spec.listTitle).arg(selected.size());
        header << m_spec.listTitle << QStringLiteral("%1中 - %2件選択").arg(m_strCaption).arg(selected.size());
    } else {
        // Works on a copy of the caption, so the page keeps its wide spaces (U+3000) while the
        // file name loses them.
        name = m_spec.csvPrefix + QString(m_strCaption).remove(QChar(0x3000));
        header << name;
        // The second heading line repeats the totals as shown: four for invoices, one for receipts
        // and estimates. Kinds with a single total get it only while its control is shown, and
        // statements get no such line.
        if (m_spec.totals == ListTotalsKind::Invoice)
            header << QStringLiteral("請求金額 %1　　　入金額 %2　　　値引 %3　　　売掛 %4")
                          .arg(m_totals.value(0), m_totals.value(1), m_totals.value(2), m_totals.value(3));
        else if (m_spec.totals == ListTotalsKind::Receipt)
            header << QStringLiteral("領収金額合計   %1").arg(m_totals.value(0));
        else if (m_spec.totals == ListTotalsKind::Estimate ||
                 (m_spec.totals == ListTotalsKind::Single && isItemShown(IDC_LIST_TOTAL)))
            header << m_totals.value(0);
    }
    // The proposed name is a file name: a search text cannot make it a path.
    static const QString kNotInName = QStringLiteral("/\\:*?\"<>|");
    // Turns "2024/04" into "2024_04" and replaces control characters as well. The heading was
    // filled before this, so inside the CSV the name keeps its original characters.
    for (QChar &c : name) {
        if (kNotInName.contains(c) || c.unicode() < 0x20)
            c = u'_';
    }
    const QString path = platform::getFileName({true, QString(), QString(), name, QStringLiteral("csv"),
                                                QStringLiteral("CSV File(*.csv)|*.csv||"), true, false, this});
    // No path means that no file was chosen, so nothing is written or reported.
    if (path.isEmpty())
        return;
    const bool costHidden = displaySettings().genka == 1;
    // Column numbers to leave out, with -1 for none. They fit the table because hidden cost
    // columns still exist in the control with width 0.
    const int skip1 = costHidden ? m_spec.costColumns[0] : -1;
    const int skip2 = costHidden ? m_spec.costColumns[1] : -1;
    const CsvTable table = csvTableOf(*m_list);
    QString error;
    const bool ok = selectedOnly ? exportListCsvSelect(table, selected, path, header, skip1, skip2, &error)
                                 : exportListCsv(table, path, header, skip1, skip2, &error);
    if (ok) {
        MessageBoxEx(QStringLiteral("%1\n\n以上の場所に、CSVファイルを生成しました。").arg(path),
                     QStringLiteral("CSV生成完了"), MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The log gets the path and the reason. The message to the user adds the reason only when
    // there is one.
    writeErrorLog(QStringLiteral("CSV生成失敗\n%1\n%2").arg(path, error));
    QString text = QStringLiteral("失敗\nCSVファイルを生成出来ませんでした！");
    if (!error.isEmpty())
        text += QStringLiteral("\n\n") + error;
    MessageBoxEx(text, kAppTitle, MB_OK);
}
