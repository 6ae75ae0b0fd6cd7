// Message boxes: core code goes through the seam; the real boxes have the
// Japanese buttons, icon, default button and Esc answer of the system.
#include "platform/win/dialogseam.h"
#include "platform/win/messageboxes.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QProcess>
#include <QtTest>

#include <cstdio>

using platform::SystemMessageBox;

// Checks message boxes at two levels. Calls from core code are answered by a ScriptedMessageBoxes
// object or, without one, by the test program's own handler, while SystemMessageBox objects are
// built directly and worked with keys and clicks. One test runs this program a second time as a
// child process, because the failure it looks for would otherwise count against itself. The last
// test checks that the real boxes are connected only as long as the object returned by
// installWindowUi lives.
class TstMessageBox : public QObject
{
    Q_OBJECT
private slots:
    void coreCodeReachesTheScript();
    void unscriptedBoxFailsTheTest();
    void allowedUnscriptedBoxTakesTheFirstButton();
    void realBoxesLookAsTheSystemAsks_data();
    void realBoxesLookAsTheSystemAsks();
    void installConnectsTheRealBoxes();
};

void TstMessageBox::coreCodeReachesTheScript()
{
    ScriptedMessageBoxes boxes;
    // The answers are used in order: IDNO for the question, IDOK for the notice.
    boxes.answers << IDNO << IDOK;
    QCOMPARE(AfxMessageBox(QStringLiteral("保存しますか？"), MB_YESNOCANCEL | MB_ICONQUESTION), int(IDNO));
    // The flags name only an icon. MB_OK is 0, so this is a box with a single OK button.
    QCOMPARE(MessageBoxEx(QStringLiteral("完了"), QStringLiteral("PDF生成完了"), MB_ICONINFORMATION), int(IDOK));
    QCOMPARE(boxes.captions(), (QStringList{QStringLiteral("ソルベック"), QStringLiteral("PDF生成完了")}));
    // buttons() leaves out the icon bits, so the value equals MB_YESNOCANCEL alone.
    QCOMPARE(boxes.boxes.at(0).buttons(), unsigned(MB_YESNOCANCEL));
}

void TstMessageBox::unscriptedBoxFailsTheTest()
{
    // This slot plays both parts: with the variable set it is the child that shows the boxes,
    // without it the parent that judges the child's output.
    if (qEnvironmentVariableIsSet("SOLBECK_UNSCRIPTED_BOX")) {
        // Run again by the test below: boxes that nobody scripted, without
        // and with a script object.
        const int answer = AfxMessageBox(QStringLiteral("保存しますか？"), MB_YESNOCANCEL | MB_ICONQUESTION);
        // Created only after the first box, so that one meets no script at all and the second an
        // empty script.
        ScriptedMessageBoxes boxes;
        // This box has no cancel button, so its answer is expected to be IDNO, where the first box
        // gives IDCANCEL.
        const int second = MessageBoxEx(QStringLiteral("上書きしますか？"), QStringLiteral("確認"), MB_YESNO);
        std::printf("answers %d %d\n", answer, second);
        std::fflush(stdout);
        return;
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SOLBECK_UNSCRIPTED_BOX"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    // The argument limits the child to this one slot. With the variable set it returns early and
    // so starts no further child.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("unscriptedBoxFailsTheTest")});
    QVERIFY(child.waitForFinished(60000));
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    // Qt Test returns the number of failed tests, so a code other than 0 means that the boxes
    // failed the child.
    QVERIFY2(child.exitCode() != 0, qPrintable(out));
    for (const QString &box : {QStringLiteral("[ソルベック] 保存しますか？"), QStringLiteral("[確認] 上書きしますか？")})
        QVERIFY2(out.contains(QStringLiteral("FAIL!  : TstMessageBox::unscriptedBoxFailsTheTest() "
                                             "unscripted message box ") + box),
                 qPrintable(out));
    // Answered as Esc would: nothing is saved or replaced.
    QVERIFY2(out.contains(QStringLiteral("answers %1 %2").arg(int(IDCANCEL)).arg(int(IDNO))), qPrintable(out));
}

void TstMessageBox::allowedUnscriptedBoxTakesTheFirstButton()
{
    ScriptedMessageBoxes boxes;
    boxes.allowUnscripted();
    QCOMPARE(AfxMessageBox(QStringLiteral("上書きしますか？"), MB_YESNO), int(IDYES));
    QCOMPARE(AfxMessageBox(QStringLiteral("完了"), MB_OKCANCEL), int(IDOK));
    // Boxes answered without a script are still recorded.
    QCOMPARE(boxes.boxes.size(), 2);
}

void TstMessageBox::realBoxesLookAsTheSystemAsks_data()
{
    QTest::addColumn<unsigned>("flags");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("defaultButton");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("escape");    // result of Esc; 0 = Esc does nothing
    QTest::newRow("ok") << unsigned(MB_OK) << QStringList{"OK"} << "OK" << int(QMessageBox::NoIcon) << int(IDOK);
    QTest::newRow("ok cancel, warning")
        << unsigned(MB_OKCANCEL | MB_ICONEXCLAMATION) << QStringList{"OK", "キャンセル"} << "OK"
        << int(QMessageBox::Warning) << int(IDCANCEL);
    // Without a cancel button Esc has no answer to give, so the box must stay undecided, with
    // result 0. A box with OK alone differs: there Esc gives IDOK.
    QTest::newRow("yes no, question, second default")
        << unsigned(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) << QStringList{"はい", "いいえ"} << "いいえ"
        << int(QMessageBox::Question) << 0;
    QTest::newRow("yes no cancel, stop")
        << unsigned(MB_YESNOCANCEL | MB_ICONSTOP) << QStringList{"はい", "いいえ", "キャンセル"} << "はい"
        << int(QMessageBox::Critical) << int(IDCANCEL);
    QTest::newRow("retry cancel, warning")
        << unsigned(MB_RETRYCANCEL | MB_ICONWARNING) << QStringList{"再試行", "キャンセル"} << "再試行"
        << int(QMessageBox::Warning) << int(IDCANCEL);
    QTest::newRow("information") << unsigned(MB_ICONINFORMATION) << QStringList{"OK"} << "OK"
                                 << int(QMessageBox::Information) << int(IDOK);
}

void TstMessageBox::realBoxesLookAsTheSystemAsks()
{
    QFETCH(unsigned, flags);
    QFETCH(QStringList, buttons);
    QFETCH(QString, defaultButton);
    QFETCH(int, icon);
    QFETCH(int, escape);
    SystemMessageBox box({QStringLiteral("パスワードが、上下一致しません！"), QStringLiteral("ERROR"), flags});
    QCOMPARE(box.windowTitle(), QStringLiteral("ERROR"));
    QCOMPARE(box.text(), QStringLiteral("パスワードが、上下一致しません！"));
    QCOMPARE(box.buttonTexts(), buttons);
    QCOMPARE(box.defaultButtonText(), defaultButton);
    QCOMPARE(int(box.icon()), icon);
    // The box is never run modally. It takes the key directly, and the result is read back from
    // it.
    QTest::keyClick(&box, Qt::Key_Escape);
    QCOMPARE(box.resultCode(), escape);
    // Each button answers with its code.
    const QList<int> codes = buttons.size() == 1 ? QList<int>{IDOK}
                             : buttons.first() == QLatin1String("OK") ? QList<int>{IDOK, IDCANCEL}
                             : buttons.first() == QStringLiteral("再試行") ? QList<int>{IDRETRY, IDCANCEL}
                             : buttons.size() == 2 ? QList<int>{IDYES, IDNO}
                                                   : QList<int>{IDYES, IDNO, IDCANCEL};
    for (int i = 0; i < codes.size(); ++i) {
        // A new box for each button, so no result of an earlier click or of Esc can remain.
        SystemMessageBox b({QStringLiteral("t"), QString(), flags});
        // The button is found by its text, so the test does not depend on the order of buttons().
        for (QAbstractButton *ab : b.buttons())
            if (ab->text() == buttons.at(i))
                ab->click();
        QCOMPARE(b.resultCode(), codes.at(i));
        QCOMPARE(b.windowTitle(), QStringLiteral("ソルベック"));   // no caption: the application title
    }
}

void TstMessageBox::installConnectsTheRealBoxes()
{
    // The test program's own handler (it fails unscripted boxes) is a plain function.
    using Plain = int (*)(const platform::MessageBoxRequest &);
    // target() gives a pointer only if the handler holds exactly this function type, which tells
    // the test handler from the real one.
    QVERIFY(platform::MessageBoxSeam::current().target<Plain>());
    {
        const auto realBoxes = platform::installWindowUi();
        // Checked first, because an empty handler would also give a null target and pass the next
        // check.
        QVERIFY(bool(platform::MessageBoxSeam::current()));
        QVERIFY(!platform::MessageBoxSeam::current().target<Plain>());
    }
    // Leaving the block destroys the returned object, which must put the earlier handler back.
    QVERIFY(platform::MessageBoxSeam::current().target<Plain>());
}

QTEST_MAIN(TstMessageBox)
#include "tst_messagebox.moc"
