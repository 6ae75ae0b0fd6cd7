#pragma once
// CDlgNum: the small keypad that pops up over a number cell of a table. It
// shows the cell's number, offers the keys 0 to 9, "." and "-", and hands
// back the number with thousands commas (or "" when what was entered is no
// number).

#include "platform/win/dialogbase.h"

#include <QFont>

class CDlgNum : public CDialogBase
{
public:
    explicit CDlgNum(QWidget *parent = nullptr);

    // The number to write into the cell: "" when m_strNum is empty or no
    // number, else m_strNum with commas and at most two decimals.
    // `isNumber` false tells the caller that the entry was no number.
    QString getNumber(bool *isNumber = nullptr) const;

    QString m_strTitle;            // IDC_NUM_TITLE and the window text
    QString m_strNum = QStringLiteral("0");
    int m_nPosX = 0;               // the cell's left and top screen edges
    int m_nPosY = 0;
    int m_nPosDy = 0;

protected:
    bool OnInitDialog() override;

private:
    void OnKey(QChar key);
    void OnChangeNumber();
    void OnClear();
    void putNumber(int caret);

    bool m_bWriting = false;       // the keypad writes the edit: no change handling
};
