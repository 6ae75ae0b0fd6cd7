#include "dockind.h"

#include "store/basesettings.h"

// The template and command ids: plain constants, no window code.
#include "resources/ids/dlgdetailex.h"
#include "resources/ids/dlgmgdetaile.h"
#include "resources/ids/dlgmgmitumorie.h"
#include "resources/ids/dlgmgnohine.h"
#include "resources/ids/dlgmgordere.h"
#include "resources/ids/dlgmgreceipte.h"
#include "resources/ids/dlgmgseikyue.h"
#include "resources/ids/dlgmitumoriex.h"
#include "resources/ids/dlgnohinex.h"
#include "resources/ids/dlgorderex.h"
#include "resources/ids/dlgreceiptex.h"
#include "resources/ids/dlgseikyuex.h"
#include "resources/ids/menu128.h"

#include <array>

namespace {

const QString kYearFail2 = QStringLiteral("  年度データフォルダが生成できません。");
const QString kYearFail1 = QStringLiteral(" 年度データフォルダが生成できません。");

// clang-format off
const std::array<DocKind, kDocKindCount> kKinds = {{
    {u'S', u'S', u'S',
     QStringLiteral("Seikyu"), QStringLiteral("Sk.inx"), QStringLiteral(".sk"), kYearFail2, QStringLiteral("請求"),
     QStringLiteral("請求書"), QStringLiteral("請求No "), QStringLiteral("請求書の保存"),
     true, true,
     IndexLayout::Document, 31, 2, 3, 16,
     2, BaseTaxModeSD, false, 0, QStringLiteral("TchkS"), QStringLiteral("Sk"), QStringLiteral("Skt"),
     QStringLiteral("printS.pos"), QStringLiteral("printTS.pos"),
     QStringLiteral("Kenmei.dst"), QStringLiteral("FKIS"), QStringLiteral("ContSk.dst"),
     0, 1, IDD_SEIKYU, IDD_MG_SEIKYU, ID_SEIKYU_NEW, ID_SEIKYU_LIST},
    {u'N', u'N', u'N',
     QStringLiteral("Nohin"), QStringLiteral("Nh.inx"), QStringLiteral(".nh"), kYearFail1, QStringLiteral("納品"),
     QStringLiteral("納品書"), QStringLiteral("納品No "), QStringLiteral("納品書の保存"),
     true, true,
     IndexLayout::Document, 30, 2, 3, 16,
     1, BaseTaxModeMNO, false, 1, QStringLiteral("TchkN"), QStringLiteral("Nt"), QStringLiteral("Ntt"),
     QStringLiteral("printN.pos"), QStringLiteral("printTN.pos"),
     QStringLiteral("KenmeiN.dst"), QStringLiteral("FKIN"), QStringLiteral("ContNh.dst"),
     2, 3, IDD_NOHIN, IDD_MG_NOHIN, ID_NOHIN_NEW, ID_NOHIN_LIST},
    {u'M', u'M', u'M',
     QStringLiteral("Mitumori"), QStringLiteral("Mt.inx"), QStringLiteral(".mt"), kYearFail1, QStringLiteral("見積り"),
     QStringLiteral("見積書"), QStringLiteral("見積No "), QStringLiteral("見積書の保存"),
     true, true,
     IndexLayout::Document, 30, 2, 3, 16,
     0, BaseTaxModeMNO, false, 2, QStringLiteral("TchkM"), QStringLiteral("Mt"), QStringLiteral("Mtt"),
     QStringLiteral("printM.pos"), QStringLiteral("printTM.pos"),
     QStringLiteral("KenmeiM.dst"), QStringLiteral("FKIM"), QStringLiteral("ContMt.dst"),
     4, 5, IDD_MITUMORI, IDD_MG_MITUMORI, ID_MITUMORI_NEW, ID_MITUMORI_LIST},
    {u'D', u'D', u'E',
     QStringLiteral("Detail"), QStringLiteral("De.inx"), QStringLiteral(".de"), kYearFail1, QStringLiteral("明細"),
     QStringLiteral("明細書"), QString(), QStringLiteral("明細書の保存"),
     true, false,
     IndexLayout::Detail, 15, 0, 2, 7,
     3, BaseTaxModeSD, false, 3, QString(), QString(), QString(),
     QString(), QString(),
     QStringLiteral("KenDe.dst"), QString(), QString(),
     6, 7, IDD_DETAIL, IDD_MG_DETAIL, ID_DETAIL_NEW, ID_DETAIL_LIST},
    {u'R', u'R', u'R',
     QStringLiteral("Receipt"), QStringLiteral("Re%1.inx"), QString(), QString(), QStringLiteral("領収"),
     QStringLiteral("領収書"), QStringLiteral("領収No "), QStringLiteral("領収書の保存"),
     false, true,
     IndexLayout::Receipt, 15, 2, 3, 12,
     -1, -1, true, -1, QString(), QString(), QString(),
     QStringLiteral("receipt.pos"), QString(),
     QStringLiteral("KenmeiR.dst"), QStringLiteral("FKIR"), QString(),
     8, 9, IDD_RECEIPT, IDD_MG_RECEIPT, ID_RECEIPT_NEW, ID_RECEIPT_LIST},
    {u'O', u'C', u'O',
     QStringLiteral("Order"), QStringLiteral("Od.inx"), QStringLiteral(".od"), kYearFail1, QStringLiteral("注文書"),
     QStringLiteral("注文書"), QStringLiteral("注文No "), QStringLiteral("注文書の保存"),
     true, true,
     IndexLayout::Order, 30, 2, 3, 16,
     4, BaseTaxModeMNO, false, -1, QStringLiteral("TchkO"), QStringLiteral("Od"), QStringLiteral("Odt"),
     QStringLiteral("printO.pos"), QStringLiteral("printTO.pos"),
     QStringLiteral("KenmeiO.dst"), QStringLiteral("FKIO"), QStringLiteral("ContOd.dst"),
     10, 11, IDD_ORDER, IDD_MG_ORDER, ID_ORDER_NEW, ID_ORDER_LIST},
}};
// clang-format on

template <typename Pred>
const DocKind *findKind(Pred matches)
{
    for (const DocKind &k : kKinds)
        if (matches(k))
            return &k;
    return nullptr;
}

} // namespace

QString DocKind::indexFileName(const QString &year) const
{
    return hasYearFolders() ? indexName : indexName.arg(year);
}

QString DocKind::itemFileName(const QString &id) const
{
    return itemExt.isEmpty() ? QString() : id + itemExt;
}

std::span<const DocKind, kDocKindCount> docKinds() { return kKinds; }

const DocKind *findDocKind(QChar letter)
{
    return findKind([letter](const DocKind &k) { return k.letter == letter; });
}

const DocKind &docKind(QChar letter)
{
    const DocKind *k = findDocKind(letter);
    Q_ASSERT_X(k, "docKind", "unknown document letter");
    return k ? *k : kKinds[0];
}

const DocKind *docKindOfPage(int page)
{
    return findKind([page](const DocKind &k) { return k.editorPage == page || k.listPage == page; });
}

const DocKind *docKindOfCommand(int id)
{
    return findKind([id](const DocKind &k) { return k.newCommand == id || k.listCommand == id; });
}

const DocKind *docKindOfJobMode(QChar mode)
{
    return findKind([mode](const DocKind &k) { return k.jobMode == mode; });
}

const DocKind *docKindOfStartPage(const QString &value)
{
    return findKind([&value](const DocKind &k) {
        return k.startPageChoice >= 0 && value == QString::number(k.startPageChoice);
    });
}

int docKindIndex(const DocKind &kind)
{
    return int(&kind - kKinds.data());
}
