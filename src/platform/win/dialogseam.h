#pragma once
// The seam for every modal window the program shows: dialogs run with
// DoModal, file, folder and print dialogs (message boxes have theirs in
// platform/core/messagebox.h). The program shows the real windows; tests
// install a script that answers each request without showing anything.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CDialogBase;
class QPrinter;
class QWidget;

namespace platform {

// --- Dialogs ---------------------------------------------------------------

// Receives each dialog after its OnInitDialog, instead of showing it. The
// script reads and fills controls, presses buttons (CDialogBase::pressButton)
// and so ends the dialog; DoModal then returns the code passed to
// EndDialog. A dialog the script leaves open makes DoModal return -1.
using ModalDialogHandler = std::function<void(CDialogBase &dialog)>;
ModalDialogHandler setModalDialogHandler(ModalDialogHandler handler);   // returns the previous one
const ModalDialogHandler &modalDialogHandler();

// --- File and folder dialogs -------------------------------------------------

struct FileDialogRequest {
    bool save = false;            // save (true) or open
    QString title;                // empty: the platform's own
    QString folder;               // start folder; empty: the current one
    QString fileName;             // proposed name
    QString defaultExtension;     // added when the chosen name has none, e.g. "pdf"
    QString filter;               // the system's form: "PDF File(*.PDF)|*.PDF||"
    bool overwritePrompt = true;  // save: ask before replacing a file
    bool fileMustExist = true;    // open: only existing files
    QWidget *parent = nullptr;
};

// The chosen path, or empty when the user cancelled.
QString getFileName(const FileDialogRequest &request);
// The system's filter "text|patterns|text|patterns||" as name filters for
// the platform dialog ("text (patterns)"); patterns match either letter case.
QStringList convertFilter(const QString &systemFilter);

struct FolderDialogRequest {
    QString title;
    QString startFolder;          // preselected; may be empty
    QWidget *parent = nullptr;
};

// The chosen folder's full path, or empty when the user cancelled.
QString browseForFolder(const FolderDialogRequest &request);

using FileDialogHandler = std::function<QString(const FileDialogRequest &)>;
using FolderDialogHandler = std::function<QString(const FolderDialogRequest &)>;
FileDialogHandler setFileDialogHandler(FileDialogHandler handler);
FolderDialogHandler setFolderDialogHandler(FolderDialogHandler handler);

// --- Print dialog ----------------------------------------------------------

struct PrintDialogRequest {
    QString title;
    QWidget *parent = nullptr;
};

// Lets the user pick and set up the printer; false when cancelled. The
// printer keeps what the user chose (the caller then sets orientation and
// paper as the document needs).
bool runPrintDialog(QPrinter &printer, const PrintDialogRequest &request);

using PrintDialogHandler = std::function<bool(const PrintDialogRequest &, QPrinter &)>;
PrintDialogHandler setPrintDialogHandler(PrintDialogHandler handler);

// --- Start-up --------------------------------------------------------------

// Connects the message-box seam of platform/core to real boxes. The
// application calls it once at start-up; tests never do.
void installWindowUi();

// --- Scripts for tests -----------------------------------------------------

// Installs itself for its lifetime as the handler of dialogs, file,
// folder and print dialogs. Each dialog takes the next script from the
// queue; without one it is closed as with Esc. Every request is recorded.
class ScriptedDialogs
{
public:
    struct Seen {
        int templateId = 0;
        QString caption;
        QString className;
        int result = -1;
    };

    ScriptedDialogs();
    ~ScriptedDialogs();
    ScriptedDialogs(const ScriptedDialogs &) = delete;
    ScriptedDialogs &operator=(const ScriptedDialogs &) = delete;

    // The next dialog runs this script.
    void add(std::function<void(CDialogBase &)> script);
    // The next dialog must be a T (else it is closed with Esc and recorded
    // as a mismatch) and runs the script.
    template <class T>
    void expect(std::function<void(T &)> script)
    {
        add([script, this](CDialogBase &d) {
            if (T *t = dynamic_cast<T *>(&d))
                script(*t);
            else
                mismatches << QStringLiteral("dialog %1").arg(dialogDescription(d));
        });
    }

    QList<Seen> dialogs;                 // every dialog, in order, with its result
    QList<FileDialogRequest> fileRequests;
    QList<FolderDialogRequest> folderRequests;
    QList<PrintDialogRequest> printRequests;
    QStringList fileAnswers;             // answers in order; none left: cancel
    QStringList folderAnswers;
    QList<std::function<bool(QPrinter &)>> printAnswers;   // none left: cancel
    QStringList mismatches;              // dialogs that did not match expect<T>()
    int pendingScripts() const { return int(m_scripts.size()); }

private:
    static QString dialogDescription(CDialogBase &d);
    QList<std::function<void(CDialogBase &)>> m_scripts;
    ModalDialogHandler m_prevModal;
    FileDialogHandler m_prevFile;
    FolderDialogHandler m_prevFolder;
    PrintDialogHandler m_prevPrint;
};

} // namespace platform
