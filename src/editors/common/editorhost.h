#pragma once
// What the editor pages reach above themselves: the page view that shows
// them. Everything else they open (the pickers of the master data, the
// management and conditions dialogs, the previews) they call directly.

#include "store/dockind.h"

#include <QChar>

class CEditorPage;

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
