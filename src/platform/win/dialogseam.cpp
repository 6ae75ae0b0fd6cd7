#include "dialogseam.h"

#include "dialogbase.h"
#include "messageboxes.h"

#include <QAbstractPrintDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>

#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

namespace platform {

namespace {
// The dialog's class name as written in the code.
QString className(const CDialogBase &d)
{
    const char *mangled = typeid(d).name();
    int status = 0;
    char *plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    const QString name = QString::fromLatin1(status == 0 && plain ? plain : mangled);
    std::free(plain);
    return name;
}

ModalDialogHandler &modalHandler()
{
    static ModalDialogHandler h;
    return h;
}
FileDialogHandler &fileHandler()
{
    static FileDialogHandler h;
    return h;
}
FolderDialogHandler &folderHandler()
{
    static FolderDialogHandler h;
    return h;
}
PrintDialogHandler &printHandler()
{
    static PrintDialogHandler h;
    return h;
}
} // namespace

ModalDialogHandler setModalDialogHandler(ModalDialogHandler handler)
{
    ModalDialogHandler old = std::move(modalHandler());
    modalHandler() = std::move(handler);
    return old;
}

const ModalDialogHandler &modalDialogHandler()
{
    return modalHandler();
}

FileDialogHandler setFileDialogHandler(FileDialogHandler handler)
{
    FileDialogHandler old = std::move(fileHandler());
    fileHandler() = std::move(handler);
    return old;
}

FolderDialogHandler setFolderDialogHandler(FolderDialogHandler handler)
{
    FolderDialogHandler old = std::move(folderHandler());
    folderHandler() = std::move(handler);
    return old;
}

PrintDialogHandler setPrintDialogHandler(PrintDialogHandler handler)
{
    PrintDialogHandler old = std::move(printHandler());
    printHandler() = std::move(handler);
    return old;
}

QStringList convertFilter(const QString &systemFilter)
{
    QStringList parts = systemFilter.split(QLatin1Char('|'));
    while (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    QStringList out;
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

QString getFileName(const FileDialogRequest &request)
{
    QString chosen;
    if (fileHandler()) {
        chosen = fileHandler()(request);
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
        if (!request.folder.isEmpty())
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
    if (!request.defaultExtension.isEmpty() && QFileInfo(chosen).suffix().isEmpty())
        chosen += QLatin1Char('.') + request.defaultExtension;
    return chosen;
}

QString browseForFolder(const FolderDialogRequest &request)
{
    if (folderHandler())
        return folderHandler()(request);
    return QFileDialog::getExistingDirectory(request.parent, request.title, request.startFolder,
                                             QFileDialog::ShowDirsOnly);
}

bool runPrintDialog(QPrinter &printer, const PrintDialogRequest &request)
{
    if (printHandler())
        return printHandler()(request, printer);
    QPrintDialog dlg(&printer, request.parent);
    if (!request.title.isEmpty())
        dlg.setWindowTitle(request.title);
    // All pages, no page numbers, no selection, no print to file.
    dlg.setOptions(QAbstractPrintDialog::PrintDialogOptions());
    return dlg.exec() == QDialog::Accepted;
}

void installWindowUi()
{
    setMessageBoxHandler([](const MessageBoxRequest &r) { return runSystemMessageBox(r); });
}

// ---------------------------------------------------------------------------

ScriptedDialogs::ScriptedDialogs()
{
    m_prevModal = setModalDialogHandler([this](CDialogBase &d) {
        if (!m_scripts.isEmpty()) {
            const auto script = m_scripts.takeFirst();
            script(d);
        }
        if (!d.isEnded())
            d.sendCommand(IDCANCEL);
        dialogs.append({d.templateId(), d.caption(), className(d),
                        d.isEnded() ? d.endResult() : -1});
    });
    m_prevFile = setFileDialogHandler([this](const FileDialogRequest &r) {
        fileRequests.append(r);
        return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    });
    m_prevFolder = setFolderDialogHandler([this](const FolderDialogRequest &r) {
        folderRequests.append(r);
        return folderAnswers.isEmpty() ? QString() : folderAnswers.takeFirst();
    });
    m_prevPrint = setPrintDialogHandler([this](const PrintDialogRequest &r, QPrinter &p) {
        printRequests.append(r);
        return printAnswers.isEmpty() ? false : printAnswers.takeFirst()(p);
    });
}

ScriptedDialogs::~ScriptedDialogs()
{
    setModalDialogHandler(std::move(m_prevModal));
    setFileDialogHandler(std::move(m_prevFile));
    setFolderDialogHandler(std::move(m_prevFolder));
    setPrintDialogHandler(std::move(m_prevPrint));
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
