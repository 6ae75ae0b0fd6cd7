#pragma once
// The two pop-up keypads of number fields.
//
// CDlgNum pops up over a number cell of a table: it shows the cell's
// number, offers the keys 0 to 9, "." and "-", and hands back the number
// with thousands commas (or "" when what was entered is no number).
// CDlgCalcuNum pops up at an amount field (CMyEditCalcuNum): digits only,
// the number handed back as it shows.
//
// Both share the keys' rule (model/numberkeypad.h): right after opening,
// or on "0", a key replaces the number; then keys append and the number is
// written again with commas. Typing into the edit re-formats what is a
// number; "クリアー" empties it.

#include "platform/win/dialogbase.h"
#include "platform/win/placement.h"

#include <QFont>

#include <functional>

#include <span>

class CKeypadDialog : public CDialogBase
{
public:
    QString m_strTitle;            // IDC_NUM_TITLE and the window text
    QString m_strNum = QStringLiteral("0");
    int m_nPosX = 0;               // the field's left and top screen edges
    int m_nPosY = 0;
    int m_nPosDy = 0;

    // A key of the pad: its control and the character it types.
    struct Key {
        int id;
        char key;
    };

protected:
    CKeypadDialog(int templateId, std::span<const Key> keys, QWidget *parent);

    // The common opening: the data shown, the look, the place (when the
    // anchor is not negative), the edit focused with the number selected.
    void openKeypad(const QColor &background, const QFont &editFont, const platform::PickerPlacement &rule);

private:
    void OnKey(QChar key);
    void OnChangeNumber();
    void OnClear();
    void putNumber(int caret);

    bool m_bWriting = false;       // the keypad writes the edit: no change handling
};

class CDlgNum : public CKeypadDialog
{
public:
    explicit CDlgNum(QWidget *parent = nullptr);

    // The number to write into the cell: "" when m_strNum is empty or no
    // number, else m_strNum with commas and at most two decimals.
    // `isNumber` false tells the caller that the entry was no number.
    QString getNumber(bool *isNumber = nullptr) const;

protected:
    bool OnInitDialog() override;
};

class CDlgCalcuNum : public CKeypadDialog
{
public:
    explicit CDlgCalcuNum(QWidget *parent = nullptr);

    // The field's test of the number at OK: false keeps the keypad open
    // with what was typed (the test has said why).
    std::function<bool(const QString &number)> m_accept;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
};
