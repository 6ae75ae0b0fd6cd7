// The seam pattern: installers nest and put the previous value back, also
// when moved; the machine's seams read what a test installed.
#include "platform/core/env.h"
#include "platform/core/seam.h"

#include <QtTest>

#include <optional>

namespace {
using NumberSeam = platform::Seam<struct NumberTag, int>;
} // namespace

class TstSeam : public QObject
{
    Q_OBJECT
private slots:
    void installersNestAndRestore();
    void machineSeams();
};

void TstSeam::installersNestAndRestore()
{
    QCOMPARE(NumberSeam::current(), 0);
    {
        const NumberSeam::Installer outer(1);
        {
            const NumberSeam::Installer inner(2);
            QCOMPARE(NumberSeam::current(), 2);
            QCOMPARE(inner.previous(), 1);
        }
        QCOMPARE(NumberSeam::current(), 1);
        // A moved installer restores once, when its last owner goes.
        std::optional<NumberSeam::Installer> held;
        {
            NumberSeam::Installer made(3);
            held.emplace(std::move(made));
        }
        QCOMPARE(NumberSeam::current(), 3);
        held.reset();
        QCOMPARE(NumberSeam::current(), 1);
    }
    QCOMPARE(NumberSeam::current(), 0);
}

void TstSeam::machineSeams()
{
    const QString realName = platform::computerName();
    {
        const platform::ComputerNameSeam::Installer name(QStringLiteral("pc7.office.example"));
        QCOMPARE(platform::computerName(), QStringLiteral("PC7"));   // normalised as a host name is
        const QDateTime noon(QDate(2026, 4, 1), QTime(3, 0), Qt::UTC);
        const platform::ClockSeam::Installer clock([noon] { return noon; });
        QCOMPARE(platform::currentDateTimeUtc(), noon);
        QList<int> pauses;
        const platform::PauseSeam::Installer counted([&](int ms) { pauses << ms; });
        platform::pause(70);
        platform::pause(0);   // no pause at all
        QCOMPARE(pauses, QList<int>{70});
        const platform::DocumentsFolderSeam::Installer documents(QStringLiteral("/tmp/docs"));
        QCOMPARE(platform::documentsFolder(), QStringLiteral("/tmp/docs"));
    }
    QCOMPARE(platform::computerName(), realName);
}

QTEST_GUILESS_MAIN(TstSeam)
#include "tst_seam.moc"
