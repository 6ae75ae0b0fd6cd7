// The start-up password: its stored form (a salted hash, never the
// password) and the settings dialog with its messages.
#include "helper_app.h"

#include "app/dlglogin.h"
#include "app/loginpassword.h"
#include "resources/ids/dlgloginset.h"

#include <QPasswordDigestor>

// Checks the start-up password from three sides: the text that hashLoginPassword makes and
// verifyLoginPassword reads, the pbkdf2Sha256 derivation, and the settings dialog that saves to
// the profile. The derivation is held against Qt's own and, for two rows, against published
// vectors. The dialog runs modally on a prepared profile while a script fills its edits and
// presses its buttons. The iteration count is one setting shared by all the tests: it is lowered
// before the first and reset after the last, so a test that changes it in between must put the low
// count back itself.
class TstLogin : public QObject
{
    Q_OBJECT
private slots:
    // The low count keeps the many hashes below quick. storedFormIsASaltedHash expects it to be 2,
    // so a change of the constant must be followed there.
    void initTestCase() { setLoginHashIterations(kTestHashIterations); }
    // Zero selects the program's own count, which is 100000 as
    // productionCountIsStrongAndLowCountsStillVerify sees it.
    void cleanupTestCase() { setLoginHashIterations(0); }
    void storedFormIsASaltedHash();
    void productionCountIsStrongAndLowCountsStillVerify();
    void keyDerivation_data();
    void keyDerivation();
    void hashesOfTheEarlierDerivationVerify();
    void verify_data();
    void verify();
    void settingsDialog_data();
    void settingsDialog();
    void settingsDialogOpensWithEmptyEdits_data();
    void settingsDialogOpensWithEmptyEdits();
};

// Takes the stored text apart at its dollar signs: scheme, iteration count, salt in hex, hash in
// hex. A reader of the profile depends on these four fields and their order.
void TstLogin::storedFormIsASaltedHash()
{
    const QString password = QStringLiteral("Secret-パス");
    const QString a = hashLoginPassword(password);
    const QString b = hashLoginPassword(password);
    QVERIFY(a.startsWith(QLatin1String("pbkdf2-sha256$2$")));
    QCOMPARE(a.split(u'$').size(), 4);
    QCOMPARE(a.split(u'$').at(2).size(), 32);   // 16 bytes of salt
    // Two hex digits for a byte: 64 digits are the 32 bytes of the derived key.
    QCOMPARE(a.split(u'$').at(3).size(), 64);   // SHA-256
    QVERIFY(a != b);                            // a new salt each time
    QVERIFY(!a.contains(QLatin1String("Secret")));
    // No password is stored as an empty text, not as the hash of nothing. The rows "no password"
    // of verify_data rest on the same rule.
    QCOMPARE(hashLoginPassword(QString()), QString());
}

// Hashes the same password under two counts and checks both texts afterwards, which works because
// the count travels inside the stored text.
void TstLogin::productionCountIsStrongAndLowCountsStillVerify()
{
    // A hash made with a test's low count is still checked by its own count
    // once the program hashes with the strong one.
    const QString low = hashLoginPassword(QStringLiteral("abc"));
    setLoginHashIterations(0);
    const QString strong = hashLoginPassword(QStringLiteral("abc"));
    // Put back before the first check: a failing QVERIFY or QCOMPARE leaves the function at once,
    // and the later tests would then hash with 100000 rounds.
    setLoginHashIterations(kTestHashIterations);
    QVERIFY(strong.startsWith(QLatin1String("pbkdf2-sha256$100000$")));
    // The current count is the low one again here, so this match shows that the 100000 is read
    // from the stored text and not from the setting.
    QCOMPARE(int(verifyLoginPassword(strong, QStringLiteral("abc"))), int(LoginCheck::Match));
    QCOMPARE(int(verifyLoginPassword(low, QStringLiteral("abc"))), int(LoginCheck::Match));
    QCOMPARE(int(verifyLoginPassword(low, QStringLiteral("abd"))), int(LoginCheck::NoMatch));
}

// Besides the published vectors, the rows sit on the edges of the algorithm: empty inputs, a
// password around the 64-byte block of SHA-256, and a length that is no multiple of its 32-byte
// output.
void TstLogin::keyDerivation_data()
{
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QByteArray>("salt");
    QTest::addColumn<int>("iterations");
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("expected");   // hex; "" where Qt's derivation alone is the reference
    // The published PBKDF2-HMAC-SHA256 vectors (RFC 7914, section 11).
    QTest::newRow("published, 1") << QByteArray("passwd") << QByteArray("salt") << 1 << 64
                                  << QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                                                "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
    QTest::newRow("published, 80000") << QByteArray("Password") << QByteArray("NaCl") << 80000 << 64
                                      << QByteArray("4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
                                                    "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d");
    // The salt begins with a zero byte and has bytes above 7f, so code that treats it as
    // zero-terminated or as text would give another key.
    QTest::newRow("stored form") << QStringLiteral("合言葉").toUtf8() << QByteArray::fromHex("00ff7f80") << 1000 << 32
                                 << QByteArray();
    QTest::newRow("empty password") << QByteArray() << QByteArray("salt") << 3 << 32 << QByteArray();
    QTest::newRow("empty salt") << QByteArray("abc") << QByteArray() << 3 << 32 << QByteArray();
    // HMAC uses a key of up to 64 bytes as it is and hashes a longer one first, so 64 and 65 bytes
    // take the two different ways.
    QTest::newRow("password of one block") << QByteArray(64, 'k') << QByteArray("salt") << 5 << 32 << QByteArray();
    QTest::newRow("password longer than a block") << QByteArray(65, 'k') << QByteArray("salt") << 5 << 32
                                                  << QByteArray();
    // 45 bytes are one full block of 32 and the first 13 of a second, so the last block has to be
    // cut.
    QTest::newRow("part of a second block") << QByteArray("abc") << QByteArray("salt") << 7 << 45 << QByteArray();
}

// Qt's derivation is the reference for each row; the rows with an expected value are compared with
// that as well. Both sides are turned to hex so that a failure prints readable text.
void TstLogin::keyDerivation()
{
    QFETCH(QByteArray, password);
    QFETCH(QByteArray, salt);
    QFETCH(int, iterations);
    QFETCH(int, length);
    QFETCH(QByteArray, expected);
    const QByteArray key = pbkdf2Sha256(password, salt, iterations, length);
    QCOMPARE(key.toHex(), QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password, salt, iterations,
                                                             quint64(length))
                              .toHex());
    if (!expected.isEmpty())
        QCOMPARE(key.toHex(), expected);
}

// Puts the stored text together by hand instead of calling hashLoginPassword, so the test also
// fails if the layout that verifyLoginPassword accepts should change.
void TstLogin::hashesOfTheEarlierDerivationVerify()
{
    // A profile written before keeps its password: a hash derived by Qt's
    // network module checks as it did.
    const QByteArray salt = QByteArray::fromHex("0123456789abcdef0011223344556677");
    // The password goes in as UTF-8. The 100000 rounds here must equal the count written into the
    // text below, or the check would derive another key.
    const QByteArray hash = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256,
                                                               QStringLiteral("Secret-パス").toUtf8(), salt, 100000, 32);
    const QString stored = QStringLiteral("pbkdf2-sha256$100000$") + QString::fromLatin1(salt.toHex()) + u'$'
                           + QString::fromLatin1(hash.toHex());
    QCOMPARE(int(verifyLoginPassword(stored, QStringLiteral("Secret-パス"))), int(LoginCheck::Match));
    QCOMPARE(int(verifyLoginPassword(stored, QStringLiteral("Secret-パ"))), int(LoginCheck::NoMatch));
}

// Three results are told apart: a match, a wrong password, and a stored text that cannot be read
// as a hash at all.
void TstLogin::verify_data()
{
    QTest::addColumn<QString>("stored");   // "hash:<password>"
    QTest::addColumn<QString>("entered");
    QTest::addColumn<int>("result");
    const int match = int(LoginCheck::Match), no = int(LoginCheck::NoMatch), bad = int(LoginCheck::Unreadable);
    QTest::newRow("same") << "hash:abc" << "abc" << match;
    QTest::newRow("letter case counts") << "hash:abc" << "ABC" << no;
    QTest::newRow("Japanese") << "hash:合言葉" << "合言葉" << match;
    QTest::newRow("prefix only") << "hash:abcd" << "abc" << no;
    QTest::newRow("empty entry") << "hash:abc" << "" << no;
    QTest::newRow("no password, empty entry") << "" << "" << match;
    QTest::newRow("no password, an entry") << "" << "abc" << no;
    // From here on the stored text itself is at fault: a foreign scheme, a salt that is not hex, a
    // count of zero, a text without the fields. The result must be Unreadable, not NoMatch.
    QTest::newRow("another scheme") << "sha1$00$00" << "abc" << bad;
    QTest::newRow("not hex") << "pbkdf2-sha256$1000$zz$00" << "abc" << bad;
    QTest::newRow("no iterations") << "pbkdf2-sha256$0$00$00" << "abc" << bad;
    QTest::newRow("a scrambled text") << "\x61\x62\x7f" << "abc" << bad;
}

void TstLogin::verify()
{
    QFETCH(QString, stored);
    QFETCH(QString, entered);
    QFETCH(int, result);
    // The salt is new each time, so a hash cannot be written into the table. "hash:abc" is
    // replaced by the hash of "abc", the 5 being the length of the mark; other texts are passed on
    // as they stand.
    if (stored.startsWith(QLatin1String("hash:")))
        stored = hashLoginPassword(stored.mid(5));
    QCOMPARE(int(verifyLoginPassword(stored, entered)), result);
}

// The last column is LoginCh after the dialog has closed. On a refusal it is 7, the value
// settingsDialog puts there beforehand, because nothing may be written then.
void TstLogin::settingsDialog_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("check");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<int>("loginCh");
    const QString on = QStringLiteral("ログインパスワードを、有効にして保存しました。");
    const QString off = QStringLiteral("ログインパスワードを、無効にして保存しました。");
    const QString title = QStringLiteral("ログインパスワードの設定");
    // 127 full-width characters of two bytes each in Shift_JIS make 254 bytes, which is still
    // accepted. One more "a" makes 255 and is refused.
    const QString longest = QString(127, u'全');   // 254 bytes
    QTest::newRow("on") << "Secret-パス" << "Secret-パス" << 1 << on << title << true << 1;
    QTest::newRow("stored, but off") << "Secret-パス" << "Secret-パス" << 0 << off << title << true << 0;
    // The tick alone does not switch the password on: with empty edits the save succeeds, but
    // LoginCh becomes 0.
    QTest::newRow("empty is off") << "" << "" << 1 << off << title << true << 0;
    QTest::newRow("254 bytes") << longest << longest << 1 << on << title << true << 1;
    QTest::newRow("the two differ") << "Secret-パス" << "Secret-パ" << 1 << "パスワードが、上下一致しません！"
                                    << "ERROR" << false << 7;
    QTest::newRow("255 bytes") << longest + u'a' << longest + u'a' << 1 << "EnCode: バッファー数の不足です"
                               << "ソルベック" << false << 7;
}

void TstLogin::settingsDialog()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, check);
    QFETCH(QString, message);
    QFETCH(QString, caption);
    QFETCH(bool, saved);
    QFETCH(int, loginCh);
    AppFixture f;
    // Neither 7 nor "before" is a value that a successful save leaves in these rows, so an
    // untouched profile can be told from a written one.
    f.writeProfile(QStringLiteral("Set"), QStringLiteral("LoginCh"), QStringLiteral("7"));
    f.writeProfile(QStringLiteral("Set"), QStringLiteral("Login"), QStringLiteral("before"));
    setupWorkFolders();
    f.boxes.answer(IDOK);
    // The script runs inside DoModal, so it and the answer for the message box must be queued
    // before that call. The second button press ends the dialog when OK was refused.
    f.dialogs.add([&](CDialogBase &d) {
        d.setItemText(IDC_LOGINSET_PASSWORD, first);
        d.setItemText(IDC_LOGINSET_CONFIRM, second);
        d.setCheck(IDC_LOGINSET_ENABLE, check);
        d.pressButton(IDOK);
        if (!d.isEnded())
            d.pressButton(IDCANCEL);   // refused: the dialog stayed open
    });
    const int result = CDlgLoginSet(nullptr).DoModal();
    QCOMPARE(result, saved ? int(IDOK) : int(IDCANCEL));
    QCOMPARE(f.boxes.texts(), QStringList{message});
    QCOMPARE(f.boxes.captions(), QStringList{caption});
    // The box about too many bytes bears the program's name and no icon; the others show the
    // information icon.
    const unsigned icon = caption == QStringLiteral("ソルベック") ? 0u : unsigned(MB_ICONINFORMATION);
    QCOMPARE(f.boxes.boxes.first().icon(), icon);

    const IniProfile profile(f.profilePath());
    QCOMPARE(profile.getInt(QStringLiteral("Set"), QStringLiteral("LoginCh"), -1), loginCh);
    const QString stored = profile.getString(QStringLiteral("Set"), QStringLiteral("Login"));
    if (!saved) {
        QCOMPARE(stored, QStringLiteral("before"));
        return;
    }
    QCOMPARE(int(verifyLoginPassword(stored, first)), int(LoginCheck::Match));
    // An empty password is left out because an empty byte array is found in any other, so the
    // checks below would fail without cause.
    if (!first.isEmpty()) {
        // The password itself is nowhere in the profile.
        QFile ini(f.profilePath());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray bytes = ini.readAll();
        // Searched in both encodings, since the password could have been written in either. The
        // plain "Secret" would also catch a text whose Japanese part was altered.
        QVERIFY(!bytes.contains(sjis::encode(first)));
        QVERIFY(!bytes.contains(first.toUtf8()));
        QVERIFY(!bytes.contains("Secret"));
    }
}

void TstLogin::settingsDialogOpensWithEmptyEdits_data()
{
    QTest::addColumn<QString>("loginCh");
    QTest::addColumn<int>("check");
    QTest::newRow("on") << "1" << 1;
    QTest::newRow("off") << "0" << 0;
}

// The stored hash cannot be turned back into a password, so the dialog shows empty edits and only
// the tick reflects the profile.
void TstLogin::settingsDialogOpensWithEmptyEdits()
{
    QFETCH(QString, loginCh);
    QFETCH(int, check);
    AppFixture f;
    f.writeProfile(QStringLiteral("Set"), QStringLiteral("LoginCh"), loginCh);
    f.writeProfile(QStringLiteral("Set"), QStringLiteral("Login"), hashLoginPassword(QStringLiteral("abc")));
    setupWorkFolders();
    // The start values differ from what is expected, so a script that never ran cannot pass for
    // empty edits or a cleared tick.
    QString a = QStringLiteral("?"), b = QStringLiteral("?");
    int ticked = -1;
    f.dialogs.add([&](CDialogBase &d) {
        QCOMPARE(d.caption(), QStringLiteral("ログインパスワード設定（個人）"));
        a = d.itemText(IDC_LOGINSET_PASSWORD);
        b = d.itemText(IDC_LOGINSET_CONFIRM);
        ticked = d.isChecked(IDC_LOGINSET_ENABLE);
        d.pressButton(IDCANCEL);
    });
    QCOMPARE(CDlgLoginSet(nullptr).DoModal(), int(IDCANCEL));
    QCOMPARE(a, QString());
    QCOMPARE(b, QString());
    QCOMPARE(ticked, check);
    QVERIFY(f.boxes.boxes.isEmpty());
    // Cancel writes nothing.
    QCOMPARE(int(verifyLoginPassword(IniProfile(f.profilePath()).getString(QStringLiteral("Set"), QStringLiteral("Login")),
                                     QStringLiteral("abc"))),
             int(LoginCheck::Match));
}

// Supplies a main with the application object the dialogs need. The moc output is included after
// it because the class with Q_OBJECT is declared in a source file.
QTEST_MAIN(TstLogin)
#include "tst_login.moc"
