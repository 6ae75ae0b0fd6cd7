#pragma once
// A real CUPS queue for the printing tests: cupsd with a private
// configuration in a temporary folder, reached through a socket of its own
// (CUPS_SERVER), and the cups-pdf printer on it. The server is stopped by
// the destructor and dies with the test process.
//
// cups-pdf reads its settings from the system's CUPS folder only
// (/etc/cups): cups-pdf.conf, and for the device "cups-pdf:/<name>" the file
// cups-pdf-<name>.conf beside it. The queue gets a name of its own and such
// a file whose output folder lies in the queue's temporary folder, so no
// other job on the machine can be taken for its job; the destructor
// removes the file. outputFile() finds the job's PDF there.
//
// Where the machine has no cupsd, cups-pdf or Ghostscript, or the test does
// not run as root (cupsd runs its backends as root only when started by
// root), the queue is not up and reason() says why.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

#include <pwd.h>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

class CupsPdfQueue
{
public:
    static constexpr const char *kQueue = "SolbeckTestPDF";

    CupsPdfQueue() { m_reason = start(); }
    ~CupsPdfQueue()
    {
        if (!m_config.isEmpty())
            QFile::remove(m_config);
        if (m_server) {
            m_server->terminate();
            if (!m_server->waitForFinished(5000))
                m_server->kill();
            m_server->waitForFinished(2000);
        }
    }
    CupsPdfQueue(const CupsPdfQueue &) = delete;
    CupsPdfQueue &operator=(const CupsPdfQueue &) = delete;

    bool isUp() const { return m_reason.isEmpty(); }
    const QString &reason() const { return m_reason; }

    // The PDF cups-pdf wrote for the job sent since the queue started
    // (waits up to a minute for it to pass the filters); "" when none came.
    QString outputFile()
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 60000) {
            const QFileInfoList files = QDir(m_outDir).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files);
            for (const QFileInfo &f : files) {
                if (m_taken.contains(f.fileName()))
                    continue;
                // Complete once Ghostscript has finished and the job is gone.
                if (jobsPending())
                    break;
                m_taken << f.fileName();
                return f.absoluteFilePath();
            }
            QThread::msleep(200);
        }
        return QString();
    }

    // The queue refuses new jobs from now on (cupsreject).
    bool rejectJobs()
    {
        QProcess p;
        p.start(QStringLiteral("/usr/sbin/cupsreject"), {QLatin1String(kQueue)});
        return p.waitForFinished(10000) && p.exitCode() == 0;
    }

private:
    QString start()
    {
        if (::geteuid() != 0)
            return QStringLiteral("no CUPS queue here: cupsd runs its backends only when started by root");
        for (const char *path : {"/usr/sbin/cupsd", "/usr/sbin/lpadmin", "/usr/lib/cups/backend/cups-pdf",
                                 "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd", "/usr/bin/gs", "/etc/cups"}) {
            if (!QFileInfo::exists(QString::fromLatin1(path)))
                return QStringLiteral("no CUPS queue here: %1 is missing").arg(QString::fromLatin1(path));
        }
        if (!m_dir.isValid())
            return QStringLiteral("no CUPS queue here: no temporary folder");
        // cupsd runs as the user lp: it must reach its folders.
        const QString root = m_dir.path();
        QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                        | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                        | QFileDevice::ExeOther);
        const passwd *lp = ::getpwnam("lp");
        if (!lp)
            return QStringLiteral("no CUPS queue here: no user lp");
        for (const char *sub : {"conf", "spool", "tmp", "cache", "state", "log", "out"}) {
            const QString d = root + u'/' + QLatin1String(sub);
            QDir().mkpath(d);
            if (qstrcmp(sub, "conf") != 0 && qstrcmp(sub, "out") != 0 && ::chown(QFile::encodeName(d).constData(), lp->pw_uid, lp->pw_gid) != 0)
                return QStringLiteral("no CUPS queue here: cannot hand %1 to lp").arg(d);
        }
        // This queue's own cups-pdf settings: its jobs land in its own folder.
        const QString device = QStringLiteral("solbeck-%1-%2")
                                   .arg(::getpid())
                                   .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        m_outDir = root + QStringLiteral("/out");
        m_config = QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(device);
        write(m_config, QStringLiteral("Out %1\nAnonDirName %1\n").arg(m_outDir));
        if (!QFileInfo::exists(m_config))
            return QStringLiteral("no CUPS queue here: cannot write %1").arg(m_config);
        m_socket = root + QStringLiteral("/cups.sock");
        write(root + QStringLiteral("/conf/cupsd.conf"),
              QStringLiteral("Listen %1\nLogLevel info\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                  .arg(m_socket));
        write(root + QStringLiteral("/conf/cups-files.conf"),
              QStringLiteral("ServerRoot %1/conf\nRequestRoot %1/spool\nTempDir %1/tmp\nCacheDir %1/cache\n"
                             "StateDir %1/state\nAccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
                             "PageLog %1/log/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                             "User lp\nGroup lp\nFileDevice No\nSandboxing relaxed\n")
                  .arg(root));

        m_server = std::make_unique<QProcess>();
        m_server->setProcessChannelMode(QProcess::MergedChannels);
        m_server->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_server->start(QStringLiteral("/usr/sbin/cupsd"),
                        {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/conf/cupsd.conf"),
                         QStringLiteral("-s"), root + QStringLiteral("/conf/cups-files.conf")});
        if (!m_server->waitForStarted(5000))
            return QStringLiteral("no CUPS queue here: cupsd does not start");
        qputenv("CUPS_SERVER", QFile::encodeName(m_socket));

        QElapsedTimer t;
        t.start();
        while (!QFileInfo::exists(m_socket)) {
            if (m_server->state() == QProcess::NotRunning || t.elapsed() > 15000)
                return QStringLiteral("no CUPS queue here: cupsd stopped (%1)")
                    .arg(QString::fromLocal8Bit(m_server->readAll()).trimmed());
            QThread::msleep(50);
        }
        QProcess admin;
        admin.start(QStringLiteral("/usr/sbin/lpadmin"),
                    {QStringLiteral("-p"), QLatin1String(kQueue), QStringLiteral("-E"), QStringLiteral("-v"),
                     QStringLiteral("cups-pdf:/") + device, QStringLiteral("-P"),
                     QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd")});
        if (!admin.waitForFinished(30000) || admin.exitCode() != 0)
            return QStringLiteral("no CUPS queue here: lpadmin failed (%1)")
                .arg(QString::fromLocal8Bit(admin.readAllStandardError()).trimmed());
        return QString();
    }

    bool jobsPending() const
    {
        QProcess stat;
        stat.start(QStringLiteral("lpstat"), {QStringLiteral("-o"), QLatin1String(kQueue)});
        return !stat.waitForFinished(10000) || !stat.readAllStandardOutput().trimmed().isEmpty();
    }

    static void write(const QString &path, const QString &text)
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(text.toUtf8());
    }

    QTemporaryDir m_dir;
    QString m_reason, m_socket, m_outDir, m_config;
    QStringList m_taken;   // files outputFile() has handed out
    std::unique_ptr<QProcess> m_server;
};
