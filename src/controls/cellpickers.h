#pragma once
// The pickers that the cells of the tables open: the numeric keypad, the
// unit picker and the item catalogue, and the catalogue editor that
// registers selected lines. They are dialogs of the master data, which
// build on these controls, so a table is given them as a row when it is
// made (master/tablepickers.h has the program's row). A function the row
// leaves empty leaves its command disabled.

#include "platform/core/messagebox.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

struct CellPickerRequest {
    QWidget *parent = nullptr;
    QPoint anchor;          // the cell's left and top screen edges
    int dy = 0;             // the vertical shift of the placement
    QString current;        // the cell's text
};

// A picker's clearing button ends it with its own id, the pickers' common
// number for "cleared".
inline constexpr int ID_PICKER_CLEARED = 1010;

struct CellPickerAnswer {
    int result = IDCANCEL;  // IDOK, IDCANCEL or ID_PICKER_CLEARED
    QString text;           // the value (keypad: the number; catalogue: TableClipText)
    bool isNumber = true;   // keypad: false when what was keyed is no number
    QString keyed;          // keypad: the text as keyed
};

struct CellPickers {
    std::function<CellPickerAnswer(const CellPickerRequest &)> keypad;
    std::function<CellPickerAnswer(const CellPickerRequest &)> unit;
    // `treePath`: the catalogue branch used last, kept by the table between uses.
    std::function<CellPickerAnswer(const CellPickerRequest &, QStringList &treePath)> catalogue;
    // Runs the catalogue editor on the lines to register (TableClipText).
    std::function<void(QWidget *parent, const QString &lines)> registerItems;
};
