#pragma once
// What the editor pages reach above themselves: the page view that shows
// them, and the pickers and dialogs of other parts of the program (phrase
// lists, staff, customers, dates, remarks, management, conditions,
// preview). Those are built on the editors' level or above it, so the
// pages reach them through these hooks, which the application installs at
// start-up. A hook that is not installed leaves its button disabled and
// its keys inert.

#include "store/dockind.h"
#include "store/indexrow.h"

#include "platform/core/messagebox.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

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

// A picker that opens at a field: the field's screen left and top and the
// vertical offset of the placement rule, and the field's text.
struct FieldPickerRequest {
    QWidget *parent = nullptr;
    QPoint pos;
    int dy = 0;
    QString current;
};

// A picker's clearing button ends it with this result.
inline constexpr int ID_FIELD_PICKER_CLEARED = 1010;

struct FieldPickerAnswer {
    int result = IDCANCEL;   // IDOK, IDCANCEL or ID_FIELD_PICKER_CLEARED
    QString text;            // IDOK: the picked text
};

// The customer picker hands back a name however it closed: the picked
// customer's with its honorific, or the name its own field holds with an
// empty honorific.
struct CustomerPickerAnswer {
    QString name;
    QString honorific;
};

// What the preview and the cover page are given.
struct EditorPreviewRequest {
    QChar how;               // the kind letter
    QString year;
    QString number;
    bool working = false;    // another computer holds the document
    QString workingPC;
};

// What the management dialog is given.
struct ManageRequest {
    QWidget *parent = nullptr;
    QChar letter;
    QStringList manage;      // the fifteen ManageInfo values
    bool stored = false;
    QString year;            // the key of the stored document
    QString number;
    QString customer;
    QString honorific;
};

// A stored document picked in the recall list for the page's copy command.
struct RecalledDocument {
    QChar letter;            // its kind
    IndexRow row;            // its index row as listed
    QString itemFile;        // its item file
};

struct EditorPickers {
    // The subject phrases of the kind letter (CDlgSelectKenm).
    std::function<FieldPickerAnswer(const FieldPickerRequest &, QChar letter)> subject;
    // The customers (CDlgSelectClient); `current` is the field's name.
    std::function<CustomerPickerAnswer(const FieldPickerRequest &)> customer;
    // A date (CDlgSelectDateD); `current` is the date text "%d年%02d月%02d日"
    // or empty, the answer the picked date in that form.
    std::function<FieldPickerAnswer(const FieldPickerRequest &, const QString &label)> date;
    // The staff names (CDlgSelectSign).
    std::function<FieldPickerAnswer(const FieldPickerRequest &)> staff;
    // The remarks box of the kind letter (CDlgContact); the block as the box
    // leaves it (unchanged when nothing was saved there).
    std::function<QString(QWidget *parent, QChar letter, const QString &remarks, bool submitted, bool held)> remarks;
    // The management dialog (CDlgInformation); the values when it wrote them.
    std::function<std::optional<QStringList>(const ManageRequest &)> management;
    // The estimate's conditions (CDlgMitumoriSub): the four texts when they
    // changed.
    std::function<std::optional<QStringList>(QWidget *parent, const QStringList &conditions, bool submitted,
                                             bool held)>
        conditions;
    // The recall list (CDlgCallList) of the kind letter's stored documents;
    // the document taken, none when it was closed.
    std::function<std::optional<RecalledDocument>(QWidget *parent, QChar letter)> recall;
    // The document preview (CDlgPrintViewSNMD) and the cover page (CDlgPrintViewTITLE).
    std::function<void(QWidget *parent, const EditorPreviewRequest &)> preview;
    std::function<void(QWidget *parent, const EditorPreviewRequest &)> cover;
};

// Returns the hooks they replace.
EditorPickers setEditorPickers(EditorPickers pickers);
const EditorPickers &editorPickers();
