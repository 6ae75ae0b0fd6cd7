#include "singleinstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSocketNotifier>
#include <QWidget>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QByteArray kActivate = QByteArrayLiteral("activate\n");
constexpr qsizetype kMaxRequest = 64;   // a caller that says more is no copy of ours

QString userName()
{
    QString u = qEnvironmentVariable("USER");
    if (u.isEmpty())
        u = QString::number(::getuid());
    return u;
}

// The user's runtime folder; without one, a private folder of the user's
// own in the temporary folder.
QString runtimeFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && QFileInfo(xdg).isDir())
        return xdg;
    const QString dir = QDir::tempPath() + QStringLiteral("/solbeck-runtime-") + QString::number(::getuid());
    if (!QFileInfo(dir).isDir()) {
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // A folder of that name that someone else made is not ours to use.
    if (QFileInfo(dir).ownerId() != ::getuid())
        return QDir::tempPath();
    return dir;
}

// Socket and lock names hold only safe characters, whatever the key.
QString safeName(const QString &key)
{
    const QString plain = key + QLatin1Char('-') + userName();
    QString out;
    for (const QChar c : plain)
        out += (c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('-') ? c : QLatin1Char('_');
    if (out != plain)
        out += QLatin1Char('-')
               + QString::fromLatin1(QCryptographicHash::hash(plain.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
    return out;
}

// The address of the socket file at `path`; false when the path is too long for one.
bool socketAddress(const QString &path, sockaddr_un *address)
{
    const QByteArray native = QFile::encodeName(path);
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    if (native.isEmpty() || size_t(native.size()) >= sizeof address->sun_path)
        return false;
    std::memcpy(address->sun_path, native.constData(), size_t(native.size()));
    return true;
}

// True when the process at the other end of a connected socket runs as this user.
bool peerIsThisUser(int fd)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer
           && peer.uid == ::getuid();
}

bool sendAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

CSingleInstance::CSingleInstance(const QString &key, QObject *parent) : QObject(parent), m_key(key) {}

CSingleInstance::~CSingleInstance()
{
    for (auto &[fd, caller] : m_callers) {
        delete caller.notifier;
        ::close(fd);
    }
    delete m_serverNotifier;
    if (m_serverFd >= 0)
        ::close(m_serverFd);
    // The socket goes before the lock: the next copy to take the lock makes its own.
    if (!m_socketPath.isEmpty())
        ::unlink(QFile::encodeName(m_socketPath).constData());
    if (m_lock)
        m_lock->unlock();
}

QString CSingleInstance::lockPath() const
{
    return runtimeFolder() + QLatin1Char('/') + safeName(m_key) + QStringLiteral(".lock");
}

QString CSingleInstance::serverName() const
{
    return runtimeFolder() + QLatin1Char('/') + safeName(m_key) + QStringLiteral(".sock");
}

bool CSingleInstance::isAnotherRunning()
{
    if (m_primary)
        return false;
    m_lock = std::make_unique<QLockFile>(lockPath());
    m_lock->setStaleLockTime(0);   // only a lock whose process is gone is stale
    if (!m_lock->tryLock(0)) {
        m_lock.reset();
        askRunningCopy();
        return true;
    }
    listen();
    m_primary = true;
    return false;
}

bool CSingleInstance::listen()
{
    const QString path = serverName();
    sockaddr_un address;
    if (!socketAddress(path, &address)) {
        qWarning("CSingleInstance: cannot listen on %s: the path is too long", qPrintable(path));
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        qWarning("CSingleInstance: cannot listen on %s: %s", qPrintable(path), std::strerror(errno));
        return false;
    }
    // We hold the lock: a socket left behind belongs to a copy that died.
    ::unlink(address.sun_path);
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
        || ::chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        qWarning("CSingleInstance: cannot listen on %s: %s", qPrintable(path), std::strerror(errno));
        ::close(fd);
        ::unlink(address.sun_path);
        return false;
    }
    m_serverFd = fd;
    m_socketPath = path;
    m_serverNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_serverNotifier, &QSocketNotifier::activated, this, [this] { acceptConnections(); });
    return true;
}

void CSingleInstance::acceptConnections()
{
    for (;;) {
        const int fd = ::accept4(m_serverFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return;   // none left
        }
        // The socket file is the user's alone; the caller's identity is proven all the same.
        if (!peerIsThisUser(fd)) {
            ::close(fd);
            continue;
        }
        auto *notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        m_callers[fd].notifier = notifier;
        connect(notifier, &QSocketNotifier::activated, this, [this, fd] { readRequest(fd); });
        readRequest(fd);   // it may have said all already
    }
}

void CSingleInstance::readRequest(int fd)
{
    const auto it = m_callers.find(fd);
    if (it == m_callers.end())
        return;
    QByteArray &received = it->second.received;
    char buffer[kMaxRequest];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            received.append(buffer, n);
            if (received.contains(kActivate.trimmed())) {
                closeConnection(fd);
                emit activationRequested();
                return;
            }
            if (received.size() > kMaxRequest) {
                closeConnection(fd);
                return;
            }
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;   // the rest is still on its way
        closeConnection(fd);   // it hung up or failed without asking
        return;
    }
}

void CSingleInstance::closeConnection(int fd)
{
    const auto it = m_callers.find(fd);
    if (it == m_callers.end())
        return;
    // Called from the notifier's own signal: it stops now and goes later.
    it->second.notifier->setEnabled(false);
    it->second.notifier->deleteLater();
    m_callers.erase(it);
    ::close(fd);
}

bool CSingleInstance::askRunningCopy()
{
    sockaddr_un address;
    if (!socketAddress(serverName(), &address))
        return false;
    // The running copy may be between taking its lock and listening: a few
    // short tries.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        const timeval wait{0, 500 * 1000};   // for a copy too busy to take the call
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0) {
            // Only a copy of this user's is asked anything.
            const bool asked = peerIsThisUser(fd) && sendAll(fd, kActivate);
            ::close(fd);
            return asked;
        }
        ::close(fd);
        ::usleep(100 * 1000);
    }
    return false;
}

void CSingleInstance::bringToFront(QWidget *window)
{
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    else if (!window->isVisible())
        window->show();
    window->raise();
    window->activateWindow();
}
