// The editor pages' hooks as the program installs them at start-up: their
// buttons are live, and the subject button opens the kind's phrase picker
// and puts the picked phrase in the field.

#include "app/helper_app.h"

#include "master/picklistdialogs.h"
#include "platform/win/controls.h"
#include "resources/ids/documenteditor.h"
#include "resources/ids/listpicker.h"

class TstEditorHooks : public QObject
{
    Q_OBJECT

private slots:
    void installedAtStartUp();
};

void TstEditorHooks::installedAtStartUp()
{
    AppFixture f;
    QVERIFY(f.start());
    CEditorPage &invoice = *f.view()->editorPage(0);
    invoice.newDocument(true, true);
    f.view()->showPage(0, true);

    for (int id : {IDC_MANAGE, IDC_PREVIEW, IDC_REMARKS, IDC_CUSTOMER_PICKER, IDC_DUE_DATE_PICKER,
                   invoice.kind().subjectPicker})
        QVERIFY2(invoice.isItemEnabled(id), qPrintable(QString::number(id)));
    QVERIFY(f.view()->editorPage(4)->isItemEnabled(IDC_CONDITIONS));
    // No cover page dialog exists yet.
    QVERIFY(!invoice.isItemEnabled(IDC_COVER));

    QFile list(getKenmeiDst());
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write(sjis::encode(QStringLiteral("保守料金")) + "\r\n" + sjis::encode(QStringLiteral("工事一式")) + "\r\n");
    list.close();

    QStringList offered;
    f.dialogs.expect<CDlgSelectKenm>([&](CDlgSelectKenm &d) {
        auto &box = *d.itemAs<CListBox>(IDC_PICK_LIST);
        for (int i = 0; i < box.GetCount(); ++i)
            offered << box.GetText(i);
        box.SetCurSel(1);
        QTest::keyClick(&box, Qt::Key_Return);
    });
    QVERIFY(invoice.pressButton(invoice.kind().subjectPicker));
    QVERIFY(f.dialogs.mismatches.isEmpty());
    QCOMPARE(offered, QStringList({"保守料金", "工事一式"}));
    QCOMPARE(f.dialogs.dialogs.last().className, QStringLiteral("CDlgSelectKenm"));
    QCOMPARE(invoice.itemText(IDC_SUBJECT), QStringLiteral("工事一式"));
}

QTEST_MAIN(TstEditorHooks)
#include "tst_editorhooks.moc"
