// A user's PLU work on a simulated Sharp 410 end to end: PLUs mass-created on the PLU screen
// from a template, one edited, the screen closed through its check, the table sent as "PLU"
// through the queue over a pseudo-terminal and saved back equal, classes kept.
#include "registers/sharp410/programming/plu.h"
#include "registers/sharp410/programming/plutemplate.h"
#include "registers/sharp410/screens/tfrmplu.h"
#include "registers/sharp410/tecrsharp410.h"

#include "engine/classification.h"
#include "engine/ecrregistry.h"
#include "engine/testing/commtestbed.h"
#include "engine/testing/recordgolden.h"
#include "platform/clock/scopedtickspeed.h"
#include "registers/sharp/sharpfamily.h"
#include "shell/maint/testing/maintsandbox.h"
#include "shell/maint/tplumasscreate.h"
#include "tools/simulator/sharpdialect.h"
#include "tools/simulator/simulatorcore.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

void RegisterSharpFamily();

namespace pluscreensessiontest {

class PluScreenSessionTest : public CommTestBed {
protected:
    void SetUp() override
    {
        CommTestBed::SetUp();
        RegisterSharpFamily();
        RegisterSharp410Family();
        platform::Table machines(dataFolder(), "Machine");
        machines.open();
        ASSERT_TRUE(machines.locate({"MachineId"}, {"REG1"}));
        machines.edit();
        machines.setValue("Mfg", kSharpMfg);
        machines.setValue("Model", 0);
        machines.setValue("ROM Version", 0);
        machines.post();
        auto dialect = std::make_unique<sim::SharpDialect>();
        ASSERT_EQ(dialect->setModel("410", "RCC1A"), QString());
        core = std::make_unique<sim::SimulatorCore>(
            std::move(dialect), sim::Fixture::load(QStringLiteral(SHARP410_FIXTURES "/sharp410-plu-rcc1a.txt")));
    }

    int run(bool send)
    {
        tCommList l;
        l.Machine = machine();
        l.Machine->CommPort = core->openPty();
        auto prg = EcrPrgClasses().create("tEcrPrgSharp410PLU");
        l.Items.push_back(send ? sendJob(std::move(prg)) : saveJob(std::move(prg)));
        record = {};
        EXPECT_TRUE(DoComm(&l, record.onMachine(), record.onItem(), {}));
        QObject::connect(CurSession.get(), &tCommSession::finished, [this] { record.finished = true; });
        EXPECT_TRUE(QTest::qWaitFor([this] { return record.finished; }, 30000));
        return record.statuses.value(0, -1);
    }

    Rows plus()
    {
        tEcrPrgSharp410PLU prg;
        auto t = OpenMachinePrgTable(*machine(), prg);
        return ReadRows(*t, {"PLUCode", "Description", "Price1", "DeptNumber", "Taxable1", "UserGroup1",
                             "UserGroup1Desc"});
    }

    platform::ScopedTickSpeed speed{10};
    std::unique_ptr<sim::SimulatorCore> core;
};

TEST_F(PluScreenSessionTest, PlusMassCreatedAndEditedOnTheScreenAreSentAndSavedBackEqual)
{
    maint::testing::MaintSandbox box(dataFolder());
    const tClassification classes;
    ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), classes.GetFieldDefs(), classes.GetIndexDefs(), "Class"));
    appendRow("Class", {{"ClassNumber", 4}, {"Description", "Drinks"}});
    tEcrPrgSharp410PLUTemplate templates;
    ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), templates.GetFieldDefs(), templates.GetIndexDefs(),
                                         templates.GetTableName()));
    {
        platform::Table t(dataFolder(), templates.GetTableName());
        t.open();
        t.append();
        templates.InsertDefaults(t);
        t.setValue("Description", "SODA");
        t.setValue("Price1", 1.25);
        t.setValue("Taxable1", true);
        t.setValue("UserGroup1", 4);
        t.post();
    }

    CurrentEcrPrg = EcrPrgClasses().create("tEcrPrgSharp410PLU");
    {
        TfrmEcrPrgSharp410PLU screen(nullptr, nullptr);
        screen.show();
        box.dialogs.answerDialog([](QDialog& dialog) {
            auto& create = static_cast<TPLUMassCreate&>(dialog);
            create.show();
            create.cboTemplates->setCurrentIndex(0);
            create.edtStart->setText("201");
            create.edtCount->setText("3");
            create.btnOK->click();
            return create.result();
        });
        screen.MassCreate1->trigger();
        ASSERT_TRUE(screen.tblToUse.locate({"PLUCode"}, {202.0}));
        screen.tblToUse.edit();
        screen.tblToUse.setValue("Description", "COLA");
        screen.tblToUse.setValue("Price1", 1.5);
        screen.tblToUse.post();
        EXPECT_TRUE(screen.close()) << box.dialogs.messageTexts().join('\n').toStdString();
    }
    const Rows edited = plus();
    ASSERT_EQ(edited.size(), 3);
    EXPECT_EQ(edited[1], (QVariantList{202.0, "COLA", 1.5, 1, true, 4, "Drinks"})) << "the check wrote the class";

    ASSERT_EQ(run(true), int(CommStatus::Successful));
    ASSERT_EQ(run(false), int(CommStatus::Successful));
    EXPECT_EQ(plus(), edited) << "descriptions come back without the padding they were sent with";
}

} // namespace pluscreensessiontest
