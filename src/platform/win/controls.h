#pragma once
// The control classes that dialog templates create. The system's own
// controls derive from them (`CSXButton` from CButton, `CMyListBox` from
// CListBox, the field edits from CEdit) and take a template control's
// place with CDialogBase::replaceItem.
//
// Notifications follow the system: a list box, tab or calendar reports a
// selection change only when the user makes it, never when code selects.

#include "platform/win/dc.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>

class QAbstractItemView;
class QSpinBox;
class QToolButton;

// A push button. With owner drawing on, the button's face is painted by
// DrawItem, which derived buttons override.
class CButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CButton(QWidget *parent = nullptr);

    struct DrawItemInfo {
        QRect rect;            // the whole button
        bool selected = false; // pressed
        bool focus = false;
        bool disabled = false;
        bool focusChanged = false;   // only the focus changed since the last drawing
    };

    void setOwnerDraw(bool on);
    bool isOwnerDraw() const { return m_ownerDraw; }

protected:
    virtual void DrawItem(CDCBase &dc, const DrawItemInfo &info);
    void paintEvent(QPaintEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    bool m_ownerDraw = false;
    bool m_focusChanged = false;
};

// A single-line edit.
class CEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CEdit(QWidget *parent = nullptr);
};

// A multi-line edit. Its text uses CR LF between lines, as the system's
// code expects of a multi-line edit. Without "want return" the Enter key
// goes to the dialog (its default button), as the system does.
class CMultiLineEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit CMultiLineEdit(QWidget *parent = nullptr);

    QString text() const;                  // lines joined by CR LF
    void setText(const QString &text);     // CR LF, CR or LF (see sjis::displayText)
    void setWantReturn(bool on) { m_wantReturn = on; }
    bool wantReturn() const { return m_wantReturn; }

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    bool m_wantReturn = false;
    QString m_stored;   // the text as set, when it holds carried bytes
};

// A static text or picture. With "notify" it reports clicks.
class CStatic : public QLabel
{
    Q_OBJECT
public:
    explicit CStatic(QWidget *parent = nullptr);
    void setNotify(bool on) { m_notify = on; }

    // A figure: its one line of text always shows whole. When the label is
    // too narrow for it the text is drawn in a smaller font (down to four
    // fifths of the label's font), and beyond that narrower.
    void setFitText(bool on);
    bool fitsText() const { return m_fitText; }
    // The font and the horizontal scale (1: none) the text is drawn with now.
    QFont fittedFont() const;
    qreal fittedScale() const;
    // A picture for a label that starts hidden (a mark shown now and then):
    // drawn when the label first shows, unless a text or another picture
    // has been given by then (dropPicture).
    void setPictureOnShow(int bitmapId, QSize size);
    void dropPicture() { m_pictureId = 0; }
    bool hasPictureToShow() const { return m_pictureId != 0; }

signals:
    void clicked();
    void doubleClicked();

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    bool m_notify = false;
    bool m_fitText = false;
    int m_pictureId = 0;
    QSize m_pictureSize;
};

// The font for a line of text in `room` pixels: the font itself when the
// text fits, else the largest of 95 % ... 80 % of it that fits (80 % when
// none does).
QFont fitFontToWidth(const QFont &font, const QString &text, qreal room);

// A list box. userSelectionChanged() only for changes made with the mouse
// or the keyboard.
class CListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit CListBox(QWidget *parent = nullptr);

    // The system's names for the common operations.
    int GetCount() const { return count(); }
    int GetCurSel() const;                 // -1 when nothing is selected
    void SetCurSel(int index);             // -1 clears; no notification
    QString GetText(int index) const;      // as stored (see AddString)
    // Sorted lists insert in order; returns the index. A byte carried from a
    // stored file shows as the replacement mark, GetText gives it back.
    int AddString(const QString &text);
    void ResetContent() { clear(); }
    // The first entry that begins with `prefix` (case-insensitive) from
    // after `startAfter`, as the system's prefix search; -1 when none.
    int FindString(int startAfter, const QString &prefix) const;
    void setNoSelection(bool on);

signals:
    void userSelectionChanged();

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    static constexpr int kStoredTextRole = Qt::UserRole + 0x5101;
    QList<int> selectedRows() const;
    void afterUser(const QList<int> &before, int currentBefore);
};

// Up-down arrows. With a buddy edit and "set buddy int" the position is
// written into the buddy. Before each step the dialog is notified
// (Notify::DeltaPos) and may veto it; the range may run downwards
// (lower bound above upper bound), then the up arrow decreases.
class CSpinButtonCtrl : public QWidget
{
    Q_OBJECT
public:
    explicit CSpinButtonCtrl(QWidget *parent = nullptr);

    void SetRange(int lower, int upper);
    int lower() const { return m_lower; }
    int upper() const { return m_upper; }
    int SetPos(int pos);                   // returns the previous position; no notification
    int GetPos() const { return m_pos; }
    void SetBuddy(QLineEdit *buddy, bool setBuddyInt);
    QLineEdit *buddy() const { return m_buddy; }
    // The buddy's Up and Down keys work the arrows.
    void setArrowKeys(bool on) { m_arrowKeys = on; }
    bool setsBuddyInt() const { return m_setBuddyInt; }

    // During a DeltaPos notification: the step asked for, and the veto.
    int pendingDelta() const { return m_delta; }
    void vetoDelta() { m_veto = true; }

    // The arrow press of a user: up = true for the upper arrow.
    void step(bool up);

signals:
    void deltaPos();    // before the position changes
    void positionChanged(int pos);

protected:
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QToolButton *m_up, *m_down;
    QLineEdit *m_buddy = nullptr;
    bool m_arrowKeys = false;
    bool m_setBuddyInt = false;
    int m_lower = 0, m_upper = 100, m_pos = 0;
    int m_delta = 0;
    bool m_veto = false;
};

// How a number field refuses an integer outside its range, as the platform
// says it: "2001 から 2999 までの整数を入力してください。".
QString rangedIntegerRefusal(qint64 first, qint64 last);

// A month calendar in Japanese whatever the desktop's language ("2026年
// 12月", 日 月 火 … from Sunday); userSelectionChanged() only for the user's
// choices, and for every click on a day, the one already selected included.
// The selection stays on the page shown: the month arrows, the month menu
// and the year box move it to the same day of the month they show (its last
// day where it has fewer), as the user's choice.
// A click on the heading's year opens a box for the year's digits; however
// it is left, the calendar shows the year typed (one outside the date range,
// or Esc, gives way to the year it showed), and Enter there goes no further;
// Enter and Esc there leave the focus on the days.
// A click that leaves the box ends the year's edit first: on a day it picks
// that day of the year typed, on a button (確定) it presses it. A click that
// leaves the box holding a year outside the range ends the year's edit
// only, so that nothing is chosen or confirmed past the year refused.
class CMonthCalCtrl : public QCalendarWidget
{
    Q_OBJECT
public:
    explicit CMonthCalCtrl(QWidget *parent = nullptr);
    void SetCurSel(const QDate &date);     // no notification
    QDate GetCurSel() const { return selectedDate(); }
    // The heading's year box is open: its Enter ends the year's edit.
    bool isEditingYear() const;

signals:
    void userSelectionChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showYearHeading();
    // The year box has closed: the heading shows the bare year, and a year
    // typed outside the range (which gave way to the year shown) is said.
    void yearEditEnded();
    void followPage(int year, int month);
    QDate dayAt(const QPoint &viewportPos) const;
    void pickDay(const QDate &day);

    bool m_quiet = false;
    QAbstractItemView *m_days = nullptr;
    QObject *m_pressEater = nullptr;   // takes the click that left a year refused
    QDate m_selectedAtPress;   // the selection when the button went down on the days
    QToolButton *m_yearButton = nullptr;
    QSpinBox *m_yearBox = nullptr;
    bool m_yearBoxEnter = false;   // the key the year box last had was Enter
    bool m_yearRefused = false;    // the open year box holds a year outside the range (Esc aside)
};

// The tab strip of a paged dialog: tabs plus a frame; the pages are child
// dialogs that the owner places in displayRect().
class CTabCtrl : public QWidget
{
    Q_OBJECT
public:
    explicit CTabCtrl(QWidget *parent = nullptr);

    int InsertItem(int index, const QString &text);
    int GetItemCount() const;
    int GetCurSel() const;
    void SetCurSel(int index);             // no notification
    // The area below the tabs, inside the frame, in this control's
    // coordinates.
    QRect displayRect() const;

signals:
    void userSelectionChanged();

protected:
    void resizeEvent(QResizeEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    QTabBar *m_bar;
    bool m_quiet = false;
};

// The place of a list view or custom control in a template until the
// dialog puts its own control there.
class CControlPlaceholder : public QFrame
{
    Q_OBJECT
public:
    explicit CControlPlaceholder(QWidget *parent = nullptr);
};
