#pragma once
// A part of an editor page: a piece of a kind's page that the document page
// takes in because the kind's row names it (EditorKind::parts): the line
// items (lineitempart.h), the order's party block and form
// (order/orderparty.h), the statement's reference (detail/statementreference.h),
// the receipt's amount and breakdown (receipt/receiptamount.h), the
// invoice's receipt made from its payment (seikyu/receiptsource.h).
//
// A part works on the fields of the page's working document (see
// CEditorPage::working) and on its own controls; the page tells it when it
// is set up, when it has shown a document and when its lock changes, and
// hands it the commands of the kind's rows that are the part's.

#include "store/docstore.h"
#include "store/document.h"

#include "platform/win/dialogbase.h"

#include <memory>

class CEditorPage;
struct CommandButton;

// What the page has just shown.
enum class PageShown {
    Cleared,   // a reset for the read that follows (no defaults)
    New,       // a new document with its defaults
    Read,      // a stored document, read
    Saved,     // the document, saved
};

class CPagePart
{
public:
    explicit CPagePart(CEditorPage &page) : m_page(page) {}
    virtual ~CPagePart() = default;
    CPagePart(const CPagePart &) = delete;
    CPagePart &operator=(const CPagePart &) = delete;

    // The controls the part puts in place of the template's ones, for the
    // page to make where its template is read; none by default.
    static CDialogBase::ControlClasses controlClasses(const DocKind &) { return {}; }

    // Once, in the page's OnInitDialog, before its first document shows.
    virtual void setUp() {}
    virtual void documentShown(PageShown) {}
    // The page's lock (submitted, held elsewhere) may have changed.
    virtual void applyLock() {}
    // A command of the kind's rows; false when it is not the part's.
    virtual bool runCommand(const CommandButton &) { return false; }
    // What the page's save of `doc` looks at again under the year index's
    // lock (saveDocument's check); none by default.
    virtual SaveIndexCheck saveCheck(const Document &) const { return {}; }

protected:
    // A field of the page's working document that the kind's rows hold;
    // null when they do not hold it.
    QString *workingText(DocField field) const;
    int *workingNumber(DocField field) const;

    CEditorPage &m_page;
};

// A kind's part: how the page makes it and the controls it brings.
struct PagePartRow {
    std::unique_ptr<CPagePart> (*make)(CEditorPage &page);
    CDialogBase::ControlClasses (*controlClasses)(const DocKind &doc);
};

template <class Part>
PagePartRow pagePart()
{
    return {[](CEditorPage &page) -> std::unique_ptr<CPagePart> { return std::make_unique<Part>(page); },
            &Part::controlClasses};
}
