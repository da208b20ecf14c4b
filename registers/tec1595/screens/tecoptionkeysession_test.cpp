// What a user sets on the TEC 1595's switch, keyboard, function-key and terminal screens
// reaches the register, and what the register holds reaches the screens: files saved from
// the simulated register behind a localhost socket, edited on their screens, sent through the
// pending queue, and the records the register took read back.
#include "registers/tec1595/screens/tfrmoptionbits.h"
#include "registers/tec1595/screens/tfrmsfkc.h"
#include "registers/tec1595/screens/tfrmtermconnect.h"

#include "protocols/tec/testing/tectestmodel.h"
#include "registers/tec/tecfamily.h"
#include "registers/tec1595/programming/keys.h"
#include "registers/tec1595/programming/sfkc.h"
#include "registers/tec1595/programming/terminals.h"
#include "shell/keyboard/keysection.h"
#include "shell/keyboard/tkeyboard.h"
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbcombobox.h"
#include "registers/tec1595/testing/tec1595screenbed.h"
#include "registers/tec1595/testing/tec1595sessionbed.h"
#include "shell/maint/testing/maintsandbox.h"
#include "tools/simulator/tecregister.h"


void RegisterTecFamily();
void RegisterTec1595Family();

namespace tecoptionkeysession {

// Jobs run on the inherited queue bed against a simulated register, while the screens' own dialogs
// are answered by the sandbox in box.
class TecOptionKeySessionTest : public Tec1595QueueBed {
protected:
    static constexpr int kFunctionKeys = 23, kKeyStatus = 27, kKeyboard = 48, kTerminals = 51;

    // Order matters: the register's records are loaded and its socket opened before REG1 is
    // described, because the result of listenTcp is part of that description.
    void SetUp() override
    {
        Tec1595QueueBed::SetUp();
        setPendingDialogs(&dialogs);
        RegisterTecFamily();
        RegisterTec1595Family();
        sim::Fixture fixture = sim::Fixture::load(QStringLiteral(TEC1595_FIXTURES "/tec1595-install.txt"));
        fixture.add(sim::Fixture::load(QStringLiteral(TEC1595_FIXTURES "/tec1595-options.txt")));
        auto dialect = std::make_unique<sim::TecDialect>();
        // The raw pointer is taken before the move. Afterwards the core owns the dialect and the
        // local unique_ptr is null, so tec is valid only while core lives.
        tec = dialect.get();
        core = std::make_unique<sim::SimulatorCore>(std::move(dialect), fixture, sim::FaultPlan{});
        SetTecTcpMachine(dataFolder(), "REG1", core->listenTcp(0), 1);
        InstallTec1595Keyboards(home.path());
    }
    template <class Screen, class Prg>
    std::unique_ptr<Screen> show()
    {
        return ShowOnReg1<Screen>(std::make_unique<Prg>());
    }

    // A member initializer, so the sandbox exists before SetUp runs. Its dialogs serve the
    // screens; the pending queue is given the bed's own dialogs instead.
    std::unique_ptr<maint::testing::MaintSandbox> box = std::make_unique<maint::testing::MaintSandbox>(dataFolder());
};

}  // namespace tecoptionkeysession

using TecOptionKeySessionTest = tecoptionkeysession::TecOptionKeySessionTest;

TEST_F(TecOptionKeySessionTest, WhatTheScreensSetGoesToTheRegister)
{
    // The saves come first because the screens below edit the files these jobs write.
    const QList<QueuedJob> saves{{ActionType::SaveProgram, kKeyStatus},
                                 {ActionType::SaveProgram, kKeyboard},
                                 {ActionType::SaveProgram, kFunctionKeys},
                                 {ActionType::SaveProgram, kTerminals}};
    ASSERT_EQ(run(saves), QList<int>(saves.size(), kGood)) << sessionLog.toStdString();
    EXPECT_EQ(Reg1Satellites(dataFolder()), 2) << "the backup and terminal 5";

    {
        // Each screen lives in its own block, so its unique_ptr destroys it before the next one is
        // shown.
        auto keys = show<TfrmEcrPrgTec1595KeyStatus, tEcrPrgTEC1595KeyStatus>();
        kit::DataTable& table = keys->tblToUse;
        ASSERT_EQ(table.recordCount(), 50);
        EXPECT_EQ(table.value("KeyNumber").toInt(), 1);
        keys->chkBits[0]->click();   // key 1: "Total Only Key"
        EXPECT_EQ(keys->chkBits[0]->text(), "Total Only Key");
        table.post();
        keys->close();
    }
    {
        auto terminals = show<TfrmEcrPrgTec1595TermConnectTbl, tEcrPrgTEC1595TermConnectTbl>();
        kit::DataTable& row = terminals->tblToUse;
        EXPECT_TRUE(row.value("T5Active").toBool()) << "as saved";
        EXPECT_EQ(row.value("T5IpAddress").toString(), "192.168.1.105");
        // Index 2 is a terminal that is not active yet: the satellite count goes from 2 to 3 once
        // the row is posted.
        terminals->cbxActive[2]->click();
        row.post();
        EXPECT_EQ(Reg1Satellites(dataFolder()), 3);
        terminals->close();
    }
    {
        auto keyboard = show<TfrmEcrPrgTec1595SFKC, tEcrPrgTEC1595SFKC>();
        // The answer is lodged before btnRaisedClick opens the dialog; allAnswersUsed afterwards
        // proves that the dialog did come up.
        box->dialogs.answerDialog([&](QDialog& d) {
            auto& form = dynamic_cast<TKeyboard&>(d);
            const auto [section, cell] = form.layout().positionCell(0);
            PepKey* first = form.layout().section(section).keyAt(cell);
            EXPECT_TRUE(first != nullptr);
            // The ASSERT macros return void and cannot be used in a lambda returning int, so a
            // missing key is reported by EXPECT and the dialog is rejected by hand.
            if (!first)
                return int(QDialog::Rejected);
            TButtonProps chosen = first->props();
            const std::vector<TFunctionKey> list = TfrmEcrPrgTec1595SFKC::KeyFunctions();
            // FunctionIndex is a position in the KeyFunctions list, not a key number, so 143 has
            // to be looked up; if it were absent the key would keep its old function.
            for (size_t i = 0; i < list.size(); ++i)
                if (list[i].KeyNumber == 143)   // "CLK 1"
                    chosen.FunctionIndex = int(i);
            chosen.Title = "CLERK";
            EXPECT_TRUE(form.layout().modifyKey(0, first->id, chosen, true));
            return int(QDialog::Accepted);
        });
        keyboard->btnRaisedClick(true);
        EXPECT_TRUE(box->dialogs.allAnswersUsed());
        keyboard->close();
    }
    {
        auto functions = show<TfrmEcrPrgTEC1595FunctionKeys, tEcrPrgTEC1595FunctionKeys>();
        kit::DataTable& table = functions->tblToUse;
        table.first();
        kit::DbComboBox* first = functions->cboKeys[0];
        const int position2 = first->findData(2);
        ASSERT_GE(position2, 0) << first->items().join("|").toStdString();
        // Setting the index from code does not raise activated, which Qt keeps for a user's
        // choice, so the signal is sent by hand before the post.
        first->setCurrentIndex(position2);
        emit first->activated(position2);
        table.post();
        functions->close();
    }
    EXPECT_TRUE(box->dialogs.messageTexts().isEmpty()) << box->dialogs.messageTexts().join("|").toStdString();
    CurrentEcrPrg.reset();

    // The terminal file is not among the sends: its edit is checked above by the satellite count.
    ASSERT_EQ(run({{ActionType::SendProgram, kKeyStatus}, {ActionType::SendProgram, kKeyboard},
                       {ActionType::SendProgram, kFunctionKeys}}),
              QList<int>(3, kGood))
        << sessionLog.toStdString();
    // The this-> is needed because the new local is already in scope in its own initializer and
    // hides the method.
    sim::TecRegister& reg = this->reg();
    const QList<QByteArray> status = reg.records(1, "4Ps");
    ASSERT_EQ(status.size(), 50);
    EXPECT_EQ(status[0], QByteArray::fromHex("01"));
    EXPECT_EQ(status[2], QByteArray::fromHex("42")) << "key 3 as saved";
    const QList<QByteArray> keys = reg.records(1, "4PA");
    ASSERT_FALSE(keys.isEmpty());
    // Function key number 143 is 8 x 16 + 15, hence hex 8F; the record after it must still be the
    // saved one.
    EXPECT_EQ(keys[0], QByteArray::fromHex("8F"));
    EXPECT_EQ(keys[1], QByteArray::fromHex("02")) << "department 2 as saved";
    const QList<QByteArray> steps = reg.records(1, "4Q1");
    ASSERT_FALSE(steps.isEmpty());
    EXPECT_EQ(quint8(steps[0][0]), 2);
}
