#pragma once
// What the editor page tests do as a user does: a key, text as the input
// method commits it, a header field typed and left, a click on a table cell
// or on a button.

#include "controls/tabletwinsnm.h"

#include "platform/win/dialogbase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDirIterator>
#include <QInputMethodEvent>
#include <QLineEdit>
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

// Types into a header field as a user does: a click would open a picker,
// so the focus comes by the keyboard; Tab leaves the field. The field checks
// run when the field loses the focus: the page's window is active.
inline void typeInto(CDialogBase &p, int id, const QString &text)
{
    auto *edit = p.itemAs<QLineEdit>(id);
    QVERIFY(edit);
    QApplication::setActiveWindow(p.window());
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty())
        press(edit, Qt::Key_Delete);
    else
        typeText(edit, text);
    press(edit, Qt::Key_Tab);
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

// A kind folder of the Windows fixture store (tests/data/docstore) copied
// into the data store.
inline void copyFixtureKind(const QString &dataFolder, const QString &folder)
{
    const QString from = QStringLiteral(SOLBECK_TEST_DATA "/docstore/") + folder;
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = dataFolder + u'/' + folder + file.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        QFile::remove(target);
        QVERIFY(QFile::copy(file, target));
    }
}
