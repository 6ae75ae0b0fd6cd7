// The management dialog on a data store of its own: what it shows for each
// kind, what it writes into the index row, and how it closes.

#include "editors/common/dlginformation.h"
#include "master/dlgnum.h"
#include "master/dlgselectdate.h"
#include "platform/win/dialogseam.h"
#include "print/dlgprintviewpost.h"
#include "resources/ids/dlginformation.h"
#include "resources/ids/dlgselectdate.h"
#include "resources/ids/keypad.h"
#include "resources/ids/printviewbarpost.h"
#include "store/document.h"
#include "store/helper_store.h"
#include "store/manageinfo.h"
#include "store/filelock.h"
#include "store/lan.h"
#include "store/sharedroutines.h"
#include "store/workfolders.h"

#include <QComboBox>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds one index row as columns: fifteen fixed ones (0 to 14), then the management values, then
// filler up to the kind's column count. The customer and honorific match the defaults of
// runInformation, so the row and the opened document agree.
QStringList rowColumns(QChar letter, const QString &number, const QStringList &manage)
{
    const DocKind &kind = docKind(letter);
    QStringList c = {"1", number, "2026", "12月14日", "山田", "株式会社テスト", "御中", "件名",
                     "110,000", "10,000", "100,000", "10", "50,000#0#0#0", "50.0", "<><><>0"};
    c += manage;
    // Pads only kinds whose row is longer than the fixed and management columns together; for a
    // shorter kind the loop adds nothing. A `manage` list with too few entries would be filled
    // with dates here, so callers pass a full list from manageOf.
    while (c.size() < kind.indexColumns)
        c << "12月31日";   // the invoice's due date
    return c;
}

// Writes an index of two rows, in the order storedManage relies on: Z26-000001 with the given
// values, then Z26-000009 with "x" in each management slot as a neighbour that a save must leave
// alone. The path is returned so that a test can compare the file's bytes before and after.
QString writeIndex(QChar letter, const QStringList &manage)
{
    const QString path = docIndexPath(docKind(letter), "2026");
    // The folder of the index is made first, as the test store starts without a document of that
    // year.
    QDir().mkpath(QFileInfo(path).path());
    const QStringList other = rowColumns(letter, "Z26-000009", QStringList(kManageCount, "x"));
    TestStore::writeBytes(path, sjis::encode(rowColumns(letter, "Z26-000001", manage).join(u'\t') + "\r\n" +
                                             other.join(u'\t') + "\r\n"));
    return path;
}

// Reads the management values back from the file rather than from the dialog. It takes the first
// row only, so it answers for Z26-000001 and for no other number, and the fixed length of the
// slice leaves out an invoice's due date behind the values.
QStringList storedManage(QChar letter)
{
    const QString text = sjis::decode(TestStore::readBytes(docIndexPath(docKind(letter), "2026")));
    return text.split("\r\n").first().split(u'\t').mid(kIndexManageColumn, kManageCount);
}

// What a test can still ask after the dialog is gone. The -1 marks a result not yet set by
// DoModal, and `manage` is the dialog's own array as it stood on closing, which is what a calling
// page would get.
struct Run {
    int result = -1;
    bool written = false;
    QStringList manage;
};

// `act` gets the dialogs' script too, for the pickers the dialog opens.
Run runInformation(QChar letter, const QStringList &manage,
                   const std::function<void(CDlgInformation &, platform::ScriptedDialogs &)> &act,
                   bool stored = true, const QString &number = "Z26-000001", const QString &shot = QString(),
                   const QString &customer = "株式会社テスト", const QString &honorific = "御中")
{
    Run run;
    platform::ScriptedDialogs dialogs;
    // The script has to be registered before DoModal, because `act` runs inside that call while
    // the dialog is open. The scripts in this file finish by pressing IDCANCEL themselves.
    dialogs.expect<CDlgInformation>([&](CDlgInformation &d) {
        // A picture is saved only when the environment variable is set and the test gave a file
        // name. It is taken before `act`, so it shows the dialog as it opened.
        if (const QByteArray dir = qgetenv("SOLBECK_GRAB_DIR"); !dir.isEmpty() && !shot.isEmpty())
            d.grab().save(QString::fromLocal8Bit(dir) + "/" + shot);
        act(d, dialogs);
    });
    CDlgInformation dlg;
    // The values are handed over separately from the index row, so a test can let the two differ,
    // as the estimate test does.
    dlg.m_arManage = manage;
    dlg.setDocument(letter, stored, "2026", number, customer, honorific);
    run.result = dlg.DoModal();
    run.written = dlg.m_bWritten;
    run.manage = dlg.m_arManage;
    return run;
}

// For scripts that need no picker. Which overload is meant follows from the parameters of the
// lambda, since std::function accepts only a callable that fits its signature. This form has no
// customer or honorific, so tests that set those use the two-parameter lambda even when they
// ignore the second parameter.
Run runInformation(QChar letter, const QStringList &manage, const std::function<void(CDlgInformation &)> &act,
                   bool stored = true, const QString &number = "Z26-000001", const QString &shot = QString())
{
    return runInformation(
        letter, manage, [&](CDlgInformation &d, platform::ScriptedDialogs &) { act(d); }, stored, number, shot);
}

// Gives a full list of kManageCount slots in which those not named are empty. An empty slot
// compares equal to an empty column read from the file, so the same helper serves for input and
// for expected values. Slot numbers must lie below kManageCount.
QStringList manageOf(std::initializer_list<std::pair<int, QString>> values)
{
    QStringList m(kManageCount);
    for (const auto &[slot, text] : values)
        m[slot] = text;
    return m;
}

// Picks a combo entry by its whole text. A failed check leaves only this helper, not the calling
// script, so later failures in the same test may just follow from this one.
void selectEntry(CDlgInformation &d, int id, const QString &text)
{
    auto *combo = d.itemAs<QComboBox>(id);
    QVERIFY(combo);
    // findText gives -1 for an unknown text, and setCurrentIndex(-1) would quietly clear the
    // combo; the check below stops that and prints the text that was looked for.
    const int at = combo->findText(text);
    QVERIFY2(at >= 0, qPrintable(text));
    combo->setCurrentIndex(at);
}

// A customer line: reading, name, postcode, address, TEL, FAX, mail, other,
// honorific, address 2.
QString clientLine(const QString &reading, const QString &name, const QString &tel = QString())
{
    // The position counts when tests split a line again: 4 is TEL, 7 the other field, 8 the
    // honorific. The "<>" in field 7 stands for a line break, which the dialog shows as "\r\n".
    return QStringList{reading, name, "100-0001", "東京都", tel, "", "", "一<>二", "御中", "二行目"}.join(u'\t');
}

// Replaces the whole customer file. The lines are written in the order given, so a test that
// depends on the order of readings has to pass them already sorted.
void writeClients(const QStringList &lines)
{
    TestStore::writeBytes(getTokuisakiDst(), sjis::encode(lines.join("\r\n") + "\r\n"));
}

QStringList clientLines()
{
    // The closing "\r\n" leaves an empty piece after the split, which is removed so that size()
    // counts customers. Blank lines inside the file would vanish in the same way and are not
    // noticed by these tests.
    QStringList lines = sjis::decode(TestStore::readBytes(getTokuisakiDst())).split("\r\n");
    lines.removeAll(QString());
    return lines;
}

} // namespace

// Qt Test calls the private slots one by one; a slot ending in _data fills the table for the slot
// it is named after, which then runs once per row. The class holds no members: each test makes its
// own TestStore and scripted answers, so no test depends on another having run.
class DlgInformationTest : public QObject
{
    Q_OBJECT

private slots:
    void invoiceWritesItsValues();
    void estimateKeepsItsConditions();
    void eachKindShowsItsControls_data();
    void eachKindShowsItsControls();
    void missingNumberIsAnError();
    void yesClosesOnlyAfterASave();
    void noGivesThePageNothing();
    void unstoredDocumentWritesNothing();
    void tabInMemoIsRefused();
    void storedControlCharactersGoWithAnEdit();
    void badDateAndAmountAreRefused();
    void paymentFieldsOpenTheirPickers();
    void additionalBillingHint();
    void registerNewCustomerOnce();
    void aCustomerStoredWithAControlCharacterIsFoundByName();
    void aNewCustomerLosesTheControlCharacterOfTheDocument();
    void thePagesNameFindsItsCustomerExactly();
    void readingChangeMovesTheLine();
    void anotherComputersBlockMakesTheCustomerReadOnly();
    void aCustomerBlockTheDiskRefusesIsSaidNotAsAColleague();
    void busyCustomerFileClosesAtOnce();
    void postcodeLookup_data();
    void postcodeLookup();
    void envelopeOfTheCustomer();
    void envelopeOpensAtTheKindsMark_data();
    void envelopeOpensAtTheKindsMark();
};

void DlgInformationTest::invoiceWritesItsValues()
{
    TestStore store;
    // Slot 12 has no control that this script touches, so its text shows that a save carries over
    // what it does not edit. The "<>" in slot 6 must come up as a line break in the memo.
    const QStringList manage = manageOf({{0, "1"}, {1, "まだ"}, {2, "未収"}, {6, "前<>メモ"}, {12, "残す"}});
    const QString path = writeIndex(u'S', manage);
    const QByteArray before = TestStore::readBytes(path);
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);   // 管理情報を更新しました。
    const Run run = runInformation(u'S', manage, [](CDlgInformation &d) {
        QCOMPARE(d.itemText(IDC_INFO_DOC_GROUP), QString("請求書 Z26-000001"));
        QCOMPARE(d.itemText(IDC_INFO_MEMO), QString("前\r\nメモ"));
        // Slot 4 is empty, yet the paid amount is shown as 0.
        QCOMPARE(d.itemText(IDC_INFO_PAID), QString("0"));
        selectEntry(d, IDC_INFO_COLLECT, "完了");
        d.setItemText(IDC_INFO_PAY_DATE, "2026/12/20");
        d.setItemText(IDC_INFO_PAID, "110000");
        d.setItemText(IDC_INFO_MEMO, "一行目\r\n二行目");
        d.pressButton(IDC_INFO_SAVE);
        // A successful save leaves the dialog open; only the following IDCANCEL closes it.
        QVERIFY(!d.isEnded());
        d.pressButton(IDCANCEL);   // nothing more changed: closes without a question
    }, true, "Z26-000001", "information_invoice.png");
    QCOMPARE(boxes.texts(), QStringList{"管理情報を更新しました。"});
    QVERIFY(run.written);
    // A save also normalises: 110000 becomes "110,000", the memo's line break becomes "<>" again,
    // and slots 5 and 8, empty before, are stored as "0".
    const QStringList expected = manageOf({{0, "1"}, {1, "まだ"}, {2, "完了"}, {3, "2026/12/20"}, {4, "110,000"},
                                           {5, "0"}, {6, "一行目<>二行目"}, {8, "0"}, {12, "残す"}});
    QCOMPARE(run.manage, expected);
    QCOMPARE(storedManage(u'S'), expected);
    // Columns 0-14, the due date and the other row as they were.
    const QList<QByteArray> was = before.split('\n');
    // Splitting the raw bytes at '\n' keeps the '\r' on the last column. The neighbour row can
    // thus be compared byte for byte, without decoding.
    const QList<QByteArray> now = TestStore::readBytes(path).split('\n');
    QCOMPARE(now[1], was[1]);
    QCOMPARE(sjis::decode(now[0]).split(u'\t').mid(0, 15), sjis::decode(was[0]).split(u'\t').mid(0, 15));
    // Fifteen fixed columns and fifteen management slots put the due date at index 30. It carries
    // the '\r' left by the split, and value() gives an empty string instead of asserting if the
    // row came out too short.
    QCOMPARE(sjis::decode(now[0]).split(u'\t').value(30), QString("12月31日\r"));
}

void DlgInformationTest::estimateKeepsItsConditions()
{
    TestStore store;
    // In an estimate slots 0 to 4 hold its conditions, while an invoice uses the same places for
    // other values: slot 2 is the collection state there and the place of delivery here. A save
    // must therefore know the kind before it fills these slots.
    const QStringList manage = manageOf({{0, "納期"}, {1, "まだ"}, {2, "場所"}, {3, "支払"}, {4, "期限"}});
    writeIndex(u'M', manage);
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);
    // The file says 納期 and the array says 別の納期, so the stored row tells which of the two the save
    // took.
    QStringList changed = manage;
    changed[0] = "別の納期";   // the array may hold other conditions: they are not written
    const Run run = runInformation(u'M', changed, [](CDlgInformation &d) {
        selectEntry(d, IDC_INFO_CONTRACT, kContractRejected);
        d.pressButton(IDC_INFO_SLIP_MADE);
        d.pressButton(IDC_INFO_SAVE);
        d.pressButton(IDCANCEL);
    }, true, "Z26-000001", "information_estimate.png");
    QVERIFY(run.written);
    const QStringList stored = storedManage(u'M');
    // Still the five conditions from the file, so the save merges its own values into the stored
    // row instead of writing the array over it.
    QCOMPARE(stored.mid(0, 5), manage.mid(0, 5));
    QCOMPARE(stored[kManageContract], QString("却下"));
    // The box that was not ticked is stored as "0", not left empty; the ticked one becomes "1".
    QCOMPARE(stored[kManageMade], QString("0"));
    QCOMPARE(stored[kManageSlipMade], QString("1"));
}

void DlgInformationTest::eachKindShowsItsControls_data()
{
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<QList<int>>("shown");
    QTest::addColumn<QList<int>>("hidden");
    QTest::addColumn<int>("submitEntries");
    // The last column is the number of entries in the submission combo: 13 for an invoice, 5 for
    // each of the other three kinds.
    QTest::newRow("invoice") << QChar(u'S')
        << QList<int>{IDC_INFO_SALES, IDC_INFO_COLLECT, IDC_INFO_PAY_DATE, IDC_INFO_PAID, IDC_INFO_MADE}
        << QList<int>{IDC_INFO_CONTRACT, IDC_INFO_SLIP_MADE} << 13;
    QTest::newRow("slip") << QChar(u'N') << QList<int>{IDC_INFO_MADE}
        << QList<int>{IDC_INFO_CONTRACT, IDC_INFO_SALES, IDC_INFO_SLIP_MADE, IDC_INFO_COLLECT} << 5;
    QTest::newRow("estimate") << QChar(u'M') << QList<int>{IDC_INFO_CONTRACT, IDC_INFO_MADE, IDC_INFO_SLIP_MADE}
        << QList<int>{IDC_INFO_SALES, IDC_INFO_PAID} << 5;
    QTest::newRow("order") << QChar(u'O') << QList<int>{IDC_INFO_SUBMIT}
        << QList<int>{IDC_INFO_CONTRACT, IDC_INFO_SALES, IDC_INFO_MADE, IDC_INFO_SLIP_MADE, IDC_INFO_PAY_DUE} << 5;
}

void DlgInformationTest::eachKindShowsItsControls()
{
    QFETCH(QChar, letter);
    QFETCH(QList<int>, shown);
    QFETCH(QList<int>, hidden);
    QFETCH(int, submitEntries);
    TestStore store;
    ScriptedMessageBoxes boxes;   // opening and closing says nothing
    // Only slot 10 is filled and no index exists. The submission combo still shows まだ, and because
    // closing asks nothing, showing that default is not counted as a change.
    const Run run = runInformation(letter, manageOf({{10, "他"}}), [&](CDlgInformation &d) {
        for (int id : shown)
            QVERIFY2(d.isItemShown(id) && d.isItemEnabled(id), qPrintable(QString::number(id)));
        for (int id : hidden)
            QVERIFY2(!d.isItemShown(id), qPrintable(QString::number(id)));
        // The count is checked besides the visibility because the combo is present for each kind
        // and only its list differs.
        QCOMPARE(d.itemAs<QComboBox>(IDC_INFO_SUBMIT)->count(), submitEntries);
        QCOMPARE(d.itemText(IDC_INFO_SUBMIT), QString("まだ"));
        d.pressButton(IDCANCEL);
    });
    QCOMPARE(run.result, int(IDCANCEL));
    QVERIFY(!run.written);
    QVERIFY(boxes.boxes.isEmpty());
}

void DlgInformationTest::missingNumberIsAnError()
{
    TestStore store;
    const QString path = writeIndex(u'N', manageOf({{1, "まだ"}}));
    const QByteArray before = TestStore::readBytes(path);
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);
    // The index holds 000001 and 000009, and the dialog is opened for 000005, so the save finds no
    // row to change. It must say so with the number, and must not append a row.
    const Run run = runInformation(u'N', manageOf({{1, "まだ"}}), [](CDlgInformation &d) {
        d.pressButton(IDC_INFO_MADE);
        d.pressButton(IDC_INFO_SAVE);
        QVERIFY(!d.isEnded());
        // Taking the tick back returns the dialog to its opening state. Without this the cancel
        // would ask whether to save, and a second box would appear.
        d.setCheck(IDC_INFO_MADE, 0);
        d.pressButton(IDCANCEL);
    }, true, "Z26-000005");
    QCOMPARE(boxes.boxes.size(), 1);
    QVERIFY(boxes.texts().first().contains("Z26-000005"));
    QVERIFY(!run.written);
    QCOMPARE(TestStore::readBytes(path), before);
}

void DlgInformationTest::yesClosesOnlyAfterASave()
{
    TestStore store;
    writeIndex(u'S', manageOf({{1, "まだ"}}));
    ScriptedMessageBoxes boxes;
    // Yes, the write fails (the row is missing): the dialog stays; then No.
    boxes.answer(IDYES).answer(IDOK).answer(IDNO);
    const Run run = runInformation(u'S', manageOf({{1, "まだ"}}), [](CDlgInformation &d) {
        d.setItemText(IDC_INFO_GRANTED, "500");
        d.pressButton(IDCANCEL);
        QVERIFY(!d.isEnded());
        QCOMPARE(d.itemText(IDC_INFO_GRANTED), QString("500"));   // nothing typed is lost
        d.pressButton(IDCANCEL);
    }, true, "Z26-000005");
    // The question comes first and the error second, which shows that Yes really tried to write.
    QCOMPARE(boxes.captions().mid(0, 2), (QStringList{"保　存", "管理情報の更新"}));
    QVERIFY(!run.written);
    QCOMPARE(run.result, int(IDCANCEL));
    // The typed 500 is not in the array either: a failed save followed by No leaves the values as
    // they were handed in.
    QCOMPARE(run.manage, manageOf({{1, "まだ"}}));
}

void DlgInformationTest::noGivesThePageNothing()
{
    TestStore store;
    const QStringList manage = manageOf({{1, "まだ"}, {2, "未収"}});
    writeIndex(u'S', manage);
    ScriptedMessageBoxes boxes;
    // OK is for the message after the save, No for the question that the second change brings up
    // on closing.
    boxes.answer(IDOK).answer(IDNO);
    const Run run = runInformation(u'S', manage, [](CDlgInformation &d) {
        selectEntry(d, IDC_INFO_COLLECT, "内金");
        d.pressButton(IDC_INFO_SAVE);
        selectEntry(d, IDC_INFO_COLLECT, "持越");
        d.pressButton(IDCANCEL);   // No
    });
    QVERIFY(run.written);
    // The array follows the last successful write, not the controls. The page may therefore take
    // it over whenever m_bWritten is set, even though the user answered No afterwards.
    QCOMPARE(run.manage[kManageCollect], QString("内金"));   // as written, not 持越
    // The page's runner: nothing back when nothing was written.
    platform::ScriptedDialogs dialogs;
    dialogs.expect<CDlgInformation>([](CDlgInformation &d) { d.pressButton(IDCANCEL); });
    // Here `manage` still says 未収 while the file already says 内金. Opening and closing without an
    // edit returns nullopt, and the check below shows that the older list was not written over the
    // file.
    QCOMPARE(runManagementDialog(nullptr, u'S', manage, true, "2026", "Z26-000001", "株式会社テスト", "御中"),
             std::nullopt);
    QCOMPARE(storedManage(u'S')[kManageCollect], QString("内金"));
}

void DlgInformationTest::unstoredDocumentWritesNothing()
{
    TestStore store;
    ScriptedMessageBoxes boxes;
    // The false passed as `stored` at the end is what matters here: the document has no index row
    // yet, so the fields for management and customer are disabled and pressing save neither writes
    // nor shows a box.
    const Run run = runInformation(u'S', manageOf({}), [](CDlgInformation &d) {
        QVERIFY(!d.isItemEnabled(IDC_INFO_SUBMIT));
        QVERIFY(!d.isItemEnabled(IDC_INFO_MEMO));
        QVERIFY(!d.isItemEnabled(IDC_INFO_READING));
        d.pressButton(IDC_INFO_SAVE);
        d.pressButton(IDCANCEL);
    }, false);
    QVERIFY(!run.written);
    QVERIFY(boxes.boxes.isEmpty());
    // No index was written beforehand, so a save that went ahead could have left a new file here.
    QVERIFY(!QFile::exists(docIndexPath(docKind(u'S'), "2026")));
}

void DlgInformationTest::tabInMemoIsRefused()
{
    TestStore store;
    const QString path = writeIndex(u'M', manageOf({{1, "まだ"}}));
    const QByteArray before = TestStore::readBytes(path);
    ScriptedMessageBoxes boxes;
    // OK is for the refusal, No for the question on closing, since the refused memo still counts
    // as an unsaved change.
    boxes.answer(IDOK).answer(IDNO);
    const Run run = runInformation(u'M', manageOf({{1, "まだ"}}), [](CDlgInformation &d) {
        // A tab separates the columns of the index row. Stored as typed, "a\tb" would take up two
        // columns and move the values behind the memo one place to the right.
        d.setItemText(IDC_INFO_MEMO, "a\tb");
        d.pressButton(IDC_INFO_SAVE);
        // The refused text stays in the field so that the user can correct it.
        QCOMPARE(d.itemText(IDC_INFO_MEMO), QString("a\tb"));
        d.pressButton(IDCANCEL);
    });
    QVERIFY(boxes.texts().first().contains("タブ"));
    QVERIFY(!run.written);
    QCOMPARE(TestStore::readBytes(path), before);
}

// The memo and a customer's field another computer stored with a control
// character: untouched they go back as they stand; edited, the character
// goes, said in one box naming each field and speaking of no paste.
void DlgInformationTest::storedControlCharactersGoWithAnEdit()
{
    TestStore store;
    // A \x escape takes in as many hex digits as follow it. It ends after 0B here because メ is not
    // one; a letter from A to F in that place would change the character.
    const QStringList manage = manageOf({{1, "まだ"}, {6, u"前\x0Bメモ"_qs}});
    writeIndex(u'S', manage);
    QString client = clientLine("ア", "株式会社テスト");
    // Only the address of the document's own customer gets the character; the line for 差社 is there
    // to show that the others are kept as they are.
    client.replace("東京都", u"東京\x1A都"_qs);
    writeClients({client, clientLine("サ", "差社")});
    ScriptedMessageBoxes boxes;
    // One box names the removed characters, the other reports the update.
    boxes.answer(IDOK, 2);
    runInformation(u'S', manage, [](CDlgInformation &d) {
        // The text is appended to what the field gives back, so the stored character is not
        // removed by the test itself; its absence from the file is due to the dialog.
        d.setItemText(IDC_INFO_MEMO, d.itemText(IDC_INFO_MEMO) + "！");
        d.setItemText(IDC_INFO_ADDRESS, d.itemText(IDC_INFO_ADDRESS) + "港区");
        d.pressButton(IDC_INFO_SAVE);
        d.pressButton(IDCANCEL);
    });
    QCOMPARE(boxes.boxes.size(), 2);
    const QString said = boxes.texts().first();
    // Both fields have to be in the first box, each with the code of its character, so the memo
    // and the customer are examined together before anything is reported.
    QVERIFY2(said.contains(u"メモ　0x0B"_qs) && said.contains(u"住所　0x1A"_qs) && !said.contains(u"貼り付け"_qs),
             qPrintable(said));
    QCOMPARE(storedManage(u'S').value(6), u"前メモ！"_qs);
    QCOMPARE(clientLines().first().split(u'\t').value(3), u"東京都港区"_qs);
    QCOMPARE(clientLines().value(1), clientLine("サ", "差社"));
}

// The payment dates open the calendar named after them, the amounts the
// digit keypad; what they give is what is written.
void DlgInformationTest::paymentFieldsOpenTheirPickers()
{
    TestStore store;
    // Slot 7 starts with a date that the calendar will clear, and slot 5 with an amount that a
    // cancelled keypad must leave alone.
    const QStringList manage = manageOf({{1, "まだ"}, {2, "未収"}, {7, "2026/12/31"}, {5, "300"}});
    writeIndex(u'S', manage);
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);   // 管理情報を更新しました。
    QStringList captions;
    runInformation(u'S', manage, [&](CDlgInformation &d, platform::ScriptedDialogs &dialogs) {
        // The four expectations are met in the order they are queued, so they have to follow the
        // order of the clicks further down: payment date, due date, amount paid, deduction.
        dialogs.expect<CDlgSelectDateA>([&](CDlgSelectDateA &p) {
            captions << p.itemText(IDC_DATE_LABEL);
            p.itemAs<CMonthCalCtrl>(IDC_DATE_CALENDAR)->setSelectedDate(QDate(2027, 1, 8));
            p.pressButton(IDOK);
        });
        dialogs.expect<CDlgSelectDateA>([&](CDlgSelectDateA &p) {
            captions << p.itemText(IDC_DATE_LABEL);
            // The clear button alone ends this picker, with no OK after it, and the stored due
            // date becomes empty.
            p.pressButton(IDC_DATE_CLEAR);
        });
        dialogs.expect<CDlgCalcuNum>([&](CDlgCalcuNum &p) {
            captions << p.windowTitle();
            // The keys 5, 0, 0, 0 make 5000, which is stored as "5,000".
            for (int key : {IDC_NUM_5, IDC_NUM_0, IDC_NUM_0, IDC_NUM_0})
                p.pressButton(key);
            p.pressButton(IDOK);
        });
        dialogs.expect<CDlgCalcuNum>([&](CDlgCalcuNum &p) {
            captions << p.windowTitle();
            // A digit is typed before the cancel to show that the keypad's entry is dropped and
            // 300 stays.
            p.pressButton(IDC_NUM_1);
            p.pressButton(IDCANCEL);
        });
        // The pickers open on a mouse click in the field, so real click events are sent here
        // instead of setting the text.
        for (int id : {IDC_INFO_PAY_DATE, IDC_INFO_PAY_DUE, IDC_INFO_PAID, IDC_INFO_GRANTED})
            QTest::mouseClick(d.item(id), Qt::LeftButton);
        QVERIFY(dialogs.mismatches.isEmpty());
        d.pressButton(IDC_INFO_SAVE);
        d.pressButton(IDCANCEL);
    });
    QCOMPARE(captions, (QStringList{"入金日", "入金予定日", "入金額", "値引"}));
    const QStringList stored = storedManage(u'S');
    // The month and day are padded: 8 January 2027 is stored as "2027/01/08".
    QCOMPARE(stored[kManagePayDate], QString("2027/01/08"));
    QCOMPARE(stored[kManagePayDue], QString());
    QCOMPARE(stored[kManagePaid], QString("5,000"));
    QCOMPARE(stored[kManageGranted], QString("300"));
}

void DlgInformationTest::badDateAndAmountAreRefused()
{
    TestStore store;
    const QString path = writeIndex(u'S', manageOf({{1, "まだ"}}));
    const QByteArray before = TestStore::readBytes(path);
    ScriptedMessageBoxes boxes;
    // Four refused saves, then No to the question on closing, which makes the five boxes counted
    // below.
    boxes.answer(IDOK, 4).answer(IDNO);
    runInformation(u'S', manageOf({{1, "まだ"}}), [](CDlgInformation &d) {
        // 30 February does not exist, so this is refused as a date. The next two are real dates
        // and fail only because of their year.
        d.setItemText(IDC_INFO_PAY_DATE, "2026/2/30");
        d.pressButton(IDC_INFO_SAVE);
        // Years no payment date takes (its calendar offers them from 1970).
        d.setItemText(IDC_INFO_PAY_DATE, "0001/12/27");
        d.pressButton(IDC_INFO_SAVE);
        d.setItemText(IDC_INFO_PAY_DATE, "");
        // The day before the first one allowed. The payment date was emptied just before, so that
        // the box can only be about this field.
        d.setItemText(IDC_INFO_PAY_DUE, "1969/12/31");
        d.pressButton(IDC_INFO_SAVE);
        d.setItemText(IDC_INFO_PAY_DUE, "");
        d.setItemText(IDC_INFO_PAID, "千円");
        d.pressButton(IDC_INFO_SAVE);
        d.pressButton(IDCANCEL);
    });
    QCOMPARE(boxes.texts().size(), 5);
    QVERIFY(boxes.texts().at(0).contains("入金日"));
    QCOMPARE(boxes.texts().at(1), QString("「入金日」は、1970年 から 9999年 までの日付で入力して下さい。"));
    QCOMPARE(boxes.texts().at(2), QString("「入金予定日」は、1970年 から 9999年 までの日付で入力して下さい。"));
    QVERIFY(boxes.texts().at(3).contains("入金額"));
    QCOMPARE(TestStore::readBytes(path), before);
}

void DlgInformationTest::additionalBillingHint()
{
    TestStore store;
    writeIndex(u'S', manageOf({{0, "1"}, {1, "まだ"}}));
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK).answer(IDNO);
    runInformation(u'S', manageOf({{0, "1"}, {1, "まだ"}}), [](CDlgInformation &d) {
        // The invoice is opened with the sales box already ticked. Choosing the entry in that
        // state brings no hint; the hint belongs to the act of ticking.
        selectEntry(d, IDC_INFO_SUBMIT, "再請求 /紙 /表紙なし");
        d.pressButton(IDC_INFO_SALES);   // untick: no hint
        d.pressButton(IDC_INFO_SALES);   // tick again: the hint
        d.pressButton(IDCANCEL);
    });
    // Just two boxes: one hint, for the second press, and then the save question, because the
    // submission entry was changed.
    QCOMPARE(boxes.captions(), (QStringList{"参考メッセージ", "保　存"}));
}

void DlgInformationTest::registerNewCustomerOnce()
{
    TestStore store;
    writeIndex(u'N', manageOf({{1, "まだ"}}));
    writeClients({clientLine("ア", "亜社"), clientLine("サ", "差社")});
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK, 4);
    const Run run = runInformation(u'N', manageOf({{1, "まだ"}}), [](CDlgInformation &d) {
        // The document's customer is not in the file, so the group offers a new registration
        // instead of an edit.
        QCOMPARE(d.itemText(IDC_INFO_CLIENT_GROUP), QString("得意先 [新規] （共有）"));
        d.setItemText(IDC_INFO_READING, "カ");
        d.setItemText(IDC_INFO_OTHER, "一行目\r\n二行目");
        d.pressButton(IDC_INFO_SAVE);
        // After the first save the customer exists. The second save must treat it as an edit and
        // change the line just added, not ask again and add another.
        d.setItemText(IDC_INFO_TEL, "03-1234-5678");
        d.pressButton(IDC_INFO_SAVE);
        d.pressButton(IDCANCEL);
    });
    QCOMPARE(boxes.texts(), (QStringList{"●株式会社テスト\n上記得意先を新規に登録しますか？　",
                                         "得意先「  株式会社テスト  」を新規に登録しました。",
                                         "管理/得意先情報 を更新しました。"}));
    QVERIFY(!run.written);   // the management values did not change
    const QStringList lines = clientLines();
    // The reading カ sorts between ア and サ, so the new line belongs at index 1 and not at the end.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[1].split(u'\t').mid(0, 2), (QStringList{"カ", "株式会社テスト"}));
    QCOMPARE(lines[1].split(u'\t').value(4), QString("03-1234-5678"));
    QCOMPARE(lines[1].split(u'\t').value(7), QString("一行目<>二行目"));
    // The honorific was not typed in this test; it comes from the document.
    QCOMPARE(lines[1].split(u'\t').value(8), QString("御中"));
}

// The page's 得意先 as the customer picker offers it, 「株式会社テスト」, names
// the customer another computer registered as 「株式会社<0x0B>テスト」: 管理
// shows that record, takes its block under the name the customer form
// takes, and a save edits that line, its stored name as it stands.
void DlgInformationTest::aCustomerStoredWithAControlCharacterIsFoundByName()
{
    TestStore store;
    writeIndex(u'S', manageOf({{1, "まだ"}}));
    const QString storedName = u"株式会社\x0Bテスト"_qs;
    writeClients({clientLine("ア", storedName, "06-1111"), clientLine("サ", "差社")});
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);
    runInformation(u'S', manageOf({{1, "まだ"}}), [&](CDlgInformation &d) {
        QCOMPARE(d.itemText(IDC_INFO_CLIENT_GROUP), QString("得意先 [編集可能] （共有）"));
        QCOMPARE(d.itemText(IDC_INFO_TEL), QString("06-1111"));
        QCOMPARE(d.itemText(IDC_INFO_ADDRESS), QString("東京都"));
        // The block is looked up under the stored name, control character included, because
        // another computer editing this record would use that name. A block under the cleaned name
        // would not keep the two apart.
        QVERIFY(QDir(workPaths().lock).exists(makeSafeFileName(storedName)));
        d.setItemText(IDC_INFO_TEL, "06-2222");
        d.pressButton(IDC_INFO_SAVE);
        d.pressButton(IDCANCEL);
    });
    QCOMPARE(boxes.texts(), QStringList{"管理/得意先情報 を更新しました。"});
    QCOMPARE(clientLines(), (QStringList{clientLine("ア", storedName, "06-2222"), clientLine("サ", "差社")}));
    // Closing the dialog gives the block back, so the lock folder is empty again.
    QCOMPARE(QDir(workPaths().lock).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// A document a Windows computer stored with 0x0B in its 得意先 and 敬称: a
// customer registered from it by 管理 is registered without them, one box
// naming both before the question, which names the customer as written.
void DlgInformationTest::aNewCustomerLosesTheControlCharacterOfTheDocument()
{
    TestStore store;
    writeIndex(u'N', manageOf({{1, "まだ"}}));
    writeClients({clientLine("サ", "差社")});
    ScriptedMessageBoxes boxes;
    // The three boxes are the notice about the characters, the question whether to register, and
    // the confirmation.
    boxes.answer(IDOK, 3);
    runInformation(
        u'N', manageOf({{1, "まだ"}}),
        [](CDlgInformation &d, platform::ScriptedDialogs &) {
            QCOMPARE(d.itemText(IDC_INFO_CLIENT_GROUP), QString("得意先 [新規] （共有）"));
            // The name is already shown without the character when the dialog opens, before any
            // save.
            QCOMPARE(d.itemText(IDC_INFO_CLIENT_NAME), QString("株式会社テスト"));
            QCOMPARE(d.itemText(IDC_INFO_TOP_LINE), QString("株式会社テスト"));
            d.setItemText(IDC_INFO_READING, "カ");
            d.pressButton(IDC_INFO_SAVE);
            d.pressButton(IDCANCEL);
        },
        true, "Z26-000001", QString(), u"株式会社\x0Bテスト"_qs, u"御\x0B中"_qs);
    QCOMPARE(boxes.texts(), (QStringList{"次の箇所に、保存できない制御文字がありました（目に見えない文字です）。\n"
                                         "得意先　0x0B\n敬称　0x0B\n\nこの文字は保存できないため、取り除きました。",
                                         "●株式会社テスト\n上記得意先を新規に登録しますか？　",
                                         "得意先「  株式会社テスト  」を新規に登録しました。"}));
    const QStringList lines = clientLines();
    QCOMPARE(lines.size(), 2);
    // With the reading カ the new customer goes in front of サ, at index 0.
    QCOMPARE(lines[0].split(u'\t').mid(0, 2), (QStringList{"カ", "株式会社テスト"}));
    QCOMPARE(lines[0].split(u'\t').value(8), QString("御中"));
    // Looks through both lines in full, not only the name and honorific. The tabs between the
    // fields are still in the joined text, so isRefusedControl has to let a tab pass.
    for (QChar c : lines.join(QString()))
        QVERIFY(!sjis::isRefusedControl(c));

    // A 得意先 of nothing but such a character names nobody: no block is
    // taken, and nothing is registered.
    boxes.clear();
    // OK is for the notice that there is no customer name, No for the question on closing, as the
    // typed reading is still unsaved.
    boxes.answer(IDOK).answer(IDNO);
    const QByteArray before = TestStore::readBytes(getTokuisakiDst());
    runInformation(
        u'N', manageOf({{1, "まだ"}}),
        [](CDlgInformation &d, platform::ScriptedDialogs &) {
            QCOMPARE(d.itemText(IDC_INFO_CLIENT_GROUP), QString("得意先 [新規] （共有）"));
            QVERIFY(!d.itemAs<QLineEdit>(IDC_INFO_READING)->isReadOnly());
            // Checked while the dialog is open: an empty name must not lead to a block in the
            // folder at this point, rather than one that is merely given back later.
            QCOMPARE(QDir(workPaths().lock).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
            d.setItemText(IDC_INFO_READING, "ナ");
            d.pressButton(IDC_INFO_SAVE);
            d.pressButton(IDCANCEL);
        },
        true, "Z26-000001", QString(), u"\x0B"_qs, u"御中"_qs);
    QCOMPARE(boxes.texts(), (QStringList{"得意先名がありません。", "内容は更新されてます、保存しますか？"}));
    QCOMPARE(TestStore::readBytes(getTokuisakiDst()), before);
}

// A Windows computer registered 「山田<0x0B>商店」 beside 「山田商店」: a page
// whose 得意先 is 「山田商店」 shows, blocks and edits that customer, not the
// other.
void DlgInformationTest::thePagesNameFindsItsCustomerExactly()
{
    TestStore store;
    writeIndex(u'S', manageOf({{1, "まだ"}}));
    const QString withVt = clientLine("ヤ", u"山田\x0B商店"_qs, "03-1111");
    // The record with the control character stands first in the file. A search that ignored such
    // characters and took the first match would pick it, so the TEL numbers differ to show which
    // record was found.
    writeClients({withVt, clientLine("ヤ", "山田商店", "03-2222")});
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);
    runInformation(
        u'S', manageOf({{1, "まだ"}}),
        [](CDlgInformation &d, platform::ScriptedDialogs &) {
            QCOMPARE(d.itemText(IDC_INFO_CLIENT_GROUP), QString("得意先 [編集可能] （共有）"));
            QCOMPARE(d.itemText(IDC_INFO_TEL), QString("03-2222"));
            // The block must be on the exact name too, or two computers could edit the same
            // customer under different blocks.
            QVERIFY(QDir(workPaths().lock).exists("山田商店"));
            d.setItemText(IDC_INFO_TEL, "03-3333");
            d.pressButton(IDC_INFO_SAVE);
            d.pressButton(IDCANCEL);
        },
        true, "Z26-000001", QString(), "山田商店", "御中");
    QCOMPARE(boxes.texts(), QStringList{"管理/得意先情報 を更新しました。"});
    // The line with the control character comes back unchanged, and only the TEL of the other one
    // is new.
    QCOMPARE(clientLines(), (QStringList{withVt, clientLine("ヤ", "山田商店", "03-3333")}));
}

void DlgInformationTest::readingChangeMovesTheLine()
{
    TestStore store;
    writeIndex(u'S', manageOf({{1, "まだ"}}));
    writeClients({clientLine("ア", "株式会社テスト"), clientLine("サ", "差社"), clientLine("ナ", "名社")});
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK, 2);
    runInformation(u'S', manageOf({{1, "まだ"}}), [](CDlgInformation &d) {
        QCOMPARE(d.itemText(IDC_INFO_CLIENT_GROUP), QString("得意先 [編集可能] （共有）"));
        QCOMPARE(d.itemText(IDC_INFO_OTHER), QString("一\r\n二"));
        // From ア the line has to move behind サ, to the place before ナ. The second change to ワ then
        // moves it to the end, which works only if the dialog finds the line where its first save
        // put it.
        d.setItemText(IDC_INFO_READING, "タ");
        d.pressButton(IDC_INFO_SAVE);
        d.setItemText(IDC_INFO_READING, "ワ");
        d.pressButton(IDC_INFO_SAVE);
        d.pressButton(IDCANCEL);
    });
    QCOMPARE(boxes.texts(), QStringList(2, "管理/得意先情報 を更新しました。"));
    const QStringList lines = clientLines();
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], clientLine("サ", "差社"));
    // The tab is part of the comparison, so the reading must be ワ alone and not merely begin with
    // it.
    QCOMPARE(lines[2].left(2), QString("ワ\t"));
    // The block of the customer is given back when the dialog closes.
    QVERIFY(LAN_BlockIn(makeSafeFileName("株式会社テスト"), nullptr));
}

void DlgInformationTest::anotherComputersBlockMakesTheCustomerReadOnly()
{
    TestStore store;
    writeIndex(u'M', manageOf({{1, "まだ"}}));
    writeClients({clientLine("カ", "株式会社テスト")});
    const QByteArray before = TestStore::readBytes(getTokuisakiDst());
    store.becomeComputer("PC2", true);
    // The block is taken while the store acts as PC2, and the dialog is then opened as PC1, so it
    // meets a block held by another computer.
    QVERIFY(LAN_BlockIn(makeSafeFileName("株式会社テスト"), nullptr));
    store.becomeComputer("PC1");
    ScriptedMessageBoxes boxes;
    runInformation(u'M', manageOf({{1, "まだ"}}), [](CDlgInformation &d) {
        QCOMPARE(d.itemText(IDC_INFO_CLIENT_GROUP), QString("/// ブロック制御作動  編集者 PC2"));
        QVERIFY(d.itemAs<QLineEdit>(IDC_INFO_TEL)->isReadOnly());
        QVERIFY(!d.isItemEnabled(IDC_INFO_CONVERT));
        // setItemText gets past the read-only state that stops a user's typing. Even so, closing
        // asks nothing and the customer file stays as it was.
        d.setItemText(IDC_INFO_TEL, "000");
        d.pressButton(IDCANCEL);
    });
    QVERIFY(boxes.boxes.isEmpty());
    QCOMPARE(TestStore::readBytes(getTokuisakiDst()), before);
    // Still PC2's.
    QVERIFY(!LAN_BlockIn(makeSafeFileName("株式会社テスト"), nullptr));
}

// The customer's block refused for want of room: the store's box says so,
// the customer is shown read-only without naming an editor, and LOCK holds
// nothing of it.
void DlgInformationTest::aCustomerBlockTheDiskRefusesIsSaidNotAsAColleague()
{
    TestStore store;
    writeIndex(u'M', manageOf({{1, "まだ"}}));
    writeClients({clientLine("カ", "株式会社テスト")});
    const QByteArray before = TestStore::readBytes(getTokuisakiDst());
    // Lets the making of a folder below the lock folder fail with ENOSPC for as long as this
    // object lives, so it has to be declared before the dialog opens.
    const FailingWrites disk(platform::WriteStep::MakeFolder, ENOSPC, workPaths().lock);
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);
    runInformation(u'M', manageOf({{1, "まだ"}}), [](CDlgInformation &d) {
        // Not the caption with an editor's name that a block held by another computer brings:
        // nobody else is editing here, and the user should not be sent looking for a colleague.
        QCOMPARE(d.itemText(IDC_INFO_CLIENT_GROUP), QString("得意先 [編集不可] （共有）"));
        QVERIFY(d.itemAs<QLineEdit>(IDC_INFO_TEL)->isReadOnly());
        d.pressButton(IDCANCEL);
    });
    QCOMPARE(boxes.captions(), QStringList{"ディスク容量不足"});
    QCOMPARE(TestStore::readBytes(getTokuisakiDst()), before);
    QCOMPARE(QDir(workPaths().lock).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void DlgInformationTest::busyCustomerFileClosesAtOnce()
{
    TestStore store;
    writeIndex(u'S', manageOf({{1, "まだ"}}));
    writeClients({clientLine("カ", "株式会社テスト")});
    QString token;
    // The test itself holds the lock on the customer file while the dialog tries to open. The
    // token is needed to release it again at the end.
    QVERIFY(lockFile(getTokuisakiDst(), &token));
    // The lock's retries are counted, not waited for (9.5 s otherwise).
    int lockRetries = 0;
    // Stands in for the real pauses while it exists. The comparison adds 1 for a pause of 500 ms
    // and 0 for one of another length, so only the retry pauses are counted.
    const platform::PauseSeam::Installer noWaits([&](int ms) { lockRetries += ms == 500; });
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);
    // The dialog is run directly, without a script, because it has to close on its own before
    // anybody could press a button.
    CDlgInformation dlg;
    dlg.m_arManage = manageOf({{1, "まだ"}});
    dlg.setDocument(u'S', true, "2026", "Z26-000001", "株式会社テスト", "御中");
    QCOMPARE(dlg.DoModal(), int(IDCANCEL));
    QCOMPARE(boxes.captions(), QStringList{"処理中"});
    QVERIFY(!dlg.m_bWritten);
    // 19 pauses of 500 ms make the 9.5 seconds a user would wait before the message.
    QCOMPARE(lockRetries, 19);
    QVERIFY(unlockFile(getTokuisakiDst(), token));
    // No block was left behind.
    QVERIFY(LAN_BlockIn(makeSafeFileName("株式会社テスト"), nullptr));
}

void DlgInformationTest::postcodeLookup_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("firstBox");
    QTest::addColumn<QString>("address");
    const QString found = "検索データを貼り付けますか？\n東京都千代田区丸の内";
    QTest::newRow("123-4567") << "123-4567" << found << "東京都千代田区丸の内";
    // The hyphen is in the wrong place, yet the digits still read 1234567 and the address is
    // found. The next row has the same digits without a hyphen and is refused, so the check asks
    // for a hyphen but not for its position.
    QTest::newRow("1234-567") << "1234-567" << found << "東京都千代田区丸の内";
    QTest::newRow("no hyphen") << "1234567" << "ハイホンを入れて下さい！\n例：123-4567" << "東京都";
    // Where nothing is pasted, the expected address is the 東京都 that clientLine put into the
    // record.
    QTest::newRow("unknown") << "999-9999" << "999-9999\n指定の番号では検索出来ませんでした！" << "東京都";
}

void DlgInformationTest::postcodeLookup()
{
    QFETCH(QString, typed);
    QFETCH(QString, firstBox);
    QFETCH(QString, address);
    TestStore store;
    writeIndex(u'S', manageOf({{1, "まだ"}}));
    writeClients({clientLine("カ", "株式会社テスト")});
    // Each line holds the code without a hyphen, then the parts of the address. For 1234567 the
    // last three fields are joined to 東京都千代田区丸の内.
    TestStore::writeBytes(workPaths().inf + "/Post.txt",
                          sjis::encode("1000001,東京都,千代田区,千代田\r\n1234567,東京都,千代田区,丸の内\r\n"));
    ScriptedMessageBoxes boxes;
    // OK answers the lookup's box, whether it is the question or a notice; No answers the save
    // question, since the typed postcode has changed the customer.
    boxes.answer(IDOK).answer(IDNO);
    runInformation(u'S', manageOf({{1, "まだ"}}), [&](CDlgInformation &d) {
        d.setItemText(IDC_INFO_POSTCODE, typed);
        d.pressButton(IDC_INFO_CONVERT);
        QCOMPARE(d.itemText(IDC_INFO_ADDRESS), address);
        d.pressButton(IDCANCEL);
    });
    QCOMPARE(boxes.texts().first(), firstBox);
    QCOMPARE(boxes.captions().first(), QString("郵便番号→住所変換"));
}

// 封筒印刷 hands the envelope preview the customer as the dialog shows it and
// the mark of the document's kind; a document that is not stored has no envelope.
void DlgInformationTest::envelopeOfTheCustomer()
{
    TestStore store;
    writeIndex(u'S', manageOf({{1, "まだ"}}));
    writeClients({clientLine("カ", "株式会社テスト")});
    QList<EnvelopeRequest> asked;
    ScriptedMessageBoxes boxes;
    runInformation(u'S', manageOf({{1, "まだ"}}), [&](CDlgInformation &d, platform::ScriptedDialogs &dialogs) {
        QVERIFY(d.isItemEnabled(IDC_INFO_ENVELOPE));
        dialogs.expect<CDlgPrintViewPost>([&](CDlgPrintViewPost &preview) {
            // Copies the request out of the preview, so that the address and mark can be checked
            // after the preview is closed.
            asked << preview;
            preview.EndDialog(IDCANCEL);
        });
        QVERIFY(d.pressButton(IDC_INFO_ENVELOPE));
        QVERIFY(dialogs.mismatches.isEmpty());
        d.pressButton(IDCANCEL);
    });
    QCOMPARE(asked.size(), 1);
    // The order the envelope expects is not that of the customer file: postcode, address, name,
    // honorific and then the second address line, without the reading, TEL or mail.
    QCOMPARE(asked.first().address, (QStringList{"100-0001", "東京都", "株式会社テスト", "御中", "二行目"}));
    QCOMPARE(asked.first().mark, kEnclosureInvoice);
    // Second run with a document that is not stored: the button is disabled, although the customer
    // is in the file.
    runInformation(u'S', manageOf({}), [](CDlgInformation &d) {
        QVERIFY(!d.isItemEnabled(IDC_INFO_ENVELOPE));
        d.pressButton(IDCANCEL);
    }, false);
    QVERIFY(boxes.boxes.isEmpty());
}

void DlgInformationTest::envelopeOpensAtTheKindsMark_data()
{
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<QString>("mark");
    // `kept` tells whether printing for this kind stores the envelope settings; it is false only
    // for the order, the one kind here that opens at the general mark.
    QTest::addColumn<bool>("kept");
    QTest::newRow("invoice") << QChar(u'S') << "請求書在中" << true;
    QTest::newRow("delivery slip") << QChar(u'N') << "納品書在中" << true;
    QTest::newRow("estimate") << QChar(u'M') << "見積書在中" << true;
    QTest::newRow("order") << QChar(u'O') << "書類在中" << false;
}

// The envelope of a kind opens at the kind's own enclosure mark, or 書類在中
// for a kind without one; only an envelope printed for a kind with its own
// mark keeps its size and sender choice for the next one.
void DlgInformationTest::envelopeOpensAtTheKindsMark()
{
    QFETCH(QChar, letter);
    QFETCH(QString, mark);
    QFETCH(bool, kept);
    TestStore store;
    writeIndex(letter, manageOf({{1, "まだ"}}));
    ScriptedMessageBoxes boxes;
    QTemporaryDir out;
    const QString path = out.filePath("envelope.pdf");
    QString shown;
    runInformation(letter, manageOf({{1, "まだ"}}), [&](CDlgInformation &d, platform::ScriptedDialogs &dialogs) {
        // Takes the place of the print dialog: it directs the output to a PDF in the temporary
        // folder and returns true so that printing goes on without a real printer.
        dialogs.printAnswers << [path](QPrinter &p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(path);
            return true;
        };
        dialogs.expect<CDlgPrintViewPost>([&](CDlgPrintViewPost &preview) {
            // The mark is read before the print button is pressed, so it is the one the preview
            // opened with.
            shown = preview.bar()->itemAs<QComboBox>(IDC_POST_KIND)->currentText();
            QVERIFY(preview.bar()->pressButton(IDC_PREVIEW_PRINT));
            preview.EndDialog(IDCANCEL);
        });
        QVERIFY(d.pressButton(IDC_INFO_ENVELOPE));
        QVERIFY(dialogs.mismatches.isEmpty());
        d.pressButton(IDCANCEL);
    });
    QCOMPARE(shown, mark);
    // Shows that the envelope was really printed. Without this the missing setting for an order
    // could simply mean that nothing had been printed.
    QVERIFY(QFile::exists(path));
    // The default of -1 tells a setting that was never written from a stored size of 0.
    QCOMPARE(GetProfileInt(kSecPersonal, "PostSize", -1), kept ? 0 : -1);
    QVERIFY(boxes.boxes.isEmpty());
}

// Supplies main() with the application object that the dialogs need as widgets. The moc file is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(DlgInformationTest)
#include "tst_dlginformation.moc"
