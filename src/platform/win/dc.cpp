/*
 * Gives the drawing base a painter of its own: on a widget it is active at once, on a printer only
 * from StartDoc to EndDoc.
 */
#include "dc.h"

#include <QPainter>
#include <QPrinter>
#include <QWidget>

CPaintDC::CPaintDC(QWidget *widget)
    : CPainterDC(nullptr, widget->logicalDpiX(), widget->logicalDpiY(), false)
{
    m_own = std::make_unique<QPainter>(widget);
    m_painter = m_own.get();
}

CPaintDC::~CPaintDC() = default;

CPrinterDC::CPrinterDC(QPrinter *printer)
    : CPainterDC(nullptr, 600, 600, true), m_printerDevice(printer)
{
    printer->setResolution(600);
    m_own = std::make_unique<QPainter>();
    m_painter = m_own.get();
}

CPrinterDC::~CPrinterDC()
{
    // Ends a job left open, so the printer must outlive this object.
    if (m_started)
        EndDoc();
}

QSizeF CPrinterDC::pageSize() const
{
    return m_printerDevice->paperRect(QPrinter::DevicePixel).size();
}

QPointF CPrinterDC::printableOffset() const
{
    // At 600 dots per inch, a quarter-inch unprintable margin gives an offset of 150.
    return m_printerDevice->pageRect(QPrinter::DevicePixel).topLeft()
           - m_printerDevice->paperRect(QPrinter::DevicePixel).topLeft();
}

int CPrinterDC::StartDoc(const QString &documentName)
{
    if (m_started)
        return -1;
    m_printerDevice->setResolution(600);
    m_printerDevice->setDocName(documentName);
    if (!m_own->begin(m_printerDevice))
        return -1;
    m_started = true;
    m_pages = 0;
    return 1;
}

int CPrinterDC::StartPage()
{
    if (!m_started)
        return -1;
    // Beginning the painter already opened the first page, so three StartPage calls make only two
    // newPage calls.
    if (m_pages > 0 && !m_printerDevice->newPage())
        return -1;
    ++m_pages;
    return 1;
}

int CPrinterDC::EndPage()
{
    // Ejects nothing; the page is finished by the next StartPage or by EndDoc.
    return m_started ? 1 : -1;
}

int CPrinterDC::EndDoc()
{
    if (!m_started)
        return -1;
    m_started = false;
    return m_own->end() ? 1 : -1;
}
