// Document rendering figures (run by hand, not pass/fail), each run in turn
// with its baseline (wall and CPU time of this thread, medians, and the
// median ratio pair by pair):
//  - the PDF writer on a one-page and a fifty-page invoice against a bare
//    libharu program that writes the very same pages: it reads the
//    writer's own file once, then makes every page again with libharu's
//    calls straight (the same fonts, texts, colours, lines, curves and
//    images in the same order, each text measured once as a writer must to
//    place it), and saves as the writer saves (to memory, then a temporary
//    file flushed to disk and renamed over the target); also against the
//    same program measuring nothing, the least such a program does; the
//    same for a one-page statement and a 720-item one;
//  - one preview page painted offscreen at zoom 1.0.
#include "benchtiming.h"
#include "render/pdfwriter.h"
#include "render/printsnm.h"

#include "../tests/render/helper_render.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

#include <hpdf.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Volatile, so the text widths added to it count as used and the compiler cannot drop the
// measuring from the timed runs.
inline volatile qsizetype g_sink = 0;

// The tests' sample invoice in layout Yoko with `items` items and their details.
// A statement of the tests' sample rows in layout Yoko with `items` items and their details.
PrintDocData statement(int items)
{
    // The fields are known by position alone, so the empty strings hold places and must stay;
    // dropping one would shift everything after it.
    const QStringList row{QStringLiteral("2026"), QStringLiteral("D26-031501"), QStringLiteral("見積M26-031501"),
                          QStringLiteral("株式会社テスト商会"), QStringLiteral("事務所改装工事 明細"),
                          QStringLiteral("17,000"), QStringLiteral("1"), QStringLiteral("まだ"), QStringLiteral("9,000"),
                          QStringLiteral("47.1"), QString(), QString(), QStringLiteral("佐藤"), QStringLiteral("0"),
                          QStringLiteral(" ")};
    return sample::printData(u'D', row, sample::items(items, QStringLiteral("125,000"), true),
                             sample::baseSettings(PrintDirection::Yoko));
}

// The writer of the document's kind.
bool writePdf(const PrintDocData &data, const QString &path, QString *error)
{
    // Only the letter D goes to writeD; every other letter falls to writeSNM.
    return data.letter() == u'D' ? CPdfWriter::writeD(data, path, error) : CPdfWriter::writeSNM(data, path, error);
}

PrintDocData invoice(int items)
{
    return sample::document(u'S', PrintDirection::Yoko, sample::items(items, QStringLiteral("125,000"), true));
}

// --- the writer's file, taken apart -------------------------------------------

// One operator of a content stream with its operands.
struct Op {
    QByteArray name;
    // Operands come before their operator and are kept in the order read: "1 0 0 rg" gives numbers
    // {1, 0, 0} and the name rg.
    std::vector<double> numbers;
    QByteArray operand;   // a name (without "/") or the bytes of a string
    // Numbers in square brackets are kept apart from the plain ones, so "[3 2] 0 d" gives array
    // {3, 2} and numbers {0}, and the dash phase is still operand 0.
    std::vector<double> array;
};

// One page ready to replay. Resource names such as F1 hold only within their page, so each page
// carries its own tables to resolve them.
struct PageOps {
    double width = 0, height = 0;
    std::vector<Op> ops;
    // The two names are joined by one space, and bareLibharu splits them there again to ask
    // libharu for the same font.
    QHash<QByteArray, QByteArray> fonts;    // resource name -> "BaseFont Encoding"
    // The object number, unlike the resource name, is the same on every page, so it is the key
    // into WriterFile::images.
    QHash<QByteArray, int> images;          // resource name -> image object
};

// The image's stream as stored in the file, with no filter undone. Width and height are passed on
// only for raw pixels, which bareLibharu hands over as 8-bit RGB; a JPEG states its own size.
struct ImageObject {
    bool jpeg = false;
    QByteArray data;
    int width = 0, height = 0;
};

struct WriterFile {
    std::vector<PageOps> pages;
    QHash<int, ImageObject> images;
};

// Reads one string and moves i: on entry it stands on the opening '(' or '<', on return one past
// the closing mark, where parseContent goes on.
QByteArray stringOperand(const QByteArray &s, qsizetype &i)
{
    QByteArray raw;
    if (s.at(i) == '<') {
        const qsizetype end = s.indexOf('>', i);
        raw = QByteArray::fromHex(s.mid(i + 1, end - i - 1));
        i = end + 1;
        return raw;
    }
    // Balanced parentheses may stand unescaped inside a string, so only the one that brings the
    // depth back to 0 ends it: "(a(b)c)" goes 1, 2, 1, 0 and yields a(b)c.
    int depth = 1;
    for (++i; i < s.size(); ++i) {
        char b = s.at(i);
        // Every escape ends in continue, so an escaped parenthesis never reaches the depth count
        // below.
        if (b == '\\' && i + 1 < s.size()) {
            b = s.at(++i);
            if (b >= '0' && b <= '7') {
                int v = 0;
                // Up to three octal digits make one byte: \101 is 1 * 64 + 0 * 8 + 1 = 65, the
                // letter A. The loop stops one past the last digit, so i steps back once to make
                // up for the outer loop's own step.
                for (int n = 0; n < 3 && i < s.size() && s.at(i) >= '0' && s.at(i) <= '7'; ++n, ++i)
                    v = v * 8 + (s.at(i) - '0');
                --i;
                raw += char(v);
                continue;
            }
            // The two strings match place by place: n is at 0 and gives a line feed. A character
            // not listed stands for itself, which covers \(, \) and \\.
            static const QByteArray from = "nrtbf", to = "\n\r\t\b\f";
            const qsizetype k = from.indexOf(b);
            raw += k >= 0 ? to.at(k) : b;
            continue;
        }
        if (b == '(')
            ++depth;
        // The depth drops only on a ')'. An inner one leaves it above 0 and is added to the text
        // like any other byte; the outermost is not.
        if (b == ')' && --depth == 0)
            break;
        raw += b;
    }
    ++i;
    return raw;
}

// Splits a content stream into operators. Operands gather in cur until a token that is neither
// number, name, string nor array arrives; that token is the operator and closes the Op.
std::vector<Op> parseContent(const QByteArray &s)
{
    std::vector<Op> ops;
    Op cur;
    const auto isDelimiter = [](char c) {
        return c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == '/' || c == '[' || c == ']' || c == '(' ||
               c == '<';
    };
    qsizetype i = 0;
    while (i < s.size()) {
        const char c = s.at(i);
        if (c == ' ' || c == '\r' || c == '\n' || c == '\t') {
            ++i;
        } else if (c == '(' || c == '<') {
            cur.operand = stringOperand(s, i);
        } else if (c == '/') {
            // The name without its slash: "/F1 12 Tf" leaves operand F1 and numbers {12}.
            qsizetype j = i + 1;
            while (j < s.size() && !isDelimiter(s.at(j)))
                ++j;
            cur.operand = s.mid(i + 1, j - i - 1);
            i = j;
        } else if (c == '[') {
            const qsizetype end = s.indexOf(']', i);
            // simplified() turns line breaks and runs of blanks into single spaces, so splitting
            // at a space is enough.
            for (const QByteArray &n : s.mid(i + 1, end - i - 1).simplified().split(' '))
                if (!n.isEmpty())
                    cur.array.push_back(n.toDouble());
            i = end + 1;
        } else {
            qsizetype j = i;
            while (j < s.size() && !isDelimiter(s.at(j)))
                ++j;
            const QByteArray token = s.mid(i, j - i);
            bool number = false;
            // Whatever does not parse as a number is taken for an operator, which also covers
            // those with a star, such as f* and b*.
            const double v = token.toDouble(&number);
            if (number) {
                cur.numbers.push_back(v);
            } else {
                cur.name = token;
                ops.push_back(std::move(cur));
                // Starts the next operator empty; otherwise operands could leak from one operator
                // into the next.
                cur = Op();
            }
            i = j;
        }
    }
    return ops;
}

// Finds the objects by searching for "N 0 obj" instead of following the cross-reference table,
// then builds the pages from the dictionaries. It relies on generation 0 and on content streams
// stored uncompressed, since parseContent reads them as they are.
WriterFile readWriterFile(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QByteArray pdf = f.readAll();
    // Every object: its dictionary and its stream.
    struct Object {
        QByteArray dict, stream;
    };
    QHash<int, Object> objects;
    static const QRegularExpression objectStart(QStringLiteral("(\\d+) 0 obj"));
    // Latin-1 turns each byte into exactly one character, so the match positions are also byte
    // offsets into pdf. A multi-byte decoding would shift them.
    auto it = objectStart.globalMatch(QString::fromLatin1(pdf));
    while (it.hasNext()) {
        const auto m = it.next();
        const qsizetype start = m.capturedEnd();
        const qsizetype end = pdf.indexOf("endobj", start);
        const QByteArray body = pdf.mid(start, end - start);
        Object o;
        const qsizetype at = body.indexOf("stream");
        if (at >= 0) {
            // Steps over the six letters of "stream" and the line end after it, two bytes for CR
            // LF or one for LF, so that the data starts at its first byte.
            qsizetype from = at + 6;
            from += body.mid(from, 2) == "\r\n" ? 2 : body.at(from) == '\n' ? 1 : 0;
            o.dict = body.left(at);
            // The last "endstream" is taken, so the same word within the data does not cut it
            // short. A line end before it stays in the stream; parseContent skips it as white
            // space.
            o.stream = body.mid(from, body.lastIndexOf("endstream") - from);
        } else {
            o.dict = body;
        }
        objects.insert(m.captured(1).toInt(), o);
    }
    // The name following a key, without its slash: "/BaseFont /MS-Mincho" gives MS-Mincho. A comma
    // does not end it, so a style such as ",Bold" is kept. Without the key the result is empty.
    const auto nameAfter = [](const QByteArray &dict, const char *key) {
        const qsizetype at = dict.indexOf(key);
        if (at < 0)
            return QByteArray();
        qsizetype i = dict.indexOf('/', at + qsizetype(qstrlen(key)));
        qsizetype j = i + 1;
        while (j < dict.size() && !QByteArray(" /\r\n>").contains(dict.at(j)))
            ++j;
        return dict.mid(i + 1, j - i - 1);
    };
    const auto numberAfter = [](const QByteArray &dict, const char *key) {
        const qsizetype at = dict.indexOf(key);
        return at < 0 ? 0 : dict.mid(at + qsizetype(qstrlen(key))).trimmed().split(' ').value(0).toInt();
    };
    // The references of a sub-dictionary: "/Font << /F1 7 0 R >>".
    static const QRegularExpression reference(QStringLiteral("/(\\w+)\\s+(\\d+) 0 R"));
    // Maps resource names to object numbers; the example above gives F1 -> 7. The sub-dictionary
    // ends at the first ">>", so it must hold no nested dictionary. Without the key the table is
    // empty.
    const auto references = [&](const QByteArray &dict, const char *key) {
        QHash<QByteArray, int> refs;
        const qsizetype at = dict.indexOf(key);
        if (at < 0)
            return refs;
        const qsizetype open = dict.indexOf("<<", at), close = dict.indexOf(">>", open);
        auto r = reference.globalMatch(QString::fromLatin1(dict.mid(open + 2, close - open - 2)));
        while (r.hasNext()) {
            const auto m = r.next();
            refs.insert(m.captured(1).toLatin1(), m.captured(2).toInt());
        }
        return refs;
    };
    static const QRegularExpression contents(QStringLiteral("/Contents (\\d+) 0 R"));
    static const QRegularExpression resources(QStringLiteral("/Resources (\\d+) 0 R"));
    static const QRegularExpression mediaBox(QStringLiteral("/MediaBox \\[\\s*0 0 ([\\d.]+) ([\\d.]+)"));
    WriterFile file;
    // Pages in file order.
    QList<int> ids = objects.keys();
    // QHash gives its keys in no fixed order. Sorting by object number gives both files a steady
    // page order, which sameContent needs as it compares page by page.
    std::sort(ids.begin(), ids.end());
    for (int id : ids) {
        const QByteArray &dict = objects[id].dict;
        // "/Type /Page" is also the beginning of "/Type /Pages", so the page tree's nodes have to
        // be ruled out separately.
        if (!dict.contains("/Type /Page") || dict.contains("/Type /Pages"))
            continue;
        PageOps page;
        const QString text = QString::fromLatin1(dict);
        const auto box = mediaBox.match(text);
        page.width = box.captured(1).toDouble();
        page.height = box.captured(2).toDouble();
        page.ops = parseContent(objects[contents.match(text).captured(1).toInt()].stream);
        QByteArray res = dict;
        // The resources may sit in the page's own dictionary or in an object it refers to; res
        // starts as the former and is replaced when a reference is found.
        if (const auto r = resources.match(text); r.hasMatch())
            res = objects[r.captured(1).toInt()].dict;
        const QHash<QByteArray, int> fonts = references(res, "/Font");
        for (auto f = fonts.cbegin(); f != fonts.cend(); ++f) {
            const QByteArray &fd = objects[f.value()].dict;
            page.fonts.insert(f.key(), nameAfter(fd, "/BaseFont") + ' ' + nameAfter(fd, "/Encoding"));
        }
        page.images = references(res, "/XObject");
        for (int image : std::as_const(page.images)) {
            const Object &o = objects[image];
            ImageObject im;
            // DCTDecode is PDF's JPEG filter, so such a stream is a complete JPEG that can be
            // loaded as it stands.
            im.jpeg = o.dict.contains("/DCTDecode");
            im.data = o.stream;
            im.width = numberAfter(o.dict, "/Width");
            im.height = numberAfter(o.dict, "/Height");
            file.images.insert(image, im);
        }
        file.pages.push_back(std::move(page));
    }
    return file;
}

// --- the bare program ------------------------------------------------------------

void bareLibharu(const WriterFile &file, const QString &path, bool measure = true)
{
    HPDF_Doc pdf = HPDF_New(nullptr, nullptr);
    // The Japanese fonts and encodings must be enabled in each new document before HPDF_GetFont
    // can find them by name.
    HPDF_UseJPFonts(pdf);
    HPDF_UseJPEncodings(pdf);
    // Font and image handles belong to this one document, so both caches start empty on every
    // call. Within it, each font is fetched and each image loaded once, however many pages use it.
    QHash<QByteArray, HPDF_Font> fonts;
    QHash<int, HPDF_Image> images;
    for (const PageOps &p : file.pages) {
        HPDF_Page page = HPDF_AddPage(pdf);
        HPDF_Page_SetWidth(page, HPDF_REAL(p.width));
        HPDF_Page_SetHeight(page, HPDF_REAL(p.height));
        for (const Op &op : p.ops) {
            // An operand that is missing reads as 0 instead of running past the end of the vector.
            const auto n = [&op](size_t i) { return HPDF_REAL(i < op.numbers.size() ? op.numbers[i] : 0); };
            const QByteArray &o = op.name;
            if (o == "BT") {
                HPDF_Page_BeginText(page);
            } else if (o == "ET") {
                HPDF_Page_EndText(page);
            } else if (o == "Tf") {
                const QByteArray font = p.fonts.value(op.operand);
                auto it = fonts.find(font);
                if (it == fonts.end()) {
                    const QList<QByteArray> parts = font.split(' ');
                    it = fonts.insert(font, HPDF_GetFont(pdf, parts.value(0).constData(), parts.value(1).constData()));
                }
                HPDF_Page_SetFontAndSize(page, *it, n(0));
            } else if (o == "Td") {
                HPDF_Page_MoveTextPos(page, n(0), n(1));
            } else if (o == "Tj") {
                // Measuring uses the font and size last set on the page, so it relies on the Tf
                // replayed before it.
                if (measure)
                    g_sink = g_sink + qsizetype(HPDF_Page_TextWidth(page, op.operand.constData()));
                HPDF_Page_ShowText(page, op.operand.constData());
            } else if (o == "Tm") {
                HPDF_Page_SetTextMatrix(page, n(0), n(1), n(2), n(3), n(4), n(5));
            } else if (o == "rg") {
                HPDF_Page_SetRGBFill(page, n(0), n(1), n(2));
            } else if (o == "RG") {
                HPDF_Page_SetRGBStroke(page, n(0), n(1), n(2));
            } else if (o == "w") {
                HPDF_Page_SetLineWidth(page, n(0));
            } else if (o == "d") {
                // The lengths become 16-bit whole numbers. An empty array, as in "[] 0 d", means a
                // solid line and is passed as a null pointer with count 0.
                std::vector<HPDF_UINT16> dash(op.array.begin(), op.array.end());
                HPDF_Page_SetDash(page, dash.empty() ? nullptr : dash.data(), HPDF_UINT(dash.size()), HPDF_UINT(n(0)));
            } else if (o == "m") {
                HPDF_Page_MoveTo(page, n(0), n(1));
            } else if (o == "l") {
                HPDF_Page_LineTo(page, n(0), n(1));
            } else if (o == "c") {
                HPDF_Page_CurveTo(page, n(0), n(1), n(2), n(3), n(4), n(5));
            } else if (o == "re") {
                HPDF_Page_Rectangle(page, n(0), n(1), n(2), n(3));
            } else if (o == "h") {
                HPDF_Page_ClosePath(page);
            } else if (o == "S") {
                HPDF_Page_Stroke(page);
            } else if (o == "s") {
                // Case matters in operator names: s closes the path before stroking it, S strokes
                // it as it is.
                HPDF_Page_ClosePathStroke(page);
            } else if (o == "f") {
                HPDF_Page_Fill(page);
            } else if (o == "f*") {
                HPDF_Page_Eofill(page);
            } else if (o == "b*") {
                HPDF_Page_ClosePathEofillStroke(page);
            } else if (o == "B*") {
                HPDF_Page_EofillStroke(page);
            } else if (o == "W") {
                // W only marks the path as the clip; the path operator after it, such as n, ends
                // the path and puts the clip into force. The two must be replayed in that order.
                HPDF_Page_Clip(page);
            } else if (o == "n") {
                HPDF_Page_EndPath(page);
            } else if (o == "q") {
                HPDF_Page_GSave(page);
            } else if (o == "Q") {
                HPDF_Page_GRestore(page);
            } else if (o == "cm") {
                HPDF_Page_Concat(page, n(0), n(1), n(2), n(3), n(4), n(5));
            } else if (o == "Do") {
                const int id = p.images.value(op.operand);
                auto it = images.find(id);
                if (it == images.end()) {
                    const ImageObject &im = file.images[id];
                    const auto *bytes = reinterpret_cast<const HPDF_BYTE *>(im.data.constData());
                    it = images.insert(id, im.jpeg ? HPDF_LoadJpegImageFromMem(pdf, bytes, HPDF_UINT(im.data.size()))
                                                   : HPDF_LoadRawImageFromMem(pdf, bytes, HPDF_UINT(im.width),
                                                                              HPDF_UINT(im.height),
                                                                              HPDF_CS_DEVICE_RGB, 8));
                }
                // Draws with the matrix in force, which the replayed cm has set.
                // HPDF_Page_DrawImage would write its own q, cm and Q around the image and add
                // operators the writer's page does not have.
                HPDF_Page_ExecuteXObject(page, *it);
            } else {
                std::fprintf(stderr, "operator %s not replayed\n", o.constData());
            }
        }
    }
    // As the writer saves: to memory, then a temporary file flushed to disk
    // and renamed over the target.
    HPDF_SaveToStream(pdf);
    QByteArray bytes(qsizetype(HPDF_GetStreamSize(pdf)), '\0');
    // Goes in as the room in the buffer and comes back as the number of bytes read.
    HPDF_UINT32 size = HPDF_UINT32(bytes.size());
    HPDF_ReadFromStream(pdf, reinterpret_cast<HPDF_BYTE *>(bytes.data()), &size);
    QSaveFile out(path);
    // commit() does the flush and the rename. If any step fails, the target keeps its former
    // content.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        std::fprintf(stderr, "the bare program could not save\n");
    // Releases the pages, fonts and images along with the document, so the handles in both caches
    // end here.
    HPDF_Free(pdf);
}

// The replay is faithful when its file holds the writer's page contents.
bool sameContent(const QString &a, const QString &b)
{
    const auto streams = [](const QString &path) {
        std::vector<std::vector<Op>> all;
        for (const PageOps &p : readWriterFile(path).pages)
            all.push_back(p.ops);
        return all;
    };
    // Both files go through the same parser. Operator names must agree in order, and so must the
    // bytes of each Tj text; numbers such as positions and colours are not compared.
    const auto x = streams(a), y = streams(b);
    // Equal counts are checked first, here and for each page, so that indexing y by x's positions
    // stays in range.
    if (x.size() != y.size())
        return false;
    for (size_t p = 0; p < x.size(); ++p) {
        if (x[p].size() != y[p].size())
            return false;
        for (size_t i = 0; i < x[p].size(); ++i) {
            if (x[p][i].name != y[p][i].name || (x[p][i].name == "Tj" && x[p][i].operand != y[p][i].operand))
                return false;
        }
    }
    return true;
}

// Writes the document once, takes it apart and replays it once, all untimed, to check the replay
// before anything is measured. Only then do the two timed comparisons run.
void writerAgainstBare(const char *what, const PrintDocData &data, const QTemporaryDir &dir, int runs)
{
    const QString path = dir.filePath(QStringLiteral("writer.pdf"));
    const QString barePath = dir.filePath(QStringLiteral("bare.pdf"));
    QString error;
    if (!writePdf(data, path, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return;
    }
    // Parsed once outside the timing, so the bare side pays only for making and saving pages. Both
    // timed lambdas refer to this object.
    const WriterFile file = readWriterFile(path);
    bareLibharu(file, barePath);
    // A difference is only reported; the figures are still taken and printed after it.
    if (!sameContent(path, barePath))
        std::fprintf(stderr, "the bare program's pages differ from the writer's\n");
    const Paired p = paired(runs, [&] {
        if (!writePdf(data, path, &error))
            std::fprintf(stderr, "%s\n", qPrintable(error));
    }, [&] { bareLibharu(file, barePath); });
    std::printf("%s: %d pages\n", what, int(file.pages.size()));
    reportPaired("PDF writer", "bare libharu, saved alike", p);
    // The least a program writing these pages does: no text measured.
    const Paired least = paired(runs, [&] { writePdf(data, path, &error); },
                                [&] { bareLibharu(file, barePath, false); });
    reportPaired("PDF writer", "the same, measuring nothing", least);
}

} // namespace

int main(int argc, char **argv)
{
    // Set before the application object exists, since that is when Qt picks its platform plugin. A
    // value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const int runs = argc > 1 ? std::atoi(argv[1]) : 31;

    // The next call asks for 8 + 15 * 49 = 743 items: a first page of 8 and 49 following pages of
    // 15.
    writerAgainstBare("one-page invoice", invoice(8), dir, runs);
    // 15 items and their details to a following page.
    writerAgainstBare("fifty-page invoice", invoice(8 + 15 * 49), dir, std::max(5, runs / 4));
    writerAgainstBare("one-page statement", statement(16), dir, runs);
    // The long documents get a quarter of the runs: 31 / 4 = 7 by default. Below 20 runs the floor
    // of 5 takes over.
    writerAgainstBare("720-item statement", statement(720), dir, std::max(5, runs / 4));

    const PrintDocData screen = invoice(8);
    PrintView view;
    view.deviceScale = 6.0;
    view.fontScale = 10.4;
    view.pageToDraw = 1;
    QImage image(1140, 860, QImage::Format_ARGB32_Premultiplied);
    // 3780 dots per metre * 0.0254 metres per inch is about 96 dots per inch.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    // The image is allocated once outside the timing and painted over in each run, while the
    // CImageDC is made and destroyed within it, so its cost is counted.
    const double paint = medianMs(runs, [&] {
        CImageDC dc(&image);
        CPrintSNM::drawSNM(dc, screen, view);
    });
    std::printf("preview page painted offscreen at zoom 1.0: %.2f ms\n", paint);
    return 0;
}
