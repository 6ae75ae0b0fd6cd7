// A list page as a user meets it: a year shown with its totals and held
// rows, a load that fails, sorting by the header, the context menu, the
// search dialog, deleting a row and the CSV file read back by ICU.
#include "helper_lists.h"

#include "controls/colorlist.h"
#include "master/dlgnum.h"
#include "master/myeditcalcunum.h"
#include "lists/dlggraph.h"
#include "lists/dlgsearch.h"
#include "lists/listpage.h"
#include "platform/win/dialogseam.h"
#include "print/dlgprintviewmg.h"
#include "platform/win/waitcursor.h"
#include "resources/ids/listpagecontrols.h"
#include "resources/ids/menu277.h"
#include "resources/ids/printviewbarre.h"
#include "resources/ids/keypad.h"
#include "resources/ids/searchdialogs.h"
#include "store/clientfile.h"
#include "store/docstore.h"
#include "store/filelock.h"
#include "store/lan.h"
#include "store/sharedfile.h"
#include "testsupport.h"

#include "platform/core/cp932.h"
#include "platform/core/fileops.h"
#include "platform/draw/fonts.h"

#include <QComboBox>
#include <QPrinter>
#include <QProcess>
#include <QtTest>

#include <cerrno>

#include <unicode/ucnv.h>

namespace {

// Windows-31J bytes to text, by ICU rather than by the program's codec.
QString decodeWindows31j(const QByteArray &bytes)
{
    UErrorCode status = U_ZERO_ERROR;
    UConverter *conv = ucnv_open("windows-31j", &status);
    if (U_FAILURE(status))
        return QString();
    QList<UChar> out(bytes.size() * 2 + 1);
    const int32_t n =
        ucnv_toUChars(conv, out.data(), int32_t(out.size()), bytes.constData(), int32_t(bytes.size()), &status);
    ucnv_close(conv);
    return U_FAILURE(status) ? QString() : QString(reinterpret_cast<const QChar *>(out.constData()), n);
}

// Lines of quoted fields, each field followed by a comma (title and rows) or
// alone (header lines).
QList<QStringList> readCsv(const QString &text)
{
    QList<QStringList> rows;
    QStringList lines = text.split(QStringLiteral("\r\n"));
    lines.removeLast();
    for (const QString &line : lines) {
        QStringList fields;
        int i = 0;
        while (i < line.size()) {
            if (line.at(i) != u'"')
                return {};
            QString f;
            ++i;
            for (; i < line.size(); ++i) {
                if (line.at(i) == u'"') {
                    if (i + 1 < line.size() && line.at(i + 1) == u'"') {
                        f += u'"';
                        ++i;
                        continue;
                    }
                    break;
                }
                f += line.at(i);
            }
            ++i;   // the closing quote
            fields << f;
            if (i < line.size() && line.at(i) == u',')
                ++i;
        }
        rows << fields;
    }
    return rows;
}

const platform::PauseSeam::Installer kNoPauses([](int) {});

struct Page {
    QWidget parent;
    CDlgMgSeikyuE page;
    Page()
    {
        page.Create(&parent);
        page.resize(1000, 600);
    }
    void show(const QString &year)
    {
        page.m_strYear = year;
        page.setVisible(true);
        page.OnShowWindow(true);
    }
    void select(std::initializer_list<int> rows)
    {
        for (int r : rows)
            page.list()->SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    }
};

QStringList invoiceFixture()
{
    InvoiceLine a{QStringLiteral("S24-051203")};
    a.amount = QStringLiteral("5,000,000,000");   // beyond 32 bits
    a.tax = QStringLiteral("0");
    InvoiceLine b{QStringLiteral("S24-051202")};
    b.customer = QStringLiteral("\"引用\"商会");
    b.received = QStringLiteral("11,000");
    InvoiceLine c{QStringLiteral("S24-041101")};
    c.date = QStringLiteral("04月11日");
    c.submit = QStringLiteral("提出済");
    return {a.line(), QString(), b.line(), c.line()};
}

} // namespace

class TestListPage : public QObject
{
    Q_OBJECT
private slots:
    void showsTheYearWithTotalsAndHeldRows();
    void rowNumbersShowWhole();
    void aFailedLoadEmptiesThePage_data();
    void aFailedLoadEmptiesThePage();
    void anEditThatCannotReadSaysItOnce_data();
    void anEditThatCannotReadSaysItOnce();
    void sortsByTheHeader();
    void contextMenu();
    void searchDialogRunsTheSearch();
    void aSearchNamesTheYearTheShareDidNotAnswer();
    void deletesTheSelectedRow();
    void aYearWhoseLookGoesUnansweredStaysListed();
    void aDeleteTheShareDoesNotAnswerSaysToTryAgain();
    void aDeleteNotKnownSaysToReopenTheList();
    void aDeleteWhoseBlockLookGoesUnansweredDeletesNothing_data();
    void aDeleteWhoseBlockLookGoesUnansweredDeletesNothing();
    void aDeleteWhereLockIsMissingSaysSo();
    void csvOfAllAndOfSelectedRows();
    void csvOntoAFileTheDiskFailsIsReportedAndKeepsIt();
    void fieldPickersAndKeypadAmounts();
    void carriedBytesStayByteFaithful();
    void listPrintGetsWhatTheListShows();
    void listPrintSlotsShowTheirColumns_data();
    void listPrintSlotsShowTheirColumns();
    void listPrintJobIsNamedForItsList_data();
    void listPrintJobIsNamedForItsList();
    void aStoreThatIsGoneIsNamed_data();
    void aStoreThatIsGoneIsNamed();
    void aWaitShowsTheBusyCursor_data();
    void aWaitShowsTheBusyCursor();
    void screenshots();
};

void TestListPage::showsTheYearWithTotalsAndHeldRows()
{
    TestStore store;
    writeIndex(docKind(u'S'), "2024", invoiceFixture());
    writeIndex(docKind(u'S'), "2023", {});
    // Another computer has S24-051202 open.
    store.becomeComputer(QStringLiteral("PC2"), true);
    QString holder;
    QVERIFY(!LAN_LogIn(u'S', "2024", "S24-051202", {}, {}, &holder));
    store.becomeComputer(QStringLiteral("PC1"));

    Page p;
    p.show("2024");
    CListPage &page = p.page;
    QCOMPARE(page.list()->GetItemCount(), 3);   // the row after the empty line is listed
    QCOMPARE(page.itemText(IDC_LIST_CAPTION), QStringLiteral("2024(令和6)年度  全データ 3件"));
    QCOMPARE(page.itemText(IDC_LIST_TOTAL), QStringLiteral("5,000,022,000円"));
    QCOMPARE(page.itemText(IDC_LIST_RECEIVED), QStringLiteral("11,000円"));
    QCOMPARE(page.itemText(IDC_LIST_OPEN), QStringLiteral("5,000,011,000円"));
    QCOMPARE(page.list()->GetItemText(0, 0), QStringLiteral("3"));
    QCOMPARE(page.list()->GetItemText(0, 6), QStringLiteral("5,000,000,000"));
    // Exactly the held row is marked, and the indicator tells it.
    QVERIFY(!page.list()->isKeyRow(0));
    QVERIFY(page.list()->isKeyRow(1));
    QVERIFY(!page.list()->isKeyRow(2));
    QVERIFY(page.isItemShown(IDC_LIST_WORKERS));
    QCOMPARE(page.m_arLockLines.size(), 1);
    auto *combo = page.itemAs<QComboBox>(IDC_YEAR_COMBO);
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->currentText(), QStringLiteral("2024"));
    QVERIFY(!page.isItemEnabled(IDC_LIST_RESET));
}

// The row-number column widens for a year of 10,000 documents and comes
// back to its own width for a small year.
void TestListPage::rowNumbersShowWhole()
{
    TestStore store;
    QStringList many;
    for (int i = 0; i < 10000; ++i)
        many << InvoiceLine{QStringLiteral("S24-%1").arg(100000 + i)}.line();
    writeIndex(docKind(u'S'), "2024", many);
    writeIndex(docKind(u'S'), "2023", invoiceFixture());
    Page p;
    CMyListCtrl *list = p.page.list();
    const auto shownNumber = [list](int item) {
        CRecordingDC dc(platform::screenDpiY(), false);
        dc.SelectFont(list->GetFont());
        CListCtrl::CustomDrawInfo info;
        info.item = item;
        info.subItem = 0;
        list->GetSubItemRect(item, 0, LVIR_BOUNDS, &info.rect);
        list->OnCustomDraw(dc, info);
        const auto texts = dc.callsOf(QStringLiteral("DrawText"));
        return texts.isEmpty() ? QString() : texts.first().shown.join(u'\n');
    };
    p.show("2024");
    QCOMPARE(list->GetItemCount(), 10000);
    QCOMPARE(shownNumber(0), QStringLiteral("10000"));
    QCOMPARE(shownNumber(9000), QStringLiteral("1000"));
    p.show("2023");
    QCOMPARE(list->GetItemCount(), 3);
    QCOMPARE(list->GetColumnWidth(0), 30);
    QCOMPARE(shownNumber(0), QStringLiteral("3"));
}

void TestListPage::aFailedLoadEmptiesThePage_data()
{
    QTest::addColumn<bool>("silent");  // the share does not answer the index's open; else it is locked
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("log");  // the start of the error log's one record; "" none
    QTest::newRow("locked beyond the retries") << false << u"ファイルロック"_qs << QString();
    // Said as the share's silence, not as an index that cannot be opened.
    QTest::newRow("the share does not answer")
        << true << u"システム障害回避"_qs << u"請求書inxファイルの状態が確認出来ませんでした [ Read(inx) ]"_qs;
}

void TestListPage::aFailedLoadEmptiesThePage()
{
    QFETCH(bool, silent);
    QFETCH(QString, caption);
    QFETCH(QString, log);
    TestStore store;
    const QString inx = writeIndex(docKind(u'S'), "2024", invoiceFixture());
    writeIndex(docKind(u'S'), "2023", {InvoiceLine{QStringLiteral("S23-1")}.line()});
    Page p;
    p.show("2023");
    QCOMPARE(p.page.list()->GetItemCount(), 1);
    std::optional<FileReadSeam::Installer> share;
    if (silent)
        share.emplace([&](const QString &path) { return path == inx ? EIO : 0; });
    else
        QVERIFY(QDir().mkdir(getLockPath(inx)));   // another computer reads 2024 beyond the retries
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);
    auto *combo = p.page.itemAs<QComboBox>(IDC_YEAR_COMBO);
    combo->setCurrentIndex(combo->findText("2024"));
    p.page.OnCbnSelchangeComboYear();
    // One box; nothing of 2023 is left on the page.
    QCOMPARE(boxes.captions(), QStringList{caption});
    if (silent)
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("共有フォルダが応答しませんでした。\nもう一度やり直して下さい。")});
    QCOMPARE(p.page.list()->GetItemCount(), 0);
    QVERIFY(p.page.itemText(IDC_LIST_CAPTION).startsWith(QStringLiteral("2024")));
    QCOMPARE(p.page.itemText(IDC_LIST_TOTAL), QStringLiteral("0円"));
    const QStringList logs = TestStore::errorLogs();
    QCOMPARE(logs.size(), log.isEmpty() ? 0 : 1);
    if (!log.isEmpty())
        QVERIFY2(logs[0].startsWith(log), qPrintable(logs[0]));
}

void TestListPage::anEditThatCannotReadSaysItOnce_data()
{
    QTest::addColumn<QString>("failure");  // what meets the load of the row's document
    QTest::addColumn<QString>("caption");  // the one box
    QTest::addColumn<QString>("text");
    // The store says that the share did not answer: the list adds nothing.
    QTest::newRow("the share does not answer")
        << "silent" << u"システム障害回避"_qs << u"共有フォルダが応答しませんでした。\nもう一度やり直して下さい。"_qs;
    // Nothing else is said: the list's own box.
    QTest::newRow("the index locked beyond the retries")
        << "locked" << u"編 集"_qs << u"No.S24-051202  は、読み出しが出来ませんでした！"_qs;
    QTest::newRow("the row gone meanwhile")
        << "gone" << u"編 集"_qs << u"No.S24-051202  は、読み出しが出来ませんでした！"_qs;
    // The number a Windows computer gives where it could not read the
    // index: no document is stored under it, and nothing is read.
    QTest::newRow("a number no document is stored under")
        << "no number" << u"編 集"_qs << u"No.00-000000  は、読み出しが出来ませんでした！"_qs;
}

// The edit of a row whose document cannot be read says so once: the
// store's box where the store said why, else the list's.
void TestListPage::anEditThatCannotReadSaysItOnce()
{
    QFETCH(QString, failure);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    TestStore store;
    const DocKind &kind = docKind(u'S');
    QStringList lines = invoiceFixture();
    if (failure == u"no number")
        lines[2] = InvoiceLine{kNoNumber}.line();
    const QString inx = writeIndex(kind, "2024", lines);
    TestStore::writeBytes(docItemPath(kind, "2024", "S24-051202"), "0\t品目\r\n");
    Page p;
    // The editor's read, as the main window's view hands it to the list.
    ListPageHost host;
    int reads = 0;
    host.openDocument = [&](const DocKind &k, const QString &year, const QString &number) {
        ++reads;
        Document d;
        const DocLoadStatus status = loadDocument(k, year, number, d);
        return status == DocLoadStatus::Loaded ? ListPageHost::Opened : ListPageHost::notLoaded(status);
    };
    p.page.setHost(host);
    p.show("2024");
    p.select({1});
    std::optional<FileReadSeam::Installer> share;
    if (failure == u"silent")
        share.emplace([&](const QString &path) { return path == inx ? EIO : 0; });
    else if (failure == u"locked")
        QVERIFY(QDir().mkdir(getLockPath(inx)));   // another computer reads 2024 beyond the retries
    else if (failure == u"gone")
        writeIndex(kind, "2024", {lines.at(0), lines.at(3)});
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);
    p.page.OnBnClickedButtonEdit();
    QCOMPARE(boxes.captions(), QStringList{caption});
    QCOMPARE(boxes.texts(), QStringList{text});
    QCOMPARE(reads, failure == u"no number" ? 0 : 1);
}

void TestListPage::sortsByTheHeader()
{
    TestStore store;
    writeIndex(docKind(u'S'), "2024", invoiceFixture());
    Page p;
    p.show("2024");
    CListPage &page = p.page;
    CListPage::sortDirection(u'S') = 0;
    CHeaderCtrl *header = page.list()->GetHeaderCtrl();
    page.sortList(6);   // 請求金額 ascending
    QCOMPARE(header->GetItemText(6), QStringLiteral("▲請求金額"));
    QCOMPARE(page.list()->GetItemText(2, 6), QStringLiteral("5,000,000,000"));
    QCOMPARE(page.list()->GetItemText(0, 0), QStringLiteral("3"));
    page.sortList(3);   // the next sort goes the other way, on any column
    QCOMPARE(header->GetItemText(6), QStringLiteral("請求金額"));
    QCOMPARE(header->GetItemText(3), QStringLiteral("▼得意先名"));
    page.sortList(-1);  // the same column, the same direction again
    QCOMPARE(header->GetItemText(3), QStringLiteral("▼得意先名"));
    QCOMPARE(CListPage::sortDirection(u'S'), 0);
}

void TestListPage::contextMenu()
{
    TestStore store;
    writeIndex(docKind(u'S'), "2024", invoiceFixture());
    Page p;
    p.show("2024");
    platform::ScriptedDialogs dialogs;
    p.page.OnNMRClickList();   // nothing selected: no menu
    QCOMPARE(dialogs.menuRequests.size(), 0);
    p.select({0, 2});
    p.page.OnNMRClickList();
    QCOMPARE(dialogs.menuRequests.size(), 1);
    QList<bool> enabled;
    for (const PopupMenuItem &i : dialogs.menuRequests.at(0).items) {
        if (!i.isSeparator())
            enabled << i.enabled;
    }
    QCOMPARE(enabled, (QList<bool>{false, false, true}));
}

void TestListPage::searchDialogRunsTheSearch()
{
    TestStore store;
    writeIndex(docKind(u'S'), "2024", invoiceFixture());
    Page p;
    p.show("2024");
    platform::ScriptedDialogs dialogs;
    dialogs.expect<CDlgSearch>([](CDlgSearch &d) {
        d.itemAs<QComboBox>(IDC_SEARCH_FROM_YEAR)->setCurrentText("2024");
        d.itemAs<QComboBox>(IDC_SEARCH_FROM_MONTH)->setCurrentText("4");
        d.itemAs<QComboBox>(IDC_SEARCH_TO_YEAR)->setCurrentText("2024");
        d.itemAs<QComboBox>(IDC_SEARCH_TO_MONTH)->setCurrentText("5");
        d.checkRadio(IDC_FIELD_CUSTOMER, 0);
        d.setItemText(IDC_SEARCH_TEXT, QStringLiteral("商 会"));
        d.pressButton(IDOK);
    });
    p.page.OnBnClickedButtonSearch();
    QCOMPARE(p.page.list()->GetItemCount(), 1);
    QCOMPARE(p.page.itemText(IDC_LIST_CAPTION),
             QStringLiteral("2024年4月～2024年5月  得意先名→ [ 商会 ]  抽出 1件"));
    QVERIFY(p.page.m_bSearched);
    QVERIFY(p.page.isItemEnabled(IDC_LIST_RESET));
    // The period is kept for the next start, the empty amounts as empty.
    QCOMPARE(GetProfileString(kSecKenin, "search"), QStringLiteral("2024/4/2024/5/0//"));
    // 同期 repeats the search.
    p.page.OnBnClickedButtonSync();
    QCOMPARE(p.page.list()->GetItemCount(), 1);
    QVERIFY(p.page.m_bSearched);
}

// A year whose looks at its index the share does not answer is said as a
// year not read, on the caption and in the box, as a failed read is: never
// taken for a year without documents.
void TestListPage::aSearchNamesTheYearTheShareDidNotAnswer()
{
    TestStore store;
    writeIndex(docKind(u'S'), "2024", invoiceFixture());
    InvoiceLine older{QStringLiteral("S23-1")};
    older.year = QStringLiteral("2023");
    older.customer = QStringLiteral("山田商会");
    const QString silent = writeIndex(docKind(u'S'), "2023", {older.line()});
    Page p;
    p.show("2024");
    const platform::FileStatusSeam::Installer share(
        [&](const QString &path) { return path == silent || path == getBakPath(silent) ? EIO : 0; });
    platform::ScriptedDialogs dialogs;
    dialogs.expect<CDlgSearch>([](CDlgSearch &d) {
        d.itemAs<QComboBox>(IDC_SEARCH_FROM_YEAR)->setCurrentText("2023");
        d.itemAs<QComboBox>(IDC_SEARCH_FROM_MONTH)->setCurrentText("4");
        d.itemAs<QComboBox>(IDC_SEARCH_TO_YEAR)->setCurrentText("2024");
        d.itemAs<QComboBox>(IDC_SEARCH_TO_MONTH)->setCurrentText("5");
        d.checkRadio(IDC_FIELD_CUSTOMER, 0);
        d.setItemText(IDC_SEARCH_TEXT, QStringLiteral("商会"));
        d.pressButton(IDOK);
    });
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);
    p.page.OnBnClickedButtonSearch();
    QCOMPARE(p.page.list()->GetItemCount(), 1);
    QCOMPARE(p.page.itemText(IDC_LIST_CAPTION),
             QStringLiteral("2023年4月～2024年5月  得意先名→ [ 商会 ]  抽出 1件  ※2023年度は読み出せませんでした"));
    QCOMPARE(boxes.captions(), QStringList{u"ファイルロック"_qs});
    QCOMPARE(boxes.texts(), QStringList{u"2023年度データの読出しが出来ませんでした！\n再トライして下さい。"_qs});
}

void TestListPage::deletesTheSelectedRow()
{
    TestStore store;
    const QString inx = writeIndex(docKind(u'S'), "2024", invoiceFixture());
    Page p;
    p.show("2024");
    ScriptedMessageBoxes boxes;
    p.page.OnBnClickedButtonDelete();   // nothing selected: nothing asked
    QCOMPARE(boxes.boxes.size(), 0);
    p.select({1, 2});                   // the topmost selected row goes
    boxes.answer(IDYES);
    p.page.OnBnClickedButtonDelete();
    QCOMPARE(boxes.captions(), QStringList{"削除"});
    QCOMPARE(p.page.list()->GetItemCount(), 2);
    const QString stored = decodeWindows31j(TestStore::readBytes(inx));
    QVERIFY(!stored.contains(QStringLiteral("S24-051202")));
    QVERIFY(stored.contains(QStringLiteral("S24-041101")));
}

// After a delete the page looks whether the year is still there; a look the
// share leaves unanswered says nothing: the year stays in the list with its
// other rows.
void TestListPage::aYearWhoseLookGoesUnansweredStaysListed()
{
    TestStore store;
    writeIndex(docKind(u'S'), "2024", invoiceFixture());
    Page p;
    p.show("2024");
    const QString folder = platform::joinPath(docKindFolder(docKind(u'S')), "2024");
    const platform::FileStatusSeam::Installer share([&](const QString &path) { return path == folder ? EIO : 0; });
    ScriptedMessageBoxes boxes;
    boxes.answer(IDYES);
    p.select({1});
    p.page.OnBnClickedButtonDelete();
    QCOMPARE(boxes.captions(), QStringList{"削除"});
    QCOMPARE(p.page.list()->GetItemCount(), 2);
    QVERIFY(p.page.itemAs<QComboBox>(IDC_YEAR_COMBO)->findText("2024") >= 0);
}

// A delete whose read of the index the share leaves unanswered deletes
// nothing, and its box, on a page with no 保存, says to try again.
void TestListPage::aDeleteTheShareDoesNotAnswerSaysToTryAgain()
{
    TestStore store;
    const DocKind &kind = docKind(u'S');
    const QString inx = writeIndex(kind, "2024", invoiceFixture());
    const QByteArray stored = TestStore::readBytes(inx);
    Page p;
    p.show("2024");
    const FileReadSeam::Installer share([&](const QString &path) { return path == inx ? EIO : 0; });
    ScriptedMessageBoxes boxes;
    boxes.answer(IDYES);
    boxes.answer(IDOK, 2);  // the delete's box, then the list's read again
    p.select({1});
    p.page.OnBnClickedButtonDelete();
    QCOMPARE(boxes.texts().value(1), QStringLiteral("共有フォルダが応答しませんでした。\n削除は行われていません、もう一度やり直して下さい。"));
    QCOMPARE(boxes.texts().value(2), QStringLiteral("共有フォルダが応答しませんでした。\nもう一度やり直して下さい。"));
    QCOMPARE(TestStore::readBytes(inx), stored);
}

// A delete whose rename onto the index the share does not answer, with its
// temporary gone and the index not found holding it: whether the row went is
// not known. The list has no 保存: its box says to reopen the list and see.
void TestListPage::aDeleteNotKnownSaysToReopenTheList()
{
    TestStore store;
    const DocKind &kind = docKind(u'S');
    const QString inx = writeIndex(kind, "2024", invoiceFixture());
    Page p;
    p.show("2024");
    const PlacingRenameSeam::Installer share([&](const QString &from, const QString &to) {
        if (to != inx)
            return 0;
        QFile::remove(from);
        return EIO;
    });
    ScriptedMessageBoxes boxes;
    boxes.answer(IDYES);
    boxes.answer(IDOK);
    p.select({1});
    p.page.OnBnClickedButtonDelete();
    QCOMPARE(boxes.texts().value(1), QStringLiteral("共有フォルダが応答しませんでした。\n削除されたかどうか確認出来ませんでした。\n"
                                                    "一覧を開き直して確認して下さい。"));
    QCOMPARE(boxes.boxes.size(), 2);
}

void TestListPage::aDeleteWhoseBlockLookGoesUnansweredDeletesNothing_data()
{
    QTest::addColumn<bool>("listing");    // the listing of LOCK, else the look at the document's block folder
    QTest::addColumn<int>("silentLook");  // the one the share leaves unanswered
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("before the question") << false << 1 << QStringList{u"システム障害回避"_qs};
    QTest::newRow("under the index's lock") << false << 2 << QStringList{u"削除"_qs, u"システム障害回避"_qs};
    QTest::newRow("the listing before the question") << true << 1 << QStringList{u"システム障害回避"_qs};
    QTest::newRow("the listing under the index's lock") << true << 2 << QStringList{u"削除"_qs, u"システム障害回避"_qs};
}

// Whether another computer has the document open is not known where the
// share leaves the look at its block folder, or the listing of LOCK,
// unanswered: the delete is refused with the share's box, and the row and
// its item file stay. The record names the step.
void TestListPage::aDeleteWhoseBlockLookGoesUnansweredDeletesNothing()
{
    QFETCH(bool, listing);
    QFETCH(int, silentLook);
    QFETCH(QStringList, captions);
    TestStore store;
    const DocKind &kind = docKind(u'S');
    const QString inx = writeIndex(kind, "2024", invoiceFixture());
    const QString item = docItemPath(kind, "2024", "S24-051202");
    TestStore::writeBytes(item, "0\t品目\r\n");
    Page p;
    p.show("2024");
    const QString block = platform::joinPath(workPaths().lock, documentBlockKey(u'S', "2024", "S24-051202"));
    int looks = 0;
    const platform::FileStatusSeam::Installer share(
        [&](const QString &path) { return !listing && path == block && ++looks == silentLook ? EIO : 0; });
    const FolderStatusSeam::Installer lock(
        [&](const QString &path) { return listing && path == workPaths().lock && ++looks == silentLook ? EIO : 0; });
    ScriptedMessageBoxes boxes;
    if (silentLook > 1)
        boxes.answer(IDYES);
    boxes.answer(IDOK);
    p.select({1});
    p.page.OnBnClickedButtonDelete();
    QCOMPARE(boxes.captions(), captions);
    // As the delete's box for a silent index: nothing was deleted.
    QCOMPARE(boxes.texts().constLast(),
             QStringLiteral("共有フォルダが応答しませんでした。\n削除は行われていません、もう一度やり直して下さい。"));
    QCOMPARE(p.page.list()->GetItemCount(), 3);
    QVERIFY(decodeWindows31j(TestStore::readBytes(inx)).contains(QStringLiteral("S24-051202")));
    QCOMPARE(TestStore::readBytes(item), QByteArray("0\t品目\r\n"));
    const QStringList logs = TestStore::errorLogs();
    QCOMPARE(logs.size(), 1);
    QVERIFY2(logs[0].startsWith(QStringLiteral("請求書作業中フォルダの状態が確認出来ませんでした [ %1 ]\n")
                                    .arg(listing ? u"List(LOCK)"_qs : u"Stat(LOCK)"_qs)),
             qPrintable(logs[0]));
}

// With LOCK gone from the store (removed from outside), whether another
// computer has the document open is not known either: the delete is refused,
// naming what the share answered rather than a silence.
void TestListPage::aDeleteWhereLockIsMissingSaysSo()
{
    TestStore store;
    const DocKind &kind = docKind(u'S');
    const QString inx = writeIndex(kind, "2024", invoiceFixture());
    const QString item = docItemPath(kind, "2024", "S24-051202");
    TestStore::writeBytes(item, "0\t品目\r\n");
    Page p;
    p.show("2024");
    QVERIFY(QDir(workPaths().lock).removeRecursively());
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);
    p.select({1});
    p.page.OnBnClickedButtonDelete();
    QCOMPARE(boxes.captions(), QStringList{u"システム障害回避"_qs});
    QCOMPARE(boxes.texts().constFirst(),
             QStringLiteral("[ %1 ]\n作業中フォルダ（LOCK）がありません。\n"
                            "他のコンピュータの作業状況が確認出来ないため、処理を中止しました。\n"
                            "ソフトを一旦閉じて、再度起動して下さい。").arg(workPaths().lock));
    QCOMPARE(p.page.list()->GetItemCount(), 3);
    QVERIFY(decodeWindows31j(TestStore::readBytes(inx)).contains(QStringLiteral("S24-051202")));
    QCOMPARE(TestStore::readBytes(item), QByteArray("0\t品目\r\n"));
}

void TestListPage::csvOfAllAndOfSelectedRows()
{
    TestStore store;
    writeIndex(docKind(u'S'), "2024", invoiceFixture());
    Page p;
    p.show("2024");
    platform::ScriptedDialogs dialogs;
    ScriptedMessageBoxes boxes;
    const QString all = store.path("all.csv"), some = store.path("some.csv");
    dialogs.fileAnswers << all << some;
    boxes.answer(IDOK, 2);
    p.page.OnBnClickedButtonCsv();
    QCOMPARE(dialogs.fileRequests.value(0).fileName,
             QStringLiteral("請求書 2024(令和6)年度  全データ 3件"));
    QList<QStringList> csv = readCsv(decodeWindows31j(TestStore::readBytes(all)));
    QCOMPARE(csv.size(), 3 + 1 + 3);
    QCOMPARE(csv.at(0), QStringList{"請求書 2024(令和6)年度  全データ 3件"});
    QCOMPARE(csv.at(1), QStringList{"請求金額 5,000,022,000円　　　入金額 11,000円　　　値引 0円　　　売掛 5,000,011,000円"});
    QCOMPARE(csv.at(2), QStringList{"以下、リスト表示"});
    QCOMPARE(csv.at(3).size(), 16);
    QCOMPARE(csv.at(5).at(2), QStringLiteral("\"引用\"商会"));
    QCOMPARE(csv.at(4).at(5), QStringLiteral("5,000,000,000"));

    p.select({2});
    p.page.OnMenuCsv();
    QCOMPARE(dialogs.fileRequests.value(1).fileName, QStringLiteral("請求書リスト-1件選択"));
    csv = readCsv(decodeWindows31j(TestStore::readBytes(some)));
    QCOMPARE(csv.at(1), QStringList{"2024(令和6)年度  全データ 3件中 - 1件選択"});
    QCOMPARE(csv.size(), 2 + 1 + 1 + 1);
    QCOMPARE(boxes.captions(), (QStringList{"CSV生成完了", "CSV生成完了"}));
}

// A CSV chosen onto a file that stands, on a disk that is full: the file
// stays as it was, and the box and the error log say that it was not made,
// and why; never CSV生成完了.
void TestListPage::csvOntoAFileTheDiskFailsIsReportedAndKeepsIt()
{
    TestStore store;
    writeIndex(docKind(u'S'), "2024", invoiceFixture());
    Page p;
    p.show("2024");
    platform::ScriptedDialogs dialogs;
    ScriptedMessageBoxes boxes;
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("all.csv"));
    TestStore::writeBytes(path, "\"last month\",\r\n");
    const FailingWrites full(platform::WriteStep::Write, ENOSPC, out.path());
    dialogs.fileAnswers << path;
    boxes.answer(IDOK);
    p.page.OnBnClickedButtonCsv();
    QCOMPARE(boxes.boxes.size(), 1);
    QVERIFY(boxes.captions() != QStringList{QStringLiteral("CSV生成完了")});
    QVERIFY2(boxes.boxes[0].text.startsWith(QStringLiteral("失敗\nCSVファイルを生成出来ませんでした！")) &&
                 boxes.boxes[0].text.contains(QStringLiteral("ディスクの空き容量が不足しています。")),
             qPrintable(boxes.boxes[0].text));
    QCOMPARE(TestStore::readBytes(path), QByteArray("\"last month\",\r\n"));
    QCOMPARE(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("all.csv")});
    const QStringList logs = TestStore::errorLogs();
    QCOMPARE(logs.size(), 1);
    QVERIFY2(logs[0].startsWith(QStringLiteral("CSV生成失敗\n") + path) &&
                 logs[0].contains(QStringLiteral("ディスクの空き容量が不足しています。")),
             qPrintable(logs[0]));
}

// With input assist, 得意先名 opens the customer picker and 担当 the staff
// picker, each of one entry only; what is picked is searched at once. The
// amount bounds are keypad fields; left empty they bound nothing.
void TestListPage::fieldPickersAndKeypadAmounts()
{
    TestStore store;
    writeIndex(docKind(u'S'), "2024", invoiceFixture());
    ClientRecord customer;
    customer.field(ClientReading) = QStringLiteral("ｲﾝﾖｳ");
    customer.field(ClientName) = QStringLiteral("\"引用\"商会");
    customer.field(ClientHonor) = QStringLiteral("様");
    TestStore::writeBytes(getTokuisakiDst(), TestStore::windowsLines({customer.toLine()}));
    TestStore::writeBytes(getSignDst(), TestStore::windowsLines({QStringLiteral("佐藤")}));
    Page p;
    p.show("2024");
    p.parent.show();
    const auto clickText = [](CDlgSearch &d) {
        QTest::mouseClick(d.item(IDC_SEARCH_TEXT), Qt::LeftButton, {}, QPoint(5, 5));
    };
    const auto period = [](CDlgSearch &d) {
        d.itemAs<QComboBox>(IDC_SEARCH_FROM_YEAR)->setCurrentText("2024");
        d.itemAs<QComboBox>(IDC_SEARCH_FROM_MONTH)->setCurrentText("1");
        d.itemAs<QComboBox>(IDC_SEARCH_TO_YEAR)->setCurrentText("2024");
        d.itemAs<QComboBox>(IDC_SEARCH_TO_MONTH)->setCurrentText("12");
    };

    platform::ScriptedDialogs dialogs;
    ScriptedMessageBoxes boxes;
    dialogs.expect<CDlgSearch>([&](CDlgSearch &d) {
        QVERIFY(dynamic_cast<CMyEditCalcuNum *>(d.item(IDC_SEARCH_PRICE_FROM)));
        QVERIFY(dynamic_cast<CMyEditCalcuNum *>(d.item(IDC_SEARCH_PRICE_TO)));
        period(d);
        d.checkRadio(IDC_FIELD_CUSTOMER, 0);
        d.setCheck(IDC_SEARCH_ASSIST, 1);
        // A picker closed without a pick leaves the dialog open, its text as it was.
        d.setItemText(IDC_SEARCH_TEXT, QStringLiteral("元"));
        clickText(d);
        QVERIFY(!d.isEnded());
        QCOMPARE(d.itemText(IDC_SEARCH_TEXT), QStringLiteral("元"));
        clickText(d);   // the one customer is picked: the search runs
    });
    dialogs.expect<CDlg4>([](CDlg4 &d) { d.pressButton(IDCANCEL); });
    dialogs.expect<CDlg4>([](CDlg4 &d) {
        auto *list = d.itemAs<CListBox>(IDC_PICKER_LIST);
        QCOMPARE(list->GetCount(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    });
    p.page.OnBnClickedButtonSearch();
    QCOMPARE(dialogs.mismatches, QStringList());
    QCOMPARE(p.page.list()->GetItemCount(), 1);
    QCOMPARE(p.page.list()->GetItemText(0, 2), QStringLiteral("S24-051202"));
    QCOMPARE(p.page.m_search.m_strSearch, QStringLiteral("\"引用\"商会"));

    // 担当 with a lower bound typed on the keypad: the staff name picked.
    dialogs.expect<CDlgSearch>([&](CDlgSearch &d) {
        period(d);
        QTest::mouseClick(d.item(IDC_SEARCH_PRICE_FROM), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(d.itemText(IDC_SEARCH_PRICE_FROM), QStringLiteral("20,000"));
        QTest::mouseClick(d.item(IDC_SEARCH_PRICE_TO), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(d.itemText(IDC_SEARCH_PRICE_TO), QString());   // the keypad left it empty
        d.checkRadio(IDC_FIELD_CUSTOMER, 8);
        d.setCheck(IDC_SEARCH_ASSIST, 1);
        clickText(d);
    });
    dialogs.expect<CDlgCalcuNum>([](CDlgCalcuNum &d) {
        d.setItemText(IDC_NUM_EDIT, QStringLiteral("20000"));
        d.pressButton(IDOK);
    });
    dialogs.expect<CDlgCalcuNum>([](CDlgCalcuNum &d) { d.pressButton(IDOK); });
    dialogs.expect<CDlgListSign>([](CDlgListSign &d) {
        auto *list = d.itemAs<CListBox>(IDC_PICKER_LIST);
        QCOMPARE(list->GetCount(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    });
    p.page.OnBnClickedButtonSearch();
    QCOMPARE(dialogs.mismatches, QStringList());
    QCOMPARE(p.page.m_search.m_strSearch, QStringLiteral("佐藤"));
    QCOMPARE(p.page.m_search.m_strPriceFrom, QStringLiteral("20,000"));
    QCOMPARE(p.page.m_search.m_strPriceTo, QString());
    // Every row is 佐藤's; the one of 11,000 is below the bound.
    QCOMPARE(p.page.list()->GetItemCount(), 1);
    QCOMPARE(p.page.list()->GetItemText(0, 2), QStringLiteral("S24-051203"));
    QVERIFY(boxes.boxes.isEmpty());
}

// Bytes that are no CP932 (a name cut on another computer, a stray byte)
// are shown, searched, sorted, exported and kept by a deletion as the very
// bytes they were.
void TestListPage::carriedBytesStayByteFaithful()
{
    TestStore store;
    const QString cut = QStringLiteral("山田") + sjis::carriedByteChar(0x81);     // a lone lead byte
    const QString stray = QStringLiteral("工事") + sjis::carriedByteChar(0xFF) + QStringLiteral("一式");
    InvoiceLine a{QStringLiteral("S24-051203")};
    a.customer = cut;
    InvoiceLine b{QStringLiteral("S24-051202")};
    b.customer = QStringLiteral("川口商店");
    InvoiceLine c{QStringLiteral("S24-051201")};
    c.customer = stray;
    const QStringList lines = {a.line(), b.line(), c.line()};
    const QString inx = writeIndex(docKind(u'S'), "2024", lines);
    const QByteArray cutBytes = sjis::encode(QStringLiteral("山田")) + '\x81';
    QVERIFY(TestStore::readBytes(inx).contains(cutBytes + '\t'));

    Page p;
    p.show("2024");
    CListPage &page = p.page;
    QCOMPARE(page.list()->GetItemCount(), 3);
    QCOMPARE(page.list()->GetItemText(0, 3), cut);
    QCOMPARE(page.list()->GetItemText(2, 3), stray);

    // Search: a typed part finds the row, the whole carried name too.
    page.m_search.m_iSearchCol = 5;
    page.m_search.m_strSearchItem = QStringLiteral("得意先名");
    page.m_search.m_strFrom = QStringLiteral("2024/1");
    page.m_search.m_strTo = QStringLiteral("2024/12");
    page.m_search.m_strSearch = QStringLiteral("山田");
    page.searchIndexTable();
    QCOMPARE(page.list()->GetItemCount(), 1);
    QCOMPARE(page.list()->GetItemText(0, 3), cut);
    page.m_search.m_strSearch = stray;
    page.m_search.m_bSearchExact = 1;
    page.searchIndexTable();
    QCOMPARE(page.list()->GetItemCount(), 1);
    QCOMPARE(page.list()->GetItemText(0, 2), QStringLiteral("S24-051201"));

    // Sort by 得意先名: the texts move with their rows, unchanged.
    page.OnBnClickedButtonReset();
    page.sortList(3);
    QStringList customers;
    for (int i = 0; i < 3; ++i)
        customers << page.list()->GetItemText(i, 3);
    QVERIFY(customers.contains(cut) && customers.contains(stray));

    // CSV: the very bytes.
    platform::ScriptedDialogs dialogs;
    ScriptedMessageBoxes boxes;
    const QString csv = store.path("carried.csv");
    dialogs.fileAnswers << csv;
    boxes.answer(IDOK);
    page.OnBnClickedButtonCsv();
    const QByteArray csvBytes = TestStore::readBytes(csv);
    QVERIFY(csvBytes.contains("\"" + cutBytes + "\","));
    QVERIFY(csvBytes.contains("\"" + sjis::encode(stray) + "\","));
    QVERIFY(sjis::encode(stray).contains('\xFF'));

    // Deleting the plain row keeps the other lines byte for byte.
    page.OnBnClickedButtonReset();
    p.select({1});
    boxes.answer(IDYES);
    page.OnBnClickedButtonDelete();
    QCOMPARE(TestStore::readBytes(inx), TestStore::windowsLines({a.line(), c.line()}));
    // The row with the cut name goes as the row it is.
    page.list()->SetItemState(-1, 0, LVIS_SELECTED);
    p.select({0});
    boxes.answer(IDYES);
    page.OnBnClickedButtonDelete();
    QCOMPARE(TestStore::readBytes(inx), TestStore::windowsLines({c.line()}));
}

// ﾌﾟﾚﾋﾞｭｰ (1026) is on the page and hands the list print what the list shows:
// heading and caption, totals, heads with the sort mark, the cells of each
// row; whether another computer holds a document is asked at that moment.
void TestListPage::listPrintGetsWhatTheListShows()
{
    TestStore store;
    writeIndex(docKind(u'S'), "2024", invoiceFixture());
    InvoiceLine old{QStringLiteral("S23-0101")};
    old.year = QStringLiteral("2023");
    writeIndex(docKind(u'S'), "2023", {old.line()});
    QList<ListPrintRequest> handed;
    Page p;
    p.show("2024");
    CListPage &page = p.page;
    QVERIFY(page.isItemShown(IDC_LIST_PREVIEW) && page.isItemEnabled(IDC_LIST_PREVIEW));
    page.sortList(3);
    platform::ScriptedDialogs dialogs;
    dialogs.expect<CDlgPrintViewMgSNMD>([&](CDlgPrintViewMgSNMD &preview) {
        handed << preview;
        preview.EndDialog(IDCANCEL);
    });
    QVERIFY(page.pressButton(IDC_LIST_PREVIEW));
    QVERIFY(dialogs.mismatches.isEmpty());
    QCOMPARE(handed.size(), 1);
    const ListPrintRequest &r = handed.first();
    QCOMPARE(r.layout, &listPrintLayouts().invoices);
    QCOMPARE(r.printName, QStringLiteral("請求書リスト印刷"));
    QCOMPARE(r.columns.size(), 17);
    QCOMPARE(r.titles.size(), 8);
    QCOMPARE(r.titles.at(0), QStringLiteral("請求書  2024(令和6)年度  全データ 3件"));
    QCOMPARE(r.titles.mid(1, 4), page.totals());
    QCOMPARE(r.heads.size(), 17);
    QVERIFY(r.heads.at(3).endsWith(QStringLiteral("得意先名")) && r.heads.at(3).size() == 5);   // its sort mark
    QCOMPARE(r.rows.size(), 3);
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 17; ++c)
            QCOMPARE(r.rows.at(row).at(c), page.list()->GetItemText(row, c));
    QVERIFY(!r.busy);

    // Another computer opens a document of 2024 after the load: the next
    // request says so, without a reload.
    store.becomeComputer(QStringLiteral("PC2"), true);
    QString holder;
    QVERIFY(!LAN_LogIn(u'S', "2024", "S24-051202", {}, {}, &holder));
    store.becomeComputer(QStringLiteral("PC1"));
    QVERIFY(!page.m_bBlocked);
    QVERIFY(page.listPrintRequest().busy);
    // A search over 2023 alone: that year's documents are free.
    page.m_search.m_strFrom = QStringLiteral("2023/1");
    page.m_search.m_strTo = QStringLiteral("2023/12");
    page.m_search.m_iSearchCol = -2;
    page.searchIndexTable();
    QCOMPARE(page.list()->GetItemCount(), 1);
    QVERIFY(!page.listPrintRequest().busy);
}

void TestListPage::listPrintSlotsShowTheirColumns_data()
{
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<bool>("costHidden");
    QTest::addColumn<QStringList>("shown");   // the list columns of the slots after the first, left to right
    const QString cost = QStringLiteral("原価");
    const QStringList quote{"発行日", "No", "得意先名", "件　名", "提出"};
    const struct {
        char16_t letter;
        QStringList columns;
    } lists[] = {
        {u'S', {"発行日", "No", "得意先名", "件　名", "提出", "請求金額", "入金予定", "回収", "入金日", "入金額",
                "値引額", "計上", "課税売上", cost, "担当"}},
        {u'N', QStringList{"請求"} + quote + QStringList{"納品金額", "合計", cost, "担当"}},
        {u'M', QStringList{"成約"} + quote + QStringList{"見積金額", "合計", cost, "担当"}},
        {u'D', {"書類", "得意先名", "件 名", "明細No", "提出", "合計", cost, "担当"}},
        {u'R', {"領収日", "No", "宛　名", "但書き", "提出", "領収金額", "担当"}},
        {u'O', {"発行日", "No", "種", "得意先名", "件　名", "提出", "注文金額", "合計", cost, "担当"}},
    };
    for (const auto &l : lists) {
        QTest::addRow("%c", char(l.letter)) << QChar(l.letter) << false << l.columns;
        QStringList withoutCost = l.columns;
        withoutCost.removeAll(cost);
        QTest::addRow("%c without cost", char(l.letter)) << QChar(l.letter) << true << withoutCost;
    }
}

// What each slot of the list print shows, as a list page hands its columns
// over: its head and, below it, the row's cell of the same column; the cost
// slot only while this computer shows costs. The first slot is the row's
// number: the list's own, but the receipts count their rows themselves.
void TestListPage::listPrintSlotsShowTheirColumns()
{
    QFETCH(QChar, letter);
    QFETCH(bool, costHidden);
    QFETCH(QStringList, shown);
    TestStore store;
    QWidget parent;
    CListPage page(listKind(letter));
    page.Create(&parent);
    ListPrintRequest r = page.listPrintRequest();
    const ListKindSpec &spec = listSpec(letter);
    QCOMPARE(r.heads.size(), spec.columns.size());
    QStringList cells;
    for (int c = 0; c < spec.columns.size(); ++c) {
        r.heads[c] = spec.columns.at(c).caption;
        cells << QStringLiteral("欄%1").arg(c);
    }
    r.rows = {cells};

    // The preview's page window paints it.
    struct Painted : CChildMgSNMD {
        using CChildMgSNMD::CChildMgSNMD;
        using CChildMgSNMD::drawPage;
    };
    Painted preview(r, costHidden);
    CRecordingDC dc(96, false);
    preview.drawPage(dc);
    // The heads stand below the page number and the totals.
    int headsBelow = 0;
    for (const CRecordingDC::DrawCall &c : dc.calls())
        if (c.op == QLatin1String("TextOut") && c.text == u"Page1/1"_qs)
            headsBelow = c.pos.y() + 10;
    QVERIFY(headsBelow > 0);
    QList<std::pair<int, QString>> heads, values;
    bool counted = false;
    for (const CRecordingDC::DrawCall &c : dc.calls()) {
        if (c.op != QLatin1String("TextOut") || c.text.isEmpty())
            continue;
        if (c.text.startsWith(u'欄'))
            values.append({c.pos.x(), c.text});
        else if (r.heads.contains(c.text) && c.pos.y() > headsBelow)
            heads.append({c.pos.x(), c.text});
        counted |= c.text == u"1"_qs;
    }
    std::sort(heads.begin(), heads.end());
    std::sort(values.begin(), values.end());
    QStringList headTexts, valueTexts, expected;
    for (const auto &h : std::as_const(heads))
        headTexts << h.second;
    for (const auto &v : std::as_const(values))
        valueTexts << v.second;
    QCOMPARE(headTexts.join(u'|'), shown.join(u'|'));
    if (letter == u'R')
        QVERIFY(counted);
    else
        expected << QStringLiteral("欄0");
    for (const QString &caption : shown)
        expected << QStringLiteral("欄%1").arg(r.heads.indexOf(caption));
    QCOMPARE(valueTexts.join(u'|'), expected.join(u'|'));
}

void TestListPage::listPrintJobIsNamedForItsList_data()
{
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<QString>("name");
    QTest::newRow("S") << QChar(u'S') << "請求書リスト印刷";
    QTest::newRow("N") << QChar(u'N') << "納品書リスト印刷";
    QTest::newRow("M") << QChar(u'M') << "見積書リスト印刷";
    QTest::newRow("D") << QChar(u'D') << "明細書リスト印刷";
    QTest::newRow("R") << QChar(u'R') << "領収証リスト印刷";
    QTest::newRow("O") << QChar(u'O') << "注文書リスト印刷";
}

// The list's ﾌﾟﾚﾋﾞｭｰ prints a job named for the list.
void TestListPage::listPrintJobIsNamedForItsList()
{
    QFETCH(QChar, letter);
    QFETCH(QString, name);
    TestStore store;
    QWidget parent;
    CListPage page(listKind(letter));
    page.Create(&parent);
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("list.pdf"));
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    dialogs.printAnswers << [path](QPrinter &p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(path);
        return true;
    };
    dialogs.expect<CDlgPrintViewMgSNMD>([](CDlgPrintViewMgSNMD &preview) {
        QVERIFY(preview.bar()->pressButton(IDC_PREVIEW_PRINT));
        preview.EndDialog(IDCANCEL);
    });
    QVERIFY(page.pressButton(IDC_LIST_PREVIEW));
    QVERIFY(dialogs.mismatches.isEmpty());
    QVERIFY(boxes.boxes.isEmpty());
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    QVERIFY(info.waitForFinished(60000));
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Title:\\s+") + name + u'\n')), qPrintable(text));
}

// The share that holds the data folder drops while the page is open: every
// way of listing says that the folder cannot be reached, at once, and never
// that the office has no invoices.
void TestListPage::aStoreThatIsGoneIsNamed_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("同期") << "sync";
    QTest::newRow("another year") << "year";
    QTest::newRow("検索") << "search";
    QTest::newRow("shown again") << "show";
}

void TestListPage::aStoreThatIsGoneIsNamed()
{
    QFETCH(QString, action);
    TestStore store;
    writeIndex(docKind(u'S'), "2024", invoiceFixture());
    writeIndex(docKind(u'S'), "2023", {InvoiceLine{QStringLiteral("S23-1")}.line()});
    Page p;
    p.show("2024");
    QCOMPARE(p.page.list()->GetItemCount(), 3);

    const QString data = workPaths().dataFolder;
    QVERIFY(QDir().rename(data, data + QStringLiteral(".gone")));
    int pauses = 0;
    const platform::PauseSeam::Installer counted([&](int) { ++pauses; });
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);
    platform::ScriptedDialogs dialogs;
    if (action == "sync") {
        p.page.pressButton(IDC_LIST_SYNC);
    } else if (action == "year") {
        auto *combo = p.page.itemAs<QComboBox>(IDC_YEAR_COMBO);
        combo->setCurrentIndex(combo->findText("2023"));
        p.page.OnCbnSelchangeComboYear();
    } else if (action == "search") {
        p.page.pressButton(IDC_LIST_SEARCH);
    } else {
        p.page.OnShowWindow(false);
        p.show("2024");
    }
    QCOMPARE(boxes.captions(), QStringList{"データ収納フォルダ接続エラー"});
    QVERIFY2(boxes.texts().first().contains(data), qPrintable(boxes.texts().first()));
    QVERIFY(dialogs.dialogs.isEmpty());   // no search dialog over a store that is gone
    QCOMPARE(pauses, 0);
    QCOMPARE(p.page.list()->GetItemCount(), 0);
    QCOMPARE(p.page.itemText(IDC_LIST_CAPTION), QStringLiteral("データ収納フォルダに接続出来ません"));
    QCOMPARE(p.page.itemText(IDC_LIST_TOTAL), QStringLiteral("0円"));

    // Back again: the page lists the year as before.
    QVERIFY(QDir().rename(data + QStringLiteral(".gone"), data));
    p.page.OnShowWindow(false);
    p.show("2024");
    QCOMPARE(p.page.list()->GetItemCount(), 3);
    QCOMPARE(boxes.boxes.size(), 1);
}

// Waiting for another computer's lock shows the busy cursor, which goes as
// soon as the program listens again. With no window of the program shown
// yet (the list load at start-up) there is nothing to show it on, and the
// window shown next must not come up busy.
void TestListPage::aWaitShowsTheBusyCursor_data()
{
    QTest::addColumn<bool>("windowShown");
    QTest::newRow("window shown") << true;
    QTest::newRow("no window yet") << false;
}

void TestListPage::aWaitShowsTheBusyCursor()
{
    QFETCH(bool, windowShown);
    TestStore store;
    const QString inx = writeIndex(docKind(u'S'), "2024", invoiceFixture());
    writeIndex(docKind(u'S'), "2023", {});
    Page p;
    p.show("2023");
    if (windowShown)
        p.parent.show();
    QVERIFY(QDir().mkdir(getLockPath(inx)));
    const auto busy = platform::installBusyCursor();
    QList<int> shapes;
    const platform::PauseSeam::Installer watched([&](int) {
        const QCursor *c = QGuiApplication::overrideCursor();
        shapes << (c ? int(c->shape()) : -1);
    });
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);
    auto *combo = p.page.itemAs<QComboBox>(IDC_YEAR_COMBO);
    combo->setCurrentIndex(combo->findText("2024"));
    p.page.OnCbnSelchangeComboYear();
    QVERIFY(!shapes.isEmpty());
    QCOMPARE(shapes, QList<int>(shapes.size(), windowShown ? int(Qt::WaitCursor) : -1));
    QCoreApplication::processEvents();
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

// Under a display (SOLBECK_SCREENSHOTS=<folder>): a page with a search
// result and the graph, saved as pictures to look at: the window itself and
// the whole screen as the X server shows it (imagemagick's import).
void TestListPage::screenshots()
{
    const QString folder = qEnvironmentVariable("SOLBECK_SCREENSHOTS");
    if (folder.isEmpty())
        QSKIP("SOLBECK_SCREENSHOTS not set");
    const auto shoot = [&folder](QWidget &w, const QString &name) {
        w.grab().save(folder + u'/' + name + QStringLiteral(".png"));
        QProcess::execute(QStringLiteral("import"),
                          {QStringLiteral("-window"), QStringLiteral("root"), folder + u'/' + name + QStringLiteral("-screen.png")});
    };
    TestStore store;
    QStringList y24 = invoiceFixture().mid(2);
    for (int m = 1; m <= 12; ++m) {
        InvoiceLine l{QStringLiteral("S24-%1").arg(m, 2, 10, QLatin1Char('0'))};
        l.date = QStringLiteral("%1月10日").arg(m, 2, 10, QLatin1Char('0'));
        l.amount = QString::number(100000 * m + 50000 * (m % 3));
        l.tax = QString::number(10000 * m);
        l.cost = QStringLiteral("%1#0#0#0").arg(60000 * m);
        y24 << l.line();
    }
    writeIndex(docKind(u'S'), "2024", y24);
    Page p;
    p.parent.resize(1200, 640);
    p.page.resize(1200, 640);
    p.parent.show();
    p.show("2024");
    platform::ScriptedDialogs dialogs;
    dialogs.expect<CDlgSearch>([&](CDlgSearch &d) {
        d.show();
        QTest::qWait(200);
        d.grab().save(folder + "/search-dialog.png");
        d.itemAs<QComboBox>(IDC_SEARCH_FROM_YEAR)->setCurrentText("2024");
        d.itemAs<QComboBox>(IDC_SEARCH_FROM_MONTH)->setCurrentText("1");
        d.itemAs<QComboBox>(IDC_SEARCH_TO_YEAR)->setCurrentText("2024");
        d.itemAs<QComboBox>(IDC_SEARCH_TO_MONTH)->setCurrentText("12");
        d.checkRadio(IDC_FIELD_CUSTOMER, 0);
        d.setItemText(IDC_SEARCH_TEXT, QStringLiteral("山田"));
        d.pressButton(IDOK);
    });
    p.page.OnBnClickedButtonSearch();
    p.select({1});
    QTest::qWait(200);
    shoot(p.parent, QStringLiteral("list-search"));
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);
    dialogs.expect<CDlgGraph>([&](CDlgGraph &d) {
        d.show();
        QTest::qWait(200);
        shoot(d, QStringLiteral("graph"));
    });
    p.page.OnBnClickedButtonGraph();
}

QTEST_MAIN(TestListPage)
#include "tst_listpage.moc"
