/*
 * Lists one year's index of a document kind and hands the row the user takes back to the caller.
 * Opening the dialog chooses the folder, fills the year combo and reads the index; makeRow turns
 * each index row into display cells and sort keys, and the list control asks for its texts from
 * m_rows as it draws. Choosing a year or a folder runs the same loading again. Taking a row passes
 * through the derived class's takeRow, which can refuse it, before the dialog ends with IDOK. The
 * virtual functions are first needed in OnInitDialog, because the base constructor runs before the
 * derived object exists.
 */
#include "master/dlgcalllist.h"

#include "master/pickerbuttons.h"
#include "resources/ids/dlgcalllist.h"
#include "model/docconversion.h"
#include "store/doccolumns.h"
#include "store/docstore.h"
#include "store/textroutines.h"
#include "store/workfolders.h"

#include "platform/core/cp932.h"
#include "platform/core/env.h"
#include "platform/core/fileops.h"
#include "platform/core/messagebox.h"
#include "platform/draw/fonts.h"
#include "platform/win/listctrl.h"
#include "platform/win/menus.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCollator>
#include <QComboBox>
#include <QCursor>
#include <QFontMetrics>
#include <QKeyEvent>

#include <algorithm>
#include <numeric>

namespace {

const QString kDown = QStringLiteral("▼");
const QString kUp = QStringLiteral("▲");
constexpr int kRowHeight = 22;
const QSize kSmallest(600, 160);

// The clock is read in UTC and turned into local time before the year is cut out. In Japan, 00:30
// on 1 January is still 31 December in UTC, so without the conversion the list would open on the
// old year.
QString currentYearText()
{
    return platform::currentDateTimeUtc().toLocalTime().toString(QStringLiteral("yyyy"));
}

} // namespace

// --- the base of the recall lists ---------------------------------------------------

CCallListBase::CCallListBase(QWidget *parent) : CDialogBase(IDD_CALLLIST, parent)
{
    bindText(IDC_CALLLIST_KIND, &m_strKindName);
    bindText(IDC_CALLLIST_ERA, &m_strEraYear);
    m_list = replaceItem<CListCtrl>(IDC_CALLLIST_LIST);
    makePickerButton(*this, IDC_CALLLIST_COPY, 268);
    makePickerButton(*this, IDCANCEL, 270);
    // The list control holds a row count and no texts. Whoever changes m_rows must therefore call
    // showRows afterwards, or the control keeps a count that no longer fits; the range check in
    // the provider answers a stale row number with an empty text.
    m_list->SetOwnerData(true);
    m_list->SetItemHeight(kRowHeight);
    m_list->setTextProvider([this](int row, int column) {
        return row >= 0 && row < m_rows.size() ? sjis::displayText(m_rows.at(row).cells.value(column)) : QString();
    });
    onCommand(IDC_CALLLIST_COPY, [this] { OnBnClickedButtonCopy(); });
    onCommand(IDC_CALLLIST_PERSONAL, [this] { OnBnClickedRadioPersonal(); });
    onCommand(IDC_CALLLIST_SHARED, [this] { OnBnClickedRadioShared(); });
    onNotify(IDC_CALLLIST_YEAR, Notify::SelChange, [this] { OnCbnSelchangeComboYear(); });
    onNotify(IDC_CALLLIST_LIST, Notify::DblClk, [this] { OnBnClickedButtonCopy(); });
    onNotify(IDC_CALLLIST_LIST, Notify::RClick, [this] { OnNMRClickList(); });
    onNotify(IDC_CALLLIST_LIST, Notify::ColumnClick, [this] { sortList(m_list->LastNotifySubItem()); });
}

bool CCallListBase::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    setIcon(128);
    setBackgroundColor(QColor(250, 250, 100));
    setStaticTextColor(QColor(0, 0, 100));
    setToolTip(IDC_CALLLIST_COPY, toolTipText());
    setToolTip(IDC_CALLLIST_LIST, toolTipText());
    // These are the origins OnSize measures from. They are taken before setMinimumSize, which can
    // itself resize the window and so move the items.
    m_startSize = size();
    m_listRect = itemRect(IDC_CALLLIST_LIST);
    m_noteRect = itemRect(IDC_CALLLIST_NOTE);
    for (int id : {int(IDC_CALLLIST_COPY), int(IDCANCEL)})
        m_buttonRects.insert(id, itemRect(id));
    setMinimumSize(kSmallest);

    const DocKind &kind = listKind();
    m_strKindName = kind.name;
    setItemText(IDC_CALLLIST_NOTE, openingNote());
    const QList<Column> cols = columns();
    // The list draws in the template's face.
    const QFontMetrics metrics(platform::pointFont(dialogTemplate().fontFace, dialogTemplate().fontPoints * 10,
                                                   platform::screenDpiY()));
    for (int c = 0; c < cols.size(); ++c) {
        const Column &col = cols.at(c);
        // A column gets the larger of its template width and its sample text plus 16 pixels. If
        // "S00-000000" measures 70 pixels, the number column becomes 86 wide instead of 78; a
        // column without a sample keeps its width.
        const int fitting = col.fits.isEmpty() ? 0 : metrics.horizontalAdvance(col.fits) + 16;
        m_list->InsertColumn(c, col.caption, col.format, std::max(col.width, fitting));
    }

    m_strFolder = docKindFolder(kind);
    // When both lookups give the same folder there is no separate shared store to offer, so the
    // shared radio is disabled and the personal one checked. The second argument of checkRadio is
    // the position in the group: 0 personal, 1 shared.
    const bool shared = sjis::compareBytes(m_strFolder, personalKindFolder(kind)) != 0;
    if (shared) {
        checkRadio(IDC_CALLLIST_PERSONAL, 1);
        setCaption(QStringLiteral("共有フォルダの、%1データをコピー").arg(kind.name));
    } else {
        enableItem(IDC_CALLLIST_SHARED, false);
        checkRadio(IDC_CALLLIST_PERSONAL, 0);
        setCaption(QStringLiteral("個人フォルダの、%1データをコピー").arg(kind.name));
    }
    loadYears();
    loadList();
    return true;
}

void CCallListBase::loadYears()
{
    // The year goes back to the current one each time, so switching the folder also drops the year
    // chosen before.
    m_strYear = currentYearText();
    QStringList years;
    for (const platform::DirEntry &e : platform::listFolder(m_strFolder)) {
        // The current year is skipped here because it is appended after the loop. That lists it
        // exactly once, whether or not its folder exists yet, and lets the indexOf below find it.
        if (!e.isDir || e.name == m_strYear || !isValidYearText(e.name))
            continue;
        const int value = leadingInt(e.name);
        if (value >= 2000 && value <= 9000)
            years << e.name;
    }
    years << m_strYear;
    sortDescending(years);
    auto *combo = itemAs<QComboBox>(IDC_CALLLIST_YEAR);
    combo->clear();
    combo->addItems(years);
    // The combo shows the year the list shows.
    combo->setCurrentIndex(int(years.indexOf(m_strYear)));
    m_strEraYear = getEraYear(m_strYear) + QStringLiteral("年");
    (void)updateData(false);
}

int CCallListBase::loadList()
{
    // The old rows leave the screen before the read starts. If the index is missing or locked, the
    // list stays empty instead of showing another year's rows under the new year.
    m_rows.clear();
    showRows();
    SharedFileTexts texts = docIndexTexts(listKind(), QStringLiteral("CDlgCallList::loadList"));
    texts.busy = StoreMessage{QStringLiteral("%1年度データの読出しが出来ませんでした！\n再トライして下さい。").arg(m_strYear),
                              QStringLiteral("ファイルロック"), MB_OK, QString()};
    QList<IndexRow> index;
    switch (readYearIndexIn(m_strFolder, listKind(), m_strYear, index, texts)) {
    case IndexRead::Read: break;
    // A year without an index file counts as an empty year, not as a failure, so it gives 0 where
    // a locked or failed read gives -1.
    case IndexRead::Missing: return 0;
    case IndexRead::Busy:
    case IndexRead::Failed: return -1;
    }
    // The row count goes to makeRow along with the position, because a sort key may count down
    // from the end of the file.
    const int n = int(index.size());
    m_rows.reserve(n);
    for (int i = 0; i < n; ++i)
        m_rows.append(makeRow(index.at(i), i, n));
    showRows();
    return n;
}

void CCallListBase::showRows()
{
    // New rows start unselected: the count goes through 0.
    m_list->SetItemCount(0);
    m_list->SetItemCount(int(m_rows.size()));
}

QString CCallListBase::cellText(int row, int column) const
{
    return m_list->GetItemText(row, column);
}

int CCallListBase::selectedRow() const
{
    return m_list->GetNextItem(-1, LVNI_SELECTED);
}

// Takes the sort mark off the column named by m_nSortColumn by writing its plain caption back. It
// leaves the rows and the sort direction alone. After a reload this is needed because the new rows
// stand in file order again.
void CCallListBase::resetSortHeader()
{
    CHeaderCtrl *header = m_list->GetHeaderCtrl();
    CHeaderCtrl::Item it;
    if (header->GetItem(m_nSortColumn, &it)) {
        it.text = columns().value(m_nSortColumn).caption;
        header->SetItem(m_nSortColumn, it);
    }
}

// Compares instead of subtracting, since a difference of two large integers of opposite sign could
// overflow.
int CCallListBase::compareLeadingInts(const QString &a, const QString &b)
{
    const int x = leadingInt(a);
    const int y = leadingInt(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

int CCallListBase::compareText(const QString &a, const QString &b)
{
    // Built once at the first comparison and then reused, as a sort calls this for many pairs. The
    // locale is the one in force at that first call.
    static const QCollator collator;
    return collator.compare(sjis::displayText(a), sjis::displayText(b));
}

int CCallListBase::compareKeys(int column, const QString &a, const QString &b) const
{
    // The first column compares as numbers, so 9 comes before 10; as text "10" would come first.
    return column == 0 ? compareLeadingInts(a, b) : compareText(a, b);
}

// Each sort flips the direction for the next one, whichever column is clicked. Starting from 1,
// the first click sorts descending under ▼ and leaves 0, and the second sorts ascending under ▲
// and leaves 1.
void CCallListBase::sortList(int column)
{
    if (column < 0 || column >= sortableColumns())
        return;
    int &direction = sortDirection();
    // Must run while m_nSortColumn still names the previously sorted column, or two headers would
    // carry a mark.
    resetSortHeader();
    CHeaderCtrl *header = m_list->GetHeaderCtrl();
    CHeaderCtrl::Item it;
    if (header->GetItem(column, &it)) {
        it.text = (direction == 1 ? kDown : kUp) + columns().value(column).caption;
        header->SetItem(column, it);
    }
    const bool descending = direction == 1;
    // The stable sort keeps rows with equal keys in their present order: sorting by subject and
    // then by customer leaves each customer's subjects sorted. Descending tests c > 0 rather than
    // reversing the result, so ties keep their order in both directions.
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const Row &a, const Row &b) {
        const int c = compareKeys(column, a.keys.value(column), b.keys.value(column));
        return descending ? c > 0 : c < 0;
    });
    m_nSortColumn = column;
    // The row numbers now stand for other documents, so the selection has to be dropped along with
    // the redraw.
    showRows();
    direction = direction == 1 ? 0 : 1;
}

void CCallListBase::OnBnClickedButtonCopy()
{
    const int row = selectedRow();
    if (row < 0 || row >= m_rows.size())
        return;
    // The derived class checks the row and fills its results first; when it refuses, m_chosen
    // keeps its former value and the dialog stays open.
    if (!takeRow(m_rows.at(row)))
        return;
    m_chosen = m_rows.at(row).index;
    if (!updateData(true))
        return;   // a refused field: the dialog stays open
    EndDialog(IDOK);
}

void CCallListBase::OnCbnSelchangeComboYear()
{
    const QString year = itemText(IDC_CALLLIST_YEAR);
    if (!isValidYearText(year))
        return;
    // Every pick reads the year again, the one shown included.
    m_strYear = year;
    m_strEraYear = getEraYear(m_strYear) + QStringLiteral("年");
    (void)updateData(false);
    resetSortHeader();
    loadList();
}

// The order matters: loadYears scans m_strFolder and sets m_strYear, and loadList reads the index
// that these two name.
void CCallListBase::switchFolder(bool personal)
{
    const DocKind &kind = listKind();
    m_strFolder = personal ? personalKindFolder(kind) : docKindFolder(kind);
    resetSortHeader();
    loadYears();
    loadList();
    setCaption(folderCaption(personal));
    setItemText(IDC_CALLLIST_NOTE, folderNote(personal));
}

void CCallListBase::OnBnClickedRadioPersonal()
{
    switchFolder(true);
}

void CCallListBase::OnBnClickedRadioShared()
{
    switchFolder(false);
}

void CCallListBase::OnNMRClickList()
{
    if (selectedRow() < 0)
        return;
    const QList<PopupMenuItem> items{{ID_CALL_COPY, QStringLiteral("コピー実行"), true}};
    if (TrackPopupMenu(items, QCursor::pos(), this) == ID_CALL_COPY)
        OnBnClickedButtonCopy();
}

bool CCallListBase::PreTranslateKey(QKeyEvent *event)
{
    if (event->type() != QEvent::KeyPress || (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter))
        return false;
    // Enter on a button presses it; anywhere else it takes the selected
    // row, and without one it does nothing.
    if (qobject_cast<QAbstractButton *>(QApplication::focusWidget()) &&
        !qobject_cast<QAbstractButton *>(QApplication::focusWidget())->isCheckable())
        return false;
    // Radio buttons are checkable, so Enter on them arrives here too. The key is consumed even
    // when no row is selected, which keeps it from the dialog's default handling.
    OnBnClickedButtonCopy();
    return true;
}

// Works from the opening size and rectangles, not from the last ones, so repeated resizing adds up
// no error. Opened at 800 x 400 and drawn to 900 x 450, the list grows by 100 and 50 while the
// note and buttons move by the same amounts. Calls before OnInitDialog has stored the opening size
// are ignored.
void CCallListBase::OnSize(int cx, int cy)
{
    if (m_startSize.isEmpty())
        return;
    const int dx = cx - m_startSize.width();
    const int dy = cy - m_startSize.height();
    moveItem(IDC_CALLLIST_LIST, m_listRect.adjusted(0, 0, dx, dy));
    moveItem(IDC_CALLLIST_NOTE, m_noteRect.translated(dx, dy));
    for (int id : {int(IDC_CALLLIST_COPY), int(IDCANCEL)}) {
        if (m_buttonRects.contains(id))
            moveItem(id, m_buttonRects.value(id).translated(dx, dy));
    }
}

// --- the documents' recall list --------------------------------------------------------

namespace {

// The position of an entry in the table below is the number callers put in m_nSource, so
// reordering the entries would change which kind they get.
struct SourceKind {
    QChar letter;
    QString firstCaption;
};

// By m_nSource.
const SourceKind kSources[] = {
    {u'S', QStringLiteral("日 付")}, {u'N', QStringLiteral("日 付")}, {u'M', QStringLiteral("日 付")},
    {u'D', QStringLiteral("明細No")}, {u'O', QStringLiteral("日 付")},
};

} // namespace

CDlgCallList::CDlgCallList(QWidget *parent) : CCallListBase(parent) {}

QChar CDlgCallList::sourceLetter(int source)
{
    return source >= 0 && source < int(std::size(kSources)) ? kSources[source].letter : QChar();
}

int CDlgCallList::sourceOf(QChar letter)
{
    for (int i = 0; i < int(std::size(kSources)); ++i)
        if (kSources[i].letter == letter)
            return i;
    return -1;
}

const DocKind &CDlgCallList::listKind() const
{
    // A source number outside the table falls back to 'S', so there is a kind to refer to even for
    // a wrong input.
    const QChar letter = sourceLetter(m_nSource);
    return docKind(letter.isNull() ? u'S' : letter);
}

QList<CCallListBase::Column> CDlgCallList::columns() const
{
    // Goes through listKind() instead of using m_nSource directly, so the fallback holds here as
    // well: a source of 9 would otherwise index past the table.
    const int source = sourceOf(listKind().letter);
    QList<Column> cols{{kSources[source].firstCaption, 70, LVCFMT_CENTER, QString()},
                       {QStringLiteral("書類No"), 78, LVCFMT_LEFT, QStringLiteral("S00-000000")},
                       {QStringLiteral("得意先名"), 220, LVCFMT_LEFT, QString()},
                       {QStringLiteral("件 名"), 370, LVCFMT_LEFT, QString()}};
    // The values a taken row hands back, not shown.
    for (int c = 4; c <= 14; ++c)
        cols.append({QString(), 0, LVCFMT_LEFT, QString()});
    return cols;
}

QString CCallListBase::rowField(const IndexRow &row, DocField field, int slot) const
{
    const DocColumnField *c = docField(listKind(), {field, slot});
    return c ? fieldText(row, *c) : QString();
}

QString CDlgCallList::reference(const IndexRow &row) const
{
    return rowField(row, DocField::ReferenceKind) + rowField(row, DocField::ReferenceNumber);
}

CCallListBase::Row CDlgCallList::makeRow(const IndexRow &row, int index, int lines) const
{
    const DocKind &kind = listKind();
    auto field = [&](DocField f, int slot = -1) { return rowField(row, f, slot); };
    const QString number = field(DocField::Number);
    Row r;
    r.index = row;
    QStringList &c = r.cells;
    if (kind.layout == IndexLayout::Detail) {
        const QString reference = this->reference(row);
        c << number << reference << field(DocField::Customer) << field(DocField::Subject);
        // Six blanks fill the places of the remarks, the memo and the four conditions. Both
        // layouts thus have the tax mode in cell 11 and the staff in cell 13, matching the fifteen
        // columns.
        c << QString() << QString() << QString() << QString() << QString() << QString();
        c << reference << field(DocField::TaxMode) << QString() << field(DocField::Staff) << QString();
        r.keys << number;
    } else {
        c << field(DocField::Date) << number << field(DocField::Customer) << field(DocField::Subject);
        c << field(DocField::Remarks) << field(DocField::Manage, kManageMemo);
        for (int slot : kConditionSlots)
            c << (kind.hasConditions ? field(DocField::Manage, slot) : QString());
        c << field(DocField::Discount) << field(DocField::TaxMode) << field(DocField::Honorific)
          << field(DocField::Staff) << field(DocField::Amount);
        // The first line of the file has the greatest key: newest first.
        r.keys << QString::number(lines - index);
    }
    // Keys 1 to 3 are the visible cells themselves. Key 0 was set above: in a dated file of 3 rows
    // it is 3, 2 and 1, so a descending sort gives the file's order and an ascending one reverses
    // it, without comparing the dates.
    r.keys << c.at(1) << c.at(2) << c.at(3);
    return r;
}

int &CDlgCallList::sortDirection() const
{
    // Lives as long as the process and is shared by all objects of this class, so a dialog opened
    // later continues with the direction the last sort left, even for another kind.
    static int direction = 1;
    return direction;
}

// Reads the fields from the index row, not from the display cells. No result is assigned until the
// check has passed, so a refused row leaves the earlier results untouched.
bool CDlgCallList::takeRow(const Row &row)
{
    const IndexRow &r = row.index;
    auto field = [&](DocField f, int slot = -1) { return rowField(r, f, slot); };
    const DocKind &kind = listKind();
    const QString number = field(DocField::Number);
    // The number names the item file: nothing but a document number may.
    if (!isStorableDocumentNumber(number) || !isValidYearText(m_strYear)) {
        MessageBoxEx(QStringLiteral("書類No「%1」は正しい書類番号ではないため、コピー出来ません。")
                         .arg(sjis::displayText(number)),
                     QStringLiteral("コピー不可"), MB_OK | MB_ICONWARNING);
        return false;
    }
    m_strNo = number;
    m_strClient = field(DocField::Customer);
    m_strSubject = field(DocField::Subject);
    m_strRemarks = field(DocField::Remarks);
    m_strMemo = field(DocField::Manage, kManageMemo);
    // Pairs each result with the slot at the same position in kConditionSlots. A kind without
    // conditions clears all four, so that no values from an earlier row remain.
    QString *conditions[] = {&m_strCond1, &m_strCond2, &m_strCond3, &m_strCond4};
    for (int i = 0; i < 4; ++i)
        *conditions[i] = kind.hasConditions ? field(DocField::Manage, kConditionSlots[i]) : QString();
    // A statement hands its reference where the others hand their discount.
    m_strDiscount = kind.layout == IndexLayout::Detail ? reference(r) : field(DocField::Discount);
    m_nTaxMode = leadingInt(field(DocField::TaxMode));
    m_strHonor = field(DocField::Honorific);
    m_strSign = field(DocField::Staff);
    m_strAmount = field(DocField::Amount);
    return true;
}

QString CDlgCallList::itemFilePath() const
{
    // Built from the folder and year listed now and the number stored by takeRow, so it is empty
    // until a row has been taken.
    const DocKind &kind = listKind();
    if (kind.itemExt.isEmpty() || m_strNo.isEmpty())
        return QString();
    return platform::joinPath(platform::joinPath(m_strFolder, m_strYear), kind.itemFileName(m_strNo));
}

QString CDlgCallList::folderCaption(bool personal) const
{
    return (personal ? QStringLiteral("個人フォルダの、%1データをコピー転送")
                     : QStringLiteral("共有フォルダの、%1データをコピー"))
        .arg(listKind().name);
}

QString CDlgCallList::folderNote(bool personal) const
{
    if (personal)
        return QStringLiteral("得意先情報は転送されません、転送先に同名の得意先が存在した場合は、転送先のデータが参照されます。");
    return folderCaption(false);
}

QString CDlgCallList::openingNote() const
{
    return QStringLiteral(
        "得意先など管理情報は転送されません、転送先に同名の得意先が存在した場合は、転送先のデータが参照されます。");
}

QString CDlgCallList::toolTipText() const
{
    return QStringLiteral("選択した書類データの、件名と項目データをコピーします");
}
