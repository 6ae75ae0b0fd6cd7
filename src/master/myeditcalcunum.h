#pragma once
// CMyEditCalcuNum: an amount field that opens the digit keypad
// (CDlgCalcuNum) when it is clicked with either button: the receipt's
// amount, the payment and discount of the management dialog, the amount
// range of the list search. The click goes to the keypad, not to the edit.
// In the receipt editor (class letter R) a submitted receipt, or one held
// by another computer, keeps the keypad closed and says why; there an
// amount of more than 15 digits before its point is refused as it is typed
// or taken from the keypad.

#include "platform/win/controls.h"

#include <functional>

// What the owning editor tells its fields at the moment of a click.
struct FieldOwnerState {
    bool submitted = false;
    bool heldElsewhere = false;
    QString holder;            // the computer that holds the document
};

class CMyEditCalcuNum : public CEdit
{
    Q_OBJECT
public:
    explicit CMyEditCalcuNum(QWidget *parent = nullptr);

    // R in the receipt editor (its state is then asked), 0 elsewhere.
    void setHowClass(char how) { m_cHow = how; }
    std::function<FieldOwnerState()> m_ownerState;
    QString m_strKeypadTitle;   // the keypad's caption

    // What a click does: the owner's tests, then the keypad at the field.
    void openKeypad();

protected:
    void mousePressEvent(QMouseEvent *e) override;

private:
    // Whether an amount may stand in the field; a refusal is said.
    bool acceptAmount(const QString &amount);
    void afterUserEdit(const QString &typed);

    char m_cHow = 0;
    QString m_strShown;    // the text before a typed change
    bool m_bRefusing = false;
};
