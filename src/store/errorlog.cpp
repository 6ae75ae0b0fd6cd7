#include "errorlog.h"

#include "store/workfolders.h"

#include "platform/core/cp932.h"
#include "platform/core/env.h"
#include "platform/core/fileops.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

QString errorLogFileName(const QDateTime &utc)
{
    const QDateTime jst = utc.toUTC().addSecs(9 * 3600);
    const QDate d = jst.date();
    const QTime t = jst.time();
    return QString::asprintf("%04d_%02d%02d_%02d%02d%02d_%03d.err", d.year(), d.month(), d.day(),
                             t.hour(), t.minute(), t.second(), t.msec());
}

void writeErrorLog(const QString &text)
{
    const QString folder = workPaths().error;
    if (folder.isEmpty())
        return;

    // The log must hold whatever it is given: characters CP932 lacks become
    // '?', and line breaks become CR LF.
    QString crlf;
    for (QChar c : text) {
        if (c == u'\n')
            crlf += u'\r';
        crlf += c;
    }
    bool ok = true;
    QByteArray bytes = sjis::encode(crlf, &ok);
    if (!ok) {
        QString clean;
        for (qsizetype i = 0; i < crlf.size(); ++i) {
            const QChar c = crlf.at(i);
            if (c.isHighSurrogate() && i + 1 < crlf.size()) {
                clean += u'?';
                ++i;
            } else {
                clean += sjis::isEncodable(QString(c)) ? c : QChar(u'?');
            }
        }
        bytes = sjis::encode(clean);
    }

    // Two records of the same millisecond must both survive: the later one
    // takes the next free millisecond's name instead of replacing the first.
    QDateTime when = platform::currentDateTimeUtc();
    for (int attempt = 0; attempt < 1000; ++attempt, when = when.addMSecs(1)) {
        const QString path = platform::joinPath(folder, errorLogFileName(when));
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd < 0) {
            const int error = errno;
            if (error == EEXIST)
                continue;
            qWarning("error log: record not written (%s): %s", std::strerror(error), qUtf8Printable(text));
            return;
        }
        // A record is whole or absent: one that the disk cut short or did
        // not take goes (the name is this record's own, made by O_EXCL).
        // The log itself failed, so only stderr can hear of it.
        if (!platform::writeSyncedAndClose(fd, path, bytes)) {
            const int error = errno;
            ::unlink(QFile::encodeName(path).constData());
            qWarning("error log: record not written (%s): %s", std::strerror(error), qUtf8Printable(text));
        }
        return;
    }
}
