// The column tables against the kinds of their layouts: each kind holds the
// fields that lie within its rows, a tail field only where its rows reach
// it, and a table whose field lies beyond a kind's rows is refused naming
// that field and that kind; the text of every field the tables name and of
// every line loses a control character another computer stored.
#include "store/doccolumns.h"

#include "platform/core/cp932.h"

#include <QtTest>

class TstDocColumns : public QObject
{
    Q_OBJECT

private slots:
    void everyKindHoldsTheFieldsOfItsRows();
    void aFieldBeyondTheRowsIsRefusedByName();
    void everyTextAndLineLosesItsControlCharacters();
};

void TstDocColumns::everyKindHoldsTheFieldsOfItsRows()
{
    QCOMPARE(docColumnsProblems(), QStringList());
    // The due date is the invoice's alone: the other kinds of its layout
    // end their rows before it.
    for (const DocKind &kind : docKinds()) {
        const bool invoice = kind.letter == u'S';
        QVERIFY2(bool(docField(kind, {DocField::DueDate})) == invoice, qPrintable(kind.name));
        for (const DocColumnField &f : docFields(kind))
            QVERIFY2(f.place.column < kind.indexColumns, qPrintable(kind.name + u' ' + f.name));
    }
    QCOMPARE(docFields(docKind(u'S')).size(), docColumns(IndexLayout::Document).fields.size());
    QCOMPARE(docFields(docKind(u'N')).size(), docColumns(IndexLayout::Document).fields.size() - 1);
}

void TstDocColumns::aFieldBeyondTheRowsIsRefusedByName()
{
    DocColumns table = docColumns(IndexLayout::Document);
    // A new column 31 that no kind's rows were widened for, and a tail field
    // that even the invoice's rows end before.
    table.fields.append({.field = DocField::Subject, .place = ColumnPlace{.column = 31},
                         .text = &Document::subject, .name = QStringLiteral("新しい欄")});
    table.fields.append({.field = DocField::Subject, .place = ColumnPlace{.column = 40},
                         .text = &Document::subject, .tail = true, .name = QStringLiteral("遠い欄")});
    QCOMPARE(docColumnsProblems(table),
             QStringList({"新しい欄 (column 31) lies beyond the 31 columns of the rows of 請求書 and is no tail field",
                          "新しい欄 (column 31) lies beyond the 30 columns of the rows of 納品書 and is no tail field",
                          "新しい欄 (column 31) lies beyond the 30 columns of the rows of 見積書 and is no tail field",
                          "遠い欄 (column 40) is a tail field that no kind's rows reach"}));
    // Without its mark, the due date would be refused for the kinds whose rows end before it.
    for (DocColumnField &f : table.fields)
        if (f.field == DocField::DueDate)
            f.tail = false;
    QVERIFY(docColumnsProblems(table).contains(
        "支払期限 (column 30) lies beyond the 30 columns of the rows of 見積書 and is no tail field"));
}

// A new document made of stored text: each text field of the kind's table
// and each item cell without the character, named once per field and once
// per line (both rows of an item are its line).
void TstDocColumns::everyTextAndLineLosesItsControlCharacters()
{
    const QChar vt(0x0B), del(0x7F);
    for (const DocKind &kind : docKinds()) {
        Document d = newDocument(kind);
        for (const DocColumnField &f : docFields(kind)) {
            if (!f.isNumber())
                setDocText(d, f, f.name + vt);
        }
        d.items = {{2, {QStringLiteral("机") + vt, QStringLiteral("1")}}, {3, {QStringLiteral("天板") + del}}};
        sjis::ControlsTakenOut taken;
        takeOutControls(d, &taken);
        QVERIFY2(!unstorableField(d), qPrintable(kind.name));
        for (const DocColumnField &f : docFields(kind)) {
            if (f.isNumber())
                continue;
            QCOMPARE(docText(d, f), f.name);
            QVERIFY2(taken.places().contains(f.name + QStringLiteral("　0x0B")), qPrintable(kind.name + u' ' + f.name));
        }
        QCOMPARE(d.items, (QList<DocItemRow>{{2, {QStringLiteral("机"), QStringLiteral("1")}},
                                             {3, {QStringLiteral("天板")}}}));
        QCOMPARE(taken.places().last(), QStringLiteral("明細 2行目　0x0B 0x7F"));
    }
}

QTEST_GUILESS_MAIN(TstDocColumns)
#include "tst_doccolumns.moc"
