/*
 * Runs the basic settings dialog: five pages in a tab control that edit one list of settings
 * lines. loadSettings() reads the list and hands it to the pages, which fill their controls from
 * it; gatherLines() goes the other way and has them write into a new list. Saving writes that
 * list, and closing compares it with m_loaded to find unsaved changes, so m_loaded has to be
 * gathered again after a load or a successful write. Values not saved yet pass between the pages
 * in showCurrentPage(), which feeds the sample views.
 */
#include "master/dlgbase.h"

#include "master/pickerbuttons.h"
#include "print/dlgprintviewts.h"
#include "resources/ids/dlgbase.h"
#include "resources/ids/dlgsub1.h"
#include "resources/ids/dlgsub2.h"
#include "resources/ids/dlgsub3.h"
#include "resources/ids/dlgsub4.h"
#include "resources/ids/dlgsub5.h"
#include "store/basesettings.h"
#include "store/lan.h"
#include "store/sharedfile.h"
#include "store/textroutines.h"
#include "store/workfolders.h"

#include "platform/core/cp932.h"
#include "platform/core/fileops.h"
#include "platform/core/textfile.h"
#include "platform/draw/fonts.h"
#include "platform/win/ime.h"

#include <QPainter>

namespace {

const QString kBaseBlock = QStringLiteral("_INIT_BASE_");
const QString kInvalidCaption = QStringLiteral("無効な入力値");
const QString kNotNumeric = QStringLiteral("数値として判断出来ません。");

// The arrays below and the comma-separated settings lists share this order, so index i means the
// same row in each.
constexpr int kKinds = 5;   // the rows M, N, S, D, O
// The first radio of each group, through which the group is set and read as a whole.
constexpr int kThemeFirst[kKinds] = {IDC_SUB2_THEME_M, IDC_SUB2_THEME_N, IDC_SUB2_THEME_S, IDC_SUB2_THEME_D,
                                     IDC_SUB2_THEME_O};
constexpr int kDirectionFirst[kKinds] = {IDC_SUB2_DIR_M, IDC_SUB2_DIR_N, IDC_SUB2_DIR_S, IDC_SUB2_DIR_D,
                                         IDC_SUB2_DIR_O};
constexpr int kBackground[kKinds] = {IDC_SUB2_BACK_M, IDC_SUB2_BACK_N, IDC_SUB2_BACK_S, IDC_SUB2_BACK_D,
                                     IDC_SUB2_BACK_O};
// The swatches beside the theme radios: themes 0 to 4.
const QColor kThemeColours[5] = {QColor(200, 150, 100), QColor(230, 150, 230), QColor(150, 220, 150),
                                 QColor(150, 150, 230), QColor(0, 0, 0)};
// Every theme radio by row and theme, used to place the swatches. Its first column repeats
// kThemeFirst, so the two have to change together.
constexpr int kThemeIds[kKinds][5] = {
    {IDC_SUB2_THEME_M, IDC_SUB2_THEME_M1, IDC_SUB2_THEME_M2, IDC_SUB2_THEME_M3, IDC_SUB2_THEME_M4},
    {IDC_SUB2_THEME_N, IDC_SUB2_THEME_N1, IDC_SUB2_THEME_N2, IDC_SUB2_THEME_N3, IDC_SUB2_THEME_N4},
    {IDC_SUB2_THEME_S, IDC_SUB2_THEME_S1, IDC_SUB2_THEME_S2, IDC_SUB2_THEME_S3, IDC_SUB2_THEME_S4},
    {IDC_SUB2_THEME_D, IDC_SUB2_THEME_D1, IDC_SUB2_THEME_D2, IDC_SUB2_THEME_D3, IDC_SUB2_THEME_D4},
    {IDC_SUB2_THEME_O, IDC_SUB2_THEME_O1, IDC_SUB2_THEME_O2, IDC_SUB2_THEME_O3, IDC_SUB2_THEME_O4},
};

constexpr int kLineEdits[8] = {IDC_SUB1_LINE1, IDC_SUB1_LINE2, IDC_SUB1_LINE3, IDC_SUB1_LINE4,
                               IDC_SUB1_LINE5, IDC_SUB1_LINE6, IDC_SUB1_LINE7, IDC_SUB1_LINE8};
constexpr int kBoldChecks[8] = {IDC_SUB1_BOLD1, IDC_SUB1_BOLD2, IDC_SUB1_BOLD3, IDC_SUB1_BOLD4,
                                IDC_SUB1_BOLD5, IDC_SUB1_BOLD6, IDC_SUB1_BOLD7, IDC_SUB1_BOLD8};

const QString kLineJoin = QStringLiteral("<>");

// A list that is too short gives an empty text, so settings with missing lines still load.
QString line(const QStringList &s, int i) { return i < s.size() ? s.at(i) : QString(); }

QString orZero(const QString &text) { return text.isEmpty() ? QStringLiteral("0") : text; }

// A radio group's value as written: the checked radio's index, or the text
// that was stored when no radio of the group shows it (never "-1").
QString radioText(int checked, const QString &stored)
{
    // A stored "7" that no radio shows arrives here as -1, and "7" is written back.
    return checked < 0 ? stored : QString::number(checked);
}

// The part `i` of a list line of five, for the groups no radio shows.
QString listPart(const QString &text, int i)
{
    QStringList parts;
    splitFixedByChar(u',', kKinds, parts, text);
    return parts.value(i);
}

} // namespace

// ---------------------------------------------------------------------------
// CDlgBasePage

CDlgBasePage::CDlgBasePage(int templateId, CDlgBase *owner) : CDialogBase(templateId, owner), m_pOwner(owner) {}

bool CDlgBasePage::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    setBackgroundColor(QColor(255, 255, 240));
    setStaticTextColor(QColor(30, 30, 70));
    return true;
}

// Cancelling inside a page goes to the dialog's own cancel command, so it ends in OnClose() and
// its question about unsaved changes instead of closing the page alone.
void CDlgBasePage::OnCancel()
{
    if (m_pOwner)
        m_pOwner->sendCommand(IDCANCEL);
}

// The size is in tenths of a point: 90 means nine points.
void CDlgBasePage::setPageFont(int id, const QString &face, int tenths)
{
    if (QWidget *w = item(id))
        w->setFont(platform::pointFont(face, tenths, platform::screenDpiY()));
}

// Builds the check for a number field. It answers with an empty text to accept the input and with
// the message to show otherwise. An empty field passes before the numeric test, so a field may be
// cleared.
CDialogBase::NumberText CDlgBasePage::settingsNumber(bool nonNegative)
{
    // Captured by value, because the check runs long after this call has returned.
    return {[nonNegative](const QString &text) {
                if (text.isEmpty())
                    return QString();
                if (!isNumeric(text))
                    return kNotNumeric;
                // A negative rate would turn every tax into a refund.
                if (nonNegative && text.startsWith(u'-'))
                    return QStringLiteral("マイナスの値は設定出来ません。");
                return QString();
            },
            kInvalidCaption};
}

// The dialog also checks pages that are hidden, so the page of the refused field is brought to the
// front.
void CDlgBasePage::OnFieldRefused(int)
{
    if (m_pOwner)
        m_pOwner->selectPage(m_pOwner->pageIndexOf(this));
}

// Its result is false in every case, so a caller can end a failed check with "return refuse(...)".
// The focus is set after the message box, which takes it while it is open.
bool CDlgBasePage::refuse(int id, const QString &text, const QString &caption)
{
    MessageBoxEx(text, caption, MB_OK | MB_ICONWARNING);
    setFocusItem(id);
    if (auto *edit = itemAs<QLineEdit>(id))
        edit->selectAll();
    return false;
}

// ---------------------------------------------------------------------------
// CDlgSub1: company lines

CDlgSub1::CDlgSub1(CDlgBase *owner) : CDlgBasePage(IDD_SUB1, owner), m_sample(10, QString())
{
    for (int i = 0; i < 8; ++i)
        bindText(kLineEdits[i], &m_strLines[i]);
    bindNumberText(IDC_SUB1_OFFSET, &m_strOffset, settingsNumber());
    // Company lines 1 to 3 are mostly typed in Japanese.
    for (int i = 0; i < 3; ++i) {
        const int id = kLineEdits[i];
        onNotify(id, Notify::SetFocus, [this, id] { platform::setImeMode(item(id), platform::ImeMode::On); });
    }
    makePickerButton(*this, IDC_SUB1_SAMPLE, 272);
    onCommand(IDC_SUB1_SAMPLE, [this] { OnBnClickedButtonSample(); });
}

void CDlgSub1::loadSettings(const QStringList &s)
{
    for (int i = 0; i < 5; ++i)
        m_loaded[i] = line(s, BaseCompanyLine1 + i);
    QStringList parts;
    splitFixedByString(kLineJoin, 3, parts, line(s, BaseCompanyLines678));
    for (int i = 0; i < 3; ++i)
        m_loaded[5 + i] = parts.value(i);
    for (int i = 0; i < 8; ++i)
        m_strLines[i] = sjis::displayText(m_loaded[i]);
    m_strOffset = orZero(line(s, BaseCompanyOffsetX));
    (void)updateData(false);

    QStringList bold;
    splitFixedByChar(u',', 8, bold, line(s, BaseBoldFlags));
    // Only an exact "1" ticks a box; a missing part or other text leaves it clear.
    for (int i = 0; i < 8; ++i)
        setCheck(kBoldChecks[i], bold.value(i) == QLatin1String("1") ? 1 : 0);

    // These are starting values. Slots 3 and 8 are renewed when the sample is opened, slots 0, 1,
    // 2 and 5 by showCurrentPage().
    m_sample = QStringList(10, QString());
    m_sample[0] = line(s, BaseTypeface);
    m_sample[1] = line(s, BasePrintOffsetX);
    m_sample[2] = line(s, BasePrintOffsetY);
    m_sample[3] = getBoldFlags();
    m_sample[4] = line(s, BaseLineNumbers);
    m_sample[5] = QStringLiteral("1");
    m_sample[6] = line(s, BaseSealOffsetX);
    m_sample[7] = line(s, BaseSealOffsetY);
    m_sample[8] = m_strOffset;
    m_sample[9] = QStringLiteral("1");
}

// The boxes are not bound to members, so they are read directly. With only the first one ticked
// the result is "1,0,0,0,0,0,0,0".
QString CDlgSub1::getBoldFlags() const
{
    QStringList flags;
    for (int id : kBoldChecks)
        flags << (isChecked(id) == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    return flags.join(u',');
}

// Without `check` the texts are taken as they stand and the call cannot fail. With it, edited
// lines are tested, and a refusal returns before anything is put into `lines`.
bool CDlgSub1::takeLines(QStringList &lines, bool check)
{
    updateDataUnchecked();
    QString stored[8];
    sjis::ControlsTakenOut taken;
    for (int i = 0; i < 8; ++i) {
        QString text = sjis::storedText(m_strLines[i], m_loaded[i]);
        // Only edited lines are tested, so an old stored text that the rules would refuse does not
        // block the saving of other settings.
        if (check && text != m_loaded[i]) {
            // A control character another computer stored goes with the
            // edit; one the edit brought in is refused as typing is.
            text = taken.takeHeld(QStringLiteral("項目%1").arg(i + 1), m_loaded[i], text);
            const sjis::Storable s = sjis::makeStorable(sjis::stripLineBreaksAndTabs(text));
            const QString name = QStringLiteral("「項目%1」\n").arg(i + 1);
            if (!s.ok()) {
                // The page has to be in front before refuse() runs, since a field on a hidden page
                // cannot take the focus.
                m_pOwner->selectPage(m_pOwner->pageIndexOf(this));
                return refuse(kLineEdits[i], name + sjis::rejectedMessage(s.rejected), QStringLiteral("入力エラー"));
            }
            // Lines 6 to 8 are stored joined by "<>": one typed inside would
            // push the rest into the next line.
            if (i >= 5 && s.text.contains(kLineJoin)) {
                m_pOwner->selectPage(m_pOwner->pageIndexOf(this));
                return refuse(kLineEdits[i], name + QStringLiteral("\"<>\" は使えません。"), QStringLiteral("入力エラー"));
            }
            text = s.text;
        }
        stored[i] = text;
    }
    // The offset last, as typed.
    if (check && !updateData(true))
        return false;
    // Reported only once all lines and the offset have passed, so a refusal above leaves the
    // fields as typed and is not followed by a second message.
    if (!taken.isEmpty()) {
        // The lines show what is written.
        for (int i = 0; i < 8; ++i) {
            if (stored[i] != m_loaded[i])
                setItemText(kLineEdits[i], stored[i]);
        }
        AfxMessageBox(taken.message(), MB_OK | MB_ICONWARNING);
    }
    for (int i = 0; i < 5; ++i)
        lines[BaseCompanyLine1 + i] = stored[i];
    lines[BaseCompanyLines678] = stored[5] + kLineJoin + stored[6] + kLineJoin + stored[7];
    lines[BaseCompanyOffsetX] = m_strOffset;
    lines[BaseBoldFlags] = getBoldFlags();
    return true;
}

void CDlgSub1::OnBnClickedButtonSample()
{
    // The sample shows what is typed, unchecked and unsaved. The typeface and print offsets are
    // edited on another page and were copied into m_sample when this page came to the front.
    updateDataUnchecked();
    m_sample[3] = getBoldFlags();
    m_sample[8] = m_strOffset;
    QStringList lines;
    for (const QString &l : m_strLines)
        lines << l;
    runSampleView(this, lines, m_sample);
}

// ---------------------------------------------------------------------------
// CDlgSub2: printing

CDlgSub2::CDlgSub2(CDlgBase *owner) : CDlgBasePage(IDD_SUB2, owner)
{
    bindNumberText(IDC_SUB2_LEFT, &m_strLeft, settingsNumber());
    bindNumberText(IDC_SUB2_TOP, &m_strTop, settingsNumber());
    bindRadio(IDC_SUB2_MINCHO, &m_nTypeface);
    bindRadio(IDC_SUB2_RED, &m_nNegative);
    bindRadio(IDC_SUB2_ERA, &m_nDate);
    bindCheck(IDC_SUB2_LINE_NUMBERS, &m_nLineNumbers);
}

void CDlgSub2::loadSettings(const QStringList &s)
{
    m_stored = s;
    // The renderers print 明朝 for exactly "0" and ゴシック for anything
    // else; the radios show what they print. A number no radio has keeps
    // the group empty (and the text as stored).
    const QString typeface = line(s, BaseTypeface);
    bool digits = false;
    const int face = leadingInt(typeface, &digits);
    // "0" gives 0. "1", "00" and a text without leading digits give 1. "2" gives -1: no radio is
    // checked, and radioText() later returns the stored "2".
    m_nTypeface = typeface == QLatin1String("0") ? 0 : (!digits || face == 1 || face == 0) ? 1 : -1;
    m_strLeft = orZero(line(s, BasePrintOffsetX));
    m_strTop = orZero(line(s, BasePrintOffsetY));
    m_nDate = leadingInt(line(s, BaseDateNotation));
    m_nNegative = leadingInt(line(s, BaseNegativeColour));
    m_nLineNumbers = line(s, BaseLineNumbers) == QLatin1String("1") ? 1 : 0;
    (void)updateData(false);
    // The groups of the five rows are not bound to members, so they are set on the controls
    // directly.
    loadTypeLists(s);
}

void CDlgSub2::loadTypeLists(const QStringList &s)
{
    QStringList themes, backgrounds, directions;
    splitFixedByChar(u',', kKinds, themes, line(s, BasePrintTheme));
    splitFixedByChar(u',', kKinds, backgrounds, line(s, BaseBackground));
    splitFixedByChar(u',', kKinds, directions, line(s, BasePrintDirection));
    for (int i = 0; i < kKinds; ++i) {
        // From a theme list "1,0,4,0,2" the third part, 4, checks the last theme radio of row S.
        checkRadio(kThemeFirst[i], leadingInt(themes.value(i)));
        setCheck(kBackground[i], backgrounds.value(i) == QLatin1String("1") ? 1 : 0);
        checkRadio(kDirectionFirst[i], leadingInt(directions.value(i)));
    }
}

// Reads the controls again, so a choice not saved yet counts. This also renews m_strLeft and
// m_strTop, which showCurrentPage() uses right after the call.
QString CDlgSub2::typefaceText()
{
    updateDataUnchecked();
    return radioText(m_nTypeface, line(m_stored, BaseTypeface));
}

void CDlgSub2::takeLines(QStringList &lines)
{
    // No number check here: gatherLines() has already run updateData(true) on this page when one
    // was wanted.
    updateDataUnchecked();
    lines[BaseTypeface] = radioText(m_nTypeface, line(m_stored, BaseTypeface));
    lines[BasePrintOffsetX] = m_strLeft;
    lines[BasePrintOffsetY] = m_strTop;
    lines[BaseDateNotation] = radioText(m_nDate, line(m_stored, BaseDateNotation));
    lines[BaseLineNumbers] = m_nLineNumbers == 1 ? QStringLiteral("1") : QStringLiteral("0");
    lines[BaseNegativeColour] = radioText(m_nNegative, line(m_stored, BaseNegativeColour));
    QStringList themes, backgrounds, directions;
    for (int i = 0; i < kKinds; ++i) {
        // Each row falls back on its own part of the stored list, so an unknown value in one row
        // survives while the others follow their radios.
        themes << radioText(checkedRadio(kThemeFirst[i]), listPart(line(m_stored, BasePrintTheme), i));
        backgrounds << (isChecked(kBackground[i]) == 1 ? QStringLiteral("1") : QStringLiteral("0"));
        directions << radioText(checkedRadio(kDirectionFirst[i]), listPart(line(m_stored, BasePrintDirection), i));
    }
    lines[BasePrintTheme] = themes.join(u',');
    lines[BaseBackground] = backgrounds.join(u',');
    lines[BasePrintDirection] = directions.join(u',');
}

void CDlgSub2::paintEvent(QPaintEvent *event)
{
    // The page is painted first; its background would otherwise cover the swatches.
    CDlgBasePage::paintEvent(event);
    // A swatch of its colour just left of each theme radio.
    QPainter p(this);
    p.setPen(Qt::black);
    for (const auto &row : kThemeIds) {
        for (int theme = 0; theme < 5; ++theme) {
            const QRect r = itemRect(row[theme]);
            if (r.isEmpty())
                continue;
            // A square of 12 pixels that starts 16 to the left of the radio, which leaves a gap of
            // 4.
            const QRect swatch(r.left() - 16, r.center().y() - 6, 12, 12);
            p.fillRect(swatch, kThemeColours[theme]);
            // A one-pixel outline is drawn one pixel wider and taller than its rectangle, so the
            // rectangle is reduced to keep the frame on the swatch's edge.
            p.drawRect(swatch.adjusted(0, 0, -1, -1));
        }
    }
}

// ---------------------------------------------------------------------------
// CDlgSub3: tax rate and rounding

CDlgSub3::CDlgSub3(CDlgBase *owner) : CDlgBasePage(IDD_SUB3, owner)
{
    bindNumberText(IDC_SUB3_RATE, &m_strRate, settingsNumber(true));
    bindRadio(IDC_SUB3_TAX_DOWN, &m_nTaxRounding);
    bindRadio(IDC_SUB3_LINE_DOWN, &m_nLineRounding);
}

void CDlgSub3::loadSettings(const QStringList &s)
{
    m_stored = s;
    m_nTaxRounding = leadingInt(line(s, BaseTaxRounding));
    m_nLineRounding = leadingInt(line(s, BaseLineRounding));
    // An empty rate is shown as 10, and the next save writes that 10 to the file.
    m_strRate = line(s, BaseTaxRate).isEmpty() ? QStringLiteral("10") : line(s, BaseTaxRate);
    (void)updateData(false);
}

void CDlgSub3::takeLines(QStringList &lines)
{
    updateDataUnchecked();
    lines[BaseTaxRate] = m_strRate;
    lines[BaseTaxRounding] = radioText(m_nTaxRounding, line(m_stored, BaseTaxRounding));
    lines[BaseLineRounding] = radioText(m_nLineRounding, line(m_stored, BaseLineRounding));
}

// ---------------------------------------------------------------------------
// CDlgSub4: editor defaults and start page

CDlgSub4::CDlgSub4(CDlgBase *owner) : CDlgBasePage(IDD_SUB4, owner)
{
    bindRadio(IDC_SUB4_MNO_INCL, &m_nTaxModeMNO);
    bindRadio(IDC_SUB4_SD_INCL, &m_nTaxModeSD);
    bindRadio(IDC_SUB4_START_S, &m_nStartPage);
}

void CDlgSub4::loadSettings(const QStringList &s)
{
    m_stored = s;
    m_nTaxModeMNO = leadingInt(line(s, BaseTaxModeMNO));
    m_nStartPage = leadingInt(line(s, BaseStartPage));
    m_nTaxModeSD = leadingInt(line(s, BaseTaxModeSD));
    (void)updateData(false);
}

// This page has only radios and nothing that can be refused, so gatherLines() runs no check on it.
void CDlgSub4::takeLines(QStringList &lines)
{
    updateDataUnchecked();
    lines[BaseTaxModeMNO] = radioText(m_nTaxModeMNO, line(m_stored, BaseTaxModeMNO));
    lines[BaseStartPage] = radioText(m_nStartPage, line(m_stored, BaseStartPage));
    lines[BaseTaxModeSD] = radioText(m_nTaxModeSD, line(m_stored, BaseTaxModeSD));
}

// ---------------------------------------------------------------------------
// CDlgBase

CDlgBase::CDlgBase(QWidget *parent)
    : CDialogBase(IDD_BASE, parent), m_sub1(this), m_sub2(this), m_sub3(this), m_sub4(this), m_sub5(this)
{
    makePickerButton(*this, IDCANCEL, 270);
    makePickerButton(*this, IDC_BASE_SAVE, 244);
    makePickerButton(*this, IDC_BASE_APPLY, 244);
    onCommand(IDC_BASE_APPLY, [this] { OnBnClickedButtonApply(); });
    onCommand(IDC_BASE_SAVE, [this] { OnBnClickedButtonSave(); });
    // The cancel button and a cancel passed on by a page both arrive here, so each goes through
    // the question about unsaved changes.
    onCommand(IDCANCEL, [this] { OnClose(); });
    // Enter outside the pages' fields neither saves nor closes: the buttons say which.
    onCommand(IDOK, [] {});
    onNotify(IDC_BASE_TAB, Notify::SelChange, [this] { OnTcnSelchangeTab(); });
}

CDlgBase::~CDlgBase() = default;

const QStringList &CDlgBase::tabCaptions()
{
    static const QStringList captions = {QStringLiteral(" 1.自社情報 "), QStringLiteral(" 2.社印登録 "),
                                         QStringLiteral(" 3.印刷設定 "), QStringLiteral(" 4.消費税/端数 "),
                                         QStringLiteral(" 5.起動時動作 ")};
    return captions;
}

CTabCtrl *CDlgBase::tab() const { return itemAs<CTabCtrl>(IDC_BASE_TAB); }

// The tab order is not the order of the member numbers: index 1 is m_sub5, and 2 to 4 are m_sub2
// to m_sub4. tabCaptions() and pageIndexOf() have to keep the same order. An index outside 0 to 4
// gives null.
CDialogBase *CDlgBase::page(int index)
{
    CDialogBase *pages[] = {&m_sub1, &m_sub5, &m_sub2, &m_sub3, &m_sub4};
    return index >= 0 && index < 5 ? pages[index] : nullptr;
}

// A pointer that is none of the five pages gives 0, the first tab.
int CDlgBase::pageIndexOf(const CDialogBase *p) const
{
    const CDialogBase *pages[] = {&m_sub1, &m_sub5, &m_sub2, &m_sub3, &m_sub4};
    for (int i = 0; i < 5; ++i)
        if (pages[i] == p)
            return i;
    return 0;
}

bool CDlgBase::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    setBackgroundColor(QColor(200, 230, 230));
    setStaticTextColor(QColor(0, 0, 100));

    CTabCtrl *tabs = tab();
    // The pages' controls have to exist before fonts are set on them and loadSettings() fills
    // them.
    for (int i = 0; i < 5; ++i)
        page(i)->Create(this);
    if (tabs) {
        // The captions first: the pages go below them.
        for (int i = 0; i < 5; ++i)
            tabs->InsertItem(i, tabCaptions().at(i));
        // The display area is relative to the tab control, while the pages are created as children
        // of the dialog, so it is shifted by the control's position. The inset of 2 keeps the
        // pages off the tab's border.
        const QRect area = tabs->displayRect().translated(tabs->pos()).adjusted(2, 2, -2, -2);
        for (int i = 0; i < 5; ++i)
            page(i)->MoveWindow(area);
    }
    m_sub1.setPageFont(IDC_SUB1_HINT, QStringLiteral("ＭＳ ゴシック"), 90);
    m_sub2.setPageFont(IDC_SUB2_TITLE, QStringLiteral("ＭＳ ゴシック"), 110);
    m_sub3.setPageFont(IDC_SUB3_RATE, QStringLiteral("ＭＳ ゴシック"), 140);
    m_sub4.setPageFont(IDC_SUB4_TITLE, QStringLiteral("ＭＳ ゴシック"), 110);

    // Comes before the first showCurrentPage(), because loading rebuilds the sample lists that
    // showCurrentPage() then completes.
    loadSettings();
    if (tabs)
        tabs->SetCurSel(readTabPosition());
    showCurrentPage();
    return true;
}

void CDlgBase::loadSettings()
{
    // A file that could not be read shows what the store had (else the
    // defaults); it is never saved over.
    bool readable = true;
    const QStringList s = loadBaseSettings(&readable);
    m_bUnreadable = !readable;
    m_sub1.loadSettings(s);
    m_sub2.loadSettings(s);
    m_sub3.loadSettings(s);
    m_sub4.loadSettings(s);
    m_sub5.loadSettings(s);
    m_bSaved = 0;
    // Gathered from the controls instead of copied from `s`, because loading fills in defaults
    // such as 10 for an empty rate. Compared with `s`, these would look like changes made by the
    // user.
    gatherLines(m_loaded, false);
}

bool CDlgBase::gatherLines(QStringList &lines, bool check)
{
    // A line that no page writes is saved as "0".
    QStringList out(BaseSettingsLineCount, QStringLiteral("0"));
    if (!m_sub1.takeLines(out, check))
        return false;
    // The number fields in the order of the pages' tabs; a refused one
    // brings its page to the front.
    if (check && !(m_sub5.updateData(true) && m_sub2.updateData(true) && m_sub3.updateData(true)))
        return false;
    m_sub5.takeLines(out);
    m_sub2.takeLines(out);
    m_sub3.takeLines(out);
    m_sub4.takeLines(out);
    // Assigned only after every page has contributed, so a refused field leaves the caller's list
    // as it was.
    lines = out;
    return true;
}

// Saves like OnBnClickedButtonApply(), but without the confirmation message and without storing
// the tab position. The result is false when the settings could not be read at loading, a field
// was refused or the write failed.
bool CDlgBase::writeBaseFile()
{
    if (m_bUnreadable) {
        reportBaseSettingsNotSaved();
        return false;
    }
    QStringList lines;
    if (!gatherLines(lines, true))
        return false;
    if (!writeBaseSettings(lines))
        return false;
    // The written values become the new basis for comparison. After a failed write m_loaded stays
    // as it was, so closing still asks.
    gatherLines(m_loaded, false);
    return true;
}

void CDlgBase::selectPage(int index)
{
    if (CTabCtrl *tabs = tab(); tabs && tabs->GetCurSel() != index) {
        tabs->SetCurSel(index);
        showCurrentPage();
    }
}

void CDlgBase::showCurrentPage()
{
    CTabCtrl *tabs = tab();
    // Without a tab control the first page is shown.
    const int current = tabs ? tabs->GetCurSel() : 0;
    // Tabs 0 and 1 are the two pages with a sample list. typefaceText() has to run before the
    // copying, since it also fetches the offsets from the printing page's controls.
    if (current == 0 || current == 1) {
        // The sample views show the printing page's choices before they are saved.
        const QString face = m_sub2.typefaceText();
        for (QStringList *sample : {&m_sub1.m_sample, &m_sub5.m_sample}) {
            (*sample)[0] = face;
            (*sample)[1] = m_sub2.m_strLeft;
            (*sample)[2] = m_sub2.m_strTop;
        }
        // The two pages exchange what each of them edits: slot 5 comes from m_sub5, and the
        // company offset goes to it as slot 8 once updateDataUnchecked() has fetched what is
        // typed.
        m_sub1.m_sample[5] = m_sub5.m_sample[5];
        m_sub1.updateDataUnchecked();
        m_sub5.m_sample[8] = m_sub1.m_strOffset;
    }
    for (int i = 0; i < 5; ++i)
        page(i)->setVisible(i == current);
}

void CDlgBase::OnTcnSelchangeTab() { showCurrentPage(); }

// True only when the settings were written, which OnBnClickedButtonSave() relies on to decide
// whether the dialog may close.
bool CDlgBase::OnBnClickedButtonApply()
{
    if (m_bUnreadable) {
        reportBaseSettingsNotSaved();   // the dialog stays open with what was typed
        return false;
    }
    QStringList lines;
    if (!gatherLines(lines, true))
        return false;   // a field was refused: nothing written, the field has the focus
    const bool written = writeBaseSettings(lines);
    // The tab position is stored even when the settings could not be written, as it has a file of
    // its own.
    writeTabPosition();
    m_bSaved = 1;
    if (!written)
        return false;
    // Without this, closing after a successful save would ask about changes that are already
    // stored.
    gatherLines(m_loaded, false);
    MessageBoxEx(QStringLiteral("現在の設定を、保存しました。　　　　"), QStringLiteral("基本設定"),
                 MB_OK | MB_ICONINFORMATION);
    return true;
}

void CDlgBase::OnBnClickedButtonSave()
{
    // A write that failed keeps the dialog open with what was typed.
    if (OnBnClickedButtonApply())
        EndDialog(IDOK);
}

void CDlgBase::OnClose()
{
    QStringList now;
    // Gathered without checks, so a half-typed number cannot keep the dialog from closing. As
    // contents are compared, a change that was typed and then undone raises no question.
    gatherLines(now, false);
    if (now != m_loaded &&
        MessageBoxEx(QStringLiteral("変更した設定は保存されていません。\n保存せずに閉じますか？"),
                     QStringLiteral("基本設定"), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    EndDialog(IDCANCEL);
}

namespace {

QString tabPositionPath() { return platform::joinPath(workPaths().itm, QStringLiteral("base_tab.pos")); }

} // namespace

void CDlgBase::writeTabPosition()
{
    // Only a convenience: a failure is not worth a word.
    SharedFile file(tabPositionPath(), SharedFileTexts());
    file.setKeepBackup(false);
    // Without the lock or the tab control, the position stored earlier stays in place.
    if (file.lock() && tab())
        file.replace({QString::number(tab()->GetCurSel())});
}

// A missing or empty file opens the first tab, and so does a number outside 0 to 4: "7" gives 0.
int CDlgBase::readTabPosition() const
{
    TextFile in;
    QString first;
    if (!in.open(tabPositionPath(), TextFile::Read) || !in.readString(first))
        return 0;
    const int index = leadingInt(first);
    return index >= 0 && index < 5 ? index : 0;
}

void CDlgBase::OnDestroy()
{
    // The call is made only while m_blockHeld is set, and the flag is cleared afterwards so that a
    // second OnDestroy() does not repeat it.
    if (m_blockHeld)
        LAN_BlockOut(kBaseBlock, true);
    m_blockHeld = false;
    CDialogBase::OnDestroy();
}
