#pragma once
// What every preview's print and PDF commands share: the in-use
// confirmation, the question before a submitted document is output without
// the copy mark, the print job on the printer the user picks, and the PDF
// export under a proposed name with its completion or failure box.

#include "platform/win/dc.h"

#include <QPageLayout>
#include <QPageSize>
#include <QString>

#include <functional>

class QWidget;

// --- In-use confirmation --------------------------------------------------------

// TRUE when the command may go on: at once when nobody else holds the
// document, else after the 作業中 box (CDlgMsgW) with `textFormat` filled
// with the holder, when its "実行" is pressed.
bool confirmWorking(QWidget *parent, bool working, const QString &holder, const QString &textFormat);
// The same box with its own text: at once when not `busy`.
bool confirmBusy(QWidget *parent, bool busy, const QString &text);

inline const QString kWorkingPrintText =
    QStringLiteral("作業中です、印刷は、確認のうえ実行して下さい！\n印刷しますか？\n\n作業中コンピュータ\n[ %1 ]");
inline const QString kWorkingPdfText =
    QStringLiteral("作業中です、確認のうえ実行して下さい！\nPDFファイルを生成しますか？\n\n■作業中コンピュータ[ %1 ]");

// --- Submitted documents ---------------------------------------------------------

enum class OutputKind { Print, Pdf };

// A submitted state is any text but "" and "まだ".
bool isSubmittedState(const QString &state);

// TRUE when the output may go on: a submitted document printed or exported
// without the copy mark asks first (Yes goes on).
bool confirmSubmittedOutput(const QString &submitState, int copyFlag, OutputKind kind,
                            const QString &caption = QStringLiteral("提出済の書類"));

// --- File names -----------------------------------------------------------------

// Blanks removed (half-width and full-width), as the proposed names hold a
// customer or an amount.
QString withBlanksRemoved(const QString &text);
// A proposed file name a Linux folder can hold: "/", NUL and control
// characters become "_", a name of dots gets a "_" in front, and a name longer
// than the file system allows is cut before its extension.
QString pathSafeFileName(const QString &name);

// --- Printing -------------------------------------------------------------------

struct PrintJob {
    QString documentName;                         // the print spooler's name of the job
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QPageSize pageSize = QPageSize(QPageSize::A4);
    // The sheet is the form's own (an envelope): a printer that does not
    // take it is reported instead of printing on another sheet.
    bool exactSheet = false;
    QWidget *parent = nullptr;
};

enum class PrintOutcome { Printed, Cancelled, Failed };

// With no printer set up on this computer, says so (box and error log) and
// ends with Failed. Else shows the print dialog; cancel ends with Cancelled.
// Then orientation and paper are set as the job needs, whatever was chosen in
// the dialog, and the document is printed at 600 dots per inch: `paint` draws
// every page (its device scale is 600 / the device's resolution, so 1.0) and
// frames them itself. A printer that cannot start the job, a page it
// refuses, a job the print system refuses, or (exactSheet) a sheet it does
// not take is reported (box and error log): Failed.
PrintOutcome printPages(const PrintJob &job, const std::function<bool(CPrinterDC &dc, double deviceScale)> &paint);

// --- PDF export -----------------------------------------------------------------

// Asks for the path with the proposed name (save dialog, "PDF File(*.PDF)|*.PDF||",
// asking before a file is replaced); cancel ends without a word. `write`
// writes the file and gives the reason when it cannot; success and failure
// are reported with the completion box or "失敗\nPDFファイルを生成出来ませんでした！".
// TRUE when the file was written.
bool exportPdf(QWidget *parent, const QString &proposedName,
               const std::function<bool(const QString &path, QString *errorText)> &write);
