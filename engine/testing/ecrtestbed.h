#pragma once
// A sandbox for tests of the register framework: a program folder of its own (and no
// installed files: see shareEnv), the test
// family registered, Machine and MachinePrgs with three machines (REG1 and REG3 share the
// program id "11", REG2 has "22"), REG1 selected, and a progress service that records every
// window. Everything program-wide is put back afterwards.
#include "engine/ecr.h"
#include "engine/ecrprg.h"
#include "engine/folders.h"
#include "engine/machine.h"
#include "engine/pollaftersave.h"
#include "engine/progress.h"
#include "engine/testing/testecr.h"
#include "registers/families.h"
#include "platform/desktop/dialogservice.h"
#include "platform/desktop/scripteddialogs.h"
#include "platform/table/table.h"
#include "platform/testing/scopedenv.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Every progress and process window asked for, and whether it is still open.
class RecordingProgress : public ProgressService {
public:
    struct Window {
        QString caption;
        QString text;
        int maximum = -1;   // -1: a process window
        QList<int> positions;
        int steps = 0;
        bool open = true;
    };

    std::unique_ptr<IProgress> progress(const QString& caption, const QString& text, int maximum) override
    {
        Window w;
        w.caption = caption;
        w.text = text;
        w.maximum = maximum;
        return open(std::move(w));
    }
    std::unique_ptr<IProgress> process(const QString& caption) override { return progress(caption, {}, -1); }

    int openWindows() const
    {
        int n = 0;
        for (const auto& w : windows)
            n += w->open ? 1 : 0;
        return n;
    }

    std::vector<std::shared_ptr<Window>> windows;

private:
    class Handle : public IProgress {
    public:
        explicit Handle(std::shared_ptr<Window> w) : m_window(std::move(w)) {}
        ~Handle() override { m_window->open = false; }
        void setText(const QString& text) override { m_window->text = text; }
        void setMaximum(int maximum) override { m_window->maximum = maximum; }
        void setPosition(int position) override { m_window->positions << position; }
        void step() override { ++m_window->steps; }

    private:
        std::shared_ptr<Window> m_window;
    };

    std::unique_ptr<IProgress> open(Window window)
    {
        windows.push_back(std::make_shared<Window>(std::move(window)));
        return std::make_unique<Handle>(windows.back());
    }
};

// The layout of a work file holding `blocks`, with `count` as its block count (the number
// of blocks when negative).
inline QByteArray WorkFileBytes(const QList<QByteArray>& blocks, qint32 count = -1)
{
    const auto le = [](qint32 v) {
        const qint32 x = qToLittleEndian(v);
        return QByteArray(reinterpret_cast<const char*>(&x), sizeof x);
    };
    QByteArray bytes = le(count < 0 ? qint32(blocks.size()) : count);
    for (const QByteArray& b : blocks)
        bytes += le(qint32(b.size())) + b;
    return bytes;
}

inline QByteArray ReadWholeFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class EcrTestBed : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterFamilies();
        RegisterTestFamily();
        setProgressService(&progress);
        ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), tMachine::MachineFieldDefs(), tMachine::MachineIndexDefs(),
                                             "Machine"));
        ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), tMachine::PrgsFieldDefs(), tMachine::PrgsIndexDefs(),
                                             "MachinePrgs"));
        addMachine("REG1", "11");
        addMachine("REG2", "22");
        addMachine("REG3", "11");
        selectMachine("REG1");
    }

    void TearDown() override
    {
        CurrentEcr.reset();
        CurrentEcrPrg.reset();
        CurrentMachine.reset();
        setProgressService(nullptr);
        setPollAfterSave(nullptr);
    }

    QString dataFolder() const { return dataPath("Polling"); }
    QString reportFolder() const { return reportPath("Polling"); }

    // Appends a row to a table of the data folder.
    void appendRow(const QString& table, const QList<QPair<QString, QVariant>>& values)
    {
        platform::Table t(dataFolder(), table);
        t.open();
        t.append();
        for (const auto& [field, value] : values)
            t.setValue(field, value);
        t.post();
    }

    void addMachine(const QString& id, const QString& programId)
    {
        appendRow("Machine", {{"MachineId", id}, {"ProgramId", programId}, {"StoreNumber", 1}, {"MachineNumber", 1},
                              {"Mfg", kTestMfg}, {"Model", 0}, {"ROM Version", 0}});
    }

    void selectMachine(const QString& id)
    {
        if (!CurrentMachine)
            CurrentMachine = std::make_unique<tMachine>();
        CurrentMachine->SetMachineId(id);
    }

    // Makes machine `id` a register of maker `mfg`, model `model` on ROM `rom`, and selects it.
    void selectMachineAs(const QString& id, int mfg, int model, int rom)
    {
        platform::Table machines(dataFolder(), "Machine");
        machines.open();
        ASSERT_TRUE(machines.locate({"MachineId"}, {id}));
        machines.edit();
        machines.setValue("Mfg", mfg);
        machines.setValue("Model", model);
        machines.setValue("ROM Version", rom);
        machines.post();
        selectMachine(id);
    }

    int rowCount(const QString& folder, const QString& table)
    {
        platform::Table t(folder, table);
        t.open();
        return t.recordCount();
    }

    QTemporaryDir home;
    platform::ScopedEnv env{"NORVAPOLL_HOME", home.path()};
    // Nothing installed either: a test puts the shipped files it reads into the program
    // folder, where they stand in for the installed ones, or names another install folder.
    platform::ScopedEnv shareEnv{"NORVAPOLL_SHARE_DIR", home.filePath("installed")};
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogService dialogService{dialogs};
    RecordingProgress progress;
};
