/*
 * Lets the user pick a customer from the customer file, or type a name, in a modal pop-up over the
 * field that opened it. OnInitDialog places the window and loads the full list; a search replaces
 * the rows with the matches, and the button for all customers brings the full list back. Both
 * paths end in fillRows, which keeps the raw lines beside the list so that a row number leads back
 * to its record. A click or Enter on a row goes through choose() to the virtual takeCustomer(),
 * where the party picker builds its own result. Closing in another way still runs takeTypedName(),
 * so the name is an output of both endings.
 */
#include "master/dlgselectclient.h"

#include "master/dlgsearchct.h"
#include "master/pickerbuttons.h"
#include "resources/ids/dlgselectclient.h"
#include "resources/ids/dlgselectclientb.h"
#include "store/clientfile.h"

#include "platform/core/cp932.h"
#include "platform/core/messagebox.h"
#include "platform/draw/fonts.h"
#include "platform/win/ime.h"
#include "platform/win/placement.h"

#include <QKeyEvent>

namespace {

// These fill the columns from 1 on, while Look::columns also counts column 0, so a heading list is
// one longer than its field list: three fields here, four headings. A field under a heading of
// width 0, such as ClientHonor, takes no room in the list; choose() reads it from the stored line.
const QList<int> kRowFields = {kClientReadingCut, ClientName, ClientHonor};
const QList<int> kPartyRowFields = {kClientReadingCutShort, ClientName,    ClientPostcode,
                                    ClientAddress,          ClientTel,     ClientAddress2};
// A typed name is cut as the customer form cuts it, so that a name taken
// into a document can always be registered.
inline constexpr int kTypedNameMaxBytes = kClientNameMaxBytes;

// The party picker is the customer picker at the same ids.
static_assert(IDC_SELCLIENTB_HINT == IDC_SELCLIENT_HINT && IDC_SELCLIENTB_LIST == IDC_SELCLIENT_LIST &&
              IDC_SELCLIENTB_SEARCH == IDC_SELCLIENT_SEARCH && IDC_SELCLIENTB_ALL == IDC_SELCLIENT_ALL);

} // namespace

CDlgSelectClient::CDlgSelectClient(QWidget *parent)
    : CDlgSelectClient(IDD_SELECTCLIENT,
                       Look{QColor(250, 250, 180),
                            QColor(240, 240, 150),
                            kRowFields,
                            {{QString(), 30}, {QStringLiteral("ヨミガナ"), 70}, {QStringLiteral("得意先名"), 240},
                             {QString(), 0}}},
                       parent)
{
}

// The delegated constructor for both templates. Handlers are tied to ids, which is why the ids of
// the two templates have to agree.
CDlgSelectClient::CDlgSelectClient(int templateId, const Look &look, QWidget *parent)
    : CDialogBase(templateId, parent), m_look(look)
{
    // A template without the name field gets no binding; takeTypedName() makes the same test
    // before it reads the field.
    if (item(IDC_SELCLIENT_NAME))
        bindText(IDC_SELCLIENT_NAME, &m_strClient);
    m_list = replaceItem<CClientListDrawS>(IDC_SELCLIENT_LIST);
    makePickerButton(*this, IDC_SELCLIENT_SEARCH, 240);
    makePickerButton(*this, IDC_SELCLIENT_ALL, 265);
    makePickerButton(*this, IDCANCEL, 270);
    onCommand(IDC_SELCLIENT_SEARCH, [this] { OnBnClickedButtonSearch(); });
    onCommand(IDC_SELCLIENT_ALL, [this] { loadClients(); });
    onNotify(IDC_SELCLIENT_LIST, Notify::Click, [this] { choose(); });
    onNotify(IDC_SELCLIENT_NAME, Notify::SetFocus,
             [this] { platform::setImeMode(item(IDC_SELCLIENT_NAME), platform::ImeMode::On); });
    onNotify(IDC_SELCLIENT_NAME, Notify::KillFocus, [this] { takeTypedName(); });
}

bool CDlgSelectClient::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    // m_strGiven keeps this value until the picker closes, as the mark of an untouched name.
    // m_strChecked starts equal but moves on with each checked or picked name.
    m_strGiven = m_strClient;
    m_strChecked = m_strClient;
    setBackgroundColor(m_look.background);
    setStaticTextColor(QColor(0, 50, 50));
    DcFont font;
    font.face = QStringLiteral("MS UI Gothic");
    // Nine points in pixels of the screen: at 96 dpi, 9 * 96 / 72 = 12.
    font.height = platform::mulDiv(9, platform::screenDpiY(), 72);
    if (QWidget *hint = item(IDC_SELCLIENT_HINT))
        hint->setFont(platform::pixelFont(font.face, font.height, font.weight));
    if (m_list) {
        m_list->SetBkColor(m_look.listBackground);
        m_list->m_crRowBack = QColor(250, 250, 220);
        m_list->m_crRowText = QColor(0, 30, 0);
        m_list->m_crRowNumberBack = QColor(200, 200, 200);
        m_list->m_nRowMargin = 10;
        m_list->SetFont(font);
        for (int c = 0; c < m_look.columns.size(); ++c)
            m_list->AddColumn(c, m_look.columns.at(c).first, m_look.columns.at(c).second);
        m_list->SetMaxRows(0);
        m_list->m_crRowNumberBack = QColor(200, 200, 200);
    }
    enableItem(IDC_SELCLIENT_ALL, false);
    // Without an anchor the picker is not moved, loads nothing and records no margins, so OnSize
    // leaves its controls alone.
    if (m_nPosX >= 0 && m_nPosY >= 0) {
        // Kept on the screen of the page that opened it.
        const QPoint at =
            platform::placePicker(platform::desktopRectAt(parentWidget()), size(), m_nPosX, m_nPosY, m_nPosDy);
        MoveWindow(QRect(at, size()));
        // Taken after the move, as the base OnSize measures from. While MoveWindow runs, m_margins
        // is still empty, so a resize it causes shifts no control.
        m_startSize = size();
        for (int id : {int(IDC_SELCLIENT_LIST), int(IDC_SELCLIENT_SEARCH), int(IDC_SELCLIENT_ALL), int(IDCANCEL),
                       int(IDC_SELCLIENT_NAME)})
            if (item(id))
                m_margins << Margin{id, itemRect(id)};
        loadClients();
    }
    return true;
}

// Each control is laid out from its starting rectangle plus the whole change since opening, not
// from its last position, so repeated resizing adds up no error.
void CDlgSelectClient::OnSize(int cx, int cy)
{
    if (m_margins.isEmpty())
        return;
    // The width stops shrinking at 342. Opened at 400 and dragged to 300, dx is 342 - 400 = -58,
    // and dragging further leaves it there. The height has no such floor, so the list's own height
    // is held at 0 or more below.
    const int dx = qMax(342, cx) - m_startSize.width();
    const int dy = cy - m_startSize.height();
    for (const Margin &m : m_margins) {
        QRect r = m.start;
        switch (m.id) {
        case IDC_SELCLIENT_LIST:
            r.setWidth(qMax(0, r.width() + dx));
            r.setHeight(qMax(0, r.height() + dy));
            break;
        case IDC_SELCLIENT_NAME:
            r.setWidth(qMax(0, r.width() + dx));
            break;
        // The cancel button keeps its distance to the right and bottom edges; the buttons in the
        // default case follow the bottom edge only.
        case IDCANCEL:
            r.translate(dx, dy);
            break;
        default:
            r.moveTop(r.top() + dy);
            break;
        }
        moveItem(m.id, r);
    }
}

// The only place that changes m_lines or the list's rows. Row n of the list must be m_lines[n],
// since choose() and OnOK() look up the customer by row number.
void CDlgSelectClient::fillRows(const QStringList &lines)
{
    m_lines = lines;
    if (m_list)
        m_list->setLines(lines, m_look.rowFields);
}

// On a busy or failed read it returns before fillRows, so the rows and the state of the button for
// all customers stay as they were.
int CDlgSelectClient::loadClients()
{
    QStringList lines;
    switch (readClientFile(lines, clientFileTexts(ClientFileUse::Picker))) {
    case SharedRead::Busy:
        return 0;
    case SharedRead::Failed:
        return -1;
    // A missing file is handled as a successful read: the rows are replaced, and the result is the
    // count of lines.
    case SharedRead::Missing:
    case SharedRead::Read:
        break;
    }
    fillRows(lines);
    // The full list is showing, so there is nothing to bring back until a search enables the
    // button again.
    enableItem(IDC_SELCLIENT_ALL, false);
    return int(lines.size());
}

int CDlgSelectClient::searchClient(int field, const QString &text, bool exact)
{
    // Read under the lock as the full list is, so that a search never meets
    // a rewrite half done.
    QStringList lines;
    // Searches the file afresh, not m_lines, so a second search is not limited to the matches of
    // the first.
    const SharedRead r = readClientFile(lines, clientFileTexts(ClientFileUse::Picker));
    // Unlike loadClients(), a busy file also gives -1 here, so 0 means that the search ran and
    // nothing matched.
    if (r == SharedRead::Busy || r == SharedRead::Failed)
        return -1;
    QStringList kept;
    const ClientMatch how = exact ? ClientMatch::Exact : ClientMatch::Prefix;
    for (const QString &l : std::as_const(lines))
        if (clientMatches(ClientRecord::fromLine(l), field, text, how))
            kept << l;
    fillRows(kept);
    enableItem(IDC_SELCLIENT_ALL, true);
    return int(kept.size());
}

void CDlgSelectClient::OnBnClickedButtonSearch()
{
    // The exact choice starts at 0 for each search, while the text and the field are members and
    // last as long as the picker.
    int exact = 0;
    if (CDlgSearchCt::askSearch(this, m_strSearchText, m_nSearchField, exact))
        searchClient(m_nSearchField, m_strSearchText, exact != 0);
}

void CDlgSelectClient::choose()
{
    const int row = m_list ? m_list->GetNextItem(-1, LVNI_SELECTED) : -1;
    // No selection gives -1 and does nothing, so a click beside the rows leaves the picker open.
    if (row < 0 || row >= m_lines.size())
        return;
    // Offered as the other pickers offer their lines: without a control
    // character another program stored, so that the document can store it.
    ClientRecord r = ClientRecord::fromLine(m_lines.at(row));
    // Changes the parsed copy only; m_lines keeps the text as the file holds it.
    for (QString &field : r.fields)
        field = sjis::withoutRefusedControls(field);
    // Before EndDialog, so that the results are in place when the caller goes on after IDOK.
    takeCustomer(r);
    EndDialog(IDOK);
}

void CDlgSelectClient::takeCustomer(const ClientRecord &r)
{
    m_strClient = r.name();
    m_strHonor = r.honor();
    // The picked name becomes the starting point of a later edit, so takeHeld() does not compare
    // that edit with an older name.
    m_strChecked = m_strClient;
    setItemText(IDC_SELCLIENT_NAME, m_strClient);
}

// Runs when the field loses the focus and again from OnCancel(), so a second pass over the same
// name is normal. The field is rewritten with the corrected text, so that pass finds a cut name
// already short enough and does not report it twice.
void CDlgSelectClient::takeTypedName()
{
    if (!item(IDC_SELCLIENT_NAME))
        return;
    QString text = itemText(IDC_SELCLIENT_NAME);
    // The name the picker was given goes back as it came: only a name typed
    // here is checked as the field it goes into checks typing (a control
    // character or one Shift-JIS lacks taken out, with the same box) and cut.
    // A control character the name held before the edit (another program
    // stored it) goes with it, said as taken out, not as typed.
    if (text != m_strGiven) {
        // Characters the name already held are separated out before makeStorable() sees the text,
        // so each kind is reported under its own message.
        sjis::ControlsTakenOut taken;
        const QString edited = taken.takeHeld(QStringLiteral("得意先名"), m_strChecked, text);
        const sjis::Storable storable = sjis::makeStorable(sjis::stripLineBreaksAndTabs(edited));
        if (storable.kept() != text) {
            text = storable.kept();
            setItemText(IDC_SELCLIENT_NAME, text);
        }
        // Both reasons are gathered into one box, so a single edit does not raise two in a row.
        QStringList said;
        if (!storable.ok())
            said << sjis::rejectedMessage(storable.rejected);
        if (!taken.isEmpty())
            said << taken.message();
        if (!said.isEmpty())
            AfxMessageBox(said.join(QStringLiteral("\n\n")), MB_OK | MB_ICONWARNING);
    }
    // Compared again because taking characters out may have brought the given name back, which is
    // exempt from the cut. The limit counts bytes, not characters: a kanji takes two in Shift-JIS,
    // so ten of them count as 20.
    if (text != m_strGiven && sjis::byteLength(text) > kTypedNameMaxBytes) {
        text = sjis::cutToBytes(text, kTypedNameMaxBytes);
        setItemText(IDC_SELCLIENT_NAME, text);
        MessageBoxEx(QStringLiteral("文字数 %1バイトで、適当に切り捨てます、\nご了解下さい。").arg(kTypedNameMaxBytes),
                     QStringLiteral("文字数制限"), MB_OK | MB_ICONWARNING);
    }
    m_strClient = text;
    m_strChecked = text;
}

bool CDlgSelectClient::PreTranslateKey(QKeyEvent *event)
{
    // Acts on the press alone, so the release of the same key cannot close the picker a second
    // time.
    if (event->type() != QEvent::KeyPress)
        return false;
    // Delete closes the picker, except while it edits the typed name.
    if (event->key() == Qt::Key_Delete && focusWidget() != item(IDC_SELCLIENT_NAME)) {
        OnCancel();
        return true;
    }
    return false;
}

void CDlgSelectClient::OnOK()
{
    // Enter: the selected customer, else the picker closes.
    const int row = m_list ? m_list->GetNextItem(-1, LVNI_SELECTED) : -1;
    // The same range test as in choose(), which would return silently without a row and leave
    // Enter with no effect.
    if (row >= 0 && row < m_lines.size()) {
        choose();
        return;
    }
    OnCancel();
}

void CDlgSelectClient::OnCancel()
{
    // A typed name reaches the caller however the picker closes.
    takeTypedName();
    // The result is IDCANCEL even when a name was typed, so the caller has to read m_strClient
    // after this ending too.
    EndDialog(IDCANCEL);
}

// --- CDlgSelectClientB ----------------------------------------------------------------

CDlgSelectClientB::CDlgSelectClientB(QWidget *parent)
    : CDlgSelectClient(IDD_SELECTCLIENTB,
                       Look{QColor(240, 240, 210),
                            QColor(255, 255, 240),
                            kPartyRowFields,
                            {{QString(), 30},
                             {QStringLiteral("ヨミガナ"), 40},
                             {QStringLiteral("得意先名"), 244},
                             {QString(), 0},
                             {QString(), 0},
                             {QString(), 0},
                             {QString(), 0}}},
                       parent)
{
}

QString CDlgSelectClientB::partyText(const ClientRecord &r)
{
    return QStringLiteral("%1\r\n〒%2 %3\r\n%4\r\nTEL %5\r\n")
        .arg(r.name(), r.field(ClientPostcode), r.field(ClientAddress), r.field(ClientAddress2), r.field(ClientTel));
}

void CDlgSelectClientB::takeCustomer(const ClientRecord &r)
{
    m_strResult = partyText(r);
}
