/*
 * Builds a dialog from a resource template, runs it as a modal window or as a page inside another
 * widget, and passes what its controls report to handlers looked up by control id. The constructor
 * creates and wires the controls; DoModal or Create then resets the run state and calls
 * OnInitDialog. Clicks, edits and selections arrive through Qt signals and go to dispatchCommand
 * or dispatchNotify, while posted messages arrive through customEvent. Two tables hold the
 * controls together, one from id to widget and one from widget to id, and replaceControl has to
 * keep both in step. EndDialog records the result, and the clean-up after it stops the timers and
 * calls OnDestroy once per run.
 */
#include "dialogbase.h"

#include "dialogseam.h"
#include "platform/draw/fonts.h"
#include "ime.h"
#include "listctrl.h"
#include "platform/core/cp932.h"
#include "resources/bitmaps.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTreeWidget>
#include <QtDebug>

#include <cmath>

namespace {

// A static's caption with its ampersands. The label itself holds the text without them, so
// itemText could not give the original back from what is shown.
const char *const kRawTextProperty = "solbeckRawText";
const char *const kStoredTextProperty = "solbeckStoredText";   // an edit's text with carried bytes

// The number is registered on the first call and kept, so the PostedMessage constructor and
// customEvent compare the same value.
QEvent::Type postedMessageType()
{
    static const QEvent::Type t = QEvent::Type(QEvent::registerEventType());
    return t;
}

// One queued message with its two arguments. Qt's event queue owns the object once it is posted
// and deletes it after delivery, so it has to be made with new.
class PostedMessage : public QEvent
{
public:
    PostedMessage(unsigned m, quintptr w, qintptr l) : QEvent(postedMessageType()), message(m), wParam(w), lParam(l) {}
    unsigned message;
    quintptr wParam;
    qintptr lParam;
};

// Packs id and code into one hash key: the code fills the low 8 bits and the id the 32 above. Id
// 1000 with code 3 gives 1000 * 256 + 3 = 256003. The cast to quint32 keeps a negative id from
// spreading its sign over the upper bits. A code of 256 or more would run into the id.
quint64 notifyKey(int id, Notify code)
{
    return (quint64(quint32(id)) << 8) | quint64(code);
}

// A static's caption as shown: "&x" is x, "&&" is "&".
QString staticDisplayText(const QString &raw, bool noPrefix)
{
    if (noPrefix)
        return raw;
    QString out;
    // An ampersand is dropped and the character after it is copied unseen, so a second ampersand
    // survives: "A&&B" gives "A&B". One at the very end has nothing to introduce and vanishes:
    // "Save&" gives "Save".
    for (int i = 0; i < raw.size(); ++i) {
        if (raw.at(i) == QLatin1Char('&') && i + 1 < raw.size())
            ++i;
        else if (raw.at(i) == QLatin1Char('&'))
            continue;
        out += raw.at(i);
    }
    return out;
}

// On these platforms no window reaches a user, so DoModal must not wait in exec() for an answer.
bool isOffscreenPlatform()
{
    const QString p = QGuiApplication::platformName();
    return p == QLatin1String("offscreen") || p == QLatin1String("minimal");
}

} // namespace

// ---------------------------------------------------------------------------
// Construction

CDialogBase::CDialogBase(int templateId, QWidget *parent) : CDialogBase(templateId, parent, ControlClasses())
{
}

// A template that fails to load does not stop construction. The dialog becomes an empty one of 100
// by 50 template units, the reason stays in m_templateError, and the id is kept so that later
// warnings can name the dialog.
CDialogBase::CDialogBase(int templateId, QWidget *parent, const ControlClasses &classes) : QDialog(parent)
{
    if (!resources::loadDialogTemplate(templateId, &m_template, &m_templateError)) {
        qCritical("CDialogBase: %s", qPrintable(m_templateError));
        // Starts again from a fresh template, so that nothing a failed load may have filled in is
        // used.
        m_template = resources::DialogTemplate();
        m_template.id = templateId;
        m_template.size = QSize(100, 50);
    }
    build(classes);
}

// Builds from a description the caller already has; nothing is loaded, so there is no load error
// to handle.
CDialogBase::CDialogBase(const resources::DialogTemplate &dialogTemplate, QWidget *parent,
                         const ControlClasses &classes)
    : QDialog(parent), m_template(dialogTemplate)
{
    build(classes);
}

// Ends what watchKeysAndFocus began at the end of build, before the QWidget base class deletes the
// child controls.
CDialogBase::~CDialogBase()
{
    unwatchKeysAndFocus();
}

// Finds the pixel size of the font's average character, on which mapDialogRect bases its
// conversions. It reads the dialog's current font, so the font has to be set first.
void CDialogBase::computeBaseUnits()
{
    // The program's dialogs use a few template fonts: each is measured once.
    static QHash<QString, QPoint> measured;
    const QFont f = font();
    // The resolution is part of the key because one font has different pixel widths at different
    // resolutions.
    const QString key = f.key() + QLatin1Char('@') + QString::number(platform::screenDpiY());
    if (const auto it = measured.constFind(key); it != measured.constEnd()) {
        m_baseX = it->x();
        m_baseY = it->y();
        return;
    }
    const QFontMetricsF fm(f);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Rounds up to whole pixels, but takes off 0.01 first so that a tiny floating-point excess
    // does not add a pixel: 312.004 gives 312, not 313.
    const int extent = int(std::ceil(fm.horizontalAdvance(letters) - 0.01));
    // Average width of the 52 letters, rounded to nearest in integer steps. An extent of 312 gives
    // 312 / 26 = 12, then 13 / 2 = 6; an extent of 338 (6.5 per letter) gives 13, then 14 / 2 = 7.
    // The lower bound of 1 keeps controls from collapsing to nothing.
    m_baseX = std::max(1, (extent / 26 + 1) / 2);
    m_baseY = std::max(1, qRound(fm.ascent()) + qRound(fm.descent()));
    measured.insert(key, QPoint(m_baseX, m_baseY));
}

// Converts template units to pixels: a horizontal unit is a quarter of the base width, a vertical
// one an eighth of the base height. The edges are converted and the size is taken from their
// difference, so two rectangles that touch in the template touch in pixels too. With base 6 by 13,
// (10, 8, 40 x 16) has edges 15, 13, 75 and 39 and becomes (15, 13, 60 x 26).
QRect CDialogBase::mapDialogRect(const QRect &r) const
{
    using platform::mulDiv;
    const int left = mulDiv(r.x(), m_baseX, 4);
    const int top = mulDiv(r.y(), m_baseY, 8);
    const int right = mulDiv(r.x() + r.width(), m_baseX, 4);
    const int bottom = mulDiv(r.y() + r.height(), m_baseY, 8);
    return QRect(left, top, right - left, bottom - top);
}

// Turns m_template into the window and its controls. The order matters: font, then base units,
// then anything with a rectangle, then the controls, and last the stacking and tab order, which
// need all the controls to exist.
void CDialogBase::build(const ControlClasses &classes)
{
    setFont(platform::dialogFont(m_template.fontFace, m_template.fontPoints));
    computeBaseUnits();
    setWindowTitle(m_template.caption);

    // Window kind from the template's style.
    Qt::WindowFlags flags = Qt::Dialog;
    const bool caption = m_template.has(QStringLiteral("caption"));
    if (!caption)
        flags |= Qt::FramelessWindowHint;
    else {
        // CustomizeWindowHint switches off Qt's default title bar buttons, so the window gets just
        // those the template's styles ask for.
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (m_template.has(QStringLiteral("sysmenu")))
            flags |= Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
        if (m_template.has(QStringLiteral("minimizebox")))
            flags |= Qt::WindowMinimizeButtonHint;
        if (m_template.has(QStringLiteral("maximizebox")))
            flags |= Qt::WindowMaximizeButtonHint;
    }
    setWindowFlags(flags);
    setSizeGripEnabled(false);

    // The template's size is that of the client area, which is what resize() sets; the frame comes
    // on top of it.
    const QSize client = mapDialogRect(QRect(QPoint(0, 0), m_template.size)).size();
    resize(client);
    if (!m_template.has(QStringLiteral("thickframe")) && !m_template.has(QStringLiteral("child")))
        setFixedSize(client);

    // The control made just before the current one. createControl needs it to find the edit that
    // an "autobuddy" spin belongs to.
    QWidget *previous = nullptr;
    QList<QWidget *> tabStops;
    QButtonGroup *group = nullptr;
    for (const resources::DialogControl &c : m_template.controls) {
        // A "group" control closes the radio group before it.
        if (c.has(QStringLiteral("group")))
            group = nullptr;
        // Looks for a class the caller supplied for this id. Controls with id -1 cannot be told
        // apart, so they take the template's own kind.
        const ControlClass *made = nullptr;
        if (c.id != -1)
            for (const ControlClass &k : classes)
                if (k.id == c.id) {
                    made = &k;
                    break;
                }
        QWidget *w = createControl(c, previous, made);
        if (c.kind == resources::ControlKind::Radio) {
            // The first radio after a break opens a group and those that follow join it, until a
            // control with the "group" style. The cast holds because createControl ignores a
            // supplied class for radios.
            if (!group) {
                group = new QButtonGroup(this);
                group->setExclusive(true);
            }
            group->addButton(static_cast<QRadioButton *>(w));
            if (c.id != -1)
                m_radioGroupById.insert(c.id, group);
        } else if (c.has(QStringLiteral("group"))) {
            group = nullptr;
        }
        if (c.id != -1)
            m_items.insert(c.id, w);
        // Keeps the template's order, including -1 for controls without an id; itemIds filters
        // those out. The check that follows asks m_madeAhead as well as made, because
        // createControl may have turned the supplied class down.
        m_order << c.id;
        // An edit's or a button's template caption, as a replaced one carries it over.
        if (made && m_madeAhead.contains(c.id) && !c.caption.isEmpty() && c.kind != resources::ControlKind::ListView
            && c.kind != resources::ControlKind::Custom && itemText(c.id).isEmpty())
            setItemText(c.id, c.caption);
        if (c.has(QStringLiteral("tabstop")))
            tabStops << w;
        previous = w;
    }
    // The template's first control lies on top, as the system stacks them;
    // group boxes stay behind everything.
    for (int i = int(children().size()) - 1; i >= 0; --i)
        if (auto *w = qobject_cast<QWidget *>(children().at(i)))
            w->raise();
    // lower() moves a box to the front of the child list and so shifts just the entries already
    // passed; the loop still meets each child once.
    for (QObject *o : children())
        if (auto *g = qobject_cast<QGroupBox *>(o))
            g->lower();
    // Links each tab stop to the one before it, so Tab follows the template's order and not the
    // stacking set above.
    for (int i = 1; i < tabStops.size(); ++i)
        QWidget::setTabOrder(tabStops.at(i - 1), tabStops.at(i));
    if (!m_madeAhead.isEmpty())
        keepPartsLastInFocusChain();

    watchKeysAndFocus();
}

// Makes one control, places it in pixels and connects it. A supplied class is used for push
// buttons, list views, custom controls and single-line edits, and that path returns early; the
// other kinds are made by the switch below. The dialog is the parent, and therefore the owner, in
// both cases.
QWidget *CDialogBase::createControl(const resources::DialogControl &c, QWidget *previous, const ControlClass *made)
{
    using resources::ControlKind;
    QWidget *w = nullptr;
    const QRect px = mapDialogRect(c.rect);
    if (made) {
        switch (c.kind) {
        case ControlKind::PushButton:
        case ControlKind::DefPushButton:
        case ControlKind::ListView:
        case ControlKind::Custom:
            break;
        case ControlKind::Edit:
            if (!c.has(QStringLiteral("multiline")))
                break;
            // A multi-line edit joins the kinds for which the supplied class is ignored.
            [[fallthrough]];
        default:
            made = nullptr;   // made as the template says; replaceItem replaces it
        }
    }
    if (made) {
        // Set up as replaceControl sets up a control put in the place of the
        // template's one: that control's font (the dialog's), focus (the
        // template's tab stop), enabled and shown states and caption.
        w = made->make();
        w->setParent(this);
        w->setFont(font());
        w->setGeometry(px);
        // Comes after parent, font and geometry, because a CListCtrl is told here that it has been
        // placed in the dialog.
        setControlId(w, c.id);
        // Has to precede applyStyles, which leaves a widget without a focus policy as it is. A
        // plain widget, which starts with Qt::NoFocus, would otherwise stay out of reach of Tab
        // and click.
        w->setFocusPolicy(c.has(QStringLiteral("tabstop")) ? Qt::StrongFocus : Qt::ClickFocus);
        applyStyles(w, c);
        w->setEnabled(!c.has(QStringLiteral("disabled")));
        // Showing a child of a dialog that is not yet visible just marks it to appear together
        // with the dialog.
        w->setVisible(!c.has(QStringLiteral("hidden")));
        // The replaced default push button was the default; its successor is
        // not marked so but stays the dialog's default for Enter.
        if (c.kind == ControlKind::DefPushButton && m_defaultId == 0)
            m_defaultId = c.id;
        // Noted for takeMadeAhead, which hands each of these out once, and for the focus chain and
        // caption steps in build.
        m_madeAhead << c.id;
        wire(w, c.id);
        return w;
    }
    switch (c.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: {
        auto *b = new CButton(this);
        b->setText(c.caption);
        // The first default button of the template wins; a later one is made as an ordinary
        // button.
        if (c.kind == ControlKind::DefPushButton && m_defaultId == 0) {
            m_defaultId = c.id;
            b->setDefault(true);
        }
        w = b;
        break;
    }
    case ControlKind::CheckBox:
        w = new QCheckBox(c.caption, this);
        break;
    case ControlKind::Radio:
        w = new QRadioButton(c.caption, this);
        // Auto-exclusive radios exclude all their siblings, and here every radio has the dialog as
        // its parent. Two groups would then clear each other, so the QButtonGroup made in build
        // does the excluding instead.
        static_cast<QRadioButton *>(w)->setAutoExclusive(false);
        break;
    case ControlKind::Static: {
        auto *s = new CStatic(this);
        // Without this, QLabel could take a caption that looks like markup for rich text.
        s->setTextFormat(Qt::PlainText);
        s->setProperty(kRawTextProperty, c.caption);
        s->setText(staticDisplayText(c.caption, c.has(QStringLiteral("noprefix"))));
        w = s;
        break;
    }
    case ControlKind::Bitmap: {
        auto *s = new CStatic(this);
        // A bitmap control's caption holds the number of its picture; a caption that is not a
        // number gives 0.
        const int bitmapId = c.caption.toInt();
        // A hidden mark is drawn when it first shows.
        if (resources::hasBitmap(bitmapId) && c.has(QStringLiteral("hidden")))
            s->setPictureOnShow(bitmapId, px.size());
        else if (resources::hasBitmap(bitmapId))
            s->setPixmap(resources::loadBitmap(bitmapId, px.size()));
        else
            qWarning("dialog %d: bitmap %d of control %d is not drawn by the program", m_template.id, bitmapId,
                     c.id);
        s->setAlignment(Qt::AlignCenter);
        w = s;
        break;
    }
    case ControlKind::GroupBox:
        w = new QGroupBox(c.caption, this);
        // The box surrounds its controls without being their parent. Clicks on it go through to
        // the dialog.
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
        break;
    case ControlKind::Edit:
        if (c.has(QStringLiteral("multiline"))) {
            auto *e = new CMultiLineEdit(this);
            e->setText(c.caption);
            w = e;
        } else {
            auto *e = new CEdit(this);
            e->setText(c.caption);
            w = e;
        }
        break;
    case ControlKind::ListBox:
        w = new CListBox(this);
        break;
    case ControlKind::ComboBox: {
        auto *cb = new QComboBox(this);
        cb->setEditable(c.has(QStringLiteral("dropdown")));
        // Text typed into the edit line stays there; Enter does not add it to the list.
        if (cb->isEditable())
            cb->setInsertPolicy(QComboBox::NoInsert);
        w = cb;
        break;
    }
    case ControlKind::ListView:
    case ControlKind::Custom:
        // Keeps the place, size and id until replaceControl puts a real control there.
        w = new CControlPlaceholder(this);
        break;
    case ControlKind::TreeView: {
        auto *t = new QTreeWidget(this);
        t->setHeaderHidden(true);
        w = t;
        break;
    }
    case ControlKind::Spin:
        w = new CSpinButtonCtrl(this);
        break;
    case ControlKind::MonthCalendar:
        w = new CMonthCalCtrl(this);
        break;
    case ControlKind::Tab:
        w = new CTabCtrl(this);
        break;
    }
    // An id of -1 leaves the widget unrecorded, so controlId answers -1 for it as well.
    setControlId(w, c.id);
    w->setGeometry(px);
    if (auto *cb = qobject_cast<QComboBox *>(w)) {
        // The template's height includes the dropped list.
        w->setGeometry(px.x(), px.y(), px.width(), std::min(px.height(), cb->sizeHint().height()));
    }
    applyStyles(w, c);

    if (c.kind == ControlKind::Spin) {
        auto *spin = static_cast<CSpinButtonCtrl *>(w);
        spin->setArrowKeys(c.has(QStringLiteral("arrowkeys")));
        if (c.has(QStringLiteral("autobuddy")))
            if (auto *buddy = qobject_cast<QLineEdit *>(previous)) {
                // Binds the spin to the edit made just before it. If the previous control is not a
                // line edit, or there is none, the spin keeps its template rectangle and gets no
                // buddy here.
                spin->SetBuddy(buddy, c.has(QStringLiteral("setbuddyint")));
                if (c.has(QStringLiteral("alignright")) || c.has(QStringLiteral("alignleft"))) {
                    // The arrows sit inside the buddy's edge and the buddy
                    // gives up their width.
                    QRect b = buddy->geometry();
                    const int sw = px.width();
                    if (c.has(QStringLiteral("alignright"))) {
                        // QRect::right() is the last pixel inside, hence the + 1. For an edit at x
                        // 10 with width 100 and a spin 17 wide, the spin starts at 109 + 1 - 17 =
                        // 93 and the edit shrinks to 83, covering 10 to 92.
                        spin->setGeometry(b.right() + 1 - sw, b.y(), sw, b.height());
                        b.setWidth(b.width() - sw);
                    } else {
                        spin->setGeometry(b.x(), b.y(), sw, b.height());
                        // setLeft keeps the right edge: the same edit with the spin on its left
                        // begins at 27 and is 83 wide.
                        b.setLeft(b.left() + sw);
                    }
                    buddy->setGeometry(b);
                }
            }
    }
    // Without an id there is nothing a handler could be registered under.
    if (c.id != -1)
        wire(w, c.id);
    return w;
}

// Applies the template's style words to a widget, whether build made it or replaceControl brings
// it in. Most of them go by the widget's class, so a subclass receives them too. Hidden and
// disabled are only switched on here, which is why replaceControl copies the old control's actual
// state afterwards.
void CDialogBase::applyStyles(QWidget *w, const resources::DialogControl &c)
{
    using resources::ControlKind;
    // Compared as Latin-1 in place: no string is made for each word asked.
    auto has = [&c](const char *s) { return c.styles.contains(QLatin1StringView(s)); };

    if (has("hidden"))
        w->setVisible(false);
    if (has("disabled"))
        w->setEnabled(false);

    const bool focusable = c.kind != ControlKind::Static && c.kind != ControlKind::Bitmap
                           && c.kind != ControlKind::GroupBox;
    // A widget that takes no focus by its own choice keeps that. The others are reached by Tab
    // with "tabstop" and by click alone without it.
    if (!focusable)
        w->setFocusPolicy(Qt::NoFocus);
    else if (w->focusPolicy() != Qt::NoFocus)
        w->setFocusPolicy(has("tabstop") ? Qt::StrongFocus : Qt::ClickFocus);

    if (auto *s = qobject_cast<CStatic *>(w)) {
        // A bitmap is a CStatic too, but keeps the centred alignment createControl gave it.
        if (c.kind == ControlKind::Static) {
            Qt::Alignment h = Qt::AlignLeft;
            if (has("center"))
                h = Qt::AlignHCenter;
            else if (has("right"))
                h = Qt::AlignRight;
            s->setAlignment(h | (has("vcenter") ? Qt::AlignVCenter : Qt::AlignTop));
            s->setWordWrap(!has("nowrap"));
        }
        if (has("sunken"))
            s->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        else if (has("border"))
            s->setFrameStyle(QFrame::Box | QFrame::Plain);
        s->setNotify(has("notify"));
        // A static without "notify" lets the mouse through, as the system's do.
        s->setAttribute(Qt::WA_TransparentForMouseEvents, !has("notify"));
    }
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        if (has("password"))
            e->setEchoMode(QLineEdit::Password);
        if (has("number")) {
            // Lets the user type ASCII digits or leave the edit empty; there is no limit on the
            // value. Text set by the program is not checked by a validator. The edit owns the
            // validator and deletes it.
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
            platform::setImeMode(e, platform::ImeMode::Off);
        }
        if (has("readonly"))
            e->setReadOnly(true);
        if (has("noborder"))
            e->setFrame(false);
        if (has("center"))
            e->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        else if (has("right"))
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (auto *e = qobject_cast<CMultiLineEdit *>(w)) {
        e->setWantReturn(has("wantreturn"));
        e->setReadOnly(has("readonly"));
        e->setVerticalScrollBarPolicy(has("vscroll") ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        e->setHorizontalScrollBarPolicy(has("hscroll") ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        // Either horizontal style turns wrapping off, since a line that wraps at the edge has
        // nothing to scroll to.
        e->setLineWrapMode(has("autohscroll") || has("hscroll") ? QPlainTextEdit::NoWrap
                                                                : QPlainTextEdit::WidgetWidth);
        if (has("noborder"))
            e->setFrameStyle(QFrame::NoFrame);
    }
    if (auto *l = qobject_cast<CListBox *>(w)) {
        // Of the selection words that follow, the first match counts: "nosel" before "multiplesel"
        // before "extendedsel".
        l->setSortingEnabled(has("sort"));
        if (has("nosel"))
            l->setNoSelection(true);
        else if (has("multiplesel"))
            l->setSelectionMode(QAbstractItemView::MultiSelection);
        else if (has("extendedsel"))
            l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        l->setVerticalScrollBarPolicy(has("vscroll") ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        l->setHorizontalScrollBarPolicy(has("hscroll") ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    }
    if (auto *b = qobject_cast<CButton *>(w))
        b->setOwnerDraw(has("ownerdraw"));
    if (auto *t = qobject_cast<QTreeWidget *>(w))
        t->setRootIsDecorated(has("linesatroot") || has("hasbuttons"));
}

// Connects a control's signals to the two dispatchers, by the first class that matches. Buttons
// and statics send commands, the rest send notifications. The lambdas hold the id and not the
// widget, and have the dialog as context, so replaceControl can cut them all with one disconnect.
// A class that matches none gets no connection and can report through notifyOwner or commandOwner.
void CDialogBase::wire(QWidget *w, int id)
{
    if (auto *b = qobject_cast<QAbstractButton *>(w)) {
        // clicked comes from the user or from click(), not from setChecked(), so setCheck and
        // checkRadio run no command.
        connect(b, &QAbstractButton::clicked, this, [this, id] { dispatchCommand(id); });
    } else if (auto *s = qobject_cast<CStatic *>(w)) {
        connect(s, &CStatic::clicked, this, [this, id] { dispatchCommand(id); });
        connect(s, &CStatic::doubleClicked, this, [this, id] { dispatchNotify(id, Notify::DblClk); });
    } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
        // textChanged also fires when the program sets the text, so setItemText can run a Change
        // handler. A handler that sets its own edit has to allow for that.
        connect(e, &QLineEdit::textChanged, this, [this, id] { dispatchNotify(id, Notify::Change); });
    } else if (auto *pe = qobject_cast<QPlainTextEdit *>(w)) {
        connect(pe, &QPlainTextEdit::textChanged, this, [this, id] { dispatchNotify(id, Notify::Change); });
    } else if (auto *l = qobject_cast<CListBox *>(w)) {
        connect(l, &CListBox::userSelectionChanged, this, [this, id] { dispatchNotify(id, Notify::SelChange); });
        connect(l, &QListWidget::itemDoubleClicked, this, [this, id] { dispatchNotify(id, Notify::DblClk); });
    } else if (auto *cb = qobject_cast<QComboBox *>(w)) {
        // activated and textEdited report the user's actions alone; a combo box filled by the
        // program stays silent.
        connect(cb, &QComboBox::activated, this, [this, id] { dispatchNotify(id, Notify::SelChange); });
        if (cb->lineEdit())
            connect(cb->lineEdit(), &QLineEdit::textEdited, this, [this, id] { dispatchNotify(id, Notify::Change); });
    } else if (auto *t = qobject_cast<QTreeWidget *>(w)) {
        // Also fires when the program moves the current item, for instance while it fills the
        // tree.
        connect(t, &QTreeWidget::currentItemChanged, this, [this, id] { dispatchNotify(id, Notify::SelChange); });
        connect(t, &QTreeWidget::itemDoubleClicked, this, [this, id] { dispatchNotify(id, Notify::DblClk); });
    } else if (auto *sp = qobject_cast<CSpinButtonCtrl *>(w)) {
        connect(sp, &CSpinButtonCtrl::deltaPos, this, [this, id] { dispatchNotify(id, Notify::DeltaPos); });
    } else if (auto *mc = qobject_cast<CMonthCalCtrl *>(w)) {
        connect(mc, &CMonthCalCtrl::userSelectionChanged, this, [this, id] { dispatchNotify(id, Notify::SelChange); });
    } else if (auto *tc = qobject_cast<CTabCtrl *>(w)) {
        connect(tc, &CTabCtrl::userSelectionChanged, this, [this, id] { dispatchNotify(id, Notify::SelChange); });
    }
}

// ---------------------------------------------------------------------------
// Running

bool CDialogBase::initialise()
{
    // The flags are reset before OnInitDialog, which may already call EndDialog; DoModal looks at
    // m_ended right afterwards. Clearing m_destroyed lets a dialog that is run again get its
    // OnDestroy again. OnInitDialog's return value is not used.
    m_ended = false;
    m_result = -1;
    m_destroyed = false;
    OnInitDialog();
    return true;
}

// Chooses where a modal dialog opens: a place set by MoveWindow stands, then comes the "center"
// style, then the template's position. With none of these the placing is left to Qt.
void CDialogBase::applyTemplatePosition()
{
    if (m_moved)
        return;
    if (m_template.has(QStringLiteral("center"))) {
        if (const QScreen *s = QGuiApplication::primaryScreen()) {
            const QRect d = s->geometry();
            // Centres on the whole primary screen: a dialog 400 wide on a screen of 1920 starts at
            // (1920 - 400) / 2 = 760.
            move(d.x() + (d.width() - width()) / 2, d.y() + (d.height() - height()) / 2);
        }
        return;
    }
    if (m_template.hasPosition) {
        const QRect p = mapDialogRect(QRect(m_template.position, QSize(0, 0)));
        // The template's position counts from the parent's top-left corner, or from the screen's
        // origin when there is no parent.
        QPoint origin;
        if (parentWidget())
            origin = parentWidget()->mapToGlobal(QPoint(0, 0));
        move(origin + p.topLeft());
    }
}

// Runs the dialog to its end and returns the value given to EndDialog, or -1 when it could not run
// or was left open. A registered script takes the place of the event loop and has to end the
// dialog itself. If OnInitDialog has already ended it, neither is used and the window is not shown
// here.
int CDialogBase::DoModal()
{
    // A second call during a run returns before it touches any state, so the outer run keeps its
    // result.
    if (m_inModal) {
        qWarning("CDialogBase::DoModal: dialog %d is running already", m_template.id);
        return -1;
    }
    m_child = false;
    m_inModal = true;
    initialise();
    if (!m_ended) {
        if (const platform::ModalDialogHandler &script = platform::ModalDialogSeam::current()) {
            script(*this);
            if (!m_ended) {
                qWarning("CDialogBase::DoModal: the script left dialog %d (%s) open", m_template.id,
                         qPrintable(windowTitle()));
                m_result = -1;
            }
        } else if (isOffscreenPlatform()) {
            // Nobody could ever answer: a test without a script.
            qWarning("CDialogBase::DoModal: dialog %d has no script on the %s platform", m_template.id,
                     qPrintable(QGuiApplication::platformName()));
            m_result = -1;
        } else {
            applyTemplatePosition();
            // Set just while exec() runs, so that EndDialog knows whether there is an event loop
            // to leave.
            m_execRunning = true;
            const int r = exec();
            m_execRunning = false;
            // Hiding the window makes exec() return without EndDialog having been called; the
            // value of exec() is then the result.
            if (!m_ended) {
                m_ended = true;
                m_result = r;
            }
        }
    }
    finishModal();
    // Cleared after finishModal, so an OnDestroy that calls DoModal on the same dialog is refused.
    m_inModal = false;
    return m_result;
}

// The timers go first, so no OnTimer arrives after OnDestroy. The flag skips OnDestroy if
// DestroyWindow has already called it in this run.
void CDialogBase::finishModal()
{
    for (int t : std::as_const(m_timers))
        killTimer(t);
    m_timers.clear();
    if (isVisible())
        hide();
    if (!m_destroyed) {
        m_destroyed = true;
        OnDestroy();
    }
}

// Turns the dialog into a page inside parent. m_child is set first because initialise may lead to
// EndDialog, OnOK or OnCancel, which act differently on a page.
bool CDialogBase::Create(QWidget *parent)
{
    m_child = true;
    setParent(parent, Qt::Widget);
    // Lifts the fixed size build may have set, so the owner can fit the page to its own area.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // A child's position is relative to its parent, so nothing is mapped to the screen as in
    // applyTemplatePosition.
    if (m_template.hasPosition)
        move(mapDialogRect(QRect(m_template.position, QSize(0, 0))).topLeft());
    initialise();
    // setParent leaves the page hidden; without the "visible" style it stays so until its owner
    // shows it.
    if (m_template.has(QStringLiteral("visible")))
        show();
    return true;
}

// Ends the dialog's use but not the object: the controls and their contents remain and can still
// be read. A second call does not run OnDestroy again.
void CDialogBase::DestroyWindow()
{
    for (int t : std::as_const(m_timers))
        killTimer(t);
    m_timers.clear();
    hide();
    if (!m_destroyed) {
        m_destroyed = true;
        OnDestroy();
    }
}

// Records the result and leaves the event loop if there is one. Called from OnInitDialog or from a
// script, it just sets the flags that DoModal reads. If it is called more than once before the run
// ends, the last result counts.
void CDialogBase::EndDialog(int result)
{
    // A page lives as long as its owner, which alone shows and hides it.
    if (m_child)
        return;
    m_ended = true;
    m_result = result;
    // Has to name QDialog's version: this class's own done() calls EndDialog, so an unqualified
    // call would recurse without end.
    if (m_execRunning)
        QDialog::done(result);
}

// Qt's way of confirming goes through the command path, so a handler registered for IDOK runs here
// too.
void CDialogBase::accept()
{
    sendCommand(IDOK);
}

// QDialog calls this for Esc. As a command it reaches a handler registered for IDCANCEL before
// OnCancel.
void CDialogBase::reject()
{
    sendCommand(IDCANCEL);
}

void CDialogBase::done(int result)
{
    EndDialog(result);
}

// An override that does not call this version also skips the updateData(false) here.
bool CDialogBase::OnInitDialog()
{
    (void)updateData(false);
    return true;
}

// What IDOK does when no handler is registered for it. A handler that replaces it has to call this
// itself if it wants the same check and closing.
void CDialogBase::OnOK()
{
    // Enter on a page moves on to the next field; the page stays.
    if (m_child) {
        NextDlgCtrl();
        return;
    }
    if (!updateData(true))
        return;   // a field was refused: the dialog stays open
    EndDialog(IDOK);
}

// Closes without calling updateData, so what was typed is not checked.
void CDialogBase::OnCancel()
{
    // Esc changes nothing on a page.
    if (m_child)
        return;
    EndDialog(IDCANCEL);
}

// Moves the focus to the next or previous tab stop in template order, round the ends. Controls
// that are hidden, disabled or take no focus are passed over; if none qualifies, the focus stays
// where it is.
void CDialogBase::NextDlgCtrl(bool previous)
{
    const QList<resources::DialogControl> &controls = m_template.controls;
    const int n = int(controls.size());
    // The control that holds the focus, or whose part does (a table's cell edit).
    int at = -1;
    QWidget *focus = QApplication::focusWidget();
    // Climbs from the focused widget to the first one that m_items knows under its own id. With no
    // focus, or a focus outside this dialog, at stays -1.
    for (QWidget *w = focus; w && w != this && isAncestorOf(w); w = w->parentWidget()) {
        const int id = controlId(w);
        if (id != -1 && m_items.value(id) == w) {
            for (int i = 0; i < n && at < 0; ++i)
                if (controls.at(i).id == id)
                    at = i;
            break;
        }
    }
    // Chosen so that the first step lands on an end: forwards from n - 1 to 0, backwards from 0 to
    // n - 1.
    if (at < 0)
        at = previous ? 0 : n - 1;
    for (int step = 1; step <= n; ++step) {
        // C++ gives a negative remainder for a negative number, hence the added n: from 0 back one
        // step among 5 is -1, then 4, then 4. An empty template does not enter the loop, so there
        // is no division by zero.
        const int i = ((previous ? at - step : at + step) % n + n) % n;
        const resources::DialogControl &c = controls.at(i);
        if (c.id == -1 || !c.has(QStringLiteral("tabstop")))
            continue;
        QWidget *w = item(c.id);
        if (w && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus) {
            w->setFocus(previous ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            return;
        }
    }
}

void CDialogBase::OnDestroy() {}
// Receives the id given to SetTimer, not the one Qt uses.
void CDialogBase::OnTimer(int) {}
void CDialogBase::OnSize(int, int) {}

bool CDialogBase::PreTranslateKey(QKeyEvent *)
{
    return false;
}

// ---------------------------------------------------------------------------
// Controls

QWidget *CDialogBase::item(int id) const
{
    return m_items.value(id, nullptr);
}

// The ids in template order, without the controls that have none.
QList<int> CDialogBase::itemIds() const
{
    QList<int> ids;
    for (int id : m_order)
        if (id != -1)
            ids << id;
    return ids;
}

// Asks the nearest dialog above the control. A control on a page gets the id it has on that page,
// and a widget outside any CDialogBase gives -1.
int CDialogBase::controlId(const QWidget *control)
{
    const CDialogBase *d = control ? ownerOf(const_cast<QWidget *>(control)) : nullptr;
    if (!d)
        return -1;
    const auto it = d->m_ids.constFind(control);
    // A control deleted since leaves its entry behind: another widget may
    // have taken its address.
    return it != d->m_ids.constEnd() && it->control == control ? it->id : -1;
}

// Records which id a widget answers to, or forgets the widget for -1. It does not touch m_items;
// callers that change which widget belongs to an id have to update both.
void CDialogBase::setControlId(QWidget *control, int id)
{
    if (id == -1) {
        m_ids.remove(control);
        return;
    }
    m_ids.insert(control, ControlIdOf{control, id});
    if (auto *list = qobject_cast<CListCtrl *>(control))
        list->placedInDialog(*this, id);
}

void CDialogBase::keepPartsLastInFocusChain()
{
    // A control put in place of the template's one takes the template's
    // place in the tab order, while the parts it holds that take the focus
    // by Tab (a table's cell edit) come after every other control: so they
    // do where the control was made in its own class.
    auto tabbed = [](const QWidget *w) { return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus; };
    // The parts are collected before any is moved, because setTabOrder changes the very chain this
    // loop walks.
    QList<QWidget *> parts;
    for (int id : std::as_const(m_madeAhead)) {
        const QWidget *control = m_items.value(id);
        for (QWidget *w = nextInFocusChain(); w != this; w = w->nextInFocusChain())
            if (w != control && control->isAncestorOf(w) && tabbed(w))
                parts << w;
    }
    for (QWidget *part : std::as_const(parts)) {
        // The focus chain is a ring, so stepping back from the dialog begins at its end. The walk
        // stops at the last widget Tab can reach other than the part itself.
        QWidget *last = previousInFocusChain();
        while (last != this && (last == part || !tabbed(last)))
            last = last->previousInFocusChain();
        if (last != this)
            QWidget::setTabOrder(last, part);
    }
}

// Hands out a control made during construction. The first call for an id returns it, a later one
// returns nullptr.
QWidget *CDialogBase::takeMadeAhead(int id)
{
    return m_madeAhead.removeOne(id) ? item(id) : nullptr;
}

// Puts control in the place of the template's one, with the same id, geometry, state and tab
// position. It takes ownership in every case: on failure control is deleted, so the caller must
// not use it after false.
bool CDialogBase::replaceControl(int id, QWidget *control)
{
    QWidget *old = item(id);
    if (!old || !control) {
        qWarning("CDialogBase::replaceControl: dialog %d has no control %d", m_template.id, id);
        delete control;
        return false;
    }
    const resources::DialogControl *c = m_template.control(id);
    // Read while the id still leads to the old control; after m_items changes, itemText would ask
    // the new one.
    const QString caption = itemText(id);
    control->setParent(this);
    control->setFont(old->font());
    control->setGeometry(old->geometry());
    setControlId(control, id);
    control->setToolTip(old->toolTip());
    control->setFocusPolicy(old->focusPolicy());
    control->stackUnder(old);
    QWidget::setTabOrder(old, control);
    m_items.insert(id, control);
    if (c)
        applyStyles(control, *c);
    // After applyStyles, because the old control's state may have changed since the template was
    // read. isHidden() is used because isVisible() is false for every control while the dialog
    // itself is not shown.
    control->setEnabled(old->isEnabled());
    control->setVisible(!old->isHidden());
    if (QButtonGroup *g = m_radioGroupById.value(id))
        if (auto *b = qobject_cast<QAbstractButton *>(control)) {
            g->removeButton(qobject_cast<QAbstractButton *>(old));
            g->addButton(b);
        }
    // A spin whose buddy was the old control follows the new one.
    for (QWidget *w : std::as_const(m_items))
        if (auto *spin = qobject_cast<CSpinButtonCtrl *>(w))
            if (spin->buddy() == old)
                spin->SetBuddy(qobject_cast<QLineEdit *>(control), spin->setsBuddyInt());
    wire(control, id);
    if (!caption.isEmpty() && itemText(id).isEmpty())
        setItemText(id, caption);
    old->hide();
    // Deleted from the event loop and not at once, since the call may come from one of the old
    // control's own signals.
    old->deleteLater();
    // Until it is deleted the old widget is still a child of the dialog. Without its id,
    // notifyOwner and commandOwner refuse it.
    setControlId(old, -1);
    old->disconnect(this);
    return true;
}

QString CDialogBase::itemText(int id) const
{
    QWidget *w = item(id);
    if (!w)
        return QString();
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        const QVariant stored = e->property(kStoredTextProperty);
        return stored.isValid() ? sjis::storedText(e->text(), stored.toString()) : e->text();
    }
    // Tested before QPlainTextEdit, which it derives from, so that its own text() is used.
    if (auto *m = qobject_cast<CMultiLineEdit *>(w))
        return m->text();
    if (auto *pe = qobject_cast<QPlainTextEdit *>(w))
        return pe->toPlainText();
    if (auto *s = qobject_cast<QLabel *>(w)) {
        // Gives the caption as it was set: a label that shows "Name" for "&Name" returns "&Name".
        const QVariant raw = s->property(kRawTextProperty);
        return raw.isValid() ? raw.toString() : s->text();
    }
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->text();
    if (auto *g = qobject_cast<QGroupBox *>(w))
        return g->title();
    if (auto *cb = qobject_cast<QComboBox *>(w))
        return cb->currentText();
    return QString();
}

void CDialogBase::setItemText(int id, const QString &text)
{
    QWidget *w = item(id);
    if (!w)
        return;
    // A byte carried from a stored file shows as the replacement mark; an
    // edit gives the text back as stored while the user leaves it as it is.
    const QString shown = sjis::displayText(text);
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        // Set before the text, because setText can run a Change handler that calls itemText. An
        // invalid value removes the property, so an earlier stored text cannot come back.
        e->setProperty(kStoredTextProperty, shown != text ? QVariant(text) : QVariant());
        e->setText(shown);
    } else if (auto *m = qobject_cast<CMultiLineEdit *>(w))
        m->setText(text);
    else if (auto *pe = qobject_cast<QPlainTextEdit *>(w))
        pe->setPlainText(shown);
    else if (auto *s = qobject_cast<QLabel *>(w)) {
        if (auto *st = qobject_cast<CStatic *>(s))
            st->dropPicture();   // the text takes the picture's place
        const resources::DialogControl *c = m_template.control(id);
        s->setProperty(kRawTextProperty, text);
        s->setText(staticDisplayText(shown, c && c->has(QStringLiteral("noprefix"))));
    } else if (auto *b = qobject_cast<QAbstractButton *>(w))
        b->setText(shown);
    else if (auto *g = qobject_cast<QGroupBox *>(w))
        g->setTitle(shown);
    else if (auto *cb = qobject_cast<QComboBox *>(w)) {
        // A combo box without an edit line ignores the text; no entry is searched for or selected.
        if (cb->isEditable())
            cb->setEditText(shown);
    }
}

// Spaces around the number are ignored: " 42 " gives 42. Empty text or "12a" gives 0 and sets ok
// to false, so a caller that must tell this from a real 0 has to pass ok.
int CDialogBase::itemInt(int id, bool *ok) const
{
    return itemText(id).trimmed().toInt(ok);
}

// Returns 0 for off, 1 for on and 2 for the middle state, which a check box alone can have. A
// missing control, or one that is no button, counts as 0.
int CDialogBase::isChecked(int id) const
{
    if (auto *c = itemAs<QCheckBox>(id))
        return c->checkState() == Qt::Checked ? 1 : c->checkState() == Qt::PartiallyChecked ? 2 : 0;
    if (auto *b = itemAs<QAbstractButton>(id))
        return b->isChecked() ? 1 : 0;
    return 0;
}

void CDialogBase::setCheck(int id, int state)
{
    if (auto *c = itemAs<QCheckBox>(id)) {
        // The third state is allowed when it is first asked for, and stays available to the user's
        // clicks from then on.
        if (state == 2)
            c->setTristate(true);
        c->setCheckState(state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
        return;
    }
    if (auto *b = itemAs<QAbstractButton>(id)) {
        QButtonGroup *g = radioGroupOf(id);
        if (g && state == 0) {
            // An exclusive group refuses to clear its checked button, so the rule is lifted for
            // that one call.
            g->setExclusive(false);
            b->setChecked(false);
            g->setExclusive(true);
        } else {
            b->setChecked(state != 0);
        }
    }
}

QButtonGroup *CDialogBase::radioGroupOf(int id) const
{
    return m_radioGroupById.value(id, nullptr);
}

// The position of the checked button within its group, counted from 0, or -1 if none is checked.
// Any radio of the group may be named, as they all lead to the same QButtonGroup.
int CDialogBase::checkedRadio(int firstId) const
{
    QButtonGroup *g = radioGroupOf(firstId);
    if (!g)
        return -1;
    const QList<QAbstractButton *> buttons = g->buttons();
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons.at(i)->isChecked())
            return i;
    return -1;
}

void CDialogBase::checkRadio(int firstId, int index)
{
    QButtonGroup *g = radioGroupOf(firstId);
    if (!g)
        return;
    const QList<QAbstractButton *> buttons = g->buttons();
    // With exclusivity on, the old button could not be cleared before the new one is set. An index
    // outside the group, such as -1, leaves all of them off.
    g->setExclusive(false);
    for (int i = 0; i < buttons.size(); ++i)
        buttons.at(i)->setChecked(i == index);
    g->setExclusive(true);
}

void CDialogBase::enableItem(int id, bool enable)
{
    if (QWidget *w = item(id))
        w->setEnabled(enable);
}

void CDialogBase::showItem(int id, bool show)
{
    if (QWidget *w = item(id))
        w->setVisible(show);
}

bool CDialogBase::isItemEnabled(int id) const
{
    QWidget *w = item(id);
    // isEnabled() takes in the parents, so this is false for every control while the dialog is
    // disabled.
    return w && w->isEnabled();
}

bool CDialogBase::isItemShown(int id) const
{
    QWidget *w = item(id);
    // Tells whether the control is marked as shown, even when the dialog itself is not on screen.
    return w && !w->isHidden();
}

void CDialogBase::setFocusItem(int id)
{
    if (QWidget *w = item(id))
        w->setFocus(Qt::OtherFocusReason);
}

void CDialogBase::setToolTip(int id, const QString &text)
{
    if (QWidget *w = item(id))
        w->setToolTip(text);
}

// In pixels within the dialog, not in template units; a missing control gives a null rectangle.
QRect CDialogBase::itemRect(int id) const
{
    QWidget *w = item(id);
    return w ? w->geometry() : QRect();
}

void CDialogBase::moveItem(int id, const QRect &rect)
{
    if (QWidget *w = item(id))
        w->setGeometry(rect);
}

// ---------------------------------------------------------------------------
// Handlers

void CDialogBase::onCommand(int id, std::function<void()> handler)
{
    // One handler per id: a second registration replaces the first.
    m_commands.insert(id, std::move(handler));
}

void CDialogBase::onNotify(int id, Notify code, std::function<void()> handler)
{
    m_notifies.insert(notifyKey(id, code), std::move(handler));
}

// Empty when nothing is registered, so the caller has to test it before calling it.
std::function<void()> CDialogBase::commandHandler(int id) const
{
    return m_commands.value(id);
}

std::function<void()> CDialogBase::notifyHandler(int id, Notify code) const
{
    return m_notifies.value(notifyKey(id, code));
}

void CDialogBase::onMessage(unsigned message, std::function<void(quintptr, qintptr)> handler)
{
    m_messages.insert(message, std::move(handler));
}

// A registered handler comes first, even for IDOK and IDCANCEL, and then OnOK and OnCancel are not
// called from here. The result says whether anything took the command.
bool CDialogBase::dispatchCommand(int id)
{
    auto it = m_commands.constFind(id);
    if (it != m_commands.constEnd()) {
        const std::function<void()> fn = *it;   // the handler may replace itself
        fn();
        return true;
    }
    if (id == IDOK) {
        OnOK();
        return true;
    }
    if (id == IDCANCEL) {
        OnCancel();
        return true;
    }
    return false;
}

void CDialogBase::dispatchNotify(int id, Notify code)
{
    // The field is checked before the handler runs.
    if (code == Notify::KillFocus)
        checkFieldOnLeaving(id);
    auto it = m_notifies.constFind(notifyKey(id, code));
    if (it != m_notifies.constEnd()) {
        const std::function<void()> fn = *it;
        fn();
    }
}

// Runs the command at once, whether or not a control with that id exists or is enabled;
// pressButton is the one that asks.
void CDialogBase::sendCommand(int id)
{
    dispatchCommand(id);
}

// Presses a control as a user could, so a missing, hidden or disabled one is refused with a
// warning. The dialog itself need not be on screen. True means the press was made, not that a
// handler exists.
bool CDialogBase::pressButton(int id)
{
    QWidget *w = item(id);
    if (!w || !w->isEnabled() || w->isHidden()) {
        qWarning("CDialogBase::pressButton: control %d of dialog %d is %s", id, m_template.id,
                 !w ? "missing" : w->isHidden() ? "hidden" : "disabled");
        return false;
    }
    // click() emits clicked, which wire has connected to dispatchCommand; dispatching here as well
    // would run the command twice.
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        b->click();   // toggles check boxes and radios as a click does
    else
        dispatchCommand(id);
    return true;
}

// Returns at once; the handler runs later from the event loop, after the current code has
// finished.
void CDialogBase::postMessage(unsigned message, quintptr wParam, qintptr lParam)
{
    QCoreApplication::postEvent(this, new PostedMessage(message, wParam, lParam));
}

// Starts at the parent, so a page asked about itself gives the dialog that holds it. A null
// control gives nullptr.
CDialogBase *CDialogBase::ownerOf(QWidget *control)
{
    for (QWidget *w = control ? control->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto *d = qobject_cast<CDialogBase *>(w))
            return d;
    return nullptr;
}

bool CDialogBase::postToOwner(QWidget *control, unsigned message, quintptr wParam, qintptr lParam)
{
    CDialogBase *d = ownerOf(control);
    if (!d)
        return false;
    d->postMessage(message, wParam, lParam);
    return true;
}

// Lets a control report an event that wire does not connect. The handler runs before this returns,
// unlike with postToOwner. False means that no dialog or no id was found; true does not mean that
// a handler was registered.
bool CDialogBase::notifyOwner(QWidget *control, Notify code)
{
    CDialogBase *d = ownerOf(control);
    const int id = controlId(control);
    if (!d || id == -1)
        return false;
    d->dispatchNotify(id, code);
    return true;
}

bool CDialogBase::commandOwner(QWidget *control)
{
    CDialogBase *d = ownerOf(control);
    const int id = controlId(control);
    if (!d || id == -1)
        return false;
    d->dispatchCommand(id);
    return true;
}

void CDialogBase::customEvent(QEvent *event)
{
    if (event->type() == postedMessageType()) {
        // The type number is given to PostedMessage alone, which makes the cast valid. A message
        // without a handler is dropped here.
        auto *m = static_cast<PostedMessage *>(event);
        auto it = m_messages.constFind(m->message);
        if (it != m_messages.constEnd()) {
            const auto fn = *it;
            fn(m->wParam, m->lParam);
        }
        return;
    }
    QDialog::customEvent(event);
}

// ---------------------------------------------------------------------------
// Appearance

void CDialogBase::applyBackground()
{
    if (!m_background.isValid())
        return;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, m_background);
    setPalette(pal);
    setAutoFillBackground(true);
    // Read-only and disabled edits are painted like statics: on the dialog's colour.
    for (QWidget *w : std::as_const(m_items)) {
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            QPalette p = e->palette();
            // A disabled edit takes the colour in any case, an enabled one just if it is read-only
            // at this moment. An edit whose read-only state changes later keeps the palette set
            // here.
            p.setColor(QPalette::Disabled, QPalette::Base, m_background);
            if (e->isReadOnly()) {
                p.setColor(QPalette::Active, QPalette::Base, m_background);
                p.setColor(QPalette::Inactive, QPalette::Base, m_background);
            }
            e->setPalette(p);
        }
    }
}

void CDialogBase::setBackgroundColor(const QColor &colour)
{
    // An invalid colour is stored, but applyBackground then returns early and the colours already
    // applied stay.
    m_background = colour;
    applyBackground();
}

// Recolours the statics that exist now and are direct children; those on a page inside the dialog
// keep their own colour.
void CDialogBase::setStaticTextColor(const QColor &colour)
{
    m_staticText = colour;
    for (QWidget *w : findChildren<CStatic *>(Qt::FindDirectChildrenOnly)) {
        QPalette p = w->palette();
        p.setColor(QPalette::WindowText, colour);
        w->setPalette(p);
    }
}

// An invalid colour leaves that half of the palette as it is, so text and background can be set
// separately. Edits, item views and combo boxes paint with Text and Base, other controls with
// WindowText and Window.
void CDialogBase::setItemColors(int id, const QColor &text, const QColor &background)
{
    QWidget *w = item(id);
    if (!w)
        return;
    QPalette p = w->palette();
    const bool isText = qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w)
                        || qobject_cast<QAbstractItemView *>(w) || qobject_cast<QComboBox *>(w);
    if (text.isValid()) {
        p.setColor(isText ? QPalette::Text : QPalette::WindowText, text);
        p.setColor(QPalette::ButtonText, text);
    }
    if (background.isValid()) {
        p.setColor(isText ? QPalette::Base : QPalette::Window, background);
        if (!isText)
            w->setAutoFillBackground(true);
    }
    w->setPalette(p);
}

void CDialogBase::setIcon(int iconId)
{
    setWindowIcon(resources::loadIcon(iconId));
}

// The id is remembered even if it names no push button; then no button is marked as the default.
void CDialogBase::setDefaultButton(int id)
{
    if (auto *old = itemAs<QPushButton>(m_defaultId))
        old->setDefault(false);
    m_defaultId = id;
    if (auto *b = itemAs<QPushButton>(id))
        b->setDefault(true);
}

void CDialogBase::MoveWindow(const QRect &rect)
{
    // Tells applyTemplatePosition to leave this position alone when DoModal shows the window.
    m_moved = true;
    // Equal limits mean a fixed size, and resize() alone would be held to it; setFixedSize moves
    // both limits along.
    const bool fixed = minimumSize() == maximumSize();
    if (fixed)
        setFixedSize(rect.size());
    else
        resize(rect.size());
    move(rect.topLeft());
}

void CDialogBase::SetTimer(int id, int milliseconds)
{
    // A timer already running under this id is stopped first. Otherwise its entry would be
    // overwritten and nothing could stop it any more.
    KillTimer(id);
    // A coarse timer may fire up to 5 % early; the system's timers never do.
    m_timers.insert(id, startTimer(milliseconds, Qt::PreciseTimer));
}

void CDialogBase::KillTimer(int id)
{
    auto it = m_timers.find(id);
    if (it != m_timers.end()) {
        killTimer(*it);
        m_timers.erase(it);
    }
}

// Translates Qt's timer number back to the dialog's id. A timer that is not in the table goes on
// to QDialog.
void CDialogBase::timerEvent(QTimerEvent *event)
{
    for (auto it = m_timers.constBegin(); it != m_timers.constEnd(); ++it)
        if (it.value() == event->timerId()) {
            OnTimer(it.key());
            // Must leave the loop here: OnTimer may call SetTimer or KillTimer, which change the
            // table and make the iterator invalid.
            return;
        }
    QDialog::timerEvent(event);
}

void CDialogBase::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    OnSize(width(), height());
}

void CDialogBase::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    // A pop-up with a thin border and no title bar draws its own line.
    if (!m_child && m_template.has(QStringLiteral("border")) && !m_template.has(QStringLiteral("caption"))) {
        QPainter p(this);
        p.setPen(QColor(100, 100, 100));
        // A one-pixel pen draws the right and bottom lines one pixel beyond the rectangle's size.
        // For a window of 200 by 100 the rectangle is 199 by 99, which puts them on the last
        // visible column and row.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
