// The order page (注文書 / 注文請書) as a user meets it: a new order in
// either form with the other party's block, saved and opened again; the
// party picker; the copy from a stored estimate; the number and year
// checks; an order that is submitted or held by another computer; the
// conditions when their save fails.

#include "app/helper_app.h"
#include "helper_editors.h"

#include "controls/tabletwinsnm.h"
#include "editors/common/dlgmitumorisub.h"
#include "master/dlgcalllist.h"
#include "print/dlgprintviewsnmd.h"
#include "resources/ids/printviewbar.h"
#include "master/dlgselectclient.h"
#include "resources/ids/dlgcalllist.h"
#include "resources/ids/dlgmitumorisub.h"
#include "resources/ids/dlgorderex.h"
#include "store/clientfile.h"
#include "store/docstore.h"
#include "store/lan.h"

#include <QComboBox>
#include <QProcess>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QDateTime kNow(QDate(2025, 3, 7), QTime(12, 0), Qt::UTC);
const QString kYear = QStringLiteral("2025");
const QString kFirst = QStringLiteral("C25-030701");

// Lines typed into the party block; Enter starts the next line there.
void typeParty(CEditorPage &p, const QStringList &lines)
{
    auto *edit = p.itemAs<QPlainTextEdit>(IDC_PARTY_BLOCK);
    QVERIFY(edit);
    QVERIFY(edit->isEnabled());
    edit->setFocus();
    edit->selectAll();
    for (const QString &l : lines) {
        typeText(edit, l);
        press(edit, Qt::Key_Return);
    }
}

// A picture of the page for the eye (SOLBECK_GRAB_DIR).
void grab(QWidget &w, const QString &name)
{
    if (const QByteArray dir = qgetenv("SOLBECK_GRAB_DIR"); !dir.isEmpty())
        w.window()->grab().save(QString::fromLocal8Bit(dir) + u'/' + name + QStringLiteral(".png"));
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const DocKind &order() { return docKind(u'O'); }

// The text of a PDF's first page as pdftotext reads it, without blanks and
// line breaks.
QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("-f"),
                                          QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), path,
                                          QStringLiteral("-")});
    p.waitForFinished(30000);
    QString text = QString::fromUtf8(p.readAllStandardOutput());
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    text.replace(QChar(0x2011), u'-');
    return text;
}

// A stored document of a kind, saved as another page would.
Document storeDocument(QChar letter, const QString &number, const std::function<void(Document &)> &edit)
{
    Document d = newDocument(docKind(letter));
    d.number = number;
    d.year = kYear;
    d.date = QStringLiteral("03月01日");
    d.customer = QStringLiteral("見積先商事");
    d.honorific = QStringLiteral("様");
    d.subject = QStringLiteral("見積の件名");
    d.items = {{0, {QStringLiteral("棚"), QStringLiteral("1")}}};
    edit(d);
    [&] { QVERIFY(saveDocument(d, DocStoredState{false, kYear, number}).ok()); }();
    return d;
}

} // namespace

class TstOrderPage : public QObject
{
    Q_OBJECT

    const platform::ClockSeam::Installer m_clock{[] { return kNow; }};

    // A new order on page 10, its customer, subject and first item typed.
    CEditorPage *typeOrder(AppFixture &f)
    {
        CEditorPage *p = f.view()->editorPage(editorKind(u'O').editorPage);
        p->newDocument(true, true);
        f.view()->showPage(editorKind(u'O').editorPage, true);
        typeInto(*p, IDC_CUSTOMER, QStringLiteral("山田商店"));
        typeInto(*p, IDC_SUBJECT, QStringLiteral("資材発注"));
        CTableTwinSNM &t = *p->items().table();
        clickCell(t, 0, 1);
        typeText(t.editCtrl(), QStringLiteral("鋼材"));
        press(t.editCtrl(), Qt::Key_Tab);
        QTest::keyClicks(t.editCtrl(), QStringLiteral("2"));
        press(t.editCtrl(), Qt::Key_Return);
        t.EndCellEdit();
        return p;
    }

    CEditorPage *savedOrder(AppFixture &f)
    {
        CEditorPage *p = typeOrder(f);
        f.boxes.answer(IDOK);
        clickButton(*p, IDC_SAVE);
        f.boxes.clear();
        return p;
    }

private slots:
    void orderInBothFormsSavedAndOpenedAgain_data();
    void orderInBothFormsSavedAndOpenedAgain();
    void partyBlockTakesNoTabOrBreakMark_data();
    void partyBlockTakesNoTabOrBreakMark();
    void storedControlCharacterLeavesWithAnEditOfTheBlock();
    void partyPickerFillsTheBlock();
    void numberAndYearOfAStoredOrder();
    void numberAtItsLimit();
    void copyFromAStoredEstimate();
    void lockedOrderTakesNoChange_data();
    void lockedOrderTakesNoChange();
    void conditionsWhoseSaveFailsStayUnsaved();
    void pdfPrintsThePartyInPlaceOfTheOwnLines_data();
    void pdfPrintsThePartyInPlaceOfTheOwnLines();
};

void TstOrderPage::orderInBothFormsSavedAndOpenedAgain_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<bool>("ownInfo");
    QTest::newRow("注文書, own lines") << 0 << true;
    QTest::newRow("注文請書, the party block") << 1 << false;
}

void TstOrderPage::orderInBothFormsSavedAndOpenedAgain()
{
    QFETCH(int, form);
    QFETCH(bool, ownInfo);
    AppFixture f;
    QVERIFY(f.start());
    CEditorPage *p = typeOrder(f);
    // A new order: its form, own lines printed, no block to type, 様, a C number.
    QCOMPARE(p->itemText(IDC_INPUT_GROUP), QStringLiteral("注文書 新規作成"));
    QCOMPARE(p->checkedRadio(IDC_FORM_ORDER), 0);
    QCOMPARE(p->isChecked(IDC_OWN_INFO), 1);
    QVERIFY(!p->isItemEnabled(IDC_PARTY_BLOCK));
    QCOMPARE(p->itemText(IDC_HONORIFIC), QStringLiteral("様"));
    QCOMPARE(p->itemText(IDC_NUMBER), kFirst);
    QCOMPARE(p->itemText(IDC_CUSTOMER_CAPTION), QStringLiteral("受注者"));
    QCOMPARE(p->itemText(IDC_PARTY_CAPTION), QStringLiteral("注文者"));
    QVERIFY(!p->isItemShown(IDC_MAKE_INVOICE));

    if (form == 1) {
        clickButton(*p, IDC_FORM_ACKNOWLEDGE);
        QCOMPARE(p->itemText(IDC_INPUT_GROUP), QStringLiteral("注文請書 新規作成"));
        QCOMPARE(p->itemText(IDC_CUSTOMER_CAPTION), QStringLiteral("注文者"));
        QCOMPARE(p->itemText(IDC_PARTY_CAPTION), QStringLiteral("受注者"));
    }
    if (!ownInfo) {
        clickButton(*p, IDC_OWN_INFO);
        typeParty(*p, {QStringLiteral("A"), QStringLiteral("B")});
    }
    QVERIFY(p->isModified());
    f.boxes.answer(IDOK);
    clickButton(*p, IDC_SAVE);
    QCOMPARE(f.boxes.texts(), QStringList{QStringLiteral("注文No.C25-030701 を保存しました。")});
    QCOMPARE(f.boxes.captions(), QStringList{QStringLiteral("注文書の保存")});
    QVERIFY(!p->isModified());
    f.boxes.clear();

    // Column 0 the flags, column 13 the margin, a grave accent and the block.
    const std::optional<IndexRow> row = findIndexRow(order(), kYear, kFirst);
    QVERIFY(row);
    const int taxMode = p->checkedRadio(IDC_TAX_INCLUDED);
    QCOMPARE(row->column(0), QStringLiteral("%1,%2,%3").arg(taxMode).arg(form).arg(ownInfo ? 1 : 0));
    const QString column13 = row->column(13);
    QCOMPARE(column13.section(u'`', 1), ownInfo ? QString() : QStringLiteral("A<>B<>"));
    QCOMPARE(column13.section(u'`', 0, 0), p->itemText(IDC_MARGIN));
    QVERIFY(fileBytes(docItemPath(order(), kYear, kFirst)).startsWith(sjis::encode(QStringLiteral("0\t鋼材\t"))));

    // Opened again from the list: 編集, the same form, block and switch.
    p->newDocument(true, true);
    QCOMPARE(p->itemText(IDC_INPUT_GROUP), QStringLiteral("注文書 新規作成"));
    QVERIFY(p->itemText(IDC_PARTY_BLOCK).isEmpty());
    p->newDocument(false, false);
    QVERIFY(p->readDocument(kYear, kFirst));
    QCOMPARE(p->itemText(IDC_INPUT_GROUP), form == 1 ? QStringLiteral("注文請書 編集") : QStringLiteral("注文書 編集"));
    QCOMPARE(p->checkedRadio(IDC_FORM_ORDER), form);
    QCOMPARE(p->isChecked(IDC_OWN_INFO), ownInfo ? 1 : 0);
    QCOMPARE(p->isItemEnabled(IDC_PARTY_BLOCK), !ownInfo);
    QCOMPARE(p->itemText(IDC_PARTY_BLOCK), ownInfo ? QString() : QStringLiteral("A\r\nB\r\n"));
    QCOMPARE(p->itemText(IDC_CUSTOMER_CAPTION), form == 1 ? QStringLiteral("注文者") : QStringLiteral("受注者"));
    QCOMPARE(p->items().table()->GetCellText(0, 1), QStringLiteral("鋼材"));
    QVERIFY(!p->isModified());
    const QString picture = QStringLiteral("order-form%1-own%2").arg(form).arg(ownInfo ? 1 : 0);
    grab(*p, picture);
    // Folded, the table takes the input block's place; unfolded, it is back.
    const QRect table = p->itemRect(IDC_ITEM_TABLE);
    clickButton(*p, IDC_FOLD);
    QVERIFY(p->items().isFolded());
    QVERIFY(!p->isItemShown(IDC_PARTY_BLOCK));
    QVERIFY(!p->isItemShown(IDC_FORM_ORDER));
    QCOMPARE(p->itemRect(IDC_ITEM_TABLE).top(), table.top() - 296);
    grab(*p, picture + QStringLiteral("-folded"));
    clickButton(*p, IDC_FOLD);
    QVERIFY(p->isItemShown(IDC_PARTY_BLOCK));
    QCOMPARE(p->itemRect(IDC_ITEM_TABLE), table);
    // The other form on a stored order: 編集 stays.
    clickButton(*p, form == 1 ? IDC_FORM_ORDER : IDC_FORM_ACKNOWLEDGE);
    QCOMPARE(p->itemText(IDC_INPUT_GROUP), form == 1 ? QStringLiteral("注文書 編集") : QStringLiteral("注文請書 編集"));
    QVERIFY(p->isModified());
    // Saved again under the same number: nothing to say; only column 0 moved.
    clickButton(*p, IDC_SAVE);
    QVERIFY(f.boxes.boxes.isEmpty());
    const std::optional<IndexRow> again = findIndexRow(order(), kYear, kFirst);
    QCOMPARE(again->column(0), QStringLiteral("%1,%2,%3").arg(taxMode).arg(1 - form).arg(ownInfo ? 1 : 0));
    QCOMPARE(again->column(13).section(u'`', 1), column13.section(u'`', 1));
}

void TstOrderPage::partyBlockTakesNoTabOrBreakMark_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("said");
    const QString separators =
        QStringLiteral("「注文者・受注者」に、タブ・改行・「<>」は入力出来ません。\n取り除いてから保存して下さい。");
    QTest::newRow("a TAB") << QStringLiteral("A\tB") << separators;
    QTest::newRow("a break mark of one's own") << QStringLiteral("A<>B") << separators;
    QTest::newRow("a control character") << QStringLiteral("A\x0B" "B")
                                         << QStringLiteral("「注文者・受注者」\n") + sjis::rejectedMessage(u"\x0B"_qs);
}

void TstOrderPage::partyBlockTakesNoTabOrBreakMark()
{
    QFETCH(QString, typed);
    QFETCH(QString, said);
    AppFixture f;
    QVERIFY(f.start());
    CEditorPage *p = typeOrder(f);
    clickButton(*p, IDC_OWN_INFO);
    auto *edit = p->itemAs<QPlainTextEdit>(IDC_PARTY_BLOCK);
    // Put there without the field being left: the save refuses and writes nothing.
    edit->setPlainText(typed);
    f.boxes.answer(IDOK);
    QVERIFY(!p->saveDocument());
    QCOMPARE(f.boxes.texts(), QStringList{said});
    QVERIFY(!QFile::exists(docIndexFile(order(), kYear)));
    QCOMPARE(p->itemText(IDC_PARTY_BLOCK), typed);
    QVERIFY(p->isModified());
    f.boxes.clear();
    // Pasted into the field and left: said there, and taken out.
    edit->setFocus();
    f.boxes.answer(IDOK);
    press(edit, Qt::Key_Tab);
    QCOMPARE(f.boxes.texts(), QStringList{said});
    QCOMPARE(p->itemText(IDC_PARTY_BLOCK), QStringLiteral("AB"));
    f.boxes.clear();
    f.boxes.answer(IDOK);
    clickButton(*p, IDC_SAVE);
    QCOMPARE(findIndexRow(order(), kYear, kFirst)->column(13).section(u'`', 1), QStringLiteral("AB"));
}

// A block another program stored with Word's soft line break (0x0B): left
// as it stands, nothing is said; edited, the character goes with one box that
// names the block and speaks of no paste, and the save writes the edit.
void TstOrderPage::storedControlCharacterLeavesWithAnEditOfTheBlock()
{
    AppFixture f;
    QVERIFY(f.start());
    CEditorPage *p = typeOrder(f);
    clickButton(*p, IDC_OWN_INFO);
    typeParty(*p, {QStringLiteral("青木商店"), QStringLiteral("東京都")});
    f.boxes.answer(IDOK);
    clickButton(*p, IDC_SAVE);
    f.boxes.clear();
    const QString index = docIndexFile(order(), kYear);
    QByteArray bytes = fileBytes(index);
    QVERIFY(bytes.contains(sjis::encode(u"青木商店"_qs)));
    bytes.replace(sjis::encode(u"青木商店"_qs), sjis::encode(u"青木\x0B商店"_qs));
    QFile file(index);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    p->newDocument(false, false);
    QVERIFY(p->readDocument(kYear, kFirst));

    auto *edit = p->itemAs<QPlainTextEdit>(IDC_PARTY_BLOCK);
    QApplication::setActiveWindow(p->window());
    edit->setFocus();
    press(edit, Qt::Key_Tab);
    QVERIFY(f.boxes.boxes.isEmpty());
    edit->setFocus();
    edit->moveCursor(QTextCursor::End);
    typeText(edit, QStringLiteral("港区"));
    f.boxes.answer(IDOK);
    press(edit, Qt::Key_Tab);
    sjis::ControlsTakenOut taken;
    taken.take(u"注文者・受注者"_qs, u"\x0B"_qs);
    QCOMPARE(f.boxes.texts(), QStringList{taken.message()});
    f.boxes.clear();
    f.boxes.answer(IDOK);
    clickButton(*p, IDC_SAVE);
    QCOMPARE(findIndexRow(order(), kYear, kFirst)->column(13).section(u'`', 1),
             QStringLiteral("青木商店<>東京都<>港区"));
}

void TstOrderPage::partyPickerFillsTheBlock()
{
    AppFixture f;
    QVERIFY(f.start());
    ClientRecord c;
    c.field(ClientReading) = QStringLiteral("ｱｵｷ");
    c.field(ClientName) = QStringLiteral("青木商店");
    c.field(ClientPostcode) = QStringLiteral("100-0001");
    c.field(ClientAddress) = QStringLiteral("東京都千代田区");
    c.field(ClientTel) = QStringLiteral("03-1111-2222");
    c.field(ClientHonor) = QStringLiteral("様");
    QFile dst(getTokuisakiDst());
    QVERIFY(dst.open(QIODevice::WriteOnly));
    dst.write(sjis::encode(c.toLine()) + "\r\n");
    dst.close();
    CEditorPage *p = typeOrder(f);

    // Own lines first: the picker says so and does not open.
    f.boxes.answer(IDOK);
    clickButton(*p, IDC_PARTY_PICKER);
    QCOMPARE(f.boxes.texts(), QStringList{QStringLiteral("「自社情報を印刷」 が優先されています。　")});
    f.boxes.clear();

    clickButton(*p, IDC_OWN_INFO);
    typeParty(*p, {QStringLiteral("手書きの相手")});
    // Closed with 閉じる: the block stays.
    f.dialogs.expect<CDlgSelectClientB>([](CDlgSelectClientB &d) {
        QCOMPARE(d.list()->GetItemCount(), 1);
        d.pressButton(IDCANCEL);
    });
    clickButton(*p, IDC_PARTY_PICKER);
    QCOMPARE(p->itemText(IDC_PARTY_BLOCK), QStringLiteral("手書きの相手\r\n"));
    // A customer clicked: its four lines, the empty address line 2 kept.
    f.dialogs.expect<CDlgSelectClientB>([](CDlgSelectClientB &d) {
        CClientListDrawS &list = *d.list();
        list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        QRect r;
        QVERIFY(list.GetItemRect(0, &r));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(r.left() + 40, r.center().y()));
    });
    clickButton(*p, IDC_PARTY_PICKER);
    QVERIFY(f.dialogs.mismatches.isEmpty());
    QCOMPARE(p->itemText(IDC_PARTY_BLOCK),
             QStringLiteral("青木商店\r\n〒100-0001 東京都千代田区\r\n\r\nTEL 03-1111-2222\r\n"));
    f.boxes.answer(IDOK);
    clickButton(*p, IDC_SAVE);
    QCOMPARE(findIndexRow(order(), kYear, kFirst)->column(13).section(u'`', 1),
             QStringLiteral("青木商店<>〒100-0001 東京都千代田区<><>TEL 03-1111-2222<>"));
}

void TstOrderPage::numberAndYearOfAStoredOrder()
{
    AppFixture f;
    QVERIFY(f.start());
    CEditorPage *p = savedOrder(f);
    // A second order takes the next number; the first one's comes back.
    p->newDocument(true, true);
    QCOMPARE(p->itemText(IDC_NUMBER), QStringLiteral("C25-030702"));
    f.boxes.answer(IDOK);
    typeInto(*p, IDC_NUMBER, kFirst);
    QCOMPARE(f.boxes.texts(), QStringList{QStringLiteral("書類No C25-030701 は使われています。")});
    QCOMPARE(f.boxes.captions(), QStringList{QStringLiteral("書類No")});
    QCOMPARE(p->itemText(IDC_NUMBER), QStringLiteral("C25-030702"));
    f.boxes.clear();
    // What cannot name a file is refused at the field; Japanese is a number too.
    f.boxes.answer(IDOK);
    typeInto(*p, IDC_NUMBER, QStringLiteral("C25/01"));
    QCOMPARE(f.boxes.texts(), QStringList{QStringLiteral("番号に、 \\ / : * ? \" < > | は使えません。")});
    QCOMPARE(p->itemText(IDC_NUMBER), QStringLiteral("C25-030702"));
    f.boxes.clear();
    typeInto(*p, IDC_NUMBER, QStringLiteral("注文第一号"));
    QVERIFY(f.boxes.boxes.isEmpty());
    QCOMPARE(p->itemText(IDC_NUMBER), QStringLiteral("注文第一号"));

    // Re-saved under a free number typed: no row or item file of the old one.
    p->newDocument(false, false);
    QVERIFY(p->readDocument(kYear, kFirst));
    typeInto(*p, IDC_NUMBER, QStringLiteral("C25-999"));
    f.boxes.answer(IDOK);
    clickButton(*p, IDC_SAVE);
    QCOMPARE(f.boxes.texts(), QStringList{QStringLiteral("No.C25-030701 を、No.C25-999 に変更して保存しました。")});
    QVERIFY(!findIndexRow(order(), kYear, kFirst));
    QVERIFY(!QFile::exists(docItemPath(order(), kYear, kFirst)));
    QVERIFY(findIndexRow(order(), kYear, QStringLiteral("C25-999")));
    f.boxes.clear();

    // A year change answered Cancel changes nothing; OK moves the only
    // order of 2025, and its year folder goes.
    typeInto(*p, IDC_YEAR, QStringLiteral("2026"));
    const QByteArray before = fileBytes(docIndexFile(order(), kYear));
    f.boxes.answer(IDCANCEL);
    clickButton(*p, IDC_SAVE);
    QCOMPARE(f.boxes.captions(), QStringList{QStringLiteral("注文年度変更保存")});
    QCOMPARE(fileBytes(docIndexFile(order(), kYear)), before);
    QCOMPARE(p->itemText(IDC_NUMBER), QStringLiteral("C25-999"));
    QVERIFY(p->isModified());
    f.boxes.clear();
    f.boxes.answer(IDOK, 2);
    clickButton(*p, IDC_SAVE);
    QCOMPARE(f.boxes.texts().value(1),
             QStringLiteral("2026年度データとして保存しました\n注文Noは、 C25-030701 にシステムが自動に割振りました。"));
    QVERIFY(findIndexRow(order(), QStringLiteral("2026"), QStringLiteral("C25-030701")));
    QVERIFY(!QDir(QFileInfo(docIndexFile(order(), kYear)).path()).exists());
}

// The longest number a file name can carry, on a computer whose name makes
// the writers' temporary names as long as they get (15 kanji): typed, saved,
// saved again beside its kept predecessor and moved to another year. One
// byte more is refused where it is typed.
void TstOrderPage::numberAtItsLimit()
{
    AppFixture f(QStringLiteral("経理部第二事務所窓口端末一号機"));
    QVERIFY(f.start());
    CEditorPage *p = typeOrder(f);
    const QString atLimit = QString(50, u'注') + QString(16, u'9');  // 150 + 16 bytes of UTF-8
    f.boxes.answer(IDOK);
    typeInto(*p, IDC_NUMBER, atLimit + u'9');
    QCOMPARE(f.boxes.texts(),
             QStringList{QStringLiteral("番号が長すぎます。\n英数字 166 文字（漢字・かな 55 文字）までで入力して下さい。")});
    QCOMPARE(p->itemText(IDC_NUMBER), kFirst);
    f.boxes.clear();
    typeInto(*p, IDC_NUMBER, atLimit);
    QVERIFY(f.boxes.boxes.isEmpty());

    f.boxes.answer(IDOK);
    clickButton(*p, IDC_SAVE);
    QCOMPARE(f.boxes.texts(), QStringList{QStringLiteral("No.%1 を、No.%2 に変更して保存しました。").arg(kFirst, atLimit)});
    f.boxes.clear();
    typeInto(*p, IDC_SUBJECT, QStringLiteral("資材発注 追加"));
    clickButton(*p, IDC_SAVE);
    QVERIFY(f.boxes.boxes.isEmpty());
    Document stored;
    QCOMPARE(loadDocument(order(), kYear, atLimit, stored), DocLoadStatus::Loaded);
    QCOMPARE(stored.subject, QStringLiteral("資材発注 追加"));
    QCOMPARE(stored.items.size(), 2);
    QVERIFY(!p->isModified());

    typeInto(*p, IDC_YEAR, QStringLiteral("2026"));
    f.boxes.answer(IDOK, 2);
    clickButton(*p, IDC_SAVE);
    QCOMPARE(f.boxes.captions().value(0), QStringLiteral("注文年度変更保存"));
    QVERIFY(findIndexRow(order(), QStringLiteral("2026"), kFirst));
    QCOMPARE(p->itemText(IDC_NUMBER), kFirst);
    QVERIFY(!QDir(QFileInfo(docIndexFile(order(), kYear)).path()).exists());
}

void TstOrderPage::copyFromAStoredEstimate()
{
    AppFixture f;
    QVERIFY(f.start());
    storeDocument(u'M', QStringLiteral("M25-030101"), [](Document &d) {
        d.taxMode = 1;
        d.honorific = QStringLiteral("御中");
        d.discount = QStringLiteral("-50");
        for (int i = 0; i < 4; ++i)
            d.manage[kConditionSlots[i]] = QStringLiteral("条件%1").arg(i);
        d.manage[kManageMemo] = QStringLiteral("メモ<>二行目");
    });
    CEditorPage *p = typeOrder(f);
    clickButton(*p, IDC_FORM_ACKNOWLEDGE);
    clickButton(*p, IDC_OWN_INFO);
    typeParty(*p, {QStringLiteral("相手先")});
    // 注文書 is the preset source; the estimate is chosen.
    QVERIFY(p->isChecked(IDC_COPY_ORDER));
    clickButton(*p, IDC_COPY_ESTIMATE);
    f.dialogs.expect<CDlgCallList>([](CDlgCallList &d) {
        QCOMPARE(d.rowCount(), 1);
        auto &list = *d.itemAs<CListCtrl>(IDC_CALLLIST_LIST);
        list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        d.pressButton(IDC_CALLLIST_COPY);
    });
    clickButton(*p, IDC_COPY);
    QVERIFY(f.dialogs.mismatches.isEmpty());
    QCOMPARE(p->itemText(IDC_CUSTOMER), QStringLiteral("見積先商事"));
    QCOMPARE(p->itemText(IDC_SUBJECT), QStringLiteral("見積の件名"));
    QCOMPARE(p->itemText(IDC_HONORIFIC), QStringLiteral("御中"));
    QCOMPARE(p->itemText(IDC_DISCOUNT), QStringLiteral("-50"));
    QCOMPARE(p->checkedRadio(IDC_TAX_INCLUDED), 1);
    QCOMPARE(p->items().table()->GetCellText(0, 1), QStringLiteral("棚"));
    // Number, date, form and block stay the order's.
    QCOMPARE(p->itemText(IDC_NUMBER), kFirst);
    QCOMPARE(p->itemText(IDC_DATE), QStringLiteral("03月07日"));
    QCOMPARE(p->checkedRadio(IDC_FORM_ORDER), 1);
    QCOMPARE(p->itemText(IDC_PARTY_BLOCK), QStringLiteral("相手先\r\n"));
    QVERIFY(p->isModified());
    // The conditions and the memo are stored with it.
    f.boxes.answer(IDOK);
    clickButton(*p, IDC_SAVE);
    Document saved;
    QCOMPARE(loadDocument(order(), kYear, kFirst, saved), DocLoadStatus::Loaded);
    QCOMPARE(saved.manage[kConditionSlots[2]], QStringLiteral("条件2"));
    QCOMPARE(saved.manage[kManageMemo], QStringLiteral("メモ<>二行目"));
    QCOMPARE(saved.orderForm, 1);
    QCOMPARE(saved.partyBlock, QStringLiteral("相手先<>"));
}

void TstOrderPage::lockedOrderTakesNoChange_data()
{
    QTest::addColumn<bool>("held");
    QTest::newRow("held by another computer") << true;
    QTest::newRow("submitted") << false;
}

void TstOrderPage::lockedOrderTakesNoChange()
{
    QFETCH(bool, held);
    AppFixture f;
    QVERIFY(f.start());
    CEditorPage *p = typeOrder(f);
    clickButton(*p, IDC_OWN_INFO);
    typeParty(*p, {QStringLiteral("相手先")});
    f.boxes.answer(IDOK);
    clickButton(*p, IDC_SAVE);
    f.boxes.clear();
    LAN_ClearBlock(false);
    if (held) {
        f.holdBlockElsewhere(documentBlockKey(u'O', kYear, kFirst), QStringLiteral("PC2"));
    } else {
        QCOMPARE(rewriteIndexRow(order(), kYear, kFirst,
                                 [](IndexRow &row) {
                                     row.setColumn(kIndexManageColumn + kManageSubmit, QStringLiteral("提出済"));
                                     return true;
                                 },
                                 docIndexTexts(order(), QStringLiteral("test"))),
                 RowChange::Done);
    }
    p->newDocument(false, false);
    QVERIFY(p->readDocument(kYear, kFirst));
    QCOMPARE(p->isHeldElsewhere(), held);
    QCOMPARE(p->isSubmitted(), !held);

    // The form, the switch and the honorific snap back; the block is read-only.
    clickButton(*p, IDC_FORM_ACKNOWLEDGE);
    QCOMPARE(p->checkedRadio(IDC_FORM_ORDER), 0);
    QCOMPARE(p->itemText(IDC_INPUT_GROUP), QStringLiteral("注文書 編集"));
    clickButton(*p, IDC_OWN_INFO);
    QCOMPARE(p->isChecked(IDC_OWN_INFO), 0);
    auto *honorific = p->itemAs<QComboBox>(IDC_HONORIFIC);
    honorific->setFocus();
    press(honorific, Qt::Key_Down);
    QCOMPARE(p->itemText(IDC_HONORIFIC), QStringLiteral("様"));
    auto *block = p->itemAs<QPlainTextEdit>(IDC_PARTY_BLOCK);
    QVERIFY(block->isReadOnly());
    block->setFocus();
    QTest::keyClicks(block, QStringLiteral("xyz"));
    QCOMPARE(p->itemText(IDC_PARTY_BLOCK), QStringLiteral("相手先\r\n"));
    QVERIFY(!p->isModified());
    QVERIFY(f.boxes.boxes.isEmpty());
    if (held) {
        // 管理 opens nothing on an order another computer holds: the busy box says why.
        const auto opened = f.dialogs.dialogs.size();
        QStringList busy;
        expectBusyBox(f.dialogs, busy);
        clickButton(*p, IDC_MANAGE);
        QCOMPARE(busy, (QStringList{QStringLiteral("作業中"), QStringLiteral("PC2")}));
        QCOMPARE(f.dialogs.dialogs.size(), opened + 1);
        QVERIFY(f.dialogs.mismatches.isEmpty());
    } else {
        QVERIFY(!p->isItemEnabled(IDC_SAVE));
        // The subject says it once, and the focus moves on.
        f.boxes.answer(IDOK);
        p->item(IDC_SUBJECT)->setFocus();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(f.boxes.texts(), QStringList{QStringLiteral("提出済み書類は、件名の書き換えが出来ません。")});
        QVERIFY(!p->item(IDC_SUBJECT)->hasFocus());
        for (const auto &seen : std::as_const(f.dialogs.dialogs))
            QVERIFY(seen.className != QStringLiteral("CDlgMsg"));
    }
}

void TstOrderPage::conditionsWhoseSaveFailsStayUnsaved()
{
    AppFixture f;
    QVERIFY(f.start());
    CEditorPage *p = savedOrder(f);
    // 備考欄 on a new order refuses.
    p->newDocument(true, true);
    f.boxes.answer(IDOK);
    clickButton(*p, IDC_REMARKS);
    QCOMPARE(f.boxes.texts(), QStringList{QStringLiteral("書類を保存してから、備考の編集が出来ます。　")});
    f.boxes.clear();
    p->newDocument(false, false);
    QVERIFY(p->readDocument(kYear, kFirst));
    QVERIFY(!p->isModified());

    // The disk refuses the index: the new condition stays a change of the page.
    const DocWriteSeam::Installer failing{[](DocWrite write, const QString &) { return write != DocWrite::IndexFile; }};
    f.dialogs.expect<CDlgMitumoriSub>([](CDlgMitumoriSub &d) {
        d.setItemText(IDC_COND_PAYMENT, QStringLiteral("現金"));
        d.pressButton(IDC_COND_SAVE);
    });
    f.boxes.allowUnscripted();
    clickButton(*p, IDC_CONDITIONS);
    QVERIFY(f.dialogs.mismatches.isEmpty());
    QVERIFY(!f.boxes.texts().isEmpty());   // the failed replace was reported
    QCOMPARE(p->working().manage.value(kConditionSlots[2]), QStringLiteral("現金"));
    QVERIFY(p->isModified());
    f.boxes.clear();
    f.boxes.answer(IDCANCEL);
    QCOMPARE(p->askSave(), 0);
    QCOMPARE(f.boxes.texts(), QStringList{QStringLiteral("注文No C25-030701 は更新されてます、保存しますか？")});
}

void TstOrderPage::pdfPrintsThePartyInPlaceOfTheOwnLines_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("heading");
    QTest::newRow("注文書") << 0 << QStringLiteral("===注文者===========");
    QTest::newRow("注文請書") << 1 << QStringLiteral("===受注者===========");
}

// Saved on the page with own-info off, previewed and exported: the PDF read
// back holds the party's lines under the heading of the form.
void TstOrderPage::pdfPrintsThePartyInPlaceOfTheOwnLines()
{
    QFETCH(int, form);
    QFETCH(QString, heading);
    AppFixture f;
    // The company's own lines, which the party replaces on this order.
    f.writeBaseSettings({{0, QStringLiteral("株式会社サンプル商事")},
                         {1, QStringLiteral("〒150-0001 東京都渋谷区神宮前1-2-3")},
                         {10, QStringLiteral("10")},
                         {28, QStringLiteral("1,0,0,0,0,0,0,0")},
                         {29, QStringLiteral("0,1,2,3,4")},
                         {30, QStringLiteral("1,1,1,1,1")},
                         {31, QStringLiteral("0,0,0,0,0")}});
    QVERIFY(f.start());
    CEditorPage *p = typeOrder(f);
    if (form == 1)
        clickButton(*p, IDC_FORM_ACKNOWLEDGE);
    clickButton(*p, IDC_OWN_INFO);
    typeParty(*p, {QStringLiteral("相手先工業株式会社"), QStringLiteral("〒100-0001 東京都千代田区"), QString(),
                   QStringLiteral("TEL 03-1111-2222")});
    f.boxes.answer(IDOK);
    clickButton(*p, IDC_SAVE);
    f.boxes.clear();

    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("order.pdf"));
    f.dialogs.fileAnswers << path;
    f.dialogs.expect<CDlgPrintViewSNMD>([](CDlgPrintViewSNMD &d) {
        QVERIFY(d.bar()->pressButton(IDC_PREVIEW_PDF));
        d.bar()->pressButton(IDCANCEL);
    });
    f.boxes.answer(IDOK);   // PDF生成完了
    clickButton(*p, IDC_PREVIEW);
    QVERIFY(f.dialogs.mismatches.isEmpty());
    QVERIFY2(f.boxes.captions() == QStringList{QStringLiteral("PDF生成完了")}, qPrintable(f.boxes.texts().join(u'|')));
    const QString text = pdfText(path);
    const qsizetype at = text.indexOf(heading);
    QVERIFY2(at >= 0, qPrintable(text));
    // Its lines in order after the heading (the subject stands beside them).
    qsizetype from = at;
    for (const QString &line : {QStringLiteral("相手先工業株式会社"), QStringLiteral("〒100-0001東京都千代田区"),
                                QStringLiteral("TEL03-1111-2222")}) {
        const qsizetype next = text.indexOf(line, from);
        QVERIFY2(next > from, qPrintable(line + u'\n' + text));
        from = next;
    }
    QVERIFY(!text.contains(QStringLiteral("株式会社サンプル商事")));
    QVERIFY(!text.contains(QStringLiteral("担当")));
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TstOrderPage test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_orderpage.moc"
