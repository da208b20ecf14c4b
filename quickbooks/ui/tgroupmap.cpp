/*
 * Fills a mapping screen that pairs register groups with QuickBooks classes and holds two accounts
 * for the map as a whole. fillLists reads numbers and names from the register's open table into
 * parallel lists, then the classes and accounts from the imported lists, and sets the grid columns
 * from them. When an edit changes a group's number or name, the data source's fieldChanged signal
 * leads to keepNumberAndName, which looks up the partner at the same index. checkMapPost refuses a
 * map that lacks either account.
 */
#include "quickbooks/ui/tgroupmap.h"

#include "platform/desktop/dialogservice.h"
#include "platform/table/table.h"
#include "quickbooks/qbcatalog.h"
#include "quickbooks/qbtables.h"

#include <QPushButton>
#include <QScopeGuard>

using platform::MessageButton;
using platform::MessageKind;
namespace grp = qb::GroupMapItemColumns;
namespace grpSettings = qb::GroupMapSettingsColumns;

namespace {

const QString kGroupDescription = QStringLiteral("Description");

}  // namespace

TGroupMap::TGroupMap(QWidget* Owner, QWidget* HostPanel, qb::TdmQB& dm)
    : QbMapScreen(Owner, HostPanel, dm, *qb::mapKind(qb::GroupMap), false)
{
    setObjectName(QStringLiteral("TGroupMap"));
    cboIncome = addSettingBox("cboIncome", QStringLiteral("Income Account: "), grpSettings::IncAcct);
    cboDeposit = addSettingBox("cboDeposit", QStringLiteral("Deposit Total To:"), grpSettings::TotalAcct);

    grdSelected->setObjectName(QStringLiteral("grdGroups"));
    setItemColumns();
    btnAddAll = addButton(QStringLiteral("Add All Groups"), QStringLiteral("Adds all Register Groups to the Table"),
                          [this] { btnAddAllGroupsClick(); });
    // Each value keepNumberAndName sets can raise this signal again; the m_linking flag there ends
    // the round.
    connect(&dsSelected, &kit::DataSource::fieldChanged, this, [this](const QString& field) { keepNumberAndName(field); });
}

// Called by the constructor while the lists are empty, and again by fillLists whenever it has
// filled them.
void TGroupMap::setItemColumns()
{
    grdSelected->setColumns({listColumn(grp::GroupNum, 10, m_numbers), listColumn(grp::GroupName, 20, m_names),
                             listColumn(grp::ClassName, 31, m_classes)});
}

// The register file names its group number "GroupNumber", a department file "DeptNumber",
// others plain "Number".
QString TGroupMap::numberField() const
{
    // The order matters when a table has both fields: GroupNumber is then taken.
    for (const char* name : {"GroupNumber", "DeptNumber"})
        if (tblToUse.hasField(QLatin1String(name)))
            return QLatin1String(name);
    return QStringLiteral("Number");
}

bool TGroupMap::fillLists()
{
    m_numbers.clear();
    m_names.clear();
    const QString number = numberField();
    // Number and name are appended in the same pass, so equal indexes belong to the same row.
    // keepNumberAndName depends on that, so a row must not be skipped in one list alone.
    for (bool more = tblToUse.first(); more; more = tblToUse.next()) {
        m_numbers << tblToUse.value(number).toString();
        m_names << tblToUse.value(kGroupDescription).toString();
    }
    try {
        m_classes = listNames(qb::listTable(qb::Classes).table, qb::QBClassesColumns::ClassName.name());
    } catch (const platform::TableError&) {
        // The group lists are already good, so the columns get them even though the missing
        // classes make the call fail.
        setItemColumns();
        platform::showMessage(QStringLiteral("The Classes table has not yet been created. Please refer to the Import QB "
                                             "File area of the Setup Options."));
        return false;
    }
    setItemColumns();
    namespace acct = qb::QBAccountsColumns;
    try {
        const char* accounts = qb::listTable(qb::Accounts).table;
        // Deposits may go to accounts of the types OCASSET, OASSET or BANK, income to INC or
        // EXINC. Both lists share one try, so a failure at the first leaves the second unfilled
        // too.
        cboDeposit->setItems(listNames(accounts, acct::AcctName.name(), acct::AcctType.name(),
                                       {QStringLiteral("OCASSET"), QStringLiteral("OASSET"), QStringLiteral("BANK")}));
        cboIncome->setItems(listNames(accounts, acct::AcctName.name(), acct::AcctType.name(),
                                      {QStringLiteral("INC"), QStringLiteral("EXINC")}));
    } catch (const platform::TableError&) {
        // Without accounts the lists stay empty; the map cannot be posted without them.
    }
    return true;
}

void TGroupMap::checkMapPost()
{
    // Income is checked first: with both accounts empty the user hears of the income account, and
    // of the total account at the next attempt.
    if (setting(grpSettings::IncAcct).isEmpty())
        throw platform::TableError(platform::TableError::RequiredMissing, QStringLiteral("Please Specify an Income Account"),
                                   grpSettings::IncAcct.name());
    if (setting(grpSettings::TotalAcct).isEmpty())
        throw platform::TableError(platform::TableError::RequiredMissing, QStringLiteral("Please Specify a Total Account"),
                                   grpSettings::TotalAcct.name());
}

void TGroupMap::copyRegisterRow(kit::DataTable& item)
{
    item.setValue(grp::GroupNum.name(), tblToUse.value(numberField()));
    item.setValue(grp::GroupName.name(), tblToUse.value(kGroupDescription));
}

QVariant TGroupMap::registerKey() const
{
    // The same field that copyRegisterRow stores as the group number, so an item can be matched to
    // its register row.
    return tblToUse.value(numberField());
}

void TGroupMap::btnAddAllGroupsClick()
{
    if (tblToUse.isEmpty()) {
        platform::messageDlg(QStringLiteral("There are currently NO Groups/Departments defined in Polling."),
                             MessageKind::Warning, MessageButton::Ok);
        return;
    }
    btnAddAllClick();
}

// The n-th name belongs to the n-th number: choosing one sets the other.
void TGroupMap::keepNumberAndName(const QString& field)
{
    // Skips the change this method makes itself, and changes that arrive while no item is being
    // edited.
    if (m_linking || tblSelected.state() == kit::DataTable::State::Browse)
        return;
    m_linking = true;
    // The guard lowers the flag on every way out, including the early return for an empty number
    // and an exception from setValue; a flag left up would stop the linking for good.
    const auto done = qScopeGuard([this] { m_linking = false; });
    if (field.compare(grp::GroupName.name(), Qt::CaseInsensitive) == 0) {
        // The first match wins. With numbers 1, 2, 3 and names Food, Drinks, Food, choosing Food
        // sets number 1. A name not in the list leaves the number as it was.
        const qsizetype at = m_names.indexOf(tblSelected.value(grp::GroupName.name()).toString());
        if (at >= 0)
            tblSelected.setValue(grp::GroupNum.name(), m_numbers.at(at).toInt());
    } else if (field.compare(grp::GroupNum.name(), Qt::CaseInsensitive) == 0) {
        const QString number = tblSelected.value(grp::GroupNum.name()).toString();
        // An emptied number does not touch the name.
        if (number.isEmpty())
            return;
        const qsizetype at = m_numbers.indexOf(number);
        // With the same numbers 1, 2, 3, typing 9 finds nothing and empties the name, so an old
        // name cannot stay beside a number it does not belong to.
        tblSelected.setValue(grp::GroupName.name(), at >= 0 ? m_names.at(at) : QString());
    }
}
