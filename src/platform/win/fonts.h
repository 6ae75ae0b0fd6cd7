#pragma once
// Fonts by the Windows face names the system asks for. The Japanese faces
// ("ＭＳ ゴシック", "ＭＳ 明朝", "ＭＳ Ｐゴシック", "MS UI Gothic", ...) map to
// the IPA fonts of Debian's fonts-ipafont-gothic and fonts-ipafont-mincho.
// Sizes follow the Windows rules: a point size is converted with the target
// device's resolution; a pixel height is either the character (em) height
// (negative, as a point request gives) or the cell height (positive).

#include <QFont>
#include <QString>

namespace platform {

// The installed family that stands in for a Windows face name. Unknown faces
// are returned unchanged (fontFor() adds a Japanese fallback behind them).
QString mappedFamily(const QString &windowsFace);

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
