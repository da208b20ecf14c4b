#pragma once
// A Sharp register simulated on the device end of the in-memory line (fake clock) and the
// Sharp module on the host end, in the sandbox of the communications tests. The Sharp
// 600/700 tables (SRV parameters, allocation, in-line satellites) live in the data folder.
#include "engine/commlog.h"
#include "engine/testing/commtestbed.h"
#include "engine/folders.h"
#include "engine/tableschema.h"
#include "platform/table/table.h"
#include "platform/table/tablefiles.h"
#include "protocols/sharp/sharpframe.h"
#include "protocols/sharp/tdmcommsharp.h"
#include "protocols/sharp/testing/sharptestfiles.h"
#include "tools/simulator/sharpdialect.h"
#include "tools/simulator/simulatorcore.h"

class SandboxSharpTables : public SharpModelTables {
public:
    explicit SandboxSharpTables(QString folder) : m_folder(std::move(folder)) {}

    // One SRV row, allocated file numbers (with their record counts, 0 unless given),
    // satellites' register numbers by row.
    void define(bool inLine, int registerIs, int broadcast, const QList<int>& allocated, const QList<int>& satellites,
                bool automaticDownload = false, const QMap<int, int>& records = {})
    {
        FieldDefs srv;
        AddFieldDef(1, QStringLiteral("InLineSystem"), FieldType::Boolean, 0, false, srv);
        AddFieldDef(2, QStringLiteral("RegisterIs"), FieldType::Integer, 0, false, srv);
        AddFieldDef(3, QStringLiteral("BroadcastComm"), FieldType::Integer, 0, false, srv);
        AddFieldDef(4, QStringLiteral("AutomaticDownload"), FieldType::Boolean, 0, false, srv);
        fill("SharpSrv", srv, {{inLine, registerIs, broadcast, automaticDownload}});
        FieldDefs alloc;
        AddFieldDef(1, QStringLiteral("FileNumber"), FieldType::Integer, 0, false, alloc);
        AddFieldDef(2, QStringLiteral("Records"), FieldType::Integer, 0, false, alloc);
        QList<QVariantList> rows;
        for (int n : allocated)
            rows << QVariantList{n, records.value(n)};
        fill("SharpAlloc", alloc, rows);
        FieldDefs sats;
        AddFieldDef(1, QStringLiteral("RegisterNumber"), FieldType::Integer, 0, false, sats);
        rows.clear();
        for (int n : satellites)
            rows << QVariantList{n};
        fill("SharpSats", sats, rows);
    }

    std::unique_ptr<platform::Table> OpenSrvParameters(const tMachineContext&) override { return open("SharpSrv"); }
    std::unique_ptr<platform::Table> OpenFileAlloc(const tMachineContext&) override { return open("SharpAlloc"); }
    std::unique_ptr<platform::Table> OpenInlineSatellites(const tMachineContext&) override { return open("SharpSats"); }

private:
    void fill(const QString& name, const FieldDefs& defs, const QList<QVariantList>& rows)
    {
        ASSERT_TRUE(CreateOrRestructureTable(m_folder, defs, {}, name));
        platform::Table table(m_folder, name);
        table.open();
        table.emptyTable();
        for (const QVariantList& row : rows) {
            table.append();
            for (int i = 0; i < row.size(); ++i)
                table.setValue(defs[i].name, row[i]);
            table.post();
        }
    }
    std::unique_ptr<platform::Table> open(const QString& name)
    {
        auto table = std::make_unique<platform::Table>(m_folder, name);
        if (!platform::tablefiles::exists(m_folder, name))
            return nullptr;
        table->open();
        return table;
    }

    QString m_folder;
};

class SharpTestBed : public CommTestBed {
protected:
    void TearDown() override
    {
        module.reset();
        core.reset();
        CommTestBed::TearDown();
    }

    // The register (fixture, faults) on the device end and the module on the host end.
    // Calling it again starts afresh on the same line (for tables of cases).
    // Without a fixture's register (`scripted`) the test writes the device's bytes itself.
    void simulate(sim::Fixture fixture = {}, sim::FaultPlan faults = {}, int model = 0, bool scripted = false)
    {
        module.reset();
        core.reset();
        results.clear();
        wire.clear();
        log = std::make_unique<tCommLog>();
        auto dialect = std::make_unique<sim::SharpDialect>();
        register_ = dialect.get();
        core = std::make_unique<sim::SimulatorCore>(std::move(dialect), std::move(fixture), faults, clock);
        if (scripted)
            core.reset();
        else
            core->serve(pair.device());
        if (!recording)
            QObject::connect(&pair.device(), &platform::Line::received, [this](const QByteArray& b) { wire += b; });
        recording = true;
        mach = machine();
        mach->MachineNumber = 7;
        mach->Model = model;
        pair.host().open();
        if (!pair.device().isOpen())
            pair.device().open();
        settle();
        module = std::make_unique<TdmCommSharp>();
        module->Create(*log, 0, 0, pair.host(), *mach, [this](int code) { results << code; }, clock);
        tables = std::make_shared<SandboxSharpTables>(dataPath(QStringLiteral("Polling")));
        module->SetModelTables(tables);
    }

    // Runs until a result arrives or `limit` ticks passed.
    int runToResult(int limit = 5000)
    {
        settle();
        for (int t = 0; t < limit && results.isEmpty(); ++t)
            advance(1);
        return results.isEmpty() ? 0 : results.first();
    }

    // The frame the register received for command text `text` (exact bytes).
    bool sentFrame(const QByteArray& text) const { return wire.contains(sharp::dataBlock(text)); }

    std::unique_ptr<tCommLog> log;
    bool recording = false;
    std::unique_ptr<sim::SimulatorCore> core;
    sim::SharpDialect* register_ = nullptr;
    std::unique_ptr<tCommMachine> mach;
    std::unique_ptr<TdmCommSharp> module;
    std::shared_ptr<SandboxSharpTables> tables;
    QList<int> results;
    QByteArray wire;   // everything the register received
};
