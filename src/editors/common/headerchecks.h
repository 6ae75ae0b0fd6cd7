#pragma once
// The checks of an editor page's header fields, when a field is left or
// entered: a year of four digits, a number that is free, long enough and
// can name a file, the byte limits of the kind's row (EditorKind::byteLimits)
// and the subject of a submitted document, which cannot change. A check that
// speaks holds the page's other checks (CEditorPage::setCheckingField) until
// its box is answered.

#include <QString>

class CEditorPage;
struct EditorKind;
struct ByteLimit;

class CHeaderChecks
{
public:
    explicit CHeaderChecks(CEditorPage &page);

    // Once, when the page is made: the checks on the fields the page has.
    void connect();

private:
    void yearLeft();
    void numberLeft();
    void subjectEntered();
    void cutToLimit(const ByteLimit &limit);

    CEditorPage &m_page;
    const EditorKind &m_kind;
};
