#pragma once
// One running copy per user. The first copy holds a lock file and a local
// server in the user's runtime folder; a second copy finds the lock taken,
// asks the running copy to come to the front and ends.
//
//   CSingleInstance instance;
//   if (instance.isAnotherRunning()) return 0;       // the other one was asked to show
//   QObject::connect(&instance, &CSingleInstance::activationRequested,
//                    [&] { CSingleInstance::bringToFront(mainWindow); });

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;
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
    bool askRunningCopy();

    QString m_key;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    bool m_primary = false;
};
