/*
 * Edits the list of reports a register prints as one stack, and shows how much of the register's
 * memory the list takes. Choosing another report clears the row's range. At the post the row's
 * memory is worked out and the list checked against the limit, and after a delete the remaining
 * entries are numbered afresh. The footer is counted from stored rows, so it follows posts and
 * deletes, not typing. A flag shared by the post, the renumbering and the report handler keeps the
 * screen's own writes from being taken for a new choice of report.
 */
#include "registers/sharp410/screens/tfrmstackreport.h"

#include "platform/desktop/dialogservice.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "registers/sharp410/programming/stackreport.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbtablemodel.h"
#include "shell/maint/programtable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>

namespace {

// Builds the name, tab, code lines that the mapped Report column needs: the grid shows the name
// while the table stores the code.
QStringList reportItems()
{
    QStringList items;
    for (const tEcrPrgSharp410StackReport::Report& r : tEcrPrgSharp410StackReport::Reports())
        items << QLatin1String(r.name) + QLatin1Char('\t') + QString::number(r.code);
    return items;
}

} // namespace

TfrmEcrPrgSharp410StackReport::TfrmEcrPrgSharp410StackReport(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintGrid(Owner, HostPanel)
{
    // Given the grid's own parent, so that it can join the same layout and sit under the grid.
    grdDataFooter = new QWidget(grdData->parentWidget());
    grdDataFooter->setObjectName(QStringLiteral("grdDataFooter"));
    auto* row = new QHBoxLayout(grdDataFooter);
    row->setContentsMargins(4, 2, 4, 2);
    lblAvailable = new QLabel(grdDataFooter);
    lblUsed = new QLabel(grdDataFooter);
    row->addWidget(new QLabel(QStringLiteral("Memory Available"), grdDataFooter));
    row->addWidget(lblAvailable);
    row->addSpacing(24);
    row->addWidget(new QLabel(QStringLiteral("Used"), grdDataFooter));
    row->addWidget(lblUsed);
    row->addStretch(1);
    grdData->parentWidget()->layout()->addWidget(grdDataFooter);
    // Catches a new report however it was set, from the grid or by code. Clearing the range
    // changes other fields, so it does not lead back here.
    connect(&dsToUse, &kit::DataSource::fieldChanged, this, [this](const QString& field) {
        if (field.compare(QLatin1String("Report"), Qt::CaseInsensitive) == 0)
            cbxReportCloseUp();
    });
    connect(&dsToUse, &kit::DataSource::rowsChanged, this, [this] { grdDataUpdateFooter(); });
    connect(&dsToUse, &kit::DataSource::viewReset, this, [this] { grdDataUpdateFooter(); });
    connect(&dsToUse, &kit::DataSource::stateChanged, this, [this] { grdDataUpdateFooter(); });
}

// Null when no program is current or it is of another kind; both callers test for that.
const tEcrPrgSharp410StackReport* TfrmEcrPrgSharp410StackReport::file() const
{
    return dynamic_cast<const tEcrPrgSharp410StackReport*>(CurrentEcrPrg.get());
}

void TfrmEcrPrgSharp410StackReport::FormShow()
{
    PointAtProgramTable(tblToUse);
    TfrmBaseMaintGrid::FormShow();
    kit::GridColumn report = kit::GridColumn::text(QStringLiteral("Report"), QStringLiteral("Report"), 32);
    report.kind = kit::GridColumn::Kind::Mapped;
    report.items = reportItems();
    // a range item may be a fourteen-digit PLU code
    grdData->setColumns({report, kit::GridColumn::text(QStringLiteral("StartRange"), QStringLiteral("Start Range"), 16),
                         kit::GridColumn::text(QStringLiteral("EndRange"), QStringLiteral("End Range"), 16),
                         kit::GridColumn::text(QStringLiteral("Memory"), QStringLiteral("Memory"), 0, true)});
    tblToUse.afterDelete = [this](kit::DataTable&) { tblToUseAfterDelete(); };
    grdDataUpdateFooter();
}

void TfrmEcrPrgSharp410StackReport::showEvent(QShowEvent* event)
{
    TfrmBaseMaintGrid::showEvent(event);
    // A spontaneous show comes from the window system, for instance on restoring a minimized
    // window, and must not wrap the check a second time.
    if (event->spontaneous())
        return;
    // the register's check of a cell, which speaks of the cell alone, and before it the rule
    // the report chosen in the row sets for its range
    tblToUse.refusalOfValue = [this, registers = std::move(tblToUse.refusalOfValue)](const QString& field, const QVariant& value) {
        for (const char* column : {"StartRange", "EndRange"})
            if (field.compare(QLatin1String(column), Qt::CaseInsensitive) == 0) {
                bool whole = false;
                const qint64 item = value.toLongLong(&whole);
                // Text such as "12a" is no whole number, so it skips the range rule and is left to
                // the register's own check, if there is one.
                if (whole)
                    if (QString fault = tEcrPrgSharp410StackReport::NoRangeRefusal(tblToUse.value(QStringLiteral("Report")).toInt(),
                                                                                   QLatin1String(column), item);
                        !fault.isEmpty())
                        return fault;
            }
        return registers ? registers(field, value) : QString();
    };
}

int TfrmEcrPrgSharp410StackReport::MemoryUsed() const
{
    const tEcrPrgSharp410StackReport* stack = file();
    if (!stack || !tblToUse.isOpen())
        return 0;
    // A second handle on the same table, so that counting does not move the grid's current row or
    // disturb an open edit.
    platform::Table rows(tblToUse.databaseName(), tblToUse.tableName());
    rows.open();
    int used = 0;
    for (bool more = rows.first(); more; more = rows.next())
        used += stack->EntryMemory(rows.value(QStringLiteral("Report")).toInt(), rows.value(QStringLiteral("StartRange")).toLongLong(),
                                   rows.value(QStringLiteral("EndRange")).toLongLong());
    return used;
}

void TfrmEcrPrgSharp410StackReport::grdDataUpdateFooter()
{
    const int used = MemoryUsed();
    // With no stack file or a closed table, used is 0 and the full memory is shown as available.
    lblAvailable->setText(QString::number(tEcrPrgSharp410StackReport::kMemory - used));
    lblUsed->setText(QString::number(used));
}

void TfrmEcrPrgSharp410StackReport::tblToUseNewRecord(kit::DataTable& DataSet)
{
    TfrmBaseMaintGrid::tblToUseNewRecord(DataSet);
    // With three entries counted, the new one becomes 4. This relies on the numbers having no
    // gaps, which the renumbering after a delete provides.
    DataSet.setValue(QStringLiteral("Index"), DataSet.recordCount() + 1);
}

void TfrmEcrPrgSharp410StackReport::cbxReportCloseUp()
{
    // A browsed row is not open for changes, so there is nothing to clear.
    if (m_renumbering || tblToUse.state() == kit::DataTable::State::Browse)
        return;
    for (const char* column : {"StartRange", "EndRange"})
        if (tblToUse.value(QLatin1String(column)).toLongLong() != 0)
            tblToUse.setValue(QLatin1String(column), 0);
}

void TfrmEcrPrgSharp410StackReport::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseMaintGrid::tblToUseBeforePost(DataSet);
    const tEcrPrgSharp410StackReport* stack = file();
    if (!stack)
        return;
    // A range typed for a report that takes none, or one that does not rise, is refused by the
    // file's check below with the record left open as typed, never cleared and posted.
    m_renumbering = true;   // the memory set here is no new choice of report
    const int code = DataSet.value(QStringLiteral("Report")).toInt();
    // Set before the checks, so that they see the memory this entry will really take.
    DataSet.setValue(QStringLiteral("Memory"), stack->EntryMemory(code, DataSet.value(QStringLiteral("StartRange")).toLongLong(),
                                                                  DataSet.value(QStringLiteral("EndRange")).toLongLong()));
    m_renumbering = false;
    // the list's other entries as stored, and this one as it is about to be
    const QString full = stack->CheckTableRow(DataSet.table());
    // Only the memory limit is raised here, with a short text and tied to the Memory column. Other
    // faults are left to the check below.
    if (full.startsWith(QLatin1String("Memory Limit Exceeded")))
        throw platform::TableError(platform::TableError::BadValue, QStringLiteral("Memory Limit Exceeded"), QStringLiteral("Memory"));
    RefuseRowTheRegisterCannotHold(DataSet);
}

void TfrmEcrPrgSharp410StackReport::tblToUseAfterDelete()
{
    m_renumbering = true;
    // the numbers in one write: one failing leaves them all as they were, said once
    AllOrNothingTold(tblToUse, [this] {
        int index = 0;
        for (bool more = tblToUse.first(); more; more = tblToUse.next()) {
            // Rows already in step are not written. Deleting entry 2 of four leaves 1, 3, 4: the
            // first stays, 3 becomes 2 and 4 becomes 3.
            if (tblToUse.value(QStringLiteral("Index")).toInt() != ++index) {
                tblToUse.edit();
                tblToUse.setValue(QStringLiteral("Index"), index);
                tblToUse.post();
            }
        }
    }, QStringLiteral("The report numbers"));
    m_renumbering = false;
    grdDataUpdateFooter();
}
