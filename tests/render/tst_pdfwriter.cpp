// The PDF writer read back by poppler: texts (pdftotext with the Japanese
// encoding data), page size and orientation and page count (pdfinfo), the
// Japanese CID fonts (pdffonts), images (pdfimages) and pixels (pdftoppm).
#include "render/pdfwriter.h"

#include "helper_render.h"
#include "store/helper_store.h"

#include "platform/draw/pdfdc.h"

#include <QImage>
#include <QTemporaryDir>

namespace {

QString info(const QString &pdf)
{
    return sample::run(QStringLiteral("pdfinfo"), {pdf});
}

// The writer gets a fresh local string on each call, and its content is copied out after success
// as well as after failure. A message from an earlier call therefore cannot satisfy a later check
// on the same variable, and callers with no interest in the message may leave the argument out.
bool write(const PrintDocData &data, const QString &path, QString *error = nullptr)
{
    QString e;
    const bool ok = CPdfWriter::writeSNM(data, path, &e);
    if (error)
        *error = e;
    return ok;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. The slot ending in _data is no
// test of its own: it fills the table for the test of the same name, so the two names must change
// together. Each test writes into its own QTemporaryDir, so no test depends on a PDF left by
// another.
class TestPdfWriter : public QObject
{
    Q_OBJECT
private slots:
    void eachLayoutReadsBack_data();
    void eachLayoutReadsBack();
    void totalsDiscountNegativesAndPageSums();
    void orderAndEstimateBlocks();
    void sealAndStampImages();
    void coverGoesFirst();
    void failuresLeaveNoFile();
};

void TestPdfWriter::eachLayoutReadsBack_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("size");
    // The first item expected on page 2, which fixes how many items page 1 holds: 8 in Yoko, 11 in
    // Yoko1 and 16 in Tate. A layout change that moves the page break has to change this column
    // too.
    QTest::addColumn<QString>("firstOfPage2");
    QTest::newRow("Yoko") << int(PrintDirection::Yoko) << QStringLiteral("841.89 x 595.276") << QStringLiteral("品目9");
    QTest::newRow("Yoko1") << int(PrintDirection::Yoko1) << QStringLiteral("841.89 x 595.276")
                           << QStringLiteral("品目12");
    QTest::newRow("Tate") << int(PrintDirection::Tate) << QStringLiteral("595.276 x 841.89") << QStringLiteral("品目17");
}

void TestPdfWriter::eachLayoutReadsBack()
{
    QFETCH(int, direction);
    QFETCH(QString, size);
    QFETCH(QString, firstOfPage2);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("請求書.pdf"));
    // Twenty items are more than page 1 holds in the three layouts and still end on page 2, so one
    // count serves all the rows. With Tate, 16 go on page 1 and 4 on page 2.
    const PrintDocData data =
        sample::document(u'S', PrintDirection(direction), sample::items(20, QStringLiteral("12,500"), true));
    QCOMPARE(data.pageCount, 2);
    QString error;
    QVERIFY2(write(data, path, &error), qPrintable(error));

    const QString meta = info(path);
    QVERIFY2(meta.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))), qPrintable(meta));
    // The size is escaped because its decimal points would otherwise match as "any character" in
    // the expression.
    QVERIFY2(meta.contains(QRegularExpression(QStringLiteral("Page size:\\s+") + QRegularExpression::escape(size))),
             qPrintable(meta));

    const QString page1 = sample::pdfText(path, 1), page2 = sample::pdfText(path, 2);
    QVERIFY(sample::containsSpread(page1, QStringLiteral("請求書")));
    // The expected texts are written without blanks, such as "担当佐藤", although the painter sets the
    // words apart. Keep new entries in that form. On failure the message shows the missing text
    // followed by the whole page, which tells a lost text from one that was read back differently.
    for (const char *t : {"PDF", "1/2", "御請求番号：S26-031501", "2026年3月15日", "株式会社テスト商会",
                             "御中", "下記のとおり御請求申し上げます。", "件名.事務所改装工事",
                             "お支払期限(振込み期限)：2026年4月30日", "備考一行目", "株式会社サンプル商事",
                             "三井住友銀行渋谷支店", "担当佐藤", "御請求金額", "¥11,000-", "（消費税込）",
                             "2ページ税別合計", "消費税額(10%)", "10,000-", "1,000-", "項目", "数量", "単位", "単価",
                             "金額(税別)", "品目1", "詳細1", "式", "12,500", "ページ計", "Next"})
        QVERIFY2(page1.contains(QString::fromUtf8(t)), qPrintable(QString::fromUtf8(t) + u'\n' + page1));
    QVERIFY(!page1.contains(QStringLiteral("印刷しない行")));
    // Together with the check on page 2 this pins the break from both sides: the item must be gone
    // from page 1 and present on page 2.
    QVERIFY(!page1.contains(firstOfPage2));
    QVERIFY(sample::containsSpread(page2, QStringLiteral("請求書")));
    for (const QString &t : {QStringLiteral("2/2"), firstOfPage2, QStringLiteral("End")})
        QVERIFY2(page2.contains(t), qPrintable(t + u'\n' + page2));
    // The addressee belongs to the first page's head and must not be repeated on the next one.
    QVERIFY(!page2.contains(QStringLiteral("株式会社テスト商会")));
    if (PrintDirection(direction) == PrintDirection::Yoko1)
        QVERIFY(page1.contains(QStringLiteral("詳細/規格")));

    const QString fonts = sample::run(QStringLiteral("pdffonts"), {path});
    for (const char *name : {"MS-Gothic ", "MS-Gothic,Bold", "MS-Mincho,Bold"}) {
        // The name is trimmed and must be followed by white space, so "MS-Gothic" cannot be
        // satisfied by the row of "MS-Gothic,Bold". The multiline option lets ^ match at the start
        // of each row of the pdffonts table instead of only at the start of the output.
        const QRegularExpression row(QStringLiteral("^%1\\s+CID Type 0\\s+90ms-RKSJ-H").arg(QLatin1String(name).trimmed()),
                                     QRegularExpression::MultilineOption);
        QVERIFY2(fonts.contains(row), qPrintable(fonts));
    }

    // Poppler draws it: the title's ink and the item texts on a white page.
    const QString png = dir.filePath(QStringLiteral("page"));
    // With -singlefile pdftoppm adds only ".png" to the given root, without a page number, which
    // is why the root has no extension and the image is loaded from root plus ".png". At 72 dpi
    // one pixel is one point, so a landscape A4 page is about 842 by 595 pixels.
    sample::run(QStringLiteral("pdftoppm"), {"-png", "-r", "72", "-f", "1", "-l", "1", "-singlefile", path, png});
    const QImage image(png + QStringLiteral(".png"));
    QVERIFY(!image.isNull());
    // Kept beside the build for a look at the pages.
    const QString kept = QStringLiteral(SOLBECK_BINARY_DIR "/render_pdf_%1.pdf").arg(QTest::currentDataTag());
    // QFile::copy does not overwrite, so without the removal the copy of an earlier run would stay
    // in place.
    QFile::remove(kept);
    QFile::copy(path, kept);
    // Counts pixels with a grey value below 100. Text extraction would succeed even if no glyph
    // were painted; this count is what shows that ink reached the page.
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
    QVERIFY2(dark > 3000, qPrintable(QString::number(dark)));
}

void TestPdfWriter::totalsDiscountNegativesAndPageSums()
{
    QTemporaryDir dir;
    const QList<DocItemRow> rows = sample::subtotalAndNegativeItems();
    PrintDocData data = sample::document(u'N', PrintDirection::Yoko, rows);
    data.doc.taxMode = 2;
    data.doc.amount = QStringLiteral("10,000");
    data.doc.tax = QStringLiteral("別途必要");
    // The discount is stored as a negative number, and the total before it is worked out backwards
    // from the amount: 10,000 - (-50) = 10,050. The page shows it as "10,050-" and the discount
    // itself as "▲50-".
    data.doc.discount = QStringLiteral("-50");
    data.doc.subject = QStringLiteral("単価\\100の件");   // the byte the Shift-JIS fonts show as yen
    const QString path = dir.filePath(QStringLiteral("n.pdf"));
    QVERIFY(write(data, path));
    const QString text = sample::pdfText(path);
    QVERIFY(sample::containsSpread(text, QStringLiteral("納品書")));
    // The last text is the page sum. 2,999,998,800 is above 2,147,483,647, so a sum kept in a
    // signed 32-bit integer could not produce it.
    for (const char *t : {"¥10,000-", "単価¥100の件", "税別合計金額", "10,050-", "端数値引", "▲50-", "税別合計",
                             "消費税額", "別途必要-", "金額(税抜)", "【小計】", "▲1200", "2999998800"})
        QVERIFY2(text.contains(QString::fromUtf8(t)), qPrintable(QString::fromUtf8(t) + u'\n' + text));
    QVERIFY(!text.contains(QStringLiteral("（消費税別）")));   // the discount takes its place
}

void TestPdfWriter::orderAndEstimateBlocks()
{
    QTemporaryDir dir;
    QStringList row = sample::indexRow(u'O');
    row[0] = QStringLiteral("0,1,0");   // 税込, 注文請書, the party block in place of the company's lines
    row[13] = QStringLiteral("40.0`受注先株式会社<>〒100-0001 東京都千代田区<><>TEL 03-0000-0000<>");
    // Built from the changed row rather than through sample::document, because the tax mode, the
    // kind of order and the party block are read from the row's fields.
    PrintDocData order =
        sample::printData(u'O', row, sample::items(1), sample::baseSettings(PrintDirection::Tate));
    // The copy flag is what puts "(控)" on the page.
    order.copyFlag = 1;
    const QString path = dir.filePath(QStringLiteral("o.pdf"));
    QVERIFY(write(order, path));
    const QString text = sample::pdfText(path);
    QVERIFY(sample::containsSpread(text, QStringLiteral("注文請書")));
    for (const char *t : {"(控)", "書類番号：C26-031501", "===受注者===========", "受注先株式会社",
                             "TEL03-0000-0000", "納期日.受注後2週間", "有効期限.発行後30日", "※備考", "備考三行目",
                             "金額(税込)", "税込合計", "内消費税額(10%)"})
        QVERIFY2(text.contains(QString::fromUtf8(t)), qPrintable(QString::fromUtf8(t) + u'\n' + text));
    // The party block replaces the company's lines and the staff line along with them, so neither
    // may appear.
    QVERIFY(!text.contains(QStringLiteral("株式会社サンプル商事")));
    QVERIFY(!text.contains(QStringLiteral("担当")));
    QVERIFY(info(path).contains(QStringLiteral("595.276 x 841.89")));
}

void TestPdfWriter::sealAndStampImages()
{
    TestStore store;
    QTemporaryDir dir;
    const QString jpeg = QStringLiteral(SOLBECK_TEST_DATA "/seal.jpg");
    QVERIFY(QFile::copy(jpeg, sealImagePath(1)));
    QVERIFY(QFile::copy(jpeg, stampImagePath(2)));
    PrintDocData data = sample::document(u'S', PrintDirection::Yoko, sample::items(1));
    data.seal = {1, 2};
    // The flags are separated by tabs, one for each stamp image. Flags 2 and 3 are on but only
    // image 2 exists, so the file holds two images: the seal and that stamp.
    data.stampFlags = QStringLiteral("0\t1\t1");   // image 3 is missing: left out
    const QString path = dir.filePath(QStringLiteral("seal.pdf"));
    QString error;
    QVERIFY2(write(data, path, &error), qPrintable(error));
    const QString images = sample::run(QStringLiteral("pdfimages"), {"-list", path});
    // The blanks around the word tie the match to the encoding column of the pdfimages table. A
    // JPEG that had been decoded and packed again would be listed under another encoding.
    QCOMPARE(images.count(QStringLiteral(" jpeg ")), 2);   // embedded as they are
    const QString text = sample::pdfText(path);
    QCOMPARE(text.count(QStringLiteral("検印")), 1);
    QVERIFY(text.contains(QStringLiteral("担当")));

    // A seal that is not a JPEG cannot be placed: nothing is written and
    // the file already there stays as it was.
    QFile::remove(sealImagePath(1));
    QImage png(60, 60, QImage::Format_RGB32);
    png.fill(Qt::red);
    // The format is named explicitly, so the data is PNG whatever extension the seal's path has.
    QVERIFY(png.save(sealImagePath(1), "PNG"));
    const QByteArray before = TestStore::readBytes(path);
    QVERIFY(!write(data, path, &error));
    QVERIFY(error.startsWith(QStringLiteral("HPDF_Page_DrawImage 関数で失敗しました。")));
    QCOMPARE(TestStore::readBytes(path), before);
    // The listing must hold the earlier PDF alone, so a half-written helper file left in the
    // folder by the failed call would show up here too.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("seal.pdf")});

    // A seal file that is missing is no seal, without a message.
    QFile::remove(sealImagePath(1));
    // The target still exists from the first write, so this call also covers replacing an existing
    // file.
    QVERIFY(write(data, path, &error));
}

void TestPdfWriter::coverGoesFirst()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cover.pdf"));
    const PrintDocData data = sample::document(u'M', PrintDirection::Yoko1, sample::items(2));
    QString error;
    // The callback draws on the writer's own device before the document's pages and reports
    // through its result whether to go on. It opens and closes its page itself: one cover page and
    // one page for two items give the two pages checked below.
    const auto cover = [](CPdfDC &pdf, QString *) {
        pdf.setPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape);
        pdf.StartPage();
        pdf.SelectPointFont(QStringLiteral("ＭＳ 明朝"), 200);
        pdf.TextOut(100, 100, QStringLiteral("表紙"));
        return pdf.EndPage() > 0;
    };
    QVERIFY(CPdfWriter::writeSNM(data, path, &error, cover));
    QVERIFY(info(path).contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));
    QVERIFY(sample::pdfText(path, 1).contains(QStringLiteral("表紙")));
    QVERIFY(sample::pdfText(path, 2).contains(QStringLiteral("御見積金額")));

    // A cover that returns false ends the whole write. Its own text must reach the caller
    // unchanged, and no file may appear.
    const auto failing = [](CPdfDC &, QString *e) {
        *e = QStringLiteral("表紙を作れません。");
        return false;
    };
    const QString other = dir.filePath(QStringLiteral("other.pdf"));
    QVERIFY(!CPdfWriter::writeSNM(data, other, &error, failing));
    QCOMPARE(error, QStringLiteral("表紙を作れません。"));
    QVERIFY(!QFile::exists(other));
}

void TestPdfWriter::failuresLeaveNoFile()
{
    QTemporaryDir dir;
    QString error;
    PrintDocData data = sample::document(u'S', PrintDirection::Yoko, sample::items(1));

    // A folder that does not exist: reported, nothing written anywhere.
    QVERIFY(!write(data, dir.filePath(QStringLiteral("missing/x.pdf")), &error));
    QVERIFY2(error.contains(QStringLiteral("missing/x.pdf")), qPrintable(error));

    // A document without pages is refused, never an empty PDF.
    data.pageCount = 0;
    QVERIFY(!write(data, dir.filePath(QStringLiteral("empty.pdf")), &error));
    QVERIFY(!error.isEmpty());

    // A kind the writer does not draw.
    data = sample::document(u'D', PrintDirection::Yoko, {});
    QVERIFY(!write(data, dir.filePath(QStringLiteral("d.pdf")), &error));
    QVERIFY(!error.isEmpty());

    // A text that Shift-JIS cannot hold stops the file instead of writing garbage.
    data = sample::document(u'S', PrintDirection::Yoko, sample::items(1));
    // The last character lies outside the Basic Multilingual Plane and has no Shift-JIS code, so
    // the text cannot be encoded for the 90ms-RKSJ-H fonts.
    data.doc.customer = QStringLiteral("株式会社😀");
    QVERIFY(!write(data, dir.filePath(QStringLiteral("emoji.pdf")), &error));
    QVERIFY(!error.isEmpty());

    // One check for the four failed writes above, which is why they share a folder. Hidden and
    // system files are listed as well, so a leftover temporary file counts as a failure.
    QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty());
}

// The class with Q_OBJECT is defined in this .cpp file, so the generated .moc has to be included
// after it; otherwise its meta-object is undefined when linking.
QTEST_MAIN(TestPdfWriter)
#include "tst_pdfwriter.moc"
