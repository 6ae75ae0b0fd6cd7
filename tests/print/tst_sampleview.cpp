// The sample view of the basic settings: it changes only the seal choice and
// the frame switch of the settings page's values, zooms without storing it,
// and draws the sample page.
#include "print/dlgprintviewts.h"

#include "store/helper_store.h"
#include "testsupport.h"

#include "platform/win/dialogseam.h"
#include "resources/ids/printviewbarre.h"

// Opens the sample view through runSampleView on lists owned by the test and drives its bar from a
// queued script. The view works on the caller's setting list, so its effect is read from that list
// after the call returns. One test compares values and page images before and after the clicks,
// the other the page sizes and the stored zoom.
class TestSampleView : public QObject
{
    Q_OBJECT
private slots:
    void sealAndFramesChangeThePagesValues();
    void zoomAlternatesAndIsNotStored();
};

namespace {
QStringList companyLines()
{
    return {QStringLiteral("株式会社サンプル商事"), QStringLiteral("〒150-0001 東京都渋谷区神宮前1-2-3"),
            QStringLiteral("TEL 03-1234-5678"), QString(), QString(), QString(), QString(), QString()};
}
} // namespace

void TestSampleView::sealAndFramesChangeThePagesValues()
{
    TestStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    QStringList lines = companyLines();
    // Entry 5 is the seal choice, here "2", and entry 9 the frame switch, here "1". The other
    // entries must come back as they were.
    QStringList setting{"1", "0", "0", "1,0,0,0,0,0,0,0", "0", "2", "0", "0", "0", "1"};
    const QStringList before = setting;
    QImage withFrames, withoutFrames;
    dialogs.expect<CDlgPrintViewTs>([&](CDlgPrintViewTs &v) {
        QCOMPARE(v.caption(), QStringLiteral("プレビュー"));
        QCOMPARE(v.bar()->checkedRadio(IDC_PREVIEW_SEAL_NONE), 2);   // 印B
        QCOMPARE(v.bar()->isChecked(IDC_PREVIEW_FRAMES), 1);
        for (int id : {IDC_PREVIEW_ORIGINAL, IDC_PREVIEW_COPY, IDC_PREVIEW_BAR_BLANK})
            QVERIFY(!v.bar()->isItemShown(id));
        v.show();
        // The size is fixed before both grabs, so the two images don't differ through a resize.
        v.resize(1000, 1000);
        withFrames = v.pageWindow()->grabPage();
        QVERIFY(v.bar()->pressButton(IDC_PREVIEW_SEAL_NONE));
        QVERIFY(v.bar()->pressButton(IDC_PREVIEW_FRAMES));
        withoutFrames = v.pageWindow()->grabPage();
        // Cancelling doesn't undo the clicks: both changes are expected in the list afterwards.
        QVERIFY(v.bar()->pressButton(IDCANCEL));
    });
    runSampleView(nullptr, lines, setting);
    QCOMPARE(setting.at(5), QStringLiteral("0"));
    QCOMPARE(setting.at(9), QStringLiteral("0"));
    for (int i : {0, 1, 2, 3, 4, 6, 7, 8})
        QCOMPARE(setting.at(i), before.at(i));
    QCOMPARE(lines, companyLines());
    QVERIFY(withFrames != withoutFrames);
    QCOMPARE(withFrames.pixelColor(30, 30), QColor(Qt::white));
    QVERIFY(boxes.boxes.isEmpty());
    QVERIFY(dialogs.printRequests.isEmpty());
}

void TestSampleView::zoomAlternatesAndIsNotStored()
{
    TestStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    // A stored zoom of 0.75 that the view must neither open with nor overwrite.
    WriteProfileString(kSecSet, QStringLiteral("PrintView"), QStringLiteral("0.750000"));
    QStringList lines = companyLines();
    // Ten empty entries: the view also has to open when no setting has a value.
    QStringList setting(10);
    QList<QSize> sizes;
    dialogs.expect<CDlgPrintViewTs>([&](CDlgPrintViewTs &v) {
        sizes << v.pageWindow()->pageSize();
        v.bar()->pressButton(IDC_PREVIEW_ZOOM);
        sizes << v.pageWindow()->pageSize();
        v.bar()->pressButton(IDC_PREVIEW_ZOOM);
        sizes << v.pageWindow()->pageSize();
    });
    runSampleView(nullptr, lines, setting);
    // It opens at full size, the first press gives 820 x 0.75 = 615 by 1240 x 0.75 = 930, and the
    // second returns to full size.
    QCOMPARE(sizes, (QList<QSize>{QSize(820, 1240), QSize(615, 930), QSize(820, 1240)}));
    QCOMPARE(GetProfileString(kSecSet, QStringLiteral("PrintView")), QStringLiteral("0.750000"));
    QVERIFY(boxes.boxes.isEmpty());
}

QTEST_MAIN(TestSampleView)
#include "tst_sampleview.moc"
