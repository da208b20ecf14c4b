/*
 * Shows inline settings read only above or beside a list of satellites, and stores a count of
 * those satellites on closing. Two tables are at work: tblToUse feeds the detail panel, while
 * tblSatellites feeds, through dsSatellites, the grid that replaces the base's own. FormShow
 * prepares both from CurrentEcrPrg, which must be set by then. FormClose needs both still open for
 * the count, so it closes the satellites and calls the base only afterwards.
 */
#include "registers/sharp600/screens/tfrminlinepreset.h"

#include "engine/ecrprg.h"
#include "engine/tableschema.h"
#include "platform/desktop/dialogservice.h"
#include "registers/sharp600/programming/inlinepreset.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/dbtablemodel.h"
#include "shell/maint/programtable.h"
#include "shell/maint/tfrmbasesmall.h"
#include "shell/programstate.h"

#include <QLayout>

TfrmEcrPrgSharp600InlinePreset::TfrmEcrPrgSharp600InlinePreset(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintGridDetail(Owner, HostPanel), dsSatellites(&tblSatellites)
{
    const QList<QWidget*> columns = addDetailColumns(detailArea(), 2);
    const std::pair<const char*, const char*> fields[] = {
        {"IP Address High", "IpAddressHigh"}, {"Self Terminal", "SelfTermNumber"},
        {"Master Terminal", "MasterTermNumber"}, {"Backup Terminal", "BackupTermNumber"},
        {"IP Mask Address", "IPMaskAddress"}};
    for (const auto& [caption, field] : fields) {
        kit::DbEdit* edit = addLabelledEdit(columns[0], QLatin1String(caption), &dsToUse, QLatin1String(field));
        edit->setReadOnly(true);
        edits << edit;
    }
    // Shared by the positive and negative lists, which store the same codes: 0 for Individual, 1
    // for Centralized.
    const QStringList central{QStringLiteral("Individual\t0"), QStringLiteral("Centralized\t1")};
    cbLookup = addLabelledList(columns[1], QStringLiteral("Lookup First"), &dsToUse, QStringLiteral("Lookup"),
                               {QStringLiteral("Self\t0"), QStringLiteral("Master\t1")});
    cbPositive = addLabelledList(columns[1], QStringLiteral("Positive # System"), &dsToUse, QStringLiteral("Positive"), central);
    cbNegative = addLabelledList(columns[1], QStringLiteral("Negative # System"), &dsToUse, QStringLiteral("Negative"), central);
    cbRetry = addLabelledList(columns[1], QStringLiteral("Retry Function"), &dsToUse, QStringLiteral("Retry"),
                              {QStringLiteral("Enable\t0"), QStringLiteral("Disable\t1")});
    // The lists are disabled where the edits above are read only; either way the stored value is
    // shown and cannot be changed.
    for (kit::DbComboBox* box : {cbLookup, cbPositive, cbNegative, cbRetry})
        box->setEnabled(false);

    // the satellites take the grid's place; the register's file is never edited here
    grdSatellites = new kit::DbGrid(grdData->parentWidget());
    grdSatellites->setDataSource(&dsSatellites);
    // the layout hands back the grid's old item, which is ours to free
    delete grdData->parentWidget()->layout()->replaceWidget(grdData, grdSatellites);
    // The old grid is out of the layout but still a child of the same parent, so it would stay on
    // view if it were not hidden.
    grdData->hide();
    for (kit::DbNavigator::Button b : {kit::DbNavigator::Insert, kit::DbNavigator::Delete, kit::DbNavigator::Post,
                                       kit::DbNavigator::Cancel})
        wwDBNavigator1->setAllowed(b, false);
}

void TfrmEcrPrgSharp600InlinePreset::FormShow()
{
    PointAtProgramTable(tblToUse);
    // Closed before its name is set again, since the screen may be shown more than once.
    tblSatellites.close();
    const QString satellites = CurrentEcrPrg->GetDetailTableName();
    // The satellites are the detail table of the same program object, created or restructured
    // before anything opens it.
    if (CreateOrRestructureTable(PollingDataPath, CurrentEcrPrg->GetDetailFieldDefs(), CurrentEcrPrg->GetDetailIndexDefs(),
                                 satellites)) {
        tblSatellites.setDatabaseName(PollingDataPath);
        tblSatellites.setTableName(satellites);
    } else {
        platform::showMessage(QStringLiteral("Error opening the Inline Preset satellites table"));
    }
    TfrmBaseMaintGridDetail::FormShow();
    // If the table could not be prepared on a first show, its name is still empty and there is
    // nothing to open.
    if (!tblSatellites.tableName().isEmpty())
        tblSatellites.open();
    grdSatellites->setColumns({kit::GridColumn::text(QStringLiteral("SatelliteNumber"), QStringLiteral("Satellite Number"), 0, true),
                               kit::GridColumn::text(QStringLiteral("RegisterNumber"), QStringLiteral("Register Number"), 0, true),
                               kit::GridColumn::text(QStringLiteral("TerminalNumber"), QStringLiteral("Terminal Number"), 0, true)});
    if (tblToUse.isOpen())
        tblToUse.first();
}

// The master is not its own satellite: the machine counts the others.
void TfrmEcrPrgSharp600InlinePreset::FormClose(TCloseAction& Action)
{
    // The count needs rows from one table, the master's number from the other and the machine's id
    // from CurrentEcrPrg; if one is missing, the stored number is left alone.
    if (tblSatellites.isOpen() && tblToUse.isOpen() && CurrentEcrPrg) {
        // With no settings row there is no master to read, and -1 is passed in its place.
        const int master = tblToUse.isEmpty() ? -1 : tblToUse.value(QStringLiteral("MasterTermNumber")).toInt();
        StoreNumberOfSatellites(CurrentEcrPrg->Machine().MachineId, CountInlineSatellites(tblSatellites.table(), master));
    }
    tblSatellites.close();
    TfrmBaseMaintGridDetail::FormClose(Action);
}
