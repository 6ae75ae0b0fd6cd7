#include "previewoutput.h"

#include "controls/blockbusy.h"
#include "platform/core/fileops.h"
#include "platform/core/messagebox.h"
#include "platform/win/dialogseam.h"
#include "store/errorlog.h"

#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

#include <cups/ipp.h>

#include <algorithm>
#include <cmath>

#include <dlfcn.h>

namespace {

// NAME_MAX of Linux file systems, in bytes of the UTF-8 name.
constexpr int kNameMaxBytes = 255;

void reportPrintFailure(const QString &reason)
{
    const QString text = QStringLiteral("印刷出来ませんでした。\n%1").arg(reason);
    writeErrorLog(QStringLiteral("印刷失敗\n%1").arg(reason));
    MessageBoxEx(text, QStringLiteral("印刷エラー"), MB_OK | MB_ICONWARNING);
}

// The printer as the user picked it: a queue, or the file printed to.
QString printerLabel(const QPrinter &printer)
{
    return printer.printerName().isEmpty() ? printer.outputFileName() : printer.printerName();
}

// A job handed to a CUPS queue is sent when the document ends; the print
// system's answer to that last request tells whether the queue took it.
QString spoolerRefusal(const QPrinter &printer)
{
    if (printer.outputFormat() != QPrinter::NativeFormat || !printer.outputFileName().isEmpty())
        return QString();
    // The print system's library is the one Qt's print plugin loaded for the
    // job; the program does not link it, so a start that prints nothing does
    // not load it and its many libraries. Not loaded: no job went to a queue.
    void *cups = ::dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!cups)
        return QString();
    using LastError = ipp_status_t (*)();
    using LastErrorString = const char *(*)();
    const auto lastError = reinterpret_cast<LastError>(::dlsym(cups, "cupsLastError"));
    const auto lastErrorString = reinterpret_cast<LastErrorString>(::dlsym(cups, "cupsLastErrorString"));
    QString refusal;
    if (lastError && lastError() > IPP_STATUS_OK_EVENTS_COMPLETE)
        refusal = QStringLiteral("プリンタ「%1」が印刷を受け付けませんでした（%2）。")
                      .arg(printer.printerName(),
                           QString::fromLocal8Bit(lastErrorString ? lastErrorString() : nullptr));
    ::dlclose(cups);
    return refusal;
}

// The sheet a printer took is the one asked for, to half a millimetre.
bool sameSheet(const QPageSize &taken, const QPageSize &asked)
{
    const QSizeF a = taken.size(QPageSize::Millimeter), b = asked.size(QPageSize::Millimeter);
    return std::abs(a.width() - b.width()) <= 0.5 && std::abs(a.height() - b.height()) <= 0.5;
}

// A printer takes a sheet of its own sizes, or any sheet when it takes
// custom ones; a file takes every sheet.
bool printerTakesSheet(const QPrinter &printer, const QPageSize &sheet)
{
    if (printer.outputFormat() != QPrinter::NativeFormat || !printer.outputFileName().isEmpty())
        return true;
    const QPrinterInfo info(printer);
    if (info.isNull() || info.supportsCustomPageSizes())
        return true;
    const QList<QPageSize> sizes = info.supportedPageSizes();
    return std::any_of(sizes.begin(), sizes.end(), [&sheet](const QPageSize &s) { return sameSheet(s, sheet); });
}

} // namespace

// --- In-use confirmation --------------------------------------------------------------

bool confirmWorking(QWidget *parent, bool working, const QString &holder, const QString &textFormat)
{
    return !working || confirmBusy(parent, true, textFormat.arg(holder));
}

bool confirmBusy(QWidget *parent, bool busy, const QString &text)
{
    return !busy || CDlgMsgW(parent, text).DoModal() == IDOK;
}

// --- Submitted documents ---------------------------------------------------------------

bool isSubmittedState(const QString &state)
{
    return !state.isEmpty() && state != QStringLiteral("まだ");
}

bool confirmSubmittedOutput(const QString &submitState, int copyFlag, OutputKind kind, const QString &caption)
{
    if (!isSubmittedState(submitState) || copyFlag != 0)
        return true;
    const QString text = kind == OutputKind::Print
                             ? QStringLiteral("「 控 」を選択して、印刷する事をお勧めいたしますが、\nそのまま印刷しますか？")
                             : QStringLiteral("「 控 」を選択して、生成する事をお勧めいたしますが、\nそのまま生成しますか？");
    return MessageBoxEx(text, caption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// --- File names ------------------------------------------------------------------------

QString withBlanksRemoved(const QString &text)
{
    QString t = text;
    t.remove(u' ');
    t.remove(QChar(0x3000));
    return t;
}

QString pathSafeFileName(const QString &name)
{
    QString safe;
    safe.reserve(name.size());
    for (QChar c : name)
        safe += (c == u'/' || c.unicode() < 0x20 || c.unicode() == 0x7F) ? QChar(u'_') : c;
    if (!safe.isEmpty() && safe.count(u'.') == safe.size())
        safe.prepend(u'_');
    if (safe.toUtf8().size() <= kNameMaxBytes)
        return safe;
    // Cut the stem, whole characters only, and keep the extension.
    const QString ext = QFileInfo(safe).suffix().isEmpty() ? QString() : u'.' + QFileInfo(safe).suffix();
    QString stem = safe.left(safe.size() - ext.size());
    while (!stem.isEmpty() && (stem + ext).toUtf8().size() > kNameMaxBytes) {
        stem.chop(1);
        if (!stem.isEmpty() && stem.back().isHighSurrogate())
            stem.chop(1);
    }
    return stem + ext;
}

// --- Printing --------------------------------------------------------------------------

PrintOutcome printPages(const PrintJob &job, const std::function<bool(CPrinterDC &dc, double deviceScale)> &paint)
{
    // With no printer the dialog would offer nothing to print on.
    if (platform::availablePrinters().isEmpty()) {
        reportPrintFailure(QStringLiteral("プリンタが設定されていません。\nプリンタを設定してから、印刷して下さい。"));
        return PrintOutcome::Failed;
    }
    QPrinter printer(QPrinter::HighResolution);
    platform::PrintDialogRequest request;
    request.parent = job.parent;
    if (!platform::runPrintDialog(printer, request))
        return PrintOutcome::Cancelled;

    // The form decides orientation and paper, whatever the dialog said.
    printer.setPageOrientation(job.orientation);
    const bool sheetTaken = printer.setPageSize(job.pageSize);
    if (job.exactSheet && (!sheetTaken || !sameSheet(printer.pageLayout().pageSize(), job.pageSize)
                           || !printerTakesSheet(printer, job.pageSize))) {
        const QSizeF mm = job.pageSize.size(QPageSize::Millimeter);
        reportPrintFailure(QStringLiteral("用紙（%1 × %2 mm）を、プリンタ「%3」に設定出来ませんでした。")
                               .arg(mm.width())
                               .arg(mm.height())
                               .arg(printerLabel(printer)));
        return PrintOutcome::Failed;
    }

    CPrinterDC dc(&printer);
    if (dc.StartDoc(job.documentName) <= 0) {
        reportPrintFailure(QStringLiteral("プリンタ「%1」で印刷を開始出来ませんでした。").arg(printerLabel(printer)));
        return PrintOutcome::Failed;
    }
    const double deviceScale = 600.0 / dc.logPixelsX();
    const bool drawn = paint(dc, deviceScale);
    const bool ended = dc.EndDoc() > 0;
    if (!drawn || !ended) {
        reportPrintFailure(QStringLiteral("プリンタ「%1」がページを受け付けませんでした。").arg(printerLabel(printer)));
        return PrintOutcome::Failed;
    }
    if (const QString refused = spoolerRefusal(printer); !refused.isEmpty()) {
        reportPrintFailure(refused);
        return PrintOutcome::Failed;
    }
    return PrintOutcome::Printed;
}

// --- PDF export ------------------------------------------------------------------------

bool exportPdf(QWidget *parent, const QString &proposedName,
               const std::function<bool(const QString &path, QString *errorText)> &write)
{
    platform::FileDialogRequest request;
    request.save = true;
    request.fileName = proposedName;
    request.defaultExtension = QStringLiteral("pdf");
    request.filter = QStringLiteral("PDF File(*.PDF)|*.PDF||");
    request.overwritePrompt = true;
    request.parent = parent;
    const QString path = platform::getFileName(request);
    if (path.isEmpty())
        return false;

    QString error;
    if (!write(path, &error)) {
        writeErrorLog(QStringLiteral("PDF生成失敗\n%1\n%2").arg(path, error));
        QString text = QStringLiteral("失敗\nPDFファイルを生成出来ませんでした！");
        if (!error.isEmpty())
            text += QStringLiteral("\n\n") + error;
        AfxMessageBox(text, MB_OK | MB_ICONWARNING);
        return false;
    }
    const QFileInfo info(path);
    MessageBoxEx(QStringLiteral("=====  完了 =====\n%1\n%2 へ保存しました。").arg(info.fileName(), info.absolutePath()),
                 QStringLiteral("PDF生成完了"), MB_OK | MB_ICONINFORMATION);
    return true;
}
