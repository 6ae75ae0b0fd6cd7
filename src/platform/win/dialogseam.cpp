/*
 * The request functions first ask their seam for an installed handler and show a real Qt window
 * only when there is none, so callers get the same kind of answer either way. A file request has
 * its start folder filled in before that choice, and both routes share one finish: the default
 * extension, then remembering the folder in g_lastFileFolder. ScriptedDialogs installs handlers
 * for these seams and for dialogs run with DoModal; it answers from queues and records what was
 * asked. An answer must be queued before the window it is meant for is requested.
 */
#include "dialogseam.h"

#include "dialogbase.h"
#include "messageboxes.h"

#include "platform/core/env.h"

#include <QAbstractPrintDialog>
#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

namespace platform {

namespace {
// The dialog's class name as written in the code.
QString className(const CDialogBase &d)
{
    // CDialogBase is polymorphic, so typeid on the reference names the derived class, not the
    // base. The demangled text is allocated with malloc and must go to std::free, which accepts
    // null; if demangling fails, the mangled name is used instead.
    const char *mangled = typeid(d).name();
    int status = 0;
    char *plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    const QString name = QString::fromLatin1(status == 0 && plain ? plain : mangled);
    std::free(plain);
    return name;
}

// The folder of the file last chosen in a file dialog, for this run.
QString g_lastFileFolder;

// Where a file dialog opens without a folder of its own: where the user
// last chose a file, else the documents folder; never the program's
// working folder.
QString fileDialogFolder(const FileDialogRequest &request)
{
    if (!request.folder.isEmpty())
        return request.folder;
    // The remembered folder may have been deleted or unmounted since, so it is checked again on
    // each use. A folder given in the request is taken unchecked.
    if (!g_lastFileFolder.isEmpty() && QFileInfo(g_lastFileFolder).isDir())
        return g_lastFileFolder;
    return documentsFolder();
}

} // namespace

QStringList convertFilter(const QString &systemFilter)
{
    QStringList parts = systemFilter.split(QLatin1Char('|'));
    // The closing "||" leaves empty parts at the end, which would otherwise pair up as a filter
    // with no label and no patterns. "PDF File(*.PDF)|*.PDF||" splits into four parts, keeps two,
    // and becomes "PDF File (*.PDF *.pdf)".
    while (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    QStringList out;
    // Labels and patterns alternate, so the loop goes in steps of two; a last label without
    // patterns is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString &p : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString t = p.trimmed();
            // Linux file names keep their case: offer both spellings.
            for (const QString &v : {t, t.toLower(), t.toUpper()})
                if (!patterns.contains(v))
                    patterns << v;
        }
        QString label = parts.at(i);
        // A label that lists its patterns already keeps them out of sight.
        label.remove(QRegularExpression(QStringLiteral("\\(.*\\)\\s*$")));
        out << QStringLiteral("%1 (%2)").arg(label.trimmed(), patterns.join(QLatin1Char(' ')));
    }
    return out;
}

QString getFileName(const FileDialogRequest &given)
{
    FileDialogRequest request = given;
    // The folder is settled before the handler is asked, so a script sees and records the folder
    // the real dialog would open in.
    request.folder = fileDialogFolder(given);
    QString chosen;
    if (const FileDialogHandler &handler = FileDialogSeam::current()) {
        chosen = handler(request);
    } else {
        QFileDialog dlg(request.parent, request.title);
        dlg.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dlg.setFileMode(request.save ? QFileDialog::AnyFile
                                     : (request.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile));
        if (!request.overwritePrompt)
            dlg.setOption(QFileDialog::DontConfirmOverwrite);
        const QStringList filters = convertFilter(request.filter);
        if (!filters.isEmpty())
            dlg.setNameFilters(filters);
        // The folder is set before the name, so that a bare proposed name is selected within it.
        dlg.setDirectory(request.folder);
        if (!request.fileName.isEmpty())
            dlg.selectFile(request.fileName);
        if (!request.defaultExtension.isEmpty())
            dlg.setDefaultSuffix(request.defaultExtension);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return QString();
        chosen = dlg.selectedFiles().first();
    }
    if (chosen.isEmpty())
        return QString();
    // A handler's answer has not passed through setDefaultSuffix, so the extension is added here
    // for both routes: "report" with "pdf" gives "report.pdf", while "report.txt" stays as it is.
    if (!request.defaultExtension.isEmpty() && QFileInfo(chosen).suffix().isEmpty())
        chosen += QLatin1Char('.') + request.defaultExtension;
    // Reached only with a chosen file: a cancelled dialog leaves the remembered folder alone. Open
    // and save share it.
    g_lastFileFolder = QFileInfo(chosen).absolutePath();
    return chosen;
}

QString browseForFolder(const FolderDialogRequest &request)
{
    if (const FolderDialogHandler &handler = FolderDialogSeam::current())
        return handler(request);
    // Folder choices neither use nor change g_lastFileFolder. The documents folder is filled in
    // only here, so a handler sees an empty startFolder as it was given.
    return QFileDialog::getExistingDirectory(
        request.parent, request.title, request.startFolder.isEmpty() ? documentsFolder() : request.startFolder,
        QFileDialog::ShowDirsOnly);
}

bool runPrintDialog(QPrinter &printer, const PrintDialogRequest &request)
{
    if (const PrintDialogHandler &handler = PrintDialogSeam::current())
        return handler(request, printer);
    QPrintDialog dlg(&printer, request.parent);
    if (!request.title.isEmpty())
        dlg.setWindowTitle(request.title);
    // All pages, no page numbers, no selection, no print to file.
    dlg.setOptions(QAbstractPrintDialog::PrintDialogOptions());
    return dlg.exec() == QDialog::Accepted;
}

QStringList availablePrinters()
{
    if (const PrinterListHandler &handler = PrinterListSeam::current())
        return handler();
    return QPrinterInfo::availablePrinterNames();
}

int trackPopupMenu(const PopupMenuRequest &request)
{
    if (const PopupMenuHandler &handler = PopupMenuSeam::current())
        return handler(request);
    QMenu menu(request.parent);
    for (const PopupMenuItem &item : request.items) {
        if (item.isSeparator()) {
            menu.addSeparator();
            continue;
        }
        // "(&X)" underlines the access key as the system shows "(X)".
        QString text = item.text;
        // Only a single character between the last "(" and a ")" counts as an access key:
        // "Copy(C)" becomes "Copy(&C)". In "Copy(&C)" the character two places on is "C", not ")",
        // so no second "&" is added.
        const int open = int(text.lastIndexOf(u'('));
        if (open >= 0 && open + 2 < text.size() && text.at(open + 2) == u')')
            text.insert(open + 1, u'&');
        QAction *action = menu.addAction(text);
        action->setData(item.id);
        action->setEnabled(item.enabled);
    }
    const QAction *chosen = menu.exec(request.screenPos);
    // Dismissing the menu gives a null action. Its result 0 cannot be mistaken for an item,
    // because an item with id 0 is a separator.
    return chosen ? chosen->data().toInt() : 0;
}

MessageBoxSeam::Installer installWindowUi()
{
    return MessageBoxSeam::Installer([](const MessageBoxRequest &r) { return runSystemMessageBox(r); });
}

// ---------------------------------------------------------------------------

ScriptedDialogs::ScriptedDialogs()
    : m_modal([this](CDialogBase &d) {
          if (!m_scripts.isEmpty()) {
              // The script leaves the queue before it runs, so a dialog opened from within it
              // takes the next script and not the same one again.
              const auto script = m_scripts.takeFirst();
              script(d);
          }
          if (!d.isEnded())
              d.sendCommand(IDCANCEL);
          // Recorded after the script and any cancel, when the result is known. A dialog opened by
          // a script is therefore listed before the one that opened it.
          dialogs.append({d.templateId(), d.caption(), className(d), d.isEnded() ? d.endResult() : -1});
      }),
      m_file([this](const FileDialogRequest &r) {
          fileRequests.append(r);
          return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
      }),
      m_folder([this](const FolderDialogRequest &r) {
          folderRequests.append(r);
          return folderAnswers.isEmpty() ? QString() : folderAnswers.takeFirst();
      }),
      m_print([this](const PrintDialogRequest &r, QPrinter &p) {
          printRequests.append(r);
          // The queued answer is itself a function: it can set up the printer as a user would, and
          // its return value stands for accept or cancel.
          return printAnswers.isEmpty() ? false : printAnswers.takeFirst()(p);
      }),
      m_printers([this] { return printers; }),
      m_menu([this](const PopupMenuRequest &r) { return answerMenu(r); })
{
}

int ScriptedDialogs::answerMenu(const PopupMenuRequest &request)
{
    menuRequests.append(request);
    // The answer is used up even when it turns out not to fit, so later menus keep their own
    // answers. An id that is absent or disabled is noted in mismatches and counts as nothing
    // chosen.
    const int id = menuAnswers.isEmpty() ? 0 : menuAnswers.takeFirst();
    if (id == 0)
        return 0;
    for (const PopupMenuItem &item : request.items)
        if (item.id == id && item.enabled)
            return id;
    mismatches << QStringLiteral("menu command %1 is not an enabled item").arg(id);
    return 0;
}

void ScriptedDialogs::add(std::function<void(CDialogBase &)> script)
{
    m_scripts.append(std::move(script));
}

QString ScriptedDialogs::dialogDescription(CDialogBase &d)
{
    return QStringLiteral("%1 (%2, template %3)")
        .arg(d.caption(), className(d))
        .arg(d.templateId());
}

} // namespace platform
