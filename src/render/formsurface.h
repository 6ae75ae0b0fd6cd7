#pragma once
// The page a printed form's blocks draw on. A block routine is written once
// and drawn by both twins through this surface: the painter's (device
// pixels, y downwards, texts placed by the top-left corner of their cell) and
// the PDF writer's (points, y upwards from the bottom of the page, texts on
// their baselines). Every number a block uses comes from the twin's table
// in the twin's own layout unit (1/600 inch or a point) and becomes a device
// length here: dx() rightwards, dy() down the page. So "T + dy(30)" is 30
// units below the top reference on either twin.
//
// What the two twins do differently by nature (how a text is centred, how an
// amount is set in digit columns, the shapes of boxes and bands, how an image
// is placed) is each surface's primitive.

#include "platform/draw/dc.h"

#include <QColor>
#include <QString>

// A font of a form: its kind of face and its size in points. The painter
// draws faces in the settings' family ("ＭＳ 明朝" or "ＭＳ ゴシック",
// proportional "ＭＳ Ｐ…"); the PDF writer has its regular, bold and Mincho
// bold fonts. Size 0: the block keeps the font it has.
enum class FormFace { Regular, Bold, MinchoBold, Proportional, ProportionalBold };
struct FaceSize {
    FormFace face = FormFace::Regular;
    qreal points = 0;
    bool isSet() const { return points > 0; }
};

// The fonts a twin's table names.
namespace faces {
constexpr FaceSize regular(qreal points) { return {FormFace::Regular, points}; }
constexpr FaceSize bold(qreal points) { return {FormFace::Bold, points}; }
constexpr FaceSize minchoBold(qreal points) { return {FormFace::MinchoBold, points}; }
constexpr FaceSize proportional(qreal points) { return {FormFace::Proportional, points}; }
constexpr FaceSize proportionalBold(qreal points) { return {FormFace::ProportionalBold, points}; }
} // namespace faces

// Where a text stands in a row or a band: `rows` rows below the row's top,
// centred over the band (two rows, or `band` units when given) by its own
// height or by that of a sample character, then `drop` units further down.
enum class Centre {
    None,
    Text,        // by the text's height; a text taller than the band starts a tenth of its height in
    TextPlain,   // by the text's height, whatever the band
    Sample,      // by the height of `sample` in the selected font
};
struct Place {
    qreal drop = 0;
    int rows = 0;
    Centre centre = Centre::None;
    qreal band = 0;
    const char16_t *sample = nullptr;
};

class FormSurface
{
public:
    virtual ~FormSurface();

    // Layout units to device lengths, rightwards and down the page.
    virtual qreal dx(qreal n) const = 0;
    virtual qreal dy(qreal n) const = 0;
    // Half of a device length, as the device halves it.
    virtual qreal half(qreal v) const = 0;

    virtual void font(const FaceSize &f) = 0;
    virtual void colour(const QColor &c) = 0;
    virtual void ink() = 0;      // the theme's ink of the form
    void black() { colour(Qt::black); }
    // The twin's pen: the painter's pen number, the PDF writer's line width.
    virtual void pen(qreal pen) = 0;

    virtual void text(qreal x, qreal y, const QString &t) = 0;
    virtual qreal width(const QString &t) const = 0;
    virtual qreal height(const QString &t) const = 0;
    virtual void line(qreal x1, qreal y1, qreal x2, qreal y2) = 0;

    // The top of a text centred in [top, bottom] (see Centre).
    virtual qreal middleY(const QString &t, qreal top, qreal bottom, bool plain) const = 0;
    qreal placeY(const Place &place, qreal rowTop, qreal rowHeight, const QString &t) const;

    // The amount primitives: texts that begin with "-" are red when noRed
    // is 0, and black follows them.
    virtual void textRight(const QString &t, qreal x, qreal y, int noRed) = 0;
    virtual void digitText(const QString &t, qreal rightX, qreal y, int noRed) = 0;
    // Centred in [x1, x2]; `strict`: a text exactly as wide as the span
    // counts as too wide.
    virtual void textCenter(const QString &t, qreal x1, qreal x2, qreal y, bool strict) = 0;
    virtual void textCenterAmount(const QString &t, qreal x1, qreal x2, qreal y, int noRed) = 0;

    // A box outlined with the pen (the cover's frame); the painter fills it white.
    virtual void box(qreal x1, qreal yTop, qreal x2, qreal yBottom) = 0;
    // Boxes and bands; r is the twin's corner.
    virtual void paleBand(qreal x1, qreal yTop, qreal x2, qreal yBottom, qreal r) = 0;
    // The amount box, filled pale or left blank, outlined with the pen.
    virtual void amountBox(qreal x1, qreal yTop, qreal x2, qreal yBottom, qreal r, bool pale) = 0;
    // The grey head of the item table, its outline with rounded top
    // corners, and the table's outline.
    virtual void headBand(qreal x1, qreal yTop, qreal x2, qreal yBottom, qreal r) = 0;
    virtual void headFrame(qreal x1, qreal yTop, qreal x2, qreal yBottom, qreal r) = 0;
    virtual void tableFrame(qreal x1, qreal yTop, qreal x2, qreal yBottom, qreal r) = 0;

    // Images: `pixels` of an image as a device length; an image with its
    // top-left corner at (x, yTop) (false: not drawn); a JPEG file centred
    // on a point at one pixel per 1/600 inch (nothing when it does not load).
    virtual qreal imageLength(int pixels) const = 0;
    virtual bool image(const DcImage &picture, qreal x, qreal yTop, qreal w, qreal h) = 0;
    virtual void centredImage(const QString &path, qreal cx, qreal cy) = 0;
};
