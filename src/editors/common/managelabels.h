#pragma once
// The management labels of an editor page: the ManageInfo slots of the
// working document as the kind's rows show them (EditorKind::manageLabels:
// a value label per slot, and the captions that are live for a stored
// document only), among them the 提出 state that decides whether the page
// is submitted.

#include <QString>

class CEditorPage;
struct EditorKind;

class CManageLabels
{
public:
    explicit CManageLabels(CEditorPage &page);

    // Every label empty (a reset).
    void clear();
    // The slots of the working document, as a load shows them, or as they
    // are after the management dialog.
    void show(bool afterManage);
    // The captions live for a stored document (1: "まだ" where the 提出
    // label is empty) or grey (0).
    void enable(int mode);

    // The 提出 state the label shows; "" where the kind's labels have none.
    QString submitState() const;
    void showSubmitState(const QString &state);

private:
    CEditorPage &m_page;
    const EditorKind &m_kind;
};
