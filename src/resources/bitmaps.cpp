#include "bitmaps.h"

#include "bakedicons.h"
#include "bitmapart.h"

#include <QHash>
#include <QMutex>
#include <QPainter>

namespace resources {

namespace {

using DrawFn = void (*)(QPainter &, QSizeF);

struct BitmapInfo {
    int id;
    QSize size;        // natural size in pixels
    QRgb key;          // key colour around the picture; 0 = none
    DrawFn draw;
};

constexpr QRgb kCyan = 0xff00ffff;
constexpr QRgb kMagenta = 0xffff00ff;
constexpr QRgb kYellow = 0xffffff00;
constexpr QRgb kWhite = 0xffffffff;

// The bitmaps: id, natural size, key colour, draw function.
const BitmapInfo kBitmaps[] = {
    {101, QSize(32, 32), kWhite, art::drawFoldDown},
    {102, QSize(32, 32), kWhite, art::drawFoldUp},
    {207, QSize(480, 160), 0, art::drawSplash},
    {235, QSize(64, 16), kWhite, art::drawCatalogTree},
    {240, QSize(16, 15), kYellow, art::drawSearch},
    {243, QSize(12, 11), kWhite, art::drawPicker},
    {244, QSize(15, 16), kMagenta, art::drawSave},
    {246, QSize(17, 15), kMagenta, art::drawPrinter},
    {247, QSize(12, 15), kCyan, art::drawDelete},
    {251, QSize(15, 16), kCyan, art::drawRegister},
    {252, QSize(23, 19), kCyan, art::drawClear},
    {254, QSize(15, 18), kCyan, art::drawRemarks},
    {255, QSize(16, 17), kMagenta, art::drawCloseDoor},
    {257, QSize(16, 16), kMagenta, art::drawZoom},
    {259, QSize(16, 16), kCyan, art::drawBarChart},
    {262, QSize(15, 15), kMagenta, art::drawNewDocument},
    {264, QSize(15, 15), kMagenta, art::drawEditForm},
    {265, QSize(7, 11), kMagenta, art::drawPlayRight},
    {266, QSize(15, 16), kMagenta, art::drawList},
    {268, QSize(16, 16), kMagenta, art::drawConfirm},
    {270, QSize(12, 14), kCyan, art::drawClose},
    {272, QSize(16, 15), kYellow, art::drawSample},
    {281, QSize(13, 7), kWhite, art::drawConditions},
    {286, QSize(14, 16), kCyan, art::drawPdf},
    {291, QSize(16, 16), kMagenta, art::drawSync},
    {299, QSize(60, 18), 0, art::drawSubmitted},
    {303, QSize(73, 20), 0, art::drawWorkers},
    {304, QSize(60, 18), 0, art::drawWorking},
    {307, QSize(16, 13), kWhite, art::drawSubtotal},
    {337, QSize(20, 12), 0, art::drawRangeArrow},
};

const BitmapInfo *findBitmap(int id)
{
    for (const BitmapInfo &b : kBitmaps)
        if (b.id == id)
            return &b;
    return nullptr;
}

const art::IconArt *findIcon(int id)
{
    for (const art::IconArt &i : art::kIconArt)
        if (i.id == id)
            return &i;
    return nullptr;
}

// A keyed bitmap has hard edges: each pixel is either the key colour or a
// fully opaque colour, so that replacing the key leaves no fringe.
QImage flattenOnKey(const QImage &drawn, QRgb key)
{
    QImage out(drawn.size(), QImage::Format_RGB32);
    const QImage src = drawn.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < src.height(); ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        QRgb *o = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x)
            o[x] = qAlpha(in[x]) >= 110 ? (in[x] | 0xff000000u) : key;
    }
    return out;
}

} // namespace

QImage bitmapImage(int id, QSize size)
{
    const BitmapInfo *b = findBitmap(id);
    if (!b)
        return QImage();
    if (size.isEmpty())
        size = b->size;
    // The pages made at start-up ask for the same few pictures some two
    // hundred times: each is drawn once per size and shared (QImage copies
    // share their pixels until one is changed).
    static QMutex mutex;
    static QHash<quint64, QImage> drawnOnce;
    const QMutexLocker lock(&mutex);
    const quint64 key = (quint64(quint32(id)) << 32) | (quint64(quint16(size.width())) << 16) | quint16(size.height());
    if (const auto it = drawnOnce.constFind(key); it != drawnOnce.constEnd())
        return *it;
    const QImage drawn = art::paintArt(b->draw, size);
    const QImage image = b->key ? flattenOnKey(drawn, b->key) : drawn.convertToFormat(QImage::Format_RGB32);
    drawnOnce.insert(key, image);
    return image;
}

QPixmap loadBitmap(int id, QSize size)
{
    return QPixmap::fromImage(bitmapImage(id, size));
}

bool hasBitmap(int id)
{
    return findBitmap(id) != nullptr;
}

QSize bitmapNaturalSize(int id)
{
    const BitmapInfo *b = findBitmap(id);
    return b ? b->size : QSize();
}

QColor bitmapKeyColour(int id)
{
    const BitmapInfo *b = findBitmap(id);
    return (b && b->key) ? QColor::fromRgb(b->key) : QColor();
}

QList<int> bitmapIds()
{
    QList<int> ids;
    for (const BitmapInfo &b : kBitmaps)
        ids << b.id;
    return ids;
}

QImage iconImage(int id, int size)
{
    const art::IconArt *i = findIcon(id);
    if (!i || size <= 0)
        return QImage();
    return art::paintArt(i->draw, QSize(size, size));
}

QImage bakedIconImage(int id, int size)
{
    // The pixels stay where the program holds them: nothing painted, nothing copied.
    for (int i = 0; i < kBakedIconCount; ++i)
        if (kBakedIcons[i].id == id && kBakedIcons[i].size == size)
            return QImage(reinterpret_cast<const uchar *>(kBakedIcons[i].pixels), size, size, size * 4,
                          QImage::Format_ARGB32_Premultiplied);
    return iconImage(id, size);
}

QIcon loadIcon(int id)
{
    if (!findIcon(id))
        return QIcon();
    // Every dialog sets the program's icon: it is drawn once (GUI thread).
    // Kept to the end of the process: pixmaps must not outlive the
    // application object in a static's destructor.
    static auto *drawnOnce = new QHash<int, QIcon>;
    if (const auto it = drawnOnce->constFind(id); it != drawnOnce->constEnd())
        return *it;
    QIcon icon;
    for (int s : art::kIconSizes)
        icon.addPixmap(QPixmap::fromImage(bakedIconImage(id, s)));
    drawnOnce->insert(id, icon);
    return icon;
}

bool hasIcon(int id)
{
    return findIcon(id) != nullptr;
}

QImage replaceKeyColour(const QImage &image, QColor key, QColor with)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb k = key.rgb() & 0x00ffffffu;
    const QRgb w = with.rgb() | 0xff000000u;
    for (int y = 0; y < out.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] & 0x00ffffffu) == k)
                line[x] = w;
    }
    return out;
}

} // namespace resources
