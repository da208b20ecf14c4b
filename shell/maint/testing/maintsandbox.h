#pragma once
// What the maintenance screen tests set up around a screen: the Polling data folder, a
// programming object as CurrentEcrPrg, scripted dialogs, and a table export and import
// that only record their calls. Everything program-wide is put back afterwards.

#include "shell/maint/tabletransfer.h"

#include "engine/ecr.h"
#include "engine/ecrprg.h"
#include "platform/desktop/scripteddialogs.h"
#include "platform/table/table.h"
#include "shell/kit/datatable.h"
#include "shell/programstate.h"

#include <QStringList>
#include <functional>

namespace maint::testing {

class FakeProgram : public tEcrPrg {
public:
    QString name = QStringLiteral("Departments");
    quint8 capabilities = 55;
    QString reportTemplate = QStringLiteral("tDept.rtm");
    bool perRecord = true;
    std::function<void(platform::Table&)> defaults;

    QString ClassName() const override { return QStringLiteral("tEcrPrgFakeDept"); }
    QString GetPrgName() const override { return name; }
    quint8 GetCapabilities() const override { return capabilities; }
    QString GetReportTemplate() const override { return reportTemplate; }
    bool DefaultsPerRecord() const override { return perRecord; }
    void FillDefaults(platform::Table& table) override
    {
        if (defaults)
            defaults(table);
    }
};

class RecordingTransfer : public TableTransfer {
public:
    QStringList calls;
    std::function<void()> during;   // runs inside the dialog
    void runExport(const QString& caption, const QString&, const QString& tableName) override { record(caption, tableName); }
    void runImport(const QString& caption, const QString&, const QString& tableName) override { record(caption, tableName); }

private:
    void record(const QString& caption, const QString& tableName)
    {
        calls << caption + QStringLiteral(" of ") + tableName;
        if (during)
            during();
    }
};

class MaintSandbox {
public:
    explicit MaintSandbox(const QString& dataFolder) : m_savedPath(PollingDataPath)
    {
        PollingDataPath = dataFolder;
        tableTransferSlot().install(&transfer);
    }
    ~MaintSandbox()
    {
        CurrentEcrPrg.reset();
        CurrentEcr.reset();
        tableTransferSlot().install(nullptr);
        PollingDataPath = m_savedPath;
    }
    MaintSandbox(const MaintSandbox&) = delete;
    MaintSandbox& operator=(const MaintSandbox&) = delete;

    // A fresh programming object as CurrentEcrPrg.
    FakeProgram& useProgram()
    {
        auto program = std::make_unique<FakeProgram>();
        FakeProgram& ref = *program;
        CurrentEcrPrg = std::move(program);
        return ref;
    }

    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogService installed{dialogs};
    RecordingTransfer transfer;

private:
    QString m_savedPath;
};

// Why the post of `table`'s current row was refused (the row then cancelled); empty when it
// was posted.
inline QString PostError(kit::DataTable& table)
{
    try {
        table.post();
    } catch (const platform::TableError& e) {
        table.cancel();
        return QString::fromUtf8(e.what());
    }
    return {};
}

}  // namespace maint::testing
