// A register family that is added only through the family seam (its one registration call)
// shows wherever the program lists families: the makers and models of machine setup, the
// Maintain page, the communications selection tree and the report options screen.
#include "engine/ecrfamily.h"
#include "engine/ecrregistry.h"
#include "platform/desktop/navbarmodel.h"
#include "shell/polling/tfrmecrrptopt.h"
#include "shell/queue/queuetestbed.h"
#include "shell/queue/tfrmcommselection.h"

#include <QTreeWidget>

using namespace queuetest;

namespace {

class FamilySeamTest : public QueueTestBed {
protected:
    void SetUp() override
    {
        QueueTestBed::SetUp();
        // Nothing but the family's own registration.
        EcrFamilies().clear();
        EcrModels().clear();
        EcrPrgClasses().clear();
        EcrRptClasses().clear();
        RegisterTestFamily();
    }
    void TearDown() override
    {
        RegisterFamilies();
        RegisterTestCommFamily();
        QueueTestBed::TearDown();
    }
};

QStringList childTexts(const QTreeWidgetItem* item)
{
    QStringList texts;
    for (int i = 0; item && i < item->childCount(); ++i)
        texts << item->child(i)->text(0);
    return texts;
}

TEST_F(FamilySeamTest, ATestFamilyAddedThroughTheSeamShowsEverywhere)
{
    // Machine setup: the maker among the makers, its models from its brand object.
    std::vector<int> makers;
    for (const tEcrFamily* family : EcrFamilies().all())
        makers.push_back(family->MakerCode());
    EXPECT_EQ(makers, std::vector<int>{kTestMfg});
    EXPECT_EQ(EcrFamilies().find(kTestMfg)->MakerName(), "Norva Test");
    const std::unique_ptr<tEcr> brand = tMachine::CreateRegisterObject(kTestMfg, -1, false, 0);
    ASSERT_TRUE(brand);
    EXPECT_EQ(brand->ModelName(0), "T-100");

    // The Maintain page of its maintenance object.
    const std::unique_ptr<tEcr> maint = tMachine::CreateRegisterObject(kTestMfg, 0, true, 0);
    ASSERT_TRUE(maint);
    QStringList shown;
    for (const platform::NavItem& item : maint->ProgramListItems())
        if (item.visible)
            shown << item.text;
    EXPECT_EQ(shown, (QStringList{"Department", "PLU", " "}));

    // The communications selection tree.
    auto* form = new TfrmCommSelection(nullptr, CommSelectionMode::Communicate);
    QTreeWidgetItem* reg1 = nullptr;
    for (int m = 0; m < form->tvwCommunicate->topLevelItemCount(); ++m)
        if (form->tvwCommunicate->topLevelItem(m)->text(0) == "REG1")
            reg1 = form->tvwCommunicate->topLevelItem(m);
    ASSERT_TRUE(reg1);
    EXPECT_EQ(childTexts(reg1), (QStringList{"Save Programs From Register", "Send Programs To Register",
                                              "Poll Reports From Register"}));
    EXPECT_EQ(childTexts(reg1->child(2)), QStringList{"Sales"});
    delete form;

    // The report options screen knows the report's family.
    const std::unique_ptr<tEcrRpt> sales = tMachine::CreateReportByName(kTestMfg, 0, "Sales", 0);
    ASSERT_TRUE(sales);
    sales->MachineId = "REG1";
    EXPECT_EQ(RptOptChoices::FromReport(*sales).family, EcrFamilies().find(kTestMfg));
    TfrmEcrRptOpt dialog(nullptr, 0, *sales);
    EXPECT_EQ(dialog.windowTitle(), "Report Options - Sales");
}

}  // namespace
