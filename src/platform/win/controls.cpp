#include "controls.h"

#include "resources/bitmaps.h"

#include "dc.h"

#include "platform/core/cp932.h"
#include "platform/core/messagebox.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

// ---------------------------------------------------------------------------

CButton::CButton(QWidget *parent) : QPushButton(parent)
{
    setAutoDefault(false);
}

void CButton::setOwnerDraw(bool on)
{
    m_ownerDraw = on;
    update();
}

void CButton::DrawItem(CDCBase &dc, const DrawItemInfo &info)
{
    // A plain face with the caption: derived buttons draw their own.
    dc.FillSolidRect(info.rect, palette().color(QPalette::Button));
    dc.DrawEdge(info.rect, info.selected ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(palette().color(QPalette::ButtonText));
    QRect r = info.rect;
    dc.DrawText(text(), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CButton::paintEvent(QPaintEvent *e)
{
    if (!m_ownerDraw) {
        QPushButton::paintEvent(e);
        return;
    }
    CPaintDC dc(this);
    DcFont f;
    const QFont wf = font();
    f.face = wf.family();
    f.height = wf.pixelSize() > 0 ? -wf.pixelSize() : -qRound(wf.pointSizeF() * logicalDpiY() / 72.0);
    f.weight = wf.weight();
    dc.SelectFont(f);
    DrawItemInfo info;
    info.rect = rect();
    info.selected = isDown();
    info.focus = hasFocus();
    info.disabled = !isEnabled();
    info.focusChanged = m_focusChanged;
    m_focusChanged = false;
    DrawItem(dc, info);
}

void CButton::focusInEvent(QFocusEvent *e)
{
    m_focusChanged = true;
    QPushButton::focusInEvent(e);
}

void CButton::focusOutEvent(QFocusEvent *e)
{
    m_focusChanged = true;
    QPushButton::focusOutEvent(e);
}

// ---------------------------------------------------------------------------

CEdit::CEdit(QWidget *parent) : QLineEdit(parent) {}

// ---------------------------------------------------------------------------

CMultiLineEdit::CMultiLineEdit(QWidget *parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
}

QString CMultiLineEdit::text() const
{
    QString t = toPlainText();
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return m_stored.isEmpty() ? t : sjis::storedText(t, m_stored);
}

void CMultiLineEdit::setText(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A byte carried from a stored file shows as the replacement mark; the
    // text comes back as stored while the user leaves it as it is.
    const QString shown = sjis::displayText(t);
    m_stored.clear();
    if (shown != t) {
        m_stored = t;
        m_stored.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    }
    setPlainText(shown);
}

void CMultiLineEdit::keyPressEvent(QKeyEvent *e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && !m_wantReturn && !(e->modifiers() & Qt::ControlModifier)) {
        e->ignore();   // to the dialog
        return;
    }
    if (enter && (e->modifiers() & Qt::ControlModifier)) {
        insertPlainText(QStringLiteral("\n"));
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

// ---------------------------------------------------------------------------

CStatic::CStatic(QWidget *parent) : QLabel(parent) {}

void CStatic::setPictureOnShow(int bitmapId, QSize size)
{
    m_pictureId = bitmapId;
    m_pictureSize = size;
}

void CStatic::showEvent(QShowEvent *e)
{
    if (m_pictureId) {
        setPixmap(resources::loadBitmap(std::exchange(m_pictureId, 0), m_pictureSize));
    }
    QLabel::showEvent(e);
}

void CStatic::mouseReleaseEvent(QMouseEvent *e)
{
    QLabel::mouseReleaseEvent(e);
    if (m_notify && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
}

void CStatic::mouseDoubleClickEvent(QMouseEvent *e)
{
    QLabel::mouseDoubleClickEvent(e);
    if (m_notify && e->button() == Qt::LeftButton)
        emit doubleClicked();
}

void CStatic::setFitText(bool on)
{
    m_fitText = on;
    update();
}

QFont fitFontToWidth(const QFont &font, const QString &text, qreal room)
{
    const qreal points = font.pointSizeF();
    const int pixels = font.pixelSize();
    QFont f = font;
    for (int percent = 100; percent >= 80; percent -= 5) {
        f = font;
        if (points > 0)
            f.setPointSizeF(points * percent / 100);
        else if (pixels > 0)
            f.setPixelSize(std::max(1, pixels * percent / 100));
        if (QFontMetricsF(f).horizontalAdvance(text) <= room)
            break;
    }
    return f;
}

QFont CStatic::fittedFont() const
{
    return m_fitText ? fitFontToWidth(font(), text(), contentsRect().width()) : font();
}

qreal CStatic::fittedScale() const
{
    if (!m_fitText)
        return 1;
    const qreal width = QFontMetricsF(fittedFont()).horizontalAdvance(text());
    const qreal room = contentsRect().width();
    return width > room && width > 0 ? room / width : 1;
}

void CStatic::paintEvent(QPaintEvent *e)
{
    if (!m_fitText) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter p(this);
    const QFont f = fittedFont();
    p.setFont(f);
    p.setPen(palette().color(isEnabled() ? QPalette::Normal : QPalette::Disabled, foregroundRole()));
    QRectF r = contentsRect();
    // Text at the top keeps the baseline of the label's own font, so that a
    // smaller figure still lines up with its caption.
    if (alignment() & Qt::AlignTop)
        r.setTop(r.top() + QFontMetricsF(font()).ascent() - QFontMetricsF(f).ascent());
    const qreal scale = fittedScale();
    if (scale < 1) {
        // Narrower glyphs across the whole label.
        p.translate(r.left(), 0);
        p.scale(scale, 1);
        p.drawText(QRectF(0, r.top(), r.width() / scale, r.height()), int(alignment()) | Qt::TextSingleLine,
                   text());
        return;
    }
    p.drawText(r, int(alignment()) | Qt::TextSingleLine, text());
}

// ---------------------------------------------------------------------------

CListBox::CListBox(QWidget *parent) : QListWidget(parent)
{
    setUniformItemSizes(true);
}

int CListBox::GetCurSel() const
{
    if (selectionMode() == QAbstractItemView::NoSelection)
        return -1;
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return -1;
    return currentRow() >= 0 && rows.contains(currentRow()) ? currentRow() : rows.first();
}

void CListBox::SetCurSel(int index)
{
    const QSignalBlocker quiet(this);
    if (index < 0 || index >= count()) {
        clearSelection();
        setCurrentRow(-1);
    } else {
        setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        scrollToItem(item(index));
    }
    viewport()->update();
}

QString CListBox::GetText(int index) const
{
    const QListWidgetItem *it = item(index);
    if (!it)
        return QString();
    const QVariant stored = it->data(kStoredTextRole);
    return stored.isValid() ? stored.toString() : it->text();
}

int CListBox::AddString(const QString &text)
{
    // Shown with the replacement mark for a carried byte; GetText gives the
    // text as stored.
    auto *it = new QListWidgetItem(sjis::displayText(text));
    if (it->text() != text)
        it->setData(kStoredTextRole, text);
    addItem(it);
    return row(it);
}

int CListBox::FindString(int startAfter, const QString &prefix) const
{
    const int n = count();
    if (n == 0)
        return -1;
    for (int k = 1; k <= n; ++k) {
        const int i = ((startAfter < 0 ? -1 : startAfter) + k) % n;
        if (GetText(i).startsWith(prefix, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

void CListBox::setNoSelection(bool on)
{
    setSelectionMode(on ? QAbstractItemView::NoSelection : QAbstractItemView::SingleSelection);
}

QList<int> CListBox::selectedRows() const
{
    QList<int> rows;
    for (const QListWidgetItem *it : selectedItems())
        rows << row(it);
    std::sort(rows.begin(), rows.end());
    return rows;
}

void CListBox::afterUser(const QList<int> &before, int currentBefore)
{
    if (selectionMode() == QAbstractItemView::NoSelection)
        return;
    if (selectedRows() != before || (selectionMode() == QAbstractItemView::SingleSelection
                                      && currentRow() != currentBefore && !selectedItems().isEmpty()))
        emit userSelectionChanged();
}

void CListBox::mousePressEvent(QMouseEvent *e)
{
    const QList<int> before = selectedRows();
    const int cur = currentRow();
    QListWidget::mousePressEvent(e);
    afterUser(before, cur);
}

void CListBox::mouseMoveEvent(QMouseEvent *e)
{
    const QList<int> before = selectedRows();
    const int cur = currentRow();
    QListWidget::mouseMoveEvent(e);
    afterUser(before, cur);
}

void CListBox::mouseReleaseEvent(QMouseEvent *e)
{
    const QList<int> before = selectedRows();
    const int cur = currentRow();
    QListWidget::mouseReleaseEvent(e);
    afterUser(before, cur);
}

void CListBox::keyPressEvent(QKeyEvent *e)
{
    // Enter and Esc belong to the dialog.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) {
        e->ignore();
        return;
    }
    const QList<int> before = selectedRows();
    const int cur = currentRow();
    QListWidget::keyPressEvent(e);
    afterUser(before, cur);
}

// ---------------------------------------------------------------------------

CSpinButtonCtrl::CSpinButtonCtrl(QWidget *parent) : QWidget(parent)
{
    m_up = new QToolButton(this);
    m_down = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton *b : {m_up, m_down}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(m_up, &QToolButton::clicked, this, [this] { step(true); });
    connect(m_down, &QToolButton::clicked, this, [this] { step(false); });
}

void CSpinButtonCtrl::SetRange(int lower, int upper)
{
    m_lower = lower;
    m_upper = upper;
    SetPos(m_pos);
}

int CSpinButtonCtrl::SetPos(int pos)
{
    const int old = m_pos;
    const int lo = std::min(m_lower, m_upper), hi = std::max(m_lower, m_upper);
    m_pos = std::clamp(pos, lo, hi);
    if (m_buddy && m_setBuddyInt)
        m_buddy->setText(QString::number(m_pos));
    if (m_pos != old)
        emit positionChanged(m_pos);
    return old;
}

void CSpinButtonCtrl::SetBuddy(QLineEdit *buddy, bool setBuddyInt)
{
    if (m_buddy)
        m_buddy->removeEventFilter(this);
    m_buddy = buddy;
    if (m_buddy)
        m_buddy->installEventFilter(this);
    m_setBuddyInt = setBuddyInt;
    if (m_buddy && m_setBuddyInt)
        m_buddy->setText(QString::number(m_pos));
}

bool CSpinButtonCtrl::eventFilter(QObject *watched, QEvent *event)
{
    if (m_arrowKeys && watched == m_buddy && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            step(key == Qt::Key_Up);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CSpinButtonCtrl::step(bool up)
{
    // The upper arrow moves towards the upper bound, whichever way it lies.
    const int delta = (m_upper >= m_lower) == up ? 1 : -1;
    m_delta = delta;
    m_veto = false;
    emit deltaPos();
    const bool veto = m_veto;
    m_delta = 0;
    m_veto = false;
    if (!veto)
        SetPos(m_pos + delta);
}

void CSpinButtonCtrl::resizeEvent(QResizeEvent *)
{
    const bool horz = width() > height();
    if (horz) {
        m_down->setArrowType(Qt::LeftArrow);
        m_up->setArrowType(Qt::RightArrow);
        m_down->setGeometry(0, 0, width() / 2, height());
        m_up->setGeometry(width() / 2, 0, width() - width() / 2, height());
    } else {
        m_up->setGeometry(0, 0, width(), height() / 2);
        m_down->setGeometry(0, height() / 2, width(), height() - height() / 2);
    }
}

// ---------------------------------------------------------------------------

QString rangedIntegerRefusal(qint64 first, qint64 last)
{
    return QStringLiteral("%1 から %2 までの整数を入力してください。").arg(first).arg(last);
}

namespace {

// Takes the next mouse press of the application and goes away: the press
// that took the focus from a calendar's year box holding a year the
// calendar refuses ends the year's edit and goes no further.
class PressEater : public QObject
{
public:
    using QObject::QObject;
    void arm() { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Wheel:
            QCoreApplication::instance()->removeEventFilter(this);
            return event->type() == QEvent::MouseButtonPress;
        default:
            return false;
        }
    }
};

} // namespace

CMonthCalCtrl::CMonthCalCtrl(QWidget *parent) : QCalendarWidget(parent)
{
    m_pressEater = new PressEater(this);
    setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    setFirstDayOfWeek(Qt::Sunday);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // The heading reads year, then month: "2026年" before "12月".
    m_yearButton = findChild<QToolButton *>(QStringLiteral("qt_calendar_yearbutton"));
    m_yearBox = findChild<QSpinBox *>(QStringLiteral("qt_calendar_yearedit"));
    auto *monthButton = findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
    if (m_yearButton && m_yearBox && monthButton) {
        // 年 stands on the button only: Qt reads the year back from the
        // box's text, which must hold nothing but the digits. Qt writes the
        // bare year on the button when the page changes and when the box
        // is left; these run after it.
        showYearHeading();
        connect(this, &QCalendarWidget::currentPageChanged, this, &CMonthCalCtrl::showYearHeading);
        connect(m_yearBox, &QAbstractSpinBox::editingFinished, this, &CMonthCalCtrl::yearEditEnded);
        m_yearBox->installEventFilter(this);
        if (auto *bar = qobject_cast<QBoxLayout *>(monthButton->parentWidget()->layout())) {
            const int month = bar->indexOf(monthButton);
            if (month >= 0 && bar->indexOf(m_yearButton) > month) {
                bar->removeWidget(m_yearButton);
                bar->removeWidget(m_yearBox);
                bar->insertWidget(month, m_yearBox);
                bar->insertWidget(month, m_yearButton);
            }
        }
    }
    connect(this, &QCalendarWidget::selectionChanged, this, [this] {
        if (!m_quiet)
            emit userSelectionChanged();
    });
    // Qt moves the page alone; the system's calendar takes the selection along.
    connect(this, &QCalendarWidget::currentPageChanged, this, &CMonthCalCtrl::followPage);
    // Qt reports a click only when it changes the selection; the system's
    // calendar reports a click on the day already selected too.
    m_days = findChild<QAbstractItemView *>();
    if (m_days)
        m_days->viewport()->installEventFilter(this);
    connect(this, &QCalendarWidget::clicked, this, [this](QDate date) {
        if (!m_quiet && date == m_selectedAtPress)
            emit userSelectionChanged();
    });
}

bool CMonthCalCtrl::eventFilter(QObject *watched, QEvent *event)
{
    const bool yearBoxOpen = isEditingYear();
    // A year outside the range gives way to the year shown when the box is
    // left; a click that leaves it so does nothing else (Qt gives the focus
    // to what is clicked before the click arrives there).
    const bool yearRefused = yearBoxOpen && !m_yearBox->hasAcceptableInput();
    // Judged before a key, click or focus change that may end the edit: the
    // box puts the year shown back before it closes, and the input method's
    // query that this sends in between must not pass for the user's year.
    const QEvent::Type type = event->type();
    const bool mayEnd = type == QEvent::KeyPress || type == QEvent::MouseButtonPress
                        || type == QEvent::MouseButtonDblClick || type == QEvent::FocusOut;
    if (yearBoxOpen && mayEnd) {
        const bool escape = watched == m_yearBox && type == QEvent::KeyPress &&
                            static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape;
        m_yearRefused = yearRefused && !escape;
    }
    if (watched == m_yearBox && type == QEvent::FocusOut && yearRefused
        && static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason)
        static_cast<PressEater *>(m_pressEater)->arm();
    QDate dayPressed;
    if (type == QEvent::MouseButtonPress) {
        m_selectedAtPress = selectedDate();
        if (yearBoxOpen && m_days && watched == m_days->viewport())
            dayPressed = dayAt(static_cast<QMouseEvent *>(event)->position().toPoint());
    }
    if (watched == m_yearBox && type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        m_yearBoxEnter = key == Qt::Key_Return || key == Qt::Key_Enter;
    }
    // While the year box is open a click outside it that takes no focus (a
    // day, a label) ends the year's edit here and is taken; one that takes
    // the focus (確定) has ended it already and goes on. Either leaves the
    // bare year on the button.
    const int yearBefore = yearShown();
    const bool taken = QCalendarWidget::eventFilter(watched, event);
    if (yearBoxOpen && !m_yearBox->isVisible()) {
        yearEditEnded();
        // The user clicked that day as the grid showed it: the same day of
        // the year now shown, although the grid has moved under the mouse.
        if (dayPressed.isValid()) {
            if (!yearRefused)
                pickDay(dayPressed.addYears(yearShown() - yearBefore));
            return true;
        }
    }
    return taken;
}

void CMonthCalCtrl::followPage(int year, int month)
{
    // A page that code shows holds its selection already.
    const QDate selected = selectedDate();
    if (!selected.isValid() || (selected.year() == year && selected.month() == month))
        return;
    const QDate first(year, month, 1);
    const QDate day(year, month, std::min(selected.day(), first.daysInMonth()));
    setSelectedDate(std::clamp(day, minimumDate(), maximumDate()));
}

QDate CMonthCalCtrl::dayAt(const QPoint &viewportPos) const
{
    // Row 0 holds the weekday names. The month's first day is the first
    // cell reading "1": the days of the month before that the grid shows
    // are the 22nd and later.
    const QModelIndex at = m_days->indexAt(viewportPos);
    const QAbstractItemModel *grid = m_days->model();
    if (!at.isValid() || at.row() < 1)
        return QDate();
    for (int r = 1; r < grid->rowCount(); ++r) {
        for (int c = 0; c < grid->columnCount(); ++c) {
            if (grid->index(r, c).data().toString() != QLatin1String("1"))
                continue;
            const QDate day = QDate(yearShown(), monthShown(), 1).addDays((at.row() - r) * 7 + at.column() - c);
            return at.data().toString() == QString::number(day.day()) ? day : QDate();
        }
    }
    return QDate();
}

void CMonthCalCtrl::pickDay(const QDate &day)
{
    const QDate picked = std::clamp(day, minimumDate(), maximumDate());
    if (picked != selectedDate())
        setSelectedDate(picked);
    else if (!m_quiet)
        emit userSelectionChanged();   // a click on the day already selected
}

void CMonthCalCtrl::keyPressEvent(QKeyEvent *event)
{
    // The year box has ended the year's edit with Enter and left the key to
    // its parents: a dialog must not take it for its default button.
    // Closed by a key, the box passed the focus on to the dialog's next
    // control, a button whose Enter would press it: the days take it back,
    // as after a click that ends the year's edit.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && m_yearBoxEnter) {
        m_yearBoxEnter = false;
        event->accept();
        setFocus(Qt::OtherFocusReason);
        return;
    }
    // Esc there gives up the year typed, and leaves the bare year too.
    const bool yearBoxOpen = isEditingYear();
    if (yearBoxOpen && event->key() == Qt::Key_Escape)
        m_yearRefused = false;
    QCalendarWidget::keyPressEvent(event);
    if (yearBoxOpen && !m_yearBox->isVisible()) {
        yearEditEnded();
        setFocus(Qt::OtherFocusReason);
    }
}

void CMonthCalCtrl::showYearHeading()
{
    m_yearButton->setText(QString::number(yearShown()) + u'年');
}

void CMonthCalCtrl::yearEditEnded()
{
    showYearHeading();
    if (!m_yearRefused || m_yearBox->isVisible())
        return;
    m_yearRefused = false;
    // Said once the click or key that left the box is done with: a box
    // shown in the middle of a focus change would take that click.
    const int first = minimumDate().year();
    const int last = maximumDate().year();
    QMetaObject::invokeMethod(
        this,
        [first, last] { AfxMessageBox(rangedIntegerRefusal(first, last), MB_OK | MB_ICONEXCLAMATION); },
        Qt::QueuedConnection);
}

bool CMonthCalCtrl::isEditingYear() const
{
    return m_yearBox && m_yearBox->isVisible();
}

void CMonthCalCtrl::SetCurSel(const QDate &date)
{
    m_quiet = true;
    setSelectedDate(date);
    m_quiet = false;
}

// ---------------------------------------------------------------------------

CTabCtrl::CTabCtrl(QWidget *parent) : QWidget(parent)
{
    m_bar = new QTabBar(this);
    m_bar->setDrawBase(false);
    m_bar->setExpanding(false);
    connect(m_bar, &QTabBar::currentChanged, this, [this] {
        if (!m_quiet)
            emit userSelectionChanged();
    });
}

int CTabCtrl::InsertItem(int index, const QString &text)
{
    m_quiet = true;
    const int i = m_bar->insertTab(index, text);
    m_quiet = false;
    return i;
}

int CTabCtrl::GetItemCount() const
{
    return m_bar->count();
}

int CTabCtrl::GetCurSel() const
{
    return m_bar->currentIndex();
}

void CTabCtrl::SetCurSel(int index)
{
    m_quiet = true;
    m_bar->setCurrentIndex(index);
    m_quiet = false;
}

QRect CTabCtrl::displayRect() const
{
    const int top = m_bar->sizeHint().height();
    return rect().adjusted(4, top + 4, -4, -4);
}

void CTabCtrl::resizeEvent(QResizeEvent *)
{
    m_bar->setGeometry(0, 0, width(), m_bar->sizeHint().height());
}

void CTabCtrl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QStyleOptionFrame opt;
    opt.initFrom(this);
    opt.rect = rect().adjusted(0, m_bar->sizeHint().height() - 1, 0, 0);
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &opt, &p, this);
}

// ---------------------------------------------------------------------------

CControlPlaceholder::CControlPlaceholder(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // Lists take the focus; the template's tabstop decides how (applyStyles),
    // and the control that replaces the placeholder keeps that.
    setFocusPolicy(Qt::StrongFocus);
}
