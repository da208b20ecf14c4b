/*
 * Reads one row of the Machine table in the Polling folder by its record number and turns its
 * maker, model and ROM codes into names. The four values go into a read-only grid, and the id and
 * names into the shared QuickBooks state, from which the transfer screen picks its polls and maps.
 * The constructor only lays out an empty grid; the reading happens on each FormShow.
 */
#include "quickbooks/ui/tfrmqbmachine.h"

#include "engine/ecr.h"
#include "engine/enginecolumns.h"
#include "engine/folders.h"
#include "engine/machine.h"
#include "platform/desktop/dialogservice.h"
#include "platform/table/tableerror.h"
#include "quickbooks/tdmqb.h"

#include <QHeaderView>
#include <QLabel>
#include <QToolButton>
#include <QTableWidget>
#include <QVBoxLayout>

// The order is tied to the values array in FormShow, which fills the grid by the same row index.
const QStringList TfrmQBMachine::kRows{QStringLiteral("Machine ID"), QStringLiteral("Manufacturer"),
                                       QStringLiteral("Model"), QStringLiteral("ROM Version")};

TfrmQBMachine::TfrmQBMachine(QWidget* Owner, int RecNo, QWidget* HostPanel, qb::TdmQB& dm)
    : TfrmBaseMaint(Owner, HostPanel), m_dm(dm), m_recNo(RecNo)
{
    setObjectName(QStringLiteral("TfrmQBMachine"));
    lblCurrentProgram->setText(QStringLiteral("Ledgrin Machine"));
    btnExport->hide();
    btnImport->hide();
    diMachine = new QTableWidget(kRows.size(), 1, pnlBase);
    diMachine->setObjectName(QStringLiteral("diMachine"));
    diMachine->setVerticalHeaderLabels(kRows);
    diMachine->horizontalHeader()->hide();
    diMachine->horizontalHeader()->setStretchLastSection(true);
    diMachine->setEditTriggers(QAbstractItemView::NoEditTriggers);
    diMachine->setMaximumWidth(480);
    // A new QTableWidget has no items in its cells. They are made here because FormShow and
    // shownValue use them without a null check.
    for (int row = 0; row < kRows.size(); ++row)
        diMachine->setItem(row, 0, new QTableWidgetItem);
    // Header length plus the frame on both edges makes the grid just tall enough for its rows.
    diMachine->setFixedHeight(diMachine->verticalHeader()->length() + 2 * diMachine->frameWidth());
    pnlBase->layout()->addWidget(diMachine);
    static_cast<QVBoxLayout*>(pnlBase->layout())->addStretch();
}

QString TfrmQBMachine::shownValue(int row) const
{
    // The row must be one of kRows, 0 to 3.
    return diMachine->item(row, 0)->text();
}

void TfrmQBMachine::FormShow()
{
    TfrmBaseMaint::FormShow();
    // Cleared first, so a failed showing after a good one does not still count as chosen.
    m_chosen = false;
    try {
        tblToUse.setDatabaseName(dataPath(QStringLiteral("Polling")));
        tblToUse.setTableName(QStringLiteral("Machine"));
        tblToUse.open();
        // Record numbers start at 1. The -1 for "nothing clicked" and a number past the last row
        // are thrown to the handler below, which gives the same message as for a table that will
        // not open.
        if (m_recNo < 1 || !tblToUse.setRecNo(m_recNo))
            throw platform::TableError(platform::TableError::NotFound, QStringLiteral("no machine"));
        const int mfg = tblToUse.value(MachineColumns::Mfg.name()).toInt();
        const int model = tblToUse.value(MachineColumns::Model.name()).toInt();
        const int rom = tblToUse.value(MachineColumns::RomVersion.name()).toInt();
        const QString machineId = tblToUse.value(MachineColumns::MachineId.name()).toString();
        m_programId = tblToUse.value(MachineColumns::ProgramId.name()).toString();
        // Without a register object for these codes the model and ROM names stay empty, but the
        // machine is still chosen.
        const std::unique_ptr<tEcr> ecr = tMachine::CreateRegisterObject(mfg, model, false, rom);
        const QString modelName = ecr ? ecr->ModelName(model) : QString();
        const QString romName = ecr ? ecr->RomVersionName(rom) : QString();
        if (!CurrentMachine)
            CurrentMachine = std::make_unique<tMachine>();
        CurrentMachine->SetMachineId(machineId);
        const QString values[] = {machineId, tEcr::MfgName(mfg), modelName, romName};
        for (int row = 0; row < kRows.size(); ++row)
            diMachine->item(row, 0)->setText(values[row]);
        // Set only after the row has been read, so a missing row leaves the previous machine in
        // the state.
        m_dm.state.QBMachineId = machineId;
        m_dm.state.QBModelName = modelName;
        m_dm.state.QBRomVersion = romName;
        m_chosen = true;
    } catch (const platform::TableError&) {
        platform::showMessage(QStringLiteral("You currently do not have any Machines set up in Polling!"));
    }
    tblToUse.close();
}
