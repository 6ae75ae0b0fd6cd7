// Print direction by kind, file-name-safe block keys, include-cover keys.
#include "store/sharedroutines.h"

#include "store/basesettings.h"

#include "helper_store.h"

#include "platform/core/fileops.h"

// Checks three lookups of the store against tables of expected results: the print direction of a
// kind letter, the file-safe form of a name and the key of a letter. Each _data method fills the
// rows that the method of the same name fetches, one run per row. Print directions come from base
// settings that a test writes to a file and loads, so cleanup() frees them after every run and no
// row sees the values of the one before.
class TestSharedRoutines : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { freeBaseSettings(); }
    void printDirection_data();
    void printDirection();
    void printDirectionOfAnotherLetter();
    void safeFileName_data();
    void safeFileName();
    void tchkKey_data();
    void tchkKey();
};

void TestSharedRoutines::printDirection_data()
{
    QTest::addColumn<QString>("line31");
    QTest::addColumn<QList<int>>("mnsdo");
    QTest::newRow("five values") << "0,1,2,0,1" << QList<int>{0, 1, 2, 0, 1};
    QTest::newRow("empty line") << "" << QList<int>{0, 0, 0, 0, 0};
    QTest::newRow("two values") << "1,2" << QList<int>{1, 2, 0, 0, 0};
    // Each field gives its leading integer: " 2x" is 2, "1.9" is 1, an empty field is 0. The sixth
    // field belongs to no letter.
    QTest::newRow("leading digits") << " 2x,1.9,-1,,9,9" << QList<int>{2, 1, -1, 0, 9};
}

void TestSharedRoutines::printDirection()
{
    QFETCH(QString, line31);
    QFETCH(QList<int>, mnsdo);
    TestStore store;
    QStringList lines(41, u"0"_qs);
    // BasePrintDirection has to be below 41, since indexing does not lengthen the list.
    lines[BasePrintDirection] = line31;
    TestStore::writeBytes(getMyCompanyDst(), TestStore::windowsLines(lines));
    loadBaseSettings();
    ScriptedMessageBoxes boxes;
    const QString letters = u"MNSDO"_qs;
    // Field i belongs to letter i of MNSDO, so "1,2" sets M and N and leaves S, D and O at 0.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(getPrintDirection(letters.at(i)), mnsdo.at(i));
    QVERIFY(boxes.boxes.isEmpty());
}

void TestSharedRoutines::printDirectionOfAnotherLetter()
{
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);
    QCOMPARE(getPrintDirection(u'R'), 0);
    QCOMPARE(boxes.texts(), QStringList{u"印刷方向フラグがありません！"_qs});
    QCOMPARE(boxes.boxes[0].buttons(), unsigned(MB_OK));
}

void TestSharedRoutines::safeFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("safe");
    QTest::newRow("table example") << "A/B:C" << "A1B2C";
    QTest::newRow("every character of the table") << "\\/:,;*?\"<>|" << "0123456789A";
    // ソ and 表 have the backslash's code as their second byte.
    QTest::newRow("double-byte characters stay") << "㈱ソフト表計算" << "㈱ソフト表計算";
    QTest::newRow("full stops inside stay") << "山田.商会" << "山田.商会";
    QTest::newRow("dot") << "." << "_";
    QTest::newRow("dot dot") << ".." << "__";
    QTest::newRow("empty") << "" << "_";
    QTest::newRow("control characters") << "a\tb" << "a_b";
    // Only the slash is replaced, by its table digit 1; dots become underscores when the name is
    // nothing but dots.
    QTest::newRow("climbing out") << "../INF" << ".." "1INF";
    QTest::newRow("a presence file's suffix") << "FLAG" << "_FLAG";
    QTest::newRow("the same in lower case") << "flag" << "_flag";
    QTest::newRow("longer names stay") << "FLAGS" << "FLAGS";
}

void TestSharedRoutines::safeFileName()
{
    QFETCH(QString, name);
    QFETCH(QString, safe);
    QCOMPARE(makeSafeFileName(name), safe);
    QVERIFY(platform::isSafePathComponent(makeSafeFileName(name)));
}

void TestSharedRoutines::tchkKey_data()
{
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QString>("key");
    QTest::newRow("M") << "M" << "TchkM";
    QTest::newRow("N") << "N" << "TchkN";
    QTest::newRow("O") << "O" << "TchkO";
    QTest::newRow("S") << "S" << "TchkS";
    // D has a print direction but no key here.
    QTest::newRow("D") << "D" << "error";
    QTest::newRow("lower s") << "s" << "error";
}

void TestSharedRoutines::tchkKey()
{
    QFETCH(QString, letter);
    QFETCH(QString, key);
    QCOMPARE(getTchkKey(letter.at(0)), key);
}

QTEST_GUILESS_MAIN(TestSharedRoutines)
#include "tst_sharedroutines.moc"
