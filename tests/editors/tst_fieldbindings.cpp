// The editors' binding table over every kind: each row binds a field of the
// kind's column table to a control of the kind's page, and on a submitted or
// held page every control the table names refuses what a user does to it.

#include "helper_storedpage.h"

#include "editors/common/fieldbindings.h"
#include "resources/ids/dlgdetailex.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

const QDateTime kNow(QDate(2026, 12, 15), QTime(3, 0), Qt::UTC);

} // namespace

class TstFieldBindings : public QObject
{
    Q_OBJECT

    const platform::ClockSeam::Installer m_clock{[] { return kNow; }};

private slots:
    void everyBoundControlIsLockedOnALockedPage_data();
    void everyBoundControlIsLockedOnALockedPage();
};

void TstFieldBindings::everyBoundControlIsLockedOnALockedPage_data()
{
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<int>("state");
    for (const DocKind &kind : docKinds()) {
        QTest::addRow("%s submitted", qPrintable(kind.name)) << kind.letter << int(StoredState::Submitted);
        QTest::addRow("%s held", qPrintable(kind.name)) << kind.letter << int(StoredState::Held);
    }
}

// An edit is read-only; a click on a radio or check box and another entry
// of a combo box are undone; a disabled control takes nothing anyway. The
// statement's reference kind alone stays usable: its part says why it
// cannot change, and the save refuses what changed.
void TstFieldBindings::everyBoundControlIsLockedOnALockedPage()
{
    QFETCH(QChar, letter);
    QFETCH(int, state);
    AppFixture f;
    QVERIFY(f.start());
    // The reference kind says why it cannot change: its box is answered.
    f.boxes.allowUnscripted();
    CEditorPage *p = openStored(f, letter, StoredState(state));
    QVERIFY(p);
    QApplication::setActiveWindow(p->window());
    const DocKind &kind = docKind(letter);
    int tried = 0;
    for (const FieldBinding &b : fieldBindings(kind.layout)) {
        const DocColumnField *field = docField(kind, {b.field, b.index});
        QWidget *w = p->item(b.control);
        if (!field || !w)
            continue;
        const QByteArray what = QStringLiteral("%1 %2").arg(field->name).arg(b.control).toUtf8();
        if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            QVERIFY2(edit->isReadOnly(), what);
        } else if (auto *lines = qobject_cast<QPlainTextEdit *>(w)) {
            QVERIFY2(lines->isReadOnly(), what);
        } else if (auto *radio = qobject_cast<QRadioButton *>(w)) {
            const int before = p->checkedRadio(b.control);
            for (QAbstractButton *other : radio->group()->buttons()) {
                if (!other->isEnabled() || other->isChecked())
                    continue;
                other->click();
                QCoreApplication::sendPostedEvents();
                QVERIFY2(p->checkedRadio(b.control) == before, what);
                ++tried;
            }
        } else if (auto *check = qobject_cast<QCheckBox *>(w)) {
            const bool before = check->isChecked();
            if (check->isEnabled()) {
                check->click();
                QCoreApplication::sendPostedEvents();
                QVERIFY2(check->isChecked() == before, what);
                ++tried;
            }
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            const QString before = combo->currentText();
            if (combo->isEnabled()) {
                combo->setFocus();
                press(combo, combo->currentIndex() + 1 < combo->count() ? Qt::Key_Down : Qt::Key_Up);
                const bool usable = b.field == DocField::ReferenceKind;
                QVERIFY2((combo->currentText() == before) != usable, what);
                ++tried;
            }
        }
        if (b.field != DocField::ReferenceKind) {
            QVERIFY(p->updateData(true));
            QVERIFY2(docText(p->working(), *field) == docText(p->baseline(), *field), what);
        }
    }
    QVERIFY(tried > 0);
    QVERIFY(!p->isModified());
}

QTEST_MAIN(TstFieldBindings)
#include "tst_fieldbindings.moc"
