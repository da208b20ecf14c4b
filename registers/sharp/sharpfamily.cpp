/*
 * Answers the engine's questions about Sharp registers: the line format, the counter files saved
 * around a poll, and the choices on the report options screen. The save methods name programming
 * files by class, which SharpPrgClass builds from the machine's model number, so the order of
 * kModels matters to them all. The register list is read and built by the sharpinline functions
 * and copied here into the engine's own type. RegisterSharpFamily enters the family and its models
 * in the engine's registries.
 */
#include "registers/sharp/sharpfamily.h"

#include "engine/commmachine.h"
#include "engine/ecrprg.h"
#include "engine/ecrregistry.h"
#include "engine/ecrrpt.h"
#include "engine/ecrrptoptions.h"
#include "platform/line/line.h"
#include "platform/table/table.h"
#include "registers/sharp/sharpinline.h"
#include "registers/sharp/tecrsharp.h"

namespace {

// Indexed by the machine's model number. SharpPrgClass tests against a literal 4 and is600or700
// against positions 2 and 3, so all three change together.
const char* const kModels[] = {"410", "420", "600", "700"};

bool is600or700(int model)
{
    return model == 2 || model == 3;
}

// The grand-total file saved after a 600/700 transactions poll: the consolidated one on a
// satellite of an in-line system.
QString grandTotalClass(tCommMachine& machine)
{
    // Stays false when the SRV class is not registered or its table does not open or has no row,
    // which makes CurrentGT the fallback.
    bool inLineSatellite = false;
    if (std::unique_ptr<tEcrPrg> srv = EcrPrgClasses().create(SharpPrgClass(machine.Model, "SrvParameters"))) {
        const std::unique_ptr<platform::Table> table = machine.Context().OpenPrgTable(*srv);
        if (table->isOpen() && table->first())
            inLineSatellite = table->value("InLineSystem").toBool() && table->value("RegisterIs").toInt() >= 1;
    }
    return SharpPrgClass(machine.Model, inLineSatellite ? "ConsolidatedGT" : "CurrentGT");
}

}  // namespace

QString SharpPrgClass(int model, const char* file)
{
    // The range test comes before kModels is indexed. Model 2 with "CurrentZ" gives
    // "tEcrPrgSharp600CurrentZ".
    return model >= 0 && model < 4 ? QStringLiteral("tEcrPrgSharp%1%2").arg(kModels[model], file) : QString();
}

void tSharpFamily::AdjustLineFormat(platform::LineFormat& format) const
{
    format.dataBits = 7;
    format.parity = platform::Parity::Odd;
}

QStringList tSharpFamily::SavesBeforePoll(tCommMachine& machine, const tEcrRpt& rpt) const
{
    QStringList files;
    if (rpt.GetOption(ReportOption::Mode) == 1)
        files << SharpPrgClass(machine.Model, "CurrentZ");
    // The 410 and 420 name this report in the singular; "Transactions" belongs to the 600/700 and
    // is handled after the poll.
    if (rpt.GetReportName() == QLatin1String("Transaction") && (machine.Model == 0 || machine.Model == 1))
        files << SharpPrgClass(machine.Model, "CurrentGT");
    // A model outside the table yields an empty class name, which must not become a save job.
    files.removeAll(QString());
    return files;
}

QStringList tSharpFamily::SavesAfterPoll(tCommMachine& machine, const tEcrRpt& rpt) const
{
    if (is600or700(machine.Model) && rpt.GetReportName() == QLatin1String("Transactions"))
        return {grandTotalClass(machine)};
    return {};
}

bool tSharpFamily::OwnsReport(const tEcrRpt& rpt) const
{
    const QString name = rpt.ClassName();
    return name.contains(QLatin1String("Sharp600")) || name.contains(QLatin1String("Sharp700"));
}

void tSharpFamily::AdjustOptionChoices(RptOptChoices& choices, quint32 mask) const
{
    using namespace RptOptBit;
    // The 600/700 number their print choices differently and list them in that order.
    choices.prints = RptOptPrintItems(mask, {{PrintReceiptJournal, 0}, {PrintReceipt, 1}, {PrintJournal, 2}, {PrintNone, 3}});
    choices.retrieveItems = {QStringLiteral("All Items"), QStringLiteral("Non-zero Items")};
}

std::optional<RptRegisterList> tSharpFamily::RegisterList(const tEcrRpt& rpt, const QList<bool>& stored) const
{
    // Chooses which model's tables are read: a report class without "700" in its name reads the
    // Sharp 600 ones.
    const bool sharp700 = rpt.ClassName().contains(QLatin1String("700"));
    const SharpRegisterList sharp =
        BuildSharpRegisterList(ReadSharpInlineSetup(rpt.MachineId, sharp700), rpt.GetReportName(), stored);
    RptRegisterList list;
    list.title = QStringLiteral(" Register(s) to Poll ");
    list.items = sharp.items;
    list.checks = sharp.checks;
    list.itemEnabled = sharp.itemEnabled;
    list.enabled = sharp.enabled;
    list.selectionRule = sharp.selectionRule;
    return list;
}

void tSharpFamily::ApplySelectionRule(QList<bool>& checks, int clicked) const
{
    ApplySharpSelectionRule(checks, clicked);
}

void RegisterSharpFamily()
{
    EcrFamilies().add(std::make_unique<tSharpFamily>());
    EcrModels().addBrand<tEcrSharp>(kSharpMfg);
}
