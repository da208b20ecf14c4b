// The Sharp 600/700 options, server, clock, tax and totals screens offscreen: one control
// for every option with the catalogue's choices and the model's defaults; the GLU list
// pointing the one edit at a code; the secret codes hidden; the zero rows of the totals;
// the tax screen's break grid kept over an export and an import.
#include "registers/sharp600/screens/tfrmcounters.h"
#include "registers/sharp600/screens/tfrmserver.h"
#include "registers/sharp600/screens/tfrmsrvparams.h"
#include "registers/sharp600/screens/tfrmtaxtable.h"
#include "registers/sharp410/testing/taxbreakcells.h"

#include "registers/sharp600/programming/datetime.h"
#include "registers/sharp600/programming/server.h"
#include "registers/sharp600/programming/srvparams.h"
#include "registers/sharp600/programming/taxtable.h"
#include "registers/sharp600/programming/totals.h"
#include "registers/sharp600/testing/sharp600filebed.h"
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbdatetimeedits.h"
#include "shell/kit/dbedit.h"
#include "platform/testing/userinput.h"
#include "shell/kit/dbtablemodel.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/testing/modalboxes.h"
#include "shell/kit/testing/clickatplace.h"
#include "shell/maint/testing/maintsandbox.h"
#include "shell/polling/pollingscreens.h"
#include "engine/machine.h"
#include "registers/sharp/sharpfamily.h"

#include <QApplication>
#include <QGroupBox>
#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

void RegisterSharpFamily();
void RegisterSharp600Family();
void RegisterSharp600Screens();

namespace {

class Sharp600SystemScreensTest : public Sharp600FileBed {
protected:
    template <class Screen, class File>
    std::unique_ptr<Screen> show()
    {
        CurrentEcrPrg = std::make_unique<File>();
        auto screen = std::make_unique<Screen>(nullptr, nullptr);
        screen->resize(1000, 700);
        screen->show();
        return screen;
    }

    void TearDown() override
    {
        CurrentEcrPrg.reset();
        Sharp600FileBed::TearDown();
    }

    std::unique_ptr<maint::testing::MaintSandbox> box = std::make_unique<maint::testing::MaintSandbox>(dataFolder());
};

template <class Control>
Control* controlOf(QWidget& screen, const QString& field)
{
    for (Control* c : screen.findChildren<Control*>())
        if (c->dataField() == field)
            return c;
    return nullptr;
}

// `row` as the register gives it back after it was sent.
RecordRow sentAndReceived(tEcrPrg& options, const RecordRow& row)
{
    QByteArray record(options.GetRecordSize(), '0');
    int offset = 0;
    options.EncodeRecord(record, row, offset, 0);
    RecordRow back = options.NewRow();
    offset = 0;
    options.DecodeRecord(back, record, offset, 0);
    return back;
}

TEST_F(Sharp600SystemScreensTest, OptionsScreenHasOneControlAnOptionWithTheCataloguesChoices)
{
    auto screen = show<TfrmSharp600SrvParameters, tEcrPrgSharp600SrvParameters>();
    EXPECT_EQ(screen->windowTitle(), "Sharp 600 SRV Parameters");
    const FieldDefs fields = CurrentEcrPrg->GetFieldDefs();
    ASSERT_EQ(fields.size(), 169);
    int controls = 0;
    for (const platform::FieldDef& f : fields) {
        SCOPED_TRACE(f.name.toStdString());
        auto* check = controlOf<kit::DbCheckBox>(*screen, f.name);
        auto* list = controlOf<kit::DbComboBox>(*screen, f.name);
        auto* spin = controlOf<kit::DbSpinEdit>(*screen, f.name);
        const int count = (check ? 1 : 0) + (list ? 1 : 0) + (spin ? 1 : 0);
        EXPECT_EQ(count, f.name == "BroadcastComm" ? 0 : 1);
        controls += count;
        if (list) {
            const char* choices = tEcrPrgSharp600SrvParameters::ChoicesOf(QLatin1StringView(f.name.toLatin1()));
            ASSERT_NE(choices, nullptr);
            // the default tax methods (4 add on, 3 on base) leave tax 1 and 2 only on base
            const QStringList all = QString::fromUtf8(choices).split('\n');
            EXPECT_EQ(list->items(), f.name == "Tax1_2Method" ? all.mid(1) : all);
        }
    }
    EXPECT_EQ(controls, 168);
    auto* pages = screen->PageControl1;
    ASSERT_EQ(pages->count(), 10);
    EXPECT_EQ(pages->tabText(0), "901B-905A");
    EXPECT_EQ(pages->tabText(9), "928D-980B");
    EXPECT_EQ(pages->currentIndex(), 0);
    // grouped under the register's digit
    auto* tlog = controlOf<kit::DbSpinEdit>(*screen, "RecordNumTLog");
    ASSERT_NE(tlog, nullptr);
    EXPECT_EQ(tlog->maximum(), 99);
    EXPECT_EQ(tlog->minimum(), 0);
    EXPECT_EQ(qobject_cast<QGroupBox*>(tlog->parentWidget())->title(), "923-A,B");
    EXPECT_TRUE(pages->widget(7)->isAncestorOf(tlog));
}

// Every choice of every list either comes back from the register as chosen or is refused at
// the post: a catalogue text or value out of step with the record, or a pair of options the
// register keeps in one code, would otherwise change what the user chose.
TEST_F(Sharp600SystemScreensTest, EveryChoiceOfEveryOptionListComesBackOrIsRefused)
{
    tEcrPrgSharp600SrvParameters options;
    auto table = tableOf(options, {"BroadcastComm"}, {});
    table->open();
    options.InsertDefaults(*table);
    table->first();
    const RecordRow defaults = options.ReadRow(*table);
    auto screen = show<TfrmSharp600SrvParameters, tEcrPrgSharp600SrvParameters>();
    QStringList refused;
    for (kit::DbComboBox* list : screen->findChildren<kit::DbComboBox*>())
        for (int i = 0; i < list->count(); ++i) {
            const QString field = list->dataField();
            SCOPED_TRACE((field + " " + list->itemText(i)).toStdString());
            RecordRow row = defaults;
            row.setValue(field, field == "SplitPricing" ? QVariant(list->itemData(i).toString() == "True") : list->itemData(i));
            if (!options.CheckRow(row).isEmpty()) {
                refused << field + " " + list->itemText(i);
                continue;
            }
            const RecordRow back = sentAndReceived(options, row);
            EXPECT_EQ(back.value(field).toString(), row.value(field).toString());
        }
    // the default tax methods (4 add on, 3 on base) keep tax 1 and 2 on base, and "on tax" is
    // not offered; tax 3 on tax keeps them on tax (the screen moves them there, below)
    refused.sort();
    EXPECT_EQ(refused, (QStringList{"Tax3Method Tax on Tax (PST)"}));
}

// Each tax method the screen offers, chosen as the user chooses it, posts and comes back from
// the register as chosen: the lists offer what the one tax-method code carries, and a choice
// of tax 4's or tax 3's method moves the others to what the code keeps.
TEST_F(Sharp600SystemScreensTest, EveryTaxMethodTheScreenOffersPostsAndComesBack)
{
    tEcrPrgSharp600SrvParameters options;
    auto screen = show<TfrmSharp600SrvParameters, tEcrPrgSharp600SrvParameters>();
    auto* tax4 = controlOf<kit::DbComboBox>(*screen, "Tax4Method");
    auto* tax3 = controlOf<kit::DbComboBox>(*screen, "Tax3Method");
    auto* tax12 = controlOf<kit::DbComboBox>(*screen, "Tax1_2Method");
    const auto choose = [](kit::DbComboBox* list, int i) {
        list->setCurrentIndex(i);
        emit list->activated(i);
    };
    kit::DataTable& table = screen->tblToUse;
    QStringList posted;
    for (int a = 0; a < tax4->count(); ++a)
        for (int b = 0;; ++b) {
            choose(tax4, a);
            if (b >= tax3->count())
                break;
            choose(tax3, b);
            for (int c = 0; c < tax12->count(); ++c) {
                choose(tax12, c);
                const QString chosen = tax4->currentText() + " / " + tax3->currentText() + " / " + tax12->currentText();
                SCOPED_TRACE(chosen.toStdString());
                ASSERT_NO_THROW(table.post());
                const RecordRow row = options.ReadRow(table.table());
                const RecordRow back = sentAndReceived(options, row);
                for (const char* field : {"Tax4Method", "Tax3Method", "Tax1_2Method"})
                    EXPECT_EQ(back.value(field).toInt(), row.value(field).toInt()) << field;
                posted << chosen;
            }
        }
    EXPECT_EQ(posted, (QStringList{"VAT / VAT / Tax on Tax", "VAT / VAT / Tax on Base", "VAT / Tax on Tax (PST) / Tax on Tax",
                                   "VAT / Tax on Base (PST) / Tax on Base", "Add On Tax / VAT / Tax on Tax",
                                   "Add On Tax / VAT / Tax on Base", "Add On Tax / Tax on Tax (PST) / Tax on Tax",
                                   "Add On Tax / Tax on Base (PST) / Tax on Base", "Add On Tax / Add on Tax / Tax on Tax",
                                   "Add On Tax / Add on Tax / Tax on Base"}));

    // back to VAT with "Add on Tax" chosen for tax 3: the register keeps it as tax on base
    choose(tax3, tax3->findText("Add on Tax"));
    choose(tax4, tax4->findText("VAT"));
    EXPECT_EQ(tax3->currentText(), "Tax on Base (PST)");
    EXPECT_EQ(tax12->items(), QStringList{"Tax on Base\t1"});
    EXPECT_NO_THROW(table.post());
}

TEST_F(Sharp600SystemScreensTest, OptionsScreenShowsTheModelsDefaultsAndKeepsWhatItDoesNotShow)
{
    {
        auto screen = show<TfrmSharp600SrvParameters, tEcrPrgSharp600SrvParameters>();
        EXPECT_EQ(controlOf<kit::DbComboBox>(*screen, "LCDFormat")->currentText(), "CHECK OUT mode");
        EXPECT_EQ(controlOf<kit::DbComboBox>(*screen, "FoodStamp")->currentText(), "FS Forgiveness");
        EXPECT_EQ(controlOf<kit::DbComboBox>(*screen, "IRBaudRate")->currentText(), "115200");
    }
    auto screen = show<TfrmSharp600SrvParameters, tEcrPrgSharp700SrvParameters>();
    EXPECT_TRUE(screen->tblToUse.tableName().contains("tEcrPrgSharp700SrvParameters"));
    EXPECT_EQ(controlOf<kit::DbComboBox>(*screen, "LCDFormat")->currentText(), "GLU mode");
    EXPECT_EQ(controlOf<kit::DbComboBox>(*screen, "FoodStamp")->currentText(), "No Food Stamps");

    // a received code no choice means (IRBaudRate code 1 reads -1): an empty list; BroadcastComm
    // (the PC's own) stays as it is through the screen's posts
    kit::DataTable& table = screen->tblToUse;
    table.edit();
    table.setValue("IRBaudRate", -1);
    table.setValue("BroadcastComm", 1);
    table.post();
    screen.reset();
    screen = show<TfrmSharp600SrvParameters, tEcrPrgSharp700SrvParameters>();
    auto* baud = controlOf<kit::DbComboBox>(*screen, "IRBaudRate");
    EXPECT_EQ(baud->currentIndex(), -1);
    EXPECT_EQ(screen->tblToUse.recordCount(), 1);
    baud->setCurrentIndex(baud->findText("9600"));
    emit baud->activated(baud->currentIndex());
    auto* split = controlOf<kit::DbComboBox>(*screen, "SplitPricing");
    split->setCurrentIndex(split->findText("Package"));
    emit split->activated(split->currentIndex());
    auto* tlog = controlOf<kit::DbSpinEdit>(*screen, "RecordNumTLog");
    tlog->setValue(150);   // above the range: held at 99
    emit tlog->editingFinished();
    screen->tblToUse.post();
    EXPECT_EQ(rowsOf(*CurrentEcrPrg, {"IRBaudRate", "SplitPricing", "RecordNumTLog", "BroadcastComm"}),
              (Rows{{2, true, 99, 1}}));
}

TEST_F(Sharp600SystemScreensTest, TheGluListPointsTheEditAtACodeAndCodesStayHidden)
{
    tEcrPrgSharp600Server server;
    tableOf(server, {"CashierNumber", "Name", "Code", "Drawer", "GLU1", "GLU7"}, {{5, "EVE", 4321, 1, 11, 77}});
    auto screen = show<TfrmEcrPrgSharp600Server, tEcrPrgSharp700Server>();
    screen.reset();
    screen = show<TfrmEcrPrgSharp600Server, tEcrPrgSharp600Server>();
    EXPECT_EQ(screen->lstGLU->count(), 50);
    EXPECT_EQ(screen->lstGLU->item(6)->text(), "GLU 7");
    EXPECT_EQ(screen->edtGLU->dataField(), "GLU1");
    screen->lstGLU->setCurrentRow(6);
    EXPECT_EQ(screen->edtGLU->dataField(), "GLU7");
    EXPECT_EQ(screen->edtGLU->text(), "77");
    EXPECT_EQ(screen->edtCashierCode->echoMode(), QLineEdit::Password);
    screen->btnShowCodes->click();
    EXPECT_EQ(screen->edtCashierCode->echoMode(), QLineEdit::Normal);

    // a new server: drawer 1, no code; a drawer of 12 is refused at the post
    screen->tblToUse.append();
    EXPECT_EQ(screen->tblToUse.value("Drawer"), 1);
    EXPECT_EQ(screen->tblToUse.value("Code"), 0);
    screen->tblToUse.setValue("CashierNumber", 6);
    screen->tblToUse.setValue("Drawer", 12);
    EXPECT_THROW(screen->tblToUse.post(), platform::TableError);
    screen->tblToUse.cancel();
    EXPECT_EQ(rowsOf(server, {"CashierNumber"}), (Rows{{5}}));
}

// The GLU box as a user works it: it shows GLU 1 from the start and is named by the code the
// list stands on. "10000" typed for GLU 2 is refused as the box is left for the list, naming
// "GLU 2" and the register's four digits; the list stays on GLU 2 with the box holding what was
// typed, nothing stored. A code the register takes is stored in GLU 2 as GLU 3 is chosen.
TEST_F(Sharp600SystemScreensTest, AGluCodeIsTakenOrRefusedAsTheListMovesOnNamingTheCodeShown)
{
    tEcrPrgSharp600Server server;
    tableOf(server, {"CashierNumber", "Name", "Code", "Drawer", "GLU1", "GLU2", "GLU3"}, {{5, "EVE", 4321, 1, 11, 22, 33}});
    auto screen = show<TfrmEcrPrgSharp600Server, tEcrPrgSharp600Server>();
    kit::testing::boxesTakeTheFocus(box->dialogs);
    platform::testing::userActivate(screen.get());
    EXPECT_EQ(screen->edtGLU->dataField(), "GLU1");
    EXPECT_EQ(screen->edtGLU->text(), "11");
    const auto choose = [&](int row) {
        QListWidget* list = screen->lstGLU;
        list->scrollToItem(list->item(row));
        platform::testing::userClick(list->viewport(), list->visualItemRect(list->item(row)).center());
    };
    choose(1);
    EXPECT_EQ(screen->edtGLU->text(), "22");
    kit::testing::TypeOver(screen->edtGLU, "10000");
    box->dialogs.messages.clear();
    choose(2);
    EXPECT_EQ(box->dialogs.messageTexts(), QStringList{R"("GLU 2": "10000" is above 9999, the most the register takes)"});
    EXPECT_EQ(screen->lstGLU->currentRow(), 1) << "the list stays on the code refused";
    EXPECT_EQ(screen->edtGLU->dataField(), "GLU2");
    EXPECT_EQ(screen->edtGLU->text(), "10000") << "kept to mend";
    EXPECT_EQ(rowsOf(server, {"GLU2", "GLU3"}), (Rows{{22, 33}})) << "nothing stored";

    kit::testing::TypeOver(screen->edtGLU, "1234");
    box->dialogs.messages.clear();
    choose(2);
    EXPECT_EQ(box->dialogs.messageTexts(), QStringList{});
    EXPECT_EQ(screen->edtGLU->dataField(), "GLU3");
    EXPECT_EQ(screen->edtGLU->text(), "33");
    platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Post));
    EXPECT_EQ(rowsOf(server, {"GLU2", "GLU3"}), (Rows{{1234, 33}}));
}

// A secret code typed into the server's box, or its grid cell, that the register cannot hold is
// refused without showing what was typed.
TEST_F(Sharp600SystemScreensTest, ASecretCodeRefusedIsNotShown)
{
    tEcrPrgSharp600Server server;
    tableOf(server, {"CashierNumber", "Name", "Code", "Drawer"}, {{5, "EVE", 4321, 1}});
    auto screen = show<TfrmEcrPrgSharp600Server, tEcrPrgSharp600Server>();
    kit::testing::boxesTakeTheFocus(box->dialogs);
    platform::testing::userActivate(screen.get());
    box->dialogs.messages.clear();
    kit::testing::TypeOver(screen->edtCashierCode, "98765");
    platform::testing::userKeyClick(screen->edtCashierCode, Qt::Key_Tab);
    EXPECT_EQ(box->dialogs.messageTexts(),
              QStringList{R"("Secret Code": the value entered is above 9999, the most the register takes)"});
    platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Cancel));

    box->dialogs.messages.clear();
    kit::DbGrid* grid = screen->grdData;
    const int column = grid->tableModel()->columnOf("Code");
    kit::testing::TypeIntoCell(grid, grid->model()->index(0, column), "98765");
    platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(box->dialogs.messageTexts().size(), 1);
    EXPECT_FALSE(box->dialogs.messageTexts().first().contains("98765")) << box->dialogs.messageTexts().first().toStdString();
    EXPECT_TRUE(box->dialogs.messageTexts().first().contains("the value entered")) << box->dialogs.messageTexts().first().toStdString();
    EXPECT_EQ(rowsOf(server, {"Code"}), (Rows{{4321}}));
}

TEST_F(Sharp600SystemScreensTest, NewTotalsAndCountersScreensShowARowOfZeros)
{
    auto gt = show<TfrmEcrPrgSharp600ConsolidatedGT, tEcrPrgSharp700ConsolidatedGT>();
    EXPECT_EQ(gt->tblToUse.recordCount(), 1);
    EXPECT_EQ(gt->edtBalanceGT->text().toDouble(), 0.0);
    EXPECT_TRUE(gt->edtTrainGT->isReadOnly());
    gt.reset();
    auto z = show<TfrmEcrPrgSharp600CurrentZ, tEcrPrgSharp600CurrentZ>();
    EXPECT_EQ(z->tblToUse.recordCount(), 1);
    auto* dept = controlOf<kit::DbEdit>(*z, "DeptZ2");
    ASSERT_NE(dept, nullptr);
    EXPECT_EQ(dept->text(), "0");
    EXPECT_EQ(controlOf<kit::DbEdit>(*z, "TransZ1"), z->edtGeneralZ1);
    z.reset();
    {
        // the register's clock saved at 08:15:30 by the PC's: that time is shown, not the PC's now
        tEcrPrgSharp600DateTime saved;
        tableOf(saved, {"registerDate", "registerTime", "ComputerTime", "sendCurrent"},
                {{QDate(2026, 3, 14), QTime(9, 5), QTime(8, 15, 30), 1}});
    }
    auto clock = show<TfrmEcrPrgSharp600DateTime, tEcrPrgSharp600DateTime>();
    EXPECT_EQ(clock->dtpComputerTime->time(), QTime(8, 15, 30));
    EXPECT_FALSE(clock->dtpComputerTime->isEnabled());
    clock->cbxSendCurrentChange();   // the PC's clock is shown again: the saved time stays
    EXPECT_EQ(clock->dtpComputerTime->time(), QTime(8, 15, 30));
    EXPECT_EQ(rowsOf(*CurrentEcrPrg, {"sendCurrent"}), (Rows{{1}}));
    clock->tblToUse.edit();
    clock->tblToUse.setValue("sendCurrent", 2);
    clock->tblToUse.setValue("registerDate", QDate(2100, 1, 1));
    EXPECT_THROW(clock->tblToUse.post(), platform::TableError);
    clock->tblToUse.cancel();
}

// A register's clock never saved: the screen's own row, and a row of the file's defaults, show
// the PC's time beside its date, never midnight.
TEST_F(Sharp600SystemScreensTest, TheDateTimeScreenShowsThePcsTimeOfARowMadeOnThePc)
{
    for (const bool defaults : {false, true}) {
        SCOPED_TRACE(defaults ? "the file's default row" : "the screen's row of an empty table");
        tEcrPrgSharp600DateTime file;
        auto table = tableOf(file, {"sendCurrent"}, {});   // empty
        if (defaults) {
            table->open();
            table->append();
            file.InsertDefaults(*table);
            table->post();
        }
        table.reset();
        const QTime before = QTime::currentTime();
        auto clock = show<TfrmEcrPrgSharp600DateTime, tEcrPrgSharp600DateTime>();
        const QTime after = QTime::currentTime();
        const QTime pcTime = clock->dtpComputerTime->time();
        EXPECT_TRUE(pcTime >= QTime(before.hour(), before.minute(), before.second()) && pcTime <= after)
            << pcTime.toString().toStdString() << " between " << before.toString().toStdString() << " and "
            << after.toString().toStdString();
        EXPECT_EQ(clock->dtpComputerDate->date(), QDate::currentDate());
        EXPECT_EQ(clock->tblToUse.recordCount(), 1);
        clock.reset();
    }
}

// An export or an import closes and opens the table: the break grid is not rewritten meanwhile
// and shows the row's breaks as they are afterwards (an import's new ones).
TEST_F(Sharp600SystemScreensTest, TheTaxScreensBreakGridOutlivesAnExportAndAnImport)
{
    tEcrPrgSharp600TaxTable tax;
    tableOf(tax, {"Number", "Type", "Cycle", "LowerLimit", "InitialTax", "BreakPoint1", "BreakPoint2"},
            {{1, 2, 1.0, 0.1, 0.05, 0.21, 0.35}, {2, 0, 0.0, 0.0, 0.0, 0.0, 0.0}, {3, 0, 0.0, 0.0, 0.0, 0.0, 0.0},
             {4, 0, 0.0, 0.0, 0.0, 0.0, 0.0}});
    auto screen = show<TfrmEcrPrgSharp600TaxTable, tEcrPrgSharp600TaxTable>();
    EXPECT_EQ(screen->windowTitle(), "Sharp 600 Tax Table");
    const auto cell = [&screen](int row, int column) { return screen->grdBreaks->item(row - 1, column)->text(); };
    ASSERT_EQ(screen->grdBreaks->rowCount(), 72);
    EXPECT_EQ(cell(2, 1), "$0.35");
    EXPECT_EQ(cell(2, 0), "$0.07");
    screen->btnExportClick();
    EXPECT_EQ(box->transfer.calls.size(), 1);
    EXPECT_EQ(cell(2, 1), "$0.35");
    EXPECT_EQ(cell(2, 0), "$0.07");

    box->transfer.during = [this, &tax] {
        platform::Table table(dataFolder(), tax.GetTableName());
        table.open();
        table.first();
        table.edit();
        table.setValue("BreakPoint2", 0.4);
        table.setValue("BreakPoint3", 0.6);
        table.post();
    };
    screen->btnImportClick();
    EXPECT_EQ(cell(2, 1), "$0.40");
    EXPECT_EQ(cell(3, 1), "$0.60");
    EXPECT_EQ(cell(3, 0), "$0.08");
}

// The Sharp 600's tax screen is the Sharp 410's: a break left for another cell (by Tab and
// Right among the ways) is taken or refused before the move, and Esc gives the breaks back.
TEST_F(Sharp600SystemScreensTest, ABreakLeftForAnotherCellIsTakenOrRefusedFirst)
{
    tEcrPrgSharp600TaxTable tax;
    const auto showTax = [&]() -> std::unique_ptr<TfrmEcrPrgSharp410TaxTable> {
        tableOf(tax, {"Number", "Type", "Cycle", "LowerLimit", "InitialTax", "BreakPoint1", "BreakPoint2", "BreakPoint3", "BreakPoint4"},
                {{1, 1, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}, {2, 2, 0.25, 0.10, 0.05, 0.12, 0.37, 0.50, 0.70},
                 {3, 0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}, {4, 0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}});
        return show<TfrmEcrPrgSharp600TaxTable, tEcrPrgSharp600TaxTable>();
    };
    sharptaxtesting::ExpectABreakLeftForAnotherCellTakenOrRefusedFirst(showTax, box->dialogs, dataFolder());
}

// The Maintain page of either model opens these files' screens by the model's indexes (the
// Sharp 700's one lower from "Date Time" on).
TEST_F(Sharp600SystemScreensTest, BothModelsOpenTheseScreensByTheirIndexes)
{
    RegisterSharpFamily();
    RegisterSharp600Family();
    RegisterSharp600Screens();
    const struct {
        int index600;
        const char* screen;
    } cases[] = {
        {5, "TfrmEcrPrgSharp600ConsolidatedGT"}, {7, "TfrmEcrPrgSharp600CurrentGT"}, {10, "TfrmEcrPrgSharp600DateTime"},
        {38, "TfrmEcrPrgSharp600Server"},        {39, "TfrmSharp600SrvParameters"},   {42, "TfrmEcrPrgSharp600TaxTable"},
        {44, "TfrmEcrPrgSharp600CurrentZ"},
    };
    for (const int model : {2, 3}) {
        std::unique_ptr<tEcr> ecr = tMachine::CreateRegisterObject(kSharpMfg, model, true, 0);
        ASSERT_NE(ecr, nullptr);
        const ProgramScreenRegistry::Maker open = ProgramScreenModels().find(ecr->ClassName());
        ASSERT_TRUE(open);
        for (const auto& c : cases) {
            const int index = model == 3 && c.index600 >= 10 ? c.index600 - 1 : c.index600;
            SCOPED_TRACE(index);
            CurrentEcrPrg = ecr->CreateProgram(index);
            ASSERT_NE(CurrentEcrPrg, nullptr);
            EXPECT_EQ(CurrentEcrPrg->ClassName().contains("700"), model == 3);
            const std::unique_ptr<QWidget> screen(open(nullptr, *ecr, index, *CurrentEcrPrg));
            ASSERT_NE(screen, nullptr);
            EXPECT_STREQ(screen->metaObject()->className(), c.screen);
        }
    }
}

} // namespace
