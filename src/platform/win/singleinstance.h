#pragma once
// One running copy per user. The first copy holds a lock file and listens on
// a local socket in the user's runtime folder; a second copy finds the lock
// taken, asks the running copy to come to the front and ends. Either side
// talks only to a process of the same user.
//
//   CSingleInstance instance;
//   if (instance.isAnotherRunning()) return 0;       // the other one was asked to show
//   QObject::connect(&instance, &CSingleInstance::activationRequested,
//                    [&] { CSingleInstance::bringToFront(mainWindow); });

#include <QObject>
#include <QString>

#include <map>
#include <memory>

class QLockFile;
class QSocketNotifier;
class QWidget;

class CSingleInstance : public QObject
{
    Q_OBJECT
public:
    // key: the name of the program's instance; the user's name is added.
    explicit CSingleInstance(const QString &key = QStringLiteral("solbeck"), QObject *parent = nullptr);
    ~CSingleInstance() override;

    // True when another copy runs (it has been asked to come to the front);
    // false when this copy is the first and now holds the instance.
    bool isAnotherRunning();
    bool isPrimary() const { return m_primary; }

    QString lockPath() const;
    QString serverName() const;

    // Restores a minimised window and brings it to the front.
    static void bringToFront(QWidget *window);

signals:
    // Another copy started and asked this one to show itself.
    void activationRequested();

private:
    bool listen();
    void acceptConnections();
    void readRequest(int fd);
    void closeConnection(int fd);
    bool askRunningCopy();

    // A copy that connected and has not yet said all of its request.
    struct Caller
    {
        QSocketNotifier *notifier = nullptr;
        QByteArray received;
    };

    QString m_key;
    QString m_socketPath;   // set while this copy listens
    std::unique_ptr<QLockFile> m_lock;
    int m_serverFd = -1;
    QSocketNotifier *m_serverNotifier = nullptr;
    std::map<int, Caller> m_callers;
    bool m_primary = false;
};
