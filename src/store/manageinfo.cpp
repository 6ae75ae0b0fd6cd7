/*
 * Supplies the choices for a document's management values and writes those values into its index
 * row. writeManageInfo hands rewriteIndexRow a callback that changes the row through
 * setManageColumns, which asks managementWritesSlot about each slot, so columns edited elsewhere
 * keep their values. The outcome then becomes a ManageWrite, with a box shown for a row that is
 * missing or taken. List positions carry meaning: isAdditionalBilling relies on the order
 * submitStates builds.
 */
#include "store/manageinfo.h"

#include "store/document.h"

QStringList submitStates(bool invoice)
{
    QStringList states = {
        kNotSubmitted,
        QStringLiteral("提出済 /紙 /表紙なし"),
        QStringLiteral("提出済 /紙 /表紙あり"),
        QStringLiteral("提出済 /PDF /表紙なし"),
        QStringLiteral("提出済 /PDF /表紙あり"),
    };
    if (invoice) {
        // The five entries above hold indexes 0 to 4, so this loop puts 差額請求 at 5-8 and 再請求 at
        // 9-12. An entry added before them would shift the range isAdditionalBilling tests.
        for (const QString &what : {QStringLiteral("差額請求"), QStringLiteral("再請求")}) {
            for (const QString &how : {QStringLiteral(" /紙 /表紙なし"), QStringLiteral(" /紙 /表紙あり"),
                                       QStringLiteral(" /PDF /表紙なし"), QStringLiteral(" /PDF /表紙あり")})
                states << what + how;
        }
    }
    return states;
}

bool isAdditionalBilling(int index)
{
    return index >= 5 && index <= 12;
}

QStringList collectStates()
{
    return {QStringLiteral("未収"), QStringLiteral("完了"), QStringLiteral("内金"), QStringLiteral("持越")};
}

QStringList contractStates()
{
    return {QString(), QStringLiteral("成約"), kContractRejected};
}

bool managementWritesSlot(QChar letter, int slot)
{
    if (slot < 0 || slot >= kManageCount)
        return false;
    // The conditions are their sub-dialog's.
    const DocKind *kind = findDocKind(letter);
    // Slot 1 stays writable even for these kinds. A letter for which findDocKind gives nothing
    // falls through to TRUE for every slot in range.
    if (kind && kind->hasConditions)
        return slot != 0 && slot != 2 && slot != 3 && slot != 4;
    return true;
}

void setManageColumns(IndexRow &row, QChar letter, const QStringList &manage)
{
    // Pad first, so that a short row gets every management column.
    if (row.size() < kIndexManageColumn + kManageCount)
        row.setColumn(kIndexManageColumn + kManageCount - 1, row.column(kIndexManageColumn + kManageCount - 1));
    for (int slot = 0; slot < kManageCount; ++slot) {
        // value() gives an empty string past the end of `manage`, so a short list clears the
        // remaining writable columns instead of keeping them.
        if (managementWritesSlot(letter, slot))
            row.setColumn(kIndexManageColumn + slot, manage.value(slot));
    }
}

SharedFileTexts manageIndexTexts(const DocKind &kind)
{
    SharedFileTexts texts = docIndexTexts(kind, QStringLiteral("CDlgInformation::writeSkIndexFile()"));
    texts.busy = StoreMessage{
        QStringLiteral("他の人が処理中につき、管理項目の書込みが出来ません、\nしばらくお待ち下さい・・・・・"),
        QStringLiteral("処理中"), MB_OK | MB_ICONINFORMATION, QString()};
    return texts;
}

ManageWrite writeManageInfo(const DocKind &kind, const QString &year, const QString &number,
                            const QStringList &manage, const DocStoredState *owner, IndexRow *written)
{
    const RowChange change = rewriteIndexRow(
        kind, year, number,
        [&](IndexRow &row) {
            setManageColumns(row, kind.letter, manage);
            return true;
        },
        manageIndexTexts(kind), owner, written);
    switch (change) {
    case RowChange::Done:
        return ManageWrite::Written;
    case RowChange::Taken: {
        const StoreMessage m =
            rowTakenMessage(number, QStringLiteral("管理情報は書き込んでいません。"), QStringLiteral("管理情報の更新"));
        MessageBoxEx(m.text, m.caption, m.flags);
        return ManageWrite::Taken;
    }
    case RowChange::NotFound:
        MessageBoxEx(QStringLiteral("%1No.%2 が見つかりませんでした。\n他のパソコンで削除された可能性があります。\n"
                                    "管理情報は書き込んでいません。")
                         .arg(kind.name, number),
                     QStringLiteral("管理情報の更新"), MB_OK | MB_ICONWARNING);
        return ManageWrite::NotFound;
    // Both come back to the caller as Failed, with no box from this switch.
    case RowChange::Cancelled:
    case RowChange::Failed:
        break;
    }
    return ManageWrite::Failed;
}
