#pragma once
// The units of the shared Unit.dst: the picker CDlgUnit that pops up at a
// unit cell, and the editor CDlgEditUnit ("単位の登録") that edits the whole
// list as plain text. Both openers of the editor take the named block
// "_UNIT_" first; the editor gives it back when it goes.

#include "master/controlmargins.h"
#include "platform/win/dialogbase.h"

#include <QStringList>

class CDlgEditUnit : public CDialogBase
{
public:
    explicit CDlgEditUnit(QWidget *parent = nullptr);

    // The edit filled from Unit.dst (or a lone Unit.dst_bak as it stands;
    // each line without its control characters, said): the number of
    // non-empty lines, -1 when there is no file, kUnitFileUnreadable when it
    // could not be read.
    int readSignFile();
    // The edit's lines written to Unit.dst: 1 on success, 0 on failure (a
    // list that could not be read is never written over).
    int writeSignFile();

    int m_nPosX = 0;     // with m_bPlace: the opener's anchor
    int m_nPosY = 0;
    int m_nPosDy = 0;
    int m_bPlace = 0;

protected:
    bool OnInitDialog() override;
    void OnSize(int cx, int cy) override;
    void OnDestroy() override;

private:
    void OnBnClickedButtonSave();

    QList<ControlMargins> m_margins;
    bool m_bUnreadable = false;   // Unit.dst was not read: never written over
};

class CDlgUnit : public CDialogBase
{
public:
    explicit CDlgUnit(QWidget *parent = nullptr);

    // Fills the list from Unit.dst: the number of lines read, -1 when the
    // four default units were used.
    int loadUnitList();

    QString m_strUnit;      // result
    QString m_strCurrent;   // the cell's current text
    int m_nPosX = 0;        // anchor: the cell's left and top screen edges
    int m_nPosY = 0;
    int m_nPosDy = 0;

protected:
    bool OnInitDialog() override;
    void OnSize(int cx, int cy) override;
    bool PreTranslateKey(QKeyEvent *event) override;

private:
    void OnRegist();
    void choose(int index);

    QList<ControlMargins> m_margins;
};

// The busy box when "_UNIT_" is held by another computer (the picker's
// register button and the main frame's unit command alike).
void showUnitBusy(QWidget *parent, const QString &holder);
