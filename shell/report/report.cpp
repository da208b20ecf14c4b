#include "shell/report/report.h"

#include "platform/desktop/dialogservice.h"
#include "shell/report/reportengine.h"
#include "shell/report/reporterror.h"
#include "shell/report/reportpainter.h"
#include "shell/report/reportpreview.h"
#include "shell/report/templatefile.h"

#include <QPrinter>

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
    m_template.reset();
    m_template = TemplateFile::load(m_templateFile);
}

const ReportTemplate& Report::reportTemplate() const
{
    return *m_template;
}

void Report::setPipeline(const QString& name, ReportDataSource* source)
{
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
    if (printerSetup())
        printerSetup()(printer);
}

bool Report::printDocument(const ReportDocument& doc, bool withDialog)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(doc.title);
    preparePrinter(printer);
    int from = 0;
    int to = doc.pageCount() - 1;
    // Straight to the printer runs unattended too (the print after a poll): with no printer it
    // says so rather than wait on a dialog.
    if (!withDialog && !hasOutput(printer))
        throw ReportError(ReportError::Kind::Output,
                          QStringLiteral("No printer is installed: the report was not printed. The preview's Print "
                                         "can write it to a PDF file."));
    if (withDialog) {
        printer.setFromTo(1, doc.pageCount());
        if (!platform::dialogService().printDialog(printer, QStringLiteral("Print")))
            return false;
        if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
            from = printer.fromPage() - 1;
            to = printer.toPage() - 1;
        }
    }
    if (!hasOutput(printer))
        throw ReportError(ReportError::Kind::Output,
                          QStringLiteral("No printer is installed: choose to print to a PDF file in the print dialog."));
    ReportPainter::paintPages(printer, doc, from, to);
    return true;
}

QRectF Report::fitOnPage(const QPrinter& printer, const QSizeF& size)
{
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const double margin = printer.resolution() * 10 / 25.4;
    const QRectF room = page.adjusted(margin, margin, -margin, -margin);
    QSizeF fitted = size;
    fitted.scale(room.size(), Qt::KeepAspectRatio);
    return QRectF(room.topLeft(), fitted);
}
