#pragma once
// What a family's matrix test walks: the model's files, each made for a machine, the save and
// send jobs their capabilities allow, and the rows a save leaves in a file's table. Walking
// the model's own lists covers every file a model gains without the test naming it.
#include "engine/commcodes.h"
#include "engine/ecr.h"
#include "engine/ecrprg.h"
#include "engine/ecrrpt.h"
#include "engine/machinecontext.h"
#include "engine/testing/commtestbed.h"
#include "engine/testing/recordgolden.h"
#include "platform/table/table.h"

#include <memory>
#include <vector>

struct ModelFile {
    int index;
    std::unique_ptr<tEcrPrg> prg;
};

// The files of `model` that have a class, with their index, each made for `machineId`.
inline std::vector<ModelFile> ModelFiles(const tEcr& model, const QString& machineId)
{
    std::vector<ModelFile> made;
    for (int index = 0; index < model.ProgramCount(); ++index)
        if (std::unique_ptr<tEcrPrg> prg = model.CreateProgram(index)) {
            prg->SetMachine(tMachineContext(machineId));
            made.push_back({index, std::move(prg)});
        }
    return made;
}

// A job of `action` for every file whose capabilities hold `capability`.
inline QList<QueuedJob> ModelFileJobs(const std::vector<ModelFile>& files, quint8 capability, ActionType action)
{
    QList<QueuedJob> jobs;
    for (const ModelFile& file : files)
        if (file.prg->GetCapabilities() & capability)
            jobs << QueuedJob{action, file.index};
    return jobs;
}

// Every column of the table `prg`'s receive fills, but the stamps a receive sets.
inline Rows SavedRows(tEcrPrg& prg, const QString& dataFolder)
{
    const QString target = prg.GetTargetClassName();
    const QString name = PrgTableName(*prg.Machine().PrgId(prg.GetPrgName()),
                                      target == QLatin1String("N/A") ? prg.ClassName() : target);
    QStringList columns;
    for (const platform::FieldDef& f : prg.GetFieldDefs())
        if (!f.name.startsWith(QLatin1String("Dt")))
            columns << f.name;
    platform::Table table(dataFolder, name);
    return ReadRows(table, columns);
}

// A poll of every report `model` offers, all X (mode 0) then all Z (mode 1), and in `expected`
// the "<report name> X" or "... Z" each should leave in AllPolls, in order.
inline QList<QueuedJob> ModelPollJobs(const tEcr& model, QStringList& expected)
{
    QList<QueuedJob> polls;
    for (int mode : {0, 1})
        for (int index = 0; index < model.ReportCount(); ++index)
            if (const std::unique_ptr<tEcrRpt> rpt = model.CreateReport(index)) {
                polls << QueuedJob{ActionType::PollRegister, index, {{"Mode", mode}}};
                expected << rpt->GetReportName() + (mode ? QStringLiteral(" Z") : QStringLiteral(" X"));
            }
    return polls;
}

// The AllPolls rows of `reportFolder` as "<report name> <poll type>", in order.
inline QStringList PollsRead(const QString& reportFolder)
{
    platform::Table allPolls(reportFolder, "AllPolls");
    QStringList read;
    for (const QVariantList& row : ReadRows(allPolls, {"ReportName", "PollType"}))
        read << row[0].toString() + QLatin1Char(' ') + row[1].toString();
    return read;
}
