#pragma once
// The bare libharu programs of the PDF benches save as the writers save: to
// memory, then a temporary file flushed to disk and renamed over the target.
#include <QByteArray>
#include <QFile>
#include <QSaveFile>

#include <hpdf.h>

inline void saveLikeTheWriters(HPDF_Doc pdf, const QByteArray &path)
{
    HPDF_SaveToStream(pdf);
    QByteArray bytes(qsizetype(HPDF_GetStreamSize(pdf)), '\0');
    HPDF_UINT32 size = HPDF_UINT32(bytes.size());
    HPDF_ReadFromStream(pdf, reinterpret_cast<HPDF_BYTE *>(bytes.data()), &size);
    QSaveFile file(QFile::decodeName(path));
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        file.commit();
}
