// 個人設定 through the main frame: the two radio groups read from and
// written to the profile only when changed, the cell-move pattern taking
// effect at once and the cost columns at the next start.
#include "helper_app.h"

#include "app/dlgpersonalset.h"
#include "controls/displaysettings.h"

#include "resources/ids/dlgpersonalset.h"
#include "resources/ids/menu128.h"

// Drives the settings dialog inside a started AppFixture. A test queues a script for the dialog,
// then runs ID_PERSONAL_SET; the script sets radios and presses a button while the command is
// still running. Afterwards the test compares three places a choice can land: the profile on disk,
// displaySettings() for the current run, and the message boxes shown. Scripts and box answers have
// to be queued before the command that needs them.
class TstPersonalSet : public QObject
{
    Q_OBJECT
private slots:
    void saveWithoutChangeStaysOpenAndWritesNothing();
    void changesAreWrittenAndTold_data();
    void changesAreWrittenAndTold();
    void closeWritesNothing();
    void aDamagedProfileIsNotWritten_data();
    void aDamagedProfileIsNotWritten();
};

void TstPersonalSet::saveWithoutChangeStaysOpenAndWritesNothing()
{
    AppFixture f;
    f.writeProfile(kSecPersonal, u"Genka"_qs, u"1"_qs);
    QVERIFY(f.start());
    QFile profile(f.profilePath());
    QVERIFY(profile.open(QIODevice::ReadOnly));
    // Taken after the start, because the start may itself write to the profile, such as ReceptF on
    // an empty home. Comparing whole bytes also catches a rewrite that keeps the values but
    // changes the layout.
    const QByteArray before = profile.readAll();
    profile.close();
    // A failed check inside the script returns from the lambda only, so this stays false and the
    // test still fails below.
    bool open = false;
    f.dialogs.expect<CDlgPersonalSet>([&](CDlgPersonalSet &d) {
        QCOMPARE(d.checkedRadio(IDC_PERSONAL_GENKA_SHOW), 1);
        QCOMPARE(d.checkedRadio(IDC_PERSONAL_TYPE1), 0);
        QVERIFY(d.pressButton(IDC_PERSONAL_SAVE));
        open = !d.isEnded();
        // Saving left the dialog open, so the script has to close it for the command to return.
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    f.frame()->runCommand(ID_PERSONAL_SET);
    QVERIFY(open);
    QVERIFY(f.boxes.boxes.isEmpty());
    QVERIFY(profile.open(QIODevice::ReadOnly));
    QCOMPARE(profile.readAll(), before);
}

void TstPersonalSet::changesAreWrittenAndTold_data()
{
    QTest::addColumn<int>("genka");
    QTest::addColumn<int>("direct");
    QTest::addColumn<QString>("text");
    QTest::newRow("cell moves only") << 0 << 1 << u"設定を、このPCに対して有効にしました。"_qs;
    QTest::newRow("cost columns") << 1 << 0 << u"設定を、このPCに対して有効にしました、\n一度ソフトを閉じる必要があります。"_qs;
    QTest::newRow("both") << 1 << 1 << u"設定を、このPCに対して有効にしました、\n一度ソフトを閉じる必要があります。"_qs;
}

void TstPersonalSet::changesAreWrittenAndTold()
{
    QFETCH(int, genka);
    QFETCH(int, direct);
    QFETCH(QString, text);
    AppFixture f;
    QVERIFY(f.start());
    f.dialogs.expect<CDlgPersonalSet>([&](CDlgPersonalSet &d) {
        d.checkRadio(IDC_PERSONAL_GENKA_SHOW, genka);
        d.checkRadio(IDC_PERSONAL_TYPE1, direct);
        QVERIFY(d.pressButton(IDC_PERSONAL_SAVE));
    });
    f.boxes.answer(IDOK);
    f.frame()->runCommand(ID_PERSONAL_SET);
    QCOMPARE(f.dialogs.dialogs.last().result, int(IDOK));
    QCOMPARE(f.boxes.texts(), QStringList({text}));
    QCOMPARE(f.boxes.captions(), QStringList({u"単独設定 [単独]"_qs}));
    const IniProfile profile(f.profilePath());
    // A radio left at 0 matches the starting value, so its key is never written: the row 0/1
    // expects no Genka and Direct "1".
    QCOMPARE(profile.getString(kSecPersonal, u"Genka"_qs), genka ? u"1"_qs : QString());
    QCOMPARE(profile.getString(kSecPersonal, u"Direct"_qs), direct ? u"1"_qs : QString());
    // The next cell edit moves by the new pattern; the cost columns wait
    // for the next start.
    QCOMPARE(displaySettings().direct, direct);
    // Stays 0 even in the rows that have just stored Genka "1".
    QCOMPARE(displaySettings().genka, 0);
}

void TstPersonalSet::closeWritesNothing()
{
    AppFixture f;
    QVERIFY(f.start());
    f.dialogs.expect<CDlgPersonalSet>([](CDlgPersonalSet &d) {
        d.checkRadio(IDC_PERSONAL_TYPE1, 1);
        QVERIFY(d.pressButton(IDCANCEL));
    });
    f.frame()->runCommand(ID_PERSONAL_SET);
    QCOMPARE(f.dialogs.dialogs.last().result, int(IDCANCEL));
    QCOMPARE(IniProfile(f.profilePath()).getString(kSecPersonal, u"Direct"_qs), QString());
    // The pattern would take effect at once on a save, so this shows that closing dropped the
    // choice for the run as well as for the file.
    QCOMPARE(displaySettings().direct, 0);
}

void TstPersonalSet::aDamagedProfileIsNotWritten_data()
{
    // The profile as it stands, %1 the personal folder.
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("genka");
    QTest::addColumn<int>("direct");
    // LoginCh stands without an equals sign, while ReceptF is valid. The other text has only the
    // key RecepF, so ReceptF counts as absent.
    const QString unclear = u"[Set]\r\nReceptF=%1\r\nLoginCh\r\n"_qs;
    const QString noRoot = u"[Set]\r\nRecepF=%1\r\n"_qs;
    QTest::newRow("cell moves, a line not understood: kept for the run") << unclear << 0 << 1;
    QTest::newRow("cell moves, no ReceptF: kept for the run") << noRoot << 0 << 1;
    QTest::newRow("cost columns, no ReceptF: refused, they count from the next start") << noRoot << 1 << 0;
}

// A profile the start-up reported as damaged is not rewritten: the cell-move
// pattern holds for the run; the cost columns, which would count only from
// the next start, are refused and the dialog stays open.
void TstPersonalSet::aDamagedProfileIsNotWritten()
{
    QFETCH(QString, content);
    QFETCH(int, genka);
    QFETCH(int, direct);
    AppFixture f;
    // The profile is written before the start, and opening a QFile does not create its folder.
    QVERIFY(QDir().mkpath(f.personal()));
    const QByteArray before = sjis::encode(content.arg(f.personal()));
    QFile profile(f.profilePath());
    QVERIFY(profile.open(QIODevice::WriteOnly));
    profile.write(before);
    profile.close();
    f.boxes.answer(IDOK);
    QVERIFY(f.start());
    // Drops the box from the start, so the count of one below covers the save alone.
    f.boxes.clear();

    bool open = false;
    f.dialogs.expect<CDlgPersonalSet>([&](CDlgPersonalSet &d) {
        d.checkRadio(IDC_PERSONAL_GENKA_SHOW, genka);
        d.checkRadio(IDC_PERSONAL_TYPE1, direct);
        QVERIFY(d.pressButton(IDC_PERSONAL_SAVE));
        open = !d.isEnded();
        // The accepted rows have already ended the dialog by this point; only the refused one
        // needs closing.
        if (open)
            QTest::keyClick(&d, Qt::Key_Escape);
    });
    f.boxes.answer(IDOK);
    f.frame()->runCommand(ID_PERSONAL_SET);
    QCOMPARE(f.boxes.boxes.size(), 1);
    QVERIFY(profile.open(QIODevice::ReadOnly));
    QCOMPARE(profile.readAll(), before);
    profile.close();
    QCOMPARE(displaySettings().genka, 0);
    // Only the 1/0 row comes here: the box names the profile on its first line, and neither
    // setting changes for the run.
    if (genka) {
        QVERIFY(open);
        const QString text = f.boxes.texts().first();
        QVERIFY2(text.startsWith(f.profilePath() + u'\n') && text.contains(u"保存できません"_qs), qPrintable(text));
        QCOMPARE(displaySettings().direct, 0);
        return;
    }
    QVERIFY(!open);
    QCOMPARE(f.boxes.texts(), QStringList{u"設定を、このPCに対して有効にしました。"_qs});
    QCOMPARE(displaySettings().direct, 1);
    // Opened again in the same run, the dialog shows the pattern chosen.
    f.dialogs.expect<CDlgPersonalSet>([&](CDlgPersonalSet &d) {
        // The file was just shown to be unchanged, so this 1 can only come from what the run
        // remembers.
        QCOMPARE(d.checkedRadio(IDC_PERSONAL_TYPE1), 1);
        QVERIFY(d.pressButton(IDCANCEL));
    });
    f.frame()->runCommand(ID_PERSONAL_SET);
}

QTEST_MAIN(TstPersonalSet)
#include "tst_personalset.moc"
