/*
 * Prints stored polls and the listings of maintenance screens. A poll goes through printPoll() to
 * runPoll(), which binds and filters the tables, loads the template, attaches the pipelines and
 * prints; printPoll() turns a ReportError into a message. A listing runs on a form of its own and
 * falls back to a picture of the screen when it fails. Both paths close their tables on success
 * and on failure.
 */
#include "shell/report/tfrmreportform.h"

#include "engine/ecrrpt.h"
#include "engine/folders.h"
#include "engine/shippedfiles.h"
#include "platform/desktop/dialogservice.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "shell/report/reporterror.h"
#include "shell/report/screengrids.h"

#include <QPainter>
#include <QPrinter>
#include <QWidget>

const QString TfrmReportForm::kCaption = QStringLiteral("Report");
const QString TfrmReportForm::kTemplateError =
    QStringLiteral("There was an error loading the report template. Please check \r\nthat it exists.");

TfrmReportForm::TfrmReportForm(QObject* owner) : TfrmBaseReport(owner)
{
    ppReport1.deviceType = Report::Device::Screen;
    ppReport1.previewCaption = kCaption;
}

QString TfrmReportForm::templatePath(const QString& templateName, bool consolidated)
{
    return shippedTemplate((consolidated ? QStringLiteral("Cons") : QString()) + templateName);
}

namespace {

// With Zero Skip the tests for non-zero are joined by "or", then tied to the poll: (Amount <> 0 or
// Quantity <> 0) and PollId = 1. A row with amount 0 and quantity 1 stays, one with 0 and 0 goes.
platform::Filter pollFilter(const platform::Table& table, const TfrmReportForm::PollPrint& job)
{
    const platform::Filter poll = platform::Filter::eq(QStringLiteral("PollId"), job.poll.pollId);
    if (!job.poll.zeroSkip || job.zeroSkipFields.isEmpty())
        return poll;
    // A line with any figure is printed; one left out adds nothing to a total.
    platform::Filter kept;
    for (const QString& field : job.zeroSkipFields) {
        // One field the table lacks drops the whole zero test, even when the other fields are
        // there, and all rows of the poll print.
        if (!table.hasField(field))
            return poll;
        const platform::Filter nonZero = platform::Filter::ne(field, 0);
        // The first field starts the chain, because `kept` begins as an empty filter with no test
        // to join.
        kept = kept.isEmpty() ? nonZero : (kept || nonZero);
    }
    return kept && poll;
}

// A text as a shop owner reads it: without the marks the register prints in double width by.
ReportHooks::FieldTextHook withoutMarks(const QString& marks)
{
    if (marks.isEmpty())
        return {};
    // The marks are captured by value because the hook is called later, while the report prints.
    // Each character counts on its own: marks "*#" would remove every * and every #, not just the
    // pair.
    return [marks](QString& text) { text.removeIf([&](QChar c) { return marks.contains(c); }); };
}

}  // namespace

bool TfrmReportForm::printPoll(const PollPrint& job)
{
    try {
        // False comes back after a shown message and also when print() itself returns false, so a
        // caller cannot read it as "a message was shown".
        return runPoll(job);
    } catch (const ReportError& e) {
        showFailure(e.isTemplateProblem() ? kTemplateError : e.message());
    }
    return false;
}

bool TfrmReportForm::runPoll(const PollPrint& job)
{
    // Declared ahead of the work so that its destructor runs after print() has read the rows, and
    // also when something throws. In that case the tables are already closed when printPoll()
    // shows its message.
    struct CloseTables {
        TfrmReportForm& form;
        ~CloseTables() { form.closeTables(); }
    } closer{*this};
    try {
        const QString folder = job.reportFolder.isEmpty() ? reportPath(QStringLiteral("Polling")) : job.reportFolder;
        bindTable(tblToUse, folder, job.tableName);
        tblToUse->open();
        tblToUse->setFilter(pollFilter(*tblToUse, job));
        // A table stored before the index was declared keeps its primary order until the
        // next poll of the report brings it up to date.
        if (const QString order = rowOrder(); !order.isEmpty() && tblToUse->schema().index(order))
            tblToUse->setIndexName(order);
        // The poll's own row: the report's rows all belong to this one poll.
        bindTable(tblToUse2, folder, QStringLiteral("AllPolls"));
        tblToUse2->open();
        tblToUse2->setFilter(platform::Filter::eq(QStringLiteral("PollId"), job.poll.pollId));
        // Puts the cursor on the poll's row, to which the filter has narrowed AllPolls.
        tblToUse2->first();
        // Inside the try block, so a lookup table that fails to open is a Data error like the
        // other two. It follows the binding of `tblToUse`, which the lookup is linked to.
        bindLookup(job);
    } catch (const platform::TableError& e) {
        throw ReportError(ReportError::Kind::Data, e.message());
    }
    // The template comes after the tables: a job lacking both its table and its template reports
    // the table's error, not kTemplateError.
    ppReport1.setTemplateFileName(templatePath(job.templateName, job.poll.consolidated()));
    ppReport1.loadTemplate();
    // Has to run before the absent lookup is set below. With `tblToUse3` unbound it sets
    // "DBPipeline2" to null, which would undo `m_absentLookup`.
    attachPipelines(ppReport1);
    // The report looks names up in a table this machine does not have: its items print empty.
    if (job.lookup && !tblToUse3)
        ppReport1.setPipeline(kPipeline2, &m_absentLookup);
    ppReport1.hooks().onFieldText(withoutMarks(job.printerMarks));
    // Only 1 selects the printer; any other number previews and leaves the print dialog on.
    ppReport1.deviceType = job.destination == 1 ? Report::Device::Printer : Report::Device::Screen;
    ppReport1.showPrintDialog = job.destination != 1;
    return ppReport1.print();
}

// A machine without the lookup table prints without its names.
void TfrmReportForm::bindLookup(const PollPrint& job)
{
    // Drops the lookup of an earlier job on the same form. From here on a null `tblToUse3` tells
    // runPoll() that the names are not to be had.
    tblToUse3.reset();
    if (!job.lookup || job.lookup->table.isEmpty())
        return;
    const QString folder = dataPath(QStringLiteral("Polling"));
    // Asked before opening, since a failed open() would end the whole print as a Data error.
    if (!platform::Table(folder, job.lookup->table).exists())
        return;
    bindTable(tblToUse3, folder, job.lookup->table);
    tblToUse3->open();
    tblToUse3->setMasterLink(tblToUse.get(), job.lookup->fields);
}

// Copies the report's answers into the job. The report's own zero-skip list replaces the default
// Amount and Quantity, and an empty list turns Zero Skip off even when the poll asks for it.
TfrmReportForm::PollPrint TfrmReportForm::jobFor(const tEcrRpt& report, const PollContext& poll, int destination)
{
    PollPrint job;
    job.tableName = report.GetTableName();
    job.templateName = report.GetTemplateName();
    job.zeroSkipFields = report.GetZeroSkipFields();
    job.lookup = report.GetPrintLookup(poll);
    job.printerMarks = report.PrinterMarks();
    job.poll = poll;
    job.destination = destination;
    return job;
}

bool TfrmReportForm::printReport(const tEcrRpt& report, const PollContext& poll, int destination)
{
    return printPoll(jobFor(report, poll, destination));
}

void TfrmReportForm::showFailure(const QString& text)
{
    platform::messageDlg(text, platform::MessageKind::Error, platform::MessageButton::Ok);
}

bool TfrmReportForm::printListing(QWidget* screen, const platform::Table& table, const QString& templateName,
                                  const QString& name)
{
    TfrmReportForm form(screen);
    try {
        // Thrown and not returned, so that an empty name takes the same way to the screen's
        // picture as a template that fails to load.
        if (templateName.isEmpty())
            throw ReportError(ReportError::Kind::TemplateMissing, QStringLiteral("No listing template"));
        form.bindTable(form.tblToUse, table.folder(), table.name());
        form.tblToUse->open();
        form.ppReport1.setTemplateFileName(templatePath(templateName));
        form.ppReport1.loadTemplate();
        form.attachPipelines(form.ppReport1);
        // The result of print() is not looked at: true from this method means that nothing was
        // thrown.
        form.ppReport1.print(screen);
        form.closeTables();
        return true;
    } catch (const std::exception&) {
        // Closed here because the form's destructor would run only after printScreen() below is
        // done with its dialog.
        form.closeTables();
    }
    printScreen(screen, name);
    return false;
}

bool TfrmReportForm::printPicture(QWidget* screen, const QString& name)
{
    return printScreenPicture(screen, name, false);
}

bool TfrmReportForm::printScreen(QWidget* screen, const QString& name)
{
    return printScreenPicture(screen, name, true);
}

QString TfrmReportForm::screenOnlyNote(const QString& name, bool withGrids)
{
    // printScreenPicture() passes the window title for an empty name, so "Screen" appears there
    // only when both are empty.
    const QString shown = name.isEmpty() ? QStringLiteral("Screen") : name;
    return withGrids ? QStringLiteral("%1: this print shows the screen only (there is no listing of it): its picture, "
                                      "then every row and column of its grid")
                           .arg(shown)
                     : QStringLiteral("%1: this print shows the screen only, as it was shown (there is no listing of it)")
                           .arg(shown);
}

bool TfrmReportForm::printScreenPicture(QWidget* screen, const QString& name, bool inPlaceOfListing)
{
    if (!screen)
        return false;
    // Picture and grids are taken before the print dialog opens, so the page shows the screen as
    // it was when the print was asked for.
    const QImage picture = screen->grab().toImage();
    const QList<ScreenGrid> grids = inPlaceOfListing ? screenGrids(*screen) : QList<ScreenGrid>();
    const QString title = name.isEmpty() ? screen->windowTitle() : name;
    return Report::printFromWindow(title, QStringLiteral("Print"), [&](QPrinter& printer) {
        if (picture.isNull())
            throw ReportError(ReportError::Kind::Output, QStringLiteral("The screen was not printed: it shows nothing."));
        QPainter painter;
        Report::beginPainting(painter, printer, QStringLiteral("The screen"));
        QFont font = painter.font();
        font.setPointSizeF(9);
        painter.setFont(font);
        // the note on the page's first lines, the picture as large as the rest holds
        const QRectF room = Report::fitOnPage(printer, printer.pageLayout().paintRectPixels(printer.resolution()).size());
        // Two and a half line heights hold a note wrapped to two lines with a small gap below. The
        // font is set first because the metrics come from it.
        const double noteHeight = inPlaceOfListing ? painter.fontMetrics().height() * 2.5 : 0;
        if (inPlaceOfListing)
            painter.drawText(QRectF(room.topLeft(), QSizeF(room.width(), noteHeight)),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, screenOnlyNote(title, !grids.isEmpty()));
        QSizeF size = picture.size();
        // Scales up as well as down. In a room of 2000 by 2600 with a note of 100, a 300 by 200
        // picture gets 2000 by 2500 to fit in and becomes 2000 by 1333.
        size.scale(room.size() - QSizeF(0, noteHeight), Qt::KeepAspectRatio);
        const QRectF placed(room.topLeft() + QPointF(0, noteHeight), size);
        painter.drawImage(placed, picture);
        for (const ScreenGrid& grid : grids)
            paintScreenGrid(painter, printer, grid);
        painter.end();
    });
}
