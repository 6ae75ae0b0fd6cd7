// Message boxes: core code goes through the seam; the real boxes have the
// Japanese buttons, icon, default button and Esc answer of the system.
#include "platform/win/dialogseam.h"
#include "platform/win/messageboxes.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QtTest>

using platform::SystemMessageBox;

class TstMessageBox : public QObject
{
    Q_OBJECT
private slots:
    void coreCodeReachesTheScript();
    void realBoxesLookAsTheSystemAsks_data();
    void realBoxesLookAsTheSystemAsks();
    void installConnectsTheRealBoxes();
};

void TstMessageBox::coreCodeReachesTheScript()
{
    ScriptedMessageBoxes boxes;
    boxes.answers << IDNO;
    QCOMPARE(AfxMessageBox(QStringLiteral("保存しますか？"), MB_YESNOCANCEL | MB_ICONQUESTION), int(IDNO));
    QCOMPARE(MessageBoxEx(QStringLiteral("完了"), QStringLiteral("PDF生成完了"), MB_ICONINFORMATION), int(IDOK));
    QCOMPARE(boxes.captions(), (QStringList{QStringLiteral("ソルベック"), QStringLiteral("PDF生成完了")}));
    QCOMPARE(boxes.boxes.at(0).buttons(), unsigned(MB_YESNOCANCEL));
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
    QTest::newRow("yes no, question, second default")
        << unsigned(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) << QStringList{"はい", "いいえ"} << "いいえ"
        << int(QMessageBox::Question) << 0;
    QTest::newRow("yes no cancel, stop")
        << unsigned(MB_YESNOCANCEL | MB_ICONSTOP) << QStringList{"はい", "いいえ", "キャンセル"} << "はい"
        << int(QMessageBox::Critical) << int(IDCANCEL);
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
    QTest::keyClick(&box, Qt::Key_Escape);
    QCOMPARE(box.resultCode(), escape);
    // Each button answers with its code.
    const QList<int> codes = buttons.size() == 1 ? QList<int>{IDOK}
                             : buttons.first() == QLatin1String("OK") ? QList<int>{IDOK, IDCANCEL}
                             : buttons.size() == 2 ? QList<int>{IDYES, IDNO}
                                                   : QList<int>{IDYES, IDNO, IDCANCEL};
    for (int i = 0; i < codes.size(); ++i) {
        SystemMessageBox b({QStringLiteral("t"), QString(), flags});
        for (QAbstractButton *ab : b.buttons())
            if (ab->text() == buttons.at(i))
                ab->click();
        QCOMPARE(b.resultCode(), codes.at(i));
        QCOMPARE(b.windowTitle(), QStringLiteral("ソルベック"));   // no caption: the application title
    }
}

void TstMessageBox::installConnectsTheRealBoxes()
{
    platform::installWindowUi();
    const platform::MessageBoxHandler installed = platform::setMessageBoxHandler({});
    QVERIFY(bool(installed));
}

QTEST_MAIN(TstMessageBox)
#include "tst_messagebox.moc"
