#pragma once
// Sharp 600 and Sharp 700 machines (REG1 as the Sharp test model, whose modules read the
// sandbox's Sharp tables) against the simulated register: the two models, REG1 entered as
// one of them, the simulator of a model, the test tare file of each and a file's rows.
#include "registers/sharp/testing/sharpsessionbed.h"
#include "registers/sharp600/testing/sharp600testfiles.h"

#include "engine/folders.h"
#include "engine/testing/recordgolden.h"
#include "protocols/sharp/testing/sharptestbed.h"
#include "protocols/sharp/testing/sharptestmodel.h"

void RegisterSharp600Family();

class Sharp600SessionBed : public SharpSessionBed {
protected:
    struct Model {
        int number;            // 2 Sharp 600, 3 Sharp 700
        const char* name;
        int entries;           // in the simulator's allocation
        int pluRecords;        // the PLU file's records in it
    };
    static constexpr Model kModels[] = {{2, "600", 17, 1000}, {3, "700", 16, 500}};

    void SetUp() override
    {
        SharpSessionBed::SetUp();
        tables = std::make_shared<SandboxSharpTables>(dataPath("Polling"));
        RegisterSharpTestFamily(tables);
        RegisterSharp600Family();
    }

    // A simulated register of `model` holding `fixture`, not yet on a line.
    void startModel(const Model& model, sim::Fixture fixture)
    {
        startSimulator(QString::fromLatin1(model.name), {}, std::move(fixture));
    }

    // The test tare file of the model (the Sharp 700's twin for model 3).
    static std::unique_ptr<tEcrPrg> tares(const Model& m)
    {
        return m.number == 3 ? std::unique_ptr<tEcrPrg>(std::make_unique<sharp600test::tEcrPrgSharp700TestTares>())
                             : std::make_unique<sharp600test::tEcrPrgSharp600TestTares>();
    }

    // The rows of `prg`'s table of the session's machine.
    Rows rows(const tEcrPrg& prg, const QStringList& columns)
    {
        auto table = OpenMachinePrgTable(*CurSession->SessionMachine, prg);
        return ReadRows(*table, columns);
    }

    std::shared_ptr<SandboxSharpTables> tables;
};
