#pragma once
// The pickers and editors of the shared lists (picklists.h): one picker
// class and one editor class, told apart by their list's facts.
//
// A picker pops up at its field and offers the entries of its list in file
// order. A click on an entry or Enter on the selected one takes it (IDOK,
// m_strResult); Enter without a selection, Delete, Esc and "閉じる" change
// nothing (IDCANCEL); the clearing button ends with 1010 (the staff picker:
// IDOK with an empty result). "登録" opens the list's editor under the
// list's named block and loads the list again after it.
//
// An editor shows its list as plain text, one entry a line; a line holding
// a control character (another program put it there) is shown without it,
// named in a box, and the editor counts as changed. "保存" writes it
// through the store's safe replace under the file's lock; when that fails,
// or the text cannot be stored, it says so and stays open with what was
// typed. "閉じる" and Esc close without writing. The editor gives back
// the named block that its opener took when it goes.
//
// The system's names stay as thin classes: CDlgSelectKenm (subjects, by
// document letter), CDlgSelectKenSub (condition lists A-I), CDlgSelectSign
// (staff names), CDlgList (remark lines), and their editors CDlgEditKenmei,
// CDlgEditKenSub, CDlgEditSign, CDlgListEdit.

#include "master/controlmargins.h"
#include "master/picklists.h"
#include "platform/win/dialogbase.h"

class CListEditor : public CDialogBase
{
public:
    CListEditor(const PickList &list, QWidget *parent = nullptr);

    const PickList &list() const { return m_list; }

    // Fills the edit from the file (each line without its control
    // characters, said): the number of non-empty lines, -1 when the file is
    // missing or cannot be read.
    int readSignFile();
    // Writes the edit into the file; TRUE when it was replaced. Shows why
    // not otherwise (and the long-line warnings of the staff list first).
    bool writeSignFile();

    // The anchor: the opener's left edge - 10, its top edge, -10. With a
    // negative x or y the editor stays where it opens. The staff editor
    // places itself only with m_bPlace.
    int m_nPosX = 0;
    int m_nPosY = 0;
    int m_nPosDy = 0;
    int m_bPlace = 0;

protected:
    bool OnInitDialog() override;
    void OnSize(int cx, int cy) override;
    void OnDestroy() override;

private:
    void OnBnClickedButtonSave();
    bool isModified() const;

    const PickList &m_list;
    bool m_bUnreadable = false;    // the file is there but was not read: never written over
    QStringList m_loaded;          // the lines as the file held them
    QList<ControlMargins> m_margins;
};

class CListPicker : public CDialogBase
{
public:
    // `sources`: the lists shown one after the other; `editable`: the list
    // that "登録" edits (null: the button is hidden).
    CListPicker(int templateId, QList<const PickList *> sources, const PickList *editable,
                QWidget *parent = nullptr);

    // Fills the list from the files: the number of entries, -1 when the
    // (single) list file is missing or cannot be read.
    int loadList();

    QString m_strCurrent;   // the field's text: the first entry that begins with it is selected
    QString m_strLabel;     // the text at the foot (condition and remark-line pickers)
    QString m_strResult;    // the chosen entry
    int m_nPosX = -1;       // anchor: the field's left and top screen edges and dy
    int m_nPosY = -1;
    int m_nPosDy = 0;

protected:
    bool OnInitDialog() override;
    void OnSize(int cx, int cy) override;
    bool PreTranslateKey(QKeyEvent *event) override;

private:
    void OnRegist();
    void OnClear();
    PickListRole role() const;

    QList<const PickList *> m_sources;
    const PickList *m_editable;
    QList<ControlMargins> m_margins;
};

// --- The system's names -------------------------------------------------------

class CDlgEditKenmei : public CListEditor
{
public:
    explicit CDlgEditKenmei(QChar docLetter, QWidget *parent = nullptr);
};

class CDlgEditKenSub : public CListEditor
{
public:
    explicit CDlgEditKenSub(QChar listLetter, QWidget *parent = nullptr);
};

class CDlgEditSign : public CListEditor
{
public:
    explicit CDlgEditSign(QWidget *parent = nullptr);
};

class CDlgListEdit : public CListEditor
{
public:
    // line 1, 2 or 3 of the remarks box.
    explicit CDlgListEdit(int line, QWidget *parent = nullptr);
};

class CDlgSelectKenm : public CListPicker
{
public:
    // S, N, M, R, O or D (the statement: the invoice, delivery-slip and
    // estimate subjects, and no "登録").
    explicit CDlgSelectKenm(QChar docLetter, QWidget *parent = nullptr);
};

class CDlgSelectKenSub : public CListPicker
{
public:
    explicit CDlgSelectKenSub(QChar listLetter, QWidget *parent = nullptr);
};

class CDlgSelectSign : public CListPicker
{
public:
    explicit CDlgSelectSign(QWidget *parent = nullptr);
};

class CDlgList : public CListPicker
{
public:
    explicit CDlgList(int line, QWidget *parent = nullptr);
};

// The editor of a list for its opener (a picker's "登録" or the menu):
// takes the list's named block first, showing the busy box with the
// holder's name when another computer has it. The editor gives the block
// back when it goes. FALSE when the editor did not open.
bool runListEditor(CListEditor &editor, QWidget *busyParent);
