#pragma once
// Sessions against the simulated Sam4s 7000 of the shipped fixture (tools/simulator/fixtures/
// sam4s-7000.txt: PLUs and the reports, written by hand) over a pseudo-terminal.
#include "engine/commitem.h"
#include "engine/commmachine.h"
#include "engine/commsession.h"
#include "engine/testing/realtimesessionbed.h"
#include "engine/testing/recordgolden.h"
#include "shell/polls/consolidation.h"
#include "registers/sam4s7000/testing/sam4smachine.h"
#include "tools/simulator/fixture.h"
#include "tools/simulator/sam4sdialect.h"
#include "tools/simulator/simulatorcore.h"

class Sam4sSimBed : public RealTimeSessionBed {
protected:
    // REG1 as a Sam4s 7000 of store 51 on a fresh simulator's pseudo-terminal.
    tCommList list()
    {
        MakeSam4sMachine(dataFolder(), "REG1", 3, 51);
        tCommList l;
        l.Machine = machine();
        auto dialect = std::make_unique<sim::Sam4sDialect>();
        sam = dialect.get();
        core = std::make_unique<sim::SimulatorCore>(
            std::move(dialect), sim::Fixture::load(QStringLiteral(SAM4S_FIXTURES "/sam4s-7000.txt")));
        l.Machine->CommPort = core->openPty();
        return l;
    }

    // A poll of `Report` from register 1, X (mode 0) or Z (mode 1), of area `area` (0: X1/Z1).
    template <class Report>
    static std::unique_ptr<tCommItem> reportPoll(int mode, int area = 0)
    {
        auto item = std::make_unique<tCommItem>();
        item->ActionType = int(ActionType::PollRegister);
        item->Rpt = std::make_unique<Report>();
        item->Rpt->SetOption(ReportOption::Mode, mode);
        item->Rpt->SetOption(ReportOption::AreaToPoll, area);
        item->Rpt->SetOption(ReportOption::FromRegister, 1);
        item->Rpt->SetOption(ReportOption::ToRegister, 1);
        item->TableName = item->Rpt->GetTableName();
        return item;
    }

    // The rows of report table `table` by poll, less the PollId.
    QMap<int, Rows> rowsByPoll(const QString& table, const QStringList& columns)
    {
        platform::Table t(reportPath("Polling"), table);
        QMap<int, Rows> out;
        for (QVariantList row : ReadRows(t, QStringList{"PollId"} + columns)) {
            const int id = row.takeFirst().toInt();
            out[id] << row;
        }
        return out;
    }

    // The AllPolls rows as "<report name> <X or Z><Z counter> area <area>".
    QStringList pollsSeen()
    {
        platform::Table polls(reportPath("Polling"), "AllPolls");
        QStringList seen;
        for (const QVariantList& row : ReadRows(polls, {"ReportName", "PollType", "ZCounter", "PollArea"}))
            seen << row[0].toString() + " " + row[1].toString() + row[2].toString() + " area " + row[3].toString();
        return seen;
    }

    // Consolidation options that choose every poll of every machine and store.
    static consolidation::Options everyPoll()
    {
        consolidation::Options options;
        options.start = QDateTime(QDate(2000, 1, 1), QTime(0, 0));
        options.end = QDateTime(QDate(2100, 1, 1), QTime(23, 59, 59));
        options.firstMachine = 0;
        options.lastMachine = 99;
        options.firstStore = 0;
        options.lastStore = 999;
        options.pollType = "ALL";
        return options;
    }

    // The commands of the requests the register got, in hex ("e0", "d1" ...).
    QStringList commands() const
    {
        QStringList out;
        for (const QByteArray& request : sam->requests())
            out << request.left(1).toHex();
        return out;
    }

    // The register's file saved, then sent back whole: the register's copy against what it held.
    template <class File>
    void expectSavedAndSentBackUnchanged(int fileNumber)
    {
        savedAndSentBack<File>(fileNumber, {});
    }

    // The register's file `File` saved, then sent back whole: both jobs good and the
    // register's copy what it held (blocks as the fixture's "sam4s-<fileNumber>" holds them);
    // the saved table's rows of `columns`.
    template <class File>
    Rows savedAndSentBack(int fileNumber, const QStringList& columns)
    {
        tCommList l = list();
        l.Items.push_back(saveJob(std::make_unique<File>()));
        l.Items.push_back(sendJob(std::make_unique<File>()));
        run(l);
        EXPECT_EQ(record.statuses, (QList<int>{kGood, kGood})) << sessionLog.toStdString();
        const QString name = QStringLiteral("sam4s-%1").arg(fileNumber);
        const QList<QByteArray> held = core->fixture().blocks(name);
        const QList<QByteArray> sent = core->fixture().stored(name);
        EXPECT_EQ(sent.size(), held.size());
        for (int i = 0; i < std::min(sent.size(), held.size()); ++i)
            EXPECT_EQ(sent[i].mid(2).toHex(' '), held[i].toHex(' ')) << "block " << i;
        File prg;
        auto table = tMachineContext::Of("REG1").OpenExistingPrgTable(prg.GetPrgName(), prg.ClassName());
        EXPECT_TRUE(table) << "no table saved";
        return table ? ReadRows(*table, columns) : Rows{};
    }

    std::unique_ptr<sim::SimulatorCore> core;
    sim::Sam4sDialect* sam = nullptr;
};
