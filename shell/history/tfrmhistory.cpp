/*
 * Lists the polling sessions with their log and, in a second grid, the jobs of the current
 * session, and lets the user print a log or clear sessions. The jobs follow the session through a
 * master link on HistoryId, and their program names come from register objects cached by machine.
 * Showing the form closes the tables, points them at the data folder, brings their structure up to
 * date and opens them again. Clearing by range or as a whole goes through one routine that
 * filters, collects row ids and removes them together, while a hook before each delete takes the
 * jobs along.
 */
#include "shell/history/tfrmhistory.h"

#include "shell/history/tfrmdelhistory.h"

#include "engine/commcodes.h"
#include "engine/ecr.h"
#include "engine/folders.h"
#include "engine/machine.h"
#include "engine/pendingtables.h"
#include "platform/desktop/dialogservice.h"
#include "platform/table/bulk.h"
#include "platform/table/filter.h"
#include "platform/table/table.h"
#include "platform/table/tablesession.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbmemo.h"
#include "shell/kit/dbnavigator.h"
#include "shell/maint/programtable.h"
#include "shell/polling/pollingscreens.h"
#include "shell/report/report.h"
#include "shell/report/reportdatasource.h"
#include "shell/report/reporterror.h"

#include <QDateTime>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QSplitter>
#include <QToolButton>

using kit::DataTable;
using kit::GridColumn;
using kit::RowValues;

const QString TfrmHistory::kPrintTitle = QStringLiteral("CommHistory");

namespace {

const QString kIndent = QStringLiteral("     ");

QString dateText(const QVariant& when)
{
    return when.isNull() ? QString() : QLocale().toString(when.toDateTime().date(), QLocale::ShortFormat);
}

// The locale's time with seconds: sessions last seconds.
QString timeText(const QVariant& when)
{
    if (when.isNull())
        return QString();
    // A short format of "h:mm AP" becomes "h:mm:ss AP", so 14:05:09 reads 2:05:09 PM. A format
    // that already has seconds is left alone, since a second replacement would show them twice.
    QString format = QLocale().timeFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("ss")))
        format.replace(QLatin1String("mm"), QLatin1String("mm:ss"));
    return QLocale().toString(when.toDateTime().time(), format);
}

// "Failed" stands out, bold on red, in either grid.
std::optional<kit::CellStyle> failedInRed(const QString& shown, const RowValues&)
{
    // The shown text is compared, not the row's Status, so this relies on StatusText taking its
    // words from the same textOf.
    if (shown != textOf(CommStatus::Failed))
        return std::nullopt;
    return kit::CellStyle{QColor(Qt::red), QColor(), true};
}

GridColumn resultColumn()
{
    GridColumn c = GridColumn::calculated(QStringLiteral("PollResult"), QStringLiteral("Poll Result"),
                                          [](const RowValues& row) { return TfrmHistory::StatusText(row(QStringLiteral("Status"))); },
                                          17);
    c.style = failedInRed;
    return c;
}

GridColumn timeColumn(const QString& name, const QString& title, const QString& field)
{
    // The field name is captured by value because the column keeps the function after this call
    // has returned.
    return GridColumn::calculated(name, title, [field](const RowValues& row) { return timeText(row(field)); }, 11);
}

// A log's lines as the memo holds them: CR LF or LF between lines, the last one ended.
QStringList logLines(const QString& log)
{
    // "A\r\nB\r\n" becomes "A\nB\n", splits into "A", "B" and "", and loses the empty end: two
    // lines. An empty log gives no lines at all. Just one empty end is dropped, so a blank line
    // before it is still printed.
    QString text = log;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// One text line per row of "DBPipeline", in Verdana 10.
ReportTemplate logTemplate()
{
    // The field "Line" must match the column name btnPrintClick gives its data source, or the text
    // item has nothing to read. The item spans the page between its margins: a width of 210 with
    // margins of 10 leaves 190.
    ReportTemplate t;
    t.title = TfrmHistory::kPrintTitle;
    t.detail.name = QStringLiteral("ppDetailBand1");
    t.detail.present = true;
    t.detail.height = 4.6;
    ReportItem line;
    line.kind = ItemKind::DBText;
    line.name = QStringLiteral("txtLine");
    line.field = QStringLiteral("Line");
    line.font.family = QStringLiteral("Verdana");
    line.font.size = 10;
    line.rect = QRectF(0, 0, t.page.width - t.page.marginLeft - t.page.marginRight, 4.6);
    t.detail.items = {line};
    return t;
}

// Puts a table's view back as it was however the work in between ends; its controls and its
// detail's follow only then.
class FilterGuard {
public:
    // The old filter is copied before anything changes it. Controls are switched off on both
    // tables, so neither grid follows the cursor while rows are collected and deleted.
    FilterGuard(DataTable& table, DataTable& detail) : m_table(table), m_detail(detail), m_old(table.filter())
    {
        m_table.disableControls();
        m_detail.disableControls();
    }
    ~FilterGuard()
    {
        // The filter goes back while controls are still off, and then they are enabled in the
        // reverse of the constructor's order. The call runs through runGuarded because an
        // exception leaving a destructor would end the program.
        kit::runGuarded([this] { m_table.setFilter(m_old); });
        m_detail.enableControls();
        m_table.enableControls();
    }
    // A copy would restore the filter and enable the controls a second time.
    FilterGuard(const FilterGuard&) = delete;
    FilterGuard& operator=(const FilterGuard&) = delete;

private:
    DataTable& m_table;
    DataTable& m_detail;
    platform::Filter m_old;
};

}  // namespace

TfrmHistory::TfrmHistory(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintGridDetail(Owner, HostPanel), dsHistoryItems(&tblHistoryItems)
{
    // A row and its jobs are deleted in one transaction: both tables share a connection.
    auto session = std::make_shared<platform::TableSession>();
    tblToUse.setSession(session);
    tblHistoryItems.setSession(session);
    tblToUse.setTableName(tHistory::GetHistoryTableName());
    tblHistoryItems.setTableName(tHistory::GetHistoryItemsTableName());
    // The link narrows the jobs to the current session's HistoryId, so grdItems needs no filter of
    // its own and moving in grdData changes what it lists.
    tblHistoryItems.setMasterLink(&tblToUse, {QStringLiteral("HistoryId")});
    tblToUse.beforeDelete = [this](DataTable& t) { tblToUseBeforeDelete(t); };

    grdData->setColumns({
        GridColumn::calculated(QStringLiteral("Expander"), QStringLiteral(" "),
                               [this](const RowValues& row) {
                                   // Jobs are shown for one session at a time, so the minus sign
                                   // appears on the current row alone, and on no row while the job
                                   // grid is hidden.
                                   const bool open = itemsShown() && row(QStringLiteral("HistoryId")) == tblToUse.value(QStringLiteral("HistoryId"));
                                   return QString(open ? QChar(0x2212) : QLatin1Char('+'));
                               }, 2),
        GridColumn::calculated(QStringLiteral("PollDate"), QStringLiteral("Poll Date"),
                               [](const RowValues& row) { return dateText(row(QStringLiteral("StartTime"))); }, 11),
        resultColumn(),
        GridColumn::text(QStringLiteral("MachineId"), QStringLiteral("Machine Id"), 0, true),
        GridColumn::text(QStringLiteral("StoreNumber"), QStringLiteral("Store Number"), 0, true),
        timeColumn(QStringLiteral("Started"), QStringLiteral("Time Started"), QStringLiteral("StartTime")),
        timeColumn(QStringLiteral("Ended"), QStringLiteral("Time Ended"), QStringLiteral("EndTime")),
    });
    grdData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Column 0 is the expander because it comes first in the list above; a column put before it
    // would take over the click.
    connect(grdData, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == 0)
            setItemsShown(!itemsShown());
    });

    grdItems = new kit::DbGrid(pnlBase);
    grdItems->setObjectName(QStringLiteral("grdItems"));
    grdItems->setDataSource(&dsHistoryItems);
    grdItems->setColumns({
        resultColumn(),
        GridColumn::calculated(QStringLiteral("PrgName"), QStringLiteral("Program/Report"),
                               [this](const RowValues& row) {
                                   // The machine is read from the current session, not from the
                                   // job row. That fits because the master link leaves just that
                                   // session's jobs in the grid.
                                   return ProgramReportName(tblToUse.value(QStringLiteral("MachineId")).toString(),
                                                            row(QStringLiteral("ActionType")).toInt(),
                                                            row(QStringLiteral("ClassNumber")).toInt());
                               }, 15),
        GridColumn::calculated(QStringLiteral("Action"), QStringLiteral("Action"),
                               [](const RowValues& row) { return ActionText(row(QStringLiteral("ActionType"))); }, 13),
        timeColumn(QStringLiteral("Started"), QStringLiteral("Start Time"), QStringLiteral("StartTime")),
        timeColumn(QStringLiteral("Ended"), QStringLiteral("End Time"), QStringLiteral("EndTime")),
    });
    grdItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // itemsShown() reads this hidden flag, so the form opens with a plus sign on each row.
    grdItems->hide();
    pnlBase->layout()->addWidget(grdItems);

    lblPollingHistory = new QLabel(QStringLiteral("Polling History"), detailArea());
    QFont bold = lblPollingHistory->font();
    bold.setBold(true);
    lblPollingHistory->setFont(bold);
    rePollingHistory = new kit::DbMemo(detailArea());
    rePollingHistory->setReadOnly(true);
    // The memo is bound to the session table, so it shows the log of whichever session is current.
    rePollingHistory->setDataSource(&dsToUse);
    rePollingHistory->setDataField(QStringLiteral("CommLog"));
    detailArea()->layout()->addWidget(lblPollingHistory);
    detailArea()->layout()->addWidget(rePollingHistory);
    // The log is what the detail panel is for: it gets room of its own above the grid.
    rePollingHistory->setMinimumHeight(120);
    Splitter1->setSizes({220, 380});

    // Sessions are written by the queue only: no new rows, no edits, no bookmarks.
    for (auto b : {kit::DbNavigator::Insert, kit::DbNavigator::Post, kit::DbNavigator::SaveBookmark,
                   kit::DbNavigator::RestoreBookmark})
        wwDBNavigator1->button(b)->hide();
    btnImport->hide();
    btnCopy->hide();
    btnClearItems = addNavigatorButton(QStringLiteral("Clear"), QStringLiteral("Clear items from History"), btnPrint);
    connect(btnClearItems, &QToolButton::clicked, this, [this] { btnClearItemsClick(); });
}

TfrmHistory::~TfrmHistory() = default;

QString TfrmHistory::StatusText(const QVariant& status)
{
    // A null status gives an empty text; converted to a number it would be 0 and pass for a real
    // status.
    return status.isNull() ? QString() : QString(textOf(CommStatus(status.toInt())));
}

QString TfrmHistory::ActionText(const QVariant& actionType)
{
    return actionType.isNull() ? QString() : QString(historyText(ActionType(actionType.toInt())));
}

std::shared_ptr<tEcr> TfrmHistory::registerOf(const QString& machineId)
{
    // The grid asks for names cell by cell, so the answer is kept for each machine. A null answer
    // counts as known too, and the Machine table is not searched again for it.
    const auto known = m_registers.find(machineId);
    if (known != m_registers.end())
        return known->second;
    std::shared_ptr<tEcr> ecr;
    try {
        if (!tblMachine) {
            // The Machine table is opened on first need, in the folder FormShow gave tblToUse, so
            // that folder must be set before any name is asked for.
            tblMachine = std::make_unique<platform::Table>(tblToUse.databaseName(), QStringLiteral("Machine"));
            tblMachine->open();
        }
        // A machine that is not found leaves ecr null, and ProgramReportName then returns an empty
        // name.
        if (tblMachine->findKey({machineId}))
            ecr = tMachine::CreateRegisterObject(tblMachine->value(QStringLiteral("Mfg")).toInt(),
                                                 tblMachine->value(QStringLiteral("Model")).toInt(), true,
                                                 tblMachine->value(QStringLiteral("ROM Version")).toInt());
    } catch (const platform::TableError&) {
        tblMachine.reset();   // no Machine table: no names, tried again on the next show
    }
    // Null is stored after a missing machine or a table error as well. It stays until FormShow
    // clears the map, which is what allows another try.
    m_registers[machineId] = ecr;
    return ecr;
}

QString TfrmHistory::ProgramReportName(const QString& machineId, int actionType, int classNumber)
{
    const std::shared_ptr<tEcr> ecr = registerOf(machineId);
    if (!ecr)
        return QString();
    // The same class number means a report for a poll and a program for any other action, so the
    // action type has to be passed along with it.
    return actionType == int(ActionType::PollRegister) ? ecr->ReportName(classNumber) : ecr->ProgramName(classNumber);
}

bool TfrmHistory::itemsShown() const
{
    // isHidden() tells whether the grid itself was hidden. isVisible() would also be false while
    // the form around it is not on screen.
    return !grdItems->isHidden();
}

void TfrmHistory::setItemsShown(bool shown)
{
    grdItems->setVisible(shown);
    // The plus and minus signs are calculated from itemsShown(), and no table data changed, so the
    // grid has to be told to repaint.
    grdData->viewport()->update();
}

void TfrmHistory::FormShow()
{
    // Everything is closed before the folder and structure change, the jobs ahead of the sessions
    // they are linked to. The register cache goes too, so a machine edited since the last show is
    // read again.
    tblHistoryItems.close();
    tblToUse.close();
    tblMachine.reset();
    m_registers.clear();
    const QString folder = dataPath(QStringLiteral("Polling"));
    tblToUse.setDatabaseName(folder);
    tblHistoryItems.setDatabaseName(folder);
    if (!CreateOrRestructureTable(folder, tHistory::GetHistoryFieldDefs(), tHistory::GetHistoryIndexDefs(),
                                  tHistory::GetHistoryTableName()))
        platform::showMessage(QStringLiteral("Error opening the History table"));
    if (!CreateOrRestructureTable(folder, tHistory::GetHistoryItemsFieldDefs(), tHistory::GetHistoryItemsIndexDefs(),
                                  tHistory::GetHistoryItemsTableName()))
        platform::showMessage(QStringLiteral("Error Opening the History Items table"));
    // The index is chosen before opening, and both tables are open before the base class's
    // FormShow runs.
    tblToUse.setIndexName(QStringLiteral("ndxDate"));
    tblToUse.open();
    tblHistoryItems.open();
    TfrmBaseMaintGridDetail::FormShow();
    tblToUse.last();
}

void TfrmHistory::FormClose(TCloseAction& Action)
{
    TfrmBaseMaintGridDetail::FormClose(Action);
    // caNone means the form stays, so its tables must stay open as well.
    if (Action == TCloseAction::caNone)
        return;
    tblHistoryItems.close();
    tblToUse.close();
    tblMachine.reset();
}

// A session's jobs go with it, in its delete's write: one statement, however many.
void TfrmHistory::tblToUseBeforeDelete(DataTable& t)
{
    // The jobs table may be closed when a session is deleted, and deleteWhere needs it open.
    if (!tblHistoryItems.isOpen())
        tblHistoryItems.open();
    // This has to run before the delete, while t still stands on the session and can give its
    // HistoryId. It works on the underlying table, past the DataTable, which is why a refresh
    // follows.
    platform::deleteWhere(tblHistoryItems.table(),
                          platform::Filter::eq(QStringLiteral("HistoryId"), t.value(QStringLiteral("HistoryId"))));
    tblHistoryItems.refresh();
}

QStringList TfrmHistory::PrintLines() const
{
    // The cast is there to call value() from a const method; nothing is written and the cursor
    // does not move.
    auto& t = const_cast<DataTable&>(tblToUse);
    // Two heading lines and two blank ones come before the log, so a log of 3 lines prints as 7.
    QStringList lines{kIndent + QStringLiteral("Poll Date: ") + dateText(t.value(QStringLiteral("StartTime"))),
                      kIndent + QStringLiteral("Machine Id: ") + t.value(QStringLiteral("MachineId")).toString(),
                      QString(), QString()};
    for (const QString& line : logLines(t.value(QStringLiteral("CommLog")).toString()))
        lines << kIndent + line;
    return lines;
}

void TfrmHistory::btnPrintClick()
{
    // A negative row id means there is no current session, and so no log to print.
    if (!tblToUse.isOpen() || tblToUse.rowId() < 0)
        return;
    QList<QVariantList> rows;
    for (const QString& line : PrintLines())
        rows << QVariantList{line};
    // The report is given a pointer to this source, so it must live until printing ends. Declared
    // before the report, it is also destroyed after it.
    RowsDataSource lines({QStringLiteral("Line")}, rows);
    Report report;
    report.setTemplate(logTemplate());
    report.setPipeline(QStringLiteral("DBPipeline"), &lines);
    report.deviceType = Report::Device::Printer;
    report.showPrintDialog = true;
    try {
        report.print(this);
    } catch (const ReportError& e) {
        platform::messageDlg(e.message(), platform::MessageKind::Error, platform::MessageButton::Ok);
    }
}

// Every session the filter shows, with its jobs, in one write: a year of two registers is one
// sync of the disk, and a failure half way leaves every session in place, told once.
void TfrmHistory::deleteRows(const platform::Filter& rows)
{
    // The guard comes before setFilter, so it saves the user's filter and puts it back on each way
    // out, exceptions included.
    FilterGuard guard(tblToUse, tblHistoryItems);
    tblToUse.setFilter(rows);
    // The ids are collected first and deleted afterwards, since deleting during the walk would
    // move the cursor that next() steps from. With no matching row first() returns false and the
    // list stays empty.
    QList<qint64> sessions;
    for (bool more = tblToUse.first(); more; more = tblToUse.next())
        sessions << tblToUse.rowId();
    RemoveRowsTold(tblToUse, sessions, QStringLiteral("The history items"), QStringLiteral("Mass Delete"),
                   QStringLiteral("Deleting"));
}

void TfrmHistory::DeleteAll()
{
    // The default filter replaces the one in the grid for the time of the delete, so sessions the
    // user had filtered out are not spared.
    deleteRows(platform::Filter());
}

void TfrmHistory::DeleteRange(const QDate& from, const QDate& to)
{
    // A blank date arrives as a null QDate and fails isValid(), so a half-filled range deletes
    // nothing, and neither does a reversed one. Equal dates pass and mean that one day.
    if (!from.isValid() || !to.isValid() || from > to)
        return;
    // Both ends are included: 3 May to 5 May covers 3 May 0:00 up to 5 May 23:59:59.999.
    deleteRows(platform::Filter::ge(QStringLiteral("StartTime"), from.startOfDay())   // 1:00 where the clocks skip 0:00
               && platform::Filter::le(QStringLiteral("StartTime"), QDateTime(to, QTime(23, 59, 59, 999))));
}

// The range starts, unless changed, on the date of the first row in the order shown (the
// newest session).
void TfrmHistory::btnClearItemsClick()
{
    if (!tblToUse.isOpen())
        return;
    QDate defaultFrom;
    // Reading the first row moves the cursor, so the place is kept and restored, with controls off
    // so that the grids and the memo do not jump. On an empty table defaultFrom stays null, and
    // the dialog then leaves "From" blank.
    const kit::Bookmark here = tblToUse.bookmark();
    tblToUse.disableControls();
    kit::runGuarded([&] {
        if (tblToUse.first())
            defaultFrom = tblToUse.value(QStringLiteral("StartTime")).toDateTime().date();
        tblToUse.gotoBookmark(here);
    });
    tblToUse.enableControls();
    TfrmDelHistory dialog(this, defaultFrom);
    if (platform::dialogService().execDialog(dialog) != QDialog::Accepted)
        return;
    // The choice is read once after OK and decides the call below; the dates are used for the
    // range alone and are null when "all" was chosen.
    const bool byRange = dialog.byDateRange();
    const QDate from = dialog.fromDate(), to = dialog.toDate();
    kit::runGuarded([&] {
        if (byRange)
            DeleteRange(from, to);
        else
            DeleteAll();
    });
}

void installHistoryScreen()
{
    // The panel's window becomes the owner and the panel itself the host. A null panel is accepted
    // and gives a form with neither.
    pollingScreens().commHistory = [](QWidget* panel) -> QWidget* {
        return new TfrmHistory(panel ? panel->window() : nullptr, panel);
    };
}
