/*
 * Runs the totals calculation on small line-item tables and compares the amount of each line and
 * the figures of the document. A TotalsBinding carries rounding, tax rate, tax mode and discount
 * in, and brings the subtotal, tax, totals and margin back out as text. The data-driven test calls
 * the free function with a binding of its own, while the exchange test goes through the table,
 * whose callback fills and reads the binding. The last test checks that a kind the calculation
 * doesn't know leaves binding and cells alone.
 */
#include "helper_tables.h"
#include "model/lineitemtable.h"
#include "testsupport.h"

#include <QTest>

// A line as "item|quantity|unit|price|amount|detail|cost|cost amount".
static void putLines(PairedRowModel &m, const QStringList &lines)
{
    // Line n fills pair n, with no gaps. value() returns an empty string for a missing field, so a
    // line may stop early: "A|2.5||99|" has no detail and no cost.
    for (int p = 0; p < lines.size(); ++p) {
        const QStringList f = lines.at(p).split(u'|');
        setLine(m, p, f.value(0), f.value(1), f.value(2), f.value(3), f.value(4), f.value(5),
                f.value(6), f.value(7));
    }
}

class CalcTotalsTest : public QObject
{
    Q_OBJECT

private slots:
    void totals_data();
    void totals();
    void exchangeRunsAroundTheTotals();
    void unknownKindChangesNothing();
};

// Rounding 0 cuts, 1 rounds half up and 2 rounds up. Tax mode 0 means included in the prices, 1
// added on top, 2 no tax, and -1 no choice made. The text "stale" among the figures marks one that
// the calculation must not write.
void CalcTotalsTest::totals_data()
{
    QTest::addColumn<char>("kind");
    QTest::addColumn<int>("lineRounding");
    QTest::addColumn<int>("taxRounding");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<int>("taxMode");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("amounts");   // "upper/lower" column 5 per pair
    // subtotal, cost total, tax, total with tax, after discount, margin
    QTest::addColumn<QStringList>("figures");

    // The cost price in the lower row uses the quantity of the upper one: 3 x 1,000 = 3,000. Tax
    // is 370.2, cut to 370, and the margin 702 / 3,702 = 18.96%, cut to 18.9.
    QTest::newRow("3 x 1,234") << 'S' << 0 << 0 << "10" << 1 << ""
        << QStringList{"A|3||1,234||B|1,000|"} << QStringList{"3,702/3,000"}
        << QStringList{"3,702", "3,000", "370", "4,072", "4,072", "18.9"};
    // 2.5 x 99 = 247.5, which is cut to 247 here and becomes 248 in the two rounding modes that
    // follow.
    QTest::newRow("2.5 x 99 truncate") << 'S' << 0 << 0 << "10" << 2 << ""
        << QStringList{"A|2.5||99|"} << QStringList{"247/0"}
        << QStringList{"247", "0", "stale", "247", "247", "100.0"};
    QTest::newRow("2.5 x 99 half up") << 'S' << 1 << 0 << "10" << 2 << ""
        << QStringList{"A|2.5||99|"} << QStringList{"248/0"}
        << QStringList{"248", "0", "stale", "248", "248", "100.0"};
    QTest::newRow("2.5 x 99 up") << 'S' << 2 << 0 << "10" << 2 << ""
        << QStringList{"A|2.5||99|"} << QStringList{"248/0"}
        << QStringList{"248", "0", "stale", "248", "248", "100.0"};
    // A quantity of 0 replaces typed amounts with 0, both above and below. With a subtotal of 0
    // the margin is written as 0.0, as there is nothing to divide by.
    QTest::newRow("quantity 0 adds nothing") << 'S' << 0 << 0 << "10" << 1 << ""
        << QStringList{"A|0||1,000|9,999||700|9,999"} << QStringList{"0/0"}
        << QStringList{"0", "0", "0", "0", "0", "0.0"};
    // An empty quantity is not a 0: the typed 5,000 and 3,000 are removed and the cells stay
    // empty.
    QTest::newRow("empty quantity empties a typed amount") << 'S' << 0 << 0 << "10" << 1 << ""
        << QStringList{"A|||  |5,000|||3,000"} << QStringList{"/"}
        << QStringList{"0", "0", "0", "0", "0", "0.0"};
    // With quantity 1, unit 式 and no price, the typed amounts stand and count: (5,000 - 3,000) /
    // 5,000 = 40.0.
    QTest::newRow("lump sum keeps typed amounts") << 'S' << 0 << 0 << "10" << 2 << ""
        << QStringList{"A|1|式||5,000|||3,000"} << QStringList{"5,000/3,000"}
        << QStringList{"5,000", "3,000", "stale", "5,000", "5,000", "40.0"};
    // A subtotal line sums what came since the previous one: 1,000 + 2,000 = 3,000, then 500
    // alone. The document's 3,500 counts the item lines and not the subtotal lines again. Narrow
    // and wide spaces in the label don't matter.
    QTest::newRow("subtotal pairs with running sums") << 'S' << 0 << 0 << "10" << 1 << ""
        << QStringList{"A|1||1,000|||600|", "B|1||2,000|||1,200|", " 　 【 小 計 】 ||||",
                       "C|1||500|||300|", "【 小 計 】||||"}
        << QStringList{"1,000/600", "2,000/1,200", "3,000/1,800", "500/300", "500/300"}
        << QStringList{"3,500", "2,100", "350", "3,850", "3,850", "40.0"};
    // The discount is added with its sign: 3,850 - 50 = 3,800. The margin fits a sales figure with
    // tax taken out after the discount: 3,800 / 1.1 is about 3,454.5, and against 2,100 that
    // leaves 39.2%. Taking 50 off the 3,500 would give 39.1.
    QTest::newRow("tax added 10% with discount") << 'M' << 0 << 0 << "10" << 1 << "-50"
        << QStringList{"A|1||3,500|||2,100|"} << QStringList{"3,500/2,100"}
        << QStringList{"3,500", "2,100", "350", "3,850", "3,800", "39.2"};
    // The tax is the part already inside the price, 3,850 x 10 / 110 = 350, so the total doesn't
    // grow.
    QTest::newRow("tax included 10%") << 'N' << 0 << 0 << "10" << 0 << ""
        << QStringList{"A|1||3,850|"} << QStringList{"3,850/0"}
        << QStringList{"3,850", "0", "350", "3,850", "3,850", "100.0"};
    // Tax is 909.09, cut to 909. In this mode the margin is worked out on the full 10,000, tax
    // included.
    QTest::newRow("tax included margin 30.0") << 'O' << 0 << 0 << "10" << 0 << ""
        << QStringList{"A|1||10,000|||7,000|"} << QStringList{"10,000/7,000"}
        << QStringList{"10,000", "7,000", "909", "10,000", "10,000", "30.0"};
    // 8% of 1,234 is 98.72; tax rounding 1 makes it 99 where cutting would give 98.
    QTest::newRow("tax half up at 8%") << 'S' << 0 << 1 << "8" << 1 << ""
        << QStringList{"A|1||1,234|"} << QStringList{"1,234/0"}
        << QStringList{"1,234", "0", "99", "1,333", "1,333", "100.0"};
    // Without tax the figure keeps the page's text ("別途必要"); the page
    // itself clears what an earlier mode left.
    QTest::newRow("no tax leaves the tax text to the page") << 'S' << 0 << 0 << "10" << 2 << "1,000"
        << QStringList{"A|1||3,000|||1,000|"} << QStringList{"3,000/1,000"}
        << QStringList{"3,000", "1,000", "stale", "3,000", "4,000", "75.0"};
    // With no mode chosen the tax is written as 0, whereas mode 2 leaves its text untouched.
    QTest::newRow("no radio checked writes 0") << 'S' << 0 << 0 << "10" << -1 << ""
        << QStringList{"A|1||3,000|||1,000|"} << QStringList{"3,000/1,000"}
        << QStringList{"3,000", "1,000", "0", "3,000", "3,000", "66.6"};
    QTest::newRow("margin is cut: 33.3") << 'S' << 0 << 0 << "10" << 2 << ""
        << QStringList{"A|1||3|||2|"} << QStringList{"3/2"}
        << QStringList{"3", "2", "stale", "3", "3", "33.3"};
    QTest::newRow("negative line") << 'S' << 0 << 0 << "10" << 1 << ""
        << QStringList{"A|1||5,000|", "値引|1||-1,200|"} << QStringList{"5,000/0", "-1,200/0"}
        << QStringList{"3,800", "0", "380", "4,180", "4,180", "100.0"};
    // 10% of -5 is -0.5, which is cut towards zero. The margin is still 100.0, because -5 is
    // divided by -5.
    QTest::newRow("negative total rounds its tax to 0, not -0") << 'S' << 0 << 0 << "10" << 1 << ""
        << QStringList{"A|1||-5|"} << QStringList{"-5/0"}
        << QStringList{"-5", "0", "0", "-5", "-5", "100.0"};
    // Kind D writes subtotal, cost total and margin only. The discount is ignored too: 30.0 comes
    // from the full 10,000.
    QTest::newRow("statement: no tax figures") << 'D' << 0 << 0 << "10" << 1 << "-50"
        << QStringList{"A|1||10,000|||7,000|"} << QStringList{"10,000/7,000"}
        << QStringList{"10,000", "7,000", "stale", "stale", "stale", "30.0"};
}

void CalcTotalsTest::totals()
{
    QFETCH(char, kind);
    QFETCH(int, lineRounding);
    QFETCH(int, taxRounding);
    QFETCH(QString, rate);
    QFETCH(int, taxMode);
    QFETCH(QString, discount);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, amounts);
    QFETCH(QStringList, figures);

    auto table = makeLineItems(kind);
    putLines(table->model(), lines);
    TotalsBinding b;
    b.lineRounding = lineRounding;
    b.taxRounding = taxRounding;
    b.taxRate = rate;
    b.taxMode = taxMode;
    b.discount = discount;
    // The preset text tells a figure that was left alone from one that was written as 0 or empty.
    b.tax = b.totalWithTax = b.afterDiscount = QStringLiteral("stale");
    // The binding passed here is used, not the one makeLineItems prepared inside the table.
    QVERIFY(CalcTotals(table->model(), kind, b));

    for (int p = 0; p < amounts.size(); ++p) {
        const QString got = table->model().GetCellText(2 * p, 5) + u'/'
                            + table->model().GetCellText(2 * p + 1, 5);
        QCOMPARE(got, amounts.at(p));
    }
    // The pair after the last expected one must stay blank: unused lines get no 0.
    QCOMPARE(table->model().GetCellText(2 * int(amounts.size()), 5), QString());
    QCOMPARE(b.subtotal, figures.at(0));
    QCOMPARE(b.costTotal, figures.at(1));
    QCOMPARE(b.tax, figures.at(2));
    QCOMPARE(b.totalWithTax, figures.at(3));
    QCOMPARE(b.afterDiscount, figures.at(4));
    QCOMPARE(b.margin, figures.at(5));
}

// The table calls the exchange twice, first to collect the options and then to hand over the
// results.
void CalcTotalsTest::exchangeRunsAroundTheTotals()
{
    auto table = makeLineItems('S');
    setLine(table->model(), 0, QStringLiteral("A"), QStringLiteral("2"), QString(), QStringLiteral("1,000"));
    QStringList calls;
    table->setTotalsExchange([&](TotalsBinding &b, bool toBinding) {
        calls << (toBinding ? QStringLiteral("in") : QStringLiteral("out:") + b.totalWithTax);
        // These values have to win over the 10% set by makeLineItems: 2,000 + 160 = 2,160, where
        // the old rate would give 2,200.
        if (toBinding) {   // the editor's fields
            b.taxRate = QStringLiteral("8");
            b.taxMode = TaxAdded;
        }
    });
    QVERIFY(table->CalcTotals());
    QCOMPARE(calls, (QStringList{"in", "out:2,160"}));
}

// The calculation reports the unknown kind in one message box and returns false before it writes
// anything.
void CalcTotalsTest::unknownKindChangesNothing()
{
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);
    auto table = makeLineItems('X');
    setLine(table->model(), 0, QStringLiteral("A"), QStringLiteral("2"), QString(), QStringLiteral("1,000"));
    TotalsBinding b;
    b.subtotal = QStringLiteral("kept");
    QVERIFY(!CalcTotals(table->model(), 'X', b));
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral(
        "クラス名の設定がありません!\n初期設定メソッド：CCellTwinSNM::setHowClass(char class)")});
    QCOMPARE(b.subtotal, QStringLiteral("kept"));
    // A calculation that had run would have put 2,000 here.
    QCOMPARE(table->model().GetCellText(0, 5), QString());
}

QTEST_GUILESS_MAIN(CalcTotalsTest)
#include "tst_calctotals.moc"
