#pragma once
// CDlgContact ("備考欄（個人）"): the remarks of the document in an editor,
// three lines and the print-colour flag. Saving changes the document's
// remarks and keeps them on this computer as the default remarks of the
// kind (readContFile). A document that is submitted, or held by another
// computer, shows its remarks read-only: nothing can be clicked, typed or
// picked, and closing asks nothing. Each line can be filled from its shared
// remark-line list (CDlgList). "<>" and TAB never enter a line.

#include "master/remarks.h"
#include "platform/win/dialogbase.h"

class CDlgContact : public CDialogBase
{
public:
    explicit CDlgContact(QWidget *parent = nullptr);

    // Before the box is shown: the kind (M, N, O, S), the document's
    // remarks (read when the box opens, written when it saves), and
    // whether the document is submitted or held by another computer.
    void setDocument(QChar letter, QString *remarks, bool submitted, bool locked);
    bool isReadOnly() const { return m_bSubmitted || m_bLocked; }

    // Writes the remarks into the document and the kind's personal file;
    // FALSE (after a message) when read-only or when it failed.
    bool writeContactFile();
    // Opens the list of line 1, 2 or 3 at its edit.
    void pickLine(int line);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void OnBnClickedButtonSave();
    RemarksParts current() const;
    void cutLine(int line);

    QChar m_cHow;
    QString *m_pRemarks = nullptr;
    bool m_bSubmitted = false;
    bool m_bLocked = false;
    RemarksParts m_snapshot;   // as loaded or last saved
};
