/*
 * Fills the items grid of a QuickBooks map with the register's employees and their job codes, so
 * that each can be tied to payroll items and a QuickBooks employee. fillLists reads four lists
 * from the register's and QuickBooks' tables and hands them to the grid through setItemColumns.
 * The button's handler walks tblToUse, and addEmployee turns its current row into rows of
 * tblSelected. The position in tblToUse is shared state: registerKey and copyRegisterRow read
 * whichever row it stands on, so the walk must move it before they run.
 */
#include "quickbooks/ui/ttkmap.h"

#include "engine/ecrprg.h"
#include "engine/folders.h"
#include "platform/desktop/dialogservice.h"
#include "platform/table/table.h"
#include "quickbooks/qbcatalog.h"
#include "quickbooks/qbtables.h"

#include <QPushButton>

using platform::MessageButton;
using platform::MessageKind;
namespace tk = qb::TimeKeepingMapItemColumns;

namespace {

const QString kRegisterEmployee = QStringLiteral("EmpNumber");
const QString kRegisterName = QStringLiteral("Description");
const QString kRegisterJobCode = QStringLiteral("JobCode");

}  // namespace

TTKMap::TTKMap(QWidget* Owner, QWidget* HostPanel, qb::TdmQB& dm)
    : QbMapScreen(Owner, HostPanel, dm, *qb::mapKind(qb::TimeKeepingMap), false)
{
    setObjectName(QStringLiteral("TTKMap"));
    grdSelected->setObjectName(QStringLiteral("grdGroups"));
    setItemColumns();
    btnAddAll = addButton(QStringLiteral("Add All Employees"), QStringLiteral("Adds all Register Groups to the Table"),
                          [this] { btnAddAllEmployeesClick(); });
    btnAddAll->setEnabled(false);
}

// The columns take the lists as they stand at the call, still empty in the constructor, so
// fillLists has to call this again once it has refilled them.
void TTKMap::setItemColumns()
{
    const auto mapped = [](const FieldSpec& field, const QString& title, int width, const QStringList& items) {
        kit::GridColumn column = kit::GridColumn::text(field.name(), title, width);
        column.kind = kit::GridColumn::Kind::Mapped;
        column.items = items;
        return column;
    };
    kit::GridColumn overtime = kit::GridColumn::text(tk::IncludeOT.name(), QString(), 5);
    overtime.kind = kit::GridColumn::Kind::CheckBox;
    // Ordinary and overtime pay both choose from m_payItems, so one read of the pay items serves
    // two columns.
    grdSelected->setColumns({mapped(tk::EmployeeNum, QStringLiteral("Employee"), 10, m_employees),
                             mapped(tk::JobCode, QString(), 18, m_jobCodes), overtime,
                             mapped(tk::QBPayItem, QString(), 31, m_payItems),
                             mapped(tk::QBEmployee, QString(), 31, m_qbEmployees),
                             mapped(tk::OTPayItem, QString(), 31, m_payItems)});
}

bool TTKMap::machineReady()
{
    if (m_dm.state.QBModelName.isEmpty()) {
        platform::showMessage(QStringLiteral("In order to complete this step, a machine needs to be selected"));
        return false;
    }
    if (!CurrentEcrPrg) {
        platform::showMessage(QStringLiteral("Time Keeping Not Supported for this Register"));
        return false;
    }
    return true;
}

// The register's job codes, from its job-code file under the employee file's program id; a
// model without one, or a file not saved yet, leaves the list empty without a word.
void TTKMap::readJobCodes()
{
    m_jobCodes.clear();
    const QString jobClass = qb::jobCodeClass(m_dm.state.QBModelName);
    if (jobClass.isEmpty())
        return;
    try {
        // The table name is the map's program id, a dot and the job class: an id of EMP with a
        // class of JOB would open EMP.JOB in the Polling folder.
        platform::Table jobs(dataPath(QStringLiteral("Polling")), m_dm.GetMapPrgId(true) + QLatin1Char('.') + jobClass);
        jobs.open();
        for (bool more = jobs.first(); more; more = jobs.next())
            m_jobCodes << jobs.value(kRegisterName).toString() + QLatin1Char('\t') + jobs.value(kRegisterJobCode).toString();
    } catch (const platform::TableError&) {
        // An error halfway through the read would leave a partial list, so the rows gathered
        // before it go too.
        m_jobCodes.clear();
    }
}

bool TTKMap::fillLists()
{
    m_employees.clear();
    // An employee Ann with number 12 becomes the entry Ann, tab, 12.
    for (bool more = tblToUse.first(); more; more = tblToUse.next())
        m_employees << tblToUse.value(kRegisterName).toString() + QLatin1Char('\t') + tblToUse.value(kRegisterEmployee).toString();
    readJobCodes();
    // Both QuickBooks lists are emptied before either is read, so the early return for missing pay
    // items cannot leave QuickBooks employees from an earlier call in the grid.
    m_payItems.clear();
    m_qbEmployees.clear();
    // Shown with the lists read so far.
    const auto notCreated = [this](const QString& message) {
        setItemColumns();
        platform::showMessage(message);
        return false;
    };
    try {
        m_payItems = mappedItems(listNames(qb::listTable(qb::PayItems).table, qb::QBPayItemsColumns::PayItemName.name()));
    } catch (const platform::TableError&) {
        return notCreated(QStringLiteral("The QB Pay Items table has not yet been created. Please refer to the Import QB "
                                         "File area of the Setup Options."));
    }
    try {
        m_qbEmployees = mappedItems(listNames(qb::listTable(qb::Employees).table, qb::QBEmployeeColumns::EmpName.name()));
    } catch (const platform::TableError&) {
        return notCreated(QStringLiteral("The QB Employee table has not yet been created. Please refer to the Import QB "
                                         "File area of the Setup Options."));
    }
    setItemColumns();
    return true;
}

// The caller must have started a new row in item; addEmployee appends before this call and posts
// after it.
void TTKMap::copyRegisterRow(kit::DataTable& item)
{
    item.setValue(tk::EmployeeNum.name(), tblToUse.value(kRegisterEmployee));
}

QVariant TTKMap::registerKey() const
{
    return tblToUse.value(kRegisterEmployee);
}

// The job code is compared in the form addEmployee stores, the text from QString::number, so an
// item added for code 7 is found again by the text 7.
bool TTKMap::hasJob(const QVariant& employee, const QString& jobCode)
{
    return tblSelected.locate({tk::EmployeeNum.name(), tk::JobCode.name()}, {employee, jobCode},
                              platform::LocateOption::CaseInsensitive);
}

// One item per job code the employee has (0 is none); a model without job codes gives one
// item per employee. A job code that cannot be added is skipped and the next one follows.
void TTKMap::addEmployee()
{
    const QVariant employee = registerKey();
    if (qb::jobCodeClass(m_dm.state.QBModelName).isEmpty()) {
        if (!hasItem(employee))
            appendItem();
        return;
    }
    // Walks JobCode1, JobCode2 and so on until the table has no field of that name. With the
    // values 5, 0 and 5, the first adds an item, the second is skipped and the third is found by
    // hasJob, which leaves one item.
    for (int n = 1; tblToUse.hasField(kRegisterJobCode + QString::number(n)); ++n) {
        // Text that is not a number reads as 0 and so counts as no job code.
        const int code = tblToUse.value(kRegisterJobCode + QString::number(n)).toInt();
        if (code == 0 || hasJob(employee, QString::number(code)))
            continue;
        try {
            tblSelected.append();
            tblSelected.setValue(tk::MapNum.name(), tblMainMap.value(tk::MapNum.name()));
            copyRegisterRow(tblSelected);
            tblSelected.setValue(tk::JobCode.name(), QString::number(code));
            tblSelected.post();
        } catch (const platform::TableError&) {
            // An append or post that raised can leave the new row unfinished; it is dropped here
            // so that the next job code starts its own row.
            if (tblSelected.state() != kit::DataTable::State::Browse)
                tblSelected.cancel();
        }
    }
}

void TTKMap::btnAddAllEmployeesClick()
{
    if (tblToUse.isEmpty()) {
        platform::messageDlg(QStringLiteral("There are currently NO Employees defined in Polling."), MessageKind::Warning,
                             MessageButton::Ok);
        return;
    }
    // every employee's items in one write, not a sync of the disk an item
    changeItems([this] {
        for (bool more = tblToUse.first(); more; more = tblToUse.next())
            addEmployee();
    });
    afterItemsChanged();
}
