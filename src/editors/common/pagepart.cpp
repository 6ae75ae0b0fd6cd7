/*
 * Finds the field's row for the page's kind and returns a pointer into the working document, so
 * writing through it changes the document.
 */
#include "editors/common/pagepart.h"

#include "editors/common/editorpage.h"

QString *CPagePart::workingText(DocField field) const
{
    const DocColumnField *f = docField(m_page.doc(), {field});
    return f && f->text ? &(m_page.working().*f->text) : nullptr;
}

int *CPagePart::workingNumber(DocField field) const
{
    const DocColumnField *f = docField(m_page.doc(), {field});
    return f && f->number ? &(m_page.working().*f->number) : nullptr;
}
