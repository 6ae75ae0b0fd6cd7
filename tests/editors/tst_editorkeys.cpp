// Enter and Esc on the pages of the page view, pressed where a user presses
// them: an editor page moves on to its next field with Enter and ignores
// Esc; a list page leaves both keys to its controls. No page ever hides
// itself, and nothing typed is lost.

#include "app/helper_app.h"

#include "controls/tabletwinsnm.h"
#include "editors/common/myeditnebiki.h"
#include "resources/ids/editorpagecontrols.h"

#include <QPushButton>
#include <QRadioButton>

namespace {

void press(QWidget *w, Qt::Key key)
{
    QTest::keyClick(w, key);
    QCoreApplication::sendPostedEvents();
}

// The page is still the one shown, and visible.
bool stays(AppFixture &f, int pageNo)
{
    return f.view()->currentPage() == pageNo && f.view()->page(pageNo)->isVisible();
}

void clickCell(CTableTwinSNM &t, int row, int column)
{
    QRect r;
    QVERIFY(t.GetSubItemRect(row, column, LVIR_BOUNDS, &r));
    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, r.center());
}

} // namespace

class TstEditorKeys : public QObject
{
    Q_OBJECT

    const platform::ClockSeam::Installer m_clock{[] { return QDateTime(QDate(2025, 3, 7), QTime(12, 0), Qt::UTC); }};

private slots:

    void editorPagesStay_data();
    void editorPagesStay();
    void listPagesStay();
};

void TstEditorKeys::editorPagesStay_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("invoice") << 0;
    QTest::newRow("delivery slip") << 2;
    QTest::newRow("estimate") << 4;
    QTest::newRow("statement") << 6;
    QTest::newRow("receipt") << 8;
    QTest::newRow("order") << 10;
}

void TstEditorKeys::editorPagesStay()
{
    QFETCH(int, page);
    AppFixture f;
    QVERIFY(f.start());
    f.frame()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.frame()));
    CEditorPage &p = *f.view()->editorPage(page);
    p.newDocument(true, true);
    f.view()->showPage(page, true);
    QVERIFY(stays(f, page));

    QList<int> handled;
    if (CTableTwinSNM *t = p.items().table()) {
        QWidget *edit = t->editCtrl();
        // A line with its item committed, its detail typed and still open.
        clickCell(*t, 0, 1);
        QTest::keyClicks(edit, QStringLiteral("Desk"));
        press(edit, Qt::Key_Tab);
        QTest::keyClicks(edit, QStringLiteral("oak"));
        press(edit, Qt::Key_Escape);
        QVERIFY(stays(f, page));
        QVERIFY(t->isEditing());
        QCOMPARE(t->editRow(), 1);
        QCOMPARE(t->editCtrl()->text(), QStringLiteral("oak"));
        // Enter commits the cell and moves on within the table.
        press(edit, Qt::Key_Return);
        QVERIFY(stays(f, page));
        QCOMPARE(t->model().GetCellText(1, 1), QStringLiteral("oak"));
        QVERIFY(t->isEditing());
        press(edit, Qt::Key_Escape);
        QVERIFY(stays(f, page));

        // The table itself, a pair selected and none.
        clickCell(*t, 0, 0);
        QVERIFY(!t->isEditing());
        press(t, Qt::Key_Escape);
        QVERIFY(stays(f, page));
        press(t, Qt::Key_Return);   // opens the item cell of the pair
        QVERIFY(stays(f, page));
        QVERIFY(t->isEditing());
        press(edit, Qt::Key_Escape);
        QVERIFY(stays(f, page));
        QCOMPARE(t->editCtrl()->text(), QStringLiteral("Desk"));
        QVERIFY(t->EndCellEdit());
        t->DeselectAll();
        press(t, Qt::Key_Return);
        press(t, Qt::Key_Escape);
        QVERIFY(stays(f, page));
        handled << IDC_ITEM_TABLE;

        // The discount: Enter moves on, Esc keeps the figure.
        if (auto *discount = p.itemAs<CMyEditNebiki>(IDC_DISCOUNT)) {
            QTest::mouseClick(discount, Qt::LeftButton, {}, QPoint(3, 3));
            QTest::keyClick(discount, Qt::Key_5);
            QCOMPARE(discount->text(), QStringLiteral("-5"));
            press(discount, Qt::Key_Escape);
            QVERIFY(stays(f, page));
            QVERIFY(discount->hasFocus());
            press(discount, Qt::Key_Return);
            QVERIFY(stays(f, page));
            QVERIFY(!discount->hasFocus());
            QCOMPARE(discount->text(), QStringLiteral("-5"));
            handled << IDC_DISCOUNT;
        }
        // Each tax radio keeps its choice.
        for (int id : {IDC_TAX_INCLUDED, IDC_TAX_ADDED, IDC_TAX_EXCLUDED}) {
            auto *radio = p.itemAs<QRadioButton>(id);
            if (!radio || !p.isItemShown(id))
                continue;
            const int mode = p.checkedRadio(IDC_TAX_INCLUDED);
            radio->setFocus();
            press(radio, Qt::Key_Escape);
            QVERIFY(stays(f, page));
            press(radio, Qt::Key_Return);
            QVERIFY(stays(f, page));
            QCOMPARE(p.checkedRadio(IDC_TAX_INCLUDED), mode);
            handled << id;
        }
    }

    // Every other control that takes the focus; a push button pressed with
    // Enter does its own work, so it only gets Esc.
    for (int id : p.itemIds()) {
        QWidget *w = p.item(id);
        if (handled.contains(id) || !w->isVisible() || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus)
            continue;
        w->setFocus();
        press(w, Qt::Key_Escape);
        QVERIFY2(stays(f, page), qPrintable(QStringLiteral("Esc on %1").arg(id)));
        if (!qobject_cast<QPushButton *>(w)) {
            press(w, Qt::Key_Return);
            QVERIFY2(stays(f, page), qPrintable(QStringLiteral("Enter on %1").arg(id)));
        }
    }
    // The page with no control in focus.
    p.setFocus();
    press(&p, Qt::Key_Escape);
    press(&p, Qt::Key_Return);
    QVERIFY(stays(f, page));

    // Nothing typed was lost.
    if (CTableTwinSNM *t = p.items().table()) {
        QCOMPARE(t->model().GetCellText(0, 1), QStringLiteral("Desk"));
        QCOMPARE(t->model().GetCellText(1, 1), QStringLiteral("oak"));
    }
    if (p.item(IDC_DISCOUNT))
        QCOMPARE(p.itemText(IDC_DISCOUNT), QStringLiteral("-5"));
    QVERIFY(f.boxes.boxes.isEmpty());
}

void TstEditorKeys::listPagesStay()
{
    AppFixture f;
    QVERIFY(f.start());
    f.frame()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.frame()));
    for (int page : {1, 3, 5, 7, 9, 11}) {
        f.view()->showPage(page, false);
        CDialogBase &p = *f.view()->page(page);
        QList<QWidget *> targets{&p};
        for (int id : p.itemIds())
            if (QWidget *w = p.item(id); w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus)
                targets << w;
        for (QWidget *w : std::as_const(targets)) {
            w->setFocus();
            press(w, Qt::Key_Escape);
            press(w, Qt::Key_Return);
            QVERIFY2(stays(f, page), qPrintable(QStringLiteral("page %1").arg(page)));
        }
    }
    QVERIFY(f.boxes.boxes.isEmpty());
}

QTEST_MAIN(TstEditorKeys)
#include "tst_editorkeys.moc"
