#pragma once
// The window half of the device contexts: a widget during its paintEvent
// and a printer. The drawing interface itself, the image and recording
// devices and the PDF device need no windows (platform/draw).

#include "platform/draw/dc.h"

#include <memory>

class QPrinter;
class QWidget;

// A widget in its paintEvent.
class CPaintDC : public CPainterDC
{
public:
    explicit CPaintDC(QWidget *widget);
    ~CPaintDC() override;

private:
    std::unique_ptr<QPainter> m_own;
};

// A printer at 600 dots per inch. StartDoc begins the job; each page is
// framed by StartPage and EndPage; EndDoc finishes it. Results > 0 are
// success, as the system expects. The device's origin is the top-left
// corner of the printable area; printableOffset() tells where that lies on
// the sheet.
class CPrinterDC : public CPainterDC
{
public:
    explicit CPrinterDC(QPrinter *printer);
    ~CPrinterDC() override;

    int StartDoc(const QString &documentName);
    int StartPage() override;
    int EndPage() override;
    int EndDoc();
    QPrinter *printer() const { return m_printerDevice; }

    QSizeF pageSize() const override;            // the sheet in 600 dpi pixels
    QPointF printableOffset() const override;

private:
    QPrinter *m_printerDevice;
    std::unique_ptr<QPainter> m_own;
    bool m_started = false;
    int m_pages = 0;
};
