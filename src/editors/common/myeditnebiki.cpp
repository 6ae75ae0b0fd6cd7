#include "editors/common/myeditnebiki.h"

#include "controls/celltwinsnm.h"
#include "model/numbertext.h"
#include "platform/win/dialogbase.h"
#include "platform/win/ime.h"
#include "store/textroutines.h"

#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QMouseEvent>

QString cleanDiscountText(const QString &text)
{
    QString t = text;
    const qsizetype minus = t.indexOf(u'-');
    if (minus > 0)
        t = t.mid(minus);
    t.remove(u',');
    if (!t.isEmpty() && !t.startsWith(u'-'))
        t.prepend(u'-');
    formatNumberText(t, 0);   // a lone "-" reads as 0
    return t;
}

CMyEditNebiki::CMyEditNebiki(QWidget *parent) : CEdit(parent)
{
    setAcceptDrops(false);
    platform::setImeMode(this, platform::ImeMode::Off);
    // A paste from the edit's menu or the input method's text is no typed
    // character: it keeps only its digits (full-width ones as half-width),
    // so that nothing but an amount reaches the field.
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (!m_bTyping)
            afterOtherEdit();
    });
    connect(this, &QLineEdit::textChanged, this, &CMyEditNebiki::fitFont);
}

void CMyEditNebiki::fitFont()
{
    if (!m_hasDesignFont) {
        m_designFont = font();
        m_hasDesignFont = true;
    }
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    // The edit keeps a margin of two pixels at each side of its text.
    const qreal room = contents.width() - textMargins().left() - textMargins().right() - 4;
    const QFont fitted = fitFontToWidth(m_designFont, text(), room);
    if (fitted != font())
        setFont(fitted);
}

void CMyEditNebiki::resizeEvent(QResizeEvent *e)
{
    CEdit::resizeEvent(e);
    fitFont();
}

bool CMyEditNebiki::isLocked()
{
    auto *owner = dynamic_cast<CTableTwinOwner *>(CDialogBase::ownerOf(this));
    if (!owner)
        return false;
    return owner->isSubmitted() || owner->isHeldElsewhere();
}

void CMyEditNebiki::keyPressEvent(QKeyEvent *e)
{
    if (isLocked()) {
        e->accept();
        return;
    }
    switch (e->key()) {
    case Qt::Key_Delete:
        m_bTyping = true;
        setText(QString());
        recalculate();
        CEdit::keyPressEvent(e);
        m_bTyping = false;
        return;
    case Qt::Key_Backspace:
        typeCharacter(u'\b');
        e->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        CEdit::keyPressEvent(e);
        return;
    default:
        break;
    }
    const QString typed = e->text();
    if (typed.isEmpty()) {
        // Caret moves and selections.
        CEdit::keyPressEvent(e);
        return;
    }
    // Only digits and "-" reach the field (no decimal point, no control
    // characters, so no keyboard paste either); full-width ones count.
    const QChar c = typed.size() == 1 ? halfWidthNumberChar(typed.at(0)) : QChar();
    if ((c >= u'0' && c <= u'9') || c == u'-')
        typeCharacter(c);
    e->accept();
}

void CMyEditNebiki::typeCharacter(QChar c)
{
    if (c == u'-') {
        if (text().contains(u'-'))
            return;
        setCursorPosition(0);
    }
    m_bTyping = true;
    if (c == u'\b')
        backspace();
    else
        insert(QString(c));
    setText(cleanDiscountText(text()));
    end(false);
    recalculate();
    m_bTyping = false;
}

void CMyEditNebiki::afterOtherEdit()
{
    QString digits;
    for (QChar c : text()) {
        c = halfWidthNumberChar(c);
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    m_bTyping = true;
    setText(cleanDiscountText(digits));
    end(false);
    recalculate();
    m_bTyping = false;
}

void CMyEditNebiki::recalculate()
{
    if (m_table)
        m_table->CalcTotals();
}

void CMyEditNebiki::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton) {
        // The whole figure is selected, so that typing replaces it.
        if (!isLocked()) {
            platform::setImeMode(this, platform::ImeMode::Off);
            setFocus(Qt::MouseFocusReason);
            selectAll();
        }
        e->accept();
        return;
    }
    if (e->button() == Qt::RightButton && isLocked()) {
        e->accept();
        return;
    }
    CEdit::mousePressEvent(e);
}

void CMyEditNebiki::mouseMoveEvent(QMouseEvent *e)
{
    // The press was taken by the field: a drag selects nothing more.
    if (e->buttons() & Qt::LeftButton) {
        e->accept();
        return;
    }
    CEdit::mouseMoveEvent(e);
}

void CMyEditNebiki::contextMenuEvent(QContextMenuEvent *e)
{
    if (isLocked()) {
        e->accept();
        return;
    }
    CEdit::contextMenuEvent(e);
}
