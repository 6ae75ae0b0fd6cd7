// Images handed to a device as their source (dc.h): a file, JPEG bytes, or a
// decoded picture; read lazily, measured without decoding.
#include "dc.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

// Holds one picture source and answers for its size, format and pixels, reading at the first
// question and keeping the answer. Size and format come from probe(); decoded() asks for the size
// first and loads the pixels only when it is valid. A source made from a picture answers from the
// image it holds.
struct DcImage::Data {
    QString path;
    QByteArray jpeg;
    QImage image;
    bool fromImage = false;
    // Read once from the source.
    mutable bool probed = false;
    mutable QSize size;
    mutable bool isJpeg = false;
    mutable bool decodedOnce = false;
    mutable QImage decoded;

    void probe() const
    {
        if (probed)
            return;
        // Set before the work, so a missing or unreadable file is tried once and keeps its invalid
        // size.
        probed = true;
        if (fromImage) {
            size = image.size();
            return;
        }
        // Declared before the reader, which points to it and so must be destroyed first.
        QBuffer buffer;
        QImageReader reader;
        if (!path.isEmpty()) {
            if (!QFileInfo(path).isFile())
                return;
            reader.setFileName(path);
        } else {
            buffer.setData(jpeg);
            buffer.open(QIODevice::ReadOnly);
            reader.setDevice(&buffer);
            reader.setFormat("jpeg");
        }
        if (!reader.canRead())
            return;
        size = reader.size();
        isJpeg = reader.format() == "jpeg" && size.isValid();
    }
};

DcImage::DcImage(const QImage &decoded) : d(QSharedPointer<Data>::create())
{
    d->image = decoded;
    d->fromImage = true;
}

DcImage::DcImage(const QPixmap &decoded) : DcImage(decoded.toImage()) {}

DcImage DcImage::fromFile(const QString &path)
{
    DcImage i;
    i.d = QSharedPointer<Data>::create();
    i.d->path = path;
    return i;
}

DcImage DcImage::fromJpegData(const QByteArray &jpeg)
{
    DcImage i;
    i.d = QSharedPointer<Data>::create();
    i.d->jpeg = jpeg;
    return i;
}

bool DcImage::isNull() const
{
    // A path to a missing file is not null here, though its size() is invalid and its decoded()
    // image null.
    return !d || (d->fromImage ? d->image.isNull() : d->path.isEmpty() && d->jpeg.isEmpty());
}

QString DcImage::filePath() const
{
    return d ? d->path : QString();
}

QByteArray DcImage::jpegData() const
{
    return d ? d->jpeg : QByteArray();
}

bool DcImage::isJpeg() const
{
    if (!d)
        return false;
    d->probe();
    return d->isJpeg;
}

QSize DcImage::size() const
{
    if (!d)
        return QSize();
    d->probe();
    return d->size;
}

QImage DcImage::decoded() const
{
    if (!d)
        return QImage();
    if (d->fromImage)
        return d->image;
    // Keeping one QImage also keeps its cacheKey() stable, by which the PDF device finds a picture
    // already loaded.
    if (!d->decodedOnce) {
        d->decodedOnce = true;
        if (size().isValid()) {
            if (!d->path.isEmpty())
                d->decoded = QImage(d->path);
            else
                d->decoded = QImage::fromData(d->jpeg, "JPEG");
        }
    }
    return d->decoded;
}

