// The receipt preview: the stored receipt read through the store (a
// receipt that is not stored, or a busy index, is said and nothing shown),
// the copy mark by its state, the seal choice stored at each click in
// receipt.pos, the zoom, printing on A5 landscape through a real QPrinter
// at 600 dpi, and the PDF under its proposed name.

#include "controls/blockbusy.h"
#include "print/dlgprintviewre.h"
#include "resources/ids/dlgmsgw.h"
#include "resources/ids/printviewbarre.h"
#include "store/doccolumns.h"
#include "store/docstore.h"

#include "render/helper_render.h"
#include "store/helper_store.h"

#include "platform/win/dialogseam.h"

#include <QPrinter>
#include <QTemporaryDir>

namespace {

// Runs the receipt preview as a modal dialog against a temporary store, with scripted dialogs and
// message boxes giving the answers a user would. A test stores its receipt with storeReceipt,
// queues its answers, and then opens the preview, mostly through runReceipt. Answers have to be
// queued first, because DoModal returns only once the preview has closed. Results are read back
// from the settings file, the dialog requests and the PDF written.
const QDateTime kNow(QDate(2025, 3, 7), QTime(3, 0), Qt::UTC);

// Saves the receipt first and then rewrites its index row, since the submit state is set on a row
// that must already exist. The settings file is written last, and the returned number is what the
// preview is opened with.
QString storeReceipt(const QString &state, const QString &customer = u"株式会社 テスト 商会"_qs)
{
    Document r = newDocument(docKind(u'R'));
    r.number = u"R25-010501"_qs;
    r.year = u"2025"_qs;
    r.date = u"01月05日"_qs;
    r.dateNotation = 1;
    r.customer = customer;
    r.amount = u"11,000"_qs;
    r.subject = u"工事代として"_qs;
    // QVERIFY leaves its function with a bare return, which a function returning QString can't
    // have, so the lambda takes it. A failed save is recorded, but the lines below still run.
    [&] { QVERIFY(saveDocument(r, {}).ok()); }();
    // Submitted as the page submits: the stored row's state.
    const int column = docColumn(docKind(u'R'), {DocField::Manage, kManageSubmit});
    rewriteIndexRow(docKind(u'R'), r.year, r.number,
                    [&](IndexRow &row) {
                        row.setColumn(column, state);
                        return true;
                    },
                    docIndexTexts(docKind(u'R'), u"test"_qs));
    TestStore::writeBytes(getMyCompanyDst(), TestStore::windowsLines(sample::baseSettings()));
    return r.number;
}

// Queues the script, opens the preview and returns DoModal's result. The script is held by value
// in the queued handler.
int runReceipt(platform::ScriptedDialogs &dialogs, const QString &number,
               const std::function<void(CDlgPrintViewRe &)> &script)
{
    dialogs.expect<CDlgPrintViewRe>([script](CDlgPrintViewRe &d) {
        script(d);
        // A script may have closed the preview itself; otherwise it is cancelled here so that
        // DoModal can return.
        if (!d.isEnded())
            d.bar()->pressButton(IDCANCEL);
    });
    CDlgPrintViewRe dlg;
    // Assigns only the request part of the dialog, its base class. The 0 and the empty name mean
    // that no other computer holds the receipt; heldElsewhereAsksFirst passes 1 and "PC2" instead.
    static_cast<ReceiptPreviewRequest &>(dlg) = ReceiptPreviewRequest{u"2025"_qs, number, 0, QString()};
    return dlg.DoModal();
}

} // namespace

class TestReceiptPreview : public QObject
{
    Q_OBJECT
    const platform::ClockSeam::Installer m_clock{[] { return kNow; }};

private slots:
    void notStoredShowsNothing();
    void copyMarkSealAndZoom();
    void printsOnA5Landscape();
    void pdfUnderItsName();
    void heldElsewhereAsksFirst_data();
    void heldElsewhereAsksFirst();
};

void TestReceiptPreview::notStoredShowsNothing()
{
    TestStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    boxes.answer(IDOK);
    // The script fails the test if it ever runs, so IDCANCEL has to come from DoModal without a
    // preview being shown.
    QCOMPARE(runReceipt(dialogs, u"R25-999999"_qs, [](CDlgPrintViewRe &) { QFAIL("shown"); }), IDCANCEL);
    QCOMPARE(boxes.texts(), QStringList{u"領収書 No R25-999999 は、保存されていません。\nプレビュー出来ません。"_qs});
    // A busy index: its own box, nothing shown.
    storeReceipt(kNotSubmitted);
    const QString index = docIndexFile(docKind(u'R'), u"2025"_qs);
    // The lock is a directory beside the index file. It is made after storeReceipt, which has to
    // write that same index.
    QVERIFY(QDir().mkpath(index + u"_lock"_qs));
    // Replaces the pause with nothing, so that waiting for the busy index costs the test no time.
    const platform::PauseSeam::Installer noWait([](int) {});
    boxes.clear();
    boxes.answer(IDOK);
    QCOMPARE(runReceipt(dialogs, u"R25-010501"_qs, [](CDlgPrintViewRe &) { QFAIL("shown"); }), IDCANCEL);
    QCOMPARE(boxes.captions(), QStringList{u"処理中"_qs});
}

void TestReceiptPreview::copyMarkSealAndZoom()
{
    TestStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    const QString no = storeReceipt(u"提出済/紙"_qs);
    const QString pos = docPrintSettingsPath(docKind(u'R'));
    runReceipt(dialogs, no, [&](CDlgPrintViewRe &d) {
        CDialogBase &bar = *d.bar();
        // Submitted: it opens with "控"; no seal file: "印×".
        QCOMPARE(bar.checkedRadio(IDC_PREVIEW_ORIGINAL), 1);
        QCOMPARE(bar.checkedRadio(IDC_PREVIEW_SEAL_NONE), 0);
        QVERIFY(!bar.isItemShown(IDC_PREVIEW_FRAMES));
        QCOMPARE(bar.itemText(IDC_PREVIEW_PRINT), u"印刷実行（A5サイズ）"_qs);
        QVERIFY(bar.pressButton(IDC_PREVIEW_SEAL_B));
        // Read while the preview is still open, which shows that the click itself stores the
        // choice and not the closing.
        QCOMPARE(TestStore::readBytes(pos), QByteArray("2\r\n"));
        QCOMPARE(d.page()->m_data.sealChoice, 2);
        // The A5 form's page, and the zoom that alternates.
        QCOMPARE(d.page()->pageSize(), QSize(807, 570));
        QVERIFY(bar.pressButton(IDC_PREVIEW_ZOOM));
        // 0.6 of the full page: 807 x 0.6 = 484.2, kept as 484, and 570 x 0.6 = 342. The next
        // press must give exactly 807 again, which scaling 484 back up would not.
        QCOMPARE(d.page()->pageSize(), QSize(484, 342));
        QCOMPARE(d.page()->fontScale(), 10.4 * 0.6);
        QVERIFY(bar.pressButton(IDC_PREVIEW_ZOOM));
        QCOMPARE(d.page()->pageSize(), QSize(807, 570));
    });
    // The next preview, on any computer, starts with 印B.
    runReceipt(dialogs, no, [&](CDlgPrintViewRe &d) { QCOMPARE(d.bar()->checkedRadio(IDC_PREVIEW_SEAL_NONE), 2); });
    QVERIFY(dialogs.mismatches.isEmpty());
    QVERIFY(boxes.boxes.isEmpty());
}

void TestReceiptPreview::printsOnA5Landscape()
{
    TestStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    QTemporaryDir out;
    const QString path = out.filePath(u"printed.pdf"_qs);
    const QString no = storeReceipt(u"提出済/紙"_qs);
    // The scripted print dialog deliberately leaves the printer on A4 portrait, so the page size
    // checked below can only come from the preview setting A5 landscape afterwards.
    dialogs.printAnswers << [path](QPrinter &p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(path);
        p.setPageOrientation(QPageLayout::Portrait);
        p.setPageSize(QPageSize(QPageSize::A4));
        return true;
    };
    // The original of a submitted receipt: the 控 question first.
    boxes.answer(IDYES);
    runReceipt(dialogs, no, [&](CDlgPrintViewRe &d) {
        QVERIFY(d.bar()->pressButton(IDC_PREVIEW_ORIGINAL));
        QVERIFY(d.bar()->pressButton(IDC_PREVIEW_PRINT));
    });
    QCOMPARE(boxes.captions(), QStringList{u"提出済です"_qs});
    const QString info = sample::run(u"pdfinfo"_qs, {path});
    const QRegularExpressionMatch size = QRegularExpression(u"Page size:\\s+([0-9.]+) x ([0-9.]+) pts"_qs).match(info);
    QVERIFY2(size.hasMatch(), qPrintable(info));
    // A5 landscape is 210 x 148 mm, or 595.28 x 419.53 points at 72 to the inch. A4 portrait is
    // just as wide but 841.89 high, so it is the height that tells the two apart.
    QVERIFY(qAbs(size.captured(1).toDouble() - 595.28) < 1.5);
    QVERIFY(qAbs(size.captured(2).toDouble() - 419.53) < 1.5);
    QVERIFY2(info.contains(u"領収証印刷"_qs), qPrintable(info));
    const QString text = sample::pdfText(path);
    // pdfText removes all blanks, so the customer stored as "株式会社 テスト 商会" is looked for without
    // them.
    for (const QString &t : {u"No.R25-010501"_qs, u"株式会社テスト商会"_qs, u"¥11,000※"_qs, u"収入"_qs})
        QVERIFY2(text.contains(t), qPrintable(t + u'\n' + text));
    QVERIFY(!text.contains(u"(控)"_qs) && !text.contains(u"（控）"_qs));
    const QString kept = QStringLiteral(SOLBECK_BINARY_DIR "/print_receipt.pdf");
    // QFile::copy does not overwrite, so an earlier result is removed first. The copy outlives the
    // temporary directory, which is deleted with the test.
    QFile::remove(kept);
    QFile::copy(path, kept);
}

void TestReceiptPreview::pdfUnderItsName()
{
    TestStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    QTemporaryDir out;
    // The proposed name is built from the stored fields: year 2025 and 01月05日 become 2025-01-05,
    // and 11,000 loses its comma.
    const QString no = storeReceipt(kNotSubmitted, u"株式会社 テスト/商会"_qs);
    const QString path = out.filePath(u"chosen.pdf"_qs);
    // The answer differs from the proposed name, so the test can tell the proposal from the path
    // the PDF is really written to.
    dialogs.fileAnswers << path;
    boxes.answer(IDOK);
    runReceipt(dialogs, no, [&](CDlgPrintViewRe &d) {
        QCOMPARE(d.bar()->checkedRadio(IDC_PREVIEW_ORIGINAL), 0);
        QVERIFY(d.bar()->pressButton(IDC_PREVIEW_PDF));
    });
    QCOMPARE(dialogs.fileRequests.size(), 1);
    // Blanks gone, the "/" made path-safe.
    QCOMPARE(QFileInfo(dialogs.fileRequests.first().fileName).fileName(),
             u"2025-01-05_株式会社テスト_商会_11000_領収証_R25-010501.pdf"_qs);
    QCOMPARE(boxes.captions().size(), 1);
    QVERIFY(sample::pdfText(path).contains(u"PDF発行"_qs) || sample::pdfText(path).contains(u"発行"_qs));
}

// Print and PDF word their question differently, so each row pairs a button with its full text,
// including the name of the holding computer.
void TestReceiptPreview::heldElsewhereAsksFirst_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("asked");
    QTest::newRow("print") << IDC_PREVIEW_PRINT
                           << u"作業中です、印刷は、確認のうえ実行して下さい！\n印刷しますか？\n\n作業中コンピュータ\n[ PC2 ]"_qs;
    QTest::newRow("PDF") << IDC_PREVIEW_PDF
                         << u"作業中です、確認のうえ実行して下さい！\nPDFファイルを生成しますか？\n\n■作業中コンピュータ[ PC2 ]"_qs;
}

// Another computer holds the receipt: print and PDF ask first, and a
// cancelled question outputs nothing.
void TestReceiptPreview::heldElsewhereAsksFirst()
{
    QFETCH(int, button);
    QFETCH(QString, asked);
    TestStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    const QString no = storeReceipt(kNotSubmitted);
    QString shown;
    // The question opens inside pressButton, so its handler is queued from within the preview's
    // script, just before the press.
    dialogs.expect<CDlgPrintViewRe>([&](CDlgPrintViewRe &d) {
        dialogs.expect<CDlgMsgW>([&](CDlgMsgW &w) {
            shown = w.itemText(IDC_MSGW_TEXT);
            w.pressButton(IDCANCEL);
        });
        QVERIFY(d.bar()->pressButton(button));
        d.bar()->pressButton(IDCANCEL);
    });
    CDlgPrintViewRe dlg;
    static_cast<ReceiptPreviewRequest &>(dlg) = ReceiptPreviewRequest{u"2025"_qs, no, 1, u"PC2"_qs};
    dlg.DoModal();
    // Also fails when no question came up, as the text is then still empty.
    QCOMPARE(shown, asked);
    QVERIFY(boxes.boxes.isEmpty());
    QCOMPARE(dialogs.mismatches, QStringList());
    // Neither a print dialog nor a file dialog may have been requested after the cancel.
    QCOMPARE(dialogs.printRequests.size() + dialogs.fileRequests.size(), 0);
}

QTEST_MAIN(TestReceiptPreview)
#include "tst_receiptpreview.moc"
