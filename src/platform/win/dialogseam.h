#pragma once
// The seam for every modal window the program shows: dialogs run with
// DoModal, file, folder and print dialogs, pop-up menus (message boxes have
// theirs in platform/core/messagebox.h). The program shows the real
// windows; tests install a script that answers each request without
// showing anything.

#include "platform/core/messagebox.h"
#include "platform/core/seam.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CDialogBase;
class QPrinter;
class QWidget;

// One item of a pop-up menu (TrackPopupMenu in menus.h).
struct PopupMenuItem {
    int id = 0;            // 0: a separator
    QString text;
    bool enabled = true;

    bool isSeparator() const { return id == 0; }
    static PopupMenuItem separator() { return {}; }
};

namespace platform {

// --- Dialogs ---------------------------------------------------------------

// Receives each dialog after its OnInitDialog, instead of showing it. The
// script reads and fills controls, presses buttons (CDialogBase::pressButton)
// and so ends the dialog; DoModal then returns the code passed to
// EndDialog. A dialog the script leaves open makes DoModal return -1.
using ModalDialogHandler = std::function<void(CDialogBase &dialog)>;
using ModalDialogSeam = Seam<struct ModalDialogTag, ModalDialogHandler>;

// --- File and folder dialogs -------------------------------------------------

struct FileDialogRequest {
    bool save = false;            // save (true) or open
    QString title;                // empty: the platform's own
    QString folder;               // start folder; empty: the folder of the file last chosen, else the documents folder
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
using FileDialogSeam = Seam<struct FileDialogTag, FileDialogHandler>;
using FolderDialogSeam = Seam<struct FolderDialogTag, FolderDialogHandler>;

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
using PrintDialogSeam = Seam<struct PrintDialogTag, PrintDialogHandler>;

// The printers the print system knows on this computer; empty when none is
// set up (the print dialog would then offer nothing to print on).
QStringList availablePrinters();

using PrinterListHandler = std::function<QStringList()>;
using PrinterListSeam = Seam<struct PrinterListTag, PrinterListHandler>;

// --- Pop-up menus ----------------------------------------------------------

struct PopupMenuRequest {
    QList<PopupMenuItem> items;
    QPoint screenPos;             // where the user clicked
    QWidget *parent = nullptr;
};

// Shows the menu; the chosen item's id, 0 when the user chose nothing.
int trackPopupMenu(const PopupMenuRequest &request);

using PopupMenuHandler = std::function<int(const PopupMenuRequest &)>;
using PopupMenuSeam = Seam<struct PopupMenuTag, PopupMenuHandler>;

// --- Start-up --------------------------------------------------------------

// Connects the message-box seam of platform/core to real boxes for the
// installer's lifetime. The application holds it while it runs; tests
// never do.
MessageBoxSeam::Installer installWindowUi();

// --- Scripts for tests -----------------------------------------------------

// Installs itself for its lifetime as the handler of dialogs, file,
// folder and print dialogs, the list of printers and pop-up menus. Each
// dialog takes the next script from the queue; without one it is closed as
// with Esc. Each menu takes the next answer; without one nothing is chosen.
// Every request is recorded.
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
    QStringList printers{QStringLiteral("ScriptedPrinter")};   // the printers known; empty: none set up
    QList<PopupMenuRequest> menuRequests;
    QList<int> menuAnswers;              // command ids in order; none left (or 0): nothing chosen
    // Dialogs that did not match expect<T>(), menu answers that are no
    // enabled item of their menu (a user could not choose them).
    QStringList mismatches;
    int pendingScripts() const { return int(m_scripts.size()); }

private:
    static QString dialogDescription(CDialogBase &d);
    int answerMenu(const PopupMenuRequest &request);

    QList<std::function<void(CDialogBase &)>> m_scripts;
    ModalDialogSeam::Installer m_modal;
    FileDialogSeam::Installer m_file;
    FolderDialogSeam::Installer m_folder;
    PrintDialogSeam::Installer m_print;
    PrinterListSeam::Installer m_printers;
    PopupMenuSeam::Installer m_menu;
};

} // namespace platform
