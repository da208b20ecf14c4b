/*
 * Lays a report out from its template and pipelines and sends the pages to the preview, a printer
 * or a PDF file. print() runs layout() first, and that needs a template loaded or set beforehand.
 * The static functions form the shared printing path: a printer is prepared with one program-wide
 * setup, shown in the dialog where asked, checked for somewhere to print to, and only then painted
 * on.
 */
#include "shell/report/report.h"

#include "platform/desktop/dialogservice.h"
#include "shell/report/reportengine.h"
#include "shell/report/reporterror.h"
#include "shell/report/reportpainter.h"
#include "shell/report/reportpreview.h"
#include "shell/report/templatefile.h"

#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

namespace {

Report::PrinterSetup& printerSetup()
{
    static Report::PrinterSetup setup;
    return setup;
}

// Whether the printer leads anywhere: a PDF file named, or a printer installed. Without a
// printer Qt prints to a PDF file that has no name yet.
bool hasOutput(const QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return !printer.outputFileName().isEmpty();
    return !platform::dialogService().printerNames().isEmpty();
}

}  // namespace

void Report::loadTemplate()
{
    // Cleared before loading because load() may throw; otherwise the earlier template would stay
    // and a later print would use it.
    m_template.reset();
    m_template = TemplateFile::load(m_templateFile);
}

const ReportTemplate& Report::reportTemplate() const
{
    return *m_template;
}

void Report::setPipeline(const QString& name, ReportDataSource* source)
{
    // Only the pointer is kept, so the source must stay alive through every later layout() until
    // it is replaced or removed.
    if (source)
        m_pipelines.insert(name, source);
    else
        m_pipelines.remove(name);
}

ReportDocument Report::layout()
{
    if (!m_template)
        throw ReportError(ReportError::Kind::TemplateMissing, QStringLiteral("The report has no template."));
    ReportEngine engine(*m_template);
    for (auto it = m_pipelines.cbegin(); it != m_pipelines.cend(); ++it)
        engine.setPipeline(it.key(), it.value());
    engine.setHooks(m_hooks);
    if (m_printTime.isValid())
        engine.setPrintTime(m_printTime);
    m_document = engine.run();
    return m_document;
}

bool Report::print(QWidget* parent)
{
    layout();
    switch (deviceType) {
    case Device::Pdf:
        ReportPainter::writePdf(m_document, pdfFileName);
        return true;
    case Device::Printer:
        return printDocument(m_document, showPrintDialog);
    case Device::Screen: {
        ReportPreview preview(m_document, parent);
        if (!previewCaption.isEmpty())
            preview.setWindowTitle(previewCaption);
        preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
        platform::dialogService().execDialog(preview);
        // Closing the preview counts as done, whether or not anything was printed from it.
        return true;
    }
    }
    return false;
}

void Report::setPrinterSetup(PrinterSetup setup)
{
    printerSetup() = std::move(setup);
}

void Report::preparePrinter(QPrinter& printer)
{
    printer.setFullPage(true);
    // Letter, as every report is laid out: a screen's picture or a graph on the same paper
    // (a report's own pages set their layout again).
    printer.setPageSize(QPageSize(QPageSize::Letter));
    // Runs last, so the installed setup can override the page settings made above.
    if (printerSetup())
        printerSetup()(printer);
}

bool Report::printDocument(const ReportDocument& doc, bool withDialog)
{
    // Straight to the printer runs unattended too (the print after a poll): with no printer it
    // says so rather than wait on a dialog.
    if (!withDialog) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(doc.title);
        preparePrinter(printer);
        if (!hasOutput(printer))
            throw ReportError(ReportError::Kind::Output,
                              QStringLiteral("No printer is installed: the report was not printed. The preview's Print "
                                             "can write it to a PDF file."));
        ReportPainter::paintPages(printer, doc, 0, doc.pageCount() - 1);
        return true;
    }
    return printThroughDialog(doc.title, QStringLiteral("Print"), [&doc](QPrinter& printer) {
        int from = 0;
        int to = doc.pageCount() - 1;
        // The dialog counts pages from 1 and the painter from 0: pages 2 to 4 become 1 to 3. A
        // fromPage() of 0 means no range was set, and the whole document is painted.
        if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
            from = printer.fromPage() - 1;
            to = printer.toPage() - 1;
        }
        ReportPainter::paintPages(printer, doc, from, to);
    }, doc.pageCount());
}

bool Report::printThroughDialog(const QString& docName, const QString& title, const PrinterPaint& paint, int pages)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(docName);
    preparePrinter(printer);
    // At least one page, so an empty document does not offer the reversed range 1 to 0.
    printer.setFromTo(1, std::max(1, pages));
    if (!platform::dialogService().printDialog(printer, title))
        return false;
    // Checked only after the dialog, since that is where the user can choose a PDF file when no
    // printer is installed.
    if (!hasOutput(printer))
        throw ReportError(ReportError::Kind::Output,
                          QStringLiteral("No printer is installed: choose to print to a PDF file in the print dialog."));
    paint(printer);
    return true;
}

bool Report::printFromWindow(const QString& docName, const QString& title, const PrinterPaint& paint)
{
    // Only ReportError is turned into a message; any other exception from the paint function
    // passes through. The caller gets false both for a cancelled dialog and for a reported
    // failure.
    try {
        return printThroughDialog(docName, title, paint);
    } catch (const ReportError& e) {
        platform::messageDlg(e.message(), platform::MessageKind::Error, platform::MessageButton::Ok);
    }
    return false;
}

void Report::beginPainting(QPainter& painter, QPrinter& printer, const QString& what)
{
    if (!painter.begin(&printer))
        throw ReportError(ReportError::Kind::Output,
                          QStringLiteral("%1 was not printed: the printer could not be started.").arg(what));
}

QRectF Report::fitOnPage(const QPrinter& printer, const QSizeF& size)
{
    // In the full-page mode preparePrinter sets, this rectangle is the whole paper, so the margin
    // below is measured from the paper's edges.
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    // Millimetres to device pixels at 25.4 mm to the inch: at 600 dpi, 10 mm is about 236 pixels.
    const double margin = printer.resolution() * 10 / 25.4;
    const QRectF room = page.adjusted(margin, margin, -margin, -margin);
    QSizeF fitted = size;
    // Scales up as well as down: 400 by 200 in a room of 1000 by 1000 becomes 1000 by 500, placed
    // at the top left rather than centred.
    fitted.scale(room.size(), Qt::KeepAspectRatio);
    return QRectF(room.topLeft(), fitted);
}
