#pragma once
// The conditions sub-dialog of estimates and orders (template 199): the four
// DocConditions typed into their edits. One class serves both pages; the
// order page knows it as CDlgOrderSub.
//
// The caller fills the four texts and the loaded texts (setConditions), the
// submitted and held-elsewhere flags, runs it, and when m_bChanged is set
// takes the four texts back (takeConditions) and saves the document.

#include "editors/common/fieldedits.h"
#include "platform/win/dialogbase.h"

#include <QString>
#include <QStringList>

#include <optional>

class CDlgMitumoriSub : public CDialogBase, public CKenSubOwner
{
    Q_OBJECT
public:
    explicit CDlgMitumoriSub(QWidget *parent = nullptr);

    // The byte limit of each condition.
    static constexpr int kConditionBytes = 60;

    // 納期日, 納入場所, 支払方法, 有効期限.
    QString m_strCondition[4];
    QString m_strLoaded[4];
    bool m_bSubmitted = false;   // 提出 is neither empty nor "まだ"
    bool m_bWorking = false;     // another computer holds the document
    bool m_bChanged = false;     // read after the dialog closed

    // Both the texts and the loaded texts from a document's ManageInfo.
    void setConditions(const QStringList &manage);
    // The four texts into their ManageInfo slots.
    void takeConditions(QStringList &manage) const;

    // The phrase pickers of the four conditions (lists A-D), also reached
    // from the condition fields.
    void OnBnClickedButtonDeliveryDate() { selectKenSub(0); }
    void OnBnClickedButtonDeliveryPlace() { selectKenSub(1); }
    void OnBnClickedButtonPayment() { selectKenSub(2); }
    void OnBnClickedButtonValidity() { selectKenSub(3); }

    bool isKenSubSubmitted() const override { return m_bSubmitted; }
    bool isKenSubHeldElsewhere() const override { return m_bWorking; }
    void OnKenSubPicker(int item) override { selectKenSub(item); }

protected:
    bool OnInitDialog() override;
    void OnCancel() override;

private:
    void OnBnClickedButtonSave();
    // Puts the phrase picked from the condition's list into its edit.
    void selectKenSub(int index);
    void OnEnKillfocusCondition(int index);
    bool isChanged();
    // Takes the edits into the texts: made storable and cut to the limit,
    // each with its message. False when nothing had to change.
    void exchangeConditions();
};

using CDlgOrderSub = CDlgMitumoriSub;

// Runs the dialog over the four conditions (納期日, 納入場所, 支払方法,
// 有効期限); the four texts when they changed and are to be saved.
std::optional<QStringList> runConditionsDialog(QWidget *parent, const QStringList &conditions, bool submitted,
                                               bool held);
