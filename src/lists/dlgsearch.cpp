/*
 * Runs the search-condition dialogs of the list pages and the small pickers that fill their search
 * text. A dialog opens with the period its caller passes by pointer or, when that is empty, with
 * the one kept in the profile; the chosen radio gives m_nItem, which decides the picker. With
 * input assist checked, a click in the search text reaches assistClick, which runs a picker
 * modally, copies its m_strResult to m_strText and closes the search with IDOK. OnDestroy hands
 * the period back through the caller's pointers and saves it for the next opening. The list
 * pickers share one base and differ in their Look and in what entries() returns.
 */
#include "lists/dlgsearch.h"

#include "controls/buttons.h"
#include "lists/listsearch.h"
#include "master/myeditcalcunum.h"
#include "master/picklists.h"
#include "platform/core/apptitle.h"
#include "platform/core/cp932.h"
#include "platform/core/env.h"
#include "platform/core/messagebox.h"
#include "platform/draw/fonts.h"
#include "platform/win/ime.h"
#include "platform/win/placement.h"
#include "resources/ids/dlg0.h"
#include "resources/ids/dlg4.h"
#include "resources/ids/dlglistsign.h"
#include "resources/ids/dlgpickword.h"
#include "resources/ids/dlgsearch.h"
#include "resources/ids/dlgsearchd.h"
#include "resources/ids/dlgsearchdate.h"
#include "store/clientfile.h"
#include "store/textroutines.h"
#include "store/workfolders.h"

#include <QComboBox>

#include <algorithm>
#include <QMouseEvent>

namespace {

// The position in this table is the value of m_nItem, and fieldCaptions() is indexed by the same
// number, so both must keep the same order. Number 5, for example, is IDC_FIELD_NUMBER here and
// "書類No" there.
const int kFieldRadios[] = {IDC_FIELD_CUSTOMER, IDC_FIELD_ISSUED, IDC_FIELD_SUBMIT, IDC_FIELD_COLLECT,
                            IDC_FIELD_PAID,     IDC_FIELD_NUMBER, IDC_FIELD_SUBJECT, IDC_FIELD_MEMO,
                            IDC_FIELD_STAFF,    IDC_FIELD_CONTRACT, IDC_FIELD_PLACE, IDC_FIELD_DUE,
                            IDC_FIELD_PERIOD};
// The position counts here, not the name of the id: in CDlgSearchD::assistClick value 2 opens the
// customer names, 4 the submission words and 5 the staff names.
const int kStatementRadios[] = {IDC_FIELD_CUSTOMER, IDC_FIELD_ISSUED, IDC_FIELD_SUBMIT, IDC_FIELD_COLLECT,
                                IDC_FIELD_PAID,     IDC_FIELD_NUMBER, IDC_FIELD_PERIOD};

const QStringList &fieldCaptions()
{
    static const QStringList c = {QStringLiteral("得意先名"), QStringLiteral("発行日"),   QStringLiteral("提出"),
                                  QStringLiteral("回収"),     QStringLiteral("入金日"),   QStringLiteral("書類No"),
                                  QStringLiteral("件名"),     QStringLiteral("メモ"),     QStringLiteral("担当"),
                                  QStringLiteral("成約"),     QStringLiteral("納入場所"), QStringLiteral("入金予定日"),
                                  QStringLiteral("指定期間発行")};
    return c;
}

const DocKind &searchKindDoc(int kind)
{
    // The index is the dialog's m_nKind: 2 gives 'M'. A kind outside 0-4 falls back to 'S' instead
    // of reading past the table.
    static const char16_t letters[] = {u'S', u'N', u'M', u'O', u'R'};
    return docKind(QChar(letters[kind >= 0 && kind < 5 ? kind : 0]));
}

QString thisYear() { return platform::currentDateTimeUtc().toLocalTime().toString(QStringLiteral("yyyy")); }

QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

void fillCombo(QComboBox *combo, const QStringList &items)
{
    combo->clear();
    combo->addItems(items);
}

void selectExactly(QComboBox *combo, const QString &text)
{
    // findText gives -1 when no entry matches, and index -1 clears the selection. selectedText()
    // then returns an empty string, and OnDestroy takes a year combo in that state as "no year
    // chosen".
    combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly));
}

QString selectedText(const QComboBox *combo) { return combo->currentIndex() >= 0 ? combo->currentText() : QString(); }

// Both ends are included. The search dialogs list months unpadded ("4") and the pickers padded
// ("04"); since selectExactly compares whole texts, a value must come in the form its combo was
// filled with.
QStringList numbers(int from, int to, bool padded)
{
    QStringList l;
    for (int i = from; i <= to; ++i)
        l << (padded ? twoDigits(i) : QString::number(i));
    return l;
}

void styleChecks(CDialogBase *d, bool statement)
{
    const int assist = d->isChecked(IDC_SEARCH_ASSIST), exact = d->isChecked(IDC_SEARCH_EXACT);
    const QColor off = statement ? QColor(180, 180, 180) : QColor(100, 100, 100);
    d->setItemColors(IDC_SEARCH_ASSIST, assist ? (statement ? QColor(0, 200, 0) : QColor(0, 150, 0)) : off);
    d->setItemColors(IDC_SEARCH_EXACT, exact ? (statement ? QColor(250, 0, 250) : QColor(250, 10, 200)) : off);
}

// Moves a picker next to a click at `at`, 28 pixels above it: left =
// x - w / leftDivisor (0: x); above the click, flipGap pixels clear, when it
// would pass the bottom edge. `size`: the size it is given there.
void placeAt(CDialogBase *picker, const QPoint &at, int leftDivisor, int flipGap, const QSize &size)
{
    platform::PickerPlacement rule = platform::PickerPlacement::common();
    // The shift is a whole-number division of the size about to be set, not of the current one: a
    // width of 180 with divisor 2 opens 90 pixels left of the click, and divisor 0 starts at the
    // click itself.
    rule.xShift = leftDivisor > 0 ? -size.width() / leftDivisor : 0;
    rule.flipGap = flipGap;
    const QPoint topLeft = platform::placePicker(platform::desktopRect(), size, at.x(), at.y(), -28, rule);
    picker->MoveWindow(QRect(topLeft, size));
}

// What both search dialogs set up alike: the bitmap buttons, the search text
// with its assist click, the field, text and check-box bindings, and what a
// check box does when it is clicked.
void setUpSearchDialog(CDialogBase *d, int *item, QString *text, int *exact, int *assist,
                       std::function<bool(const QPoint &)> onAssist, std::function<void()> onCheck)
{
    d->replaceItem<CSXButton>(IDOK)->SetBitmap(240, 16, 15, QColor(255, 255, 0), true);
    d->replaceItem<CSXButton>(IDCANCEL)->SetBitmap(270, 12, 14, QColor(0, 255, 255), true);
    d->replaceItem<CMyEditSwitch>(IDC_SEARCH_TEXT)->m_onAssistClick = std::move(onAssist);
    // The amount bounds are typed on the keypad; left empty they bound nothing.
    for (int id : {IDC_SEARCH_PRICE_FROM, IDC_SEARCH_PRICE_TO}) {
        // The item is looked up first so that a template without amount fields can use this set-up
        // too.
        if (d->item(id))
            d->replaceItem<CMyEditCalcuNum>(id);   // no keypad title
    }
    // The radio group is bound by its first button, so *item receives the position of the checked
    // button within the group.
    d->bindRadio(IDC_FIELD_CUSTOMER, item);
    d->bindText(IDC_SEARCH_TEXT, text);
    d->bindCheck(IDC_SEARCH_EXACT, exact);
    d->bindCheck(IDC_SEARCH_ASSIST, assist);
    // One handler serves both boxes, so it is copied into each registration; moving it, as is done
    // with onAssist, would leave the second box with an empty function.
    for (int id : {IDC_SEARCH_EXACT, IDC_SEARCH_ASSIST})
        d->onCommand(id, onCheck);
}

// Colours and place of a search dialog as it opens.
void openSearchDialog(CDialogBase *d, const QColor &statics, bool statement)
{
    d->setBackgroundColor(QColor(200, 220, 200));
    d->setStaticTextColor(statics);
    const QRect desk = platform::desktopRect();
    // A third of the free width stays on the left: a dialog 420 wide on a desktop of 1920 opens
    // 500 pixels from the left edge, 20 below the top.
    d->MoveWindow(QRect(QPoint(desk.left() + (desk.width() - d->width()) / 3, desk.top() + 20), d->size()));
    styleChecks(d, statement);
}

} // namespace

// ===========================================================================

void CMyEditSwitch::mousePressEvent(QMouseEvent *e)
{
    // When the handler returns true a picker may already have ended the dialog, so the click must
    // not reach CEdit as well. Other buttons, an unset handler or a false result give the normal
    // caret behaviour.
    if (e->button() == Qt::LeftButton && m_onAssistClick && m_onAssistClick(e->globalPosition().toPoint())) {
        e->accept();
        return;
    }
    CEdit::mousePressEvent(e);
}

// ===========================================================================
// CDlgSearch

CDlgSearch::CDlgSearch(QWidget *parent) : CDialogBase(IDD_SEARCH, parent)
{
    setUpSearchDialog(
        this, &m_nItem, &m_strText, &m_bExact, &m_bAssist, [this](const QPoint &p) { return assistClick(p); },
        [this] {
            // Recolours the boxes to match their new state; setSearchLabel(true) then reads the
            // controls into the members, keeps the typed text and returns the focus to it.
            styleChecks(this, false);
            setSearchLabel(true);
        });
    bindText(IDC_SEARCH_LABEL, &m_strLabel);
    // The index is captured by value because the handler runs long after the loop has ended. The
    // 13 is the length of kFieldRadios.
    for (int i = 0; i < 13; ++i)
        onCommand(kFieldRadios[i], [this, i] { OnFieldClicked(i); });
}

CDlgSearch::~CDlgSearch() = default;

bool CDlgSearch::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    // The order matters: loadSearchYears may restore m_nItem and check its radio, and
    // setSearchLabel then reads that radio to build the caption. The false returned when no years
    // are stored is ignored, so the dialog still opens, with its combos unfilled.
    showTypeFields();
    loadSearchYears();
    openSearchDialog(this, QColor(0, 0, 20), false);
    setSearchLabel(true);
    return true;
}

// Shows the fields that exist only for some kinds. Those hidden here are the numbers 3, 4, 7, 9,
// 10 and 11, which loadSearchYears therefore does not restore from the profile.
void CDlgSearch::showTypeFields()
{
    showItem(IDC_FIELD_MEMO, m_nKind >= 0 && m_nKind <= 3);
    for (int id : {IDC_FIELD_COLLECT, IDC_FIELD_PAID, IDC_FIELD_DUE})
        showItem(id, m_nKind == 0);
    showItem(IDC_FIELD_CONTRACT, m_nKind == 2);
    showItem(IDC_FIELD_PLACE, m_nKind == 2 || m_nKind == 3);
}

// Chooses the opening period from three sources. A caller's year above 2000 wins, an empty
// caller's value turns to the profile, and other text leaves January to December of the current
// year. Without stored years it returns false before any combo is filled.
bool CDlgSearch::loadSearchYears()
{
    const QStringList years = storedYears(searchKindDoc(m_nKind));
    if (years.isEmpty())
        return false;
    for (int id : {IDC_SEARCH_FROM_YEAR, IDC_SEARCH_TO_YEAR})
        fillCombo(itemAs<QComboBox>(id), years);
    for (int id : {IDC_SEARCH_FROM_MONTH, IDC_SEARCH_TO_MONTH})
        fillCombo(itemAs<QComboBox>(id), numbers(1, 12, false));

    QString fromYear = thisYear(), fromMonth = QStringLiteral("1"), toYear = thisYear(), toMonth = QStringLiteral("12");
    const QString from = m_pFrom ? *m_pFrom : QString();
    QStringList parts;
    // The entries are read by index without a size check, so this relies on the split yielding as
    // many parts as asked for, even from an empty text.
    splitFixedByChar(u'/', 2, parts, from);
    if (leadingInt(parts.at(0)) > 2000) {
        fromYear = parts.at(0), fromMonth = parts.at(1);
        splitFixedByChar(u'/', 2, parts, m_pTo ? *m_pTo : QString());
        toYear = parts.at(0), toMonth = parts.at(1);
        setItemText(IDC_SEARCH_PRICE_FROM, m_pPriceFrom ? *m_pPriceFrom : QString());
        setItemText(IDC_SEARCH_PRICE_TO, m_pPriceTo ? *m_pPriceTo : QString());
    } else if (from.isEmpty()) {
        QStringList saved;
        // Seven parts: from year, from month, to year, to month, field, lower and upper amount.
        // "2024/4/2025/3/5/1000/50000" means April 2024 to March 2025, field 5, amounts 1000 to
        // 50000. The amounts are restored even when the saved year is not accepted.
        splitFixedByChar(u'/', 7, saved, GetProfileString(kSecKenin, QStringLiteral("search")));
        setItemText(IDC_SEARCH_PRICE_FROM, saved.at(5));
        setItemText(IDC_SEARCH_PRICE_TO, saved.at(6));
        if (leadingInt(saved.at(0)) > 2000) {
            fromYear = saved.at(0), fromMonth = saved.at(1), toYear = saved.at(2), toMonth = saved.at(3);
            const int item = leadingInt(saved.at(4));
            // One profile entry serves all five kinds, so only fields that showTypeFields leaves
            // alone are accepted. A saved 4 (入金日) comes back as 0, since its radio may be hidden
            // for the kind now open.
            m_nItem = QList<int>{0, 1, 2, 5, 6, 8, 12}.contains(item) ? item : 0;
            checkRadio(IDC_FIELD_CUSTOMER, m_nItem);
        }
    }
    // A year that is no longer among the stored ones leaves its combo without a selection.
    selectExactly(itemAs<QComboBox>(IDC_SEARCH_FROM_YEAR), fromYear);
    selectExactly(itemAs<QComboBox>(IDC_SEARCH_FROM_MONTH), fromMonth);
    selectExactly(itemAs<QComboBox>(IDC_SEARCH_TO_YEAR), toYear);
    selectExactly(itemAs<QComboBox>(IDC_SEARCH_TO_MONTH), toMonth);
    return true;
}

void CDlgSearch::setSearchLabel(bool keepText)
{
    // Reading the controls first is what makes m_nItem current, and it keeps the typed text: the
    // updateData(false) below writes every bound member back, and an older m_strText would
    // overwrite the edit. A refused read leaves the label as it was.
    if (!updateData(true))
        return;
    // A value outside 1-12, such as -1 for no checked radio, shows the caption of field 0.
    const QString caption = m_nItem >= 1 && m_nItem <= 12 ? fieldCaptions().at(m_nItem) : fieldCaptions().at(0);
    m_strLabel = QStringLiteral("項目  [ ") + caption + QStringLiteral(" ]");
    (void)updateData(false);
    // After a field change the old text no longer fits, so the edit is emptied; only the keeping
    // branch moves the focus.
    if (!keepText)
        setItemText(IDC_SEARCH_TEXT, QString());
    else
        setFocusItem(IDC_SEARCH_TEXT);
}

// The pickers take this text as their starting value and check its exact length, so blanks typed
// between the digits would make them ignore it.
QString CDlgSearch::getSearchText() const { return withoutBlanks(itemText(IDC_SEARCH_TEXT)); }

void CDlgSearch::OnFieldClicked(int index)
{
    // Fields whose text is usually Japanese: customer, subject, memo, staff and place. The others
    // switch the IME off, except 9 (成約), which leaves the mode as it is.
    static const int imeOn[] = {0, 6, 7, 8, 10};
    if (index != 9)
        platform::setImeMode(item(IDC_SEARCH_TEXT),
                             std::find(std::begin(imeOn), std::end(imeOn), index) != std::end(imeOn)
                                 ? platform::ImeMode::On
                                 : platform::ImeMode::Off);
    setSearchLabel(false);
}

// Returns true when the click is used up, also after a cancelled picker, and false when the edit
// should place its caret. CMyEditSwitch passes the result on.
bool CDlgSearch::assistClick(const QPoint &at)
{
    if (!isChecked(IDC_SEARCH_ASSIST))
        return false;
    if (!updateData(true))
        return true;   // the refusal has been shown
    QString result;
    int end = 0;
    // updateData(true) above has just refreshed m_nItem, so the picker belongs to the radio
    // checked now.
    switch (m_nItem) {
    case 1: {
        MessageBoxEx(QStringLiteral("[発行日] は、\n指定年間から抽出されます\n指定月間は無視されます。"), kAppTitle, MB_OK);
        CDlg0 picker(this, getSearchText(), at);
        end = picker.DoModal();
        // On IDC_PICKER_HOLD the result is empty, yet the test after the switch accepts that code
        // like IDOK, so the search closes with an empty search text.
        result = end == IDOK ? picker.m_strResult : QString();
        break;
    }
    case 2:
    case 3:
    case 9: {
        const QStringList words = m_nItem == 2   ? QStringList{QStringLiteral("まだ"), QStringLiteral("提出済"),
                                                               QStringLiteral("差額請求"), QStringLiteral("再請求")}
                                  : m_nItem == 3 ? QStringList{QStringLiteral("未収"), QStringLiteral("完了"),
                                                               QStringLiteral("内金"), QStringLiteral("持越")}
                                                 : QStringList{QStringLiteral("空欄"), QStringLiteral("成約"),
                                                               QStringLiteral("却下")};
        CDlgPickWord picker(this, fieldCaptions().at(m_nItem) + QStringLiteral("から検索"), words, at);
        end = picker.DoModal();
        // "空欄" is a word for the user only; the search receives an empty text for it.
        result = picker.m_strResult == QStringLiteral("空欄") ? QString() : picker.m_strResult;
        break;
    }
    case 0: {
        CDlg4 picker(this, at);
        end = picker.DoModal();
        result = picker.m_strResult;
        break;
    }
    case 8: {
        CDlgListSign picker(this, at);
        end = picker.DoModal();
        result = picker.m_strResult;
        break;
    }
    case 4:
    case 11: {
        // The typed text sets the starting date if it is a full one; otherwise the year shown by
        // the invoice list does.
        CDlgSearchDate picker(this, fieldCaptions().at(m_nItem) + QStringLiteral("から検索"), getSearchText(),
                              m_strShowYear, at);
        end = picker.DoModal();
        result = picker.m_strResult;
        break;
    }
    default:
        return false;   // no picker: the click places the caret
    }
    // Any other end code means the picker was cancelled: the search dialog stays open with its
    // text unchanged.
    if (end == IDOK || end == IDC_PICKER_HOLD) {
        // The member is set directly, not through the edit. An updateData(true) after this line
        // would replace the picked value with the text still in the control.
        m_strText = result;
        EndDialog(IDOK);
    }
    return true;
}

void CDlgSearch::OnDestroy()
{
    // The flag makes the write-back happen once, even if OnDestroy is called again. The result of
    // the dialog is not tested here, so the period is kept however the dialog was closed.
    if (m_bClosed)
        return;
    m_bClosed = true;
    const auto *fromYear = itemAs<QComboBox>(IDC_SEARCH_FROM_YEAR);
    // Without a selected year, as when no years are stored, or without a target, neither the
    // caller's values nor the profile are changed.
    if (fromYear->currentIndex() < 0 || !m_pFrom)
        return;
    *m_pFrom = fromYear->currentText() + u'/' + selectedText(itemAs<QComboBox>(IDC_SEARCH_FROM_MONTH));
    const auto *toYear = itemAs<QComboBox>(IDC_SEARCH_TO_YEAR);
    if (toYear->currentIndex() < 0 || !m_pTo)
        return;
    *m_pTo = toYear->currentText() + u'/' + selectedText(itemAs<QComboBox>(IDC_SEARCH_TO_MONTH));
    // An amount left empty stays empty: no bound on that side.
    const QString lower = sjis::stripLineBreaksAndTabs(itemText(IDC_SEARCH_PRICE_FROM)).trimmed();
    const QString upper = sjis::stripLineBreaksAndTabs(itemText(IDC_SEARCH_PRICE_TO)).trimmed();
    if (m_pPriceFrom)
        *m_pPriceFrom = lower;
    if (m_pPriceTo)
        *m_pPriceTo = upper;
    // The profile separates its parts with '/', so a slash inside an amount would shift the parts
    // after it. Only these copies lose it; the caller has already received the amounts as typed.
    QString a = lower, b = upper;
    a.remove(u'/');
    b.remove(u'/');
    // Five placeholders give the seven parts read by loadSearchYears, because %1 and %2 each hold
    // "year/month": "2024/4" and "2025/3" with field 5 and a lower amount of 1000 become
    // "2024/4/2025/3/5/1000/".
    WriteProfileString(kSecKenin, QStringLiteral("search"),
                       QStringLiteral("%1/%2/%3/%4/%5").arg(*m_pFrom, *m_pTo).arg(m_nItem).arg(a, b));
}

// ===========================================================================
// CDlgSearchD

CDlgSearchD::CDlgSearchD(QWidget *parent) : CDialogBase(IDD_SEARCH_D, parent)
{
    setUpSearchDialog(
        this, &m_nItem, &m_strText, &m_bExact, &m_bAssist, [this](const QPoint &p) { return assistClick(p); },
        [this] {
            styleChecks(this, true);
            setFocusItem(IDC_SEARCH_TEXT);
        });
    for (int i = 0; i < 7; ++i) {
        onCommand(kStatementRadios[i], [this, i] {
            // Choices 0 to 3 set the IME, off for 1 and on for the rest, and move the focus to the
            // text. Choices 4 to 6 only empty it and leave the IME and focus alone.
            if (i <= 3)
                platform::setImeMode(item(IDC_SEARCH_TEXT), i == 1 ? platform::ImeMode::Off : platform::ImeMode::On);
            setItemText(IDC_SEARCH_TEXT, QString());
            if (i <= 3)
                setFocusItem(IDC_SEARCH_TEXT);
        });
    }
}

CDlgSearchD::~CDlgSearchD() = default;

bool CDlgSearchD::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    // Comes before the dialog is shown to the user with its colours and place, and may check a
    // restored radio; a false result only means that the year combos stay unfilled.
    loadSearchYears();
    openSearchDialog(this, QColor(0, 0, 100), true);
    setFocusItem(IDC_SEARCH_TEXT);
    return true;
}

bool CDlgSearchD::loadSearchYears()
{
    const QStringList years = storedYears(docKind(u'D'));
    if (years.isEmpty())
        return false;
    for (int id : {IDC_SEARCH_FROM_YEAR, IDC_SEARCH_TO_YEAR})
        fillCombo(itemAs<QComboBox>(id), years);
    QString from = thisYear(), to = thisYear();
    const QString given = m_pFromYear ? *m_pFromYear : QString();
    // The same choice of sources as in CDlgSearch, but with plain years: the caller's when above
    // 2000, the profile when the caller gives an empty text, otherwise the current year for both
    // ends.
    if (leadingInt(given) > 2000) {
        from = given;
        to = m_pToYear ? *m_pToYear : QString();
    } else if (given.isEmpty()) {
        QStringList saved;
        // Three parts: from year, to year, field. "2023/2024/2" restores 2023 to 2024 with field
        // 2.
        splitFixedByChar(u'/', 3, saved, GetProfileString(kSecKenin, QStringLiteral("searchD")));
        if (leadingInt(saved.at(0)) > 2000) {
            from = saved.at(0), to = saved.at(1);
            const int item = leadingInt(saved.at(2));
            // This dialog hides no fields by kind, so every position of its radio group may be
            // restored; other numbers become 0.
            m_nItem = item >= 0 && item <= 6 ? item : 0;
            checkRadio(IDC_FIELD_CUSTOMER, m_nItem);
        }
    }
    selectExactly(itemAs<QComboBox>(IDC_SEARCH_FROM_YEAR), from);
    selectExactly(itemAs<QComboBox>(IDC_SEARCH_TO_YEAR), to);
    return true;
}

// Works as in CDlgSearch, but here only IDOK counts as a pick, and each case returns early on a
// cancel, so the lines after the switch run with a real result.
bool CDlgSearchD::assistClick(const QPoint &at)
{
    if (!isChecked(IDC_SEARCH_ASSIST))
        return false;
    if (!updateData(true))
        return true;   // the refusal has been shown
    QString result;
    switch (m_nItem) {
    case 2: {
        CDlg2D picker(this, at);
        if (picker.DoModal() != IDOK)
            return true;
        result = picker.m_strResult;
        break;
    }
    case 4: {
        // The final false makes this picker fixed in size: it takes no margins and no minimum
        // size, and its list text is blue instead of dark green.
        CDlgPickWord picker(this, QStringLiteral("提出から検索"), {QStringLiteral("まだ"), QStringLiteral("提出済")}, at,
                            false);
        if (picker.DoModal() != IDOK)
            return true;
        result = picker.m_strResult;
        break;
    }
    case 5: {
        CDlgListSign picker(this, at);
        if (picker.DoModal() != IDOK)
            return true;
        result = picker.m_strResult;
        break;
    }
    default:
        return false;   // no picker: the click places the caret
    }
    m_strText = result;
    EndDialog(IDOK);
    return true;
}

void CDlgSearchD::OnDestroy()
{
    if (m_bClosed)
        return;
    m_bClosed = true;
    const auto *fromYear = itemAs<QComboBox>(IDC_SEARCH_FROM_YEAR);
    // The from year is handed back before the to year is looked at; the profile is written only
    // when both are selected and both pointers are set.
    if (fromYear->currentIndex() < 0 || !m_pFromYear)
        return;
    *m_pFromYear = fromYear->currentText();
    const auto *toYear = itemAs<QComboBox>(IDC_SEARCH_TO_YEAR);
    if (toYear->currentIndex() < 0 || !m_pToYear)
        return;
    *m_pToYear = toYear->currentText();
    WriteProfileString(kSecKenin, QStringLiteral("searchD"),
                       QStringLiteral("%1/%2/%3").arg(*m_pFromYear, *m_pToYear).arg(m_nItem));
}

// ===========================================================================
// Pickers

CDlg0::CDlg0(QWidget *parent, const QString &initial, const QPoint &at)
    : CDialogBase(IDD_PICK_MONTHDAY, parent), m_strInitial(initial), m_at(at)
{
    replaceItem<CSXButton>(IDOK)->SetBitmap(268, 16, 16, QColor(255, 0, 255), true);
    replaceItem<CSXButton>(IDCANCEL)->SetBitmap(270, 12, 14, QColor(0, 255, 255), true);
    onCommand(IDOK, [this] {
        // The two ids are shared with the search dialogs but hold month and day here. The day
        // entry "全" gives "05月全日", meaning the whole month.
        m_strResult = itemText(IDC_SEARCH_FROM_MONTH) + QStringLiteral("月") + itemText(IDC_SEARCH_TO_MONTH) +
                      QStringLiteral("日");
        EndDialog(IDOK);
    });
    onCommand(IDC_PICKER_HOLD, [this] {
        // The separate end code lets the caller tell this deliberate empty result from a cancel.
        m_strResult.clear();
        EndDialog(IDC_PICKER_HOLD);
    });
}

bool CDlg0::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    setBackgroundColor(QColor(250, 250, 230));
    setStaticTextColor(QColor(0, 50, 50));
    auto *month = itemAs<QComboBox>(IDC_SEARCH_FROM_MONTH);
    auto *day = itemAs<QComboBox>(IDC_SEARCH_TO_MONTH);
    fillCombo(month, numbers(1, 12, true));
    fillCombo(day, numbers(1, 31, true) << QStringLiteral("全"));
    // The default is the current month with every day.
    QString m = twoDigits(platform::currentDateTimeUtc().toLocalTime().date().month()), d = QStringLiteral("全");
    // "05月12日": two digits, 月, two digits, 日 (eight bytes).
    if (sjis::byteLength(m_strInitial) == 8 && m_strInitial.size() == 6) {
        // Both length tests are needed: "05月全日" also has eight bytes but only five characters, so
        // it keeps the defaults. For "05月12日" the month is at 0-1 and the day at 3-4.
        m = m_strInitial.left(2);
        d = m_strInitial.mid(3, 2);
    }
    // On a combo that is not editable, setCurrentText keeps the present selection when nothing
    // matches, whereas selectExactly would clear it.
    month->setCurrentText(m);
    day->setCurrentText(d);
    placeAt(this, m_at, 0, 10, size());
    return true;
}

CDlgPickWord::CDlgPickWord(QWidget *parent, const QString &label, const QStringList &words, const QPoint &at,
                           bool sizable)
    : CDlgPickWord(IDD_PICK_WORD, parent, label, at,
                   Look{QColor(150, 200, 150), sizable ? QColor(0, 30, 0) : QColor(0, 0, 100), QColor(), true, 0,
                        sizable, sizable ? QSize(180, 100) : QSize(), 2, 0, 0})
{
    // Set in the body because a constructor that delegates cannot also initialise members. This is
    // early enough, as entries() is first called in OnInitDialog.
    m_words = words;
}

CDlgPickWord::CDlgPickWord(int templateId, QWidget *parent, const QString &label, const QPoint &at, const Look &look)
    : CDialogBase(templateId, parent), m_strLabel(label), m_at(at), m_look(look)
{
    onNotify(IDC_PICKER_LIST, Notify::SelChange, [this] {
        // Every list can be picked from, a list of one entry too.
        const auto *list = itemAs<CListBox>(IDC_PICKER_LIST);
        const int at = list->GetCurSel();
        // The list reports -1 when nothing is selected; such a notification must not end the
        // dialog.
        if (at < 0)
            return;
        m_strResult = list->GetText(at);
        EndDialog(IDOK);
    });
}

bool CDlgPickWord::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    setBackgroundColor(m_look.background);
    if (m_look.statics.isValid())
        setStaticTextColor(m_look.statics);
    setItemText(IDC_PICKER_LABEL, m_strLabel);
    auto *list = itemAs<CListBox>(IDC_PICKER_LIST);
    // The font size is given in tenths of a point, so 120 is 12 point.
    if (m_look.pointFont)
        list->setFont(platform::pointFont(QStringLiteral("ＭＳ ゴシック"), 120, platform::screenDpiY()));
    // entries() is virtual and is called here rather than in the constructor, where an override in
    // CDlg4 or CDlgListSign would not yet be reached.
    for (const QString &w : entries()) {
        const int i = list->AddString(w);
        if (m_look.itemHeight > 0)
            list->item(i)->setSizeHint(QSize(0, m_look.itemHeight));
    }
    setItemColors(IDC_PICKER_LIST, m_look.listText);
    // The margins are measured at the template's size, before placeAt may widen the window;
    // measured afterwards, they would include the added width and the list would not grow with the
    // frame.
    if (m_look.sizable) {
        // The list follows the frame; キャンセル keeps its corner.
        m_margins = {takeMargins(*this, IDC_PICKER_LIST, true, false, false),
                     takeMargins(*this, IDCANCEL, false, true, true)};
        if (!m_look.minimum.isEmpty())
            setMinimumSize(m_look.minimum);
    }
    // The widened size is used for the position too: a staff picker of 200 pixels becomes 220 and
    // opens 110 left of the click.
    placeAt(this, m_at, m_look.leftDivisor, m_look.flipGap, size() + QSize(m_look.widthGrow, 0));
    return true;
}

void CDlgPickWord::OnSize(int cx, int cy)
{
    // A fixed picker has an empty margin list, so no control is given a new place.
    applyMargins(*this, m_margins, cx, cy);
}

CDlg4::CDlg4(QWidget *parent, const QPoint &at)
    : CDlgPickWord(IDD_PICK_CUSTOMER, parent, QStringLiteral("得意先名から検索"), at,
                   Look{QColor(230, 230, 200), QColor(0, 50, 0), QColor(0, 0, 50), false, 14, true, QSize(), 3, 0,
                        10})
{
}

QStringList CDlg4::entries() const
{
    // Read as every customer picker reads the register: under its lock, a
    // busy or failed read shown by the store and the list left empty.
    QStringList lines, names;
    // Any result other than Read returns the empty list; a name can still be typed and confirmed
    // through OnOK.
    if (readClientFile(lines, clientFileTexts(ClientFileUse::Picker)) != SharedRead::Read)
        return names;
    // One entry per line in file order, with no sorting and no removal of repeated names.
    for (const QString &line : std::as_const(lines))
        names << clientLineField(line, ClientName);
    return names;
}

// Handles the typed name only; a click on the list ends the dialog through the base class's
// SelChange handler. CDlg2D inherits both ways.
void CDlg4::OnOK()
{
    if (!updateData(true))
        return;   // a refused field: the dialog stays open
    m_strResult = itemText(IDC_PICKER_TEXT);
    EndDialog(IDOK);
}

CDlgListSign::CDlgListSign(QWidget *parent, const QPoint &at)
    : CDlgPickWord(IDD_PICK_STAFF, parent, QStringLiteral("担当から検索"), at,
                   Look{QColor(150, 200, 150), QColor(0, 30, 0), QColor(), false, 0, true, QSize(180, 100), 2, 20,
                        0})
{
}

// The file is read each time the picker opens, so changes to the staff list appear at the next
// click.
QStringList CDlgListSign::entries() const
{
    QStringList names;
    loadPickList(pickListPath(staffList()), names);   // a missing file: an empty list
    return names;
}

CDlgSearchDate::CDlgSearchDate(QWidget *parent, const QString &label, const QString &initial,
                               const QString &shownYear, const QPoint &at)
    : CDialogBase(IDD_SEARCH_DATE, parent), m_strLabel(label), m_strInitial(initial), m_strShownYear(shownYear),
      m_at(at)
{
}

bool CDlgSearchDate::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    setBackgroundColor(QColor(150, 200, 150));
    setItemText(IDC_PICKER_LABEL, m_strLabel);
    auto *month = itemAs<QComboBox>(IDC_SEARCH_FROM_MONTH);
    auto *day = itemAs<QComboBox>(IDC_SEARCH_TO_MONTH);
    fillCombo(month, numbers(1, 12, true));
    fillCombo(day, numbers(1, 31, true) << QStringLiteral("全"));
    QString y, m, d;
    // Ten characters fit "2024/05/12". The whole-month form "2024/05/全" has nine and takes the
    // other branch, as does an empty text. Ten characters that do not split into three parts leave
    // the year empty and both combos unselected.
    if (m_strInitial.size() == 10) {
        const QStringList parts = m_strInitial.split(u'/');
        if (parts.size() == 3)
            y = parts.at(0), m = parts.at(1), d = parts.at(2);
    } else {
        // The year shown in the list is used when it has four characters, otherwise the current
        // one.
        y = m_strShownYear.size() == 4 ? m_strShownYear : thisYear();
        m = twoDigits(platform::currentDateTimeUtc().toLocalTime().date().month());
        d = QStringLiteral("全");
    }
    // Kept so that OnOK can put it back when the typed year is refused.
    m_strOpenYear = y;
    setItemText(IDC_PICKER_YEAR, y);
    selectExactly(month, m);
    selectExactly(day, d);
    placeAt(this, m_at, 2, 10, size());
    return true;
}

void CDlgSearchDate::OnOK()
{
    const QString year = itemText(IDC_PICKER_YEAR).trimmed();
    // A refused year is replaced by the opening one and the dialog stays open, so m_strResult is
    // set only after both checks have passed.
    if (!isValidYearText(year)) {
        MessageBoxEx(QStringLiteral("西暦 4桁 の数値で入力をお願い致します。"), QStringLiteral("年度設定"),
                     MB_OK | MB_ICONINFORMATION);
        setItemText(IDC_PICKER_YEAR, m_strOpenYear);
        setFocusItem(IDC_PICKER_YEAR);
        return;
    }
    const QString month = selectedText(itemAs<QComboBox>(IDC_SEARCH_FROM_MONTH));
    // Every month entry has two characters, so another length means that none is selected.
    if (month.size() != 2) {
        MessageBoxEx(QStringLiteral("月が選択されていません。"), QStringLiteral("月設定"), MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Gives "2024/05/12" for a day or "2024/05/全" for a whole month.
    m_strResult = year + u'/' + month + u'/' + selectedText(itemAs<QComboBox>(IDC_SEARCH_TO_MONTH));
    EndDialog(IDOK);
}
