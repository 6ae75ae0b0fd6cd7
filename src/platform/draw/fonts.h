#pragma once
// Fonts by the Windows face names the system asks for. One face table maps
// each face ("ＭＳ ゴシック", "ＭＳ 明朝", "ＭＳ Ｐゴシック", "ＭＳ Ｐ明朝",
// "MS UI Gothic", ...) both to the installed family that draws it on the
// screen, the printer and images (the IPA fonts of Debian's
// fonts-ipafont-gothic and fonts-ipafont-mincho) and to the Japanese font of
// libharu that writes it into a PDF file (encoding "90ms-RKSJ-H").
// Sizes follow the Windows rules: a point size is converted with the target
// device's resolution; a pixel height is either the character (em) height
// (negative, as a point request gives) or the cell height (positive).

#include <QByteArray>
#include <QFont>
#include <QString>

namespace platform {

// One row of the face table.
struct FaceInfo {
    QString family;        // installed family: "IPAGothic", "IPAPMincho", ...
    QByteArray pdfFont;    // libharu font: "MS-Gothic", "MS-PMincho", ...
};

// The row of a face. Faces compare without width variants, blanks or case
// ("ＭＳ Ｐゴシック" = "MS Pゴシック"); libharu's own names ("MS-Gothic",
// "MS-Mincyo", ...) are faces too. An unknown face has no row (nullptr).
const FaceInfo *faceInfo(const QString &face);

// The installed family that stands in for a Windows face name. Unknown faces
// are returned unchanged (the fonts made below put a Japanese fallback
// behind them).
QString mappedFamily(const QString &windowsFace);

// The libharu font name of a face with its style: "MS-Gothic",
// "MS-Gothic,Bold" (weight 600 and above), "MS-Mincho,Italic",
// "MS-PGothic,BoldItalic". An unknown face is written in the proportional
// Gothic, as it is drawn on the screen.
QByteArray pdfFontName(const QString &face, int weight = 400, bool italic = false);

// The encoding of every PDF font: Shift-JIS bytes, horizontal.
inline constexpr const char *kPdfEncoding = "90ms-RKSJ-H";

// The screen's resolution used for dialogs and screen fonts (the primary
// screen's logical dots per inch; 96 without a screen).
int screenDpiY();

// Windows rounding of a * b / c (halves away from zero).
int mulDiv(int a, int b, int c);

// A font of the given face whose character height is `tenthsOfPoint` tenths
// of a point on a device of `dpiY` dots per inch.
QFont pointFont(const QString &face, int tenthsOfPoint, int dpiY, int weight = 400, bool italic = false);

// A font by pixel height as the system gives it: height < 0 is the
// character (em) height, height > 0 the cell height (ascent + descent),
// 0 a default of 12 pixels. Weight as Windows (100..900; 400 normal, 700 bold).
QFont pixelFont(const QString &face, int height, int weight = 400, bool italic = false);

// The font a dialog template asks for, for the screen.
QFont dialogFont(const QString &face, int points);

} // namespace platform
