#pragma once
// CMyEditCalcuNum: an amount field that opens the digit keypad
// (CDlgCalcuNum) when it is clicked with either button: the receipt's
// amount, the payment and discount of the management dialog, the amount
// range of the list search. The click goes to the keypad, not to the edit.
// The receipt's amount asks its editor first: a submitted receipt, or one
// held by another computer, keeps the keypad closed and says why; and it
// refuses an amount of more than 15 digits before its point as it is typed
// or taken from the keypad.

#include "platform/win/controls.h"

#include <functional>

// What the owning editor tells its fields at the moment of a click.
struct FieldOwnerState {
    bool submitted = false;
    bool heldElsewhere = false;
    QString holder;            // the computer that holds the document
    bool blockNotTaken = false;   // read-only because its own block could not be taken
};

class CMyEditCalcuNum : public CEdit
{
    Q_OBJECT
public:
    explicit CMyEditCalcuNum(QWidget *parent = nullptr);

    // The owning editor's state, asked at each click (the receipt's
    // amount); unset: nothing is asked.
    std::function<FieldOwnerState()> m_ownerState;
    // The name of a field that holds at most kMaxAmountDigits digits before
    // its point, the caption of its refusal (the receipt's "領収金額"); empty:
    // any amount.
    QString m_strDigitsLimitedName;
    QString m_strKeypadTitle;   // the keypad's caption

    // What a click does: the owner's tests, then the keypad at the field.
    void openKeypad();

protected:
    void mousePressEvent(QMouseEvent *e) override;

private:
    // Whether an amount may stand in the field; a refusal is said.
    bool acceptAmount(const QString &amount);
    void afterUserEdit(const QString &typed);

    QString m_strShown;    // the text before a typed change
    bool m_bRefusing = false;
};
