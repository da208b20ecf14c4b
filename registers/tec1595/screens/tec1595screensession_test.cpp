// What a user edits on the TEC 1595's screens reaches the register: files saved from the
// simulated register behind a localhost socket, edited on their screens, sent through the
// pending queue, and the records the register took read back.
#include "registers/tec1595/screens/tecgridscreens.h"
#include "registers/tec1595/screens/tfrmdeptmisc.h"
#include "registers/tec1595/screens/tfrmplu.h"
#include "registers/tec1595/testing/tec1595screenbed.h"

#include "registers/tec1595/programming/dept.h"
#include "registers/tec1595/programming/misc.h"
#include "registers/tec1595/programming/names.h"
#include "registers/tec1595/testing/tec1595screensessionbed.h"

namespace tec1595screensession {

class Tec1595ScreenSessionTest : public Tec1595ScreenSessionBed {
protected:
    static constexpr int kAgeLimit = 0, kDept = 11, kGroup = 24;
    // the nine files of the option row
    static constexpr int kOptionFiles[] = {0, 2, 10, 15, 17, 18, 26, 29, 52};
};

}  // namespace tec1595screensession

using Tec1595ScreenSessionTest = tec1595screensession::Tec1595ScreenSessionTest;

// A department renamed on the department screen, a group renamed on the group-name screen and
// an age limit set on the option screen go to the register as the records the register's
// documents give: the 16-character text of department 1 at byte 3, group 2's 12 characters,
// the tobacco and liquor ages in one byte each.
TEST_F(Tec1595ScreenSessionTest, WhatTheScreensEditGoesToTheRegister)
{
    QList<QueuedJob> saves{{ActionType::SaveProgram, kDept}, {ActionType::SaveProgram, kGroup}};
    for (int option : kOptionFiles)
        saves << QueuedJob{ActionType::SaveProgram, option};
    ASSERT_EQ(run(saves), QList<int>(saves.size(), kGood)) << sessionLog.toStdString();

    {
        auto depts = show<TfrmEcrPrgTEC1595Department>(std::make_unique<tEcrPrgTEC1595Dept>());
        kit::DataTable& table = depts->tblToUse;
        ASSERT_TRUE(table.first());
        table.edit();
        table.setValue("Description", "BAKERY");
        table.post();
        depts->close();
    }
    {
        const tec1595screens::GridScreen* line = tec1595screens::FindGridScreen("TfrmEcrPrgTEC1595GroupName");
        ASSERT_NE(line, nullptr);
        auto prg = std::make_unique<tEcrPrgTEC1595Group>();
        prg->SetMachine(tMachineContext(QStringLiteral("REG1")));
        CurrentEcrPrg = std::move(prg);
        TfrmEcrPrgTEC1595Grid groups(nullptr, nullptr, *line);
        groups.show();
        kit::DataTable& table = groups.tblToUse;
        ASSERT_TRUE(table.setRecNo(2));
        table.edit();
        table.setValue("Description", "BREAD");
        table.post();
        groups.close();
    }
    {
        auto misc = show<TfrmEcrPrgTEC1595Misc>(std::make_unique<tEcrPrgTEC1595Miscellaneous>());
        kit::DataTable& table = misc->tblToUse;
        EXPECT_EQ(table.value("TobaccoAge").toInt(), 19) << "as saved";
        table.edit();
        table.setValue("TobaccoAge", 17);
        table.setValue("LiqourAge", 20);
        misc->close();   // the row is posted as the screen closes
        EXPECT_TRUE(box->dialogs.messageTexts().isEmpty()) << box->dialogs.messageTexts().join("|").toStdString();
    }
    CurrentEcrPrg.reset();

    ASSERT_EQ(run({{ActionType::SendProgram, kDept}, {ActionType::SendProgram, kGroup},
                       {ActionType::SendProgram, kAgeLimit}}),
              QList<int>(3, kGood))
        << sessionLog.toStdString();
    const QList<QByteArray> depts = reg().records(1, "4P5");
    ASSERT_FALSE(depts.isEmpty());
    EXPECT_EQ(depts[0].mid(3, 16), QByteArray("BAKERY") + QByteArray(10, ' '));
    const QList<QByteArray> groups = reg().records(1, "4P4");
    ASSERT_GE(groups.size(), 2);
    EXPECT_EQ(groups[1], QByteArray("BREAD") + QByteArray(7, ' '));
    EXPECT_EQ(reg().records(1, "4p<").join(), QByteArray::fromHex("1720"));
}
