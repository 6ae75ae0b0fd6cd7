#pragma once
// What the editor pages reach above themselves: the page view that shows
// them, and the dialogs of the print library, which is built above the
// editors (the document preview and the cover page). The application
// installs those at start-up; a hook that is not installed leaves its
// button disabled. Everything below the editors (the pickers of the master
// data, the management and conditions dialogs) the pages call directly.

#include "store/dockind.h"

#include <QString>

#include <functional>

class CEditorPage;
class QWidget;

// The page view that holds the editor pages (CChildView).
class CEditorHost
{
public:
    virtual ~CEditorHost() = default;
    // The editor page of a kind letter: the target of a conversion.
    virtual CEditorPage *editorOf(QChar letter) const = 0;
    // Shows page 0-11; isNew: an editor page for a new document.
    virtual void showPage(int page, bool isNew) = 0;
    // The year that the kind's list page shows when it is shown next.
    virtual void setListYear(const DocKind &kind, const QString &year) = 0;
};

// What the preview and the cover page are given.
struct EditorPreviewRequest {
    QChar how;               // the kind letter
    QString year;
    QString number;
    bool working = false;    // another computer holds the document
    QString workingPC;
};

struct EditorHooks {
    // The document preview (CDlgPrintViewSNMD) and the cover page (CDlgPrintViewTITLE).
    std::function<void(QWidget *parent, const EditorPreviewRequest &)> preview;
    std::function<void(QWidget *parent, const EditorPreviewRequest &)> cover;
};

// Returns the hooks they replace.
EditorHooks setEditorHooks(EditorHooks hooks);
const EditorHooks &editorHooks();
