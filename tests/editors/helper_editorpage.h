#pragma once
// What a user does on an editor page, for the page tests: keys, text as the
// input method commits it, a typed header field left with Tab, a button
// click and a click on a cell of the item table.

#include "controls/tabletwinsnm.h"
#include "editors/common/editorpage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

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

// Types into a header field as a user does: a click would open a picker,
// so the focus comes by the keyboard; Tab leaves the field.
inline void typeInto(CEditorPage &p, int id, const QString &text)
{
    auto *edit = p.itemAs<QLineEdit>(id);
    QVERIFY(edit);
    edit->setFocus();
    edit->selectAll();
    typeText(edit, text);
    press(edit, Qt::Key_Tab);
}

inline void clickButton(CEditorPage &p, int id)
{
    auto *b = p.itemAs<QAbstractButton>(id);
    QVERIFY(b);
    QVERIFY(b->isEnabled());
    b->click();
    QCoreApplication::sendPostedEvents();
}
