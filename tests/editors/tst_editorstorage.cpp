// The invoice, delivery-slip and estimate pages with their documents, as a
// user meets them: type a document, press 保存, open it again; a number
// taken meanwhile, a changed year, a document another computer holds, and
// "No" to the save question.

#include "app/helper_app.h"
#include "helper_editors.h"
#include "store/helper_holder.h"
#include "store/helper_store.h"

#include "controls/blockbusy.h"
#include "controls/tabletwinsnm.h"
#include "editors/common/dlginformation.h"
#include "resources/ids/dlginformation.h"
#include "resources/ids/documenteditor.h"
#include "store/docstore.h"
#include "store/lan.h"
#include "store/manageinfo.h"
#include "store/workfolders.h"

#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QDateTime kNow(QDate(2025, 3, 7), QTime(12, 0), Qt::UTC);

// The table's rows 0 and 1 (the first item).
QStringList firstItem(CTableTwinSNM &t)
{
    QStringList cells;
    for (int r = 0; r < 2; ++r)
        for (int c = 1; c < t.model().columnCount(); ++c)
            cells << t.GetCellText(r, c);
    return cells;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The other computer's invoice of 2025-03-07 under `number`: 鈴木工業, a chair.
Document theirInvoice(const QString &number)
{
    Document d = newDocument(docKind(u'S'));
    d.number = number;
    d.year = QStringLiteral("2025");
    d.date = QStringLiteral("03月07日");
    d.customer = QStringLiteral("鈴木工業");
    d.honorific = QStringLiteral("様");
    d.items = {{0, {QStringLiteral("椅子")}}};
    return d;
}

struct Kind {
    QChar letter;
    int page;
};

} // namespace

class TstEditorStorage : public QObject
{
    Q_OBJECT

    const platform::ClockSeam::Installer m_clock{[] { return kNow; }};

    // A new document of the kind on its page, typed by keys; returns the page.
    CEditorPage *typeDocument(AppFixture &f, QChar letter, const QString &customer)
    {
        const int page = editorKind(letter).editorPage;
        CEditorPage *p = f.view()->editorPage(page);
        p->newDocument(true, true);
        f.view()->showPage(page, true);
        typeInto(*p, IDC_CUSTOMER, customer);
        typeInto(*p, IDC_SUBJECT, QStringLiteral("事務所改装"));
        CTableTwinSNM &t = *p->items().table();
        clickCell(t, 0, 1);
        typeText(t.editCtrl(), QStringLiteral("机"));
        press(t.editCtrl(), Qt::Key_Tab);
        QTest::keyClicks(t.editCtrl(), QStringLiteral("2"));
        press(t.editCtrl(), Qt::Key_Return);
        t.EndCellEdit();
        return p;
    }

    // The same, saved (its saved box answered).
    CEditorPage *savedDocument(AppFixture &f, QChar letter)
    {
        CEditorPage *p = typeDocument(f, letter, QStringLiteral("山田商店"));
        f.boxes.answer(IDOK);
        clickButton(*p, IDC_SAVE);
        f.boxes.clear();
        return p;
    }

    // A saved delivery slip whose page went to the list: its number and block
    // key, its block given back.
    CEditorPage *savedAndLeft(AppFixture &f, QString &number, QString &key)
    {
        CEditorPage *p = savedDocument(f, u'N');
        number = p->itemText(IDC_NUMBER);
        key = documentBlockKey(u'N', QStringLiteral("2025"), number);
        p->OnBnClickedButtonList();
        return p;
    }

    // What the other computer stored under the number the page's save freed.
    struct Taken {
        QString number;      // the page's stored number, now the other computer's
        QString moved;       // the number the page's save not known may have written
        QByteArray theirLine;
        QByteArray theirItems;
    };

    // The invoice page's stored S25-030701 (山田商店, 机) is saved under
    // S25-030750: the rename onto the index is answered, then the looks at
    // the index lock fail for 8 s, and the save ends not known. Another
    // computer, a minute later, clears the item file no row names now and
    // stores its 鈴木工業 invoice under the freed number. Null when the page
    // does not come so far.
    CEditorPage *savedNotKnownThenTaken(AppFixture &f, Taken &taken)
    {
        const DocKind &kind = docKind(u'S');
        const QString year = QStringLiteral("2025");
        CEditorPage *p = savedDocument(f, u'S');
        taken.number = p->itemText(IDC_NUMBER);
        taken.moved = QStringLiteral("S25-030750");
        const QString index = docIndexFile(kind, year);
        typeInto(*p, IDC_NUMBER, taken.moved);
        {
            ShareSilence silence({}, 8000);
            const PlacingSeam::Installer placing([&](const QString &path) {
                if (path == index)
                    silence.start();
            });
            f.boxes.answer(IDOK);
            clickButton(*p, IDC_SAVE);
        }
        if (f.boxes.texts() != QStringList{QStringLiteral("共有フォルダが応答しませんでした。\n保存されたかどうか確認出来ませんでした。\n"
                                                         "一覧を開き直して確認してから、保存して下さい。")} ||
            !p->isModified() || p->baselineNumber() != taken.number)
            return nullptr;
        f.boxes.clear();
        Document theirs = theirInvoice(taken.number);
        {
            const platform::ComputerNameSeam::Installer other(QStringLiteral("PC2"));
            const ServerClockSeam::Installer later([](const QDateTime &t) { return t.addSecs(61); });
            if (!QFile::remove(docItemPath(kind, year, taken.number)) ||
                !saveDocument(theirs, DocStoredState{false, year, taken.number}).ok())
                return nullptr;
        }
        taken.theirLine = sjis::encode(theirs.stored.line()) + "\r\n";
        taken.theirItems = fileBytes(docItemPath(kind, year, taken.number));
        return p;
    }

    // The other computer's invoice stands as it stored it, row and lines.
    static bool theirsStands(const Taken &taken)
    {
        const DocKind &kind = docKind(u'S');
        const QString year = QStringLiteral("2025");
        return fileBytes(docIndexFile(kind, year)).contains(taken.theirLine) &&
               fileBytes(docItemPath(kind, year, taken.number)) == taken.theirItems;
    }

private slots:
    void savedDocumentOpensAgain_data();
    void savedDocumentOpensAgain();
    void numberTakenMeanwhileIsRenumbered();
    void yearChangeMovesTheDocument();
    void aYearMoveWhoseOldYearIsNotKnownHoldsTheNewNumber();
    void aRowAnotherComputerWroteSinceStays();
    void controlCharactersAnotherProgramStoredStay();
    void aSaveUnderItsNumberNamesARowItCouldNotTakeAlong();
    void stepsOnTheStoredRowLeaveAnotherComputersDocument_data();
    void stepsOnTheStoredRowLeaveAnotherComputersDocument();
    void anotherComputerHoldsTheDocument();
    void anotherProcessHoldsTheDocument();
    void aSyncTheShareDoesNotAnswerSaysItOnce();
    void aSaveWhoseLookAtLockIsNotAnsweredKeepsThePage();
    void aLoneMarkerOfThisComputerLosesToAnotherComputersBlock();
    void aBlockTheDiskRefusesLeavesTheDocumentReadOnly_data();
    void aBlockTheDiskRefusesLeavesTheDocumentReadOnly();
    void typedTextOfASaveRefusedAsHeldIsAskedAbout();
    void noToTheSaveQuestionLeavesThePageToItsCommand();
    void refusalsKeepThePage();
    void aYearNoDocumentTakesIsRefused();
    void aStoreThatIsGoneIsNamedOnSave();
    void aSaveWithoutRemarksTakesTheKindsDefault();
    void aDamagedProfileIsNotWrittenBySaves_data();
    void aDamagedProfileIsNotWrittenBySaves();
    void paidAndRebateShowFromTheirLeadingDigits_data();
    void paidAndRebateShowFromTheirLeadingDigits();
    void managementLabelsShowTheStoredRow();
    void headerFieldsRefuseWhenLeft_data();
    void headerFieldsRefuseWhenLeft();
};

void TstEditorStorage::savedDocumentOpensAgain_data()
{
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<QString>("saved");
    QTest::newRow("estimate") << QChar(u'M') << "見積No.M25-030701 を保存しました。";
    QTest::newRow("delivery slip") << QChar(u'N') << "納品No.N25-030701 を保存しました。";
    QTest::newRow("invoice") << QChar(u'S') << "請求No.S25-030701 を保存しました。";
}

void TstEditorStorage::savedDocumentOpensAgain()
{
    QFETCH(QChar, letter);
    QFETCH(QString, saved);
    AppFixture f;
    QVERIFY(f.start());
    const DocKind &kind = docKind(letter);
    CEditorPage *p = typeDocument(f, letter, QStringLiteral("山田商店"));
    const QString number = letter + QStringLiteral("25-030701");
    QCOMPARE(p->itemText(IDC_NUMBER), number);
    QVERIFY(p->isModified());
    const QStringList item = firstItem(*p->items().table());
    QCOMPARE(item.first(), QStringLiteral("机"));
    const QString amount = p->itemText(IDC_AMOUNT);

    f.boxes.answer(IDOK);
    clickButton(*p, IDC_SAVE);
    QCOMPARE(f.boxes.texts(), QStringList{saved});
    QCOMPARE(f.boxes.captions(), QStringList{kind.saveCaption});
    QVERIFY(!p->isModified());
    QCOMPARE(p->itemText(IDC_SUBMIT), QStringLiteral("まだ"));
    // The row and the item file, CP932 with CR LF, beside each other.
    QFile index(docIndexFile(kind, QStringLiteral("2025")));
    QVERIFY(index.open(QIODevice::ReadOnly));
    const QByteArray row = index.readAll();
    QVERIFY(row.endsWith("\r\n"));
    QVERIFY(row.contains(sjis::encode(QStringLiteral("\t") + number + QStringLiteral("\t2025\t03月07日\t"))));
    QVERIFY(row.contains(sjis::encode(QStringLiteral("山田商店"))));
    QFile items(docItemPath(kind, QStringLiteral("2025"), number));
    QVERIFY(items.open(QIODevice::ReadOnly));
    QVERIFY(items.readAll().startsWith(sjis::encode(QStringLiteral("0\t机\t"))));
    // Saved again unchanged: nothing to say.
    f.boxes.clear();
    clickButton(*p, IDC_SAVE);
    QVERIFY(f.boxes.boxes.isEmpty());

    // A fresh page, then the document again.
    p->newDocument(true, true);
    QVERIFY(p->itemText(IDC_CUSTOMER).isEmpty());
    QCOMPARE(p->itemText(IDC_NUMBER), letter + QStringLiteral("25-030702"));
    p->newDocument(false, false);
    QVERIFY(p->readDocument(QStringLiteral("2025"), number));
    QCOMPARE(p->itemText(IDC_NUMBER), number);
    QCOMPARE(p->itemText(IDC_YEAR), QStringLiteral("2025"));
    QCOMPARE(p->itemText(IDC_DATE), QStringLiteral("03月07日"));
    QCOMPARE(p->itemText(IDC_CUSTOMER), QStringLiteral("山田商店"));
    QCOMPARE(p->itemText(IDC_SUBJECT), QStringLiteral("事務所改装"));
    QCOMPARE(p->itemText(IDC_AMOUNT), amount);
    QCOMPARE(firstItem(*p->items().table()), item);
    QVERIFY(p->isStored());
    QVERIFY(!p->isHeldElsewhere());
    QVERIFY(!p->isModified());
    // Enter and Esc on the page change nothing.
    press(p, Qt::Key_Escape);
    press(p, Qt::Key_Return);
    QVERIFY(p->isVisible());
    QCOMPARE(p->itemText(IDC_CUSTOMER), QStringLiteral("山田商店"));
    QVERIFY(f.boxes.boxes.isEmpty());
}

void TstEditorStorage::numberTakenMeanwhileIsRenumbered()
{
    AppFixture f;
    QVERIFY(f.start());
    CEditorPage *p = typeDocument(f, u'M', QStringLiteral("山田商店"));
    QCOMPARE(p->itemText(IDC_NUMBER), QStringLiteral("M25-030701"));
    // Another computer stores M25-030701 first.
    Document other = newDocument(docKind(u'M'));
    other.number = QStringLiteral("M25-030701");
    other.year = QStringLiteral("2025");
    other.date = QStringLiteral("03月07日");
    other.customer = QStringLiteral("鈴木工業");
    other.honorific = QStringLiteral("様");
    other.items = {{0, {QStringLiteral("椅子")}}};
    QVERIFY(saveDocument(other, DocStoredState{false, QStringLiteral("2025"), other.number}).ok());

    f.boxes.answer(IDOK);
    clickButton(*p, IDC_SAVE);
    QCOMPARE(f.boxes.texts(), QStringList{QStringLiteral("No.M25-030701 は、利用されている為\nNo.M25-030702 に変更して保存しました。　　")});
    QCOMPARE(p->itemText(IDC_NUMBER), QStringLiteral("M25-030702"));
    // The other document is untouched.
    Document back;
    QCOMPARE(loadDocument(docKind(u'M'), QStringLiteral("2025"), QStringLiteral("M25-030701"), back), DocLoadStatus::Loaded);
    QCOMPARE(back.customer, QStringLiteral("鈴木工業"));
    QCOMPARE(back.items.first().cell(1), QStringLiteral("椅子"));
}

void TstEditorStorage::yearChangeMovesTheDocument()
{
    AppFixture f;
    QVERIFY(f.start());
    const DocKind &kind = docKind(u'S');
    CEditorPage *p = savedDocument(f, u'S');
    QVERIFY(QFile::exists(docIndexFile(kind, QStringLiteral("2025"))));

    typeInto(*p, IDC_YEAR, QStringLiteral("2024"));
    QVERIFY(p->isModified());
    // A field the store refuses is said first: no year question before it.
    typeInto(*p, IDC_CUSTOMER, QStringLiteral("A"));
    f.boxes.answer(IDOK);
    clickButton(*p, IDC_SAVE);
    QCOMPARE(f.boxes.captions(), QStringList{QStringLiteral("得意先")});
    f.boxes.clear();
    typeInto(*p, IDC_CUSTOMER, QStringLiteral("山田商店"));
    // Cancel keeps the page and stores nothing.
    f.boxes.answer(IDCANCEL);
    clickButton(*p, IDC_SAVE);
    QCOMPARE(f.boxes.captions(), QStringList{QStringLiteral("請求年度変更保存")});
    QCOMPARE(p->itemText(IDC_YEAR), QStringLiteral("2024"));
    QVERIFY(!QFile::exists(docIndexFile(kind, QStringLiteral("2024"))));
    f.boxes.clear();

    f.boxes.answer(IDOK, 2);
    clickButton(*p, IDC_SAVE);
    QCOMPARE(f.boxes.texts().value(1),
             QStringLiteral("2024年度データとして保存しました\n請求Noは、 S25-030701 にシステムが自動に割振りました。"));
    QCOMPARE(f.boxes.captions().value(1), QStringLiteral("2024年度  請求書No.S25-030701"));
    QVERIFY(!p->isModified());
    QVERIFY(findIndexRow(kind, QStringLiteral("2024"), QStringLiteral("S25-030701")));
    // The old year held nothing else: its folder is gone.
    QVERIFY(!QDir(QFileInfo(docIndexFile(kind, QStringLiteral("2025"))).path()).exists());
}

// The old year's index of a move is placed, but its reply is lost while
// another computer breaks the lock, clears the item file no row names any
// more and stores a document of its own under the freed number. The page
// says what it knows and holds the document under its new year and number:
// its next save leaves the other computer's document as it stands.
void TstEditorStorage::aYearMoveWhoseOldYearIsNotKnownHoldsTheNewNumber()
{
    AppFixture f;
    QVERIFY(f.start());
    const DocKind &kind = docKind(u'S');
    CEditorPage *p = savedDocument(f, u'S');
    const QString number = p->itemText(IDC_NUMBER);
    const QString oldIndex = docIndexFile(kind, QStringLiteral("2025"));
    Document theirs = theirInvoice(number);
    bool held = false;
    const PlacingRenameSeam::Installer share([&](const QString &from, const QString &to) {
        if (to != oldIndex || std::exchange(held, true))
            return 0;
        [&] {
            QVERIFY(platform::replaceFile(from, to));
            const platform::ComputerNameSeam::Installer other(QStringLiteral("PC2"));
            const ServerClockSeam::Installer later([](const QDateTime &t) { return t.addSecs(61); });
            QVERIFY(QFile::remove(docItemPath(kind, QStringLiteral("2025"), number)));
            QVERIFY(saveDocument(theirs, DocStoredState{false, theirs.year, number}).ok());
        }();
        return EIO;
    });

    typeInto(*p, IDC_YEAR, QStringLiteral("2024"));
    f.boxes.answer(IDOK, 2);
    clickButton(*p, IDC_SAVE);
    QVERIFY(held);
    QCOMPARE(f.boxes.texts().value(1),
             QStringLiteral("2024年度の No.%1 として保存しました。\n"
                            "2025年度の No.%1 が削除されたかどうか確認出来ませんでした。\n"
                            "2025年度の一覧を開き直し、No.%1 がこの書類のまま残っていれば削除して下さい。")
                 .arg(number));
    QCOMPARE(p->itemText(IDC_YEAR), QStringLiteral("2024"));
    QVERIFY(!p->isModified());
    f.boxes.clear();

    const QByteArray theirIndex = fileBytes(oldIndex);
    const QByteArray theirItems = fileBytes(docItemPath(kind, QStringLiteral("2025"), number));
    typeInto(*p, IDC_SUBJECT, QStringLiteral("事務所改装２"));
    clickButton(*p, IDC_SAVE);
    QCOMPARE(f.boxes.texts(), QStringList());
    Document mine;
    QCOMPARE(loadDocument(kind, QStringLiteral("2024"), number, mine), DocLoadStatus::Loaded);
    QCOMPARE(mine.subject, QStringLiteral("事務所改装２"));
    QCOMPARE(fileBytes(oldIndex), theirIndex);
    QCOMPARE(fileBytes(docItemPath(kind, QStringLiteral("2025"), number)), theirItems);
    Document back;
    QCOMPARE(loadDocument(kind, QStringLiteral("2025"), number, back), DocLoadStatus::Loaded);
    QCOMPARE(back.customer, QStringLiteral("鈴木工業"));
}

// The stored invoice is moved into 2026: the rename onto 2026's index is
// answered, then the looks at its lock fail for 8 s, and the move ends not
// known (it landed). The user sets the year back and saves under the stored
// number while 2026's index cannot be written: the page stores the invoice
// in 2025 and says which row of 2026 may still hold it.
void TstEditorStorage::aSaveUnderItsNumberNamesARowItCouldNotTakeAlong()
{
    AppFixture f;
    QVERIFY(f.start());
    const DocKind &kind = docKind(u'S');
    CEditorPage *p = savedDocument(f, u'S');
    const QString number = p->itemText(IDC_NUMBER);
    const QString nextIndex = docIndexFile(kind, QStringLiteral("2026"));
    typeInto(*p, IDC_YEAR, QStringLiteral("2026"));
    {
        ShareSilence silence({}, 8000);
        const PlacingSeam::Installer placing([&](const QString &path) {
            if (path == nextIndex)
                silence.start();
        });
        f.boxes.answer(IDOK, 2);
        clickButton(*p, IDC_SAVE);
    }
    QCOMPARE(f.boxes.texts().value(1), QStringLiteral("共有フォルダが応答しませんでした。\n保存されたかどうか確認出来ませんでした。\n"
                                                      "一覧を開き直して確認してから、保存して下さい。"));
    QList<IndexRow> moved;
    QCOMPARE(readYearIndex(kind, QStringLiteral("2026"), moved), IndexRead::Read);
    QCOMPARE(moved.size(), 1);
    f.boxes.clear();

    const DocWriteSeam::Installer refused(
        [&](DocWrite w, const QString &path) { return !(w == DocWrite::IndexFile && path == nextIndex); });
    typeInto(*p, IDC_YEAR, QStringLiteral("2025"));
    typeInto(*p, IDC_SUBJECT, QStringLiteral("事務所改装２"));
    f.boxes.answer(IDOK);
    clickButton(*p, IDC_SAVE);
    QCOMPARE(f.boxes.texts(), QStringList{QStringLiteral("2025年度の No.%1 として保存しました。\n"
                                                         "2026年度の No.%2 が削除出来ませんでした。\n"
                                                         "一覧を開き、この書類が二重に保存されていないか確認して下さい。")
                                              .arg(number, moved.first().column(kIndexNumberColumn))});
    QCOMPARE(p->itemText(IDC_NUMBER), number);
    QVERIFY(!p->isModified());
    QVERIFY(findIndexRow(kind, QStringLiteral("2025"), number));
}

// The stored invoice is saved under another number: the rename onto the
// index is answered, then the looks at its lock fail for 8 s, and the save
// ends not known. Another computer then stores its 鈴木工業 invoice under the
// freed number. The page, saved again, stores its invoice once, under the
// number in its field, and says that the old number holds another document;
// the other computer's invoice loads as it stored it.
void TstEditorStorage::aRowAnotherComputerWroteSinceStays()
{
    AppFixture f;
    QVERIFY(f.start());
    const DocKind &kind = docKind(u'S');
    const QString year = QStringLiteral("2025");
    Taken taken;
    CEditorPage *p = savedNotKnownThenTaken(f, taken);
    QVERIFY(p);
    const QString number = taken.number, moved = taken.moved;
    const QByteArray theirItems = taken.theirItems;

    f.boxes.answer(IDOK);
    clickButton(*p, IDC_SAVE);
    QCOMPARE(f.boxes.texts(), QStringList{QStringLiteral("No.%1 には、他のコンピュータで別の書類が保存されています。\n"
                                                         "この書類は No.%2 として保存しました。\n"
                                                         "一覧を開き、この書類が二重に保存されていないか確認して下さい。")
                                              .arg(number, moved)});
    QCOMPARE(p->itemText(IDC_NUMBER), moved);
    QCOMPARE(p->baselineNumber(), moved);
    QVERIFY(!p->isModified());
    Document back;
    QCOMPARE(loadDocument(kind, year, number, back), DocLoadStatus::Loaded);
    QCOMPARE(back.customer, QStringLiteral("鈴木工業"));
    QCOMPARE(fileBytes(docItemPath(kind, year, number)), theirItems);
    Document mine;
    QCOMPARE(loadDocument(kind, year, moved, mine), DocLoadStatus::Loaded);
    QCOMPARE(mine.customer, QStringLiteral("山田商店"));
    QCOMPARE(mine.items.value(0).cell(1), QStringLiteral("机"));
    QList<IndexRow> rows;
    QCOMPARE(readYearIndex(kind, year, rows), IndexRead::Read);
    QCOMPARE(rows.size(), 2);
}

// An invoice another program stored with a control character in its
// subject and in a line (an older build let a paste through): opened, its
// customer changed and saved, the subject and the line are written back as
// they stand. Only what the user typed or changed is checked.
void TstEditorStorage::controlCharactersAnotherProgramStoredStay()
{
    AppFixture f;
    QVERIFY(f.start());
    const DocKind &kind = docKind(u'S');
    const QString year = QStringLiteral("2025");
    CEditorPage *p = savedDocument(f, u'S');
    const QString number = p->itemText(IDC_NUMBER);
    const QString index = docIndexFile(kind, year), items = docItemPath(kind, year, number);
    const auto put = [](const QString &path, const QString &from, const QString &to) {
        QByteArray bytes = fileBytes(path);
        QVERIFY(bytes.contains(sjis::encode(from)));
        TestStore::writeBytes(path, bytes.replace(sjis::encode(from), sjis::encode(to)));
    };
    put(index, QStringLiteral("事務所改装"), QStringLiteral("事務所\x0B改装"));
    put(items, QStringLiteral("机"), QStringLiteral("机\x1A"));
    p->newDocument(true, true);
    QCOMPARE(f.view()->openDocument(kind, year, number), ListPageHost::Opened);
    typeInto(*p, IDC_CUSTOMER, QStringLiteral("鈴木工業"));
    clickButton(*p, IDC_SAVE);
    QCOMPARE(f.boxes.texts(), QStringList());
    QVERIFY(!p->isModified());
    QVERIFY(fileBytes(index).contains(sjis::encode(QStringLiteral("\t鈴木工業\t"))));
    QVERIFY(fileBytes(index).contains(sjis::encode(QStringLiteral("\t事務所\x0B改装\t"))));
    QVERIFY(fileBytes(items).contains(sjis::encode(QStringLiteral("\t机\x1A\t"))));
}

void TstEditorStorage::stepsOnTheStoredRowLeaveAnotherComputersDocument_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("notDone");  // the box's middle line
    QTest::addColumn<QString>("caption");
    QTest::newRow("管理: 入金") << u"入金"_qs << u"管理情報は書き込んでいません。"_qs << u"管理情報の更新"_qs;
    QTest::newRow("管理: 提出") << u"提出"_qs << u"管理情報は書き込んでいません。"_qs << u"管理情報の更新"_qs;
    QTest::newRow("プレビュー") << u"プレビュー"_qs << u"プレビュー出来ません。"_qs << u"プレビュー"_qs;
    QTest::newRow("表紙") << u"表紙"_qs << u"プレビュー出来ません。"_qs << u"プレビュー"_qs;
    QTest::newRow("領収書作成") << u"領収書作成"_qs << u"領収書は作成していません。"_qs << u"領収書作成"_qs;
}

// After a save not known, another computer stores its invoice under the
// number that save freed. The user opens the list as the box says, answers
// いいえ to saving first (the page keeps what was typed) and puts the number
// back: the page shows its stored invoice again. A step
// on the stored row then finds another computer's document there: nothing
// is written or shown of it, and the box names the number. The page's next
// save stores its invoice once, and the other computer's stays byte for byte.
void TstEditorStorage::stepsOnTheStoredRowLeaveAnotherComputersDocument()
{
    QFETCH(QString, step);
    QFETCH(QString, notDone);
    QFETCH(QString, caption);
    AppFixture f;
    QVERIFY(f.start());
    const DocKind &kind = docKind(u'S');
    const QString year = QStringLiteral("2025");
    Taken taken;
    CEditorPage *p = savedNotKnownThenTaken(f, taken);
    QVERIFY(p);
    f.boxes.answer(IDNO);   // "...は更新されてます、保存しますか？"
    clickButton(*p, IDC_LIST_PAGE);
    f.view()->showPage(editorKind(u'S').editorPage, false);
    QCOMPARE(f.boxes.texts().size(), 1);
    QCOMPARE(p->itemText(IDC_NUMBER), taken.moved);
    QVERIFY(p->isModified());
    typeInto(*p, IDC_NUMBER, taken.number);
    QCOMPARE(p->itemText(IDC_CUSTOMER), QStringLiteral("山田商店"));
    QVERIFY(!p->isModified());
    f.boxes.clear();

    const QString told = QStringLiteral("No.%1 には、他のコンピュータで別の書類が保存されています。\n%2\n"
                                        "一覧を開き、この書類がどの番号で保存されているか確認して下さい。")
                             .arg(taken.number, notDone);
    if (step == u"入金" || step == u"提出") {
        f.dialogs.expect<CDlgInformation>([&](CDlgInformation &d) {
            if (step == u"入金") {
                d.setItemText(IDC_INFO_PAID, QStringLiteral("1000"));
                d.setItemText(IDC_INFO_PAY_DATE, QStringLiteral("2025/03/10"));
            } else {
                auto *combo = d.itemAs<QComboBox>(IDC_INFO_SUBMIT);
                combo->setCurrentIndex(combo->findText(QStringLiteral("提出済 /紙 /表紙なし")));
            }
            d.pressButton(IDC_INFO_SAVE);
            d.pressButton(IDCANCEL);
        });
        f.boxes.answer(IDOK);   // the box
        f.boxes.answer(IDNO);   // "内容は更新されてます、保存しますか？"
        clickButton(*p, IDC_MANAGE);
        QVERIFY(f.dialogs.mismatches.isEmpty());
        QCOMPARE(f.boxes.texts().value(0), told);
        QCOMPARE(f.boxes.captions().value(0), caption);
        QCOMPARE(f.boxes.texts().size(), 2);
        QCOMPARE(p->itemText(IDC_PAID), QStringLiteral("-"));
        QCOMPARE(p->itemText(IDC_SUBMIT), QStringLiteral("まだ"));
    } else if (step == u"領収書作成") {
        // No receipt is made naming the other computer's invoice.
        f.boxes.answer(IDOK);
        clickButton(*p, IDC_RECEIPT);
        QCOMPARE(f.boxes.texts(), QStringList{told});
        QCOMPARE(f.boxes.captions(), QStringList{caption});
        QCOMPARE(f.view()->currentPage(), editorKind(u'S').editorPage);
        QCOMPARE(checkFileExist(docIndexFile(docKind(u'R'), year)), 0);
    } else {
        f.dialogs.add([](CDialogBase &) {});
        f.boxes.answer(IDOK);
        clickButton(*p, step == u"表紙" ? IDC_COVER : IDC_PREVIEW);
        QCOMPARE(f.boxes.texts(), QStringList{told});
        QCOMPARE(f.boxes.captions(), QStringList{caption});
    }
    QVERIFY(theirsStands(taken));
    QCOMPARE(p->baselineNumber(), taken.number);
    f.boxes.clear();

    // The page's next save: its invoice once, under a free number (its field
    // shows the number the other computer took), its row of the save not
    // known gone; theirs as they stored it.
    typeInto(*p, IDC_SUBJECT, QStringLiteral("店舗改装２"));
    f.boxes.answer(IDOK);
    clickButton(*p, IDC_SAVE);
    const QString saved = p->baselineNumber();
    QCOMPARE(f.boxes.texts(), QStringList{QStringLiteral("No.%1 には、他のコンピュータで別の書類が保存されています。\n"
                                                         "この書類は No.%2 として保存しました。\n"
                                                         "一覧を開き、この書類が二重に保存されていないか確認して下さい。")
                                              .arg(taken.number, saved)});
    QVERIFY(saved != taken.number);
    QVERIFY(theirsStands(taken));
    QList<IndexRow> rows;
    QCOMPARE(readYearIndex(kind, year, rows), IndexRead::Read);
    QCOMPARE(rows.size(), 2);
    Document mine;
    QCOMPARE(loadDocument(kind, year, saved, mine), DocLoadStatus::Loaded);
    QCOMPARE(mine.customer, QStringLiteral("山田商店"));
    QCOMPARE(mine.subject, QStringLiteral("店舗改装２"));
    QCOMPARE(mine.items.value(0).cell(1), QStringLiteral("机"));
}

void TstEditorStorage::anotherComputerHoldsTheDocument()
{
    AppFixture f;
    QVERIFY(f.start());
    CEditorPage *p = savedDocument(f, u'N');
    const QString number = p->itemText(IDC_NUMBER);
    LAN_ClearBlock(false);
    const QString key = documentBlockKey(u'N', QStringLiteral("2025"), number);
    QStringList busy;   // caption and holder of each busy box
    f.holdBlockElsewhere(key, QStringLiteral("PC2"));

    p->newDocument(false, false);
    QVERIFY(p->readDocument(QStringLiteral("2025"), number));
    QVERIFY(p->isHeldElsewhere());
    QCOMPARE(p->workingComputer(), QStringLiteral("PC2"));
    QVERIFY(p->isItemShown(IDC_WORKING_MARK));
    QVERIFY(p->isItemEnabled(IDC_SYNC));
    QVERIFY(p->itemAs<QLineEdit>(IDC_CUSTOMER)->isReadOnly());
    QVERIFY(!p->isItemEnabled(IDC_TAX_ADDED));
    // Typing changes nothing (a read-only field takes no input method);
    // the save has nothing to store.
    auto *subject = p->itemAs<QLineEdit>(IDC_SUBJECT);
    QVERIFY(subject->isReadOnly());
    subject->setFocus();
    QTest::keyClicks(subject, QStringLiteral("xyz"));
    press(subject, Qt::Key_Delete);
    press(subject, Qt::Key_Tab);
    QCOMPARE(p->itemText(IDC_SUBJECT), QStringLiteral("事務所改装"));
    QVERIFY(!p->isModified());
    clickButton(*p, IDC_SAVE);
    QVERIFY(f.boxes.boxes.isEmpty());
    // The work-status picture names the holder.
    expectBusyBox(f.dialogs, busy);
    p->OnStnClickedJob();
    QCOMPARE(busy, (QStringList{QStringLiteral("作業中"), QStringLiteral("PC2")}));
    busy.clear();

    // The other computer leaves: 同期 says the page can be edited.
    QDir(f.lock()).rmdir(key);
    QDir(f.lock()).rmdir(QStringLiteral("PC2.") + key);
    expectBusyBox(f.dialogs, busy);
    clickButton(*p, IDC_SYNC);
    QCOMPARE(busy, (QStringList{QStringLiteral("編集可能"), QStringLiteral("なし")}));
    QVERIFY(f.dialogs.mismatches.isEmpty());
    QVERIFY(!p->isHeldElsewhere());
    QVERIFY(!p->itemAs<QLineEdit>(IDC_CUSTOMER)->isReadOnly());
    QVERIFY(QDir(f.lock()).exists(key));   // this computer holds it now
    f.boxes.clear();

    // Deleted meanwhile: the reload says so and the page is cleared.
    LAN_ClearBlock(false);
    QCOMPARE(removeDocument(docKind(u'N'), QStringLiteral("2025"), number, EmptiedYear::KeepIndex,
                            docIndexTexts(docKind(u'N'), QStringLiteral("test"))),
             RowChange::Done);
    f.boxes.allowUnscripted();
    QVERIFY(!p->isItemEnabled(IDC_SYNC));   // nobody else holds it
    p->OnBnClickedButtonSync();
    QCOMPARE(f.boxes.texts().last(), QStringLiteral("No.%1  の読み出しが出来ませんでした。").arg(number));
    QVERIFY(p->itemText(IDC_CUSTOMER).isEmpty());
    QVERIFY(!p->isStored());
}

// 同期 while another computer holds the document, the share silent at the
// index's read: the share's box alone, not the reload's as well.
void TstEditorStorage::aSyncTheShareDoesNotAnswerSaysItOnce()
{
    AppFixture f;
    QVERIFY(f.start());
    CEditorPage *p = savedDocument(f, u'N');
    const QString number = p->itemText(IDC_NUMBER);
    LAN_ClearBlock(false);
    f.holdBlockElsewhere(documentBlockKey(u'N', QStringLiteral("2025"), number), QStringLiteral("PC2"));
    p->newDocument(false, false);
    QVERIFY(p->readDocument(QStringLiteral("2025"), number));
    QVERIFY(p->isItemEnabled(IDC_SYNC));
    const QString index = docIndexFile(docKind(u'N'), QStringLiteral("2025"));
    const FileReadSeam::Installer silent([&](const QString &path) { return path == index ? EIO : 0; });
    f.boxes.answer(IDOK);
    clickButton(*p, IDC_SYNC);
    QCOMPARE(f.boxes.texts(), QStringList{QStringLiteral("共有フォルダが応答しませんでした。\nもう一度やり直して下さい。")});
}

// The save's second look at LOCK, under the index's lock, not answered: the
// share's box, as for its first look, and nothing written. The page stays
// the user's (no 作業中), and the next save stores it.
void TstEditorStorage::aSaveWhoseLookAtLockIsNotAnsweredKeepsThePage()
{
    AppFixture f;
    QVERIFY(f.start());
    CEditorPage *p = savedDocument(f, u'N');
    const QString index = docIndexFile(docKind(u'N'), QStringLiteral("2025"));
    const QByteArray before = fileBytes(index);
    const qsizetype dialogsBefore = f.dialogs.dialogs.size();
    typeInto(*p, IDC_SUBJECT, QStringLiteral("事務所改装　二期"));
    {
        int listings = 0;
        const FolderStatusSeam::Installer share([&](const QString &path) {
            return path == f.lock() && ++listings == 2 ? EIO : 0;
        });
        f.boxes.answer(IDOK);
        clickButton(*p, IDC_SAVE);
        QCOMPARE(listings, 2);
    }
    QCOMPARE(f.boxes.texts(),
             QStringList{QStringLiteral("共有フォルダが応答しませんでした。\n書込みは行われていません、もう一度保存して下さい。")});
    QCOMPARE(f.dialogs.dialogs.size(), dialogsBefore);   // no busy box
    QCOMPARE(fileBytes(index), before);
    QVERIFY(!p->isHeldElsewhere());
    QVERIFY(!p->isItemShown(IDC_WORKING_MARK));
    QVERIFY(!p->itemAs<QLineEdit>(IDC_SUBJECT)->isReadOnly());
    QVERIFY(p->isModified());
    f.boxes.clear();

    f.boxes.answer(IDOK);
    clickButton(*p, IDC_SAVE);
    QVERIFY(!p->isModified());
    QVERIFY(sjis::decode(fileBytes(index)).contains(QStringLiteral("事務所改装　二期")));
}

// This computer's marker left alone by a take-back, and another computer
// then took the document whole: the page shows it held by that computer,
// and leaving the page gives back only this computer's own marker.
void TstEditorStorage::aLoneMarkerOfThisComputerLosesToAnotherComputersBlock()
{
    AppFixture f;
    QVERIFY(f.start());
    QString number, key;
    CEditorPage *p = savedAndLeft(f, number, key);
    QVERIFY(QDir(f.lock()).mkdir(QStringLiteral("PC1.") + key));
    f.holdBlockElsewhere(key, QStringLiteral("PC2"));

    p->newDocument(false, false);
    QVERIFY(p->readDocument(QStringLiteral("2025"), number));
    QVERIFY(p->isHeldElsewhere());
    QCOMPARE(p->workingComputer(), QStringLiteral("PC2"));
    QVERIFY(p->itemAs<QLineEdit>(IDC_CUSTOMER)->isReadOnly());
    p->OnBnClickedButtonList();
    QCOMPARE(f.lockEntries(), (QStringList{key, QStringLiteral("PC1.FLAG"), QStringLiteral("PC2.") + key}));
}

void TstEditorStorage::aBlockTheDiskRefusesLeavesTheDocumentReadOnly_data()
{
    QTest::addColumn<QString>("failing");   // the mkdir that fails: the block's or its marker's
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("caption");
    QTest::newRow("the block, a full disk") << "block" << ENOSPC << QStringLiteral("ディスク容量不足");
    QTest::newRow("the marker, the share's error") << "marker" << EIO << QStringLiteral("システム障害回避");
}

// A stored document opened while LOCK has no room for its block: one box says
// why, no colleague's box follows, and the page shows the document read-only
// with 同期; LOCK holds what it held. Once the disk is well again 同期 opens
// it for editing, and leaving it for the list leaves LOCK as it was.
void TstEditorStorage::aBlockTheDiskRefusesLeavesTheDocumentReadOnly()
{
    QFETCH(QString, failing);
    QFETCH(int, error);
    QFETCH(QString, caption);
    AppFixture f;
    QVERIFY(f.start());
    QString number, key;
    CEditorPage *p = savedAndLeft(f, number, key);
    const QStringList before = f.lockEntries();
    QCOMPARE(before, QStringList{QStringLiteral("PC1.FLAG")});
    const qsizetype dialogsBefore = f.dialogs.dialogs.size();
    const qsizetype logged = TestStore::errorLogs().size();

    p->newDocument(false, false);
    {
        const FailingWrites disk(platform::WriteStep::MakeFolder, error,
                                 f.lock() + (failing == u"block" ? QStringLiteral("/N") : QStringLiteral("/PC1.")));
        f.boxes.answer(IDOK);
        QVERIFY(p->readDocument(QStringLiteral("2025"), number));
    }
    QCOMPARE(f.boxes.captions(), QStringList{caption});
    QCOMPARE(f.dialogs.dialogs.size(), dialogsBefore);   // no busy box
    QCOMPARE(TestStore::errorLogs().size(), logged + 1);
    QCOMPARE(f.lockEntries(), before);
    QVERIFY(p->isLocked());
    QVERIFY(p->itemAs<QLineEdit>(IDC_CUSTOMER)->isReadOnly());
    QCOMPARE(p->itemText(IDC_CUSTOMER), QStringLiteral("山田商店"));
    QVERIFY(p->isItemEnabled(IDC_SYNC));
    QVERIFY(!p->isItemShown(IDC_WORKING_MARK));   // nobody at work
    QVERIFY(!p->isModified());
    f.boxes.clear();

    // What the read-only page refuses says why it is read-only, never a
    // colleague's busy box naming nobody.
    f.boxes.answer(IDOK);
    clickButton(*p, IDC_MANAGE);
    QCOMPARE(f.dialogs.dialogs.size(), dialogsBefore);
    QCOMPARE(f.boxes.boxes.size(), 1);
    QVERIFY2(f.boxes.texts().first().contains(u"[ 同期 ] ボタンで、もう一度やり直して下さい。"_qs),
             qPrintable(f.boxes.texts().first()));
    f.boxes.clear();

    // The disk has room again: 同期 takes the block whole, and the page is editable.
    clickButton(*p, IDC_SYNC);
    QVERIFY(f.boxes.boxes.isEmpty());
    QCOMPARE(f.dialogs.dialogs.size(), dialogsBefore);
    QVERIFY(!p->isLocked());
    QVERIFY(!p->itemAs<QLineEdit>(IDC_CUSTOMER)->isReadOnly());
    QVERIFY(!p->isItemEnabled(IDC_SYNC));
    QCOMPARE(f.lockEntries(), (QStringList{key, QStringLiteral("PC1.FLAG"), QStringLiteral("PC1.") + key}));

    p->OnBnClickedButtonList();
    QCOMPARE(f.lockEntries(), before);
}

// Another computer takes the document while it is typed: the save's
// refusal leaves the typed text on the locked page, still a change, and 同期
// asks before it reads the document again.
void TstEditorStorage::typedTextOfASaveRefusedAsHeldIsAskedAbout()
{
    AppFixture f;
    QVERIFY(f.start());
    CEditorPage *p = savedDocument(f, u'N');
    const QString number = p->itemText(IDC_NUMBER);
    typeInto(*p, IDC_CUSTOMER, QStringLiteral("別の得意先"));
    LAN_ClearBlock(false);
    f.holdBlockElsewhere(documentBlockKey(u'N', QStringLiteral("2025"), number), QStringLiteral("PC2"));
    QStringList busy;
    expectBusyBox(f.dialogs, busy);
    clickButton(*p, IDC_SAVE);
    QCOMPARE(busy, (QStringList{QStringLiteral("作業中"), QStringLiteral("PC2")}));
    QVERIFY(p->isHeldElsewhere());
    QCOMPARE(p->itemText(IDC_CUSTOMER), QStringLiteral("別の得意先"));
    QVERIFY(p->isModified());

    const QString question = QStringLiteral("納品No %1 は更新されてます、保存しますか？").arg(number);
    f.boxes.answer(IDCANCEL);
    clickButton(*p, IDC_SYNC);
    QCOMPARE(f.boxes.texts(), QStringList{question});
    QCOMPARE(p->itemText(IDC_CUSTOMER), QStringLiteral("別の得意先"));
    QVERIFY(p->isModified());
    f.boxes.clear();

    f.boxes.answer(IDNO);
    clickButton(*p, IDC_SYNC);
    QCOMPARE(f.boxes.texts(), QStringList{question});
    QCOMPARE(p->itemText(IDC_CUSTOMER), QStringLiteral("山田商店"));
    QVERIFY(p->isHeldElsewhere());
    QVERIFY(!p->isModified());
}

// いいえ leaves the page to the command that asked: the page's text stays,
// still a change, until a command fills the page anew (新規 here).
void TstEditorStorage::noToTheSaveQuestionLeavesThePageToItsCommand()
{
    AppFixture f;
    QVERIFY(f.start());
    CEditorPage *p = savedDocument(f, u'M');
    typeInto(*p, IDC_CUSTOMER, QStringLiteral("別の得意先"));
    clickCell(*p->items().table(), 2, 1);
    typeText(p->items().table()->editCtrl(), QStringLiteral("棚"));
    press(p->items().table()->editCtrl(), Qt::Key_Return);
    QVERIFY(p->isModified());

    f.boxes.answer(IDNO);
    QCOMPARE(p->askSave(), 1);
    const QString question = QStringLiteral("見積No M25-030701 は更新されてます、保存しますか？");
    QCOMPARE(f.boxes.texts(), QStringList{question});
    QCOMPARE(p->itemText(IDC_CUSTOMER), QStringLiteral("別の得意先"));
    QCOMPARE(p->items().table()->GetCellText(2, 1), QStringLiteral("棚"));
    QVERIFY(p->isModified());

    // Cancel keeps what was typed, still a change.
    f.boxes.clear();
    f.boxes.answer(IDCANCEL);
    QCOMPARE(p->askSave(), 0);
    QCOMPARE(p->itemText(IDC_CUSTOMER), QStringLiteral("別の得意先"));
    QVERIFY(p->isModified());

    f.boxes.clear();
    f.boxes.answer(IDNO);
    p->OnBnClickedButtonNew();
    QCOMPARE(f.boxes.texts(), QStringList{question});
    QVERIFY(p->itemText(IDC_CUSTOMER).isEmpty());
    QVERIFY(p->items().table()->GetCellText(0, 1).isEmpty());
    QVERIFY(!p->isStored());
    QVERIFY(!p->isModified());
}

void TstEditorStorage::refusalsKeepThePage()
{
    AppFixture f;
    QVERIFY(f.start());
    CEditorPage *p = typeDocument(f, u'S', QStringLiteral("山"));
    // "山" is two bytes: enough. One ASCII letter is not.
    typeInto(*p, IDC_CUSTOMER, QStringLiteral("A"));
    f.boxes.answer(IDOK);
    clickButton(*p, IDC_SAVE);
    QCOMPARE(f.boxes.texts(), QStringList{QStringLiteral("得意先を入力して下さい。")});
    QCOMPARE(f.boxes.captions(), QStringList{QStringLiteral("得意先")});
    QVERIFY(!p->isStored());
    QVERIFY(p->isModified());
    QCOMPARE(p->items().table()->GetCellText(0, 1), QStringLiteral("机"));
    QVERIFY(!QFile::exists(docIndexFile(docKind(u'S'), QStringLiteral("2025"))));
    f.boxes.clear();

    // A submitted document refuses every save.
    typeInto(*p, IDC_CUSTOMER, QStringLiteral("山田商店"));
    f.boxes.answer(IDOK);
    clickButton(*p, IDC_SAVE);
    f.boxes.clear();
    QVERIFY(rewriteIndexRow(docKind(u'S'), QStringLiteral("2025"), QStringLiteral("S25-030701"),
                            [](IndexRow &row) {
                                row.setColumn(kIndexManageColumn + kManageSubmit, QStringLiteral("提出済"));
                                return true;
                            },
                            docIndexTexts(docKind(u'S'), QStringLiteral("test"))) == RowChange::Done);
    p->newDocument(false, false);
    QVERIFY(p->readDocument(QStringLiteral("2025"), QStringLiteral("S25-030701")));
    QVERIFY(p->isSubmitted());
    QVERIFY(p->isItemShown(IDC_SUBMITTED_MARK));
    QVERIFY(!p->isItemEnabled(IDC_SAVE));
    QVERIFY(!p->isModified());
}

// A year no document takes (its issue date's calendar offers 2001 to 2999)
// is refused before anything is written: no year folder, no index, no year
// question. The year is four digits, so leaving the field lets it be.
void TstEditorStorage::aYearNoDocumentTakesIsRefused()
{
    AppFixture f;
    QVERIFY(f.start());
    const DocKind &kind = docKind(u'S');
    const QDir folder(docKindFolder(kind));
    const QStringList refused{QStringLiteral("西暦 2001 から 2999 までの年度を入力して下さい。")};
    CEditorPage *p = typeDocument(f, u'S', QStringLiteral("山田商店"));
    typeInto(*p, IDC_YEAR, QStringLiteral("0001"));
    QVERIFY(f.boxes.boxes.isEmpty());
    f.boxes.answer(IDOK);
    clickButton(*p, IDC_SAVE);
    QCOMPARE(f.boxes.texts(), refused);
    QCOMPARE(f.boxes.captions(), QStringList{QStringLiteral("請求年度")});
    QVERIFY(p->item(IDC_YEAR)->hasFocus());
    QVERIFY(!p->isStored());
    QVERIFY(p->isModified());
    QVERIFY(!folder.exists(QStringLiteral("0001")));
    f.boxes.clear();

    // A stored document moved into such a year: the same.
    typeInto(*p, IDC_YEAR, QStringLiteral("2025"));
    f.boxes.answer(IDOK);
    clickButton(*p, IDC_SAVE);
    QVERIFY(p->isStored());
    const QString number = p->itemText(IDC_NUMBER);
    f.boxes.clear();
    typeInto(*p, IDC_YEAR, QStringLiteral("3000"));
    f.boxes.answer(IDOK);
    clickButton(*p, IDC_SAVE);
    QCOMPARE(f.boxes.texts(), refused);
    QVERIFY(!folder.exists(QStringLiteral("3000")));
    QVERIFY(findIndexRow(kind, QStringLiteral("2025"), number));
}

void TstEditorStorage::anotherProcessHoldsTheDocument()
{
    AppFixture f;
    QVERIFY(f.start());
    const DocKind &kind = docKind(u'S');
    CEditorPage *p = savedDocument(f, u'S');
    const QString number = p->itemText(IDC_NUMBER);
    LAN_ClearBlock(false);
    QStringList busy;   // caption and holder of each busy box

    // The second computer, a process of its own, opens the invoice first.
    DocumentHolder other(QStringLiteral("PC2"), u'S', QStringLiteral("2025"), number);
    QVERIFY2(other.waitUntilHeld(), other.output().constData());
    p->newDocument(false, false);
    QVERIFY(p->readDocument(QStringLiteral("2025"), number));
    QVERIFY(p->isHeldElsewhere());
    QCOMPARE(p->workingComputer(), QStringLiteral("PC2"));
    QVERIFY(p->isItemShown(IDC_WORKING_MARK));
    for (int id : {IDC_CUSTOMER, IDC_SUBJECT, IDC_NUMBER})
        QVERIFY(p->itemAs<QLineEdit>(id)->isReadOnly());
    QVERIFY(!p->isItemEnabled(IDC_TAX_ADDED));

    // The invoice's save refuses by itself, naming the holder; nothing is
    // written.
    const QString index = docIndexFile(kind, QStringLiteral("2025"));
    const QString items = docItemPath(kind, QStringLiteral("2025"), number);
    const QByteArray indexBefore = fileBytes(index), itemsBefore = fileBytes(items);
    p->working().subject = QStringLiteral("書き換え");
    (void)p->updateData(false);
    expectBusyBox(f.dialogs, busy);
    QVERIFY(!p->saveDocument());
    QCOMPARE(busy, (QStringList{QStringLiteral("作業中"), QStringLiteral("PC2")}));
    QCOMPARE(fileBytes(index), indexBefore);
    QCOMPARE(fileBytes(items), itemsBefore);
    busy.clear();

    // Released: 同期 opens the page, and a change is stored.
    QVERIFY(other.release());
    expectBusyBox(f.dialogs, busy);
    clickButton(*p, IDC_SYNC);
    QCOMPARE(busy, (QStringList{QStringLiteral("編集可能"), QStringLiteral("なし")}));
    QVERIFY(f.dialogs.mismatches.isEmpty());
    QVERIFY(!p->isHeldElsewhere());
    QVERIFY(!p->itemAs<QLineEdit>(IDC_SUBJECT)->isReadOnly());
    typeInto(*p, IDC_SUBJECT, QStringLiteral("別件"));
    QVERIFY(p->isModified());
    clickButton(*p, IDC_SAVE);
    QVERIFY(f.boxes.boxes.isEmpty());
    const std::optional<IndexRow> row = findIndexRow(kind, QStringLiteral("2025"), number);
    QVERIFY(row);
    QCOMPARE(documentFromRow(kind, *row).subject, QStringLiteral("別件"));
}

// The share that holds the data folder drops while a document is typed:
// 保存 says at once that the folder cannot be reached, naming it, and the
// page keeps what was typed for a save once the share is back.
void TstEditorStorage::aStoreThatIsGoneIsNamedOnSave()
{
    AppFixture f;
    QVERIFY(f.start());
    CEditorPage *p = typeDocument(f, u'S', QStringLiteral("山田商店"));
    const QString data = workPaths().dataFolder;
    QVERIFY(QDir().rename(data, data + QStringLiteral(".gone")));
    int pauses = 0;
    const platform::PauseSeam::Installer counted([&](int) { ++pauses; });
    f.boxes.answer(IDOK);
    clickButton(*p, IDC_SAVE);
    QCOMPARE(f.boxes.captions(), QStringList{"データ収納フォルダ接続エラー"});
    QVERIFY2(f.boxes.texts().first().contains(data), qPrintable(f.boxes.texts().first()));
    QCOMPARE(pauses, 0);
    QVERIFY(p->isModified());
    QCOMPARE(p->itemText(IDC_CUSTOMER), QStringLiteral("山田商店"));

    QVERIFY(QDir().rename(data + QStringLiteral(".gone"), data));
    f.boxes.clear();
    f.boxes.answer(IDOK);
    clickButton(*p, IDC_SAVE);
    QCOMPARE(f.boxes.texts(), QStringList{QStringLiteral("請求No.S25-030701 を保存しました。")});
    QVERIFY(!p->isModified());
}

// A document saved with no remarks takes its kind's personal default
// remarks (the file the remarks box saves): all four lines as they stand,
// missing lines empty; a kind without the file saves none. The staff of
// such a save becomes the next document's.
void TstEditorStorage::aSaveWithoutRemarksTakesTheKindsDefault()
{
    AppFixture f;
    QVERIFY(f.start());
    const auto remarksOf = [](QChar letter, const QString &number) {
        const DocKind &kind = docKind(letter);
        const std::optional<IndexRow> row = findIndexRow(kind, QStringLiteral("2025"), number);
        return row ? fieldText(*row, *docField(kind, {DocField::Remarks})) : QStringLiteral("(no row)");
    };
    QVERIFY(QDir().mkpath(QFileInfo(docRemarksPath(docKind(u'S'))).path()));
    TestStore::writeBytes(docRemarksPath(docKind(u'S')),
                          TestStore::windowsLines({"お振込手数料はご負担下さい", "", "三行目", "1"}));
    TestStore::writeBytes(docRemarksPath(docKind(u'N')), TestStore::windowsLines({"一行目", "二行目"}));

    CEditorPage *p = typeDocument(f, u'S', QStringLiteral("山田商店"));
    typeInto(*p, IDC_STAFF, QStringLiteral("鈴木"));
    f.boxes.answer(IDOK, 4);
    clickButton(*p, IDC_SAVE);
    QCOMPARE(remarksOf(u'S', QStringLiteral("S25-030701")), QStringLiteral("お振込手数料はご負担下さい<><>三行目<>1"));
    QCOMPARE(GetProfileString(kSecSet, QStringLiteral("Sign")), QStringLiteral("鈴木"));
    QVERIFY(!p->isModified());

    p = typeDocument(f, u'N', QStringLiteral("山田商店"));
    clickButton(*p, IDC_SAVE);
    QCOMPARE(remarksOf(u'N', QStringLiteral("N25-030701")), QStringLiteral("一行目<>二行目<><>"));

    p = typeDocument(f, u'M', QStringLiteral("山田商店"));
    clickButton(*p, IDC_SAVE);
    QCOMPARE(remarksOf(u'M', QStringLiteral("M25-030701")), QString());

    // An empty file gives no remarks either.
    TestStore::writeBytes(docRemarksPath(docKind(u'N')), QByteArray());
    p = typeDocument(f, u'N', QStringLiteral("川田商店"));
    clickButton(*p, IDC_SAVE);
    QCOMPARE(remarksOf(u'N', QStringLiteral("N25-030702")), QString());
    QCOMPARE(f.boxes.texts(), QStringList({"請求No.S25-030701 を保存しました。", "納品No.N25-030701 を保存しました。",
                                           "見積No.M25-030701 を保存しました。", "納品No.N25-030702 を保存しました。"}));
}

void TstEditorStorage::aDamagedProfileIsNotWrittenBySaves_data()
{
    // The profile as it stands, %1 the personal folder.
    QTest::addColumn<QString>("profile");
    QTest::newRow("a line it does not understand") << u"[Set]\r\nReceptF=%1\r\nSign=山田\r\nLoginCh\r\n"_qs;
    QTest::newRow("a damaged key name") << u"[Set]\r\nRecepF=%1\r\nSign=山田\r\n"_qs;
}

// The start-up says once that the damaged profile is not rewritten; the
// saves that follow write no staff into it and say nothing more, and the
// staff typed is still the next document's within the run.
void TstEditorStorage::aDamagedProfileIsNotWrittenBySaves()
{
    QFETCH(QString, profile);
    AppFixture f;
    QVERIFY(QDir().mkpath(f.personal()));
    const QByteArray before = sjis::encode(profile.arg(f.personal()));
    TestStore::writeBytes(f.profilePath(), before);
    f.boxes.answer(IDOK);
    QVERIFY(f.start());
    QCOMPARE(f.boxes.captions(), QStringList{u"設定ファイルの読み込みエラー"_qs});
    f.boxes.clear();

    CEditorPage *p = typeDocument(f, u'S', QStringLiteral("山田商店"));
    QCOMPARE(p->itemText(IDC_STAFF), u"山田"_qs);
    typeInto(*p, IDC_STAFF, u"鈴木"_qs);
    f.boxes.answer(IDOK);
    clickButton(*p, IDC_SAVE);
    p = typeDocument(f, u'S', QStringLiteral("川田商店"));
    QCOMPARE(p->itemText(IDC_STAFF), u"鈴木"_qs);
    typeInto(*p, IDC_STAFF, u"佐藤"_qs);
    f.boxes.answer(IDOK);
    clickButton(*p, IDC_SAVE);
    QCOMPARE(f.boxes.texts(), (QStringList{u"請求No.S25-030701 を保存しました。"_qs, u"請求No.S25-030702 を保存しました。"_qs}));
    QCOMPARE(fileBytes(f.profilePath()), before);
    p = typeDocument(f, u'N', QStringLiteral("川田商店"));
    QCOMPARE(p->itemText(IDC_STAFF), u"佐藤"_qs);
}

void TstEditorStorage::paidAndRebateShowFromTheirLeadingDigits_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("an amount") << QStringLiteral("110000") << QStringLiteral("110,000");
    QTest::newRow("zero") << QStringLiteral("0") << QStringLiteral("0");
    QTest::newRow("negative") << QStringLiteral("-500") << QStringLiteral("0");
}

// After the management dialog, the invoice's 入金額 and 値引 labels show
// what it wrote when its leading integer is at least 1, else "0".
void TstEditorStorage::paidAndRebateShowFromTheirLeadingDigits()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    AppFixture f;
    QVERIFY(f.start());
    CEditorPage *p = savedDocument(f, u'S');
    f.dialogs.expect<CDlgInformation>([&](CDlgInformation &d) {
        d.setItemText(IDC_INFO_PAID, typed);
        d.setItemText(IDC_INFO_GRANTED, typed);
        d.setItemText(IDC_INFO_PAY_DATE, QStringLiteral("2025/03/10"));
        d.pressButton(IDC_INFO_SAVE);
        d.pressButton(IDCANCEL);
    });
    f.boxes.answer(IDOK);   // 管理情報を更新しました。
    clickButton(*p, IDC_MANAGE);
    QVERIFY(f.dialogs.mismatches.isEmpty());
    QCOMPARE(f.boxes.texts(), QStringList{"管理情報を更新しました。"});
    QCOMPARE(p->itemText(IDC_PAID), shown);
    QCOMPARE(p->itemText(IDC_REBATE), shown);
}

// A read shows each management slot as its label's row says, with the
// captions live; a new document empties the labels and greys the captions.
void TstEditorStorage::managementLabelsShowTheStoredRow()
{
    AppFixture f;
    QVERIFY(f.start());
    CEditorPage *p = savedDocument(f, u'S');
    QVERIFY(p->isItemEnabled(IDC_SALES_CAPTION));
    QCOMPARE(p->itemText(IDC_SUBMIT), QStringLiteral("まだ"));
    const QString year = p->working().year, number = p->working().number;
    QStringList manage(kManageCount, QString());
    manage[kManageSales] = QStringLiteral("1");
    manage[kManageSubmit] = QStringLiteral("まだ");
    manage[kManageCollect] = QStringLiteral("内金");
    manage[kManagePaid] = QStringLiteral("-500");
    manage[kManageMade] = QStringLiteral("1");
    QCOMPARE(writeManageInfo(docKind(u'S'), year, number, manage), ManageWrite::Written);

    p->newDocument(false, false);
    QVERIFY(p->readDocument(year, number));
    const QList<std::pair<int, QString>> shown = {
        {IDC_SALES, QStringLiteral("計上")},       {IDC_SUBMIT, QStringLiteral("まだ")},
        {IDC_MANAGE_VALUE, QStringLiteral("内金")}, {IDC_PAY_DATE, QStringLiteral("-")},
        {IDC_PAID, QStringLiteral("-500")},        {IDC_REBATE, QStringLiteral("-")},
        {IDC_MADE_MARK, QStringLiteral("領収書作成済")},
    };
    for (const auto &[id, text] : shown)
        QCOMPARE(p->itemText(id), text);
    for (int id : {IDC_SUBMIT_CAPTION, IDC_SALES_CAPTION, IDC_COLLECT_CAPTION, IDC_PAID_CAPTION, IDC_REBATE_CAPTION})
        QVERIFY(p->isItemEnabled(id));

    p->newDocument(true, true);
    for (const auto &[id, text] : shown)
        QCOMPARE(p->itemText(id), QString());
    QVERIFY(!p->isItemEnabled(IDC_SALES_CAPTION));
}

void TstEditorStorage::headerFieldsRefuseWhenLeft_data()
{
    QTest::addColumn<int>("control");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");      // the box's text; "" for the kind's own
    QTest::addColumn<QString>("caption");   // "" for the field's name
    QTest::addColumn<QString>("kept");      // what the field holds then; "" for what it held before
    const QString note = QStringLiteral("文字数 80バイトで、適当に切り捨てます、\nご了解下さい。");
    QTest::newRow("a year of two digits") << int(IDC_YEAR) << "25" << "西暦 4桁 の数値で入力をお願い致します。"
                                          << "" << "";
    QTest::newRow("a number of two bytes") << int(IDC_NUMBER) << "12" << "3桁以上の数値で入力をお願い致します。"
                                           << "" << "";
    QTest::newRow("a number no file can be named") << int(IDC_NUMBER) << "S25/001" << documentIdProblem("S25/001")
                                                   << "" << "";
    QTest::newRow("a due date past its bytes") << int(IDC_DUE_DATE) << QString(41, u'末') << note
                                               << "文字数制限" << QString(40, u'末');
}

// The header's checks when a field is left: the field says why and takes
// back what it held (the year, the number), or is cut to its bytes.
void TstEditorStorage::headerFieldsRefuseWhenLeft()
{
    QFETCH(int, control);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    QFETCH(QString, kept);
    AppFixture f;
    QVERIFY(f.start());
    const EditorKind &kind = editorKind(u'S');
    CEditorPage *p = f.view()->editorPage(kind.editorPage);
    p->newDocument(true, true);
    f.view()->showPage(kind.editorPage, true);
    const QString before = p->itemText(control);
    if (caption.isEmpty())
        caption = control == IDC_YEAR ? kind.yearFieldName() : kind.numberFieldName();
    f.boxes.answer(IDOK);
    typeInto(*p, control, typed);
    QCOMPARE(f.boxes.texts(), QStringList{text});
    QCOMPARE(f.boxes.captions(), QStringList{caption});
    QCOMPARE(p->itemText(control), kept.isEmpty() ? before : kept);
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], kHoldArgument) == 0)
        return holdDocumentMain(app.arguments());
    TstEditorStorage test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_editorstorage.moc"
