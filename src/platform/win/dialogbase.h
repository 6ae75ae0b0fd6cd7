#pragma once
// The base of every dialog and dialog page of the program. A dialog is
// built from its template (src/resources/dialogs/<id>.dlg): the controls
// are created at construction and found by their numeric ids.
//
//   class CDlgMsg : public CDialogBase {
//   public:
//       CDlgMsg(QWidget *parent) : CDialogBase(IDD_MSG, parent) {
//           bindText(IDC_MSG_TEXT, &m_strText);
//           onCommand(1, [this] { OnOK(); });
//       }
//   protected:
//       bool OnInitDialog() override {
//           CDialogBase::OnInitDialog();          // members -> controls
//           setBackgroundColor(QColor(255, 240, 100));
//           return true;
//       }
//       QString m_strText;
//   };
//
// DoModal() runs OnInitDialog and then the dialog, through the seam of
// dialogseam.h; Esc sends IDCANCEL, Enter the default button (or IDOK).
// Default handlers: IDOK runs OnOK (updateData(true) and EndDialog(IDOK)),
// IDCANCEL runs OnCancel (EndDialog(IDCANCEL)).
//
// A page made by Create() never ends or hides itself: its owner shows and
// hides it. There the default OnOK moves the focus to the next tab stop
// (NextDlgCtrl) and OnCancel does nothing, so Enter and Esc keep the page.

#include "platform/core/messagebox.h"
#include "platform/win/controls.h"
#include "platform/win/dialogtemplate.h"

#include <QColor>
#include <QDialog>
#include <QHash>
#include <QMap>
#include <QPointer>
#include <QStringList>

#include <functional>

class QButtonGroup;
class QComboBox;

// Notifications a control sends its dialog (besides a click, which is a
// command).
enum class Notify {
    Change,      // edit text changed (also when code sets it); combo edit typed
    KillFocus,
    SetFocus,
    SelChange,   // list box, combo box, tree, tab or calendar selection by the user
    DblClk,
    DeltaPos,    // spin arrows, before the position moves (CSpinButtonCtrl::vetoDelta)
    Click,       // list control: left click (CListCtrl::LastNotifyItem / LastNotifySubItem)
    RClick,      // list control: right click
    ColumnClick, // list control: click on a column header (LastNotifySubItem is the column)
};

class CDialogBase : public QDialog
{
    Q_OBJECT
public:
    // A control that the dialog puts in place of the template's (see
    // replaceItem), made in its own class where the template is read, so
    // that the template's control is never made: an edit, a push button or
    // a list or custom placeholder.
    struct ControlClass {
        int id;
        std::function<QWidget *()> make;
    };
    using ControlClasses = QList<ControlClass>;
    template <class T>
    static ControlClass controlClass(int id)
    {
        return {id, [] { return static_cast<QWidget *>(new T); }};
    }

    explicit CDialogBase(int templateId, QWidget *parent = nullptr);
    CDialogBase(int templateId, QWidget *parent, const ControlClasses &classes);
    explicit CDialogBase(const resources::DialogTemplate &dialogTemplate, QWidget *parent = nullptr,
                         const ControlClasses &classes = {});
    ~CDialogBase() override;

    const resources::DialogTemplate &dialogTemplate() const { return m_template; }
    int templateId() const { return m_template.id; }

    // --- Running --------------------------------------------------------
    // Runs the dialog modally: OnInitDialog, then the user (or the test
    // script); returns the code given to EndDialog, or -1 when the dialog
    // could not run.
    int DoModal();
    // Makes the dialog a modeless child page of parent and runs
    // OnInitDialog; it shows when the template has the style "visible".
    bool Create(QWidget *parent);
    // Ends a modal run with the result. A page made by Create() does not end.
    void EndDialog(int result);
    bool isEnded() const { return m_ended; }
    int endResult() const { return m_result; }
    // Ends a modeless page: OnDestroy runs once.
    void DestroyWindow();

    // --- Controls --------------------------------------------------------
    QWidget *item(int id) const;
    template <class T>
    T *itemAs(int id) const { return dynamic_cast<T *>(item(id)); }
    QList<int> itemIds() const;                   // in template order
    // The template id of a control of any dialog (-1 when none).
    static int controlId(const QWidget *control);
    // The template line of a control (its styles), or null.
    const resources::DialogControl *controlTemplate(int id) const { return m_template.control(id); }

    // Puts a control of our own in the place of the template's control:
    // same id, geometry, visibility, enabled state, caption, tooltip, tab
    // and stacking position; the template's styles that apply to the new
    // control (password, read-only, alignment...) are applied again.
    // A control made in its own class when the dialog was built (see
    // ControlClass) is handed over as it stands, the first time it is asked
    // for.
    template <class T, class... Args>
    T *replaceItem(int id, Args &&...args)
    {
        if constexpr (sizeof...(Args) == 0)
            if (T *made = dynamic_cast<T *>(takeMadeAhead(id)))
                return made;
        T *control = new T(std::forward<Args>(args)...);
        return replaceControl(id, control) ? control : nullptr;
    }
    bool replaceControl(int id, QWidget *control);   // takes ownership; false when id is unknown

    QString itemText(int id) const;               // edit, static, button, combo text
    void setItemText(int id, const QString &text);
    int itemInt(int id, bool *ok = nullptr) const;
    void setItemInt(int id, int value) { setItemText(id, QString::number(value)); }
    int isChecked(int id) const;                  // 0, 1, or 2 (indeterminate)
    void setCheck(int id, int state);
    int checkedRadio(int firstId) const;          // index in the group of firstId, -1 none
    void checkRadio(int firstId, int index);      // -1 clears the group
    void enableItem(int id, bool enable = true);
    void showItem(int id, bool show = true);
    bool isItemEnabled(int id) const;
    bool isItemShown(int id) const;               // not hidden (whether or not the dialog shows)
    void setFocusItem(int id);
    // Moves the focus to the next (previous) tab stop of the template after
    // the control that has it, skipping hidden and disabled ones and
    // wrapping round.
    void NextDlgCtrl(bool previous = false);
    void setToolTip(int id, const QString &text);
    QRect itemRect(int id) const;                 // in the dialog's client coordinates
    void moveItem(int id, const QRect &rect);

    // Dialog units of this dialog's font.
    QRect mapDialogRect(const QRect &dialogUnits) const;
    int baseUnitX() const { return m_baseX; }
    int baseUnitY() const { return m_baseY; }

    // --- Handlers ---------------------------------------------------------
    // A button or menu command (also a click on a check box, radio or a
    // static with "notify"). A handler for IDOK or IDCANCEL replaces the
    // default OnOK / OnCancel.
    void onCommand(int id, std::function<void()> handler);
    void onNotify(int id, Notify code, std::function<void()> handler);
    // The handler a command or a notification has now (empty: none), for
    // one that puts a test of its own before it.
    std::function<void()> commandHandler(int id) const;
    std::function<void()> notifyHandler(int id, Notify code) const;
    // A posted message (UM_*) with its two parameters.
    void onMessage(unsigned message, std::function<void(quintptr wParam, qintptr lParam)> handler);

    // Runs the command now, as a click would (whether or not the control
    // is enabled: the caller decides).
    void sendCommand(int id);
    // What a user's press does: the command runs only when the control
    // exists, is enabled and not hidden. Returns whether it ran.
    bool pressButton(int id);
    // Queues a message; it is delivered after the current event, in order.
    void postMessage(unsigned message, quintptr wParam = 0, qintptr lParam = 0);
    // For controls: post to / notify / send a click to the dialog that owns
    // the control. False when the control is in no dialog.
    static bool postToOwner(QWidget *control, unsigned message, quintptr wParam = 0, qintptr lParam = 0);
    static bool notifyOwner(QWidget *control, Notify code);
    static bool commandOwner(QWidget *control);
    static CDialogBase *ownerOf(QWidget *control);

    // --- Data exchange ----------------------------------------------------
    // Bindings are declared once (usually in the constructor); updateData
    // copies controls -> members (save) or members -> controls, in order.
    // A save that meets a field it cannot take (bindInt, bindNumber,
    // bindNumberText) says so in a message box, puts the focus on that
    // field with its text selected, leaves the members of that and the
    // later bindings as they were and returns false: the caller stops (OnOK
    // keeps the dialog open). Members -> controls never fails.
    void bindText(int id, QString *member);
    // Entry `index` of a list, looked up at each exchange (the list may be
    // replaced meanwhile); a save makes the list long enough.
    void bindText(int id, QStringList *list, int index);
    void bindCheck(int id, int *member);          // 0/1/2
    void bindRadio(int firstId, int *member);     // index in the group, -1 none
    void bindComboIndex(int id, int *member);     // -1 none
    void bindComboText(int id, QString *member);  // list combos select the entry with the text
    void bindListIndex(int id, int *member);      // -1 none
    // An integer ("整数を入力してください。"), optionally within
    // minimum..maximum ("%1 から %2 までの整数を入力してください。").
    void bindInt(int id, int *member);
    void bindInt(int id, int *member, int minimum, int maximum);
    // A decimal number ("数値を入力してください。"), optionally within a range.
    void bindNumber(int id, double *member);
    void bindNumber(int id, double *member, double minimum, double maximum);
    // A number field whose member keeps the text as typed (a settings file
    // stores the text). `problem` tells what is wrong with a text, or ""
    // when it is taken; the refusal shows under `caption` (the program's
    // title when empty). Besides the save, the field is checked when it
    // loses the focus: a refused text gives way to the last text taken
    // (what updateData(false) put there or a check accepted) and the field
    // gets the focus back. The input method is off in it.
    struct NumberText {
        std::function<QString(const QString &text)> problem;
        QString caption;
    };
    void bindNumberText(int id, QString *member, NumberText rule);
    // The text a bindNumberText field last took.
    QString lastValidText(int id) const;
    [[nodiscard]] bool updateData(bool save = true);
    // Controls -> members for a look that must not stop the user (a
    // comparison before closing, a page handing its values on): nothing is
    // refused; a text-kept number field gives its text as it stands, an
    // int or double member changes only when its field holds a number.
    void updateDataUnchecked();

    // --- Appearance -------------------------------------------------------
    // The dialog's one background colour: behind the dialog, its static
    // texts, check boxes, radios and group boxes, and read-only edits.
    void setBackgroundColor(const QColor &colour);
    QColor backgroundColor() const { return m_background; }
    // The text colour of every static text.
    void setStaticTextColor(const QColor &colour);
    // One control's text and (optional) background colour.
    void setItemColors(int id, const QColor &text, const QColor &background = QColor());
    void setCaption(const QString &caption) { setWindowTitle(caption); }
    QString caption() const { return windowTitle(); }
    void setIcon(int iconId);
    void setDefaultButton(int id);
    int defaultButton() const { return m_defaultId; }
    // The id of this dialog's push button that has the focus, 0 when none
    // has it: Enter presses that button rather than the default one.
    int focusedPushButton() const;
    // Moves the window: a top-level dialog in screen coordinates (its
    // size is the client size), a page in its parent's coordinates.
    void MoveWindow(const QRect &rect);

    // --- Timers -----------------------------------------------------------
    // Restarts a running one. It never fires before its time is up.
    void SetTimer(int id, int milliseconds);
    void KillTimer(int id);

protected:
    // Called before the dialog shows. The base copies members -> controls
    // (updateData(false)). Return value as the system's: true leaves the
    // focus to the default.
    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    // When the window goes: after a modal run, or by DestroyWindow.
    virtual void OnDestroy();
    virtual void OnTimer(int id);
    virtual void OnSize(int cx, int cy);
    // Sees every key press meant for this dialog or its controls first;
    // true when handled (the control then does not get it).
    virtual bool PreTranslateKey(QKeyEvent *event);
    // A field is about to be refused (its message follows): a page brings
    // itself to the front here so that the field can take the focus.
    virtual void OnFieldRefused(int id);

    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void customEvent(QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

public:
    // QDialog's own ways to close go through the commands.
    void accept() override;
    void reject() override;
    void done(int result) override;

private:
    struct Binding {
        enum Kind { Text, ListText, Check, Radio, ComboIndex, ComboText, ListIndex, Int, Number, NumberTextKind } kind;
        int id;
        void *member;
        bool ranged = false;
        double minimum = 0;
        double maximum = 0;
        NumberText rule = {};
        QString lastValid = {};
        int index = 0;   // ListText: the entry
    };

    void build(const ControlClasses &classes = {});
    void computeBaseUnits();
    QWidget *createControl(const resources::DialogControl &c, QWidget *previous, const ControlClass *made);
    QWidget *takeMadeAhead(int id);
    void keepPartsLastInFocusChain();
    void applyStyles(QWidget *w, const resources::DialogControl &c);
    void wire(QWidget *w, int id);
    bool exchange(bool save, bool check);
    bool refuseField(int id, const QString &message, const QString &caption = QString());
    Binding *numberTextBinding(int id);
    void checkFieldOnLeaving(int id);
    bool closing() const;   // this dialog or one it lies in has ended
    bool dispatchCommand(int id);
    void dispatchNotify(int id, Notify code);
    // Records the control's template id (-1: none); a list view takes the
    // template's styles and the dialog's font.
    void setControlId(QWidget *control, int id);
    bool initialise();
    void applyTemplatePosition();
    void finishModal();
    void applyBackground();
    QButtonGroup *radioGroupOf(int id) const;
    bool isDialogKeyTarget(QObject *watched) const;
    // Every dialog sees the key presses and focus changes of its controls
    // through one application-wide filter shared by all dialogs.
    friend class DialogEventWatcher;
    void watchKeysAndFocus();
    void unwatchKeysAndFocus();
    bool filterKeyOrFocus(QObject *watched, QEvent *event);

    resources::DialogTemplate m_template;
    QString m_templateError;
    int m_baseX = 6, m_baseY = 13;
    QMap<int, QWidget *> m_items;
    // The template id of each control made or placed here (controlId). A
    // plain table rather than a property of each control: a dynamic
    // property cost a meta-object search and an event per control.
    struct ControlIdOf {
        QPointer<const QWidget> control;
        int id = -1;
    };
    QHash<const QWidget *, ControlIdOf> m_ids;
    QList<int> m_order;
    QHash<int, std::function<void()>> m_commands;
    QHash<quint64, std::function<void()>> m_notifies;
    QHash<unsigned, std::function<void(quintptr, qintptr)>> m_messages;
    QList<Binding> m_bindings;
    QHash<int, QButtonGroup *> m_radioGroupById;
    QList<int> m_madeAhead;                   // made in their own class, not yet asked for
    QHash<int, int> m_timers;                 // our id -> Qt timer id
    QColor m_background;
    QColor m_staticText;
    int m_defaultId = 0;
    bool m_ended = false;
    bool m_inModal = false;
    bool m_execRunning = false;
    bool m_moved = false;
    bool m_destroyed = false;
    bool m_child = false;
    bool m_refusing = false;      // a refusal is on its way: its box takes the focus
    int m_result = -1;
    // The key press on its way up the widgets (see eventFilter).
    const QEvent *m_keyEvent = nullptr;
    QPointer<QWidget> m_keyAt;
    bool m_keyTranslated = false;
};
