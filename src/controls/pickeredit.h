#pragma once
// CPickerEdit: the edit of a field that opens a picker. What a press of
// the left or right button, a double click, F4/F11/F12, a right click and
// the menu key do in it is one row (PickerEditRow); the picker, the lock
// test and the registration in a phrase list are the row's functions,
// which its owner writes. The editor pages' fields, the conditions and
// breakdown lines (editors/common/fieldedits.h) and the remark lines
// (master/dlgcontact.cpp) are rows of it.
//
//   static const PickerEditRow kLine{.pick = ..., .isLocked = ..., .press = PickerPress::EditWhenFree,
//                                     .doubleClick = PickerDoubleClick::Pick, .keysPick = true};
//   auto *edit = dialog.replaceItem<CPickerEdit>(id);
//   edit->setRow(kLine);   // the row outlives the edit

#include "platform/win/controls.h"

#include <QPointer>
#include <QString>

#include <functional>

class CPickerEdit;

// What a press of the left or the right button does (other buttons reach
// the edit).
enum class PickerPress {
    Edit,           // reaches the edit, locked or not
    EditWhenFree,   // reaches the edit unless the document is locked
    Pick,           // opens the picker; a right press opens it in place of the menu
    Ignore,         // nothing, and no release either: the field is reached with the keyboard
};

// What a double click does.
enum class PickerDoubleClick {
    Edit,           // the edit's own (selects a word)
    EditWhenFree,   // the edit's own unless the document is locked
    Pick,           // opens the picker
};

// What a right click and the menu key open.
enum class PickerMenu {
    None,       // nothing
    Standard,   // the edit's own menu
    Phrase,     // the edit's own commands, then the phrase list's picker and registration
};

struct PickerEditRow {
    // Opens the picker; the lock has been tested.
    std::function<void(CPickerEdit &)> pick = {};
    // Whether the document may not be changed; a refusal the field explains
    // is said here. None: never locked.
    std::function<bool(CPickerEdit &)> isLocked = {};
    PickerPress press = PickerPress::Edit;
    // A left press that reaches the edit switches the input method on.
    bool imeOnClick = false;
    PickerDoubleClick doubleClick = PickerDoubleClick::Edit;
    // F4, F11 and F12 open the picker and go no further, locked or not.
    bool keysPick = false;
    PickerMenu menu = PickerMenu::Standard;
    // A right click's menu opens on the lock test of its press, without a
    // second one (the menu key tests the lock itself).
    bool menuAfterPressTest = false;
    // The phrase menu: the texts of its picker and registration commands,
    // and the registration of the field's text in its phrase list (the lock
    // has been tested); TRUE when it was written.
    QString pickText = {};
    QString registerText = {};
    std::function<bool(CPickerEdit &)> registerPhrase = {};
    // Whether the field has a phrase list to register into; none: it has.
    std::function<bool(const CPickerEdit &)> hasPhraseList = {};
};

class CPickerEdit : public CEdit
{
    Q_OBJECT
public:
    // The phrase menu's commands: open the picker, register the text.
    enum Command { ID_KENM_SELECT = 32826, ID_KENM_REGIST = 32827 };

    explicit CPickerEdit(QWidget *parent = nullptr);

    // Until a row is set the edit is a plain one. An edit that takes no
    // press is reached with the keyboard only; a press that the lock
    // swallows gives no focus either. Set it after the template's focus.
    void setRow(const PickerEditRow &row);

    // The letters its owner knows it by: the class letter (the document's
    // kind, G the invoice's due date) and an item letter (A-D).
    void setHowClass(char howClass, char item = 0)
    {
        m_howClass = howClass;
        m_item = item;
    }
    char howClass() const { return m_howClass; }
    char itemLetter() const { return m_item; }
    // The field its picker fills besides this one (the date's year edit)
    // and the label the picker shows.
    void setCompanion(CEdit *companion) { m_companion = companion; }
    CEdit *companion() const { return m_companion; }
    void setPickerLabel(const QString &label) { m_strLabel = label; }
    const QString &pickerLabel() const { return m_strLabel; }

    bool isLocked();
    // Opens the picker; nothing while the document is locked.
    void openPicker();
    // Registers the field's text in its phrase list; FALSE while locked.
    bool registerText();
    void OnCommand(int id);

protected:
    // A press, its release, a double click and the picker keys go by the
    // row before the edit sees them.
    bool event(QEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    // TRUE when the row took the event and the edit does not see it.
    bool takePress(QMouseEvent *e);
    bool takeDoubleClick();
    void runPhraseMenu(QContextMenuEvent *e);

    const PickerEditRow *m_row;
    char m_howClass = 0;
    char m_item = 0;
    QPointer<CEdit> m_companion;
    QString m_strLabel;
    bool m_clickFocus = false;   // a click that goes on gives the focus (Qt does not)
};

// F4, F11 and F12: the keys that open a field's picker.
bool isPickerKey(int key);
