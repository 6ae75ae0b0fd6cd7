/*
 * Lists the customers of the shared file in a grid and runs searching, registering, editing,
 * deleting and CSV output on them. Grid rows and m_lines run in step: the stored line behind row n
 * is m_lines[n], so a change to one must be made to the other. Showing all or searching reads the
 * file again and replaces both. After a save or delete the full view patches just the row
 * concerned, while the search view keeps its rows and tells the user to show all again. Edit and
 * delete identify a customer by the stored line, not by the row number, because other computers
 * change the same file.
 */
#include "master/dlgtokuisakiregist.h"

#include "master/dlgsearchct.h"
#include "master/dlgtokuisakiform.h"
#include "master/pickerbuttons.h"
#include "resources/ids/dlgtokuisakiregist.h"
#include "resources/ids/menu277.h"
#include "store/clientfile.h"
#include "store/csvexport.h"
#include "store/errorlog.h"

#include "platform/core/cp932.h"
#include "platform/core/messagebox.h"
#include "platform/draw/fonts.h"
#include "platform/win/dialogseam.h"
#include "platform/win/menus.h"

#include <QCursor>

namespace {

// Columns 1 to 8: reading, name, postcode, address, address line 2, TEL,
// FAX, e-mail.
const QList<int> kRowFields = {ClientReading, ClientName, ClientPostcode, ClientAddress,
                               ClientAddress2, ClientTel,  ClientFax,      ClientMail};
const QString kBusyCaption = QStringLiteral("取得エラー");

} // namespace

CDlgTokuisakiRegist::CDlgTokuisakiRegist(QWidget *parent) : CDialogBase(IDD_TOKUISAKIREGIST, parent)
{
    m_list = replaceItem<CClientListHeadS>(IDC_TKREG_LIST);
    makePickerButton(*this, IDC_TKREG_NEW, 262);
    makePickerButton(*this, IDC_TKREG_EDIT, 264);
    makePickerButton(*this, IDC_TKREG_SEARCH, 240);
    makePickerButton(*this, IDC_TKREG_SHOWALL, 265);
    makePickerButton(*this, IDC_TKREG_DELETE, 247);
    makePickerButton(*this, IDCANCEL, 270);
    onCommand(IDC_TKREG_NEW, [this] { OnBnClickedButtonNew(); });
    onCommand(IDC_TKREG_EDIT, [this] { OnBnClickedButtonEdit(); });
    onCommand(IDC_TKREG_DELETE, [this] { OnBnClickedButtonDelete(); });
    onCommand(IDC_TKREG_SEARCH, [this] { OnBnClickedButtonSearch(); });
    onCommand(IDC_TKREG_SHOWALL, [this] { OnBnClickedButtonShowAll(); });
    onCommand(IDC_TKREG_CSV, [this] { writeCsvFile(); });
    onNotify(IDC_TKREG_LIST, Notify::DblClk, [this] { OnBnClickedButtonEdit(); });
    onNotify(IDC_TKREG_LIST, Notify::RClick, [this] { contextMenu(); });
}

// The grid gets its columns and fonts before showAll fills it, and the start geometry is recorded
// once the controls stand at their initial places.
bool CDlgTokuisakiRegist::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    setBackgroundColor(QColor(250, 250, 200));
    setIcon(128);
    if (m_list) {
        CMyHeaderSingle &header = m_list->m_header;
        header.m_crFace = QColor(230, 230, 200);
        header.m_nHeightMargin = 8;
        m_list->m_crRowNumberBack = QColor(230, 230, 200);
        m_list->m_crRowBack = QColor(255, 255, 240);
        m_list->m_nRowMargin = 8;
        // Column 0 has an empty heading and takes no customer field. Columns 1 to 8 must stay in
        // the order of kRowFields, which supplies their cells.
        const struct {
            const char *heading;
            int width;
        } columns[] = {{"", 30},      {"フリガナ", 100}, {"得意先名", 160}, {"〒", 70},     {"住所", 156},
                       {"住所", 130}, {"TEL", 100},      {"FAX", 100},      {"E-Mail", 150}};
        int c = 0;
        for (const auto &col : columns)
            m_list->AddColumn(c++, QString::fromUtf8(col.heading), col.width);
        header.SetItemsOwnerDraw();
        DcFont font;
        font.face = QStringLiteral("MS UI Gothic");
        // The height is given in tenths of a point: 100 is 10 points, and at 96 dpi 100 * 96 / 720
        // gives 13 pixels. The minus sign follows the Windows font convention, where it asks for
        // character height instead of cell height.
        font.height = -platform::mulDiv(100, platform::screenDpiY(), 720);
        m_list->SetFont(font);
        header.SetFont(font);
        m_list->SetMaxRows(0);
    }
    // OnSize works out every layout from this size and these start rectangles, not from the
    // previous layout, so clamping in a very small window leaves no lasting error.
    m_startSize = size();
    for (int id : {int(IDC_TKREG_LIST), int(IDC_TKREG_STATUS), int(IDCANCEL)})
        m_margins << Margin{id, itemRect(id)};
    setMinimumSize(500, 200);
    // showAll disables the button too, but only after a successful read. Done here, it is also off
    // when the first read fails.
    enableItem(IDC_TKREG_SHOWALL, false);
    showAll();
    return true;
}

// Works from the growth since the start. If the window opened 800 wide and is now 860, dx is 60:
// the list and the status line become 60 wider and the close button moves 60 to the right. Only
// the list takes up the change in height.
void CDlgTokuisakiRegist::OnSize(int cx, int cy)
{
    // The margins are empty until OnInitDialog has recorded them, so an earlier resize has nothing
    // to measure from.
    if (m_margins.isEmpty())
        return;
    const int dx = cx - m_startSize.width();
    const int dy = cy - m_startSize.height();
    for (const Margin &m : m_margins) {
        QRect r = m.start;
        if (m.id == IDC_TKREG_LIST) {
            // A window smaller than at the start gives negative differences; the size stops at
            // zero instead of turning negative.
            r.setWidth(qMax(0, r.width() + dx));
            r.setHeight(qMax(0, r.height() + dy));
        } else if (m.id == IDC_TKREG_STATUS) {
            r.setWidth(qMax(0, r.width() + dx));
        } else {
            r.moveLeft(r.left() + dx);
        }
        moveItem(m.id, r);
    }
}

void CDlgTokuisakiRegist::OnOK()
{
    // Enter neither closes the register nor starts anything.
}

// The only place that replaces all rows. m_lines and the grid are set from the same list, which
// lets selectedRow use a grid row as an index into m_lines.
void CDlgTokuisakiRegist::fillRows(const QStringList &lines)
{
    m_lines = lines;
    if (m_list)
        m_list->setLines(lines, kRowFields);
}

void CDlgTokuisakiRegist::setStatus(const QString &text)
{
    setItemText(IDC_TKREG_STATUS, text);
}

// A change made in the search view: the rows stay as they are.
void CDlgTokuisakiRegist::tellShowAllNeeded(const QString &text, const QString &caption)
{
    // The status line keeps the text after the box is closed. m_nCount is left alone, since
    // showAll counts again.
    setStatus(text);
    MessageBoxEx(text, caption, MB_OK);
}

void CDlgTokuisakiRegist::showCountStatus()
{
    setStatus(QStringLiteral("全表示  登録総数：%1件").arg(m_nCount));
}

int CDlgTokuisakiRegist::showAll()
{
    QStringList lines;
    const SharedRead r = readClientFile(lines, clientFileTexts(ClientFileUse::Register));
    // No member has changed yet, so after a failed read the count, the view mode and the button
    // still match the rows on screen.
    if (r == SharedRead::Busy || r == SharedRead::Failed)
        return -1;
    fillRows(lines);
    m_nCount = int(lines.size());
    showCountStatus();
    m_bSearchView = false;
    enableItem(IDC_TKREG_SHOWALL, false);
    return m_nCount;
}

// Filters a fresh read of the file, not the rows shown, so a second search is not narrowed by the
// first and changes from other computers are found. m_nCount keeps the total of the full view; the
// number of matches is only returned and shown.
int CDlgTokuisakiRegist::searchClient()
{
    QStringList lines;
    const SharedRead r = readClientFile(lines, clientFileTexts(ClientFileUse::Register));
    if (r == SharedRead::Busy || r == SharedRead::Failed)
        return -1;
    const ClientMatch how = m_bExact ? ClientMatch::Exact : ClientMatch::Contains;
    QStringList kept;
    for (const QString &l : std::as_const(lines))
        if (clientMatches(ClientRecord::fromLine(l), m_nSearchField, m_strSearchText, how))
            kept << l;
    fillRows(kept);
    const QString caption = CDlgSearchCt::itemCaption(CDlgSearchCt::itemOfField(m_nSearchField));
    const int n = int(kept.size());
    setStatus(m_bExact ? QStringLiteral("検索表示（完全一致） %1-> %2  %3件").arg(caption, m_strSearchText).arg(n)
                       : QStringLiteral("検索表示  %1-> %2   %3件").arg(caption, m_strSearchText).arg(n));
    m_bSearchView = true;
    enableItem(IDC_TKREG_SHOWALL, true);
    return n;
}

// askSearch works on the same members that searchClient reads, and the search runs only when it
// returns true.
void CDlgTokuisakiRegist::OnBnClickedButtonSearch()
{
    if (CDlgSearchCt::askSearch(this, m_strSearchText, m_nSearchField, m_bExact))
        searchClient();
}

void CDlgTokuisakiRegist::OnBnClickedButtonShowAll()
{
    if (m_bSearchView)
        showAll();
}

// Gives -1 without a grid, without a selection, or for a row that has no stored line. A result of
// 0 or more therefore tells the callers that m_list exists and that m_lines can be indexed with
// it.
int CDlgTokuisakiRegist::selectedRow() const
{
    if (!m_list)
        return -1;
    const int row = m_list->GetNextItem(-1, LVNI_SELECTED);
    return row >= 0 && row < m_lines.size() ? row : -1;
}

void CDlgTokuisakiRegist::OnBnClickedButtonNew()
{
    // The form keeps a pointer to this list and writes into it, so the list is declared first and
    // outlives the form.
    QStringList record(ClientFieldCount);
    CDlgTokuisakiForm form(&record, this);
    form.DoModal();
    // The result of DoModal says too little: the save button leaves the form open, and closing it
    // afterwards ends with IDCANCEL although a customer was written. m_bSaved tells whether any
    // save succeeded.
    if (!form.m_bSaved)
        return;
    // In the search view the rows are only the matches, so a line's place in the file does not
    // name a row there.
    if (m_bSearchView) {
        tellShowAllNeeded(QStringLiteral("新規登録完了、再表示が必要です"), QStringLiteral("新規登録完了"));
        return;
    }
    // The form's index is the line's place in the file; the full list
    // shows the file line by line.
    const int at = qBound(0, form.m_nNewIndex, int(m_lines.size()));
    m_lines.insert(at, form.m_savedLine);
    m_list->InsertRow(at);
    m_list->setRow(at, clientRowCells(form.m_savedLine, kRowFields));
    m_list->RedrawAll();
    ++m_nCount;
    showCountStatus();
}

void CDlgTokuisakiRegist::OnBnClickedButtonEdit()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // Named as the list shows it: without a control character in the name.
    const QString name = sjis::withoutRefusedControls(clientLineField(m_lines.at(row), ClientName));
    // The row may be older than the file, so the file is read again and the customer looked up in
    // it before the form opens.
    QStringList lines;
    const SharedRead r = readClientFile(lines, clientFileTexts(ClientFileUse::Register));
    if (r == SharedRead::Busy || r == SharedRead::Failed)
        return;
    const int found = findClientLine(lines, m_lines.at(row));
    if (found < 0) {
        MessageBoxEx(QStringLiteral("●%1\n上記得意先は、得意先情報リストに存在しません! 　\n名義を変更された可能性があります。　")
                         .arg(name),
                     kBusyCaption, MB_OK);
        return;
    }
    // From here on the file's own line counts, not the row's copy. The form saves against it and
    // carries over its fields after the tenth.
    const QString line = lines.at(found);
    QStringList record = ClientRecord::fromLine(line).fields;
    CDlgTokuisakiForm form(&record, this);
    form.m_strLine = line;
    form.DoModal();
    if (!form.m_bSaved)
        return;
    if (m_bSearchView) {
        tellShowAllNeeded(QStringLiteral("編集完了、再表示が必要です"), QStringLiteral("編集完了"));
        return;
    }
    // An index of -1 means the line kept its place and is replaced where it is. Otherwise the old
    // row must go first, because the new index counts the file without the old line. With 10 rows,
    // moving row 2 to index 9 leaves 9 rows, and inserting at 9 makes it the last.
    int at = row;
    if (form.m_nNewIndex != -1) {
        m_lines.removeAt(row);
        m_list->DeleteRow(row);
        at = qBound(0, form.m_nNewIndex, int(m_lines.size()));
        m_lines.insert(at, form.m_savedLine);
        m_list->InsertRow(at);
    } else {
        m_lines[at] = form.m_savedLine;
    }
    m_list->setRow(at, clientRowCells(form.m_savedLine, kRowFields));
    m_list->RedrawAll();
    // A moved row was deleted and inserted anew, so it is selected again and scrolled into view.
    m_list->SetItemState(at, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list->EnsureVisible(at);
}

// The row leaves the grid only after the store has dealt with the file, so a refused or failed
// delete changes nothing on screen.
void CDlgTokuisakiRegist::OnBnClickedButtonDelete()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    const QString line = m_lines.at(row);
    const QString name = sjis::withoutRefusedControls(clientLineField(line, ClientName));
    if (MessageBoxEx(QStringLiteral("’%1’ を削除しますか？").arg(name), QStringLiteral("削除"),
                     MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const ClientDeleteResult r = deleteClientRecord(line, clientFileTexts(ClientFileUse::Delete));
    if (r.status == ClientDeleteStatus::Busy || r.status == ClientDeleteStatus::Failed)
        return;
    // The customer was no longer in the file. The row stays until the list is read again.
    if (r.status == ClientDeleteStatus::AlreadyGone) {
        MessageBoxEx(QStringLiteral("’%1’ は、削除済みです。　").arg(name), QStringLiteral("削除済み"),
                     MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (m_bSearchView) {
        tellShowAllNeeded(QStringLiteral("削除完了、再表示が必要です"), QStringLiteral("削除完了"));
        return;
    }
    m_lines.removeAt(row);
    m_list->DeleteRow(row);
    m_list->RedrawAll();
    // The total comes from the delete's result, not from lowering the old count by one.
    m_nCount = r.count;
    showCountStatus();
}

void CDlgTokuisakiRegist::contextMenu()
{
    // The menu opens only on a selected row, since editing and deleting need one.
    if (selectedRow() < 0)
        return;
    resources::MenuResource menu;
    QString error;
    if (!resources::loadMenuResource(IDR_LIST_POPUP, &menu, &error) || menu.entries.isEmpty())
        return;
    // The popup's items are the children of the resource's first entry; grayed entries become
    // disabled ones.
    QList<PopupMenuItem> items;
    for (const resources::MenuEntry &e : menu.entries.first().children)
        items << (e.type == resources::MenuEntry::Separator ? PopupMenuItem::separator()
                                                            : PopupMenuItem{e.id, e.text, !e.grayed});
    switch (TrackPopupMenu(items, QCursor::pos(), this)) {
    case ID_LIST_MENU_EDIT:
        OnBnClickedButtonEdit();
        break;
    case ID_LIST_MENU_DELETE:
        OnBnClickedButtonDelete();
        break;
    case ID_LIST_MENU_CSV:
        writeCsvFile();
        break;
    default:
        break;
    }
}

// Exports what the grid holds, so in the search view only the matches are written.
void CDlgTokuisakiRegist::writeCsvFile()
{
    platform::FileDialogRequest request;
    request.save = true;
    request.fileName = QStringLiteral("得意先");
    request.defaultExtension = QStringLiteral("csv");
    request.filter = QStringLiteral("CSV File(*.csv)|*.csv||");
    request.overwritePrompt = true;
    request.parent = this;
    const QString path = platform::getFileName(request);
    if (path.isEmpty())
        return;
    if (MessageBoxEx(QStringLiteral("■%1 　　\n\n　以上の場所に、CSVファイルを生成します。 　　　").arg(path),
                     QStringLiteral("CSVファイルの生成"), MB_OKCANCEL | MB_ICONINFORMATION) != IDOK)
        return;
    QString error;
    // A missing grid takes the same path as a failed export; error is then empty and the message
    // goes without its extra line.
    const int n = m_list ? exportClientCsv(csvTableOf(*m_list), path, &error) : -1;
    if (n < 0) {
        writeErrorLog(QStringLiteral("CSV生成失敗\n%1\n%2").arg(path, error));
        QString text = QStringLiteral("失敗\nCSVファイルを生成出来ませんでした！");
        if (!error.isEmpty())
            text += u'\n' + error;
        AfxMessageBox(text, MB_OK);
        return;
    }
    AfxMessageBox(QStringLiteral("=====  完了 =====\n得意先数 %1件の、CSVファイルを生成しました。　").arg(n),
                  MB_OK | MB_ICONINFORMATION);
}
