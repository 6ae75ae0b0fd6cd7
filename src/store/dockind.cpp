/*
 * Holds one constant table with a row per document kind and the lookups that find a row by a
 * letter, a worker-list mode or a start page value. The lookups scan the table in order and hand
 * out pointers or references into it, so callers share the same rows and never own them. A row's
 * position also carries meaning: docKindIndex derives it from the row's address, and perKind uses
 * it to index tables laid out by callers. The DocKind methods defined here work from the row's own
 * texts, where an empty text selects a different rule.
 */
#include "dockind.h"

#include "store/basesettings.h"

#include <array>

namespace {

// Differs from the text below only by its two leading spaces; the invoice row alone uses it.
const QString kYearFail2 = QStringLiteral("  年度データフォルダが生成できません。");
// Both texts must stand above kKinds, which copies them: objects of one file are initialised in
// the order of their definition.
const QString kYearFail1 = QStringLiteral(" 年度データフォルダが生成できません。");

// The statement's one-line items: 720 pairs (Yoko1 714), no page adds rows.
constexpr std::array<LineItemLayout, 3> kStatementItemLayouts{{{720, 24, 0}, {720, 16, 0}, {714, 21, 0}}};

// The row order must match docKinds() and every table read through perKind, so moving a row shifts
// their entries. The three letters of a row can differ: statements are D but have job mode E, and
// orders are O but number with C. Members left out take their defaults, so receipts get zero item
// layouts and only invoices track payment. Designated initialisers must follow the member order of
// DocKind.
const std::array<DocKind, kDocKindCount> kKinds = {{
    {.letter = u'S', .numberLetter = u'S', .jobMode = u'S',
     .folder = QStringLiteral("Seikyu"), .indexName = QStringLiteral("Sk.inx"), .itemExt = QStringLiteral(".sk"),
     .yearFolderFail = kYearFail2, .folderLabel = QStringLiteral("請求"),
     .name = QStringLiteral("請求書"), .askPrefix = QStringLiteral("請求No "),
     .saveCaption = QStringLiteral("請求書の保存"),
     .hasLineItems = true, .hasTax = true, .hasConditions = false, .itemLayouts = kDocumentItemLayouts,
     .layout = IndexLayout::Document, .indexColumns = 31, .orderColumn = 3,
     .settingsList = 2, .taxModeLine = BaseTaxModeSD, .takesDateNotation = false, .startPageChoice = 0,
     .coverKey = QStringLiteral("TchkS"), .sealKey = QStringLiteral("Sk"), .coverSealKey = QStringLiteral("Skt"),
     .printSettings = QStringLiteral("printS.pos"), .coverPrintSettings = QStringLiteral("printTS.pos"),
     .subjectList = QStringLiteral("Kenmei.dst"), .subjectBlock = QStringLiteral("FKIS"),
     .remarksFile = QStringLiteral("ContSk.dst"), .tracksPayment = true},
    {.letter = u'N', .numberLetter = u'N', .jobMode = u'N',
     .folder = QStringLiteral("Nohin"), .indexName = QStringLiteral("Nh.inx"), .itemExt = QStringLiteral(".nh"),
     .yearFolderFail = kYearFail1, .folderLabel = QStringLiteral("納品"),
     .name = QStringLiteral("納品書"), .askPrefix = QStringLiteral("納品No "),
     .saveCaption = QStringLiteral("納品書の保存"),
     .hasLineItems = true, .hasTax = true, .hasConditions = false, .itemLayouts = kDocumentItemLayouts,
     .layout = IndexLayout::Document, .indexColumns = 30, .orderColumn = 3,
     .settingsList = 1, .taxModeLine = BaseTaxModeMNO, .takesDateNotation = false, .startPageChoice = 1,
     .coverKey = QStringLiteral("TchkN"), .sealKey = QStringLiteral("Nt"), .coverSealKey = QStringLiteral("Ntt"),
     .printSettings = QStringLiteral("printN.pos"), .coverPrintSettings = QStringLiteral("printTN.pos"),
     .subjectList = QStringLiteral("KenmeiN.dst"), .subjectBlock = QStringLiteral("FKIN"),
     .remarksFile = QStringLiteral("ContNh.dst")},
    {.letter = u'M', .numberLetter = u'M', .jobMode = u'M',
     .folder = QStringLiteral("Mitumori"), .indexName = QStringLiteral("Mt.inx"), .itemExt = QStringLiteral(".mt"),
     .yearFolderFail = kYearFail1, .folderLabel = QStringLiteral("見積り"),
     .name = QStringLiteral("見積書"), .askPrefix = QStringLiteral("見積No "),
     .saveCaption = QStringLiteral("見積書の保存"),
     .hasLineItems = true, .hasTax = true, .hasConditions = true, .itemLayouts = kDocumentItemLayouts,
     .layout = IndexLayout::Document, .indexColumns = 30, .orderColumn = 3,
     .settingsList = 0, .taxModeLine = BaseTaxModeMNO, .takesDateNotation = false, .startPageChoice = 2,
     .coverKey = QStringLiteral("TchkM"), .sealKey = QStringLiteral("Mt"), .coverSealKey = QStringLiteral("Mtt"),
     .printSettings = QStringLiteral("printM.pos"), .coverPrintSettings = QStringLiteral("printTM.pos"),
     .subjectList = QStringLiteral("KenmeiM.dst"), .subjectBlock = QStringLiteral("FKIM"),
     .remarksFile = QStringLiteral("ContMt.dst")},
    // The statement's rows order by their reference (column 2).
    {.letter = u'D', .numberLetter = u'D', .jobMode = u'E',
     .folder = QStringLiteral("Detail"), .indexName = QStringLiteral("De.inx"), .itemExt = QStringLiteral(".de"),
     .yearFolderFail = kYearFail1, .folderLabel = QStringLiteral("明細"),
     .name = QStringLiteral("明細書"), .askPrefix = QString(), .saveCaption = QStringLiteral("明細書の保存"),
     .hasLineItems = true, .hasTax = false, .hasConditions = false, .itemLayouts = kStatementItemLayouts,
     .layout = IndexLayout::Detail, .indexColumns = 15, .orderColumn = 2,
     .settingsList = 3, .taxModeLine = BaseTaxModeSD, .takesDateNotation = false, .startPageChoice = 3,
     .coverKey = QString(), .sealKey = QString(), .coverSealKey = QString(),
     .printSettings = QString(), .coverPrintSettings = QString(),
     .subjectList = QStringLiteral("KenDe.dst"), .subjectBlock = QString(), .remarksFile = QString()},
    // Receipts: no item file, their year indexes "Re%1.inx" directly in the kind folder.
    {.letter = u'R', .numberLetter = u'R', .jobMode = u'R',
     .folder = QStringLiteral("Receipt"), .indexName = QStringLiteral("Re%1.inx"), .itemExt = QString(),
     .yearFolderFail = QString(), .folderLabel = QStringLiteral("領収"),
     .name = QStringLiteral("領収書"), .askPrefix = QStringLiteral("領収No "),
     .saveCaption = QStringLiteral("領収書の保存"),
     .hasLineItems = false, .hasTax = true, .hasConditions = false,
     .layout = IndexLayout::Receipt, .indexColumns = 15, .orderColumn = 3,
     .settingsList = -1, .taxModeLine = -1, .takesDateNotation = true, .startPageChoice = -1,
     .coverKey = QString(), .sealKey = QString(), .coverSealKey = QString(),
     .printSettings = QStringLiteral("receipt.pos"), .coverPrintSettings = QString(),
     .subjectList = QStringLiteral("KenmeiR.dst"), .subjectBlock = QStringLiteral("FKIR"),
     .remarksFile = QString(),
     .submittedPrefix = QStringLiteral("提出済")},
    // Orders number with the letter C.
    {.letter = u'O', .numberLetter = u'C', .jobMode = u'O',
     .folder = QStringLiteral("Order"), .indexName = QStringLiteral("Od.inx"), .itemExt = QStringLiteral(".od"),
     .yearFolderFail = kYearFail1, .folderLabel = QStringLiteral("注文書"),
     .name = QStringLiteral("注文書"), .askPrefix = QStringLiteral("注文No "),
     .saveCaption = QStringLiteral("注文書の保存"),
     .hasLineItems = true, .hasTax = true, .hasConditions = true, .itemLayouts = kDocumentItemLayouts,
     .layout = IndexLayout::Order, .indexColumns = 30, .orderColumn = 3,
     .settingsList = 4, .taxModeLine = BaseTaxModeMNO, .takesDateNotation = false, .startPageChoice = -1,
     .coverKey = QStringLiteral("TchkO"), .sealKey = QStringLiteral("Od"), .coverSealKey = QStringLiteral("Odt"),
     .printSettings = QStringLiteral("printO.pos"), .coverPrintSettings = QStringLiteral("printTO.pos"),
     .subjectList = QStringLiteral("KenmeiO.dst"), .subjectBlock = QStringLiteral("FKIO"),
     .remarksFile = QStringLiteral("ContOd.dst")},
}};

// The first matching row wins, so a predicate should fit one row at most. The pointer stays valid
// as long as the table does.
template <typename Pred>
const DocKind *findKind(Pred matches)
{
    for (const DocKind &k : kKinds)
        if (matches(k))
            return &k;
    return nullptr;
}

} // namespace

// For receipts "提出済/紙" counts and an empty state does not, since it lacks the prefix. For an
// invoice any text but "まだ" counts, so "再請求" does.
bool DocKind::isSubmittedState(const QString &state) const
{
    if (!submittedPrefix.isEmpty())
        return state.startsWith(submittedPrefix);
    return !state.isEmpty() && state != QStringLiteral("まだ");
}

// Except for receipts the year is not part of the result, so the caller must tell years apart by
// the folder.
QString DocKind::indexFileName(const QString &year) const
{
    // arg() is called only on a name that has a %1 to fill; "Re%1.inx" is the one such name.
    return hasYearFolders() ? indexName : indexName.arg(year);
}

// The id is not checked: an empty one gives the bare extension for a kind with item files.
QString DocKind::itemFileName(const QString &id) const
{
    // Without this test a receipt would get its bare number as a file name.
    return itemExt.isEmpty() ? QString() : id + itemExt;
}

std::span<const DocKind, kDocKindCount> docKinds() { return kKinds; }

// Compares the kind letter, not the number letter: C, which begins order numbers, finds nothing
// here, while O finds the order row.
const DocKind *findDocKind(QChar letter)
{
    return findKind([letter](const DocKind &k) { return k.letter == letter; });
}

// For letters known to be valid; text from outside belongs in findDocKind, whose null can be
// tested.
const DocKind &docKind(QChar letter)
{
    const DocKind *k = findDocKind(letter);
    Q_ASSERT_X(k, "docKind", "unknown document letter");
    // Where asserts are compiled out, an unknown letter yields the first row, the invoice, rather
    // than a null dereference.
    return k ? *k : kKinds[0];
}

// Statements are found by E here, and D gives null.
const DocKind *docKindOfJobMode(QChar mode)
{
    return findKind([mode](const DocKind &k) { return k.jobMode == mode; });
}

const DocKind *docKindOfStartPage(const QString &value)
{
    return findKind([&value](const DocKind &k) {
        // Kinds without a start page hold -1 and are skipped first, or the value "-1" would match
        // receipts. The comparison is by exact text: "2" finds the estimate, "02" finds nothing.
        return k.startPageChoice >= 0 && value == QString::number(k.startPageChoice);
    });
}

// The argument must be a row of the table itself, as the lookups return it. A copy of a DocKind
// has an address outside the array, and the subtraction would be undefined.
int docKindIndex(const DocKind &kind)
{
    // The distance between the two addresses counts rows, not bytes: the estimate, third in the
    // table, gives 2.
    return int(&kind - kKinds.data());
}
