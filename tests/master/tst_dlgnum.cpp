// The numeric keypad as its callers run it: through the modal seam, with
// the keys pressed as a user presses them.

#include "master/dlgnum.h"
#include "platform/win/dialogseam.h"
#include "platform/win/placement.h"
#include "resources/ids/dlgnum.h"
#include "testsupport.h"

#include <QLineEdit>
#include <QPixmap>
#include <QTest>

namespace {

// Turns a key character into the id of its keypad button. Characters without a case give -1; 'C'
// is one of them, so runKeypad picks the clear button itself before it calls this.
int keyId(QChar k)
{
    switch (k.unicode()) {
    case '7': return IDC_NUM_7;
    case '8': return IDC_NUM_8;
    case '9': return IDC_NUM_9;
    case '4': return IDC_NUM_4;
    case '5': return IDC_NUM_5;
    case '6': return IDC_NUM_6;
    case '1': return IDC_NUM_1;
    case '2': return IDC_NUM_2;
    case '3': return IDC_NUM_3;
    case '0': return IDC_NUM_0;
    case '.': return IDC_NUM_POINT;
    case '-': return IDC_NUM_MINUS;
    }
    return -1;
}

struct KeypadRun {
    int result = -1;
    QStringList shown;   // the edit after each key
    QString number;
    bool isNumber = true;
    QPoint position;
};

// Opens the keypad on `start`, presses `keys` ('C' for "クリアー") and ends
// with `close` (IDOK or IDCANCEL).
KeypadRun runKeypad(const QString &start, const QString &keys, int close = IDOK, int x = 200, int y = 200)
{
    KeypadRun run;
    platform::ScriptedDialogs dialogs;
    // The script has to be queued before DoModal below, which returns only once the dialog has
    // ended; the press of `close` at its end is what lets it return.
    dialogs.expect<CDlgNum>([&](CDlgNum &d) {
        auto *edit = d.itemAs<QLineEdit>(IDC_NUM_EDIT);
        run.position = d.geometry().topLeft();
        // A picture is taken only when the variable is set, before the first key; each run writes
        // to the same file name, so the last one stands.
        if (const QByteArray dir = qgetenv("SOLBECK_GRAB_DIR"); !dir.isEmpty())
            d.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/keypad.png"));
        for (QChar k : keys) {
            d.pressButton(k == u'C' ? IDC_NUM_CLEAR : keyId(k));
            // One entry per character of `keys`, so an empty `keys` leaves the list empty and
            // last() must not be called on it.
            run.shown << edit->text();
        }
        d.pressButton(close);
    });
    CDlgNum dlg;
    dlg.m_strNum = start;
    dlg.m_nPosX = x;
    dlg.m_nPosY = y;
    run.result = dlg.DoModal();
    // Read after the dialog has closed; the text comes back as the result and the verdict through
    // the pointer.
    run.number = dlg.getNumber(&run.isNumber);
    return run;
}

} // namespace

class DlgNumTest : public QObject
{
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
    void typingThenKey();
    void closeButtons();
    void placement();
};

// Qt Test runs this before keys() and then runs keys() once per row; the column names must match
// its QFETCH names.
void DlgNumTest::keys_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("number");

    QTest::newRow("the selected text is replaced, then keys append")
        << "1,200" << "345" << QStringList{"3", "34", "345"} << "345";
    QTest::newRow("a zero is replaced") << "0" << "5" << QStringList{"5"} << "5";
    QTest::newRow("commas while keying")
        << "0" << "1234567" << QStringList{"1", "12", "123", "1,234", "12,345", "123,456", "1,234,567"} << "1,234,567";
    // The length counts the commas and is taken before the key: "12,345,678" has ten characters
    // and still accepts the 9, while "123,456,789" has eleven, so the last 0 and 1 change nothing.
    QTest::newRow("over ten characters the keys do nothing")
        << "0" << "12345678901"
        << QStringList{"1", "12", "123", "1,234", "12,345", "123,456", "1,234,567", "12,345,678", "123,456,789",
                       "123,456,789", "123,456,789"}
        << "123,456,789";
    QTest::newRow("minus in front") << "0" << "-5" << QStringList{"-", "-5"} << "-5";
    QTest::newRow("decimals") << "0" << "1.5" << QStringList{"1", "1.", "1.5"} << "1.5";
    // keys() also expects isNumber here: an empty edit counts as a number, unlike "--5", which
    // gives an empty string too. Only the flag tells the two apart.
    QTest::newRow("clear empties") << "1,200" << "C" << QStringList{""} << "";
}

void DlgNumTest::keys()
{
    QFETCH(QString, start);
    QFETCH(QString, keys);
    QFETCH(QStringList, shown);
    QFETCH(QString, number);
    const KeypadRun run = runKeypad(start, keys);
    QCOMPARE(run.result, int(IDOK));
    QCOMPARE(run.shown, shown);
    QCOMPARE(run.number, number);
    QVERIFY(run.isNumber);
}

void DlgNumTest::typingThenKey()
{
    // Typed digits are re-formatted with the caret at the end; the next key
    // then replaces the text. Two minus signs are no number: the caller is told.
    platform::ScriptedDialogs dialogs;
    QString typed;
    dialogs.expect<CDlgNum>([&](CDlgNum &d) {
        auto *edit = d.itemAs<QLineEdit>(IDC_NUM_EDIT);
        // Emptied first so that the typed text is "1234" alone and becomes "1,234", five
        // characters with the caret at 5.
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("1234"));
        typed = edit->text();
        QCOMPARE(edit->cursorPosition(), int(typed.size()));
        d.pressButton(keyId(u'5'));
        d.pressButton(IDOK);
    });
    CDlgNum dlg;
    QCOMPARE(dlg.DoModal(), int(IDOK));
    QCOMPARE(typed, QStringLiteral("1,234"));
    QCOMPARE(dlg.getNumber(), QStringLiteral("5"));

    const KeypadRun twoMinus = runKeypad(QStringLiteral("0"), QStringLiteral("--5"));
    QCOMPARE(twoMinus.shown.last(), QStringLiteral("--5"));
    QCOMPARE(twoMinus.number, QString());
    QVERIFY(!twoMinus.isNumber);
}

void DlgNumTest::closeButtons()
{
    const KeypadRun closed = runKeypad(QStringLiteral("1,200"), QStringLiteral("9"), IDCANCEL);
    QCOMPARE(closed.result, int(IDCANCEL));
}

void DlgNumTest::placement()
{
    // QRect::bottom() is top + height - 1, so the expected position is built from top and height.
    // On a desktop 1080 high from 0, a keypad 300 high asked for at 1059 lands at 1080 - 50 - 300
    // = 730.
    const QRect d = platform::desktopRect();
    // Near the bottom the keypad is pushed up to end 50 pixels above the
    // desktop's bottom; near the left it starts at 50.
    const KeypadRun low = runKeypad(QStringLiteral("0"), QString(), IDOK, 10, d.bottom() - 20);
    // Never run; it only supplies the keypad's height.
    CDlgNum probe;
    QCOMPARE(low.position, QPoint(d.left() + 50, d.top() + d.height() - 50 - probe.height()));
    // Far enough from the left and bottom edges to be used unchanged, provided the desktop has
    // room for the keypad below 120.
    const KeypadRun high = runKeypad(QStringLiteral("0"), QString(), IDOK, 300, 120);
    QCOMPARE(high.position, QPoint(300, 120));
}

QTEST_MAIN(DlgNumTest)
#include "tst_dlgnum.moc"
