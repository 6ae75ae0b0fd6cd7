/*
 * Looks up the address for a typed postcode by scanning Post.txt in the `inf` work folder line by
 * line, stopping at the first match.
 */
#include "postcode.h"

#include "store/textroutines.h"
#include "store/workfolders.h"

#include "platform/core/cp932.h"
#include "platform/core/fileops.h"

#include <QFile>

QString postcodeFilePath()
{
    const QString inf = workPaths().inf;
    return inf.isEmpty() ? QString() : platform::joinPath(inf, QStringLiteral("Post.txt"));
}

PostcodeLookup lookupPostcode(const QString &typed, QString *address)
{
    if (typed.isEmpty() || !typed.contains(u'-'))
        return PostcodeLookup::NoHyphen;
    // 123-4567 becomes the key 1234567; a shorter key such as 12345 matches no line of seven or
    // more bytes.
    const QByteArray key = sjis::encode(QString(typed).remove(u'-'));

    QFile file(postcodeFilePath());
    if (platform::checkFileExist(file.fileName()) != 1 || !file.open(QIODevice::ReadOnly))
        return PostcodeLookup::NoFile;
    // The table is large (over a hundred thousand lines): lines are compared
    // as bytes and only the one found is decoded.
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        if (line.left(7) != key)
            continue;
        QStringList fields;
        splitFixedByChar(u',', 4, fields, sjis::decode(line));
        if (address)
            *address = fields.at(1) + fields.at(2) + fields.at(3);
        return PostcodeLookup::Found;
    }
    // A read error can also end the loop; it is reported as NoFile, so that NotFound is not
    // claimed for a table read only in part.
    return file.error() == QFileDevice::NoError ? PostcodeLookup::NotFound : PostcodeLookup::NoFile;
}
