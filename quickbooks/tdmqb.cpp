/*
 * Carries the QuickBooks mode's shared work: it prepares the tables, finds the program id of a
 * map's file and runs the Auto Transfer. OpenTables comes first, as it sets CurrentMachine and
 * brings the AutoTransfer table into shape. For a map, the machine goes into `state`,
 * CreateMapProgram turns it into the global CurrentEcrPrg, and GetMapPrgId looks up that object's
 * file with machineProgramId. RunAutoTransfer needs none of this state; it works from the stored
 * settings and leaves the writing to runAutoTransfer.
 */
#include "quickbooks/tdmqb.h"

#include "engine/ecrprg.h"
#include "engine/ecrregistry.h"
#include "engine/enginecolumns.h"
#include "engine/folders.h"
#include "engine/machine.h"
#include "engine/tableschema.h"
#include "platform/desktop/dialogservice.h"
#include "platform/drive/owntemporary.h"
#include "platform/table/table.h"
#include "platform/table/tablesession.h"
#include "platform/table/tableerror.h"
#include "quickbooks/qbcatalog.h"
#include "quickbooks/qbtables.h"
#include "quickbooks/qbtransfers.h"

#include <QFileInfo>

#include <QDebug>

namespace qb {

namespace {

// Points to the object built last and does not own it.
TdmQB* g_instance = nullptr;

}  // namespace

// The range limits the walk to the machine's rows; the file name is then compared in code, with
// case, and the first match is taken. Gives an empty id when there is none. Table errors pass to
// the caller.
QString machineProgramId(const QString& machineId, const QString& prgName)
{
    platform::Table prgs(dataPath(QStringLiteral("Polling")), QStringLiteral("MachinePrgs"));
    prgs.open();
    prgs.setRange({machineId}, {machineId});
    for (bool more = prgs.first(); more; more = prgs.next())
        if (prgs.value(MachinePrgsColumns::PrgName.name()).toString() == prgName)
            return prgs.value(MachinePrgsColumns::PrgId.name()).toString();
    return {};
}

TdmQB::TdmQB()
{
    g_instance = this;
}

// Clears the pointer only if it is still this object's; one built later stays the current
// instance.
TdmQB::~TdmQB()
{
    if (g_instance == this)
        g_instance = nullptr;
}

TdmQB* TdmQB::instance()
{
    return g_instance;
}

// Shows each message itself and also returns them, so a caller needs the list only to see whether
// all went well. A failure in the machine tables does not keep the AutoTransfer table from being
// prepared.
QStringList TdmQB::OpenTables()
{
    CurrentMachine = std::make_unique<tMachine>();
    QStringList messages = tMachine::CreateTables(dataPath(QStringLiteral("Polling")));
    const QString reports = reportPath(QStringLiteral("Polling"));
    if (CreateOrRestructureTable(reports, AutoTransferColumns::kLayout.fieldDefs(),
                                 AutoTransferColumns::kLayout.indexDefs(), QLatin1String(kAutoTransfer)))
        dropOrphanAutoTransferRows(reports);
    else
        messages << QStringLiteral("Error Opening the Autotransfer table");
    for (const QString& message : messages)
        platform::showMessage(message);
    return messages;
}

void TdmQB::dropOrphanAutoTransferRows(const QString& reportFolder)
{
    try {
        platform::Table machines(dataPath(QStringLiteral("Polling")), QStringLiteral("Machine"));
        machines.open();
        platform::Table rows(reportFolder, QLatin1String(kAutoTransfer));
        rows.open();
        const QString machineId = MachineColumns::MachineId.name();
        // One transaction for the whole walk: an error on the way leaves the table as it was, not
        // half cleaned.
        platform::Transaction write = rows.session().transaction();
        bool more = rows.first();
        while (more) {
            // Ids are compared without case, so a row for "reg2" stays while the machine "REG2"
            // exists.
            if (machines.locate({machineId}, {rows.value(AutoTransferColumns::MachineId.name())},
                                platform::LocateOption::CaseInsensitive)) {
                more = rows.next();
            } else {
                // After a removal the cursor already stands on the following row. Calling next()
                // here would skip it, and of two orphans in a row the second would stay.
                rows.remove();
                more = !rows.eof();
            }
        }
        write.commit();
    } catch (const platform::TableError& e) {
        // The rows stay; the next start of the mode tries again.
        qWarning() << "AutoTransfer rows of deleted machines not removed:" << e.message();
    }
}

// Gives an empty id on each failure, and `quiet` only holds back the message. The model is checked
// first, so that without a machine the user is asked to select one and not told it is unsupported.
// A file without a row is no error and gives no message.
QString TdmQB::GetMapPrgId(bool quiet)
{
    const auto say = [quiet](const QString& text) {
        if (!quiet)
            platform::showMessage(text);
    };
    if (state.QBModelName.isEmpty()) {
        say(QStringLiteral("In order to complete this step, a machine needs to be selected"));
        return {};
    }
    if (!CurrentEcrPrg) {
        say(QStringLiteral("This option is not supported by the Machine selected"));
        return {};
    }
    try {
        ensureModuleFolder();
        return machineProgramId(state.QBMachineId, CurrentEcrPrg->GetPrgName());
    } catch (const platform::TableError& e) {
        say(e.message());
    }
    return {};
}

// The ROM comes from the state and not from an argument, so state.QBRomVersion must be set before
// the call.
void TdmQB::CreateMapProgram(const QString& modelName, int mapType)
{
    const QString className = programClass(modelName, state.QBRomVersion, mapType);
    if (className.isEmpty())
        return;
    // A family that is not part of this build gives no object: the map type is then not
    // offered, as for a model without one.
    CurrentEcrPrg = EcrPrgClasses().create(className);
}

// Each check ends the run before anything is written, and the order matters: the settings must be
// found and free of faults before their file name is used.
void TdmQB::RunAutoTransfer()
{
    // What a transfer killed before its file took its name left beside it goes, also when
    // this one stops before it writes (settings missing or refused, No).
    platform::removeOwnLeftovers();
    const AutoTransferFile file = readAutoTransferFile();
    if (!file.found) {
        platform::showMessage(QStringLiteral("Please Set Up the Auto Transfer area before using this option."));
        return;
    }
    // A file the setup tab did not write is not guessed at: an area 0 would silently match
    // nothing, a relative name would write wherever the program was started.
    if (file.fault) {
        const QString advice = file.fault->advice.isEmpty()
                                   ? QStringLiteral("Please Set Up the Auto Transfer area again")
                                   : file.fault->advice;
        platform::showMessage(file.fault->text() + QLatin1Char(' ') + advice + QStringLiteral("; nothing was transferred."));
        return;
    }
    const AutoTransferSettings* settings = &file.settings;
    // An empty name never exists as a file, so it passes this question and is caught by the check
    // below. No is the default, so Enter does not overwrite.
    if (QFileInfo::exists(settings->outputFile) &&
        platform::messageDlg(overwriteQuestion(QStringLiteral("The file specified already exists, click Yes to Overwrite "
                                                              "or No to \ncancel."),
                                               settings->outputFile),
                             platform::MessageKind::Confirmation, platform::MessageButton::Yes | platform::MessageButton::No,
                             platform::MessageButton::No) != platform::MessageButton::Yes)
        return;
    if (settings->outputFile.isEmpty()) {
        platform::showMessage(QStringLiteral("Please specify a filename for the Autotransfer"));
        return;
    }
    // The transfer asks its own questions through this function and so needs no dialog code; any
    // answer but Yes counts as no.
    const TransferOutcome outcome = runAutoTransfer(*settings, [](const QString& question) {
        return platform::messageDlg(question, platform::MessageKind::Confirmation,
                                    platform::MessageButton::Yes | platform::MessageButton::No,
                                    platform::MessageButton::No) == platform::MessageButton::Yes;
    });
    platform::showMessage(outcome.message(QStringLiteral("Auto Transfer"), QStringLiteral("Auto Transfer"), settings->outputFile));
}

}  // namespace qb
