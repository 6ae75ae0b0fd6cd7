#include "fileops.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
QByteArray nativePath(const QString &path) { return QFile::encodeName(path); }
} // namespace

int checkFileExist(const QString &path)
{
    if (path.isEmpty())
        return 0;
    struct stat st;
    if (::stat(nativePath(path).constData(), &st) != 0)
        return 0;
    return S_ISDIR(st.st_mode) ? 2 : 1;
}

bool createFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    return ::mkdir(nativePath(path).constData(), 0777) == 0;
}

bool removeFolder(const QString &path)
{
    return !path.isEmpty() && ::rmdir(nativePath(path).constData()) == 0;
}

bool deleteFile(const QString &path)
{
    if (checkFileExist(path) != 1)
        return false;
    return ::unlink(nativePath(path).constData()) == 0;
}

bool setNormalAttributes(const QString &path)
{
    struct stat st;
    const QByteArray p = nativePath(path);
    if (::stat(p.constData(), &st) != 0)
        return false;
    return ::chmod(p.constData(), st.st_mode | S_IWUSR | S_IRUSR) == 0;
}

bool renameFile(const QString &from, const QString &to)
{
    if (from.isEmpty() || to.isEmpty() || checkFileExist(from) == 0 || checkFileExist(to) != 0)
        return false;
    return ::rename(nativePath(from).constData(), nativePath(to).constData()) == 0;
}

bool replaceFile(const QString &from, const QString &to)
{
    if (from.isEmpty() || to.isEmpty() || checkFileExist(from) != 1 || checkFileExist(to) == 2)
        return false;
    return ::rename(nativePath(from).constData(), nativePath(to).constData()) == 0;
}

bool copyFile(const QString &from, const QString &to, bool overwrite)
{
    if (checkFileExist(from) != 1)
        return false;
    const int target = checkFileExist(to);
    if (target == 2)
        return false;
    if (target == 1) {
        if (!overwrite)
            return false;
        QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner);
    }
    // Copy through a temporary sibling so that a failed copy never leaves a
    // truncated target behind.
    const QString tmp = to + QStringLiteral(".copy_tmp");
    QFile::remove(tmp);
    if (!QFile::copy(from, tmp))
        return false;
    if (::rename(nativePath(tmp).constData(), nativePath(to).constData()) != 0) {
        QFile::remove(tmp);
        return false;
    }
    return true;
}

bool syncFolder(const QString &path)
{
    const int fd = ::open(nativePath(path).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

QList<DirEntry> listFolder(const QString &path, bool *ok)
{
    QList<DirEntry> out;
    QDir dir(path);
    if (path.isEmpty() || !dir.exists() || !QFileInfo(path).isReadable()) {
        if (ok) *ok = false;
        return out;
    }
    const QFileInfoList infos = dir.entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Unsorted);
    out.reserve(infos.size());
    for (const QFileInfo &fi : infos) {
        DirEntry e;
        e.name = fi.fileName();
        e.isDir = fi.isDir();
        e.size = fi.size();
        e.created = fi.birthTime().isValid() ? fi.birthTime() : fi.metadataChangeTime();
        e.modified = fi.lastModified();
        out.push_back(std::move(e));
    }
    std::sort(out.begin(), out.end(), [](const DirEntry &a, const DirEntry &b) {
        const QString x = a.name.toUpper();
        const QString y = b.name.toUpper();
        const int c = QString::compare(x, y, Qt::CaseSensitive);
        return c != 0 ? c < 0 : a.name < b.name;
    });
    if (ok) *ok = true;
    return out;
}

QDateTime creationTime(const QString &path)
{
    QFileInfo fi(path);
    if (!fi.exists())
        return {};
    return fi.birthTime().isValid() ? fi.birthTime() : fi.metadataChangeTime();
}

bool setModificationTime(const QString &path, const QDateTime &when)
{
    QFile f(path);
    if (QFileInfo(path).isDir()) {
        struct timespec ts[2];
        const qint64 ms = when.toMSecsSinceEpoch();
        ts[0].tv_sec = ts[1].tv_sec = ms / 1000;
        ts[0].tv_nsec = ts[1].tv_nsec = (ms % 1000) * 1000000;
        return ::utimensat(AT_FDCWD, nativePath(path).constData(), ts, 0) == 0;
    }
    if (!f.open(QIODevice::ReadWrite))
        return false;
    return f.setFileTime(when, QFileDevice::FileModificationTime);
}

QString joinPath(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(u'/'))
        return folder + name;
    return folder + u'/' + name;
}

bool isSafePathComponent(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (QChar c : name) {
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    return true;
}

} // namespace platform
