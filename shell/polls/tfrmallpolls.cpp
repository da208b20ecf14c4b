/*
 * Runs the window that lists the polls stored in AllPolls and shows, graphs, prints, exports,
 * deletes or consolidates them. A grid row becomes a Poll value, reportFor finds its report object
 * through the Machine table, and that object does the printing or names the table to export.
 * Showing and graphing take the current row, while printing and exporting take the selection and
 * fall back to the current row. A consolidation writes a temporary poll, shows it like a stored
 * one and deletes it again; ExportConsolidated and ConsolidationLastPollId carry its state between
 * those steps. The static functions also serve polling jobs, which export or print without a
 * window.
 */
#include "shell/polls/tfrmallpolls.h"

#include "engine/ecrrpt.h"
#include "engine/folders.h"
#include "engine/programini.h"
#include "engine/logfiles.h"
#include "engine/machine.h"
#include "engine/miscpreferences.h"
#include "engine/pollaftersave.h"
#include "engine/pollnumbers.h"
#include "engine/progress.h"
#include "engine/tableschema.h"
#include "platform/desktop/dialogservice.h"
#include "platform/ini/inierror.h"
#include "platform/desktop/helpservice.h"
#include "platform/ini/inifile.h"
#include "platform/table/bulk.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/incrementalsearch.h"
#include "shell/polling/pollingscreens.h"
#include "shell/polls/consolidation.h"
#include "engine/polldelete.h"
#include "shell/polls/pollexport.h"
#include "shell/polls/tfrmbaseconsoptions.h"
#include "shell/report/reporterror.h"
#include "shell/report/tfrmreportform.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <optional>
#include <stdexcept>

// Besides being shown, this text works as a reason code: reportOrMessage and btnConsolidateClick
// compare with it, and ExportSelected looks for it at the start of a failure. A failure built with
// the poll number in front would no longer be recognised.
const QString TfrmAllPolls::kNoMachine =
    QStringLiteral("The MachineId for the report selected does not exist in your \r\nMachine Table.");
// Also a reason code. exportPolls puts it before an exception's text, so ExportSelected shows the
// plain sentence and the cause stays in the list it returns.
const QString TfrmAllPolls::kNotSupported = QStringLiteral("Report not supported");
const QString TfrmAllPolls::kGraphNotSupported = QStringLiteral("Graph not supported");

namespace {

const QString kAllPolls = QStringLiteral("AllPolls");
const QString kNewestFirst = QStringLiteral("Newest");

QString reportFolder()
{
    return reportPath(QStringLiteral("Polling"));
}

void inform(const QString& text)
{
    platform::messageDlg(text, platform::MessageKind::Information, platform::MessageButton::Ok);
}

// The fields of AllPolls a Poll is made of, in the order pollFrom reads them.
const QStringList kPollFields = {
    QStringLiteral("PollId"),        QStringLiteral("EcrRptClass"), QStringLiteral("ReportName"), QStringLiteral("MachineId"),
    QStringLiteral("PollType"),      QStringLiteral("StoreNumber"), QStringLiteral("MachineNumber"),
    QStringLiteral("ZCounter"),      QStringLiteral("PollArea"),    QStringLiteral("Info3"),      QStringLiteral("EcrDate")};

// `value(i)`: field number i of kPollFields.
template <class Value> TfrmAllPolls::Poll pollFrom(Value value)
{
    // The numbers are positions in kPollFields, so moving a field there means changing it here: 9
    // is Info3, 10 is EcrDate. A null field turns into 0, an empty string or an invalid date
    // through the QVariant conversions.
    TfrmAllPolls::Poll p;
    p.pollId = value(0).toInt();
    p.ecrRptClass = value(1).toString();
    p.reportName = value(2).toString();
    p.machineId = value(3).toString();
    p.pollType = value(4).toString();
    p.storeNumber = value(5).toInt();
    p.machineNumber = value(6).toInt();
    p.zCounter = value(7).toInt();
    p.pollArea = value(8).toInt();
    p.info3 = value(9).toInt();
    p.ecrDate = value(10).toDateTime();
    return p;
}

TfrmAllPolls::Poll pollFrom(const platform::Table& t)
{
    return pollFrom([&t](int i) { return t.value(kPollFields[i]); });
}

TfrmAllPolls::Poll pollFrom(const QVariantList& row)
{
    // QList::value gives an invalid QVariant past the end, so a short row yields zeros and blanks
    // and does not read out of range.
    return pollFrom([&row](int i) { return row.value(i); });
}

}  // namespace

TfrmAllPolls::TfrmAllPolls(QWidget* Owner, QWidget* HostPanel) : TfrmBaseMaintGrid(Owner, HostPanel)
{
    setObjectName(QStringLiteral("frmAllPolls"));
    lblCurrentProgram->setText(QStringLiteral("Polled Reports"));
    btnPreview = addNavigatorButton(QStringLiteral("Show Report"), QStringLiteral("Show Report"), btnPrint);
    btnGraph = addNavigatorButton(QStringLiteral("Show Graph"), QStringLiteral("Show Graph"), btnPrint);
    btnDelete = addNavigatorButton(QStringLiteral("Delete"), QStringLiteral("This will delete ALL selected reports"));
    btnConsolidate = addNavigatorButton(QStringLiteral("S"), QStringLiteral("Consolidate Reports"));
    btnPrint->setToolTip(QStringLiteral("Print"));
    btnExport->setToolTip(QStringLiteral("Export"));
    btnImport->hide();
    // The navigator's own editing buttons go because polls are not edited here, and a deletion has
    // to run through deletePolls, which passes on the report class along with the id.
    for (auto b : {kit::DbNavigator::Insert, kit::DbNavigator::Delete, kit::DbNavigator::Post, kit::DbNavigator::Cancel})
        wwDBNavigator1->button(b)->hide();
    Label18->hide();
    wwIncrementalSearch1->hide();
    chkZeroSkip = new QCheckBox(QStringLiteral("Zero Skip"), pnlNavigator);
    // The cast is unchecked, so the navigator panel must keep a horizontal box layout; position 0
    // puts the box before the buttons.
    static_cast<QHBoxLayout*>(pnlNavigator->layout())->insertWidget(0, chkZeroSkip);
    chkZeroSkip->setChecked(zeroSkipSetting());

    // Just the name is set here. Folder, index and opening wait for FormShow, so constructing the
    // window reads no polls.
    tblToUse.setTableName(kAllPolls);
    grdData->setMultiSelect(true);
    QList<kit::GridColumn> columns;
    for (const char* f : {"PollId", "MachineId", "ReportName", "PollDate", "EcrDate", "PollType", "PollArea",
                          "MachineNumber", "StoreNumber", "ZCounter"})
        columns << kit::GridColumn::text(QString::fromLatin1(f), {}, 0, true);
    columns << kit::GridColumn::text(QStringLiteral("Data2"), QStringLiteral("Registers Polled"), 0, true);
    grdData->setColumns(columns);
    // Without this a double click could start editing a cell, while here it means Show Report.
    grdData->setEditTriggers(QAbstractItemView::NoEditTriggers);

    connect(btnPreview, &QToolButton::clicked, this, [this] { btnPreviewClick(); });
    connect(btnGraph, &QToolButton::clicked, this, [this] { btnGraphClick(); });
    connect(btnDelete, &QToolButton::clicked, this, [this] { btnDeleteClick(); });
    connect(btnConsolidate, &QToolButton::clicked, this, [this] { btnConsolidateClick(); });
    connect(grdData, &QAbstractItemView::doubleClicked, this, [this] { btnPreviewClick(); });
}

bool TfrmAllPolls::zeroSkipSetting()
{
    // Read from the ini file at each call, so a print without a window uses the value the browser
    // saved when it last closed. A missing entry counts as on.
    return platform::IniFile(programIniPath()).readBool(QStringLiteral("ReportOptions"), QStringLiteral("ZeroSkip"), true);
}

// The newest poll comes first and is the current one: opening reads one screenful, however
// many years of polls the table holds.
void TfrmAllPolls::FormShow()
{
    ExportConsolidated = false;
    PluLayout = false;
    // A window shown again keeps its open table and position; after a close, folder and index are
    // set again before the table opens.
    if (!tblToUse.isOpen()) {
        const QString folder = reportFolder();
        EnsureAllPollsTable(folder);
        tblToUse.setDatabaseName(folder);
        tblToUse.setIndexName(kNewestFirst);
        tblToUse.open();
    }
    TfrmBaseMaintGrid::FormShow();
    lblCurrentProgram->setText(QStringLiteral("Polled Reports"));
    platform::helpService().setKeyword(QStringLiteral("reports"));
}

void TfrmAllPolls::FormClose(TCloseAction& Action)
{
    const bool zeroSkip = chkZeroSkip->isChecked();
    // An ini file that cannot be written costs the setting, not the close: the error is told and
    // the base class still closes the window.
    try {
        UpdateProgramIni([zeroSkip](platform::IniFile& ini) {
            ini.writeBool(QStringLiteral("ReportOptions"), QStringLiteral("ZeroSkip"), zeroSkip);
        });
    } catch (const platform::IniError& e) {
        platform::showMessage(QString::fromUtf8(e.what()));
    }
    TfrmBaseMaintGrid::FormClose(Action);
}

void TfrmAllPolls::dsToUseDataChange()
{
    // Gathers bursts of data changes into one call of the base class. If 50 rows change before the
    // event loop runs again, the first sets the flag and a timer, and the other 49 return here.
    if (m_countPending)
        return;
    m_countPending = true;
    // With this window as the timer's context object, the call is dropped if the window is
    // destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the base call, so a change raised during that call schedules a fresh one
        // and is not lost.
        m_countPending = false;
        TfrmBaseMaintGrid::dsToUseDataChange();
    });
}

void TfrmAllPolls::showError(const QString& text) const
{
    platform::messageDlg(text, platform::MessageKind::Error, platform::MessageButton::Ok);
}

TfrmAllPolls::Poll TfrmAllPolls::readPoll(const QString& folder, int pollId)
{
    // A table object of its own leaves the browser's cursor where it is, and lets jobs call this
    // with no browser open. A poll that is not found comes back as an empty Poll, which callers
    // recognise by pollId 0.
    platform::Table t(folder, kAllPolls);
    t.open();
    return t.findKey({pollId}) ? pollFrom(t) : Poll{};
}

TfrmAllPolls::Poll TfrmAllPolls::currentPoll() const
{
    auto& table = const_cast<kit::DataTable&>(tblToUse);
    // A closed or empty table gives an empty Poll; its pollId 0 makes reportOrMessage return
    // quietly and keeps selectedPolls from adding it.
    if (!table.isOpen() || table.isEmpty())
        return {};
    return pollFrom(table.table());
}

QList<TfrmAllPolls::Poll> TfrmAllPolls::selectedPolls() const
{
    QList<Poll> polls;
    // AllPolls' primary key is PollId: a long run of selected rows reads only row ids and
    // keys, and the polls are read with one statement, however many are selected.
    QVariantList ids;
    // The first key value of a bookmark is the PollId, so no poll row has to be visited to collect
    // the ids.
    for (const kit::Bookmark& mark : grdData->selectedBookmarks())
        ids << mark.keyValues.value(0);
    if (!ids.isEmpty()) {
        platform::Table allPolls(tblToUse.databaseName(), kAllPolls);
        allPolls.open();
        // Rows that come back empty or with PollId 0 are left out: of three marked rows with one
        // empty answer, two polls are returned.
        for (const QVariantList& row : platform::rowsByKey(allPolls, QStringLiteral("PollId"), ids, kPollFields))
            if (!row.isEmpty() && row.value(0).toInt() != 0)
                polls << pollFrom(row);
    }
    // This tests the polls found, not the rows marked, so the current poll also steps in when no
    // marked row yields a poll. Deletion does not use this method and has no such fallback.
    if (polls.isEmpty() && currentPoll().pollId != 0)
        polls << currentPoll();
    return polls;
}

PollContext TfrmAllPolls::contextOf(const Poll& poll) const
{
    // An Info3 of -1 makes the context carry ConsolidationLastPollId, which btnConsolidateClick
    // must have set by then. If the summed polls were 4, 9 and 12 in that order, it carries 12; a
    // poll with another Info3 carries 0.
    return PollContext{poll.pollId, chkZeroSkip->isChecked(), poll.info3,
                       poll.info3 == -1 ? ConsolidationLastPollId : 0};
}

std::unique_ptr<tEcrRpt> TfrmAllPolls::reportFor(const Poll& poll, QString& reason)
{
    try {
        platform::Table machines(dataPath(QStringLiteral("Polling")), QStringLiteral("Machine"));
        machines.open();
        // The machine id must match exactly, letter case included.
        machines.setFilter(platform::Filter::eq(QStringLiteral("MachineId"), poll.machineId));
        // An empty machine id is settled before the filtered table is read, so a Machine row with
        // a blank id can never match.
        if (poll.machineId.isEmpty() || !machines.first()) {
            reason = kNoMachine;
            return nullptr;
        }
        // The report object follows from the machine's present row in Machine and the poll's
        // report name, not from the class stored with the poll. After a change of a machine's
        // model, its old polls open with the new model's reports.
        std::unique_ptr<tEcrRpt> report = tMachine::CreateReportByName(
            machines.value(QStringLiteral("Mfg")).toInt(), machines.value(QStringLiteral("Model")).toInt(),
            poll.reportName, machines.value(QStringLiteral("ROM Version")).toInt());
        if (!report) {
            reason = kNotSupported;
            return nullptr;
        }
        report->MachineId = poll.machineId;
        return report;
    } catch (const platform::TableError&) {
        // A Machine table that cannot be opened or read is reported like a machine that is not in
        // it, so callers have two reasons to handle.
        reason = kNoMachine;
        return nullptr;
    }
}

// The report object of a poll, or nullptr after telling why (`unknown`: the text for a
// report the machine's model does not have).
std::unique_ptr<tEcrRpt> TfrmAllPolls::reportOrMessage(const Poll& poll, const QString& unknown) const
{
    // No poll means an empty browser or nothing current, so there is nothing to explain and no
    // message appears.
    if (poll.pollId == 0)
        return nullptr;
    QString reason;
    std::unique_ptr<tEcrRpt> report = reportFor(poll, reason);
    // A missing machine is an error; a report the model lacks is mere information, in the caller's
    // wording, which lets Show Graph speak of graphs.
    if (!report)
        reason == kNoMachine ? showError(reason) : inform(unknown);
    return report;
}

void TfrmAllPolls::printOne(const Poll& poll, int destination)
{
    const std::unique_ptr<tEcrRpt> report = reportOrMessage(poll, kNotSupported);
    if (!report)
        return;
    try {
        // Destination 0 is the preview and 1 the printer. Exceptions end inside this method, which
        // is what lets btnPrintClick go on to its next poll.
        report->PrintReport(destination, contextOf(poll));
    } catch (const ReportError& e) {
        showError(e.isTemplateProblem() ? TfrmReportForm::kTemplateError : e.message());
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
    }
}

void TfrmAllPolls::btnPreviewClick()
{
    printOne(currentPoll(), 0);
}

void TfrmAllPolls::btnGraphClick()
{
    const Poll poll = currentPoll();
    const std::unique_ptr<tEcrRpt> report = reportOrMessage(poll, kGraphNotSupported);
    if (!report)
        return;
    try {
        // A false result means that this report has no graph; a graph that fails while being made
        // arrives as an exception instead.
        if (!report->ShowGraph(contextOf(poll)))
            inform(kGraphNotSupported);
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));   // the cause, not silence
    }
}

// The polls the user selected, or the current one (as Show Report takes it) when none is:
// the browser opens with its newest poll marked and none selected. Each failure is told and
// the next poll follows.
void TfrmAllPolls::btnPrintClick()
{
    // The list is built once, before the loop, so moving the cursor or selection while a report
    // prints does not change what is printed.
    for (const Poll& poll : selectedPolls())
        printOne(poll, 1);
}

void TfrmAllPolls::btnExportClick()
{
    // The current poll's report class names the ini section for file name and options, and these
    // then hold for the whole selection. With the cursor on a Sales poll, other selected reports
    // go to the Sales file too.
    const std::unique_ptr<tEcrRpt> report = reportOrMessage(currentPoll(), kNotSupported);
    if (!report)
        return;
    const platform::IniFile ini(programIniPath());
    platform::FileDialogRequest request;
    request.fileName = ini.readString(report->ClassName(), QStringLiteral("ExpFileName"));
    request.filter = QStringLiteral("Comma Delimited Excel File|*.csv|Comma Delimited Text File|*.txt");
    request.filterIndex = 2;
    request.defaultSuffix = QStringLiteral("txt");
    request.confirmOverwrite = false;
    const platform::FileDialogResult chosen = platform::dialogService().saveFile(request);
    if (chosen.accepted && !chosen.file().isEmpty())
        ExportSelected(chosen.file(), ini.readInteger(report->ClassName(), QStringLiteral("ExpFileOptions"), 0));
    // Needed when the dialog is cancelled, since ExportSelected clears the flag itself when it
    // runs.
    ExportConsolidated = false;
}

QStringList TfrmAllPolls::ExportSelected(const QString& FileName, int FileOption)
{
    // The flag counts for one export: it is read here and cleared at once, so the next export is
    // an ordinary one.
    const QStringList failures = exportPolls(selectedPolls(), FileName, FileOption, ExportConsolidated);
    ExportConsolidated = false;
    for (const QString& f : failures) {
        // Compared by its start because exportPolls appends the poll number: "Report not supported
        // (poll 17)" is shown without the part in brackets.
        if (f.startsWith(kNoMachine))
            showError(kNoMachine);
        else if (f.startsWith(kNotSupported))
            inform(kNotSupported);
        else
            showError(f);   // the file could not be written: its name and the cause
    }
    return failures;
}

QStringList TfrmAllPolls::exportPolls(const QList<Poll>& polls, const QString& fileName, int fileOption,
                                      bool consolidated, tEcrRpt* given)
{
    const MiscPreferences settings = MiscPreferences::Read();
    // One file for the whole export: stamped once, replaced once.
    const QString target =
        fileOption == pollexport::Stamped ? pollexport::stampedName(fileName, QDateTime::currentDateTime()) : fileName;
    // Made at the first poll's rows: an export of nothing leaves the file alone.
    std::optional<pollexport::ExportFile> file;
    QStringList failures;
    for (const Poll& poll : polls) {
        QString reason;
        // Owns a report made for this poll until the end of the loop step, while the plain pointer
        // beside it may instead point to the caller's `given`, which is not deleted here. With
        // `given`, the Machine table is not consulted.
        std::unique_ptr<tEcrRpt> own;
        tEcrRpt* report = given;
        if (!report) {
            own = reportFor(poll, reason);
            report = own.get();
        }
        if (!report) {
            failures << reason + QStringLiteral(" (poll %1)").arg(poll.pollId);
            continue;
        }
        const bool plu = settings.TollimarFormat
                      && (poll.reportName == QLatin1String("PLU") || poll.reportName == QLatin1String("PLU/UPC"));
        pollexport::RowsJob job;
        job.reportFolder = reportFolder();
        job.tableName = report->GetTableName();
        // The order of the tests matters. With the setting on, a PLU poll gets layout 4 even when
        // consolidated; a consolidated Sales poll gets 0; any other poll gets the layout from the
        // settings.
        job.layout = plu ? 4 : consolidated ? 0 : settings.ExportFormat;
        job.headers = settings.Headers;
        job.consolidated = consolidated;
        // Filled by position, so the order must match the members of job.poll. An invalid EcrDate
        // becomes an empty string.
        job.poll = {poll.ecrDate.date().toString(QStringLiteral("yyyy-MM-dd")),
                    QString::number(poll.pollArea),
                    poll.pollType,
                    QString::number(poll.zCounter),
                    QString::number(poll.machineNumber),
                    QString::number(poll.storeNumber),
                    poll.reportName,
                    QString::number(poll.pollId)};
        QByteArray rows;
        try {
            // The rows are complete in memory before the file is touched, so a poll that fails
            // here leaves no partial rows and the loop goes on.
            rows = pollexport::reportRows(job);
        } catch (const std::exception& e) {
            failures << kNotSupported + QStringLiteral(" (poll %1): %2").arg(poll.pollId).arg(QString::fromUtf8(e.what()));
            continue;
        }
        try {
            if (!file)
                file.emplace(target, fileOption);
            file->add(rows);
        } catch (const pollexport::WriteError& e) {
            // Unlike a failing poll, a write error ends the whole export, because the remaining
            // polls would go to the same file.
            return failures << QString::fromUtf8(e.what());   // the file stays as it was
        }
    }
    // One commit covers all polls. If the second of three has no report, the file gets the first
    // and third, and the returned list names the second.
    try {
        if (file)
            file->commit();
    } catch (const pollexport::WriteError& e) {
        failures << QString::fromUtf8(e.what());
    }
    return failures;
}

void TfrmAllPolls::btnDeleteClick()
{
    if (grdData->selectedRowList().isEmpty()) {
        inform(QStringLiteral("No Reports Selected"));
        return;
    }
    if (platform::messageDlg(
            QStringLiteral("This will delete ALL reports selected, are you sure you wish to \r\nproceed?"),
            platform::MessageKind::Warning, platform::MessageButton::Yes | platform::MessageButton::No)
        == platform::MessageButton::No)
        return;
    DeleteSelected();
}

void TfrmAllPolls::DeleteSelected()
{
    QList<Poll> polls;
    const QString folder = tblToUse.databaseName();
    // Row numbers hold only while the table stays open and unchanged, so all polls are read before
    // deletePolls closes it. A row whose poll is already gone gives pollId 0 and is dropped there.
    for (int row : grdData->selectedRowList())
        polls << readPoll(folder, grdData->tableModel()->value(row, QStringLiteral("PollId")).toInt());
    deletePolls(polls);
}

void TfrmAllPolls::deletePolls(const QList<Poll>& polls, bool compact)
{
    QList<polldelete::Poll> doomed;
    for (const Poll& p : polls)
        if (p.pollId != 0)
            doomed << polldelete::Poll{p.pollId, p.ecrRptClass};
    // Leaves before the table is closed, so a call with nothing to delete keeps cursor and
    // selection.
    if (doomed.isEmpty())
        return;
    tblToUse.close();   // the file is compacted at the end
    QStringList failures;
    {
        // The inner block ends the progress display before the table is reopened and a message may
        // appear.
        auto progress = progressService().progress(QStringLiteral("Deleting Reports"),
                                                   QStringLiteral("Deleting Reports..."), 100);
        failures = polldelete::deletePolls(tblToUse.databaseName(), doomed, progress.get(), compact);
    }
    // The marks may point to rows that no longer exist, so they go before the table opens again.
    grdData->unselectAll();
    kit::runGuarded([this] { tblToUse.open(); });
    if (!failures.isEmpty())
        showError(QStringLiteral("These reports could not be deleted and were kept:\r\n") + failures.join("\r\n"));
}

void TfrmAllPolls::selectOnly(int pollId)
{
    grdData->unselectAll();
    // The temporary poll was written through another table object, so the browser's table must
    // read again before it can locate it.
    tblToUse.refresh();
    if (!tblToUse.locate({QStringLiteral("PollId")}, {pollId}))
        return;
    // Record numbers start at 1 and grid rows at 0: record 1 is row 0.
    const int row = tblToUse.recNo() - 1;
    // The grid's model fetches rows in steps, so the total is asked for before a row number is
    // used that may lie beyond those fetched so far.
    grdData->tableModel()->totalRows();
    grdData->selectRow(row);
}

void TfrmAllPolls::btnConsolidateClick()
{
    if (grdData->selectedRowList().isEmpty()) {
        inform(QStringLiteral("No reports selected, please select a report to consolidate"));
        return;
    }
    // A selection is required, yet the current row alone decides report class and machine, and the
    // dialog's ranges decide which polls are summed. Three selected rows with the cursor on a REG2
    // Sales poll still give one sum, stored under REG2.
    const Poll poll = currentPoll();
    QString reason;
    const std::unique_ptr<tEcrRpt> report = reportFor(poll, reason);
    if (!report) {
        showError(reason == kNoMachine ? QStringLiteral("Machine for this report not found") : kNotSupported);
        return;
    }
    if (!report->CanConsolidate()) {
        inform(QStringLiteral("This report can not be consolidated."));
        return;
    }
    ConsolidatedMachineId = poll.machineId;
    TfrmBaseConsOptions dialog(this, *report);
    if (platform::dialogService().execDialog(dialog) != QDialog::Accepted)
        return;
    const consolidation::Options options = dialog.options();
    ExportConsolidated = options.exportToFile;

    const QString folder = tblToUse.databaseName();
    int pollId = 0;
    {
        auto progress = progressService().progress(QStringLiteral("Consolidating Reports"), QString(), 100);
        try {
            // What an interrupted consolidation left behind goes first.
            polldelete::deletePolls(folder, polldelete::consolidatedPolls(folder), nullptr, false);
            const QList<int> polls = consolidation::selectPolls(folder, report->ClassName(), options);
            if (polls.isEmpty()) {
                // Takes the progress display away before the message box opens; the return would
                // end it only after the user has answered.
                progress.reset();
                ExportConsolidated = false;
                platform::messageDlg(QStringLiteral("No reports of selected type in these ranges"),
                                     platform::MessageKind::Warning, platform::MessageButton::Ok);
                return;
            }
            // Must be set before contextOf is called for the temporary poll, which hands this id
            // to the report.
            ConsolidationLastPollId = polls.last();
            pollId = consolidation::writeConsolidatedPoll(folder, *report, poll.machineId, options, polls, progress.get());
        } catch (const std::exception&) {
            progress.reset();
            ExportConsolidated = false;
            inform(QStringLiteral("Error displaying report"));
            return;
        }
    }
    // From here on the temporary poll exists: it goes again whatever happens.
    const Poll consolidated = readPoll(folder, pollId);
    try {
        // btnExportClick works from the selection and the current row, so the temporary poll has
        // to be both, or the export would write the polls the user had marked.
        selectOnly(pollId);
        report->PrintReport(0, contextOf(consolidated));
        if (ExportConsolidated)
            btnExportClick();
    } catch (const ReportError& e) {
        showError(e.isTemplateProblem() ? TfrmReportForm::kTemplateError : e.message());
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
    }
    // Covers the paths on which the export did not run or stopped before its dialog, so the flag
    // cannot reach a later export.
    ExportConsolidated = false;
    // The next consolidation takes the space again: no compaction for a temporary poll.
    deletePolls({consolidated}, false);
}

// --- installing ---------------------------------------------------------------------------

namespace {

// The stored poll a job asked to export or print, done without a window: failures are
// thrown with their reason, so the job's item is marked and the reason logged.
class BrowserAfterSave : public IPollAfterSave {
public:
    void ExportPoll(tEcrRpt& report, int pollId, const QString& fileName, int exportAction) override
    {
        const TfrmAllPolls::Poll poll = TfrmAllPolls::readPoll(reportFolder(), pollId);
        if (poll.pollId == 0)
            throw std::runtime_error(QStringLiteral("Poll %1 is not stored").arg(pollId).toStdString());
        if (fileName.trimmed().isEmpty())
            throw std::runtime_error("The automatic export has no file name");
        // The job's own report object is passed, so no Machine lookup is made. A single poll is
        // exported, and a failure of any kind becomes an exception.
        const QStringList failures = TfrmAllPolls::exportPolls({poll}, fileName, exportAction, false, &report);
        if (!failures.isEmpty())
            throw std::runtime_error(("Automatic export failed: " + failures.join("; ")).toStdString());
    }

    void PrintPoll(tEcrRpt& report, int pollId) override
    {
        const TfrmAllPolls::Poll poll = TfrmAllPolls::readPoll(reportFolder(), pollId);
        try {
            // With no window there is no check box, so zero skip comes from the ini file. The
            // closing 0 says there is no last consolidated poll.
            report.PrintReport(1, PollContext{pollId, TfrmAllPolls::zeroSkipSetting(), poll.info3, 0});
        } catch (const std::exception& e) {
            throw std::runtime_error(("Automatic print failed: " + QString::fromUtf8(e.what())).toStdString());
        }
    }
};

}  // namespace

void installPollBrowser()
{
    // Static because its address is handed over and must stay valid after this function returns.
    static BrowserAfterSave afterSave;
    setPollAfterSave(&afterSave);
    pollingScreens().pollBrowser = [](QWidget* panel) -> QWidget* { return new TfrmAllPolls(panel, panel); };
}
