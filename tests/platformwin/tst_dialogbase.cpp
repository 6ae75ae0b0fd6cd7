// The dialog base: controls from a template, handlers, data exchange,
// modal runs through the seam, posted messages, replaced controls, looks.
#include "platform/win/dialogbase.h"
#include "platform/core/apptitle.h"
#include "platform/win/dialogseam.h"
#include "platform/draw/fonts.h"
#include "resources/bitmaps.h"
#include "resources/ids/dlgmsg.h"
#include "testsupport.h"

#include <QAbstractEventDispatcher>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QPrinter>
#include <QTreeWidget>
#include <QtTest>

#include <new>

namespace {

// The test template's controls.
constexpr int kSubject = 1009;
constexpr int kPassword = 1133;
constexpr int kYear = 1040;          // a number edit
// The template marks the spin "autobuddy", which ties it to the control listed just before it, so
// the 1040 and 1159 lines must stay next to each other.
constexpr int kSpin = 1159;          // its buddy is kYear
constexpr int kReadOnly = 1119;
constexpr int kNotes = 1200;         // multi-line
constexpr int kEnable = 1043;        // check box
constexpr int kTaxIncluded = 1021;   // first of the first radio group
constexpr int kTaxAdded = 1022;
// The id does not follow on from 1022, so a group's members are found by their order in the
// template and not by counting ids; this one has index 2.
constexpr int kTaxExempt = 1237;
constexpr int kCopyEstimate = 1068;  // first of the second radio group
constexpr int kCopySlip = 1069;
constexpr int kHonorific = 1061;     // drop-down list
constexpr int kUnit = 1062;          // editable combo
constexpr int kList = 1112;
constexpr int kNotifyStatic = 1078;
constexpr int kBitmap = 1216;
constexpr int kGroup = 1260;
constexpr int kListView = 1172;
constexpr int kTree = 1300;
constexpr int kCalendar = 1306;
constexpr int kTab = 1215;
constexpr int kClear = 1010;
constexpr int kDisabled = 1011;

// Positions and sizes are in dialog units, as x y width height. The order of the lines matters as
// much as their content: it sets the tab order, pairs the spin with its edit, and lets "group" on
// 1021 and 1068 split five radio buttons into two groups. Tests below rely on 1009, 1133 and 1040
// being the first three tab stops and on OK and Cancel being the last two, so add new controls
// with care.
const char *const kTemplate = R"DLG(dialog 900 "テスト"
size 200 150
font "MS UI Gothic" 9
style popup caption sysmenu
-1 static "件名(&S)" 4 4 30 8
1009 edit "" 36 4 100 12 tabstop
1133 edit "" 36 18 100 12 password tabstop
1040 edit "" 140 4 20 12 number tabstop
1159 spin "" 180 4 10 12 autobuddy arrowkeys
1119 edit "" 140 18 40 12 readonly
1200 edit "" 4 32 100 30 multiline vscroll
1043 checkbox "有効にする" 4 66 60 10 tabstop
1021 radio "税込" 4 78 30 10 group tabstop
1022 radio "外税" 36 78 30 10
1237 radio "非課税" 68 78 30 10
1068 radio "見積書" 110 78 30 10 group
1069 radio "納品書" 142 78 30 10
1061 combobox "" 4 92 50 48 dropdownlist tabstop
1062 combobox "" 56 92 50 48 dropdown
1112 listbox "" 110 92 60 30 vscroll notify
1078 static "A&&B" 4 108 50 8 notify
1216 bitmap "270" 60 108 12 14
1260 groupbox "入力" 0 0 200 130
1172 listview "" 110 124 40 10
1300 treeview "" 150 124 20 10
1306 monthcal "" 0 0 10 10 hidden
1215 tab "" 0 0 10 10 hidden
1010 button "クリア" 4 132 40 14 tabstop
1011 button "無効" 48 132 40 14 disabled
1 defpushbutton "OK" 100 132 40 14 tabstop
2 button "キャンセル" 144 132 50 14 tabstop
)DLG";

// Parses the text afresh for each caller, so a test may alter its copy, as childPage does, without
// touching the others. A parse error stops the whole program through qFatal, because no test here
// could mean anything without the template.
resources::DialogTemplate testTemplate()
{
    resources::DialogTemplate t;
    QString error;
    if (!resources::DialogTemplate::parse(QString::fromUtf8(kTemplate), &t, &error))
        qFatal("test template: %s", qPrintable(error));
    return t;
}

// The dialog most tests use: one member bound to each kind of control that exchanges data, plus
// counters and a key log that show which virtual functions ran. Tests read the public members
// directly.
class TestDialog : public CDialogBase
{
public:
    explicit TestDialog(QWidget *parent = nullptr) : CDialogBase(testTemplate(), parent)
    {
        // Each binding keeps the address of a member, and updateData later copies through it in
        // either direction. The base class has already been built from the template here, so the
        // ids being bound belong to existing controls.
        bindText(kSubject, &m_strSubject);
        bindCheck(kEnable, &m_nCheck);
        bindRadio(kTaxIncluded, &m_nTax);
        bindRadio(kCopyEstimate, &m_nCopy);
        bindComboIndex(kHonorific, &m_nHonorific);
        bindComboText(kUnit, &m_strUnit);
        bindListIndex(kList, &m_nList);
    }
    QString m_strSubject;
    // An index of -1 means that nothing is chosen, which is why the radio, combo and list members
    // start there and the check state starts at 0.
    int m_nCheck = 0, m_nTax = -1, m_nCopy = -1, m_nHonorific = -1, m_nList = -1;
    QString m_strUnit;
    int initCount = 0, destroyCount = 0;
    QList<int> keysSeen;
    bool eatDelete = false;

protected:
    // Runs once per DoModal, and a test may run the same dialog several times. The count() checks
    // keep a second run from adding the items again, and they leave alone items that a test put in
    // itself. Filling comes before the base call, so that the rows already exist for whatever is
    // selected by index afterwards.
    bool OnInitDialog() override
    {
        ++initCount;
        if (auto *cb = itemAs<QComboBox>(kHonorific))
            if (cb->count() == 0)
                cb->addItems({QStringLiteral("様"), QStringLiteral("御中"), QStringLiteral("殿")});
        if (auto *l = itemAs<CListBox>(kList))
            if (l->count() == 0)
                l->addItems({QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")});
        return CDialogBase::OnInitDialog();
    }
    void OnDestroy() override { ++destroyCount; }
    // Logs the key first and then decides: returning true consumes it, so the focused control
    // never receives it. With eatDelete left false, each key goes on to its control.
    bool PreTranslateKey(QKeyEvent *e) override
    {
        keysSeen << e->key();
        return eatDelete && e->key() == Qt::Key_Delete;
    }
};

// One number field (kSubject) of the kind named, then a text field (kNotes).
class NumberDialog : public CDialogBase
{
public:
    // The string comes from the rows of numberFields_data. The last branch takes any text not
    // matched above it, which is how the "number 0..99.5" rows get their range; a misspelt binding
    // would land there too.
    explicit NumberDialog(const QString &binding) : CDialogBase(testTemplate())
    {
        if (binding == u"int")
            bindInt(kSubject, &m_nValue);
        else if (binding == u"int 1..12")
            bindInt(kSubject, &m_nValue, 1, 12);
        else if (binding == u"number")
            bindNumber(kSubject, &m_dValue);
        else
            bindNumber(kSubject, &m_dValue, 0, 99.5);
        // Bound after the number on purpose: fields are taken in binding order, so this one shows
        // whether a refusal stops the exchange before the later members.
        bindText(kNotes, &m_strAfter);
    }
    // Both number members start at -1, a value that no accepted row yields, so a member still at
    // -1 proves that nothing was stored.
    int m_nValue = -1;
    double m_dValue = -1;
    QString m_strAfter = QStringLiteral("before");
};

// A settings-like number field kept as typed: digits and one point, or
// nothing; the hook records how many boxes were shown when it ran.
class NumberTextDialog : public CDialogBase
{
public:
    NumberTextDialog() : CDialogBase(testTemplate())
    {
        // The check returns an empty string to accept the text and the message to show when it
        // refuses. The pattern accepts an empty field, "1.5", "3." and ".5", as well as a lone
        // point, but no sign and no exponent. The last string is the caption of the message box.
        bindNumberText(kSubject, &m_strOffset,
                       {[](const QString &t) {
                            static const QRegularExpression number(QStringLiteral("^[0-9]*\\.?[0-9]*$"));
                            return number.match(t).hasMatch() ? QString() : QStringLiteral("数値として判断出来ません。");
                        },
                        QStringLiteral("無効な入力値")});
        bindText(kNotes, &m_strAfter);
    }
    QString m_strOffset = QStringLiteral("1.5");
    QString m_strAfter;
    std::function<int()> boxesShown;
    QList<int> hookSaw;   // boxes already shown when OnFieldRefused ran

protected:
    // Records the number of boxes shown so far, or -1 when the test has not set boxesShown. The
    // test compares these counts to prove that the hook runs before the message box and not after
    // it.
    void OnFieldRefused(int id) override
    {
        QCOMPARE(id, kSubject);
        hookSaw << (boxesShown ? boxesShown() : -1);
    }
};

// An owner-drawn button that records what it was asked to draw.
class CRecordingButton : public CButton
{
public:
    QList<DrawItemInfo> drawn;
    QStringList texts;

protected:
    // The state is copied on each call because the tests inspect it after painting is over. Both
    // lists grow by one entry per call, so their last entries belong to the same drawing.
    void DrawItem(CDCBase &dc, const DrawItemInfo &info) override
    {
        drawn << info;
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(2, 2, text());
        texts << text();
    }
};

// A control of our own that takes a template control's place.
class CFancyButton : public CButton
{
public:
    // The default tag lets replaceItem and controlClass build the button without arguments, while
    // replacedControlTakesThePlace passes 7 to show that constructor arguments are forwarded.
    explicit CFancyButton(int tag = 0) : tag(tag) {}
    int tag;
};

} // namespace

// Each slot builds its own dialog, so no state passes from one to the next. Modal runs go through
// a scripted seam, which means that DoModal returns without a person at the screen. Message boxes
// are answered in advance in the same way, and ignoreMessage both silences an expected warning and
// fails the test when that warning does not come.
class TstDialogBase : public QObject
{
    Q_OBJECT
private slots:
    void dialogUnitsFollowTheFont();
    void templateLoadedById();
    void ownerDrawnButtonDrawsThroughDrawItem();
    void controlsByIdAndKind_data();
    void controlsByIdAndKind();
    void templateStylesReachTheControls();
    void commandsAndDefaultHandlers();
    void pressButtonOnlyWhenAUserCould();
    void notificationsComeFromTheUserOnly();
    void focusNotifications();
    void spinAsksBeforeMoving();
    void updateDataBothWays();
    void numberFields_data();
    void numberFields();
    void okStaysOnARefusedField();
    void numberTextFields();
    void radioGroupsAreSeparate();
    void modalRunThroughTheScript();
    void keysOfAModalDialog_data();
    void keysOfAModalDialog();
    void nestedDialogsAreScriptedInOrder();
    void scriptThatLeavesTheDialogOpen();
    void fileFolderAndPrintRequests();
    void postedMessagesArriveLaterInOrder();
    void replacedControlTakesThePlace();
    void controlMadeInItsOwnClassIsTheReplacedOne();
    void hiddenPictureDrawnWhenShown();
    void backgroundAndTextColours();
    void childPage();
    void timersNeverFireEarly();
    void preTranslateSeesControlKeys();
    void bytesCarriedFromAFileShowAsAMark();
};

void TstDialogBase::dialogUnitsFollowTheFont()
{
    TestDialog d;
    // The base units measured independently with the mapped template font.
    const QFont f = platform::dialogFont(QStringLiteral("MS UI Gothic"), 9);
    const QFontMetricsF fm(f);
    // The 0.01 taken off before rounding up absorbs noise in the measured width: 312.005 must
    // count as 312 and not as 313.
    const int extent = int(std::ceil(
        fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) - 0.01));
    // The average letter width, rounded, from the 52 letters: a width of 312 gives 312 / 26 = 12,
    // then (12 + 1) / 2 = 6 in whole numbers.
    const int bx = (extent / 26 + 1) / 2;
    const int by = qRound(fm.ascent()) + qRound(fm.descent());
    QCOMPARE(d.baseUnitX(), bx);
    QCOMPARE(d.baseUnitY(), by);
    // A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
    // height. With a base of 6 by 12, 200 × 150 units become 300 × 225 pixels.
    QCOMPARE(d.size(), QSize(platform::mulDiv(200, bx, 4), platform::mulDiv(150, by, 8)));
    QCOMPARE(d.itemRect(kSubject).topLeft(), QPoint(platform::mulDiv(36, bx, 4), platform::mulDiv(4, by, 8)));
    // Edges are mapped, not sizes: controls that touch in dialog units touch in pixels.
    QCOMPARE(d.itemRect(kTaxIncluded).right() + 1 + platform::mulDiv(36, bx, 4) - platform::mulDiv(34, bx, 4),
             d.itemRect(kTaxAdded).left());
    // The public mapping must agree with the layout of the controls, since dialogs use it to place
    // things beside them. The rectangle is that of 1010 in the template.
    QCOMPARE(d.mapDialogRect(QRect(4, 132, 40, 14)), d.itemRect(kClear));
}

void TstDialogBase::templateLoadedById()
{
    CDialogBase busy(IDD_MSG);
    QCOMPARE(busy.templateId(), IDD_MSG);
    QCOMPARE(busy.caption(), QStringLiteral("作業中"));
    // The ids come back in template order, so this comparison also fixes the order of the controls
    // and not just their presence.
    QCOMPARE(busy.itemIds(), (QList<int>{IDC_MSG_TEXT, IDC_MSG_HOLDER, IDOK}));
    QCOMPARE(busy.defaultButton(), int(IDOK));
    QVERIFY(busy.item(IDC_MSG_TEXT)->isWindow() == false);

    // A template that is not there is reported; the dialog is empty, not a crash.
    QTest::ignoreMessage(QtCriticalMsg, "CDialogBase: dialog template 4242 is not embedded");
    CDialogBase missing(4242);
    QVERIFY(missing.itemIds().isEmpty());
    // The requested id is kept even though nothing was loaded, so a caller can still tell which
    // template was wanted.
    QCOMPARE(missing.templateId(), 4242);
}

void TstDialogBase::ownerDrawnButtonDrawsThroughDrawItem()
{
    TestDialog d;
    auto *b = d.replaceItem<CRecordingButton>(kDisabled);   // a disabled template button
    b->setOwnerDraw(true);
    // Rendering into a pixmap makes the controls paint without the dialog being shown, and that is
    // what calls DrawItem.
    d.grab();
    // Must come before the calls to last(), which need a list that is not empty.
    QVERIFY(!b->drawn.isEmpty());
    // The rectangle is in the button's own coordinates: it starts at 0,0 and has the size the
    // template gave the control.
    QCOMPARE(b->drawn.last().rect, QRect(QPoint(0, 0), d.itemRect(kDisabled).size()));
    QVERIFY(b->drawn.last().disabled);
    QVERIFY(!b->drawn.last().selected);
    QCOMPARE(b->texts.last(), QStringLiteral("無効"));
}

void TstDialogBase::controlsByIdAndKind_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("kind");
    QTest::newRow("edit") << kSubject << "CEdit";
    QTest::newRow("multi-line edit") << kNotes << "CMultiLineEdit";
    QTest::newRow("check box") << kEnable << "QCheckBox";
    QTest::newRow("radio") << kTaxAdded << "QRadioButton";
    QTest::newRow("combo") << kHonorific << "QComboBox";
    QTest::newRow("list box") << kList << "CListBox";
    QTest::newRow("static") << kNotifyStatic << "CStatic";
    QTest::newRow("bitmap") << kBitmap << "CStatic";
    QTest::newRow("group box") << kGroup << "QGroupBox";
    QTest::newRow("list view placeholder") << kListView << "CControlPlaceholder";
    QTest::newRow("tree") << kTree << "QTreeWidget";
    QTest::newRow("spin") << kSpin << "CSpinButtonCtrl";
    QTest::newRow("calendar") << kCalendar << "CMonthCalCtrl";
    QTest::newRow("tab") << kTab << "CTabCtrl";
    QTest::newRow("button") << kClear << "CButton";
    QTest::newRow("default button") << 1 << "CButton";
}

void TstDialogBase::controlsByIdAndKind()
{
    QFETCH(int, id);
    QFETCH(QString, kind);
    TestDialog d;
    QWidget *w = d.item(id);
    QVERIFY(w);
    // Compares the exact class name, which a cast would not do: a CEdit would also pass as a
    // QLineEdit.
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), kind);
    // The id must be found from the widget as well as the widget from the id, because
    // notifications and owner lookups start from the widget.
    QCOMPARE(CDialogBase::controlId(w), id);
    QCOMPARE(d.itemRect(id).topLeft(), d.mapDialogRect(d.controlTemplate(id)->rect).topLeft());
    QVERIFY(d.item(4242) == nullptr);
    // A control of another type gives null, just like an id that does not exist, so callers must
    // check the result before using it.
    QVERIFY(d.itemAs<QCheckBox>(kSubject) == nullptr);
}

void TstDialogBase::templateStylesReachTheControls()
{
    TestDialog d;
    QCOMPARE(d.itemAs<QLineEdit>(kPassword)->echoMode(), QLineEdit::Password);
    QVERIFY(d.itemAs<QLineEdit>(kReadOnly)->isReadOnly());
    QVERIFY(d.item(kYear)->inputMethodHints() & Qt::ImhPreferLatin);
    // Number edits take digits only.
    QTest::keyClicks(d.item(kYear), QStringLiteral("1a2-3"));
    // The letter and the minus sign are dropped as they are typed, and the digits around them
    // stay: "1a2-3" leaves "123".
    QCOMPARE(d.itemText(kYear), QStringLiteral("123"));
    QVERIFY(!d.isItemEnabled(kDisabled));
    QVERIFY(!d.isItemShown(kCalendar));
    QCOMPARE(d.defaultButton(), 1);
    QCOMPARE(d.caption(), QStringLiteral("テスト"));
    QCOMPARE(d.item(kSubject)->focusPolicy(), Qt::StrongFocus);   // tabstop
    // The notes field has no "tabstop" in the template, so it takes the focus by a click but is
    // passed over by Tab.
    QCOMPARE(d.item(kNotes)->focusPolicy(), Qt::ClickFocus);
    // Statics show "&&" as "&" and keep their caption as written.
    QCOMPARE(d.itemAs<QLabel>(kNotifyStatic)->text(), QStringLiteral("A&B"));
    // The caption is handed back with both ampersands although the label shows one, so reading a
    // text and setting it again does not change it.
    QCOMPARE(d.itemText(kNotifyStatic), QStringLiteral("A&&B"));
    QVERIFY(!d.itemAs<QLabel>(kBitmap)->pixmap().isNull());
    // Multi-line edits speak CR LF.
    d.setItemText(kNotes, QStringLiteral("一行目\r\n二行目"));
    QCOMPARE(d.itemAs<CMultiLineEdit>(kNotes)->toPlainText(), QStringLiteral("一行目\n二行目"));
    // The widget itself holds bare line feeds. The conversion happens in setItemText and itemText,
    // so code that reads toPlainText directly gets different line ends.
    QCOMPARE(d.itemText(kNotes), QStringLiteral("一行目\r\n二行目"));
    // The spin's buddy is the control before it.
    auto *spin = d.itemAs<CSpinButtonCtrl>(kSpin);
    QCOMPARE(spin->buddy(), d.item(kYear));
}

void TstDialogBase::commandsAndDefaultHandlers()
{
    TestDialog d;
    QList<int> got;
    d.onCommand(kClear, [&] { got << kClear; });
    d.onCommand(kEnable, [&] { got << kEnable; });
    d.onCommand(kNotifyStatic, [&] { got << kNotifyStatic; });
    d.itemAs<QAbstractButton>(kClear)->click();
    // The click toggles the check box and also sends its command, so the state read below is
    // already 1.
    d.itemAs<QAbstractButton>(kEnable)->click();
    QTest::mouseClick(d.item(kNotifyStatic), Qt::LeftButton);   // a static with "notify"
    QCOMPARE(got, (QList<int>{kClear, kEnable, kNotifyStatic}));
    QCOMPARE(d.isChecked(kEnable), 1);

    // Without handlers, IDOK saves the controls and ends with IDOK.
    d.setItemText(kSubject, QStringLiteral("件名です"));
    // The dialog was never run with DoModal, yet the default handler still takes over the data and
    // records the result. This lets commands be tested without a modal loop.
    d.sendCommand(IDOK);
    QVERIFY(d.isEnded());
    QCOMPARE(d.endResult(), int(IDOK));
    QCOMPARE(d.m_strSubject, QStringLiteral("件名です"));

    // A handler for IDCANCEL replaces the default.
    TestDialog e;
    bool asked = false;
    e.onCommand(IDCANCEL, [&] { asked = true; });
    e.sendCommand(IDCANCEL);
    QVERIFY(asked);
    // Once a handler is registered, closing is its own job: this one does not call EndDialog, so
    // the dialog stays open.
    QVERIFY(!e.isEnded());
}

// pressButton stands in for a user's click, so it refuses what a user could not do. It returns
// false with a warning for a disabled or hidden control, and the command handler does not run.
void TstDialogBase::pressButtonOnlyWhenAUserCould()
{
    TestDialog d;
    int presses = 0;
    d.onCommand(kDisabled, [&] { ++presses; });
    d.onCommand(kClear, [&] { ++presses; });
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("control 1011 .* disabled"));
    QVERIFY(!d.pressButton(kDisabled));
    d.showItem(kClear, false);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("control 1010 .* hidden"));
    QVERIFY(!d.pressButton(kClear));
    QCOMPARE(presses, 0);
    d.enableItem(kDisabled);
    QVERIFY(d.pressButton(kDisabled));
    QCOMPARE(presses, 1);
    // The result is true although no handler is registered for this id: it tells that the control
    // could be pressed, not that somebody listened.
    QVERIFY(d.pressButton(kEnable));   // a check box toggles when pressed
    QCOMPARE(d.isChecked(kEnable), 1);
}

void TstDialogBase::notificationsComeFromTheUserOnly()
{
    TestDialog d;
    d.resize(d.size());
    QStringList seen;
    d.onNotify(kSubject, Notify::Change, [&] { seen << "edit change"; });
    d.onNotify(kList, Notify::SelChange, [&] { seen << "list selchange"; });
    d.onNotify(kList, Notify::DblClk, [&] { seen << "list dblclk"; });
    d.onNotify(kHonorific, Notify::SelChange, [&] { seen << "combo selchange"; });

    // An edit reports every change, also one made by code (as the system does).
    d.setItemText(kSubject, QStringLiteral("a"));
    QCOMPARE(seen, QStringList{"edit change"});
    seen.clear();

    // Lists report only the user's choices.
    auto *list = d.itemAs<CListBox>(kList);
    // The list is still empty here, because OnInitDialog fills it and that runs with DoModal. The
    // rows are therefore x, y and z at 0 to 2.
    list->addItems({"x", "y", "z"});
    list->SetCurSel(1);
    QCOMPARE(list->GetCurSel(), 1);
    auto *combo = d.itemAs<QComboBox>(kHonorific);
    combo->addItems({"p", "q"});
    combo->setCurrentIndex(1);
    QVERIFY(seen.isEmpty());

    // The list must be shown and laid out before visualItemRect can give places that a click will
    // hit.
    list->show();
    const QRect r0 = list->visualItemRect(list->item(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r0.center());
    QCOMPARE(list->GetCurSel(), 0);
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->GetCurSel(), 1);
    // A double click is a click followed by the double click.
    const QPoint p2 = list->visualItemRect(list->item(2)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, p2);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, p2);
    // QComboBox emits activated for a choice by the user, whereas currentIndexChanged also comes
    // from code. Emitting it by hand imitates the choice without opening the drop-down.
    emit combo->activated(0);
    // The three selection changes are the click on row 0, the Down key to row 1 and the click on
    // row 2. The double click adds its own notification but no fourth change.
    QCOMPARE(seen, (QStringList{"list selchange", "list selchange", "list selchange", "list dblclk",
                                "combo selchange"}));
}

void TstDialogBase::focusNotifications()
{
    TestDialog d;
    QStringList seen;
    d.onNotify(kSubject, Notify::SetFocus, [&] { seen << "set"; });
    d.onNotify(kSubject, Notify::KillFocus, [&] { seen << "kill"; });
    // The events are made by hand and sent straight to the edit, so the test depends neither on an
    // active window nor on the window system.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(d.item(kSubject), &in);
    QCoreApplication::sendEvent(d.item(kSubject), &popup);   // a context menu keeps the focus
    QCoreApplication::sendEvent(d.item(kSubject), &out);
    QCOMPARE(seen, (QStringList{"set", "kill"}));
}

void TstDialogBase::spinAsksBeforeMoving()
{
    // A range that runs downwards, as the preview's pages do: the upper
    // arrow goes to the lower number.
    TestDialog d;
    auto *spin = d.itemAs<CSpinButtonCtrl>(kSpin);
    spin->SetBuddy(d.itemAs<QLineEdit>(kYear), true);
    // The first value is the lower end and the second the upper end, even though 5 is greater than
    // 1. Stepping up moves towards the second value, so from 3 it goes to 2 with a delta of -1.
    spin->SetRange(5, 1);
    spin->SetPos(3);
    QCOMPARE(d.itemText(kYear), QStringLiteral("3"));
    QList<int> deltas;
    bool veto = false;
    // The handler runs before the position changes, so it can read the planned step and call it
    // off. The position is then left alone, but the step has still been reported.
    d.onNotify(kSpin, Notify::DeltaPos, [&] {
        deltas << spin->pendingDelta();
        if (veto)
            spin->vetoDelta();
    });
    spin->step(true);
    QCOMPARE(spin->GetPos(), 2);
    spin->step(false);
    QCOMPARE(spin->GetPos(), 3);
    veto = true;
    spin->step(false);
    QCOMPARE(spin->GetPos(), 3);
    veto = false;
    QTest::keyClick(d.item(kYear), Qt::Key_Up);   // "arrowkeys": the buddy's keys step
    QCOMPARE(spin->GetPos(), 2);
    // Up gives -1 and down +1; the second +1 is the vetoed step, and the last -1 comes from the
    // arrow key in the buddy. The step on the next line also calls the handler, so this check has
    // to come first.
    QCOMPARE(deltas, (QList<int>{-1, 1, 1, -1}));
    spin->step(false);
    QCOMPARE(d.itemText(kYear), QStringLiteral("3"));
}

void TstDialogBase::updateDataBothWays()
{
    TestDialog d;
    d.m_strSubject = QStringLiteral("件名");
    d.m_nCheck = 1;
    d.m_nTax = 2;
    d.m_nCopy = 0;
    d.m_nHonorific = 1;
    d.m_strUnit = QStringLiteral("個");
    d.m_nList = 2;
    auto *combo = d.itemAs<QComboBox>(kHonorific);
    // The rows must exist before updateData(false), since an index can select nothing in an empty
    // list. OnInitDialog has not run, so the test fills both lists itself.
    combo->addItems({QStringLiteral("様"), QStringLiteral("御中")});
    d.itemAs<CListBox>(kList)->addItems({"a", "b", "c"});
    QVERIFY(d.updateData(false));
    QCOMPARE(d.itemText(kSubject), QStringLiteral("件名"));
    QCOMPARE(d.isChecked(kEnable), 1);
    // Index 2 in the first group is its third button in template order, the one with id 1237.
    QVERIFY(d.itemAs<QRadioButton>(kTaxExempt)->isChecked());
    QVERIFY(d.itemAs<QRadioButton>(kCopyEstimate)->isChecked());
    QCOMPARE(combo->currentText(), QStringLiteral("御中"));
    QCOMPARE(d.itemText(kUnit), QStringLiteral("個"));
    QCOMPARE(d.itemAs<CListBox>(kList)->GetCurSel(), 2);

    d.setItemText(kSubject, QStringLiteral("新しい件名"));
    d.setCheck(kEnable, 0);
    // The first argument names the group by its first button, and -1 clears the whole group.
    // Reading it back gives -1 again.
    d.checkRadio(kTaxIncluded, -1);     // none checked
    // The second group is read as an index from its own first button, so checking 1069 comes back
    // as 1.
    d.setCheck(kCopySlip, 1);
    combo->setCurrentIndex(0);
    d.setItemText(kUnit, QStringLiteral("本"));
    d.itemAs<CListBox>(kList)->SetCurSel(-1);
    QVERIFY(d.updateData(true));
    QCOMPARE(d.m_strSubject, QStringLiteral("新しい件名"));
    QCOMPARE(d.m_nCheck, 0);
    QCOMPARE(d.m_nTax, -1);
    QCOMPARE(d.m_nCopy, 1);
    QCOMPARE(d.m_nHonorific, 0);
    QCOMPARE(d.m_strUnit, QStringLiteral("本"));
    QCOMPARE(d.m_nList, -1);
}

// Each row gives a binding, the text typed, whether it is accepted, the value stored and the
// message shown. The value of a refused row is a filler that numberFields does not look at.
void TstDialogBase::numberFields_data()
{
    QTest::addColumn<QString>("binding");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("message");
    const QString integer = QStringLiteral("整数を入力してください。");
    const QString number = QStringLiteral("数値を入力してください。");
    QTest::newRow("int") << "int" << "42" << true << 42.0 << "";
    QTest::newRow("int, spaces and sign") << "int" << " -7 " << true << -7.0 << "";
    QTest::newRow("int, plus") << "int" << "+5" << true << 5.0 << "";
    QTest::newRow("int, empty") << "int" << "" << false << 0.0 << integer;
    QTest::newRow("int, trailing letters") << "int" << "12a" << false << 0.0 << integer;
    QTest::newRow("int, decimals") << "int" << "1.5" << false << 0.0 << integer;
    QTest::newRow("int, grouping") << "int" << "1,000" << false << 0.0 << integer;
    QTest::newRow("int, full-width digits") << "int" << "１２" << false << 0.0 << integer;
    // Only digits, yet beyond what a 32-bit int can hold: an overflow is refused like any other
    // bad integer and is not cut down to fit.
    QTest::newRow("int, too large") << "int" << "99999999999" << false << 0.0 << integer;
    QTest::newRow("range, top") << "int 1..12" << "12" << true << 12.0 << "";
    QTest::newRow("range, above") << "int 1..12" << "13" << false << 0.0 << "1 から 12 までの整数を入力してください。";
    QTest::newRow("range, below") << "int 1..12" << "0" << false << 0.0 << "1 から 12 までの整数を入力してください。";
    // Text that is no integer gets the plain message even with a range set; the range message is
    // for a real number outside the limits, such as 13 or 0.
    QTest::newRow("range, no number") << "int 1..12" << "x" << false << 0.0 << integer;
    QTest::newRow("number") << "number" << "1.25" << true << 1.25 << "";
    QTest::newRow("number, no leading digit") << "number" << "-.5" << true << -0.5 << "";
    QTest::newRow("number, trailing point") << "number" << "3." << true << 3.0 << "";
    QTest::newRow("number, exponent") << "number" << "1e3" << true << 1000.0 << "";
    QTest::newRow("number, letters") << "number" << "abc" << false << 0.0 << number;
    QTest::newRow("number, two points") << "number" << "1.2.3" << false << 0.0 << number;
    QTest::newRow("number, infinity") << "number" << "inf" << false << 0.0 << number;
    QTest::newRow("number, empty") << "number" << " " << false << 0.0 << number;
    // The limits themselves are allowed: 99.5 passes, as 12 does in the integer range, and 100
    // does not.
    QTest::newRow("number range, top") << "number 0..99.5" << "99.5" << true << 99.5 << "";
    QTest::newRow("number range, above") << "number 0..99.5" << "100" << false << 0.0
                                         << "0 から 99.5 までの数値を入力してください。";
}

void TstDialogBase::numberFields()
{
    QFETCH(QString, binding);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(double, value);
    QFETCH(QString, message);
    NumberDialog d(binding);
    ScriptedMessageBoxes boxes;
    // One answer is prepared for a refused row and none for an accepted one, matching the number
    // of boxes each should show.
    boxes.answer(IDOK, accepted ? 0 : 1);
    d.setItemText(kSubject, text);
    d.setItemText(kNotes, QStringLiteral("after"));
    QCOMPARE(d.updateData(true), accepted);
    // The binding's name decides which member was written, and the integer is widened to double so
    // that both kinds share one column of expected values.
    const double stored = binding.startsWith(u"int") ? double(d.m_nValue) : d.m_dValue;
    if (accepted) {
        QVERIFY(boxes.boxes.isEmpty());
        QCOMPARE(stored, value);
        QCOMPARE(d.m_strAfter, QStringLiteral("after"));
        return;
    }
    // Refused: told, the field has the focus with its text selected, and
    // nothing is taken from it or from the fields after it.
    QCOMPARE(boxes.texts(), QStringList{message});
    QCOMPARE(boxes.boxes.first().caption, kAppTitle);
    QCOMPARE(boxes.boxes.first().icon(), unsigned(MB_ICONEXCLAMATION));
    QCOMPARE(d.focusWidget(), d.item(kSubject));
    // The refused text stays in the field, selected as a whole, so the user can type over it at
    // once.
    QCOMPARE(d.itemAs<QLineEdit>(kSubject)->selectedText(), text);
    QCOMPARE(stored, -1.0);
    QCOMPARE(d.m_strAfter, QStringLiteral("before"));
}

void TstDialogBase::okStaysOnARefusedField()
{
    NumberDialog d(QStringLiteral("number"));
    d.m_dValue = 0.1;
    platform::ScriptedDialogs dialogs;
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);
    // The script runs inside DoModal, after the members have reached the controls. Its first OK is
    // refused and the dialog goes on, so the same script can mend the text and press OK again;
    // that second press ends the run with 2.5.
    dialogs.add([&](CDialogBase &dlg) {
        // 0.1 has no exact binary form, so this also checks that the field shows the short text
        // and not a long row of digits.
        QCOMPARE(dlg.itemText(kSubject), QStringLiteral("0.1"));   // members -> controls
        dlg.setItemText(kSubject, QStringLiteral("0.1x"));
        dlg.pressButton(IDOK);
        QVERIFY(!dlg.isEnded());
        dlg.setItemText(kSubject, QStringLiteral("2.5"));
        dlg.pressButton(IDOK);
    });
    QCOMPARE(d.DoModal(), int(IDOK));
    // A single text proves that the refused OK asked once and the accepted one not at all.
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("数値を入力してください。")});
    QCOMPARE(d.m_dValue, 2.5);
}

void TstDialogBase::numberTextFields()
{
    NumberTextDialog d;
    ScriptedMessageBoxes boxes;
    // Two answers for two refusals: one when the field loses the focus and one when the dialog
    // saves.
    boxes.answer(IDOK, 2);
    d.boxesShown = [&boxes] { return int(boxes.boxes.size()); };
    QLineEdit *field = d.itemAs<QLineEdit>(kSubject);
    QVERIFY(d.updateData(false));
    QCOMPARE(field->text(), QStringLiteral("1.5"));
    QCOMPARE(field->inputMethodHints() & Qt::ImhLatinOnly, Qt::ImhLatinOnly);
    // Imitates leaving the field by sending it a focus-out event, which is what triggers the
    // check. The check runs within sendEvent, so the result can be read on the next line.
    const auto leave = [field] {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(field, &out);
    };

    // Leaving: a number is taken as the last valid text; a refused one gives
    // way to it and the field keeps the focus.
    field->setText(QStringLiteral("2.25"));
    leave();
    QCOMPARE(d.lastValidText(kSubject), QStringLiteral("2.25"));
    // The second character is the letter O, not a zero, so the pattern refuses the text.
    field->setText(QStringLiteral("1O"));
    leave();
    QCOMPARE(field->text(), QStringLiteral("2.25"));
    QCOMPARE(d.focusWidget(), field);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("数値として判断出来ません。")});
    QCOMPARE(boxes.boxes.first().caption, QStringLiteral("無効な入力値"));

    // Saving: refused before the box (the hook first), the text stays for
    // the user to mend, this member and the later ones are not taken.
    field->setText(QStringLiteral("abc"));
    d.setItemText(kNotes, QStringLiteral("after"));
    QVERIFY(!d.updateData(true));
    // The hook ran twice: at the refused leave, when no box had been shown yet, and at the refused
    // save, when one had. Each time it came before its own box.
    QCOMPARE(d.hookSaw, (QList<int>{0, 1}));
    QCOMPARE(boxes.texts().size(), 2);
    QCOMPARE(field->text(), QStringLiteral("abc"));
    QCOMPARE(d.m_strOffset, QStringLiteral("1.5"));
    QCOMPARE(d.m_strAfter, QString());

    // A look without checks takes the text as it stands and says nothing.
    d.updateDataUnchecked();
    QCOMPARE(d.m_strOffset, QStringLiteral("abc"));
    QCOMPARE(d.m_strAfter, QStringLiteral("after"));
    // A dialog that has ended checks nothing when its field loses the focus.
    d.EndDialog(IDCANCEL);
    leave();
    QCOMPARE(boxes.texts().size(), 2);
    QCOMPARE(field->text(), QStringLiteral("abc"));
}

// checkedRadio takes the id of a group's first button and returns a position counted from 0 within
// that group, or -1 when the id starts no group. The two groups must not uncheck each other
// although they share one parent.
void TstDialogBase::radioGroupsAreSeparate()
{
    TestDialog d;
    d.pressButton(kTaxAdded);
    d.pressButton(kCopySlip);
    QCOMPARE(d.checkedRadio(kTaxIncluded), 1);
    QCOMPARE(d.checkedRadio(kCopyEstimate), 1);
    d.pressButton(kTaxExempt);
    QCOMPARE(d.checkedRadio(kTaxIncluded), 2);
    QCOMPARE(d.checkedRadio(kCopyEstimate), 1);   // the other group keeps its choice
    QVERIFY(!d.itemAs<QRadioButton>(kTaxAdded)->isChecked());
    QCOMPARE(d.checkedRadio(kSubject), -1);  // no radio group there
}

void TstDialogBase::modalRunThroughTheScript()
{
    // Has to exist before DoModal is called: it supplies the script that drives the dialog and
    // records each dialog's result, caption and class.
    platform::ScriptedDialogs script;
    TestDialog d;
    d.m_strSubject = QStringLiteral("前の件名");
    d.onCommand(kClear, [&d] { d.EndDialog(kClear); });
    script.add([](CDialogBase &dlg) {
        // The script sees the dialog after OnInitDialog.
        QCOMPARE(dlg.itemText(kSubject), QStringLiteral("前の件名"));
        dlg.setItemText(kSubject, QStringLiteral("入力した件名"));
        dlg.pressButton(IDOK);
    });
    // OK copies the controls into the members before DoModal returns, so the new subject can be
    // read from the dialog once the run is over.
    QCOMPARE(d.DoModal(), int(IDOK));
    QCOMPARE(d.m_strSubject, QStringLiteral("入力した件名"));
    QCOMPARE(d.initCount, 1);
    QCOMPARE(d.destroyCount, 1);

    // Any code passed to EndDialog comes back from DoModal.
    script.add([](CDialogBase &dlg) { dlg.pressButton(kClear); });
    QCOMPARE(d.DoModal(), kClear);
    // The same object may be run again. Opening and destroying are counted once per run, so code
    // in OnInitDialog must cope with controls that already hold the state of an earlier run.
    QCOMPARE(d.initCount, 2);
    QCOMPARE(d.destroyCount, 2);
    QCOMPARE(script.dialogs.size(), 2);
    QCOMPARE(script.dialogs.at(1).result, kClear);
    QCOMPARE(script.dialogs.at(1).caption, QStringLiteral("テスト"));
    // TestDialog has no Q_OBJECT, so its meta object would name the base class; the recorded name
    // has to come from the C++ type itself.
    QCOMPARE(script.dialogs.at(1).className, QStringLiteral("(anonymous namespace)::TestDialog"));

    // Without a script left the dialog is closed as with Esc.
    QCOMPARE(d.DoModal(), int(IDCANCEL));
}

void TstDialogBase::keysOfAModalDialog_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("focusId");
    QTest::addColumn<int>("result");
    QTest::newRow("Esc is cancel") << int(Qt::Key_Escape) << kSubject << int(IDCANCEL);
    QTest::newRow("Enter in an edit presses the default button") << int(Qt::Key_Return) << kSubject << int(IDOK);
    // A focused button goes before the default one. The result tells them apart, because the
    // handler for this button ends the dialog with its own id.
    QTest::newRow("Enter on a focused button presses it") << int(Qt::Key_Return) << kClear << kClear;
    QTest::newRow("Enter in a multi-line edit without want-return") << int(Qt::Key_Enter) << kNotes << int(IDOK);
}

void TstDialogBase::keysOfAModalDialog()
{
    QFETCH(int, key);
    QFETCH(int, focusId);
    QFETCH(int, result);
    platform::ScriptedDialogs script;
    TestDialog d;
    d.onCommand(kClear, [&d] { d.EndDialog(kClear); });
    script.add([&](CDialogBase &dlg) {
        QWidget *target = dlg.item(focusId);
        // The focus decides what Enter does, so the dialog is shown and activated before the
        // target control gets the focus and then the key.
        dlg.show();
        dlg.activateWindow();
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key));
    });
    QCOMPARE(d.DoModal(), result);
}

// Scripts are used in the order in which dialogs open, while results are recorded in the order in
// which they end. The outer script presses the button, whose handler answers the box and runs the
// inner dialog while the outer script is still at work. The inner one ends with 2, the outer one
// then with 2 + 100 = 102.
void TstDialogBase::nestedDialogsAreScriptedInOrder()
{
    // A command that opens a second dialog and a message box on the way.
    platform::ScriptedDialogs script;
    ScriptedMessageBoxes boxes;
    // Without this answer the handler would return before it opens the inner dialog.
    boxes.answers << IDYES;
    TestDialog outer;
    int innerResult = 0;
    outer.onCommand(kClear, [&] {
        if (AfxMessageBox(QStringLiteral("続けますか？"), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        TestDialog inner(&outer);
        innerResult = inner.DoModal();
        outer.EndDialog(innerResult + 100);
    });
    script.add([](CDialogBase &dlg) { dlg.pressButton(kClear); });
    // Unlike add, expect names the dialog class it is meant for; a dialog of another class would
    // show up in mismatches, which must be empty at the end.
    script.expect<TestDialog>([](TestDialog &dlg) { dlg.pressButton(IDCANCEL); });
    QCOMPARE(outer.DoModal(), int(IDCANCEL) + 100);
    QCOMPARE(innerResult, int(IDCANCEL));
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("続けますか？")});
    QCOMPARE(boxes.boxes.first().icon(), unsigned(MB_ICONQUESTION));
    // Inner first: it ended first.
    QCOMPARE(script.dialogs.size(), 2);
    QCOMPARE(script.dialogs.at(0).result, int(IDCANCEL));
    QCOMPARE(script.dialogs.at(1).result, int(IDCANCEL) + 100);
    QVERIFY(script.mismatches.isEmpty());
}

void TstDialogBase::scriptThatLeavesTheDialogOpen()
{
    TestDialog d;
    // The empty handler replaces the default one, so the cancel that normally cleans up after a
    // script cannot close the dialog.
    d.onCommand(IDCANCEL, [] {});   // a dialog that refuses to close
    {
        // Installed for this block alone: leaving the block takes the seam away again, which the
        // check for a dialog without a script depends on.
        const platform::ModalDialogSeam::Installer leavesItOpen([](CDialogBase &) {});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("left dialog 900 .* open"));
        // -1 marks a run that ended without a result of its own, so it cannot be mistaken for a
        // button's id.
        QCOMPARE(d.DoModal(), -1);
    }
    // No script at all on the test platform: refused, never blocking.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("dialog 900 has no script"));
    QCOMPARE(d.DoModal(), -1);
}

void TstDialogBase::fileFolderAndPrintRequests()
{
    platform::ScriptedDialogs script;
    script.fileAnswers << QStringLiteral("/tmp/見積書");
    platform::FileDialogRequest req;
    req.save = true;
    req.fileName = QStringLiteral("見積書");
    req.defaultExtension = QStringLiteral("pdf");
    req.filter = QStringLiteral("PDF File(*.PDF)|*.PDF||");
    // The prepared answer has no extension, so the one from the request is added, as for a name
    // typed without one.
    QCOMPARE(platform::getFileName(req), QStringLiteral("/tmp/見積書.pdf"));   // the default extension added
    QCOMPARE(platform::getFileName(req), QString());                        // no answer left: cancelled
    // The cancelled request is recorded as well, so a test can see that a dialog was asked for
    // even when it gave no name.
    QCOMPARE(script.fileRequests.size(), 2);
    QCOMPARE(script.fileRequests.first().fileName, QStringLiteral("見積書"));

    // The Windows filter is a row of description and pattern pairs split by bars. Each pair
    // becomes one Qt filter with the pattern in both letter cases, since name matching may tell
    // them apart; the pattern inside the description is dropped, and so is a stray semicolon as in
    // the next case.
    QCOMPARE(platform::convertFilter(QStringLiteral("PDF File(*.PDF)|*.PDF||")),
             QStringList{QStringLiteral("PDF File (*.PDF *.pdf)")});
    QCOMPARE(platform::convertFilter(QStringLiteral("担当印/検印画像ファイル(*.jpg;)|*.jpg;||")),
             QStringList{QStringLiteral("担当印/検印画像ファイル (*.jpg *.JPG)")});

    script.folderAnswers << QStringLiteral("/srv/share");
    QCOMPARE(platform::browseForFolder({QStringLiteral("=== 共有フォルダを選択して下さい ==="), QString(), nullptr}),
             QStringLiteral("/srv/share"));
    QCOMPARE(script.folderRequests.first().title, QStringLiteral("=== 共有フォルダを選択して下さい ==="));

    QPrinter printer;
    // With no answer prepared, the print dialog counts as cancelled.
    QVERIFY(!platform::runPrintDialog(printer, {}));
    // The answer is a function that receives the printer, so a test can change its settings as a
    // user would before accepting.
    script.printAnswers << [](QPrinter &) { return true; };
    QVERIFY(platform::runPrintDialog(printer, {}));
}

// Posting just queues a message, and the handlers run once the event loop reaches it. Code that
// posts may therefore finish its own work first, but it must not expect any effect on the next
// line.
void TstDialogBase::postedMessagesArriveLaterInOrder()
{
    TestDialog d;
    QList<QList<qint64>> got;
    const unsigned UM_UNDO_SAVED = 0x46A, UM_KEY_UNDO = 0x46C;
    d.onMessage(UM_UNDO_SAVED, [&](quintptr w, qintptr l) { got << QList<qint64>{0x46A, qint64(w), qint64(l)}; });
    d.onMessage(UM_KEY_UNDO, [&](quintptr w, qintptr l) { got << QList<qint64>{0x46C, qint64(w), qint64(l)}; });
    d.postMessage(UM_UNDO_SAVED);
    // Finds the dialog from one of its controls and posts there. The negative second value checks
    // that the sign survives the trip.
    QVERIFY(CDialogBase::postToOwner(d.item(kListView), UM_KEY_UNDO, 3, -4));
    d.postMessage(UM_UNDO_SAVED, 7, 8);
    d.postMessage(0x999);   // nobody listens: dropped
    QVERIFY(got.isEmpty());   // not before the current event is done
    // Delivers the dialog's queued events at once, so the test needs no running event loop.
    QCoreApplication::sendPostedEvents(&d);
    // Order of posting is kept across both message numbers, arguments left out arrive as 0, and
    // the number without a handler leaves no trace.
    QCOMPARE(got, (QList<QList<qint64>>{{0x46A, 0, 0}, {0x46C, 3, -4}, {0x46A, 7, 8}}));
    QWidget loose;
    // A widget that belongs to no dialog has nowhere to post to, and the false result is how the
    // caller learns that the message was lost.
    QVERIFY(!CDialogBase::postToOwner(&loose, UM_KEY_UNDO));
}

void TstDialogBase::replacedControlTakesThePlace()
{
    TestDialog d;
    // State set at run time, not in the template, so that the checks below show that it is carried
    // over to the new control.
    d.enableItem(kClear, false);
    d.setToolTip(kClear, QStringLiteral("消去"));
    const QRect place = d.itemRect(kClear);
    QWidget *old = d.item(kClear);
    CFancyButton *b = d.replaceItem<CFancyButton>(kClear, 7);
    QVERIFY(b);
    // The old widget still exists here because its deletion is deferred, but it has already lost
    // its id. A late signal from it can thus not be taken for one from the new control.
    QCOMPARE(CDialogBase::controlId(old), -1);   // on its way out
    QCOMPARE(d.item(kClear), b);
    QCOMPARE(d.itemAs<CFancyButton>(kClear)->tag, 7);
    QCOMPARE(b->geometry(), place);
    QCOMPARE(b->text(), QStringLiteral("クリア"));
    QCOMPARE(b->toolTip(), QStringLiteral("消去"));
    QVERIFY(!b->isEnabled());
    QCOMPARE(CDialogBase::controlId(b), kClear);
    int clicks = 0;
    d.onCommand(kClear, [&] { ++clicks; });
    d.enableItem(kClear);
    // The command handler belongs to the id and not to the widget, so the replacement's clicks
    // reach it with nothing more to connect.
    QVERIFY(d.pressButton(kClear));
    QCOMPARE(clicks, 1);

    // Template styles apply to the new control: a password edit stays masked,
    // and a custom control can notify its dialog itself.
    CEdit *e = d.replaceItem<CEdit>(kPassword);
    QCOMPARE(e->echoMode(), QLineEdit::Password);
    auto *custom = new QWidget;
    // Takes a widget that has already been built, for classes whose constructor replaceItem cannot
    // call in the usual way.
    QVERIFY(d.replaceControl(kListView, custom));
    bool dbl = false;
    d.onNotify(kListView, Notify::DblClk, [&] { dbl = true; });
    QVERIFY(CDialogBase::notifyOwner(custom, Notify::DblClk));
    QVERIFY(dbl);
    // A spin follows its buddy into the new control.
    CEdit *buddy = d.replaceItem<CEdit>(kYear);
    // Replacing the edit must also move the link held by the spin; otherwise it would go on
    // pointing at a widget about to be deleted.
    QCOMPARE(d.itemAs<CSpinButtonCtrl>(kSpin)->buddy(), buddy);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("has no control 4242"));
    QVERIFY(!d.replaceControl(4242, new QWidget));

    // A widget made at the very address of a deleted control is no control
    // of the template.
    auto *gone = d.itemAs<CEdit>(kSubject);
    QVERIFY(gone);
    // Ends the object's life but keeps its memory, so the placement new below is sure to land on
    // the same address. Leaving that to the allocator would make the test pass or fail by chance.
    // The new edit is a child of the dialog and is deleted with it.
    gone->~CEdit();
    auto *fresh = new (gone) CEdit(&d);
    // The id must not be remembered by address alone, or this unrelated edit would be taken for
    // the deleted control.
    QCOMPARE(CDialogBase::controlId(fresh), -1);
}

// A control given as the dialog's own class where the template is read is
// the control replaceItem would have put there: same place, font, focus,
// states, caption, styles, tab order and spin buddy, handed over once.
void TstDialogBase::controlMadeInItsOwnClassIsTheReplacedOne()
{
    // Chosen to cover the special cases: a password style, the spin's buddy, a disabled button,
    // the default button with id 1, and a list view that starts as a placeholder.
    const QList<int> ids{kSubject, kPassword, kYear, kClear, kDisabled, 1, kListView};
    TestDialog replaced;
    for (int id : ids)
        QVERIFY(id == kListView ? bool(replaced.replaceItem<CControlPlaceholder>(id)) : id == kClear || id == kDisabled || id == 1
                                      ? bool(replaced.replaceItem<CFancyButton>(id))
                                      : bool(replaced.replaceItem<CEdit>(id)));
    CDialogBase::ControlClasses classes;
    for (int id : ids)
        classes << (id == kListView                        ? CDialogBase::controlClass<CControlPlaceholder>(id)
                    : id == kClear || id == kDisabled || id == 1 ? CDialogBase::controlClass<CFancyButton>(id)
                                                                 : CDialogBase::controlClass<CEdit>(id));
    // The classes are passed to the constructor because the controls are created there; afterwards
    // a control can be exchanged only by replacing it.
    CDialogBase made(testTemplate(), nullptr, classes);
    // Until their deferred deletion is carried out, the old controls are still children of the
    // dialog and stay in its focus chain, where they would spoil the comparison of the tab order.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);   // the replaced controls go

    for (int id : ids) {
        QWidget *a = replaced.item(id);
        QWidget *b = made.item(id);
        QVERIFY2(b, qPrintable(QString::number(id)));
        QCOMPARE(b->metaObject()->className(), a->metaObject()->className());
        QCOMPARE(b->geometry(), a->geometry());
        QCOMPARE(b->font(), a->font());
        QCOMPARE(b->focusPolicy(), a->focusPolicy());
        QCOMPARE(b->isEnabled(), a->isEnabled());
        QCOMPARE(b->isHidden(), a->isHidden());
        QCOMPARE(made.itemText(id), replaced.itemText(id));
        QCOMPARE(CDialogBase::controlId(b), id);
    }
    QCOMPARE(made.itemAs<QLineEdit>(kPassword)->echoMode(), QLineEdit::Password);
    QCOMPARE(made.itemAs<CSpinButtonCtrl>(kSpin)->buddy(), made.item(kYear));
    QCOMPARE(made.defaultButton(), replaced.defaultButton());
    // The same controls take the focus by Tab, in the same order.
    auto tabChain = [](CDialogBase &d) {
        QList<int> chain;
        for (QWidget *w = d.nextInFocusChain(); w != &d; w = w->nextInFocusChain())
            if (w->focusPolicy() & Qt::TabFocus)
                chain << CDialogBase::controlId(w);
        return chain;
    };
    QCOMPARE(tabChain(made), tabChain(replaced));
    // Handed over once as it stands; asked for again, it is replaced.
    QWidget *first = made.item(kSubject);
    // The first request for the class given at construction returns the existing widget, so a
    // dialog's later replaceItem call does not build it twice. That works once; the next request
    // makes a new control.
    QCOMPARE(made.replaceItem<CEdit>(kSubject), first);
    CEdit *second = made.replaceItem<CEdit>(kSubject);
    QVERIFY(second && second != first);
    // A class that is not the one asked for is replaced too.
    QVERIFY(made.replaceItem<CFancyButton>(kClear));
    QWidget *list = made.item(kListView);
    // The control was made as a placeholder and an edit is asked for, so the ready-made widget
    // does not fit and another takes its place.
    QVERIFY(made.replaceItem<CEdit>(kListView) != list);
    int clicks = 0;
    made.onCommand(kClear, [&] { ++clicks; });
    QVERIFY(made.pressButton(kClear));
    QCOMPARE(clicks, 1);
}

// A hidden picture is drawn when it first shows; a text given before then
// takes its place.
void TstDialogBase::hiddenPictureDrawnWhenShown()
{
    QString text = QString::fromUtf8(kTemplate);
    // The searched text must match the template line exactly, blanks included: QString::replace
    // changes nothing and gives no error when it finds no match.
    text.replace(QStringLiteral("1216 bitmap \"270\" 60 108 12 14"), QStringLiteral("1216 bitmap \"270\" 60 108 12 14 hidden"));
    text.replace(QStringLiteral("1078 static \"A&&B\" 4 108 50 8 notify"),
                 QStringLiteral("1078 bitmap \"270\" 4 108 12 14 hidden"));
    resources::DialogTemplate t;
    QString error;
    QVERIFY2(resources::DialogTemplate::parse(text, &t, &error), qPrintable(error));
    CDialogBase d(t);
    // Given while the picture is still hidden and not yet drawn. Showing the control later must
    // not bring the picture back over this text.
    d.setItemText(kNotifyStatic, QStringLiteral("文字"));
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    d.showItem(kBitmap);
    d.showItem(kNotifyStatic);
    const QImage shown = d.itemAs<QLabel>(kBitmap)->pixmap().toImage();
    QCOMPARE(shown.size(), d.itemRect(kBitmap).size());
    // Both images are brought to the same format first, so that a different pixel layout or an
    // alpha channel does not make equal pictures differ.
    QCOMPARE(shown.convertToFormat(QImage::Format_RGB32),
             resources::loadBitmap(270, d.itemRect(kBitmap).size()).toImage().convertToFormat(QImage::Format_RGB32));
    // A label shows either a picture or a text, so the empty pixmap confirms that the late drawing
    // was called off.
    QVERIFY(d.itemAs<QLabel>(kNotifyStatic)->pixmap().isNull());
    QCOMPARE(d.itemAs<QLabel>(kNotifyStatic)->text(), QStringLiteral("文字"));
}

void TstDialogBase::backgroundAndTextColours()
{
    TestDialog d;
    d.setBackgroundColor(QColor(255, 240, 100));
    d.setStaticTextColor(QColor(0, 140, 0));
    QVERIFY(d.autoFillBackground());
    QCOMPARE(d.palette().color(QPalette::Window), QColor(255, 240, 100));
    // Statics, check boxes and group boxes are transparent on it.
    for (int id : {kNotifyStatic, kEnable, kGroup, kTaxIncluded}) {
        // The control does not fill its own background, so the dialog's colour shows through; its
        // palette carries the same colour for whatever it paints itself.
        QVERIFY(!d.item(id)->autoFillBackground());
        QCOMPARE(d.item(id)->palette().color(QPalette::Window), QColor(255, 240, 100));
    }
    QCOMPARE(d.item(kNotifyStatic)->palette().color(QPalette::WindowText), QColor(0, 140, 0));
    // A read-only edit is painted on the dialog's colour, a normal one not.
    QCOMPARE(d.item(kReadOnly)->palette().color(QPalette::Active, QPalette::Base), QColor(255, 240, 100));
    // An edit open to typing keeps its own background, which sets it apart from the read-only one.
    QVERIFY(d.item(kSubject)->palette().color(QPalette::Active, QPalette::Base) != QColor(255, 240, 100));
    // Colours set for one control go before those of the dialog, for the text as well as for the
    // background.
    d.setItemColors(kSubject, QColor(200, 0, 0), QColor(250, 250, 240));
    QCOMPARE(d.item(kSubject)->palette().color(QPalette::Text), QColor(200, 0, 0));
    QCOMPARE(d.item(kSubject)->palette().color(QPalette::Base), QColor(250, 250, 240));
    d.setIcon(128);
    QVERIFY(!d.windowIcon().isNull());
}

void TstDialogBase::childPage()
{
    QWidget view;
    resources::DialogTemplate t = testTemplate();
    // Changed in this test's own copy: "child" makes the dialog a page inside another window, and
    // "visible" has Create show it without a further call.
    t.styles = QStringList{QStringLiteral("child"), QStringLiteral("visible")};
    t.hasPosition = true;
    t.position = QPoint(8, 16);
    CDialogBase page(t);
    QVERIFY(page.Create(&view));
    QCOMPARE(page.parentWidget(), &view);
    QVERIFY(!page.isWindow());
    QVERIFY(!page.isHidden());
    // The template position is in dialog units too. With a base of 6 by 12, (8, 16) becomes 8 × 6
    // / 4 = 12 and 16 × 12 / 8 = 24 pixels.
    QCOMPARE(page.pos(), page.mapDialogRect(QRect(8, 16, 0, 0)).topLeft());
    QCOMPARE(CDialogBase::ownerOf(page.item(kSubject)), &page);

    // A page never ends or hides itself: its owner shows and hides it.
    view.show();
    view.activateWindow();
    // The focus checks below need an active window, since hasFocus is false for a widget in an
    // inactive one.
    QVERIFY(QTest::qWaitForWindowActive(&view));
    // The call has no effect on a page: neither its visibility nor isEnded changes.
    page.EndDialog(IDOK);
    QVERIFY(page.isVisible());
    QVERIFY(!page.isEnded());
    // Enter moves on to the next tab stop, Esc does nothing.
    page.setFocusItem(kSubject);
    QTest::keyClick(page.item(kSubject), Qt::Key_Return);
    QVERIFY(page.item(kPassword)->hasFocus());
    QTest::keyClick(page.item(kPassword), Qt::Key_Escape);
    QVERIFY(page.item(kPassword)->hasFocus());
    page.pressButton(IDCANCEL);
    // The focus is still on the password field, as Esc and Cancel moved nothing, so the next tab
    // stop is the year.
    page.pressButton(IDOK);   // as Enter: the next tab stop after the focus
    QVERIFY(page.isVisible());
    QVERIFY(page.item(kYear)->hasFocus());
    // Hidden and disabled tab stops are passed; the order wraps round.
    page.showItem(kPassword, false);
    page.setFocusItem(kSubject);
    QTest::keyClick(page.item(kSubject), Qt::Key_Enter);
    QVERIFY(page.item(kYear)->hasFocus());
    page.setFocusItem(IDCANCEL);
    // Cancel is the last tab stop of the template and the subject the first, so one step forward
    // wraps round, and passing true steps back again.
    page.NextDlgCtrl();
    QVERIFY(page.item(kSubject)->hasFocus());
    page.NextDlgCtrl(true);
    QVERIFY(page.item(IDCANCEL)->hasFocus());
    page.enableItem(IDCANCEL, false);
    page.setFocusItem(kSubject);
    page.NextDlgCtrl(true);
    // Going back from the first tab stop would reach Cancel, but that is disabled now, so the
    // search goes on to OK.
    QVERIFY(page.item(IDOK)->hasFocus());
    QVERIFY(page.isVisible());
    page.DestroyWindow();   // the owner's way
    QVERIFY(page.isHidden());
}

void TstDialogBase::timersNeverFireEarly()
{
    TestDialog d;
    d.SetTimer(7, 1000);
    // Asks the event dispatcher which timers are registered, so the interval and type are checked
    // without waiting a second for the timer.
    const QList<QAbstractEventDispatcher::TimerInfo> timers =
        QAbstractEventDispatcher::instance()->registeredTimers(&d);
    QCOMPARE(timers.size(), 1);
    QCOMPARE(timers.first().interval, 1000);
    // A coarse timer may fire 5 % early.
    QCOMPARE(timers.first().timerType, Qt::PreciseTimer);
    d.KillTimer(7);
    // No timer may be left on the dialog once KillTimer has been called with the same id.
    QVERIFY(QAbstractEventDispatcher::instance()->registeredTimers(&d).isEmpty());
}

void TstDialogBase::preTranslateSeesControlKeys()
{
    TestDialog d;
    d.eatDelete = true;
    d.setItemText(kSubject, QStringLiteral("abc"));
    auto *edit = d.itemAs<QLineEdit>(kSubject);
    // The cursor is put in front so that Delete would have something to remove; an unchanged "abc"
    // then proves that the key was eaten.
    edit->setCursorPosition(0);
    QTest::keyClick(edit, Qt::Key_Delete);   // eaten before the edit sees it
    QTest::keyClick(edit, Qt::Key_X);
    QCOMPARE(d.keysSeen, (QList<int>{Qt::Key_Delete, Qt::Key_X}));
    QCOMPARE(d.itemText(kSubject), QStringLiteral("xabc"));

    // The same key twice: two presses, though tests send both as one event
    // address and time. A key the edit leaves travels up to the dialog and
    // still counts once per press.
    d.keysSeen.clear();
    edit->setCursorPosition(0);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClick(edit, Qt::Key_Delete);
    QCOMPARE(d.itemText(kSubject), QStringLiteral("xabc"));
    // The edit has no use for F5 and passes it to its parent, so the dialog meets the same press
    // twice: once on its way to the edit and once from it. It must log that press once.
    QTest::keyClick(edit, Qt::Key_F5);
    QTest::keyClick(edit, Qt::Key_F5);
    QTest::keyClick(&d, Qt::Key_F5);
    // Two Deletes and two F5 presses in the edit, then one F5 sent to the dialog itself: five
    // presses, five entries.
    QCOMPARE(d.keysSeen, (QList<int>{Qt::Key_Delete, Qt::Key_Delete, Qt::Key_F5, Qt::Key_F5, Qt::Key_F5}));
}

void TstDialogBase::bytesCarriedFromAFileShowAsAMark()
{
    // 能登商 and the lead byte of 店, cut on a Windows computer.
    const QString stored = u"能登商\uF793"_qs;
    const QString shown = u"能登商\uFFFD"_qs;
    TestDialog d;
    d.setItemText(1009, stored);
    d.setItemText(1200, stored + u"\r\n二行目"_qs);
    d.setItemText(1078, stored);
    d.itemAs<CListBox>(1112)->AddString(stored);
    QCOMPARE(d.itemAs<QLineEdit>(1009)->text(), shown);
    QCOMPARE(d.itemAs<CMultiLineEdit>(1200)->toPlainText(), shown + u"\n二行目"_qs);
    QCOMPARE(d.itemAs<QLabel>(1078)->text(), shown);
    QCOMPARE(d.itemAs<CListBox>(1112)->item(0)->text(), shown);

    // Left as they are, they give back what was stored ...
    QCOMPARE(d.itemText(1009), stored);
    QCOMPARE(d.itemText(1200), stored + u"\r\n二行目"_qs);
    QCOMPARE(d.itemText(1078), stored);
    QCOMPARE(d.itemAs<CListBox>(1112)->GetText(0), stored);
    // ... and what the user typed once edited (the mark itself is no
    // character a file can hold: storing it is refused).
    QTest::keyClicks(d.item(1009), QStringLiteral("x"));
    // Typing into the field ends the link to the stored text: from then on the displayed text
    // counts, mark included, and the carried byte is gone.
    QCOMPARE(d.itemText(1009), shown + u"x"_qs);
}

// Creates the QApplication that widgets need and then runs the slots. The moc output is included
// after it because the class with Q_OBJECT is declared in this source and not in a header.
QTEST_MAIN(TstDialogBase)
#include "tst_dialogbase.moc"
