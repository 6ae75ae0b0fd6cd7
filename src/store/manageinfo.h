#pragma once
// The management values of a document (ManageInfo, columns 15-29 of its index
// row): their value sets, the slots each kind uses, and the rewrite of one
// row's management columns under the index lock. The management dialog
// shows and edits them; the lists and editors read them by these names.

#include "store/docstore.h"

#include <QString>
#include <QStringList>

// Slots by meaning (slot i is column 15 + i).
inline constexpr int kManageSales = 0;        // invoices: 売上計上 "1" / "0"
inline constexpr int kManageCollect = 2;      // invoices: 回収 CollectState
inline constexpr int kManagePayDate = 3;      // invoices: 入金日 "%Y/%m/%d"
inline constexpr int kManagePaid = 4;         // invoices: 入金額
inline constexpr int kManageContract = 5;     // estimates: 成約 ContractState
inline constexpr int kManageGranted = 5;      // invoices: 値引
inline constexpr int kManagePayDue = 7;       // invoices: 入金予定日
inline constexpr int kManageMade = 8;         // 請求書作済 (M N) / 領収書作済 (S)
inline constexpr int kManageSlipMade = 9;     // estimates: 納品書作済

// SubmitState in the order the 提出 combo offers it; invoices add the
// 差額請求 and 再請求 entries 5-12.
QStringList submitStates(bool invoice);
// Whether entry `index` of the invoices' SubmitState is a 差額請求 or 再請求.
bool isAdditionalBilling(int index);
// CollectState: "未収" (the default), "完了", "内金", "持越".
QStringList collectStates();
// ContractState: "" (open), "成約", "却下".
QStringList contractStates();
inline const QString kContractRejected = QStringLiteral("却下");

// Whether the management dialog writes slot `slot` of a kind's row: every
// slot but the conditions of estimates and orders (0, 2, 3, 4), which their
// sub-dialog edits.
bool managementWritesSlot(QChar letter, int slot);

// The row with its management columns from `manage`: the slots the dialog
// writes replaced, every other column as it was (a shorter row padded up to
// column 29, the invoice's column 30 kept).
void setManageColumns(IndexRow &row, QChar letter, const QStringList &manage);

// The texts of the management rewrite (busy, restored, failures).
SharedFileTexts manageIndexTexts(const DocKind &kind);

enum class ManageWrite { Written, NotFound, Taken, Failed };

// Rewrites the management columns of a document's row under the index lock
// through the store's one safe replace; every other line and column stays
// byte for byte. NotFound (the row is gone: another computer deleted it)
// and Failed have shown their message. The editor page's own dialog gives
// its state as `owner`: a row that is not the page's own (another computer
// stored another document under the number) is not written, Taken, said
// so; `written` receives the row as written (rewriteIndexRow).
ManageWrite writeManageInfo(const DocKind &kind, const QString &year, const QString &number,
                            const QStringList &manage, const DocStoredState *owner = nullptr,
                            IndexRow *written = nullptr);
