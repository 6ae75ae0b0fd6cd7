#pragma once
// A real SMB share for the store's tests: smbd with a private configuration
// in a temporary folder, listening on the loopback address only, and the
// share mounted twice through the FUSE client smbnetfs, as two computers see
// it. Everything is stopped and unmounted by the destructor, also when a
// test fails; the servers die with the test process.
//
// A test executable registered a second time with SOLBECK_TEST_ON_SHARE=1
// runs on the share (see onShare()); where the machine cannot mount (no
// smbd, no smbnetfs, no FUSE, not root) it skips with the reason.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <array>
#include <memory>

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

class SambaShare
{
public:
    SambaShare() { m_reason = start(); }
    ~SambaShare() { stop(); }
    SambaShare(const SambaShare &) = delete;
    SambaShare &operator=(const SambaShare &) = delete;

    bool isUp() const { return m_reason.isEmpty(); }
    // Why the share could not be had ("" when it is up).
    const QString &reason() const { return m_reason; }
    // The shared folder as the server keeps it on the local disk.
    QString serverFolder() const { return m_dir.filePath(QStringLiteral("share")); }
    // The share as computer n (0 or 1) sees it through its own mount.
    QString mounted(int n) const { return m_shares[n]; }
    // A path seen through one mount, as the other computer sees it.
    QString onComputer(int n, const QString &path) const
    {
        for (const QString &share : m_shares) {
            if (!share.isEmpty() && path.startsWith(share))
                return m_shares[n] + path.mid(share.size());
        }
        return path;
    }

    // A path seen through a mount, as the server keeps it on its disk.
    QString onServer(const QString &path) const
    {
        for (const QString &share : m_shares) {
            if (!share.isEmpty() && path.startsWith(share))
                return serverFolder() + path.mid(share.size());
        }
        return path;
    }

    // A path of the share as an SMB client names it ("\\"-separated, from
    // the share's root), for a path seen through a mount.
    QString onClient(const QString &path) const
    {
        for (const QString &share : m_shares) {
            if (!share.isEmpty() && path.startsWith(share))
                return path.mid(share.size() + 1).replace(u'/', u'\\');
        }
        return path;
    }

    // Stops the server answering (FALSE) or lets it answer again (TRUE), as a
    // server that hangs: its whole process group, smbd and the children it
    // forks for each connection (spawn() made smbd a session leader), is
    // stopped or continued. Connections stay open and the kernel still takes
    // every request; no reply comes. TRUE when the signal reached the group.
    //
    // Through a mount, a call that reaches the stopped server (stat, mkdir,
    // rmdir, open...) blocks for smbnetfs's reply time-out, 20 s by default,
    // then fails with EIO (a mkdir as the first call of the silence mostly
    // took 55 s); for about 3 s after that every call fails with EIO at once,
    // then the next one blocks 20 s again. Only what the kernel still holds
    // from the last second (a status just looked at) answers without the
    // server. Once continued, calls fail with EIO for about 3 s more, then
    // the share answers.
    bool setServerAnswering(bool answering) const
    {
        if (!m_server || m_server->state() == QProcess::NotRunning)
            return false;
        return ::kill(-pid_t(m_server->processId()), answering ? SIGCONT : SIGSTOP) == 0;
    }

    // Runs smbclient's commands against the share over SMB3, as a Windows
    // computer reaches it (CreateDirectory is "mkdir", RemoveDirectory
    // "rmdir", the creation time is allinfo's create_time). Its output, with
    // every NT_STATUS error it met; "" with the reason in *failure when
    // smbclient cannot run.
    QByteArray smbclient(const QString &commands, QString *failure = nullptr) const
    {
        const QString client = tool(QStringLiteral("smbclient"));
        if (client.isEmpty()) {
            if (failure)
                *failure = QStringLiteral("smbclient is not installed (scripts/setup installs it)");
            return {};
        }
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(client, {QStringLiteral("//127.0.0.1/data"), QStringLiteral("-p"), QString::number(m_port),
                         QStringLiteral("-N"), QStringLiteral("-m"), QStringLiteral("SMB3"),
                         QStringLiteral("-s"), m_dir.filePath(QStringLiteral("home0/.smb/smb.conf")),
                         QStringLiteral("-c"), commands});
        if (!p.waitForFinished(30000)) {
            if (failure)
                *failure = QStringLiteral("smbclient did not finish");
            p.kill();
            p.waitForFinished(2000);
            return {};
        }
        return p.readAll();
    }

    // Whether this run of the test executable is the one on the share.
    static bool onShare() { return qEnvironmentVariableIntValue("SOLBECK_TEST_ON_SHARE") == 1; }

private:
    static QString tool(const QString &name)
    {
        return QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                                     QStringLiteral("/sbin"), QStringLiteral("/bin")});
    }

    static quint16 freePort()
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        quint16 port = 0;
        if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) == 0)
            port = ntohs(a.sin_port);
        if (fd >= 0)
            ::close(fd);
        return port;
    }

    static bool accepts(quint16 port)
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        const bool ok = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
        if (fd >= 0)
            ::close(fd);
        return ok;
    }

    static bool writeFile(const QString &path, const QByteArray &bytes, QFile::Permissions mode)
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() &&
               f.setPermissions(mode);
    }

    std::unique_ptr<QProcess> spawn(const QString &program, const QStringList &args, const QString &home)
    {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!home.isEmpty())
            env.insert(QStringLiteral("HOME"), home);
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->setStandardOutputFile(m_dir.filePath(QFileInfo(program).fileName() + QStringLiteral(".out")),
                                 QIODevice::Append);
        // The servers never outlive a test that crashes, and a group of their
        // own keeps smbd's farewell signal to its group off the test.
        p->setChildProcessModifier([] {
            ::setsid();
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        });
        p->start(program, args);
        return p->waitForStarted(5000) ? std::move(p) : nullptr;
    }

    QString start()
    {
        const QString smbd = tool(QStringLiteral("smbd"));
        const QString smbnetfs = tool(QStringLiteral("smbnetfs"));
        if (smbd.isEmpty())
            return QStringLiteral("smbd is not installed (scripts/setup installs samba)");
        if (smbnetfs.isEmpty())
            return QStringLiteral("smbnetfs is not installed (scripts/setup installs it)");
        if (::geteuid() != 0)
            return QStringLiteral("mounting the share through FUSE needs root here");
        const int fuse = ::open("/dev/fuse", O_RDWR);
        if (fuse < 0)
            return QStringLiteral("/dev/fuse cannot be opened: no FUSE on this machine");
        ::close(fuse);
        if (!m_dir.isValid())
            return QStringLiteral("no temporary folder");
        const QString root = m_dir.path();
        for (const char *d : {"share", "private", "lock", "state", "cache", "pid", "ncalrpc", "m0", "m1",
                              "home0/.smb", "home1/.smb"})
            QDir().mkpath(root + u'/' + QLatin1String(d));
        if (const QString failed = startServer(smbd, root); !failed.isEmpty())
            return failed;

        for (int n = 0; n < 2; ++n) {
            const QString home = root + QStringLiteral("/home%1").arg(n);
            const QString mount = root + QStringLiteral("/m%1").arg(n);
            const QByteArray client =
                QStringLiteral("[global]\n  client min protocol = SMB2_02\n  smb ports = %1\n").arg(m_port).toUtf8();
            const QByteArray netfs = QStringLiteral("smb_query_browsers \"false\"\nauth \"guest\" \"\"\n"
                                                    "host 127.0.0.1 visible=true\n")
                                         .toUtf8();
            const auto mode = QFile::ReadOwner | QFile::WriteOwner;
            if (!writeFile(home + QStringLiteral("/.smb/smb.conf"), client, mode) ||
                !writeFile(home + QStringLiteral("/.smb/smbnetfs.conf"), netfs, mode) ||
                !writeFile(home + QStringLiteral("/.smb/smbnetfs.auth"), {}, mode) ||
                !writeFile(home + QStringLiteral("/.smb/smbnetfs.host"), {}, mode))
                return QStringLiteral("the client's configuration cannot be written");
            auto client_ = spawn(smbnetfs,
                                 {mount, QStringLiteral("-f"),
                                  QStringLiteral("-o"), QStringLiteral("config=") + home + QStringLiteral("/.smb/smbnetfs.conf")},
                                 home);
            if (!client_)
                return QStringLiteral("smbnetfs does not start");
            m_clients[n] = std::move(client_);
            m_mounts[n] = mount;
            const QString share = mount + QStringLiteral("/127.0.0.1:%1/data").arg(m_port);
            QElapsedTimer t;
            t.start();
            struct stat st;
            while (::stat(QFile::encodeName(share).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
                if (m_clients[n]->state() == QProcess::NotRunning || t.elapsed() > 15000)
                    return QStringLiteral("the share cannot be mounted through FUSE (see %1/smbnetfs.out)").arg(root);
                QThread::msleep(50);
            }
            m_shares[n] = share;
        }
        return QString();
    }

    // Starts the server on a port no other server of the machine listens on.
    // smbd shares its port with any other smbd (it binds with SO_REUSEPORT),
    // and the kernel then hands each new connection to either: two runs that
    // came to the same port would each answer the other's clients at random.
    // The pick of a free port and the server's start go one run at a time
    // (a free port is never one a server already listens on), and a port
    // some server outside these runs took in that moment is left for another.
    QString startServer(const QString &smbd, const QString &root)
    {
        const int guard = ::open("/tmp/solbeck-test-smbd.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (guard >= 0)
            ::flock(guard, LOCK_EX);
        QString failed;
        for (int attempt = 0; attempt < 10; ++attempt) {
            m_port = freePort();
            if (m_port == 0) {
                failed = QStringLiteral("no free port on the loopback address");
                break;
            }
            failed = startServerOn(smbd, root);
            if (failed.isEmpty())
                break;
            end(m_server);
        }
        if (guard >= 0)
            ::close(guard);
        return failed;
    }

    QString startServerOn(const QString &smbd, const QString &root)
    {
        const QByteArray conf = QStringLiteral(
            "[global]\n"
            "  interfaces = lo\n  bind interfaces only = yes\n  smb ports = %2\n"
            "  disable netbios = yes\n  server role = standalone server\n"
            "  private dir = %1/private\n  lock directory = %1/lock\n  state directory = %1/state\n"
            "  cache directory = %1/cache\n  pid directory = %1/pid\n  ncalrpc dir = %1/ncalrpc\n"
            "  log file = %1/smbd.log\n  log level = 0\n"
            "  map to guest = Bad User\n  guest account = root\n"
            "  load printers = no\n  printcap name = /dev/null\n  disable spoolss = yes\n"
            "  store dos attributes = no\n  ea support = no\n  vfs objects =\n"
            "  server min protocol = SMB2_02\n"
            "[data]\n  path = %1/share\n  read only = no\n  guest ok = yes\n  force user = root\n")
                                   .arg(root)
                                   .arg(m_port)
                                   .toUtf8();
        if (!writeFile(root + QStringLiteral("/smb.conf"), conf, QFile::ReadOwner | QFile::WriteOwner))
            return QStringLiteral("the server's configuration cannot be written");
        m_server = spawn(smbd, {QStringLiteral("--foreground"), QStringLiteral("--no-process-group"),
                                QStringLiteral("--configfile=") + root + QStringLiteral("/smb.conf")},
                         QString());
        if (!m_server)
            return QStringLiteral("smbd does not start");
        QElapsedTimer t;
        t.start();
        while (!accepts(m_port)) {
            if (m_server->state() == QProcess::NotRunning || t.elapsed() > 15000)
                return QStringLiteral("smbd does not listen (see %1/smbd.out)").arg(root);
            QThread::msleep(50);
        }
        if (!listensAlone(m_port, m_server->processId()))
            return QStringLiteral("another server listens on port %1").arg(m_port);
        return QString();
    }

    // Whether the one socket listening on 127.0.0.1:port is the process's.
    static bool listensAlone(quint16 port, qint64 pid)
    {
        QFile table(QStringLiteral("/proc/net/tcp"));
        if (!table.open(QIODevice::ReadOnly))
            return false;
        const QByteArray local = "0100007F:" + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
        QByteArrayList inodes;
        for (const QByteArray &line : table.readAll().split('\n')) {
            const QByteArrayList f = line.simplified().split(' ');
            if (f.size() > 9 && f[1] == local && f[3] == "0A")
                inodes << f[9];
        }
        if (inodes.size() != 1)
            return false;
        const QByteArray link = "socket:[" + inodes[0] + "]";
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
        for (const QString &fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
            char target[64] = {};
            if (::readlink(QFile::encodeName(fds.filePath(fd)).constData(), target, sizeof target - 1) > 0 &&
                link == target)
                return true;
        }
        return false;
    }

    void stop()
    {
        for (int n = 0; n < 2; ++n) {
            if (!m_mounts[n].isEmpty())
                ::umount2(QFile::encodeName(m_mounts[n]).constData(), MNT_DETACH);
            end(m_clients[n]);
        }
        end(m_server);
    }

    static void end(std::unique_ptr<QProcess> &p)
    {
        if (!p)
            return;
        if (p->state() != QProcess::NotRunning) {
            p->terminate();
            if (!p->waitForFinished(5000)) {
                p->kill();
                p->waitForFinished(2000);
            }
        }
        p.reset();
    }

    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/solbeck-share-XXXXXX")};
    quint16 m_port = 0;
    std::unique_ptr<QProcess> m_server;
    std::array<std::unique_ptr<QProcess>, 2> m_clients;
    std::array<QString, 2> m_mounts;
    std::array<QString, 2> m_shares;
    QString m_reason;
};
