#include "singleinstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QWidget>

#include <unistd.h>

namespace {

const QByteArray kActivate = QByteArrayLiteral("activate\n");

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

} // namespace

CSingleInstance::CSingleInstance(const QString &key, QObject *parent) : QObject(parent), m_key(key) {}

CSingleInstance::~CSingleInstance()
{
    if (m_server)
        m_server->close();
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
    // We hold the lock: any socket left behind belongs to a copy that died.
    QLocalServer::removeServer(serverName());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(serverName()))
        qWarning("CSingleInstance: cannot listen on %s: %s", qPrintable(serverName()),
                 qPrintable(m_server->errorString()));
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *s = m_server->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            connect(s, &QLocalSocket::readyRead, this, [this, s] {
                const QByteArray line = s->readAll();
                if (line.contains(kActivate.trimmed()))
                    emit activationRequested();
            });
            if (s->bytesAvailable() > 0 && s->readAll().contains(kActivate.trimmed()))
                emit activationRequested();
        }
    });
    m_primary = true;
    return false;
}

bool CSingleInstance::askRunningCopy()
{
    // The running copy may be between taking its lock and listening: a few
    // short tries.
    for (int attempt = 0; attempt < 10; ++attempt) {
        QLocalSocket socket;
        socket.connectToServer(serverName());
        if (socket.waitForConnected(500)) {
            socket.write(kActivate);
            socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
            if (socket.state() != QLocalSocket::UnconnectedState)
                socket.waitForDisconnected(1000);
            return true;
        }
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
