// The Sam4s 7000 PLU template screen opened from the Maintain page offscreen: the two polling
// pages, the code box on TemplateCode, codes following the last template (again after a
// delete), Number kept equal to the code, and the template's own data check.
#include "registers/sam4s7000/screens/tfrmplutemplate.h"

#include "registers/sam4s7000/programming/plutemplate.h"
#include "registers/sam4s7000/testing/sam4sscreenbed.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbtablemodel.h"
#include "shell/kit/tabcontrol.h"

#include <QAction>
#include <QTabBar>

namespace sam4splutemplatescreentest {

class Sam4sPluTemplateScreenTest : public Sam4sScreenBed {
protected:
    void SetUp() override
    {
        // The bed comes first, since the window is opened on it. If the screen does not open, the
        // assertion ends SetUp, the test body is skipped and TearDown still runs.
        Sam4sScreenBed::SetUp();
        form = window(3);
        screen = open<TfrmEcrPrgSam4s7000PLUTemplate>(*form, "PLU Template");
        ASSERT_NE(screen, nullptr);
    }
    void TearDown() override
    {
        // The window goes before the bed, the reverse of the order in SetUp.
        form->close();
        form.reset();
        Sam4sScreenBed::TearDown();
    }

    // A new template as the navigator's insert makes it, posted: its code.
    int added()
    {
        screen->tblToUse.append();
        screen->tblToUse.post();
        return screen->tblToUse.value("TemplateCode").toInt();
    }

    QString lastMessage() const
    {
        // Messages pile up during a test, so the last one belongs to the latest check; an empty
        // string means nothing was said.
        const QStringList said = box->dialogs.messageTexts();
        return said.isEmpty() ? QString() : said.last();
    }

    std::unique_ptr<TfrmMainMenu> form;
    TfrmEcrPrgSam4s7000PLUTemplate* screen = nullptr;
};

}  // namespace sam4splutemplatescreentest

using namespace sam4splutemplatescreentest;

TEST_F(Sam4sPluTemplateScreenTest, ShowsTheTwoPollingPagesAndTheCodeFirst)
{
    QStringList tabs;
    for (int i = 0; i < screen->tcPages->tabs()->count(); ++i)
        tabs << screen->tcPages->tabs()->tabText(i);
    EXPECT_EQ(tabs, (QStringList{"Polling 1", "Polling 2"}));
    EXPECT_EQ(screen->edtPLUCode->dataField(), "TemplateCode");
    EXPECT_FALSE(screen->edtNumber->isVisible());
    EXPECT_FALSE(screen->MassCreate1->isVisible());
    const QList<kit::GridColumn>& columns = screen->grdData->tableModel()->columns();
    ASSERT_FALSE(columns.isEmpty());
    EXPECT_EQ(columns.first().field, "TemplateCode");
    // columnOf gives -1 for a column the grid does not have.
    EXPECT_EQ(screen->grdData->tableModel()->columnOf("Number"), -1);
}

TEST_F(Sam4sPluTemplateScreenTest, CodesFollowTheLastTemplateAndNumberKeepsTheCode)
{
    EXPECT_EQ(added(), 1) << "the first template of an empty table";
    kit::DataTable& table = screen->tblToUse;
    EXPECT_EQ(table.value("Description"), "Template #1");
    EXPECT_EQ(table.value("Number"), 1.0);

    table.edit();
    // The jump from 1 to 7 tells the two ways of counting apart: after the last code comes 8,
    // while counting rows would give 2.
    table.setValue("TemplateCode", 7);
    table.post();
    EXPECT_EQ(table.value("Number"), 7.0) << "the post keeps the code twice";
    EXPECT_EQ(added(), 8);
    EXPECT_EQ(table.value("Description"), "Template #8");
    EXPECT_EQ(table.value("Number"), 8.0);

    // Removing 8 leaves 7 as the last code, so the next template must be 8 again and not 9.
    table.last();
    table.remove();
    EXPECT_EQ(added(), 8) << "after deleting the last, its code again";
}

TEST_F(Sam4sPluTemplateScreenTest, TheTemplateCheckNamesItsFirstBadField)
{
    added();
    kit::DataTable& table = screen->tblToUse;
    EXPECT_TRUE(screen->DataCheck()) << lastMessage().toStdString();

    table.edit();
    // One below the lowest status group. The post itself accepts it, so the refusal comes from
    // DataCheck alone.
    table.setValue("StatusGroup", 0);
    table.post();
    EXPECT_FALSE(screen->DataCheck());
    EXPECT_TRUE(lastMessage().contains("\"1 to 9,999\"")) << lastMessage().toStdString();

    table.edit();
    // The status group is put right first; otherwise the check would stop there again and never
    // reach Group1, whose 100 is one past its range.
    table.setValue("StatusGroup", 1);
    table.setValue("Group1", 100);
    table.post();
    EXPECT_FALSE(screen->DataCheck());
    EXPECT_TRUE(lastMessage().contains("\"0 to 99\"")) << lastMessage().toStdString();
}
