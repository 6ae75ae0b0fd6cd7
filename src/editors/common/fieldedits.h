#pragma once
// The header fields of the document editors: edits that decide what a
// click, a double click, a right click or a function key does in their
// field (open its picker, pass the click on, or swallow it), and that
// first ask their page whether the document may be changed. They know
// their page only by the class letter the page gives them and find it as
// their dialog.
//
//   CMyEditNo      the document number
//   CMyEditYear    the year (takes no clicks)
//   CMyEditDate    the issue date (the date picker on a click) or, with the
//                  letter G, the invoice's due date (on a double click)
//   CMyEditClient  the customer (the customer picker)
//   CMyEditKenm    the subject (its phrase list; registration into it)
//   CMyEditSign    the staff (the staff picker)
//   CMyEditKenmDe  the statement item (its page's picker; registration into
//                  the statement-item list)
//   CMyEditKenmSub a condition of the conditions sub-dialog or a receipt's
//                  breakdown line (its owner's picker; registration into
//                  its phrase list)
//
// What a person types or pastes into any of them is made storable as it
// comes: look-alikes become their Shift-JIS characters, and TAB, CR, LF,
// "<>" and characters Shift-JIS lacks are taken out again with a message.

#include "controls/celltwinsnm.h"
#include "editors/common/editorpickers.h"

#include "platform/win/controls.h"

#include <QPointer>

class QContextMenuEvent;

// What a field edit asks the page it sits on, besides the table's questions
// (submitted, held by another computer).
class CFieldEditOwner : public CTableTwinOwner
{
public:
    // The computer that holds the open document.
    virtual QString workingComputer() const = 0;
    // Selects the first honorific that begins with `prefix` (the first
    // entry for an empty one).
    virtual void selectHonorific(const QString &prefix) = 0;
    // Opens the page's picker of a field (the statement item's); nothing
    // where the page has none.
    virtual void openFieldPicker(int control) { Q_UNUSED(control); }
};

// The text a field keeps of what was typed: look-alikes mapped, TAB, CR, LF
// and "<>" taken out, characters Shift-JIS lacks taken out. `message` gets
// the box to show, empty when nothing was taken out.
QString storableFieldText(const QString &typed, QString *message);

// The date text a date picker opens on ("YYYY年MM月DD日"), built from a year
// text and a month-day text ("MM月DD日"); empty when the year is not
// within [minYear, maxYear] or the month not 1-12 (the day is not looked at).
QString pickerDateText(const QString &year, const QString &monthDay, int minYear, int maxYear);
// A whole date text "YYYY年MM月DD日" split into its year and month-day parts.
void splitPickerDate(const QString &date, QString *year, QString *monthDay);

// Appends `text`, cut to `limitBytes`, as a new line to a phrase list under
// the list's lock, with the registration's messages: the question under
// `caption`, `doneText` when it was written. FALSE when it was refused or
// failed (its message shown).
bool registerPhrase(const QString &listPath, const QString &text, int limitBytes, const QString &caption,
                    const QString &doneText = QStringLiteral("件名フィールドに登録しました。"),
                    const QString &question = QStringLiteral("文字列を登録しますか？　　"));

// The context menu of a phrase field: the edit's own commands, then its
// picker and its registration (command ids and texts). A locked field shows
// none.
struct PhraseMenuCommand {
    int id;
    QString text;
    bool enabled;
};
// Shows the menu at the event; the picker or registration command chosen,
// 0 when none (the edit's own commands are carried out here).
int runPhraseFieldMenu(QLineEdit *edit, QContextMenuEvent *e, const PhraseMenuCommand &picker,
                       const PhraseMenuCommand &registration);

class CFieldEdit : public CEdit
{
    Q_OBJECT
public:
    explicit CFieldEdit(QWidget *parent = nullptr);

    void setHowClass(char howClass) { m_howClass = howClass; }
    char howClass() const { return m_howClass; }

    // Whether the document may not be changed. An unknown class letter
    // shows the system's warning and counts as locked.
    virtual bool isLocked();

protected:
    // The class letters this edit knows.
    virtual QString knownLetters() const { return QStringLiteral("DMNORS"); }
    // Whether the refusal explains itself (busy box, submitted warning).
    virtual bool explainsLock() const { return false; }
    CFieldEditOwner *owner() const;
    // The request for a picker at this field.
    FieldPickerRequest pickerRequest(int dx, int dy, int offset) const;

private:
    void afterUserEdit();

    char m_howClass = 0;
    bool m_bFixing = false;
};

class CMyEditNo : public CFieldEdit
{
    Q_OBJECT
public:
    explicit CMyEditNo(QWidget *parent = nullptr) : CFieldEdit(parent) {}

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
};

class CMyEditYear : public CFieldEdit
{
    Q_OBJECT
public:
    explicit CMyEditYear(QWidget *parent = nullptr);
    bool isLocked() override { return false; }

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
};

class CMyEditDate : public CFieldEdit
{
    Q_OBJECT
public:
    explicit CMyEditDate(QWidget *parent = nullptr) : CFieldEdit(parent) {}

    // The page's year edit and the label of the date picker.
    void setYearEdit(CEdit *year) { m_year = year; }
    void setLabel(const QString &label) { m_strLabel = label; }

    // Opens the date picker (nothing while the document is locked).
    void selectDate();

protected:
    QString knownLetters() const override { return QStringLiteral("DGMNORS"); }
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    bool opensOnClick() const { return howClass() != 'G'; }

    QPointer<CEdit> m_year;
    QString m_strLabel;
};

class CMyEditClient : public CFieldEdit
{
    Q_OBJECT
public:
    explicit CMyEditClient(QWidget *parent = nullptr) : CFieldEdit(parent) {}

    void selectClient();

protected:
    bool explainsLock() const override { return true; }
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
};

class CMyEditKenm : public CFieldEdit
{
    Q_OBJECT
public:
    // The edit's commands: open the phrase picker, register the text.
    enum Command { ID_KENM_SELECT = 32826, ID_KENM_REGIST = 32827 };

    explicit CMyEditKenm(QWidget *parent = nullptr) : CFieldEdit(parent) {}

    bool isLocked() override;
    void selectKenm();
    // Registers the field's text in its phrase list.
    bool registerText();
    void OnCommand(int id);
    // The phrase list the last lock test chose.
    const QString &listPath() const { return m_strListPath; }

protected:
    QString knownLetters() const override { return QStringLiteral("DGMNORS"); }
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    QString m_strListPath;
};

// The statement item: a click or F4 opens its page's picker, which the
// page's hidden button 1099 also opens; its text is registered into the
// statement-item list, cut to 90 bytes. Another computer's hold or a
// submitted statement is explained when it is touched.
class CMyEditKenmDe : public CFieldEdit
{
    Q_OBJECT
public:
    enum Command { ID_KENM_SELECT = 32826, ID_KENM_REGIST = 32827 };
    static constexpr int kRegisterBytes = 90;

    explicit CMyEditKenmDe(QWidget *parent = nullptr) : CFieldEdit(parent) {}

    void selectItem();
    bool registerText();
    void OnCommand(int id);

protected:
    QString knownLetters() const override { return QStringLiteral("D"); }
    bool explainsLock() const override { return true; }
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
};

class CMyEditSign : public CFieldEdit
{
    Q_OBJECT
public:
    explicit CMyEditSign(QWidget *parent = nullptr) : CFieldEdit(parent) {}

    void selectSign();

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
};

// What a condition field (CMyEditKenmSub) asks the dialog it sits on: the
// conditions sub-dialog (class letter M), the receipt editor (R).
class CKenSubOwner
{
public:
    virtual ~CKenSubOwner() = default;
    // The owner's submitted test and its held-elsewhere flag.
    virtual bool isKenSubSubmitted() const = 0;
    virtual bool isKenSubHeldElsewhere() const = 0;
    // The owner's picker of item 0-3 (A-D): the conditions' 納期日, 納入場所,
    // 支払方法 and 有効期限 buttons, the receipt's 内訳1-4.
    virtual void OnKenSubPicker(int item) = 0;
};

class CMyEditKenmSub : public CEdit
{
    Q_OBJECT
public:
    // The edit's commands, as the subject field's.
    enum Command { ID_KENSUB_SELECT = 32826, ID_KENSUB_REGIST = 32827 };
    static constexpr int kRegisterBytes = 60;

    explicit CMyEditKenmSub(QWidget *parent = nullptr) : CEdit(parent) {}

    // M (conditions) or R (receipt), then the item A-D.
    void setHowClass(char howClass, char item)
    {
        m_howClass = howClass;
        m_item = item;
    }

    // Whether the document may not be changed. A class letter other than M
    // or R shows the system's warning and counts as not locked.
    bool isLocked();
    // The owner's picker for the item (nothing while locked).
    void selectKenSub();
    // Registers the field's text in the item's phrase list.
    bool registerText();
    void OnCommand(int id);
    // The item's phrase list; empty for an unknown class or item.
    QString listPath() const;

protected:
    bool event(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    bool knowsClass() const { return m_howClass == 'M' || m_howClass == 'R'; }
    CKenSubOwner *owner() const;

    char m_howClass = 0;
    char m_item = 0;
};

// F4, F11 and F12: the keys that open a field's picker.
bool isPickerKey(int key);
