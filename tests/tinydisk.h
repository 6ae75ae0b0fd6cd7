#pragma once
// A small file system mounted over a folder for the length of a test, so
// that a test can fill the disk up. Mounting needs root: isMounted() tells.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/mount.h>

class TinyDisk
{
public:
    explicit TinyDisk(const QString &folder) : m_folder(QFile::encodeName(folder))
    {
        m_mounted = ::mount("tmpfs", m_folder.constData(), "tmpfs", 0, "size=16k") == 0;
    }
    ~TinyDisk()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    TinyDisk(const TinyDisk &) = delete;
    TinyDisk &operator=(const TinyDisk &) = delete;

    bool isMounted() const { return m_mounted; }

    // Writes the filler until the disk refuses.
    static void fillUp(const QString &filler)
    {
        QFile f(filler);
        if (!f.open(QIODevice::WriteOnly))
            return;
        const QByteArray block(512, 'x');
        while (f.write(block) == block.size() && f.flush()) {
        }
    }

private:
    QByteArray m_folder;
    bool m_mounted = false;
};
