#pragma once
// One report as a report window holds it (`ppReport1`): the template file, the pipelines,
// the named handlers, and where the output goes. print() lays the report out and sends it
// to the preview (with the print dialog offered from there), the printer (with or without
// the print dialog) or a PDF file.
//
// Dialogs go through the installed platform::DialogService, so tests script them; every
// printer the report windows make passes the installed printer setup first (tests point it
// at a PDF file, since a printer without the dialog would otherwise go to the system's
// default printer).

#include "shell/report/reportdocument.h"
#include "shell/report/reporthooks.h"
#include "shell/report/reporttemplate.h"

#include <QDateTime>
#include <QHash>
#include <QRectF>
#include <QString>
#include <functional>
#include <optional>

class QPainter;
class QPrinter;
class QWidget;
class ReportDataSource;

class Report {
public:
    enum class Device { Screen, Printer, Pdf };

    // --- the template ------------------------------------------------------------------
    void setTemplateFileName(const QString& path) { m_templateFile = path; }
    QString templateFileName() const { return m_templateFile; }
    // Loads the named file. Throws ReportError (TemplateMissing, TemplateUnreadable,
    // TemplateInvalid); the report keeps no template then.
    void loadTemplate();
    void setTemplate(ReportTemplate tpl) { m_template = std::move(tpl); }
    bool hasTemplate() const { return m_template.has_value(); }
    const ReportTemplate& reportTemplate() const;   // precondition: hasTemplate()

    // --- data and handlers ---------------------------------------------------------------
    void setPipeline(const QString& name, ReportDataSource* source);   // not owned; nullptr removes
    ReportHooks& hooks() { return m_hooks; }
    void setPrintTime(const QDateTime& when) { m_printTime = when; }

    // --- output --------------------------------------------------------------------------
    Device deviceType = Device::Screen;
    bool showPrintDialog = true;   // Printer: ask first; Screen: the preview's print asks anyway
    QString pdfFileName;           // Device::Pdf
    QString previewCaption;        // empty: the template's title

    // Lays the report out (throws ReportError).
    ReportDocument layout();
    // Lays out and sends to the device; false when the user cancelled the print dialog.
    // Throws ReportError.
    bool print(QWidget* parent = nullptr);
    // The document the last print() or layout() made.
    const ReportDocument& document() const { return m_document; }

    // --- printers --------------------------------------------------------------------------
    using PrinterSetup = std::function<void(QPrinter&)>;
    // Applied to every printer a report window makes; empty: the system's default printer.
    static void setPrinterSetup(PrinterSetup setup);
    static void preparePrinter(QPrinter& printer);
    // Prints `doc` on a prepared printer, through the print dialog when `withDialog`; false
    // when the dialog was cancelled. Throws ReportError(Output).
    static bool printDocument(const ReportDocument& doc, bool withDialog);
    // The way everything a window puts on paper goes: a prepared printer named `docName`,
    // the print dialog titled `title` offering pages 1 to `pages` (where a PDF file may be
    // chosen), then `paint` on the printer the user chose. False when the dialog was
    // cancelled. Throws ReportError(Output) when there is neither a printer nor a PDF file to
    // print to; `paint` throws its own.
    using PrinterPaint = std::function<void(QPrinter&)>;
    static bool printThroughDialog(const QString& docName, const QString& title, const PrinterPaint& paint,
                                   int pages = 1);
    // A window's Print button: printThroughDialog, and what kept the print from paper said in
    // an error box. True when printed; cancelling says nothing.
    static bool printFromWindow(const QString& docName, const QString& title, const PrinterPaint& paint);
    // A painter started on `printer`, or ReportError(Output) saying `what` was not printed.
    static void beginPainting(QPainter& painter, QPrinter& printer, const QString& what);
    // Where a picture of `size` goes on the printer's page: 10 mm inside the paper's edges,
    // as large as fits with its proportions kept.
    static QRectF fitOnPage(const QPrinter& printer, const QSizeF& size);

private:
    QString m_templateFile;
    std::optional<ReportTemplate> m_template;
    QHash<QString, ReportDataSource*> m_pipelines;
    ReportHooks m_hooks;
    QDateTime m_printTime;
    ReportDocument m_document;
};
