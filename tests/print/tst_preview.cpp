// The document preview: what it shows of a stored document (or why it
// shows none), its paging, zoom, copy mark, cover check, wheel and keys.
#include "print/dlgprintviewsnmd.h"

#include "helper_preview.h"

#include "platform/win/controls.h"

#include <QDir>
#include <QKeyEvent>
#include <QWheelEvent>

// Drives the print preview through scripted runs and checks what it shows, stores and returns. A
// test sets up a PreviewStore with scripted message boxes and dialogs, then hands runPreview a
// script that acts on the open preview; recorded boxes and collected values are compared once the
// run is over. Qt Test calls a slot ending in _data first and then runs its partner once per row,
// so the two names must stay paired. Values written to the profile outlive a single preview, and
// the zoom and cover tests depend on that by opening a second one in the same test.
class TestPreview : public QObject
{
    Q_OBJECT
private slots:
    void pagingThroughTheDocument_data();
    void pagingThroughTheDocument();
    void zoomIsKeptInTheProfile();
    void copyMarkAndCoverCheck();
    void documentThatCannotBeShownIsRefused_data();
    void documentThatCannotBeShownIsRefused();
    void unreadableItemFileInThePreviewsWords();
    void wheelScrollsThePage();
    void keysCloseOrKeepThePreview();
    void pageShowsTheStoredDocument();
};

void TestPreview::pagingThroughTheDocument_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("pages");
    // addColumn<int> needs rows of exactly that type, so the enum values are converted to int here
    // and turned back into PrintDirection by the test.
    const int yoko = int(PrintDirection::Yoko), yoko1 = int(PrintDirection::Yoko1), tate = int(PrintDirection::Tate);
    // The rows sit on both sides of a page break. For Yoko the first page takes 8 items and the
    // second 15, so 8 + 15 = 23 still makes two pages and item 24 opens a third.
    QTest::newRow("Yoko 8") << yoko << 8 << 1;
    QTest::newRow("Yoko 9") << yoko << 9 << 2;
    QTest::newRow("Yoko 23") << yoko << 23 << 2;
    QTest::newRow("Yoko 24") << yoko << 24 << 3;
    // For Yoko1 and Tate the break between the second and third page is pinned from both sides
    // (32/33 and 39/40), while for the first page only a count that still fits is given.
    QTest::newRow("Yoko1 11") << yoko1 << 11 << 1;
    QTest::newRow("Yoko1 32") << yoko1 << 32 << 2;
    QTest::newRow("Yoko1 33") << yoko1 << 33 << 3;
    QTest::newRow("Tate 16") << tate << 16 << 1;
    QTest::newRow("Tate 39") << tate << 39 << 2;
    QTest::newRow("Tate 40") << tate << 40 << 3;
    // A document without items still has one page, so the label reads 1/1 and never 1/0.
    QTest::newRow("no items") << tate << 0 << 1;
}

void TestPreview::pagingThroughTheDocument()
{
    QFETCH(int, direction);
    QFETCH(int, items);
    QFETCH(int, pages);
    PreviewStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    const QString no = store.store(u'S', PrintDirection(direction), sample::items(items));

    QStringList labels;
    QList<int> shown;
    // With 3 pages the script collects 1 for the step up at the start, then 2, 3, 3, 3 for the
    // four steps down, then 2 for the step back. The labels gathered are 1/3, 1/3 and 3/3.
    runPreview(dialogs, PreviewStore::request(u'S', no), [&](CDlgPrintViewSNMD &d) {
        auto *spin = d.bar()->itemAs<CSpinButtonCtrl>(IDC_PREVIEW_PAGE_SPIN);
        QVERIFY(spin);
        const auto label = [&] { return d.bar()->itemText(IDC_PREVIEW_PAGE_LABEL); };
        labels << label();
        // The upper arrow is the previous page: at the first page it stays.
        spin->step(true);
        shown << d.page()->currentPage();
        labels << label();
        // One step more than there are pages, so at least two steps hit the end of the document
        // and show that the number stays there instead of wrapping or running on.
        for (int i = 0; i < pages + 1; ++i) {
            spin->step(false);
            shown << d.page()->currentPage();
        }
        labels << label();
        QCOMPARE(d.bar()->itemText(IDC_PREVIEW_PAGE), QString::number(pages));
        spin->step(true);
        shown << d.page()->currentPage();
    });
    QCOMPARE(labels.first(), QStringLiteral("1/%1").arg(pages));
    QCOMPARE(labels.at(1), QStringLiteral("1/%1").arg(pages));
    // arg() replaces both %1 markers with the same number, which gives 3/3 for three pages.
    QCOMPARE(labels.last(), QStringLiteral("%1/%1").arg(pages));
    QCOMPARE(shown.first(), 1);
    // Beyond the last page nothing changes; then one page back.
    QCOMPARE(shown.at(shown.size() - 2), pages);
    // A one-page document has no page to go back to, hence the lower bound of 1.
    QCOMPARE(shown.last(), std::max(1, pages - 1));
    QVERIFY(boxes.boxes.isEmpty());
}

void TestPreview::zoomIsKeptInTheProfile()
{
    PreviewStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    const QString no = store.store(u'M', PrintDirection::Yoko, sample::items(3));
    // The zoom is not stored yet, which is the state in which the first preview has to open at
    // base zoom.
    QCOMPARE(GetProfileString(kSecSet, QStringLiteral("PrintView")), QString());

    QSize before, after;
    runPreview(dialogs, PreviewStore::request(u'M', no), [&](CDlgPrintViewSNMD &d) {
        before = d.page()->pageSize();
        QVERIFY(d.page()->atBaseZoom());
        QCOMPARE(d.page()->deviceScale(), 6.0);
        // The button switches between two zooms. Going to 0.75 turns 1140 x 860 into 855 x 645,
        // while the device scale grows from 6 to 8 (6 / 0.75): it moves against the page size.
        d.bar()->pressButton(IDC_PREVIEW_ZOOM);
        after = d.page()->pageSize();
        QCOMPARE(d.page()->deviceScale(), 8.0);
        QCOMPARE(d.page()->fontScale(), 7.8);
    });
    QCOMPARE(before, QSize(1140, 860));
    QCOMPARE(after, QSize(855, 645));
    // The factor is stored as text with six decimals, so a change of number format would break
    // this comparison even if the zoom itself stayed right.
    QCOMPARE(GetProfileString(kSecSet, QStringLiteral("PrintView")), QStringLiteral("0.750000"));

    // The next preview on this computer opens at that zoom; a portrait page.
    const QString tate = store.store(u'S', PrintDirection::Tate, sample::items(3));
    runPreview(dialogs, PreviewStore::request(u'S', tate), [&](CDlgPrintViewSNMD &d) {
        // 840 x 1200 times 0.75. The zoom was stored by a preview of kind M and is applied to kind
        // S, so it is shared between kinds.
        QCOMPARE(d.page()->pageSize(), QSize(630, 900));
        d.bar()->pressButton(IDC_PREVIEW_ZOOM);
        QCOMPARE(d.page()->pageSize(), QSize(840, 1200));
    });
    QCOMPARE(GetProfileString(kSecSet, QStringLiteral("PrintView")), QStringLiteral("1.000000"));
    QVERIFY(boxes.boxes.isEmpty());
}

void TestPreview::copyMarkAndCoverCheck()
{
    PreviewStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    // The text 提出済 in column 16 of the stored row marks the document as submitted, and its preview
    // then opens on the copy instead of the original.
    const QString submitted = store.store(u'N', PrintDirection::Yoko, sample::items(2),
                                          [](QStringList &row) { row[16] = QStringLiteral("提出済 /紙 /表紙なし"); });
    runPreview(dialogs, PreviewStore::request(u'N', submitted), [&](CDlgPrintViewSNMD &d) {
        QCOMPARE(d.bar()->checkedRadio(IDC_PREVIEW_ORIGINAL), 1);   // 控
        QCOMPARE(d.page()->copyFlag(), 1);
        // The preselected mark is only a starting value: the user can still switch a submitted
        // document back to the original.
        QVERIFY(d.bar()->pressButton(IDC_PREVIEW_ORIGINAL));
        QCOMPARE(d.page()->copyFlag(), 0);
        QCOMPARE(d.bar()->isChecked(IDC_PREVIEW_COVER), 0);
        QVERIFY(d.bar()->pressButton(IDC_PREVIEW_COVER));
        QCOMPARE(GetProfileInt(kSecKenin, QStringLiteral("TchkN"), -1), 1);
        QVERIFY(d.bar()->pressButton(IDC_PREVIEW_COVER));
        QCOMPARE(GetProfileInt(kSecKenin, QStringLiteral("TchkN"), -1), 0);
        // Third press: the check goes 1, 0, 1 and is left on, which the second preview below
        // relies on when it expects the cover check to be set.
        QVERIFY(d.bar()->pressButton(IDC_PREVIEW_COVER));
    });
    // Column 16 is left as the store fills it, so without the submitted mark this document opens
    // on the original.
    const QString open = store.store(u'N', PrintDirection::Yoko, sample::items(2),
                                     [](QStringList &row) { row[1] = QStringLiteral("N26-031502"); });
    runPreview(dialogs, PreviewStore::request(u'N', open), [&](CDlgPrintViewSNMD &d) {
        QCOMPARE(d.bar()->checkedRadio(IDC_PREVIEW_ORIGINAL), 0);   // 正
        QCOMPARE(d.bar()->isChecked(IDC_PREVIEW_COVER), 1);          // as left by the last preview
        QVERIFY(d.bar()->isItemShown(IDC_PREVIEW_SEALS));
        QCOMPARE(d.bar()->itemText(IDC_PREVIEW_PRINT), QStringLiteral("印刷実行（A4サイズ）"));
    });
    QVERIFY(boxes.boxes.isEmpty());
}

void TestPreview::documentThatCannotBeShownIsRefused_data()
{
    // The columns fix the types the rows must supply: letters are wrapped in QChar for that
    // reason, while plain string literals are converted from UTF-8 to QString by Qt Test.
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<QString>("text");
    QTest::newRow("row missing") << QChar(u'S') << "S26-999999" << false
                                 << "請求書 No S26-999999 は、保存されていません。\nプレビュー出来ません。";
    // An empty number is put into the message as it is, which leaves two spaces between No and は.
    QTest::newRow("no number") << QChar(u'M') << "" << false
                               << "見積書 No  は、保存されていません。\nプレビュー出来ません。";
    QTest::newRow("index lock not taken")
        << QChar(u'O') << "C26-031501" << true
        << "他のコンピュータが注文書の年度データを処理中です。\nしばらくしてから、もう一度プレビューして下さい。";
    // Nothing is stored for this row either, yet the text is not the one for a missing document:
    // the kind is what gets it refused.
    QTest::newRow("kind without a document page") << QChar(u'R') << "R26-031501" << false << "フラグがありません！";
}

void TestPreview::documentThatCannotBeShownIsRefused()
{
    QFETCH(QChar, letter);
    QFETCH(QString, number);
    QFETCH(bool, busy);
    QFETCH(QString, text);
    PreviewStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    // The document is stored before its index is held, so the message has to come from the lock
    // and not from an empty store.
    if (busy) {
        store.store(letter, PrintDirection::Yoko, sample::items(2));
        store.holdIndex(letter);
    }
    boxes.answer(IDOK);
    // Set only by the script, which runs inside an open preview; if it is still false afterwards,
    // no preview was opened.
    bool ran = false;
    const int result = runPreview(dialogs, PreviewStore::request(letter, number),
                                  [&](CDlgPrintViewSNMD &) { ran = true; });
    // The message, and no page that could be printed or exported.
    QVERIFY(!ran);
    QCOMPARE(result, int(IDCANCEL));
    QCOMPARE(boxes.texts(), QStringList{text});
    QVERIFY(dialogs.printRequests.isEmpty());
    QVERIFY(dialogs.fileRequests.isEmpty());
}

// The store's load with the preview's texts: an item file that is there but
// cannot be read is told with the preview's caption, and nothing is shown.
void TestPreview::unreadableItemFileInThePreviewsWords()
{
    PreviewStore store;
    const QString no = store.store(u'S', PrintDirection::Yoko, sample::items(2));
    const QString itemPath = docItemPath(docKind(u'S'), QStringLiteral("2026"), no);
    // The removal has to succeed, which also proves that the path built here is the file the store
    // wrote. A folder then takes its place: the path exists but cannot be opened as a file, even
    // by root, whom permission bits would not stop.
    QVERIFY(QFile::remove(itemPath));
    QVERIFY(QDir().mkpath(itemPath));
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    boxes.answer(IDOK);
    bool ran = false;
    const int result =
        runPreview(dialogs, PreviewStore::request(u'S', no), [&](CDlgPrintViewSNMD &) { ran = true; });
    QVERIFY(!ran);
    QCOMPARE(result, int(IDCANCEL));
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("請求書IDファイルの読み出しが出来ません。\n->") + itemPath});
    QCOMPARE(boxes.captions(), QStringList{QStringLiteral("プレビュー")});
}

void TestPreview::wheelScrollsThePage()
{
    PreviewStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    const QString no = store.store(u'S', PrintDirection::Tate, sample::items(3));
    runPreview(dialogs, PreviewStore::request(u'S', no), [&](CDlgPrintViewSNMD &d) {
        CPreviewPageWnd *page = d.pageWindow();
        // Shown before it is resized: Qt delivers a resize event to a visible widget at once but
        // holds it back for a hidden one, and the scroll ranges checked below depend on the new
        // size.
        d.show();
        // A window lower than the page: the wheel scrolls down a line per notch.
        d.resize(1200, 700);
        QVERIFY(page->clientSize().height() < page->pageSize().height());
        QVERIFY(page->verticalBarShown());
        const auto wheel = [&](int delta) {
            // The fourth argument is the angle in eighths of a degree, where 120 is one notch of a
            // common wheel. The pixel delta stays empty, and sendEvent returns only after the
            // event was handled, so the position can be read right away.
            QWheelEvent e(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(&d, &e);   // the frame hands it to the page window
        };
        wheel(-120);
        QCOMPARE(page->scrollY(), 40);
        // Two half notches add up to one line of 40, so fine-stepping wheels must not lose their
        // small deltas.
        wheel(-60);
        wheel(-60);
        QCOMPARE(page->scrollY(), 80);
        wheel(240);
        QCOMPARE(page->scrollY(), 0);
        // The furthest position is page height minus window height. Another line down from there
        // must not move the page.
        page->vScroll(CPreviewPageWnd::Bottom);
        QCOMPARE(page->scrollY(), page->pageSize().height() - page->clientSize().height());
        page->vScroll(CPreviewPageWnd::LineDown);
        QCOMPARE(page->scrollY(), page->pageSize().height() - page->clientSize().height());

        // A window taller than the page but narrower: the wheel goes sideways.
        d.resize(500, 1400);
        QCOMPARE(page->scrollY(), 0);
        QVERIFY(!page->verticalBarShown());
        QVERIFY(page->horizontalBarShown());
        wheel(-120);
        QCOMPARE(page->scrollX(), 30);
        QCOMPARE(page->scrollY(), 0);

        // Paging starts the next page at its top.
        page->vScroll(CPreviewPageWnd::LineDown);
        d.resize(1200, 700);
        page->vScroll(CPreviewPageWnd::PageDown);
        QCOMPARE(page->scrollY(), 40);
    });
    QVERIFY(boxes.boxes.isEmpty());
}

void TestPreview::keysCloseOrKeepThePreview()
{
    PreviewStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    // Twelve items make two pages in this layout (8 + 4), so the arrow key below has a page to go
    // to.
    const QString no = store.store(u'S', PrintDirection::Yoko, sample::items(12));
    // Sends the key press straight to the given widget, so the result does not depend on which one
    // has the focus or whether the window is active.
    const auto key = [](QWidget *w, int k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &press);
    };
    // Enter on the page window and on the page number does nothing; Esc closes.
    int result = runPreview(dialogs, PreviewStore::request(u'S', no), [&](CDlgPrintViewSNMD &d) {
        key(d.pageWindow(), Qt::Key_Return);
        key(d.bar()->item(IDC_PREVIEW_PAGE), Qt::Key_Return);
        QVERIFY(!d.isEnded());
        // Enter often triggers a dialog's default button; besides staying open, the preview must
        // not have asked for a print.
        QVERIFY(dialogs.printRequests.isEmpty());
        // The page number takes the arrow keys.
        key(d.bar()->item(IDC_PREVIEW_PAGE), Qt::Key_Down);
        QCOMPARE(d.page()->currentPage(), 2);
        key(d.pageWindow(), Qt::Key_Escape);
        QVERIFY(d.isEnded());
    });
    QCOMPARE(result, int(IDCANCEL));
    // Esc on the toolbar, and the window's close box, close it too.
    result = runPreview(dialogs, PreviewStore::request(u'S', no), [&](CDlgPrintViewSNMD &d) {
        key(d.bar()->item(IDC_PREVIEW_COVER), Qt::Key_Escape);
        QVERIFY(d.isEnded());
    });
    QCOMPARE(result, int(IDCANCEL));
    // The close box has to give IDCANCEL just like Esc, so callers see one result for both ways
    // out.
    result = runPreview(dialogs, PreviewStore::request(u'S', no), [&](CDlgPrintViewSNMD &d) { d.close(); });
    QCOMPARE(result, int(IDCANCEL));
    QVERIFY(boxes.boxes.isEmpty());
}

void TestPreview::pageShowsTheStoredDocument()
{
    // The page window paints the current page of the stored document: the
    // second page of a two-page invoice has its items 9 on and no addressee.
    PreviewStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    const QString no = store.store(u'S', PrintDirection::Yoko, sample::items(12));
    runPreview(dialogs, PreviewStore::request(u'S', no), [&](CDlgPrintViewSNMD &d) {
        d.show();
        // Larger than the 1140 x 860 page at base zoom, so the grabbed picture also contains some
        // of the desk.
        d.resize(1300, 1000);
        const QImage first = d.pageWindow()->grabPage();
        d.bar()->itemAs<CSpinButtonCtrl>(IDC_PREVIEW_PAGE_SPIN)->step(false);
        const QImage second = d.pageWindow()->grabPage();
        QVERIFY(!first.isNull());
        QVERIFY(first != second);
        // White paper inside, the grey desk around it.
        QCOMPARE(first.pixelColor(20, 20), QColor(Qt::white));
        // x = 1250 and y = 950 both lie beyond the page's 1140 x 860, so this point can only be
        // desk.
        QCOMPARE(first.pixelColor(1250, 950), QColor(128, 128, 128));
    });
    QVERIFY(boxes.boxes.isEmpty());
}

// Supplies main(). The moc file included after it is required because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
