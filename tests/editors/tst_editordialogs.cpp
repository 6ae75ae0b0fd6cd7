// What the editor pages open in the running program: their buttons are
// live, and the subject button opens the kind's phrase picker and puts the
// picked phrase in the field; a typed subject is registered into that
// phrase list.

#include "app/helper_app.h"

#include "editors/common/fieldedits.h"
#include "editors/common/dlginformation.h"
#include "master/dlgtokuisakiform.h"
#include "master/dlgtokuisakiregist.h"
#include "master/picklistdialogs.h"
#include "print/dlgprintviewmg.h"
#include "print/dlgprintviewpost.h"
#include "print/dlgprintviewtitle.h"
#include "platform/win/controls.h"
#include "resources/ids/dlginformation.h"
#include "resources/ids/dlgtokuisakiform.h"
#include "resources/ids/dlgtokuisakiregist.h"
#include "resources/ids/documenteditor.h"
#include "resources/ids/listpagecontrols.h"
#include "resources/ids/menu128.h"
#include "resources/ids/listpicker.h"

namespace {

QStringList entriesOf(CListBox &box)
{
    QStringList entries;
    for (int i = 0; i < box.GetCount(); ++i)
        entries << box.GetText(i);
    return entries;
}

} // namespace

class TstEditorDialogs : public QObject
{
    Q_OBJECT

private slots:
    void buttonsAreLiveAtStartUp();
    void coverButtonOpensTheCoverPreview();
    void envelopeAndListPrintOpenFromTheirButtons();
    void typedSubjectIsRegistered();
    void yearIsReachedWithTheKeyboardOnly();
};

void TstEditorDialogs::buttonsAreLiveAtStartUp()
{
    AppFixture f;
    QVERIFY(f.start());
    CEditorPage &invoice = *f.view()->editorPage(0);
    invoice.newDocument(true, true);
    f.view()->showPage(0, true);

    for (int id : {IDC_MANAGE, IDC_PREVIEW, IDC_REMARKS, IDC_CUSTOMER_PICKER, IDC_DUE_DATE_PICKER,
                   invoice.kind().commandButton(PageCommand::SubjectPicker)})
        QVERIFY2(invoice.isItemEnabled(id), qPrintable(QString::number(id)));
    QVERIFY(f.view()->editorPage(4)->isItemEnabled(IDC_CONDITIONS));
    QVERIFY(invoice.isItemEnabled(IDC_COVER));

    QFile list(getKenmeiDst());
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write(sjis::encode(QStringLiteral("保守料金")) + "\r\n" + sjis::encode(QStringLiteral("工事一式")) + "\r\n");
    list.close();

    QStringList offered;
    f.dialogs.expect<CDlgSelectKenm>([&](CDlgSelectKenm &d) {
        auto &box = *d.itemAs<CListBox>(IDC_PICK_LIST);
        offered = entriesOf(box);
        box.SetCurSel(1);
        QTest::keyClick(&box, Qt::Key_Return);
    });
    QVERIFY(invoice.pressButton(invoice.kind().commandButton(PageCommand::SubjectPicker)));
    QVERIFY(f.dialogs.mismatches.isEmpty());
    QCOMPARE(offered, QStringList({"保守料金", "工事一式"}));
    QCOMPARE(f.dialogs.dialogs.last().className, QStringLiteral("CDlgSelectKenm"));
    QCOMPARE(invoice.itemText(IDC_SUBJECT), QStringLiteral("工事一式"));
}

// 表紙 opens the cover preview of the document on the page, saved first.
void TstEditorDialogs::coverButtonOpensTheCoverPreview()
{
    AppFixture f;
    QVERIFY(f.start());
    CEditorPage &estimate = *f.view()->editorPage(editorKind(u'M').editorPage);
    estimate.newDocument(true, true);
    f.view()->showPage(editorKind(u'M').editorPage, true);
    estimate.setItemText(IDC_CUSTOMER, QStringLiteral("株式会社テスト商会"));
    QString shown;
    f.dialogs.expect<CDlgPrintViewTITLE>([&](CDlgPrintViewTITLE &d) {
        shown = d.m_strNo;
        QCOMPARE(d.page()->loadStatus(), PreviewDocument::Loaded);
        QCOMPARE(d.page()->data().doc.customer, QStringLiteral("株式会社テスト商会"));
        d.bar()->pressButton(IDCANCEL);
    });
    f.boxes.allowUnscripted();
    QVERIFY(estimate.pressButton(IDC_COVER));
    QVERIFY(f.dialogs.mismatches.isEmpty());
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown, estimate.itemText(IDC_NUMBER));
}

// The management dialog's and the customer form's 封筒印刷 open the envelope
// preview with their kind's mark, a list page's ﾌﾟﾚﾋﾞｭｰ the list print of what
// it shows; Esc or the close box closes each and leaves its opener open.
void TstEditorDialogs::envelopeAndListPrintOpenFromTheirButtons()
{
    AppFixture f;
    QVERIFY(f.start());
    f.boxes.allowUnscripted();
    const DocKind &kind = docKind(u'S');
    CEditorPage &invoice = *f.view()->editorPage(editorKind(kind.letter).editorPage);
    invoice.newDocument(true, true);
    f.view()->showPage(editorKind(kind.letter).editorPage, true);
    invoice.setItemText(IDC_CUSTOMER, QStringLiteral("株式会社テスト商会"));
    const auto escape = [](CDialogBase &d) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&d, &esc);
        QVERIFY(d.isEnded());
    };
    // The cover (its page saves the invoice first): Enter leaves it open.
    f.dialogs.expect<CDlgPrintViewTITLE>([&](CDlgPrintViewTITLE &d) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(&d, &enter);
        QVERIFY(!d.isEnded());
        escape(d);
    });
    QVERIFY(invoice.pressButton(IDC_COVER));
    QStringList envelopes;
    const auto envelope = [&](CDlgPrintViewPost &d) {
        envelopes << QString::number(d.mark) + u':' + d.address.value(2);
        escape(d);
    };
    f.dialogs.expect<CDlgInformation>([&](CDlgInformation &d) {
        QVERIFY(d.pressButton(IDC_INFO_ENVELOPE));
        QVERIFY(!d.isEnded());
        d.pressButton(IDCANCEL);
    });
    f.dialogs.expect<CDlgPrintViewPost>(envelope);
    QVERIFY(invoice.pressButton(IDC_MANAGE));

    f.dialogs.expect<CDlgTokuisakiRegist>([&](CDlgTokuisakiRegist &d) {
        QVERIFY(d.pressButton(IDC_TKREG_NEW));
        d.pressButton(IDCANCEL);
    });
    f.dialogs.expect<CDlgTokuisakiForm>([&](CDlgTokuisakiForm &d) {
        d.setItemText(IDC_TKFORM_NAME, QStringLiteral("有限会社見本"));
        QVERIFY(d.pressButton(IDC_TKFORM_ENVELOPE));
        QVERIFY(!d.isEnded());
        d.pressButton(IDCANCEL);
    });
    f.dialogs.expect<CDlgPrintViewPost>(envelope);
    f.frame()->runCommand(ID_TOKUISAKI);
    QCOMPARE(envelopes, QStringList({"0:株式会社テスト商会", "7:有限会社見本"}));

    f.view()->showPage(listKind(kind.letter).listPage, false);
    auto *list = static_cast<CListPage *>(f.view()->page(listKind(kind.letter).listPage));
    int rows = -1;
    f.dialogs.expect<CDlgPrintViewMgSNMD>([&](CDlgPrintViewMgSNMD &d) {
        rows = int(d.rows.size());
        QCloseEvent close;   // the title bar's close box
        QCoreApplication::sendEvent(&d, &close);
        QVERIFY(d.isEnded());
    });
    QVERIFY(list->pressButton(IDC_LIST_PREVIEW));
    QCOMPARE(rows, 1);
    QVERIFY(f.dialogs.mismatches.isEmpty());
    QCOMPARE(f.dialogs.pendingScripts(), 0);
}

// The subject typed on the page goes into the kind's phrase list through
// the edit's menu: appended under the file lock to a list a Windows computer
// wrote, whose bytes all stay (a cut lead byte, an empty line, a last line
// without its line end), and the picker offers it next time.
void TstEditorDialogs::typedSubjectIsRegistered()
{
    AppFixture f;
    QVERIFY(f.start());
    CEditorPage &estimate = *f.view()->editorPage(editorKind(u'M').editorPage);
    estimate.newDocument(true, true);
    f.view()->showPage(editorKind(u'M').editorPage, true);
    QFile fixture(QStringLiteral(SOLBECK_TEST_DATA "/picklists/registered.dst"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    const QByteArray windows = fixture.readAll();
    QFile list(getKenmeiMDst());
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write(windows);
    list.close();

    auto *subject = estimate.itemAs<QLineEdit>(IDC_SUBJECT);
    subject->setFocus();
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("倉庫棚～入替工事"));
    QApplication::sendEvent(subject, &typed);
    f.dialogs.menuAnswers << CPickerEdit::ID_KENM_REGIST;
    f.boxes.answer(IDOK, 2);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, subject->rect().center(),
                           subject->mapToGlobal(subject->rect().center()));
    QApplication::sendEvent(subject, &menu);
    QCOMPARE(f.boxes.captions(), QStringList({"件名の登録", "登録完了"}));
    QCOMPARE(f.boxes.texts().value(1), QStringLiteral("件名フィールドに登録しました。"));
    QVERIFY(list.open(QIODevice::ReadOnly));
    QCOMPARE(list.readAll(), windows + "\r\n" + sjis::encode(QStringLiteral("倉庫棚～入替工事")) + "\r\n");
    list.close();

    // Cancel writes nothing.
    f.boxes.clear();
    f.dialogs.menuAnswers << CPickerEdit::ID_KENM_REGIST;
    f.boxes.answer(IDCANCEL);
    QApplication::sendEvent(subject, &menu);
    QCOMPARE(f.boxes.captions(), QStringList({"件名の登録"}));
    QVERIFY(list.open(QIODevice::ReadOnly));
    QVERIFY(list.readAll().endsWith(sjis::encode(QStringLiteral("倉庫棚～入替工事")) + "\r\n"));
    list.close();

    // The picker offers it after the Windows computer's entries.
    QStringList offered;
    f.dialogs.expect<CDlgSelectKenm>([&](CDlgSelectKenm &d) {
        offered = entriesOf(*d.itemAs<CListBox>(IDC_PICK_LIST));
        d.pressButton(IDCANCEL);
    });
    QVERIFY(estimate.pressButton(estimate.kind().commandButton(PageCommand::SubjectPicker)));
    QCOMPARE(offered.size(), 6);
    QCOMPARE(offered.last(), QStringLiteral("倉庫棚～入替工事"));
    QCOMPARE(offered.at(4), QStringLiteral("年間保守契約（～３月）"));
}

// The year takes no click: a click leaves the focus where it was, Tab
// reaches it.
void TstEditorDialogs::yearIsReachedWithTheKeyboardOnly()
{
    AppFixture f;
    QVERIFY(f.start());
    f.frame()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.frame()));
    int pages = 0;
    for (const DocKind &kind : docKinds()) {
        CEditorPage *p = f.view()->editorPage(editorKind(kind.letter).editorPage);
        auto *year = p ? p->itemAs<QLineEdit>(IDC_YEAR) : nullptr;
        if (!year || !p->isItemShown(IDC_YEAR))
            continue;
        ++pages;
        p->newDocument(true, true);
        f.view()->showPage(editorKind(kind.letter).editorPage, true);
        QCOMPARE(year->focusPolicy(), Qt::TabFocus);
        QWidget *customer = p->item(IDC_CUSTOMER);
        QVERIFY(customer);
        customer->setFocus();
        QTest::mouseClick(year, Qt::LeftButton, {}, QPoint(3, 3));
        QVERIFY2(customer->hasFocus(), qPrintable(QString(kind.letter)));
    }
    QVERIFY(pages > 0);
}

QTEST_MAIN(TstEditorDialogs)
#include "tst_editordialogs.moc"
