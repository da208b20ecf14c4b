// The TEC 1595's switch, keyboard, function-key and terminal screens opened from the Maintain
// page offscreen: what each shows, what it refuses and what it posts.
#include "registers/tec1595/screens/optionbitcaptions.h"
#include "registers/tec1595/screens/tfrmoptionbits.h"
#include "registers/tec1595/screens/tfrmsfkc.h"
#include "registers/tec1595/screens/tfrmtermconnect.h"
#include "registers/tec1595/testing/tec1595screenbed.h"

#include "registers/tec1595/programming/keys.h"
#include "registers/tec1595/programming/limits.h"
#include "registers/tec1595/programming/sfkc.h"
#include "registers/tec1595/programming/terminals.h"
#include "registers/tec1595/tecrtec1595.h"
#include "shell/keyboard/buttonprops.h"
#include "shell/keyboard/keysection.h"
#include "shell/keyboard/papersizebox.h"
#include "shell/keyboard/tkeyboard.h"
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/testing/clickatplace.h"
#include "shell/kit/testing/modalboxes.h"
#include "platform/testing/userinput.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QToolButton>

namespace tecoptionkeyscreens {

class TecOptionKeyScreensTest : public Tec1595ScreenBed {
protected:
    static constexpr int kEftKeyStatus = 16, kFunctionKeys = 23, kKeyStatus = 27, kKeyboard = 48,
                         kSystemOptions = 50, kTerminals = 51;

    QStringList captionsOf(const TfrmEcrPrgTEC1595OptionBits& screen)
    {
        QStringList texts;
        for (const kit::DbCheckBox* box : screen.chkBits)
            texts << box->text();
        return texts;
    }

    void setMachine(const QString& field, const QVariant& value)
    {
        platform::Table machines(dataFolder(), "Machine");
        machines.open();
        ASSERT_TRUE(machines.locate({"MachineId"}, {"REG1"}));
        machines.edit();
        machines.setValue(field, value);
        machines.post();
    }

    void installKeyboards() { InstallTec1595Keyboards(home.path()); }

    template <class Prg>
    std::unique_ptr<Prg> fileOfReg1()
    {
        auto prg = std::make_unique<Prg>();
        prg->SetMachine(SelectedMachineContext());
        return prg;
    }
};

// The key at key-list position `p` in the designer.
PepKey* keyAt(TKeyboard& form, int p)
{
    const auto [section, cell] = form.layout().positionCell(p);
    return form.layout().section(section).keyAt(cell);
}

}  // namespace tecoptionkeyscreens

using TecOptionKeyScreensTest = tecoptionkeyscreens::TecOptionKeyScreensTest;

// The model names the six screens, and the Maintain page opens each.
TEST_F(TecOptionKeyScreensTest, TheMaintainPageOpensEachScreen)
{
    const auto& model = dynamic_cast<const tEcrTEC1595&>(*CurrentEcr);
    const struct {
        int index;
        const char* screen;
    } cases[] = {{kEftKeyStatus, "TfrmEcrPrgTEC1595EFTKeyStatus"}, {kFunctionKeys, "TfrmEcrPrgTEC1595FunctionKeys"},
                 {kKeyStatus, "TfrmEcrPrgTec1595KeyStatus"},       {kKeyboard, "TfrmEcrPrgTec1595SFKC"},
                 {kSystemOptions, "TfrmEcrPrgTECSystemOptions"},   {kTerminals, "TfrmEcrPrgTec1595TermConnectTbl"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        EXPECT_EQ(model.ProgramScreenName(c.index), c.screen);
        QWidget* screen = open(c.index);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(QString::fromLatin1(screen->metaObject()->className()), c.screen);
    }
}

// Each switch screen fills its table as far as its threshold, refuses every new row without a
// word, labels the current entry's switches and changes the labels as the user moves.
TEST_F(TecOptionKeyScreensTest, SwitchScreensFillRefuseNewRowsAndLabelTheEntry)
{
    // a system-options table with some rows is not filled; a key-status table short of its 50 is
    tableOf(*fileOfReg1<tEcrPrgTEC1595SystemOptions>(), {"OptionNumber", "Bit1"},
            {{3, true}, {4, false}, {7, false}});
    tableOf(*fileOfReg1<tEcrPrgTEC1595KeyStatus>(), {"KeyNumber", "Bit8"}, {{46, true}});
    const struct {
        int index;
        int rows;
        QStringList firstCaptions;
    } cases[] = {
        {kSystemOptions, 3,
         {"Round Up Fraction Rounding", "Discard Fraction Rounding", "[TXBL TL] Key before finalizing a sale compulsory",
          "Credit Balance in REG mode allowed", "Drawer not open on taking Financial Reports",
          "Round up unit price on Split Package Pricing Fractions",
          "Manager Intervention for entering Negative Departments/PLU's in REG mode required",
          "Manager Intervention for finalizing Negative-balance Sales in REG mode required"}},
        {kKeyStatus, 50,
         {"Total Only Key", "Tender Only Key", "Vacant", "Short Tendering Prohibited", "Over Tendering Prohibited",
          "Vacant", "No Purchase Cashing Allowed", "Finalizing R/A Items Prohibited"}},
        {kEftKeyStatus, 15, QStringList(8, "Vacant")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        auto* screen = open<TfrmEcrPrgTEC1595OptionBits>(c.index);
        ASSERT_NE(screen, nullptr);
        kit::DataTable& table = screen->tblToUse;
        EXPECT_EQ(table.recordCount(), c.rows);
        EXPECT_EQ(table.recNo(), 1);
        EXPECT_EQ(captionsOf(*screen), c.firstCaptions);
        const int said = int(box->dialogs.messageTexts().size());
        kit::runGuarded([&] { table.append(); });
        EXPECT_EQ(table.state(), kit::DataTable::State::Browse);
        table.last();
        kit::runGuarded([&] { table.append(); });   // past the last row
        EXPECT_EQ(table.recordCount(), c.rows);
        EXPECT_EQ(int(box->dialogs.messageTexts().size()), said);
        EXPECT_FALSE(screen->wwDBNavigator1->button(kit::DbNavigator::Insert)->isVisible());
        EXPECT_FALSE(screen->wwDBNavigator1->button(kit::DbNavigator::Delete)->isVisible());
    }
    // key 46 kept what it held
    tEcrPrgTEC1595KeyStatus status;
    status.SetMachine(SelectedMachineContext());
    EXPECT_EQ(rowsOf(status, {"KeyNumber", "Bit8"})[45], (QVariantList{46, true}));

    // option 3 to option 4
    auto* options = open<TfrmEcrPrgTEC1595OptionBits>(kSystemOptions);
    ASSERT_NE(options, nullptr);
    options->tblToUse.next();
    EXPECT_EQ(captionsOf(*options),
              QStringList({"Zero-skip in All Department and Department Group Reports", "Zero-skip in PLU Reports",
                           "Zero-skip in Financial and Cashier Reports", "Vacant",
                           "Display Cashier No. on Operator Display", "Vacant", "Vacant", "Vacant"}));
    for (QToolButton* hidden : {options->btnExport, options->btnImport, options->btnSearch, options->SpeedButton1,
                                options->btnCopy})
        EXPECT_FALSE(hidden->isVisible());
}

// A switch ticked in the grid and one ticked in the detail panel are the same field; what the
// screen shows is what is stored. The system options' number may be typed, but not past the
// register's 50, which is refused with the file's reason and labels every switch "Vacant".
TEST_F(TecOptionKeyScreensTest, SwitchScreensPostWhatTheyShowAndRefuseAnEntryPastTheList)
{
    auto* keys = open<TfrmEcrPrgTEC1595OptionBits>(kKeyStatus);
    ASSERT_NE(keys, nullptr);
    kit::DataTable& table = keys->tblToUse;
    ASSERT_TRUE(table.setRecNo(2));
    EXPECT_FALSE(table.value("Bit2").toBool());
    keys->chkBits[1]->click();
    table.post();
    EXPECT_TRUE(table.value("Bit2").toBool());
    kit::DbTableModel* model = keys->grdData->tableModel();
    const QModelIndex cell = model->index(1, model->columnOf("Bit2"));
    EXPECT_EQ(cell.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    ASSERT_TRUE(model->setData(cell, Qt::Unchecked, Qt::CheckStateRole));
    table.post();
    EXPECT_FALSE(keys->chkBits[1]->isChecked());
    EXPECT_FALSE(model->flags(model->index(1, model->columnOf("KeyNumber"))) & Qt::ItemIsEditable);
    tEcrPrgTEC1595KeyStatus status;
    status.SetMachine(SelectedMachineContext());
    EXPECT_EQ(rowsOf(status, {"KeyNumber", "Bit2"})[1], (QVariantList{2, false}));

    auto* options = open<TfrmEcrPrgTEC1595OptionBits>(kSystemOptions);
    ASSERT_NE(options, nullptr);
    kit::DataTable& rows = options->tblToUse;
    EXPECT_EQ(rows.recordCount(), 50) << "an empty table is filled";
    kit::DbTableModel* grid = options->grdData->tableModel();
    EXPECT_TRUE(grid->flags(grid->index(0, grid->columnOf("OptionNumber"))) & Qt::ItemIsEditable);
    ASSERT_TRUE(rows.setRecNo(50));
    rows.edit();
    rows.setValue("OptionNumber", 51);
    EXPECT_EQ(captionsOf(*options), QStringList(8, "Vacant"));
    rows.cancel();
    EXPECT_EQ(postValue(rows, "OptionNumber", 51), "OptionNumber 51 is not between 1 and 50");
    EXPECT_EQ(rows.value("OptionNumber").toInt(), 50);
    EXPECT_EQ(postValue(rows, "OptionNumber", 0), "OptionNumber 0 is not between 1 and 50");

    // As a user types it: 51 into the last option's number cell, then Tab. One box names the
    // column as its header shows it and says the register's last option; nothing is stored.
    platform::testing::userActivate(form.get());
    const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, form.get());
    box->dialogs.messages.clear();
    kit::testing::TypeIntoCell(options->grdData, grid->index(49, grid->columnOf("OptionNumber")), "51");
    platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_Tab);
    desktop.settle();
    EXPECT_EQ(grid->headerData(grid->columnOf("OptionNumber"), Qt::Horizontal).toString(), "OptionNumber");
    EXPECT_EQ(box->dialogs.messageTexts(), QStringList{R"("OptionNumber": "51" is above 50, the most the register takes)"});
    if (rows.state() != kit::DataTable::State::Browse)
        rows.cancel();
    tEcrPrgTEC1595SystemOptions stored;
    stored.SetMachine(SelectedMachineContext());
    EXPECT_EQ(rowsOf(stored, {"OptionNumber"}).last(), (QVariantList{50})) << "nothing stored changes";
}

// Terminal connection: the first show makes the row (the master active under the machine's
// number, no other terminal); the master cannot be changed; satellites ticked and posted set
// the machine's count, and a post that leaves the count alone does not touch the machine.
TEST_F(TecOptionKeyScreensTest, TheTerminalScreenKeepsTheMachinesSatellites)
{
    setMachine("MachineNumber", 7);
    setMachine("NumberSatellites", 0);
    auto* screen = open<TfrmEcrPrgTec1595TermConnectTbl>(kTerminals);
    ASSERT_NE(screen, nullptr);
    kit::DataTable& row = screen->tblToUse;
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_TRUE(row.value("T1Active").toBool());
    EXPECT_EQ(row.value("T1RegNumber").toInt(), 7);
    EXPECT_EQ(row.value("T1Desc").toInt(), 0);
    for (int n = 2; n <= 16; ++n)
        EXPECT_FALSE(row.value(QStringLiteral("T%1Active").arg(n)).toBool()) << n;
    EXPECT_FALSE(screen->cbxActive[0]->isEnabled());
    EXPECT_FALSE(screen->cbDescription[0]->isEnabled());
    EXPECT_TRUE(screen->cbxActive[1]->isEnabled());
    EXPECT_EQ(screen->cbDescription[0]->currentText(), "Master");
    EXPECT_EQ(screen->cbDescription[1]->items(), QStringList({"Backup \t1", "Satellite 2\t2"}));
    EXPECT_EQ(screen->cbDescription[2]->items().size(), 14);
    EXPECT_EQ(screen->cbDescription[15]->items().last(), "Satellite 16\t16");
    EXPECT_EQ(screen->cbxActive[2]->objectName(), "cbxT3");
    EXPECT_EQ(screen->edtRegNumber[0]->objectName(), "edtMasterRegNumber");
    EXPECT_EQ(screen->edtIPAddress[1]->objectName(), "edtBackupIPAddress");

    screen->cbxActive[2]->click();
    screen->cbxActive[4]->click();
    row.post();
    EXPECT_EQ(Reg1Satellites(dataFolder()), 2);
    setMachine("NumberSatellites", 9);   // changed behind the screen
    screen->cbDescription[2]->setCurrentIndex(2);
    emit screen->cbDescription[2]->activated(2);
    row.post();
    EXPECT_EQ(row.value("T3Desc").toInt(), 5);
    EXPECT_EQ(Reg1Satellites(dataFolder()), 9) << "the count did not change: the machine is left alone";

    // an address the register cannot hold is refused with the file's reason
    tEcrPrgTEC1595TermConnectTbl file;
    row.edit();
    row.setValue("T3IpAddress", "10.0.0.300");
    const QString fault = file.CheckTableRow(row.table());
    row.cancel();
    ASSERT_FALSE(fault.isEmpty());
    EXPECT_EQ(postValue(row, "T3IpAddress", "10.0.0.300"), QString(fault).replace("T3IpAddress", "\"Terminal 3 IP Address\""));
    EXPECT_EQ(postValue(row, "T3IpAddress", "10.0.0.3"), "");

    // a master role other than "Master" is set back on show
    EXPECT_EQ(postValue(row, "T1Desc", 4), "");
    screen = open<TfrmEcrPrgTec1595TermConnectTbl>(kTerminals);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->tblToUse.value("T1Desc").toInt(), 0);
    EXPECT_EQ(screen->tblToUse.value("T3IpAddress").toString(), "10.0.0.3");
    EXPECT_EQ(screen->tblToUse.recordCount(), 1);
}

// The designer's function list: none, 60 departments, the named codes of 61 to 204, the pad.
TEST_F(TecOptionKeyScreensTest, TheKeyboardsFunctionList)
{
    const std::vector<TFunctionKey> list = TfrmEcrPrgTec1595SFKC::KeyFunctions();
    ASSERT_GE(list.size(), 62u);
    EXPECT_EQ(list.front().Title, "");
    EXPECT_EQ(list.front().KeyNumber, 0);
    EXPECT_EQ(list[60].Title, "Dept 60");
    EXPECT_EQ(list[61].Title, "RF");
    EXPECT_EQ(list[61].KeyNumber, 61);
    EXPECT_EQ(list.back().Title, "NumPad");
    EXPECT_EQ(list.back().KeyNumber, 255);
    int named = 0;
    for (const TFunctionKey& f : list) {
        EXPECT_NE(f.Title, "vacant");
        EXPECT_NE(f.KeyNumber, 205);
        named += f.KeyNumber >= 61 && f.KeyNumber <= 204 ? 1 : 0;
    }
    EXPECT_EQ(named, 107);   // of 144 codes 89, 91, 112, 117-119, 127-129, 140, 142, 162-169, 171-184, 201-204 vacant
    const struct {
        bool raised;
        int paper;
        QList<int> cells;
        double keyWidth;
    } layouts[] = {{true, 0, {8, 6, 7, 6}, 0.45}, {true, 1, {15, 6, 0, 0}, 0.45},
                   {false, 0, {8, 8, 7, 8}, 0.640625}, {false, 1, {15, 8, 0, 0}, 0.640625}};
    for (const auto& l : layouts) {
        const KeyboardMeasures m = TfrmEcrPrgTec1595SFKC::Measures(l.raised, l.paper);
        EXPECT_EQ(QList<int>({m.cols1, m.rows1, m.cols2, m.rows2}), l.cells);
        EXPECT_EQ(m.keyWidth, l.keyWidth);
        EXPECT_EQ(m.positionCount(), TfrmEcrPrgTec1595SFKC::KeyCount(l.raised));
        EXPECT_FALSE(m.metric);
    }
}

// Designing the raised keyboard touches its 90 positions only; the pad shows its digits and
// they come back; a key on a vacant code keeps it when left alone.
TEST_F(TecOptionKeyScreensTest, TheKeyboardGoesThroughTheDesignerAndBack)
{
    installKeyboards();
    auto* screen = open<TfrmEcrPrgTec1595SFKC>(kKeyboard);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->rgpPaperSize->title(), " Select Paper Size ");
    EXPECT_EQ(screen->grpKeyboardType->title(), "Keyboard Type");
    EXPECT_EQ(screen->rgpPaperSize->paper(), 0);
    EXPECT_EQ(screen->tblToUse.recordCount(), 90) << "the raised default on an empty table";
    {
        platform::Table keys(dataFolder(), CurrentEcrPrg->GetTableName());
        keys.open();
        ASSERT_TRUE(keys.findKey({5}));
        keys.edit();
        keys.setValue("KeyCode", 89);
        keys.setValue("Title", "OLD");
        keys.post();
        keys.append();
        keys.setValue("KeyNumber", 100);
        keys.setValue("KeyCode", 150);
        keys.setValue("Title", "BEYOND");
        keys.post();
    }
    screen->tblToUse.refresh();

    int positions = 0;
    box->dialogs.answerDialog([&](QDialog& d) {
        auto& form = dynamic_cast<TKeyboard&>(d);
        positions = form.layout().measures().positionCount();
        EXPECT_EQ(tecoptionkeyscreens::keyAt(form, 20)->caption, "7");   // position 21
        EXPECT_EQ(tecoptionkeyscreens::keyAt(form, 34)->caption, "3");   // position 35
        EXPECT_EQ(tecoptionkeyscreens::keyAt(form, 4)->caption, "OLD");
        // department 1's key becomes "POST AUTH" (200), titled "POST"
        PepKey* first = tecoptionkeyscreens::keyAt(form, 0);
        TButtonProps chosen = first->props();
        chosen.FunctionIndex = int(TfrmEcrPrgTec1595SFKC::KeyFunctions().size()) - 1 - 1;   // the last before the pad
        chosen.Title = "POST";
        EXPECT_TRUE(form.layout().modifyKey(0, first->id, chosen, true));
        return int(QDialog::Accepted);
    });
    screen->btnRaisedClick(true);
    EXPECT_EQ(positions, 90);
    EXPECT_TRUE(box->dialogs.allAnswersUsed());
    tEcrPrgTEC1595SFKC file;
    file.SetMachine(SelectedMachineContext());
    const Rows keys = rowsOf(file, {"KeyNumber", "KeyCode", "Title"});
    ASSERT_EQ(keys.size(), 91);
    EXPECT_EQ(keys[0], (QVariantList{1, 200, "POST"}));
    EXPECT_EQ(keys[4], (QVariantList{5, 89, "OLD"})) << "a vacant code left alone keeps its code";
    EXPECT_EQ(keys[20][2], "7");
    EXPECT_EQ(keys[90], (QVariantList{100, 150, "BEYOND"})) << "past the raised keyboard";

    // a legend longer than the 16 characters the table keeps refuses the whole write, saying so
    box->dialogs.answerDialog([&](QDialog& d) {
        auto& form = dynamic_cast<TKeyboard&>(d);
        PepKey* first = tecoptionkeyscreens::keyAt(form, 0);
        TButtonProps chosen = first->props();
        chosen.Title = "A LEGEND OF 20 CHARS";
        EXPECT_TRUE(form.layout().modifyKey(0, first->id, chosen, true));
        return int(QDialog::Accepted);
    });
    screen->btnRaisedClick(true);
    EXPECT_EQ(lastMessage(), "Key 1: the legend \"A LEGEND OF 20 CHARS\" is longer than the 16 characters the "
                             "keyboard keeps; nothing was written");
    EXPECT_EQ(rowsOf(file, {"KeyNumber", "KeyCode", "Title"}), keys) << "nothing written";

    // the flat default keyboard: 120 positions on one ledger sheet
    box->dialogs.answerMessage(platform::MessageButton::Yes);
    screen->btnFlatDefaultClick();
    screen->rgpPaperSize->setPaper(1);
    int sections = 0;
    box->dialogs.answerDialog([&](QDialog& d) {
        auto& form = dynamic_cast<TKeyboard&>(d);
        positions = form.layout().measures().positionCount();
        sections = form.layout().measures().sectionCount();
        PepKey* pad = tecoptionkeyscreens::keyAt(form, 92);   // position 93
        EXPECT_TRUE(pad && pad->caption == "7");
        return int(QDialog::Rejected);
    });
    screen->btnRaisedClick(false);
    EXPECT_EQ(positions, 120);
    EXPECT_EQ(sections, 1);
}

// Loading a default keyboard asks first; a template that cannot be read leaves the keyboard
// as it was and says so; a read one replaces the whole table.
TEST_F(TecOptionKeyScreensTest, DefaultKeyboardsReplaceTheTableOnlyWhenReadWhole)
{
    tEcrPrgTEC1595SFKC file;
    file.SetMachine(SelectedMachineContext());
    Rows mine;
    for (int k = 1; k <= 255; ++k)
        mine << QVariantList{k, 1, "MINE"};
    tableOf(file, {"KeyNumber", "KeyCode", "Title"}, mine);
    auto* screen = open<TfrmEcrPrgTec1595SFKC>(kKeyboard);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->btnFlatDefault->text(), "Flat: Load Default");
    EXPECT_EQ(screen->btnRaisedDefault->text(), "Raised: Load Default");

    box->dialogs.answerMessage(platform::MessageButton::No);
    screen->btnFlatDefaultClick();
    EXPECT_EQ(rowCount(dataFolder(), file.GetTableName()), 255);
    EXPECT_EQ(lastMessage(), "This procedure will clear the currently saved keyboard.  Continue?");

    box->dialogs.answerMessage(platform::MessageButton::Yes);
    screen->btnFlatDefaultClick();   // no template installed
    EXPECT_EQ(lastMessage(), "There was an error accessing the TEC 1595 Default \nKeyboard Template. Please save "
                             "the keyboard from the register.");
    EXPECT_EQ(rowsOf(file, {"KeyNumber", "KeyCode", "Title"}), mine) << "the keyboard as it was";

    // a template with a line the table cannot take, after lines it could
    QDir().mkpath(home.path() + "/Templates");
    {
        QFile broken(home.path() + "/Templates/" + tEcrPrgTEC1595SFKC::DefaultKeyboardFile(false));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("1,1,Dept 1,0,16777215,Verdana,0,8,False,False,False,False,\r\n"
                     "2,X,Dept 2,0,16777215,Verdana,0,8,False,False,False,False,\r\n");
    }
    box->dialogs.answerMessage(platform::MessageButton::Yes);
    screen->btnFlatDefaultClick();
    EXPECT_EQ(lastMessage(), "There was an error accessing the TEC 1595 Default \nKeyboard Template. Please save "
                             "the keyboard from the register.");
    EXPECT_EQ(rowsOf(file, {"KeyNumber", "KeyCode", "Title"}), mine) << "the keyboard as it was";
    QFile::remove(home.path() + "/Templates/" + tEcrPrgTEC1595SFKC::DefaultKeyboardFile(false));

    installKeyboards();
    box->dialogs.answerMessage(platform::MessageButton::Yes);
    screen->btnFlatDefaultClick();
    EXPECT_EQ(lastMessage(), "Default Flat Keyboard Imported.");
    EXPECT_EQ(screen->tblToUse.recordCount(), 120);
    box->dialogs.answerMessage(platform::MessageButton::Yes);
    screen->btnRaisedDefaultClick();
    EXPECT_EQ(lastMessage(), "Default Raised Keyboard Imported.");
    const Rows raised = rowsOf(file, {"KeyNumber", "KeyCode", "Title"});
    ASSERT_EQ(raised.size(), 90);
    EXPECT_EQ(raised[0], (QVariantList{1, 1, "Dept 1"}));
    EXPECT_TRUE(box->dialogs.allAnswersUsed());
}

// The function keys offer the keyboard's positions 1 to 120 that have a legend, "None" for an
// empty step, and a stored position without a legend as itself; no key can be added.
TEST_F(TecOptionKeyScreensTest, FunctionKeysOfferTheKeyboardsLegends)
{
    tEcrPrgTEC1595SFKC keyboard;
    keyboard.SetMachine(SelectedMachineContext());
    tableOf(keyboard, {"KeyNumber", "KeyCode", "Title"},
            {{1, 1, "BREAD"}, {2, 74, "VOID"}, {3, 0, ""}, {4, 0, QString(QChar(1))}, {121, 82, "ST"}});
    tableOf(*fileOfReg1<tEcrPrgTEC1595FunctionKeys>(), {"KeyNumber", "Key1", "Key2", "Key3"}, {{1, 2, 3, 0}});
    auto* screen = open<TfrmEcrPrgTEC1595FunctionKeys>(kFunctionKeys);
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    EXPECT_EQ(table.recordCount(), 10) << "the keys the table lacked";
    ASSERT_EQ(screen->cboKeys.size(), 10);
    EXPECT_EQ(screen->cboKeys[0]->items(),
              QStringList({"None\t0", "BREAD\t1", "VOID\t2", "Position 3\t3"}));
    EXPECT_EQ(screen->cboKeys[0]->currentText(), "VOID");
    EXPECT_EQ(screen->cboKeys[1]->currentText(), "Position 3");
    EXPECT_EQ(screen->cboKeys[2]->currentText(), "None");
    kit::DbTableModel* model = screen->grdData->tableModel();
    EXPECT_EQ(model->index(0, model->columnOf("Key1")).data().toString(), "VOID");
    EXPECT_EQ(model->headerData(model->columnOf("Key10"), Qt::Horizontal).toString(), "Key10");

    const int said = int(box->dialogs.messageTexts().size());
    table.last();
    kit::runGuarded([&] { table.append(); });
    EXPECT_EQ(table.recordCount(), 10);
    EXPECT_EQ(int(box->dialogs.messageTexts().size()), said);

    table.first();
    screen->cboKeys[3]->setCurrentIndex(1);
    emit screen->cboKeys[3]->activated(1);
    table.post();
    tEcrPrgTEC1595FunctionKeys keys;
    keys.SetMachine(SelectedMachineContext());
    EXPECT_EQ(rowsOf(keys, {"KeyNumber", "Key4"})[0], (QVariantList{1, 1}));
}
