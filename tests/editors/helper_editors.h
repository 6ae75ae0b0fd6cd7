#pragma once
// What the editor page tests do as a user does: a key, text as the input
// method commits it, a click on a table cell or on a button.

#include "controls/tabletwinsnm.h"

#include "platform/win/dialogbase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputMethodEvent>
#include <QtTest>

inline void press(QWidget *w, Qt::Key key)
{
    QTest::keyClick(w, key);
    QCoreApplication::sendPostedEvents();
}

// Japanese text comes as the input method commits it.
inline void typeText(QWidget *w, const QString &text)
{
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(w, &e);
}

inline void clickCell(CTableTwinSNM &t, int row, int column)
{
    QRect r;
    QVERIFY(t.GetSubItemRect(row, column, LVIR_BOUNDS, &r));
    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, r.center());
}

inline void clickButton(CDialogBase &p, int id)
{
    auto *b = p.itemAs<QAbstractButton>(id);
    QVERIFY(b);
    QVERIFY(b->isEnabled());
    b->click();
    QCoreApplication::sendPostedEvents();
}
