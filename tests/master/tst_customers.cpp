// The customer form, the register, the picker and the search dialog on a
// data store of their own, pressed as a user presses them.

#include "master/dlgsearchct.h"
#include "master/dlgselectclient.h"
#include "master/dlgtokuisakiform.h"
#include "master/dlgtokuisakiregist.h"
#include "print/dlgprintviewpost.h"
#include "platform/win/dialogseam.h"
#include "resources/ids/dlgsearchct.h"
#include "resources/ids/dlgselectclient.h"
#include "resources/ids/dlgtokuisakiform.h"
#include "resources/ids/dlgtokuisakiregist.h"
#include "resources/ids/menu277.h"
#include "store/clientfile.h"
#include "store/helper_store.h"
#include "store/lan.h"

#include <QComboBox>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <unicode/ucnv.h>

namespace {

// Builds one row of the customer file through ClientRecord, so the tests never spell out the field
// order. The honorific is 様 in every row, which is also what a new form shows, so a row made here
// can be compared with one the form saved.
QString line(const QString &reading, const QString &name, const QString &address = QString(),
             const QString &address2 = QString())
{
    ClientRecord r;
    r.field(ClientReading) = reading;
    r.field(ClientName) = name;
    r.field(ClientAddress) = address;
    r.field(ClientAddress2) = address2;
    r.field(ClientHonor) = QStringLiteral("様");
    return r.toLine();
}

// Decodes the whole file and splits it at CR LF. The break after the last row would give an empty
// part, which SkipEmptyParts drops; blank rows would vanish the same way, so tests that care about
// exact bytes compare readBytes instead. A file without rows gives an empty list, on which first()
// must not be called.
QStringList storedLines()
{
    return sjis::decode(TestStore::readBytes(getTokuisakiDst())).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// Puts exactly these rows in the file, with Windows line ends. Tests also call it while a dialog
// is open, to play another computer that changed the file behind the dialog's back.
void writeClients(const QStringList &lines)
{
    TestStore::writeBytes(getTokuisakiDst(), TestStore::windowsLines(lines));
}

// Does nothing unless SOLBECK_GRAB_DIR names a folder, so normal runs write no pictures. The
// result of save() is not checked: a picture that cannot be written fails no test.
void grab(QWidget &w, const char *name)
{
    if (const QByteArray dir = qgetenv("SOLBECK_GRAB_DIR"); !dir.isEmpty())
        w.grab().save(QString::fromLocal8Bit(dir) + u'/' + QLatin1String(name) + QStringLiteral(".png"));
}

void select(CListCtrl &list, int row)
{
    // Row -1 stands for all rows, so this clears the old selection first. Without it a second call
    // would add a row to the selection instead of moving it.
    list.SetItemState(-1, 0, LVIS_SELECTED);
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// A press of the mouse on a row, as the user makes it.
void clickRow(CListCtrl &list, int row, Qt::MouseButton button = Qt::LeftButton, bool twice = false)
{
    QRect r;
    // A failed check here returns from this helper only. The calling test is marked as failed but
    // runs on, with no click made.
    QVERIFY(list.GetItemRect(row, &r));
    // Aims 40 pixels in from the row's left edge and at half its height, so the press lands inside
    // the row and not on its border. The event goes to the viewport, since that is the widget of a
    // scroll area that receives the mouse.
    const QPoint at(r.left() + 40, r.center().y());
    if (twice)
        QTest::mouseDClick(list.viewport(), button, {}, at);
    else
        QTest::mouseClick(list.viewport(), button, {}, at);
}

// Sends the focus-out event straight to the field, so its handler has run when this returns, even
// if the test window never became the active one. The real focus does not move.
void leaveField(QWidget *field)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
}

// The refusal for a name that is already registered; %1 takes the name.
const QString kTaken = QStringLiteral("%1 は、存在します！\n同名の登録は出来ません。");

} // namespace

// QTest calls the private slots on one object in the order they are declared. The pause handler is
// a member and so stays installed through all of them, its empty function making each pause return
// at once. Every test that touches customers builds its own TestStore, so none relies on rows left
// by an earlier one.
class CustomersTest : public QObject
{
    Q_OBJECT

    const platform::PauseSeam::Installer m_noPauses{[](int) {}};

private slots:
    void formSavesAndKeepsWhatWasTyped();
    void formClosingAsks();
    void formKeepsBytesItCannotShow();
    void formRefusesControlCharacters_data();
    void formRefusesControlCharacters();
    void formEditTakesOutAStoredControlCharacter();
    void formBlocksTheCustomerBetweenComputers();
    void formOpensTheEnvelope();
    void registerListsSearchesAndDeletes();
    void registerNewEditAndCsv();
    void registerTellsApartNamesThatDifferByAControlCharacter();
    void pickerChoosesOrHandsBackTheTypedName();
    void fileDialogOpensWhereTheUserWorks();
    void searchDialog();
};

void CustomersTest::formSavesAndKeepsWhatWasTyped()
{
    TestStore store;
    writeClients({line(QStringLiteral("ｱｵｷ"), QStringLiteral("青木"))});
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    // The function is only registered here; it runs once the form is open inside DoModal below. It
    // captures by reference, which holds because DoModal returns before the locals go. A check
    // that fails in it leaves the function only, not the test.
    dialogs.expect<CDlgTokuisakiForm>([&](CDlgTokuisakiForm &f) {
        QCOMPARE(f.windowTitle(), QStringLiteral("新規登録"));
        QCOMPARE(f.itemText(IDC_TKFORM_HONOR), QStringLiteral("様"));
        grab(f, "customerform");
        // Enter in a field moves on; the form stays.
        f.setFocusItem(IDC_TKFORM_READING);
        QTest::keyClick(f.item(IDC_TKFORM_READING), Qt::Key_Return);
        QVERIFY(!f.isEnded());
        // Save without a reading, then a name that exists: refused, kept.
        f.setItemText(IDC_TKFORM_NAME, QStringLiteral("青木"));
        // The reading is still empty, which is the first reason to refuse. With the reading filled
        // in, the next press gets as far as the name check and is refused for 青木.
        f.pressButton(IDC_TKFORM_SAVE);
        f.setItemText(IDC_TKFORM_READING, QStringLiteral("ｱｵｷ"));
        f.pressButton(IDC_TKFORM_SAVE);
        QCOMPARE(f.m_bSaved, 0);
        QCOMPARE(f.itemText(IDC_TKFORM_NAME), QStringLiteral("青木"));
        // An 80-byte name is cut to 70 when the field is left.
        f.setItemText(IDC_TKFORM_NAME, QString(40, QChar(u'名')));
        leaveField(f.item(IDC_TKFORM_NAME));
        // 名 takes two bytes in Shift-JIS, so 40 of them are 80 bytes and 35 remain. The limit
        // counts bytes, not characters.
        QCOMPARE(sjis::byteLength(f.itemText(IDC_TKFORM_NAME)), 70);
        f.setItemText(IDC_TKFORM_NAME, QStringLiteral("阿部"));
        f.setItemText(IDC_TKFORM_READING, QStringLiteral("ｱﾍﾞ"));
        // A line break cannot go into the file as it is, because CR LF ends a row. The checks at
        // the end expect it stored as <>, so this text becomes a<>b.
        f.setItemText(IDC_TKFORM_OTHER, QStringLiteral("a\r\nb"));
        f.pressButton(IDC_TKFORM_SAVE);
        QCOMPARE(f.m_bSaved, 1);
        // ｱﾍﾞ sorts behind ｱｵｷ, so the new row goes to index 1, after the one already stored at 0.
        QCOMPARE(f.m_nNewIndex, 1);
        // Nothing changed since: closing asks nothing.
        f.pressButton(IDCANCEL);
    });
    // The answers must be queued before DoModal, since the boxes come up while it runs. Every box
    // is answered with OK, and the list of texts below proves which ones came and in which order.
    boxes.answer(IDOK, 5);
    // A list of empty fields is what makes the form open as 新規登録; filled fields open it as 編 集.
    QStringList record(ClientFieldCount);
    CDlgTokuisakiForm form(&record);
    // Closing after a save still returns IDCANCEL, so the result does not tell whether anything
    // was stored. That is what m_bSaved is for.
    QCOMPARE(form.DoModal(), IDCANCEL);
    QVERIFY(dialogs.mismatches.isEmpty());
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("ヨミガナがありません。"), kTaken.arg(QStringLiteral("青木")),
                                         QStringLiteral("文字数 70バイトで、適当に切り捨てます、\nご了解下さい。"),
                                         QStringLiteral("阿部 を新規に登録しました。")}));
    ClientRecord abe = ClientRecord::fromLine(line(QStringLiteral("ｱﾍﾞ"), QStringLiteral("阿部")));
    abe.field(ClientOther) = QStringLiteral("a<>b");
    QCOMPARE(storedLines(), (QStringList{line(QStringLiteral("ｱｵｷ"), QStringLiteral("青木")), abe.toLine()}));
    // The snapshot keeps the text as the form shows it, with the real line break, not the <> of
    // the file. Closing can therefore tell that nothing changed since the save.
    QCOMPARE(form.m_snapshot.at(ClientOther), QStringLiteral("a\r\nb"));
}

// Runs one edited form through the three answers to the save question. The answer decides whether
// the form stays open, what DoModal returns and whether the file changes.
void CustomersTest::formClosingAsks()
{
    TestStore store;
    const QString aoki = line(QStringLiteral("ｱｵｷ"), QStringLiteral("青木"));
    writeClients({aoki});
    const QString ask = QStringLiteral("内容は更新されてます、保存しますか？");
    struct Case {
        const char *name;
        int answer;         // to the question
        int result;         // of DoModal (-1: still open)
        bool saved;
    };
    const Case cases[] = {{"cancel keeps the form", IDCANCEL, -1, false},
                          {"no closes unsaved", IDNO, IDCANCEL, false},
                          {"yes saves and closes", IDYES, IDOK, true}};
    // All passes share one file, so the case that saves has to come last: once 03-1234 is stored,
    // the cases that expect it to be absent would fail.
    for (const Case &c : cases) {
        ScriptedMessageBoxes boxes;
        // The second answer depends on the case. After Cancel the question comes again and needs
        // No to let the form go; after Yes it is the OK for the box that reports the save.
        boxes.answer(c.answer).answer(c.answer == IDCANCEL ? IDNO : IDOK);
        platform::ScriptedDialogs dialogs;
        dialogs.expect<CDlgTokuisakiForm>([&](CDlgTokuisakiForm &f) {
            QCOMPARE(f.windowTitle(), QStringLiteral("編 集"));
            f.setItemText(IDC_TKFORM_TEL, QStringLiteral("03-1234"));
            f.close();   // the window's close box
            if (c.result == -1) {
                QVERIFY(!f.isEnded());
                QTest::keyClick(&f, Qt::Key_Escape);   // asks again: No
            }
        });
        QStringList record = ClientRecord::fromLine(aoki).fields;
        CDlgTokuisakiForm form(&record);
        // The case marked -1 ends through Escape and the second answer No, which returns IDCANCEL
        // like the plain No.
        QCOMPARE(form.DoModal(), c.result == -1 ? IDCANCEL : c.result);
        QCOMPARE(boxes.texts().value(0), ask);
        QCOMPARE(form.m_bSaved == 1, c.saved);
        QCOMPARE(storedLines().first().contains(QStringLiteral("03-1234")), c.saved);
        // The typed number is in the caller's list in all three cases, also when nothing was
        // saved. The form writes its fields back through the pointer it was given, so a caller
        // must not take a changed list as proof of a save.
        QVERIFY2(record.at(ClientTel) == QStringLiteral("03-1234"), c.name);
    }
}

void CustomersTest::formKeepsBytesItCannotShow()
{
    TestStore store;
    // A stray byte 0xA0 in the address, as a Windows computer may have
    // left it: shown as the mark, written back as the byte.
    const QByteArray stored = sjis::encode(line(QStringLiteral("ｱｵｷ"), QStringLiteral("青木"), QStringLiteral("東京"))
                                               .replace(QStringLiteral("東京"), QStringLiteral("東京@")))
                                  .replace('@', '\xa0') +
                              "\r\n";
    TestStore::writeBytes(getTokuisakiDst(), stored);
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);
    platform::ScriptedDialogs dialogs;
    dialogs.expect<CDlgTokuisakiForm>([&](CDlgTokuisakiForm &f) {
        QCOMPARE(f.itemText(IDC_TKFORM_ADDRESS), QStringLiteral("東京\uFFFD"));
        f.setItemText(IDC_TKFORM_TEL, QStringLiteral("03"));
        f.pressButton(IDC_TKFORM_SAVE);
        f.pressButton(IDCANCEL);
    });
    QStringList lines;
    // Reads the rows through the program's own reader, as the register does, so that the form is
    // handed the row in the shape that still carries the odd byte.
    QCOMPARE(readClientFile(lines, clientFileTexts(ClientFileUse::Register)), SharedRead::Read);
    QStringList record = ClientRecord::fromLine(lines.first()).fields;
    CDlgTokuisakiForm form(&record);
    // Gives the form the row as it was read, beside the split fields. The fields alone show only
    // the mark; the row is what the address is to be written back from.
    form.m_strLine = lines.first();
    form.DoModal();
    QCOMPARE(form.m_bSaved, 1);
    QByteArray expected = stored;
    // Four empty fields lie between the address and 様, and the phone number is the first of them.
    // So 03 goes in after the first tab, and everything else in the file must stay the same byte
    // for byte.
    expected.replace("\xa0\t\t\t\t\t\x97\x6c", "\xa0\t03\t\t\t\t\x97\x6c");
    QCOMPARE(TestStore::readBytes(getTokuisakiDst()), expected);
}

// QTest finds this function by its name with _data at the end, calls it first, and then runs the
// test once for each row added here.
void CustomersTest::formRefusesControlCharacters_data()
{
    QTest::addColumn<QChar>("control");
    // Counts from 0 to 0x1F, jumps to 0x7F and ends at 0x80. That makes 33 values; without tab, CR
    // and LF, which divide fields and rows in the file, 30 rows are left.
    for (char16_t c = 0; c <= 0x7F; c = c == 0x1F ? 0x7F : c + 1) {
        if (c != u'\t' && c != u'\r' && c != u'\n')
            QTest::addRow("0x%02X", unsigned(c)) << QChar(c);
    }
}

// A control character pasted into a customer's name (0x1A ends the file for
// the Windows computers, a NUL cuts the row): the save is refused, saying
// which, and nothing is stored.
void CustomersTest::formRefusesControlCharacters()
{
    QFETCH(QChar, control);
    TestStore store;
    writeClients({line(QStringLiteral("ｱｵｷ"), QStringLiteral("青木"))});
    const QByteArray before = TestStore::readBytes(getTokuisakiDst());
    ScriptedMessageBoxes boxes;
    // OK is for the box that refuses the save. No is for the question on closing, which comes
    // because the typed text is still unsaved.
    boxes.answer(IDOK).answer(IDNO);
    platform::ScriptedDialogs dialogs;
    dialogs.expect<CDlgTokuisakiForm>([&](CDlgTokuisakiForm &f) {
        f.setItemText(IDC_TKFORM_READING, QStringLiteral("ﾔﾏﾀﾞ"));
        auto *name = f.itemAs<QLineEdit>(IDC_TKFORM_NAME);
        QVERIFY(name);
        // Goes through the clipboard and paste(), since setting the text directly would pass by
        // the way a user gets such a character into the field.
        QGuiApplication::clipboard()->setText(QStringLiteral("山田") + control + QStringLiteral("商店"));
        name->setFocus();
        name->paste();
        // Two characters, the control character and two more make five. This proves the control
        // character did reach the field; if the paste had dropped it, the refusal checked below
        // would mean nothing.
        QCOMPARE(name->text().size(), 5);
        f.pressButton(IDC_TKFORM_SAVE);
        QCOMPARE(f.m_bSaved, 0);
        f.pressButton(IDCANCEL);   // 保存しますか？ いいえ
    });
    QStringList record(ClientFieldCount);
    CDlgTokuisakiForm form(&record);
    form.DoModal();
    QVERIFY(dialogs.mismatches.isEmpty());
    QCOMPARE(boxes.texts().value(0), sjis::rejectedMessage(QString(control)));
    QCOMPARE(boxes.texts().size(), 2);
    // Compares bytes, not decoded rows, so that even a changed line end would show.
    QCOMPARE(TestStore::readBytes(getTokuisakiDst()), before);
}

// A field another computer stored with a control character: edited, it
// loses the character with one box naming it that speaks of no paste; a
// field nobody touched goes back as it stands.
void CustomersTest::formEditTakesOutAStoredControlCharacter()
{
    TestStore store;
    ClientRecord stored = ClientRecord::fromLine(line(QStringLiteral("ｱｵｷ"), QStringLiteral("青木"), u"東京\x0B都"_qs));
    // The second control character sits in a field the test never edits. It must still be in the
    // file after the save.
    stored.field(ClientFax) = u"06\x1A"_qs;
    writeClients({stored.toLine()});
    ScriptedMessageBoxes boxes;
    // One OK is for the box about the character taken out, the other for the report of the save.
    // Unlike a pasted character, a stored one does not stop the save.
    boxes.answer(IDOK, 2);
    platform::ScriptedDialogs dialogs;
    dialogs.expect<CDlgTokuisakiForm>([&](CDlgTokuisakiForm &f) {
        // Adds to the shown text instead of replacing it, so the character goes because the field
        // was edited and not because the test typed a clean address.
        f.setItemText(IDC_TKFORM_ADDRESS, f.itemText(IDC_TKFORM_ADDRESS) + QStringLiteral("港区"));
        f.pressButton(IDC_TKFORM_SAVE);
        QCOMPARE(f.m_bSaved, 1);
        f.pressButton(IDCANCEL);   // nothing changed since: closes
    });
    QStringList record = stored.fields;
    CDlgTokuisakiForm form(&record);
    form.m_strLine = stored.toLine();
    form.DoModal();
    QVERIFY(dialogs.mismatches.isEmpty());
    QVERIFY2(boxes.texts().value(0).contains(u"住所　0x0B"_qs) && !boxes.texts().value(0).contains(u"貼り付け"_qs),
             qPrintable(boxes.texts().value(0)));
    QCOMPARE(boxes.texts().size(), 2);
    ClientRecord expected = stored;
    // Only the address differs from the stored row: 東京, 0x0B, 都 plus 港区 becomes 東京都港区. The fax
    // number in the same record keeps its 0x1A.
    expected.field(ClientAddress) = QStringLiteral("東京都港区");
    QCOMPARE(storedLines(), QStringList{expected.toLine()});
}

// Plays two computers in one process: the form of PC1 stays open while a second form for the same
// customer is opened as PC2 from inside the first one's script.
void CustomersTest::formBlocksTheCustomerBetweenComputers()
{
    TestStore store(QStringLiteral("PC1"));
    const QString aoki = line(QStringLiteral("ｱｵｷ"), QStringLiteral("青木"));
    writeClients({aoki});
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    QString otherCaption;
    bool otherEditable = true;
    dialogs.expect<CDlgTokuisakiForm>([&](CDlgTokuisakiForm &f) {
        QVERIFY(f.isEditable());
        store.becomeComputer(QStringLiteral("PC2"));
        // Registered only now, while the first form is already open, so it is met by the second
        // form.
        dialogs.expect<CDlgTokuisakiForm>([&](CDlgTokuisakiForm &g) {
            otherEditable = g.isEditable();
            otherCaption = g.windowTitle();
            // Read-only: saving does nothing, closing never asks.
            g.setItemText(IDC_TKFORM_TEL, QStringLiteral("9"));
            g.pressButton(IDC_TKFORM_SAVE);
            g.pressButton(IDCANCEL);
        });
        QStringList again = ClientRecord::fromLine(aoki).fields;
        CDlgTokuisakiForm(&again).DoModal();
        // The identity has to be PC1 again before the first form closes, because the block was
        // taken under that name and belongs to it.
        store.becomeComputer(QStringLiteral("PC1"));
        f.pressButton(IDCANCEL);
    });
    QStringList record = ClientRecord::fromLine(aoki).fields;
    // The form is a temporary, so it is gone at the end of this statement. The check of the block
    // below depends on that.
    CDlgTokuisakiForm(&record).DoModal();
    QVERIFY(!otherEditable);
    QCOMPARE(otherCaption, QStringLiteral("/// ブロック制御作動  編集者 PC1"));
    // No answers were scripted, so an empty list proves that the read-only form closed without a
    // question although its phone field had been changed.
    QVERIFY(boxes.boxes.isEmpty());
    // The block went with the form.
    QString holder;
    // Taking the block succeeds only if nobody holds it any more. The check thereby takes it
    // itself, so it has to be handed back on the next line.
    QVERIFY(LAN_BlockIn(QStringLiteral("青木"), &holder));
    LAN_BlockOut(QStringLiteral("青木"), true);
}

// 封筒印刷 hands the envelope preview the customer as the form shows it, with
// 書類在中 as no kind's mark; a form another computer holds prints too.
void CustomersTest::formOpensTheEnvelope()
{
    TestStore store(QStringLiteral("PC1"));
    const QString aoki = line(QStringLiteral("ｱｵｷ"), QStringLiteral("青木"), QStringLiteral("東京都"), QStringLiteral("港区1"));
    writeClients({aoki});
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    QList<EnvelopeRequest> asked;
    LAN_BlockIn(QStringLiteral("青木"), nullptr);   // held: the form opens read-only
    store.becomeComputer(QStringLiteral("PC2"));
    dialogs.expect<CDlgTokuisakiForm>([&](CDlgTokuisakiForm &f) {
        QVERIFY(!f.isEditable());
        QVERIFY(f.isItemEnabled(IDC_TKFORM_ENVELOPE));
        dialogs.expect<CDlgPrintViewPost>([&](CDlgPrintViewPost &preview) {
            // Keeps the request as a copy, because the preview ends on the next line and the
            // checks run after both dialogs have closed.
            asked << preview;
            preview.EndDialog(IDCANCEL);
        });
        // The preview is modal, so it opens, runs its script and ends within this press. The form
        // is still there to be closed afterwards.
        QVERIFY(f.pressButton(IDC_TKFORM_ENVELOPE));
        f.pressButton(IDCANCEL);
    });
    QStringList record = ClientRecord::fromLine(aoki).fields;
    CDlgTokuisakiForm(&record).DoModal();
    QVERIFY(dialogs.mismatches.isEmpty());
    QCOMPARE(asked.size(), 1);
    const QStringList fields = ClientRecord::fromLine(aoki).fields;
    // The envelope has its own order: postcode, first address line, name, honorific and then the
    // second address line. The postcode is empty here but keeps its place.
    QCOMPARE(asked.first().address, (QStringList{fields.at(ClientPostcode), QStringLiteral("東京都"), QStringLiteral("青木"),
                                                 QStringLiteral("様"), QStringLiteral("港区1")}));
    QCOMPARE(asked.first().mark, kEnclosureDocuments);
    QVERIFY(boxes.boxes.isEmpty());
}

void CustomersTest::registerListsSearchesAndDeletes()
{
    TestStore store;
    const QStringList lines{line(QStringLiteral("ｱｵｷ"), QStringLiteral("青木"), QStringLiteral("東京都"), QStringLiteral("港区1")),
                            line(QStringLiteral("ｲﾄｳ"), QStringLiteral("伊藤"), QStringLiteral("大阪府")),
                            line(QStringLiteral("ｲﾄｳﾀﾞ"), QStringLiteral("伊藤田"))};
    writeClients(lines);
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    dialogs.expect<CDlgTokuisakiRegist>([&](CDlgTokuisakiRegist &d) {
        CListCtrl &list = *d.list();
        QCOMPARE(list.GetItemCount(), 3);
        QCOMPARE(list.GetItemText(0, 5), QStringLiteral("港区1"));
        QCOMPARE(d.itemText(IDC_TKREG_STATUS), QStringLiteral("全表示  登録総数：3件"));
        // The button to show all rows is off while nothing is filtered; it comes on below once a
        // search has cut the list.
        QVERIFY(!d.isItemEnabled(IDC_TKREG_SHOWALL));
        grab(d, "register");
        // Search: address line 2 alone, exact readings, then contained.
        d.m_nSearchField = ClientAddress;
        d.m_strSearchText = QStringLiteral("港区");
        QCOMPARE(d.searchClient(), 1);
        d.m_nSearchField = ClientReading;
        d.m_strSearchText = QStringLiteral("ｲﾄｳ");
        d.m_bExact = 1;
        // ｲﾄｳ is also the beginning of ｲﾄｳﾀﾞ. The exact search finds 伊藤 alone, and the same text
        // without the exact flag finds both rows.
        QCOMPARE(d.searchClient(), 1);
        QCOMPARE(d.itemText(IDC_TKREG_STATUS), QStringLiteral("検索表示（完全一致） フリガナ-> ｲﾄｳ  1件"));
        d.m_bExact = 0;
        QCOMPARE(d.searchClient(), 2);
        QVERIFY(d.isItemEnabled(IDC_TKREG_SHOWALL));
        // The rows chosen below are counted in the full list, so the search has to be undone
        // first.
        d.pressButton(IDC_TKREG_SHOWALL);
        QCOMPARE(list.GetItemCount(), 3);

        // Delete through the context menu; the answer No keeps it.
        select(list, 1);
        // Each right click uses up one menu answer, and each deletion it starts uses up one box
        // answer: the first click ends in No, the second in Yes.
        dialogs.menuAnswers << ID_LIST_MENU_DELETE << ID_LIST_MENU_DELETE;
        boxes.answer(IDNO).answer(IDYES);
        clickRow(list, 1, Qt::RightButton);
        QCOMPARE(list.GetItemCount(), 3);
        select(list, 1);
        clickRow(list, 1, Qt::RightButton);
        QCOMPARE(list.GetItemCount(), 2);
        QCOMPARE(d.itemText(IDC_TKREG_STATUS), QStringLiteral("全表示  登録総数：2件"));
        QCOMPARE(storedLines(), (QStringList{lines.at(0), lines.at(2)}));
        // Another computer deleted the next one meanwhile.
        writeClients({lines.at(0)});
        // The list still shows 伊藤田 in row 1 although the file no longer has it. The user confirms
        // the deletion as usual, and only then does the register notice and say 削除済み, which needs
        // the second answer.
        select(list, 1);
        boxes.answer(IDYES).answer(IDOK);
        d.pressButton(IDC_TKREG_DELETE);
        QCOMPARE(boxes.captions().last(), QStringLiteral("削除済み"));
        QCOMPARE(boxes.texts().last(), QStringLiteral("’伊藤田’ は、削除済みです。　"));
        // Enter neither closes nor changes anything; Esc closes.
        QTest::keyClick(&list, Qt::Key_Return);
        QVERIFY(!d.isEnded());
        QTest::keyClick(&list, Qt::Key_Escape);
    });
    CDlgTokuisakiRegist dlg;
    QCOMPARE(dlg.DoModal(), IDCANCEL);
    QVERIFY(dialogs.mismatches.isEmpty());
}

void CustomersTest::registerNewEditAndCsv()
{
    TestStore store;
    const QString aoki = line(QStringLiteral("ｱｵｷ"), QStringLiteral("青木"));
    const QString ueno = line(QStringLiteral("ｳｴﾉ"), QStringLiteral("上野\"本店\""));
    writeClients({aoki, ueno});
    ScriptedMessageBoxes boxes;
    // This test does not care about the boxes that report each save, so none are scripted. Their
    // texts are still recorded, and the last one is checked at the end.
    boxes.allowUnscripted();
    platform::ScriptedDialogs dialogs;
    const QString csv = store.path(QStringLiteral("得意先.csv"));
    dialogs.expect<CDlgTokuisakiRegist>([&](CDlgTokuisakiRegist &d) {
        CListCtrl &list = *d.list();
        // A new customer lands at its reading's place.
        dialogs.expect<CDlgTokuisakiForm>([&](CDlgTokuisakiForm &f) {
            f.setItemText(IDC_TKFORM_READING, QStringLiteral("ｲﾄｳ"));
            f.setItemText(IDC_TKFORM_NAME, QStringLiteral("伊藤"));
            f.pressButton(IDC_TKFORM_SAVE);
            f.pressButton(IDCANCEL);
        });
        d.pressButton(IDC_TKREG_NEW);
        QCOMPARE(list.GetItemCount(), 3);
        // ｲﾄｳ belongs between ｱｵｷ and ｳｴﾉ, so the new customer is in the middle row and not at the
        // end.
        QCOMPARE(list.GetItemText(1, 2), QStringLiteral("伊藤"));
        QCOMPARE(d.itemText(IDC_TKREG_STATUS), QStringLiteral("全表示  登録総数：3件"));
        // A changed reading moves the row (a double click edits).
        select(list, 0);
        dialogs.expect<CDlgTokuisakiForm>([&](CDlgTokuisakiForm &f) {
            // ｴｸﾞﾁ sorts behind ｳｴﾉ, so 青木 moves from row 0 to row 2.
            f.setItemText(IDC_TKFORM_READING, QStringLiteral("ｴｸﾞﾁ"));
            f.pressButton(IDC_TKFORM_SAVE);
            f.pressButton(IDCANCEL);
        });
        clickRow(list, 0, Qt::LeftButton, true);
        QCOMPARE(list.GetItemText(2, 2), QStringLiteral("青木"));
        // The list and the file have to agree row by row after the move, since the register works
        // on the stored rows behind the ones it shows.
        QCOMPARE(d.rowLines(), storedLines());

        // CSV of a search result: only its rows.
        dialogs.expect<CDlgSearchCt>([](CDlgSearchCt &s) {
            // The second argument counts within the group of buttons that begins with the reading:
            // 0 would be the reading, 1 is the name. The field checked after the search confirms
            // it.
            s.checkRadio(IDC_SEARCHCT_READING, 1);
            s.setItemText(IDC_SEARCHCT_TEXT, QStringLiteral("上野"));
            s.pressButton(IDOK);
        });
        d.pressButton(IDC_TKREG_SEARCH);
        QCOMPARE(list.GetItemCount(), 1);
        QCOMPARE(d.m_nSearchField, int(ClientName));
        dialogs.fileAnswers << csv;
        d.pressButton(IDC_TKREG_CSV);
        d.pressButton(IDCANCEL);
    });
    CDlgTokuisakiRegist().DoModal();
    QVERIFY(dialogs.mismatches.isEmpty());
    QCOMPARE(dialogs.fileRequests.value(0).filter, QStringLiteral("CSV File(*.csv)|*.csv||"));
    QCOMPARE(boxes.texts().last(), QStringLiteral("=====  完了 =====\n得意先数 1件の、CSVファイルを生成しました。　"));
    // Read back through ICU's own Shift-JIS decoder.
    const QByteArray bytes = TestStore::readBytes(csv);
    UErrorCode status = U_ZERO_ERROR;
    UConverter *conv = ucnv_open("windows-31j", &status);
    QVERIFY(U_SUCCESS(status));
    // A Shift-JIS character of one or two bytes becomes one UTF-16 unit, so the byte count is
    // always room enough; the extra unit is for the closing NUL.
    QList<UChar> out(bytes.size() + 1);
    const int32_t n = ucnv_toUChars(conv, out.data(), int32_t(out.size()), bytes.constData(), int32_t(bytes.size()), &status);
    // Closed before the status is checked, because a failed QVERIFY returns at once and would
    // leave the converter open.
    ucnv_close(conv);
    QVERIFY(U_SUCCESS(status));
    // Every value is quoted and followed by a comma, the last one too. A quote inside a value is
    // doubled, so 上野"本店" is written as "上野""本店""". The honorific is not exported.
    QCOMPARE(QString(reinterpret_cast<const QChar *>(out.constData()), n),
             QStringLiteral("\"よみがな\",\"得意先名\",\"郵便番号\",\"住所\",\"住所\",\"電話番号\",\"FAX\",\"メール\",\r\n"
                            "\"ｳｴﾉ\",\"上野\"\"本店\"\"\",\"\",\"\",\"\",\"\",\"\",\"\",\r\n"));
}

// A Windows computer registered 「山田<0x0B>商店」 beside 「山田商店」: its row
// edits and deletes that customer only, and the boxes name it as the list
// shows it.
void CustomersTest::registerTellsApartNamesThatDifferByAControlCharacter()
{
    TestStore store;
    const QString withVt = line(QStringLiteral("ﾔﾏﾀﾞ"), u"山田\x0B商店"_qs);
    const QString plain = line(QStringLiteral("ﾔﾏﾀﾞ"), QStringLiteral("山田商店"));
    // Both rows look alike in the list and have the same reading. Only the stored row tells them
    // apart, so a search by the shown name could hit the wrong one.
    writeClients({withVt, plain});
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    dialogs.expect<CDlgTokuisakiRegist>([&](CDlgTokuisakiRegist &d) {
        CListCtrl &list = *d.list();
        select(list, 0);
        dialogs.expect<CDlgTokuisakiForm>([&](CDlgTokuisakiForm &f) {
            f.setItemText(IDC_TKFORM_TEL, QStringLiteral("03-1111"));
            f.pressButton(IDC_TKFORM_SAVE);
            QCOMPARE(f.m_bSaved, 1);
            f.pressButton(IDCANCEL);
        });
        boxes.answer(IDOK);
        d.pressButton(IDC_TKREG_EDIT);
        // The name was not edited, so the expected row keeps its 0x0B; just the phone number is
        // new.
        ClientRecord edited = ClientRecord::fromLine(withVt);
        edited.field(ClientTel) = QStringLiteral("03-1111");
        QCOMPARE(storedLines(), (QStringList{edited.toLine(), plain}));
        select(list, 0);
        boxes.answer(IDYES);
        d.pressButton(IDC_TKREG_DELETE);
        d.pressButton(IDCANCEL);
    });
    CDlgTokuisakiRegist().DoModal();
    QVERIFY(dialogs.mismatches.isEmpty());
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("山田商店  の内容を更新しました。"),
                                         QStringLiteral("’山田商店’ を削除しますか？")}));
    // Deleting row 0 must leave the customer with the plain name, whose row is checked to the
    // byte.
    QCOMPARE(TestStore::readBytes(getTokuisakiDst()), TestStore::windowsLines({plain}));
}

void CustomersTest::pickerChoosesOrHandsBackTheTypedName()
{
    TestStore store;
    writeClients({line(QStringLiteral("アオキアオキ"), QStringLiteral("青木")),
                  line(QStringLiteral("ｲﾄｳ"), QStringLiteral("伊藤")).replace(QStringLiteral("様"), QStringLiteral("御中"))});
    ScriptedMessageBoxes boxes;
    struct Run {
        int result;
        QString name, honor;
    };
    // Runs one picker from opening to closing and returns what a caller would read from it. The
    // dialogs are new for each call, but the boxes are shared by the whole test, so they are
    // cleared between the parts that count them.
    auto run = [](const std::function<void(CDlgSelectClient &)> &act,
                  const QString &given = QStringLiteral("元の名前")) {
        platform::ScriptedDialogs dialogs;
        dialogs.expect<CDlgSelectClient>(act);
        CDlgSelectClient dlg;
        dlg.m_nPosX = 100;
        dlg.m_nPosY = 100;
        dlg.m_nPosDy = 20;
        dlg.m_strClient = given;
        const int result = dlg.DoModal();
        return Run{result, dlg.m_strClient, dlg.m_strHonor};
    };
    Run r = run([](CDlgSelectClient &d) {
        QCOMPARE(d.list()->GetItemCount(), 2);
        // The reading is six full-width characters, twelve bytes. The column shows ten, which is
        // five characters.
        QCOMPARE(d.list()->GetItemText(0, 1), QStringLiteral("アオキアオ"));   // ten bytes
        grab(d, "picker");
        select(*d.list(), 1);
        // A single click on the selected row is enough to choose it; no button is pressed.
        clickRow(*d.list(), 1);
    });
    QCOMPARE(r.result, IDOK);
    QCOMPARE(r.name, QStringLiteral("伊藤"));
    QCOMPARE(r.honor, QStringLiteral("御中"));

    // Enter without a selected row closes with the name typed.
    r = run([](CDlgSelectClient &d) {
        d.setItemText(IDC_SELCLIENT_NAME, QStringLiteral("新しい客"));
        QTest::keyClick(d.item(IDC_SELCLIENT_NAME), Qt::Key_Return);
    });
    // The typed name comes back together with IDCANCEL, and without an honorific. A caller has to
    // take the name whatever the result is; IDOK only says that a registered customer was chosen.
    QCOMPARE(r.result, IDCANCEL);
    QCOMPARE(r.name, QStringLiteral("新しい客"));
    QCOMPARE(r.honor, QString());

    // Delete in the name field edits it; elsewhere it closes. A search that
    // finds nothing leaves an empty list with 全表示.
    r = run([](CDlgSelectClient &d) {
        // ｳ is the end of the reading ｲﾄｳ and still finds nothing, while ｲ below finds that row:
        // the reading is matched from its beginning here, even when the search is not exact.
        QCOMPARE(d.searchClient(ClientReading, QStringLiteral("ｳ"), false), 0);
        QVERIFY(d.isItemEnabled(IDC_SELCLIENT_ALL));
        QCOMPARE(d.searchClient(ClientReading, QStringLiteral("ｲ"), false), 1);
        d.setFocusItem(IDC_SELCLIENT_NAME);
        QTest::keyClick(d.item(IDC_SELCLIENT_NAME), Qt::Key_Delete);
        QVERIFY(!d.isEnded());
        d.list()->setFocus();
        QTest::keyClick(d.list(), Qt::Key_Delete);
    });
    QCOMPARE(r.result, IDCANCEL);
    QCOMPARE(r.name, QStringLiteral("元の名前"));
    QVERIFY(boxes.boxes.isEmpty());

    // A typed name is cut as the customer form cuts it (70 bytes), so that
    // it can be registered as it stands in the document.
    boxes.answer(IDOK);
    r = run([](CDlgSelectClient &d) {
        // 36 characters are 72 bytes, one character over the limit, so 35 come back.
        d.setItemText(IDC_SELCLIENT_NAME, QString(36, QChar(u'長')));
        QTest::keyClick(d.item(IDC_SELCLIENT_NAME), Qt::Key_Return);
    });
    QCOMPARE(r.name, QString(35, QChar(u'長')));
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("文字数 70バイトで、適当に切り捨てます、\nご了解下さい。")});

    // A control character pasted into the name is taken out with the box
    // every field gives: the name goes into the document's field as it is.
    boxes.clear();
    boxes.answer(IDOK);
    r = run([](CDlgSelectClient &d) {
        d.setItemText(IDC_SELCLIENT_NAME, QStringLiteral("山田\x0B商店"));
        QTest::keyClick(d.item(IDC_SELCLIENT_NAME), Qt::Key_Return);
    });
    QCOMPARE(r.name, QStringLiteral("山田商店"));
    QCOMPARE(boxes.texts(), QStringList{sjis::rejectedMessage(QStringLiteral("\x0B"))});

    // A name given as another program stored it goes back as it came; edited
    // here, its control character goes with one box that names the name and
    // speaks of no paste.
    boxes.clear();
    const QString stored = u"山田\x0B商店"_qs;
    // Enter is pressed without touching the text, so the given name returns with its 0x0B and no
    // box comes up.
    r = run([](CDlgSelectClient &d) { QTest::keyClick(d.item(IDC_SELCLIENT_NAME), Qt::Key_Return); }, stored);
    QCOMPARE(r.name, stored);
    QVERIFY(boxes.boxes.isEmpty());
    boxes.answer(IDOK);
    r = run(
        [](CDlgSelectClient &d) {
            d.setItemText(IDC_SELCLIENT_NAME, u"山田\x0B商店本店"_qs);
            QTest::keyClick(d.item(IDC_SELCLIENT_NAME), Qt::Key_Return);
        },
        stored);
    QCOMPARE(r.name, u"山田商店本店"_qs);
    // Builds the expected text with the same class that collects removed characters by field, so
    // the test checks the field name and the character and not a copied sentence.
    sjis::ControlsTakenOut taken;
    taken.take(u"得意先名"_qs, u"\x0B"_qs);
    QCOMPARE(boxes.texts(), QStringList{taken.message()});

    // A registered customer another program stored with one is offered
    // without it, as the other pickers offer their lines: the document's
    // field gets a name it can store.
    writeClients({line(QStringLiteral("ﾔﾏﾀﾞ"), u"山田\x0B商店"_qs)});
    boxes.clear();
    r = run([](CDlgSelectClient &d) {
        select(*d.list(), 0);
        clickRow(*d.list(), 0);
    });
    QCOMPARE(r.result, IDOK);
    QCOMPARE(r.name, u"山田商店"_qs);
    QVERIFY(boxes.boxes.isEmpty());
}

// The CSV file dialog opens in the documents folder, then where a file was
// last chosen: never in the program's working folder.
void CustomersTest::fileDialogOpensWhereTheUserWorks()
{
    TestStore store;
    writeClients({line(QStringLiteral("ｱｵｷ"), QStringLiteral("青木"))});
    const QString chosen = store.path(QStringLiteral("出力"));
    // The folder has to exist before the first CSV file can be written into it.
    QVERIFY(QDir().mkpath(chosen));
    ScriptedMessageBoxes boxes;
    boxes.allowUnscripted();
    platform::ScriptedDialogs dialogs;
    // One answer serves the first press. Of the second press only the request matters, because it
    // records the folder the dialog would open in.
    dialogs.fileAnswers << chosen + QStringLiteral("/得意先.csv");
    dialogs.expect<CDlgTokuisakiRegist>([](CDlgTokuisakiRegist &d) {
        d.pressButton(IDC_TKREG_CSV);
        d.pressButton(IDC_TKREG_CSV);
        d.pressButton(IDCANCEL);
    });
    CDlgTokuisakiRegist().DoModal();
    QCOMPARE(dialogs.fileRequests.size(), 2);
    QCOMPARE(dialogs.fileRequests[0].folder, platform::documentsFolder());
    // The check above would also pass if the documents folder happened to be the working folder,
    // so the two are compared as well.
    QVERIFY(dialogs.fileRequests[0].folder != QDir::currentPath());
    QCOMPARE(dialogs.fileRequests[1].folder, chosen);
}

void CustomersTest::searchDialog()
{
    // The search dialog only hands back what was entered, so it needs neither a customer file nor
    // scripted boxes.
    platform::ScriptedDialogs dialogs;
    dialogs.expect<CDlgSearchCt>([](CDlgSearchCt &d) {
        QCOMPARE(d.itemText(IDC_SEARCHCT_LABEL), QStringLiteral("住所 から検索"));
        d.setItemText(IDC_SEARCHCT_TEXT, QStringLiteral("港"));
        d.pressButton(IDC_SEARCHCT_OTHER);
        QCOMPARE(d.itemText(IDC_SEARCHCT_LABEL), QStringLiteral("その他 から検索"));
        // Changing the field to search keeps the text already typed.
        QCOMPARE(d.itemText(IDC_SEARCHCT_TEXT), QStringLiteral("港"));
        d.pressButton(IDC_SEARCHCT_EXACT);
        d.pressButton(IDOK);
    });
    // Registered second, so it is met by the second dialog below.
    dialogs.expect<CDlgSearchCt>([](CDlgSearchCt &d) {
        d.setItemText(IDC_SEARCHCT_TEXT, QStringLiteral("x"));
        QTest::keyClick(d.item(IDC_SEARCHCT_TEXT), Qt::Key_Escape);
    });
    CDlgSearchCt dlg;
    // Item 2 opens the dialog on the address. Pressing the button for その他 makes it 3, which the
    // caller reads back after OK.
    dlg.m_nItem = 2;
    QCOMPARE(dlg.DoModal(), IDOK);
    QCOMPARE(dlg.m_nItem, 3);
    QCOMPARE(dlg.m_strText, QStringLiteral("港"));
    QCOMPARE(dlg.m_bExact, 1);
    CDlgSearchCt again;
    again.m_strText = QStringLiteral("keep");
    QCOMPARE(again.DoModal(), IDCANCEL);
}

// Makes the main function with a QApplication, which the widgets need, and runs the slots. The
// class is declared in a source file, so its moc output has to be included after it.
QTEST_MAIN(CustomersTest)
#include "tst_customers.moc"
