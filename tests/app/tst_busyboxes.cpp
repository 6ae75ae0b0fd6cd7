// CDlgJob lists the working computers or who holds which document.
#include "app/busyboxes.h"
#include "controls/buttons.h"

#include "testsupport.h"

#include "platform/win/controls.h"
#include "platform/win/dialogseam.h"
#include "resources/ids/dlgjob.h"

#include <QScrollBar>
#include <QtTest>

// Runs the list dialog modally without a parent window and checks what it shows for each mode
// letter and how it follows a resize. A test first hands a lambda to ScriptedDialogs, then calls
// DoModal; the lambda works on the live controls and ends the dialog by pressing its cancel
// button. Values copied out of the lambda are compared after DoModal has returned.
class TstBusyBoxes : public QObject
{
    Q_OBJECT
private slots:
    void jobModes_data();
    void jobModes();
    void jobKeepsItsMarginsWhenResized();
};

void TstBusyBoxes::jobModes_data()
{
    QTest::addColumn<char>("mode");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QColor>("background");
    // Given out of order on purpose: the list has to show PC1, PC2, PC3, and the count line has to
    // say 3.
    QTest::newRow("computers, sorted") << 'D' << QStringList{"PC3", "PC1", "PC2"} << "作業コンピュータ一覧"
                                       << "作業しているコンピュータは、3台です" << QColor(255, 200, 255);
    QTest::newRow("invoices, none") << 'S' << QStringList{} << "書類作業者一覧" << "請求書の作業者は、0 名です"
                                    << QColor(250, 230, 130);
    QTest::newRow("statements") << 'E' << QStringList{"No.D25-0101-01   PC2"} << "書類作業者一覧"
                                << "明細書の作業者は、1 名です" << QColor(250, 230, 130);
    QTest::newRow("orders") << 'O' << QStringList{"No.C25-0101-02   PC4", "No.C25-0101-01   PC2"} << "書類作業者一覧"
                            << "注文書の作業者は、2 名です" << QColor(250, 230, 130);
    // A letter outside D, S, E and O takes the documents' caption and colour, but its count line
    // names no document before の.
    QTest::newRow("another letter") << 'X' << QStringList{"a"} << "書類作業者一覧" << "の作業者は、1 名です"
                                    << QColor(250, 230, 130);
}

void TstBusyBoxes::jobModes()
{
    QFETCH(char, mode);
    QFETCH(QStringList, entries);
    QFETCH(QString, caption);
    QFETCH(QString, count);
    QFETCH(QColor, background);
    platform::ScriptedDialogs dialogs;
    QStringList listed;
    QString countLine, folderLine;
    QColor colour;
    CSXButton *close = nullptr;
    // The lambda captures by reference, so these locals must be declared before it and outlive
    // DoModal.
    dialogs.add([&](CDialogBase &d) {
        countLine = d.itemText(IDC_JOB_COUNT);
        folderLine = d.itemText(IDC_JOB_FOLDER);
        colour = d.backgroundColor();
        auto *list = d.itemAs<CListBox>(IDC_JOB_LIST);
        for (int i = 0; i < list->GetCount(); ++i)
            listed << list->GetText(i);
        close = d.itemAs<CSXButton>(IDCANCEL);
        QVERIFY(close && close->imageSize() == QSize(12, 14));
        d.pressButton(IDCANCEL);
    });
    // The dialog is a temporary, gone after this statement; the checks below use only copied
    // values and the recorded caption.
    QCOMPARE(CDlgJob(nullptr, entries, mode).DoModal(), int(IDCANCEL));
    QCOMPARE(dialogs.dialogs.first().caption, caption);
    QCOMPARE(countLine, count);
    QStringList sorted = entries;
    sorted.sort();
    QCOMPARE(listed, sorted);
    QCOMPARE(colour, background);
    // Without a main window there is no status pane to ask.
    QCOMPARE(folderLine, QStringLiteral("個人フォルダ参照"));
}

void TstBusyBoxes::jobKeepsItsMarginsWhenResized()
{
    platform::ScriptedDialogs dialogs;
    // Sixty full-width characters keep the second entry wider than the list even after the resize
    // adds 120.
    const QStringList entries = {QStringLiteral("No.S25-0101-01   PC2"),
                                 QStringLiteral("No.S25-0101-02   ") + QString(60, u'長')};
    dialogs.add([&](CDialogBase &d) {
        d.show();
        const QRect list = d.itemRect(IDC_JOB_LIST);
        const QRect close = d.itemRect(IDCANCEL);
        d.resize(d.width() + 120, d.height() + 60);
        // Pending resize and layout events have to run before the new rectangles are read.
        QCoreApplication::processEvents();
        // The list keeps its top left corner and grows by 120 by 60, while the button keeps its
        // size and moves by the same amounts.
        QCOMPARE(d.itemRect(IDC_JOB_LIST), list.adjusted(0, 0, 120, 60));
        QCOMPARE(d.itemRect(IDCANCEL), close.translated(120, 60));
        // The widest entry can be scrolled into view.
        auto *l = d.itemAs<CListBox>(IDC_JOB_LIST);
        QVERIFY(l->horizontalScrollBar()->maximum() > 0);
        d.pressButton(IDCANCEL);
    });
    CDlgJob(nullptr, entries, 'S').DoModal();
    QCOMPARE(dialogs.dialogs.first().result, int(IDCANCEL));
}

QTEST_MAIN(TstBusyBoxes)
#include "tst_busyboxes.moc"
