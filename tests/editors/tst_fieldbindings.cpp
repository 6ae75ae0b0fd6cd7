// The editors' binding table over every kind: each row binds a field of the
// kind's column table to a control of the kind's page, and on a submitted or
// held page every control the table names refuses what a user does to it.

#include "helper_storedpage.h"

#include "editors/common/fieldbindings.h"
#include "resources/ids/dlgdetailex.h"
#include "resources/ids/dlgreceiptex.h"
#include "resources/ids/documenteditor.h"
#include "resources/ids/menu128.h"

#include <QButtonGroup>
#include <QClipboard>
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
    void everyRowOfEveryKindBinds();
    void aRowThatCannotBindIsRefusedByName();
    void everyBoundControlIsLockedOnALockedPage_data();
    void everyBoundControlIsLockedOnALockedPage();
    void controlCharacterPastedIntoTheSubjectIsNeverStored_data();
    void controlCharacterPastedIntoTheSubjectIsNeverStored();
};

void TstFieldBindings::everyRowOfEveryKindBinds()
{
    for (const DocKind &kind : docKinds())
        QVERIFY2(bindingProblems(kind).isEmpty(), qPrintable(bindingProblems(kind).join(u'\n')));
}

// A number in an edit, a text in a radio, a list entry in a combo box, a
// ManageInfo slot, a control the page's template lacks: each is refused,
// naming the kind, the field and the control; the rows that bind pass.
void TstFieldBindings::aRowThatCannotBindIsRefusedByName()
{
    using F = DocField;
    resources::DialogTemplate invoice, statement, receipt;
    QString error;
    QVERIFY(resources::loadDialogTemplate(editorKind(u'S').editorTemplate, &invoice, &error));
    QVERIFY(resources::loadDialogTemplate(editorKind(u'D').editorTemplate, &statement, &error));
    QVERIFY(resources::loadDialogTemplate(editorKind(u'R').editorTemplate, &receipt, &error));
    QCOMPARE(bindingProblems(docKind(u'S'),
                             {{F::Customer, -1, IDC_CUSTOMER}, {F::TaxMode, -1, IDC_CUSTOMER},
                              {F::Subject, -1, IDC_TAX_INCLUDED}, {F::DueDate, -1, 4711}},
                             invoice),
             QStringList({"請求書 税区分 -> control 1019 (edit): it cannot show a number",
                          "請求書 件名 -> control 1021 (radio): it cannot show a text",
                          "請求書 支払期限 -> control 4711: template 142 has no such control"}));
    QCOMPARE(bindingProblems(docKind(u'R'), {{F::Breakdown, 2, IDC_RECEIPT_WAREKI}}, receipt),
             QStringList({"領収書 内訳 2 -> control 1217 (radio): it cannot show an entry of a list"}));
    QCOMPARE(bindingProblems(docKind(u'D'), {{F::Manage, -1, IDC_DETAIL_KIND}}, statement),
             QStringList({"明細書 提出 1 -> control 1246 (combobox): it cannot show a ManageInfo slot, which "
                          "shows through the management labels"}));
}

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

void TstFieldBindings::controlCharacterPastedIntoTheSubjectIsNeverStored_data()
{
    QTest::addColumn<QChar>("control");
    for (char16_t c = 0; c <= 0x7F; c = c == 0x1F ? 0x7F : c + 1) {
        if (c != u'\t' && c != u'\r' && c != u'\n')
            QTest::addRow("0x%02X", unsigned(c)) << QChar(c);
    }
}

// A control character pasted into an invoice's 件名 is taken out as it
// comes, with a word; the saved index holds the subject without it.
void TstFieldBindings::controlCharacterPastedIntoTheSubjectIsNeverStored()
{
    QFETCH(QChar, control);
    AppFixture f;
    QVERIFY(f.start());
    // 新規作成 of an invoice, which numbers it.
    QVERIFY(f.frame()->commandMenu()->trigger(ID_SEIKYU_NEW));
    QCoreApplication::sendPostedEvents();
    CEditorPage *p = f.view()->editorPage(editorKind(u'S').editorPage);
    QVERIFY(p);
    typeInto(*p, IDC_CUSTOMER, QStringLiteral("山田商店"));
    auto *subject = p->itemAs<QLineEdit>(IDC_SUBJECT);
    QVERIFY(subject);
    QApplication::setActiveWindow(p->window());
    subject->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("事務所") + control + QStringLiteral("改装"));
    f.boxes.answer(IDOK);
    subject->paste();
    QCOMPARE(f.boxes.texts(), QStringList{sjis::rejectedMessage(QString(control))});
    QCOMPARE(subject->text(), QStringLiteral("事務所改装"));
    f.boxes.clear();

    f.boxes.answer(IDOK);   // the first save's question
    clickButton(*p, IDC_SAVE);
    QVERIFY(!p->isModified());
    QByteArray index;
    QDirIterator it(docKindFolder(docKind(u'S')), {QStringLiteral("*.inx")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        index += file.readAll();
    }
    QVERIFY(index.contains(sjis::encode(QStringLiteral("\t事務所改装\t"))));
    QVERIFY(!index.contains(char(control.unicode())));
}

#include "tst_fieldbindings.moc"
