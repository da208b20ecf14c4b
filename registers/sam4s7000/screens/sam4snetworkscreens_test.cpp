// The S Mode Option, serial port and terminal connection screens opened from the Maintain
// page in the main window offscreen: typed into as a user types, posted, a refused value named
// with its caption, and the edit sent to the simulated register.
#include "registers/sam4s7000/screens/sam4snetworkscreens.h"

#include "registers/sam4s7000/programming/serialports.h"
#include "registers/sam4s7000/programming/smode.h"
#include "registers/sam4s7000/testing/sam4sscreenbed.h"
#include "shell/maint/testing/everymaintainscreen.h"
#include "shell/kit/testing/clickatplace.h"
#include "engine/ecrprg.h"
#include "shell/programstate.h"
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/testing/modalboxes.h"
#include "platform/testing/userinput.h"
#include "shell/tfrmmainmenu.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QPointer>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace sam4snetworkscreenstest {

class Sam4sNetworkScreensTest : public Sam4sScreenBed {
protected:
    // `text` typed into `box` over what it held, then Return (which leaves the box's text).
    static void type(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    int satellites()
    {
        platform::Table machines(dataFolder(), "Machine");
        machines.open();
        EXPECT_TRUE(machines.locate({"MachineId"}, {"REG1"}));
        return machines.value("NumberSatellites").toInt();
    }

    // The messages shown since the last call, one a line.
    std::string shown()
    {
        const QStringList texts = box->dialogs.messageTexts().mid(seen);
        seen += int(texts.size());
        return texts.join('\n').toStdString();
    }

    int seen = 0;
};

}  // namespace sam4snetworkscreenstest

using namespace sam4snetworkscreenstest;

TEST_F(Sam4sNetworkScreensTest, TheSModeScreenKeepsTheSpecialRegistersInTheRangeAndPostsTheSatellites)
{
    auto form = window();
    shown();   // what the window's opening says
    auto* screen = open<TfrmEcrPrgSam4s7000SModeOption>(*form, "S Mode Option");
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    EXPECT_EQ(table.recordCount(), 1) << "the factory row on the first opening";
    EXPECT_EQ(screen->edit("StoreNum")->text(), "1");
    EXPECT_FALSE(screen->edit("FirstREG")->isEnabled()) << "the range is set on the terminal connection screen";
    EXPECT_EQ(screen->edit("ZPassword1")->echoMode(), QLineEdit::Password);

    // no network (registers 0 to 0): no register number is taken, and the refusal says why
    table.edit();
    table.setValue("FirstREG", 0);
    table.setValue("LastREG", 0);
    type(screen->edit("Check3"), "2");
    const std::string noNetwork = "\"Check 3 Data Register\": \"2\": Invalid Value.  This field must contain a value between 0 and \r\n0."
                                  "\r\nThere are no terminals in the network: the first and last register in IRC are empty (0). "
                                  "Set the terminals on the Terminal Connection screen.";
    EXPECT_EQ(shown(), noNetwork);
    EXPECT_THROW(table.post(), platform::TableError) << "nor is it posted";
    EXPECT_EQ(shown(), noNetwork);
    type(screen->edit("Check3"), "0");

    table.setValue("FirstREG", 1);
    table.setValue("LastREG", 4);
    type(screen->edit("RegTime"), "5");
    const std::string outside = "\"Time In/Out Register\": \"5\": Invalid Value.  This field must contain a value between 1 and \r\n4.";
    EXPECT_EQ(shown(), outside);
    EXPECT_THROW(table.post(), platform::TableError) << "nor is it posted";
    EXPECT_EQ(shown(), outside);
    type(screen->edit("RegTime"), "0");
    type(screen->edit("Check2"), "4");
    EXPECT_EQ(shown(), "") << "0 (no such register) and a register of the range are taken";

    type(screen->edit("StoreNum"), "51");
    table.setValue("FirstREG", 3);
    table.setValue("LastREG", 7);
    table.post();
    EXPECT_EQ(satellites(), 4);

    table.edit();
    table.clearValue("FirstREG");
    EXPECT_THROW(table.post(), platform::TableError);
    EXPECT_EQ(shown(), "You must enter a vaild value for the First IRC Register.");
    table.setValue("FirstREG", 8);
    EXPECT_THROW(table.post(), platform::TableError);
    EXPECT_EQ(shown(), "The First Register number must not be larger than the Last Register number.");
    table.setValue("FirstREG", 3);
    table.setValue("Retries", 100);
    EXPECT_THROW(table.post(), platform::TableError);
    const std::string retries = shown();
    EXPECT_EQ(retries.rfind("\"Number of Retries\": 100", 0), 0u) << retries;
    table.cancel();
    ASSERT_TRUE(form->screenHost().closeCurrent());
    form->close();

    const QList<QByteArray> sent = sentToRegister<tEcrPrgSam4s7000SModeOption>(15);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].toHex(' '), (QByteArray::fromHex("0F00000000" "54 000051 03 07 00 00 00040000 00000000") +
                                   QByteArray(60 - 16, '\0'))
                                      .toHex(' '));
}

// A file without a listing prints the screen's picture through the print dialog, as every
// Print does: with no printer installed and no PDF file chosen it says so; cancelled it says
// nothing; a PDF file chosen gets the picture.
TEST_F(Sam4sNetworkScreensTest, PrintWithoutAListingSaysWhatBecameOfThePrint)
{
    auto form = window();
    auto* screen = open<TfrmEcrPrgSam4s7000SModeOption>(*form, "S Mode Option");
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(CurrentEcrPrg->GetReportTemplate().isEmpty()) << "a file with no listing template";
    shown();
    box->dialogs.setPrinterNames({});
    box->dialogs.answerPrint(true);
    screen->btnPrint->click();
    EXPECT_EQ(shown(), "No printer is installed: choose to print to a PDF file in the print dialog.");

    box->dialogs.answerPrint(false);
    screen->btnPrint->click();
    EXPECT_EQ(shown(), "") << "a cancelled print needs no word";

    QTemporaryDir dir;
    const QString pdf = dir.filePath("smode.pdf");
    box->dialogs.answerPrint([&pdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    screen->btnPrint->click();
    EXPECT_EQ(shown(), "");
    EXPECT_GT(QFileInfo(pdf).size(), 0) << "the screen's picture";
    ASSERT_TRUE(form->screenHost().closeCurrent());
}

TEST_F(Sam4sNetworkScreensTest, TheSerialPortScreenOffersTheModelsOfTheDevice)
{
    auto form = window();
    shown();   // what the window's opening says
    auto* screen = open<TfrmEcrPrgSam4s7000SerialPort>(*form, "Serial Port Parameter");
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    EXPECT_EQ(table.recordCount(), 4) << "the factory ports";
    EXPECT_FALSE(screen->wwDBNavigator1->button(kit::DbNavigator::Insert)->isVisible());

    table.first();
    screen->cbxDevice->chooseValue(1);   // "Printer"
    EXPECT_EQ(screen->cbxKind->count(), 21);
    EXPECT_EQ(screen->cbxKind->itemText(3), "CITIZEN 3541");
    screen->cbxKind->setCurrentIndex(3);
    screen->cbxDevice->chooseValue(5);   // "Scanner"
    EXPECT_EQ(screen->cbxKind->count(), 0);
    screen->cbxDevice->chooseValue(11);   // "PDC"
    table.post();
    EXPECT_EQ(table.value("DeviceNum").toInt(), 11);

    table.edit();
    table.setValue("LogoSize", 8);
    EXPECT_THROW(table.post(), platform::TableError);
    const std::string logo = shown();
    EXPECT_EQ(logo.rfind("\"Logo Size\": 8", 0), 0u) << logo;
    table.cancel();
    ASSERT_TRUE(form->screenHost().closeCurrent());
    form->close();

    const QList<QByteArray> sent = sentToRegister<tEcrPrgSam4s7000SerialPort>(44);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].mid(0, 5 + 23).toHex(' '),
              QByteArray::fromHex("2C00000300" "504F52543100000000000000 009600 10 00 00 00 07 00 0B 00").toHex(' '));
}

TEST_F(Sam4sNetworkScreensTest, TheTerminalScreenNumbersAnUnbrokenRunAndWritesTheRange)
{
    auto form = window();
    shown();   // what the window's opening says
    auto* screen = open<TfrmEcrPrgSam4S7000TermConnectTbl>(*form, "Terminal Connection");
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    EXPECT_EQ(table.recordCount(), 1);
    EXPECT_EQ(table.value("T1Active"), true);
    EXPECT_EQ(table.value("T1RegNumber").toInt(), 1);
    EXPECT_EQ(table.value("T2Active"), false);
    EXPECT_EQ(screen->cbxT[1]->text(), "Register  1");
    EXPECT_EQ(screen->cbxT[32]->text(), "Register 32");
    EXPECT_FALSE(screen->cbxT[1]->isEnabled());
    EXPECT_FALSE(screen->edtT[2]->isEnabled());

    type(screen->edtT[1], "33");
    type(screen->edtT[1], "0");
    EXPECT_EQ(shown(), "\"Register 1 Number\": \"33\": A number between 1 and 32 must be entered\n"
                       "\"Register 1 Number\": \"0\": A number between 1 and 32 must be entered");
    type(screen->edtT[1], "10");
    EXPECT_EQ(shown(), "");

    for (int t : {2, 3, 4})
        QTest::mouseClick(screen->cbxT[t], Qt::LeftButton, {}, QPoint(5, screen->cbxT[t]->height() / 2));
    EXPECT_EQ(table.value("T4RegNumber").toInt(), 13);
    QTest::mouseClick(screen->cbxT[6], Qt::LeftButton, {}, QPoint(5, screen->cbxT[6]->height() / 2));
    EXPECT_EQ(shown(), "Active Fields must be checked in order.");
    EXPECT_EQ(table.value("T6Active"), false);
    table.post();
    EXPECT_EQ(satellites(), 3);
    {
        auto options = tMachineContext::Of("REG1").OpenExistingPrgTable("S Mode Option", "tEcrPrgSam4s7000SModeOption");
        ASSERT_TRUE(options);
        EXPECT_EQ(ReadRows(*options, {"FirstREG", "LastREG"}), (Rows{{10, 13}}));
    }

    table.edit();
    QTest::mouseClick(screen->cbxT[3], Qt::LeftButton, {}, QPoint(5, screen->cbxT[3]->height() / 2));
    EXPECT_EQ(table.value("T3Active"), false);
    EXPECT_EQ(table.value("T4Active"), false) << "terminals after an unchecked one go off";
    EXPECT_TRUE(table.value("T4RegNumber").isNull());

    type(screen->edtT[1], "32");
    EXPECT_EQ(shown(), "\"Register 1 Number\": \"32\": This value will cause your register numbers to exceed 32")
        << "terminals 1 and 2 would need 32 and 33";
    EXPECT_EQ(screen->edtT[1]->text(), "10") << "the refused number is not left to be posted";
    EXPECT_EQ(table.value("T1RegNumber").toInt(), 10);
    type(screen->edtT[1], "30");
    QTest::mouseClick(screen->cbxT[3], Qt::LeftButton, {}, QPoint(5, screen->cbxT[3]->height() / 2));
    EXPECT_EQ(table.value("T3RegNumber").toInt(), 32);
    QTest::mouseClick(screen->cbxT[4], Qt::LeftButton, {}, QPoint(5, screen->cbxT[4]->height() / 2));
    EXPECT_EQ(shown(), "Register number will exceed 32, modify the first register number.");
    EXPECT_EQ(table.value("T4Active"), false);
    ASSERT_TRUE(form->screenHost().closeCurrent()) << "closing posts the row";
    form->close();
    EXPECT_EQ(satellites(), 2);

    const QList<QByteArray> sent = sentToRegister<tEcrPrgSam4s7000SModeOption>(15);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].mid(5, 6).toHex(' '), QByteArray::fromHex("54 000001 30 32").toHex(' '))
        << "the range goes to the register with the S Mode Option";
}

// Register 1's number 0 typed, then the screen left by Close, by Ctrl+F4 or by Tab: each move
// says why once, the screen stays and the box is given back the number last taken; nothing of
// the 0 is stored, in the table nor in the S Mode Option's range. Close then closes it.
TEST_F(Sam4sNetworkScreensTest, ARefusedFirstRegisterNumberKeepsTheScreenOpenHoweverItIsLeft)
{
    auto form = window();
    auto* screen = open<TfrmEcrPrgSam4S7000TermConnectTbl>(*form, "Terminal Connection");
    ASSERT_NE(screen, nullptr);
    const QPointer<TfrmEcrPrgSam4S7000TermConnectTbl> shown(screen);
    const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, form.get());
    kit::DbEdit* first = screen->edtT[1];
    const auto stored = [] {
        auto terminals = tMachineContext::Of("REG1").OpenExistingPrgTable("Terminal Connection", "tEcrPrgSam4s7000TermConnectTbl");
        auto options = tMachineContext::Of("REG1").OpenExistingPrgTable("S Mode Option", "tEcrPrgSam4s7000SModeOption");
        EXPECT_TRUE(terminals && terminals->first());
        QVariantList held{terminals ? terminals->value("T1RegNumber") : QVariant()};
        if (options && options->first())
            held << options->value("FirstREG") << options->value("LastREG");
        return held;
    };
    const QVariantList before = stored();
    ASSERT_EQ(before.value(0).toInt(), 1);
    const std::pair<const char*, std::function<void()>> moves[] = {
        {"Close", [&] { maint::testing::ClickCloseScreen(*form); }},
        {"Ctrl+F4", [&] { platform::testing::userKeyClick(first, Qt::Key_F4, Qt::ControlModifier); }},
        {"Tab", [&] { platform::testing::userKeyClick(first, Qt::Key_Tab); }},
    };
    for (const auto& [how, leave] : moves) {
        SCOPED_TRACE(how);
        kit::testing::TypeOver(first, "0");
        const qsizetype said = box->dialogs.messageTexts().size();
        leave();
        desktop.settle();
        ASSERT_TRUE(shown) << "the screen stays";
        EXPECT_EQ(box->dialogs.messageTexts().mid(said), QStringList{"\"Register 1 Number\": \"0\": A number between 1 and 32 must be entered"});
        EXPECT_EQ(first->text(), "1") << "the number last taken given back";
        EXPECT_EQ(stored(), before);
    }
    const qsizetype said = box->dialogs.messageTexts().size();
    maint::testing::ClickCloseScreen(*form);
    desktop.settle();
    EXPECT_FALSE(shown) << "the number given back closes as it is";
    EXPECT_EQ(box->dialogs.messageTexts().mid(said), QStringList());
    EXPECT_EQ(stored(), (QVariantList{1, 1, 1})) << "register 1 alone, numbered 1";
}

// A special register outside the network's range (none: registers 0 to 0 on the first
// opening), its box left by a real click into another box, is told in one box: the user is
// back in the box with the number typed, and none of it is in the record. One Esc gives the
// box back the number stored; the next click goes into the other box without a word, and
// Close stores nothing of it.
TEST_F(Sam4sNetworkScreensTest, ARegisterRefusedAsItsBoxIsLeftByAClickIsOneBoxAndOneEscGivesBackTheStored)
{
    auto form = window();
    auto* screen = open<TfrmEcrPrgSam4s7000SModeOption>(*form, "S Mode Option");
    ASSERT_NE(screen, nullptr);
    const QPointer<TfrmEcrPrgSam4s7000SModeOption> shownScreen(screen);
    const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, form.get());
    kit::DataTable& table = screen->tblToUse;
    kit::DbEdit* check3 = screen->edit("Check3");
    kit::DbEdit* store = screen->edit("StoreNum");
    const QVariant stored = table.value("Check3");
    const QString shownNumber = check3->text();
    ASSERT_EQ(stored.toInt(), 0);
    shown();
    kit::testing::TypeOver(check3, "2");
    platform::testing::userClick(store, QPoint(5, store->height() / 2));
    desktop.settle();
    EXPECT_EQ(shown(), "\"Check 3 Data Register\": \"2\": Invalid Value.  This field must contain a value between 0 and \r\n0."
                       "\r\nThere are no terminals in the network: the first and last register in IRC are empty (0). "
                       "Set the terminals on the Terminal Connection screen.");
    EXPECT_EQ(QApplication::focusWidget(), check3) << "the user back in the box";
    EXPECT_EQ(check3->text(), "2") << "the number typed, to mend";
    EXPECT_EQ(table.value("Check3"), stored) << "the record holds none of it";
    platform::testing::userKeyClick(check3, Qt::Key_Escape);
    EXPECT_EQ(check3->text(), shownNumber);
    platform::testing::userClick(store, QPoint(5, store->height() / 2));
    desktop.settle();
    EXPECT_EQ(QApplication::focusWidget(), store);
    EXPECT_EQ(shown(), "");
    maint::testing::ClickCloseScreen(*form);
    desktop.settle();
    EXPECT_FALSE(shownScreen) << "closed";
    EXPECT_EQ(shown(), "");
    auto options = tMachineContext::Of("REG1").OpenExistingPrgTable("S Mode Option", "tEcrPrgSam4s7000SModeOption");
    ASSERT_TRUE(options && options->first());
    EXPECT_EQ(options->value("Check3"), stored);
}

// The first register's number refused as its box is left by a real click on the next
// register's Active box is told in one box: the box shows the number last taken and the user
// is back in it, the click ticks nothing, and nothing of the refused number is stored. One Esc
// leaves the number given back as it is; Close then closes with register 1 alone.
TEST_F(Sam4sNetworkScreensTest, AFirstRegisterRefusedAsItsBoxIsLeftByAClickIsOneBoxAndOneEscLeavesTheNumberTaken)
{
    auto form = window();
    auto* screen = open<TfrmEcrPrgSam4S7000TermConnectTbl>(*form, "Terminal Connection");
    ASSERT_NE(screen, nullptr);
    const QPointer<TfrmEcrPrgSam4S7000TermConnectTbl> shownScreen(screen);
    const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, form.get());
    kit::DataTable& table = screen->tblToUse;
    kit::DbEdit* first = screen->edtT[1];
    QCheckBox* second = screen->cbxT[2];
    shown();
    kit::testing::TypeOver(first, "0");
    platform::testing::userClick(second, QPoint(5, second->height() / 2));
    desktop.settle();
    EXPECT_EQ(shown(), "\"Register 1 Number\": \"0\": A number between 1 and 32 must be entered");
    EXPECT_EQ(QApplication::focusWidget(), first) << "the user back in the box";
    EXPECT_EQ(first->text(), "1") << "the number last taken given back";
    EXPECT_EQ(table.value("T1RegNumber").toInt(), 1);
    EXPECT_FALSE(second->isChecked()) << "the click that met the refusal ticks nothing";
    EXPECT_FALSE(second->isDown()) << "nor leaves the box pressed";
    EXPECT_EQ(table.value("T2Active"), false);
    platform::testing::userKeyClick(first, Qt::Key_Escape);
    EXPECT_EQ(first->text(), "1");
    EXPECT_EQ(shown(), "");
    maint::testing::ClickCloseScreen(*form);
    desktop.settle();
    EXPECT_FALSE(shownScreen) << "closed";
    EXPECT_EQ(shown(), "");
    auto terminals = tMachineContext::Of("REG1").OpenExistingPrgTable("Terminal Connection", "tEcrPrgSam4s7000TermConnectTbl");
    ASSERT_TRUE(terminals && terminals->first());
    EXPECT_EQ(terminals->value("T1RegNumber").toInt(), 1);
    EXPECT_EQ(terminals->value("T2Active"), false);
}
