// A user's PLU work on a simulated Sharp 410 end to end: PLUs mass-created on the PLU screen
// from a template, one edited, the screen closed through its check, the table sent as "PLU"
// through the queue over a pseudo-terminal and saved back equal, classes kept.
#include "registers/sharp410/programming/plu.h"
#include "registers/sharp410/programming/plutemplate.h"
#include "registers/sharp410/screens/tfrmplu.h"
#include "registers/sharp410/testing/sharp410sessionbed.h"

#include "engine/classification.h"
#include "engine/ecrregistry.h"
#include "engine/testing/recordgolden.h"
#include "shell/maint/testing/maintsandbox.h"
#include "shell/maint/tplumasscreate.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace pluscreensessiontest {

class PluScreenSessionTest : public Sharp410SessionBed {
protected:
    // "PLU" sent (or saved) on the simulated register that keeps what it was sent.
    int run(bool send)
    {
        if (!held)
            held = std::make_unique<tCommList>(
                list(false, "RCC1A", sim::Fixture::load(QStringLiteral(SHARP410_FIXTURES "/sharp410-plu-rcc1a.txt"))));
        tCommList l;
        l.Machine = machine();
        l.Machine->CommPort = core->openPty();
        auto prg = EcrPrgClasses().create("tEcrPrgSharp410PLU");
        l.Items.push_back(send ? sendJob(std::move(prg)) : saveJob(std::move(prg)));
        Sharp410SessionBed::run(l);
        return record.statuses.value(0, -1);
    }

    Rows plus()
    {
        tEcrPrgSharp410PLU prg;
        auto t = OpenMachinePrgTable(*machine(), prg);
        return ReadRows(*t, {"PLUCode", "Description", "Price1", "DeptNumber", "Taxable1", "UserGroup1",
                             "UserGroup1Desc"});
    }

    std::unique_ptr<tCommList> held;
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
    // the register pads a short description with blanks, and so it comes back
    Rows saved = edited;
    for (QVariantList& row : saved)
        row[1] = row[1].toString().leftJustified(16);
    EXPECT_EQ(plus(), saved);
}

} // namespace pluscreensessiontest
