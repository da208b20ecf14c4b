/*
 * Checks the report options dialog against stub reports, from the choices it offers to what it
 * stores and hands back. A test builds an OptionsReport whose bit mask decides which groups
 * appear, lets run() drive the modal dialog through a queued answer, and reads the outcome from
 * the report, the returned RptOptions or a second dialog. Reopened dialogs depend on the program
 * ini file, where a confirmed dialog leaves its choices under the report's class name. Answers
 * have to be queued before Execute, which returns only when the dialog has ended.
 */
#include "shell/polling/tfrmecrrptopt.h"

#include "engine/ecrrpt.h"
#include "engine/testing/familytablesbed.h"
#include "platform/ini/inifile.h"
#include "shell/kit/dbdatetimeedits.h"
#include "shell/polling/optiongroup.h"
#include "platform/testing/userinput.h"
#include "shell/maint/testing/typedboxes.h"
#include <QRadioButton>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QApplication>
#include <QTest>

namespace {

using namespace RptOptBit;

// Turns bit numbers into a mask: bits({0, 3}) gives 1 | 8 = 9. Each number has to stay below 32,
// the width of the shifted value, and a number given twice changes nothing.
constexpr quint32 bits(std::initializer_list<unsigned> list)
{
    quint32 mask = 0;
    for (const unsigned b : list)
        mask |= 1u << b;
    return mask;
}

// A report with class name, title and option mask set by the test. The class name is also the ini
// section of the stored choices, so two objects with the same name share them and tests that must
// not meet need different names.
class OptionsReport final : public tEcrRpt {
public:
    OptionsReport(QString cls, QString name, quint32 mask) : m_class(std::move(cls)), m_name(std::move(name)), m_mask(mask)
    {
        MachineId = QStringLiteral("REG1");
    }
    QString ClassName() const override { return m_class; }
    QString GetReportName() const override { return m_name; }
    quint32 GetReportOptions() const override { return m_mask; }

private:
    QString m_class, m_name;
    quint32 m_mask;
};

QList<bool> checks(const QListWidget* list)
{
    QList<bool> result;
    for (int i = 0; i < list->count(); ++i)
        result << (list->item(i)->checkState() == Qt::Checked);
    return result;
}

void check(QListWidget* list, int row, bool on)
{
    list->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

class RptOptDialogTest : public FamilyTablesBed {
protected:
    // Runs the dialog as the pending queue or calendar does; `fill` plays the user.
    std::optional<RptOptions> run(tEcrRpt& rpt, const std::function<void(TfrmEcrRptOpt&)>& fill, int flag = 0)
    {
        // The answer is only queued here and runs once Execute shows the dialog. The cast to a
        // reference throws std::bad_cast if some other dialog turns up, so a wrong one cannot pass
        // unnoticed.
        dialogs.answerDialog([fill](QDialog& d) {
            auto& dialog = dynamic_cast<TfrmEcrRptOpt&>(d);
            fill(dialog);
            // `fill` normally leaves the dialog open for this line. A test of a refusal calls
            // accept() itself, checks that the dialog is still unconfirmed, mends the input and
            // leaves the second attempt to this one.
            dialog.accept();
            return dialog.result();
        });
        return TfrmEcrRptOpt::Execute(nullptr, flag, rpt);
    }
};

}  // namespace

TEST_F(RptOptDialogTest, OptionsAreStoredAndReadBackPerReport)
{
    const quint32 mask = bits({AreaDaily, AreaPtd, AreaMonthly, PrintNone, PrintJournal, RegisterRange, ModeRead, ModeReset,
                               Retrieve, Custom, ZOptions});
    OptionsReport dept("tEcrRptTestDept", "Department", mask);
    const auto confirmed = run(dept, [](TfrmEcrRptOpt& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Report Options - Department"));
        d.rgpMode->choose(1);
        d.rgpArea->choose(2);
        d.rgpPrint->choose(1);        // "Print Report on Journal"
        d.speFromReg->setValue(3);
        d.speToReg->setValue(32);
        d.rgpRetrieve->choose(0);
        d.rgpCustom->choose(1);
        // isHidden() tells whether the dialog itself hid the group. isVisible() would be false for
        // every group of a dialog that is built but not shown, as the ones constructed further
        // down are.
        EXPECT_FALSE(d.grpRange->isHidden());
        d.edtFromRange->setText("100");
        d.edtToRange->setText("250");
        d.rgpZOptions->choose(1);
    });
    ASSERT_TRUE(confirmed);
    namespace opt = ReportOption;
    EXPECT_EQ(dept.GetOption(opt::Mode), 1);
    EXPECT_EQ(dept.GetOption(opt::AreaToPoll), 2);
    // The stored number is the choice's own, not its position: item 1 of the two print choices
    // offered is stored as 2, and the reopened dialog turns 2 back into item 1.
    EXPECT_EQ(dept.GetOption(opt::PrintType), 2);
    EXPECT_EQ(dept.GetOption(opt::FromRegister), 3);
    EXPECT_EQ(dept.GetOption(opt::ToRegister), 32);
    EXPECT_EQ(dept.GetOption(opt::RetrievalType), 0);
    EXPECT_EQ(dept.GetOption(opt::CustomType), 1);
    EXPECT_EQ(dept.GetRangeValue(0), 100);
    EXPECT_EQ(dept.GetRangeValue(1), 250);
    EXPECT_EQ(dept.GetOption(opt::ZOptionsType), 1);
    // Floating is not in the mask, so the user was never asked. The report then holds 1, while 0
    // means that floating was chosen, as the cashier test shows.
    EXPECT_EQ(dept.GetOption(opt::Floating), 1);

    // Another report starts from its own (default) choices ...
    OptionsReport plu("tEcrRptTestPlu", "PLU", mask);
    TfrmEcrRptOpt other(nullptr, 0, plu);
    EXPECT_EQ(other.rgpMode->itemIndex(), 0);
    EXPECT_EQ(other.rgpRetrieve->itemIndex(), 1);
    EXPECT_TRUE(other.grpRange->isHidden());

    // ... and the first one from what was confirmed for it, the highest register included.
    OptionsReport again("tEcrRptTestDept", "Department", mask);
    // A new report object with the same class name, so the choices can only come from what was
    // stored and not from the fields of `dept`.
    TfrmEcrRptOpt reopened(nullptr, 0, again);
    EXPECT_EQ(reopened.rgpMode->itemIndex(), 1);
    EXPECT_EQ(reopened.rgpArea->itemIndex(), 2);
    EXPECT_EQ(reopened.rgpPrint->itemIndex(), 1);
    EXPECT_EQ(reopened.speFromReg->value(), 3);
    EXPECT_EQ(reopened.speToReg->value(), 32);
    EXPECT_EQ(reopened.rgpRetrieve->itemIndex(), 0);
    EXPECT_EQ(reopened.rgpCustom->itemIndex(), 1);
    EXPECT_FALSE(reopened.grpRange->isHidden());
    EXPECT_EQ(reopened.edtToRange->text(), QStringLiteral("250"));
    EXPECT_EQ(reopened.rgpZOptions->itemIndex(), 1);
}

TEST_F(RptOptDialogTest, AResetOnlyReportStoresModeOneAndGetsItBack)
{
    // With ModeReset alone the group has one entry, at position 0, yet Mode has to be stored as 1.
    // Storing the position would turn a reset into the read that 0 stands for.
    OptionsReport z("tEcrRptTestZ", "Z only", bits({ModeReset}));
    ASSERT_TRUE(run(z, [](TfrmEcrRptOpt& d) {
        EXPECT_EQ(d.rgpMode->items(), QStringList{"Reset Reports (Z)"});
        EXPECT_EQ(d.rgpMode->itemIndex(), 0);
    }));
    EXPECT_EQ(z.GetOption(ReportOption::Mode), 1);
    EXPECT_EQ(platform::IniFile(programIniPath()).readString("tEcrRptTestZ", "Mode"), QStringLiteral("1"));
    TfrmEcrRptOpt reopened(nullptr, 0, z);
    EXPECT_EQ(reopened.rgpMode->itemIndex(), 0);
}

TEST_F(RptOptDialogTest, Sam4sRegisterRangeFollowsTheMachinesTable)
{
    // Two steps lead to the range: the program row of REG1 names table 55, and that table's one
    // record holds the first and last register, 2 and 8.
    addPrgRow("REG1", "S Mode Option", "55");
    addTable("55", "tEcrPrgSam4s7000SModeOption", {{"FirstREG", FieldType::Integer}, {"LastREG", FieldType::Integer}},
             {{{"FirstREG", 2}, {"LastREG", 8}}});
    const struct {
        int storedFrom, storedTo;
        int from, to;
    } cases[] = {{8, 8, 8, 8}, {2, 5, 2, 5}, {9, 1, 2, 2}};   // outside the range: the edits keep their start
    // The first case checks the upper end and the second the lower. In the last, 9 is above 8 and
    // 1 below 2, so neither is taken and both boxes stay at 2; the 9 is not pulled down to 8.
    for (const auto& c : cases) {
        {
            platform::IniFile ini(programIniPath());
            ini.writeInteger("tEcrRptSam4s7000Daily", "FromReg", c.storedFrom);
            ini.writeInteger("tEcrRptSam4s7000Daily", "ToReg", c.storedTo);
            ini.save();
        }
        OptionsReport daily("tEcrRptSam4s7000Daily", "Daily", bits({RegisterRange}));
        TfrmEcrRptOpt d(nullptr, 0, daily);
        EXPECT_EQ(d.speFromReg->minimum(), 2);
        EXPECT_EQ(d.speFromReg->maximum(), 8);
        EXPECT_EQ(d.speFromReg->value(), c.from) << c.storedFrom;
        EXPECT_EQ(d.speToReg->value(), c.to) << c.storedTo;
    }
    OptionsReport elsewhere("tEcrRptSam4s7000Daily", "Daily", bits({RegisterRange}));
    elsewhere.MachineId = "REG2";   // no S Mode Option table
    TfrmEcrRptOpt d(nullptr, 0, elsewhere);
    EXPECT_EQ(d.speToReg->maximum(), 1);
}

// "Register Range" of a Sam4s whose S Mode Option table is missing runs from 1 to 1: 99 typed
// and Enter (the dialog's OK) leave 99 shown, whole, and are refused once, naming the group; the
// poll is set up only once the user mends it, never with another number in its place.
TEST_F(RptOptDialogTest, ARegisterTypedPastTheRangeStaysShownAndIsRefusedOnceOnEnter)
{
    OptionsReport daily("tEcrRptSam4s7000Daily", "Daily", bits({RegisterRange}));
    daily.MachineId = "REG2";
    // Selecting all first makes the keys replace the old number: "1" typed after a refused "99"
    // must give 1, not 991. Return then reaches the dialog's OK, so each call is also an attempt
    // to confirm.
    const auto type = [](kit::DbSpinEdit* spin, const char* keys) {
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, keys);
        QTest::keyClick(spin, Qt::Key_Return);
    };
    // Execute is answered directly and not through run(), whose closing accept() would hide
    // whether Enter alone had confirmed the dialog.
    dialogs.answerDialog([&](QDialog& d) {
        auto& dialog = dynamic_cast<TfrmEcrRptOpt&>(d);
        dialog.show();
        // hasFocus() is true only in the active window, and nobody activates one during a test
        // run.
        QApplication::setActiveWindow(&dialog);
        EXPECT_EQ(dialog.speToReg->maximum(), 1);
        type(dialog.speToReg, "99");
        // The list is compared whole, so a second message for the same Enter, say one from the box
        // and one from OK, would fail here.
        EXPECT_EQ(dialogs.messageTexts(), QStringList{R"("Register Range": "99" is above 1, the most the box takes)"});
        EXPECT_FALSE(dialog.confirmed());
        EXPECT_EQ(dialog.speToReg->text(), "99");
        // both boxes show such a number whole (the box's own text area: inside its margins)
        for (const kit::DbSpinEdit* spin : {dialog.speFromReg, dialog.speToReg}) {
            const QLineEdit* line = spin->findChild<QLineEdit*>();
            EXPECT_GE(line->width() - 4, line->fontMetrics().horizontalAdvance(QStringLiteral("99")))
                << "a box " << line->width() << " wide";
        }
        EXPECT_TRUE(dialog.speToReg->hasFocus());
        type(dialog.speToReg, "1");
        EXPECT_TRUE(dialog.confirmed());
        return dialog.result();
    });
    const std::optional<RptOptions> chosen = TfrmEcrRptOpt::Execute(nullptr, 0, daily);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->toRegister, 1);
    EXPECT_EQ(dialogs.messageTexts().size(), 1) << dialogs.messageTexts().join('|').toStdString();
}

TEST_F(RptOptDialogTest, FloatingCashiersConsolidateOnlyTheMaster)
{
    OptionsReport cashier("tEcrRptTestCashier", "Cashier", bits({RegisterType, Consolidate, Floating}));
    ASSERT_TRUE(run(cashier, [](TfrmEcrRptOpt& d) {
        d.rgpRegType->choose(1);   // IRC
        // Rows 1 and 2 are registers 2 and 3. They are checked before floating is chosen, so that
        // the flags below show whether they are dropped.
        check(d.lstRegisters, 1, true);
        check(d.lstRegisters, 2, true);
        d.rgpFloating->choose(0);
        EXPECT_FALSE(d.pnlFloat->isHidden());
        EXPECT_TRUE(d.pnlConsolidation->isHidden());
        check(d.lstCashiers, 4, true);
    }));
    EXPECT_EQ(cashier.GetOption(ReportOption::Floating), 0);
    // The flags count from 1 and the list rows from 0, so cashier row 4 is flag 5. With floating
    // chosen, the checks on registers 2 and 3 are not passed on and only flag 1, the master, is
    // set.
    EXPECT_EQ(cashier.GetConsolidateFlag(1), 1);
    EXPECT_EQ(cashier.GetConsolidateFlag(2), 0);
    EXPECT_EQ(cashier.GetConsolidateFlag(3), 0);
    EXPECT_EQ(cashier.GetFloatingFlag(5), 1);
    EXPECT_EQ(cashier.GetFloatingFlag(1), 0);

    TfrmEcrRptOpt reopened(nullptr, 0, cashier);
    EXPECT_EQ(reopened.rgpFloating->itemIndex(), 0);
    EXPECT_FALSE(reopened.pnlFloat->isHidden());
    EXPECT_EQ(reopened.lstCashiers->item(4)->checkState(), Qt::Checked);
}

TEST_F(RptOptDialogTest, SharpInlineMasterListsItsRegisters)
{
    addSharpInlineMaster("REG1");
    const quint32 mask = bits({Consolidate});

    OptionsReport plu("tEcrRptSharp600Plu", "PLU/UPC", mask);
    TfrmEcrRptOpt pluDialog(nullptr, 0, plu);
    EXPECT_EQ(pluDialog.grpConsolidate->title(), QStringLiteral(" Register(s) to Poll "));
    // For this report the dialog makes the choice itself: row 1 is checked and the list disabled,
    // so the user cannot change it.
    EXPECT_EQ(checks(pluDialog.lstRegisters), (QList<bool>{false, true, false, false, false}));
    EXPECT_FALSE(pluDialog.lstRegisters->isEnabled());

    OptionsReport cashier("tEcrRptSharp600Cashier", "Cashier", mask);
    const auto confirmed = run(cashier, [](TfrmEcrRptOpt& d) {
        QListWidget* list = d.lstRegisters;
        ASSERT_EQ(list->count(), 5);
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("Master as standalone (11)"));
        // Rows 3 and 4 are checked first to give row 0 something to clear. Unchecking row 0 then
        // leaves nothing chosen, which the refusal needs.
        check(list, 3, true);
        check(list, 4, true);
        check(list, 0, true);   // "Master as standalone" leaves only itself
        EXPECT_EQ(checks(list), (QList<bool>{true, false, false, false, false}));
        check(list, 0, false);
        d.accept();             // nothing chosen: refused, the dialog stays
        EXPECT_FALSE(d.confirmed());
        check(list, 1, true);
    });
    ASSERT_TRUE(confirmed);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{"No Registers have been selected"});
    EXPECT_EQ(cashier.GetConsolidateFlag(1), 0);
    EXPECT_EQ(cashier.GetConsolidateFlag(2), 1);
    EXPECT_EQ(confirmed->registers, (QList<bool>{false, true, false, false, false}));
}

TEST_F(RptOptDialogTest, TecIrcOffersOnlyActiveTerminalsAndNeedsOne)
{
    QList<QPair<QString, FieldType>> fields;
    Row row;
    // Only terminals 1 to 3 are active (n <= 3), so row 2 of the list can be chosen and row 3,
    // terminal 4, cannot.
    for (int n = 1; n <= 16; ++n) {
        fields.append({QStringLiteral("T%1Active").arg(n), FieldType::Boolean});
        row.append({QStringLiteral("T%1Active").arg(n), n <= 3});
    }
    addPrgRow("REG1", "Terminal Connection", "REG1");
    addTable("REG1", "tEcrPrgTEC1595TermConnectTbl", fields, {row});

    OptionsReport dept("tEcrRptTEC1595Dept", "Department", bits({RegisterType, Consolidate, ConsRegisterOnly,
                                                                 ConsConsolidateOnly}));
    const auto confirmed = run(dept, [](TfrmEcrRptOpt& d) {
        d.rgpRegType->choose(1);
        EXPECT_FALSE(d.grpConsolidate->isHidden());
        EXPECT_FALSE(d.rgpConsOpt->isHidden());
        EXPECT_TRUE(d.lstRegisters->item(2)->flags() & Qt::ItemIsEnabled);
        EXPECT_FALSE(d.lstRegisters->item(3)->flags() & Qt::ItemIsEnabled);
        d.accept();
        EXPECT_FALSE(d.confirmed());
        check(d.lstRegisters, 2, true);
        d.rgpConsOpt->choose(1);   // "Consolidate Report Only"
    });
    ASSERT_TRUE(confirmed);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{"No Registers have been selected"});
    EXPECT_EQ(dept.GetOption(ReportOption::RegisterType), 1);
    EXPECT_EQ(dept.GetOption(ReportOption::ConsolidateType), 2);
    EXPECT_EQ(dept.GetConsolidateFlag(3), 1);

    // Back to stand-alone: the list goes and nothing stays checked.
    TfrmEcrRptOpt reopened(nullptr, 0, dept);
    EXPECT_EQ(reopened.rgpConsOpt->itemIndex(), 1);
    EXPECT_EQ(reopened.lstRegisters->item(2)->checkState(), Qt::Checked);
    reopened.rgpRegType->choose(0);
    EXPECT_TRUE(reopened.grpConsolidate->isHidden());
    // Terminal 3 was checked when the dialog opened, so this shows that going back to stand-alone
    // clears the checks and does not just hide them.
    EXPECT_FALSE(checks(reopened.lstRegisters).contains(true));
}

TEST_F(RptOptDialogTest, ARangeThatIsNoNumberKeepsTheDialogOpen)
{
    OptionsReport plu("tEcrRptTestPlu", "PLU", bits({Custom}));
    const auto confirmed = run(plu, [](TfrmEcrRptOpt& d) {
        d.rgpCustom->choose(1);
        // "12x" starts with digits, so a reader that stopped at the first bad character would take
        // it for 12. The whole text has to be a number.
        d.edtFromRange->setText("12x");
        d.accept();
        EXPECT_FALSE(d.confirmed());
        d.edtFromRange->setText("12");
    });
    ASSERT_TRUE(confirmed);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{"\"Range From\": \"12x\" is not a whole number"});
    EXPECT_EQ(plu.GetRangeValue(0), 12);
}

// The range's ends are read as typed, each in its box as it is left: a whole number is kept as
// typed ("+1" is 1, "1234.0" is 1234), anything else refused naming the box and quoting the
// text: "1.5" is no code 2, "1234.5" no 1234, "1e2" no 12. The report polls the range typed.
TEST_F(RptOptDialogTest, TheRangeIsKeptAsTypedOrRefusedNamingItsBox)
{
    using maint::testing::BoxCase;
    OptionsReport plu("tEcrRptTestPlu", "PLU", bits({Custom}));
    // The flag says whether the text is kept. 9223372036854775807 is the largest signed 64-bit
    // number and is kept, one more is refused; a minus sign alone is no reason to refuse.
    const std::vector<BoxCase> cases = maint::testing::MistypedCases(
        {"+1"}, {{"9223372036854775808", false}, {"1234.5", false}, {"-1", true}, {"9223372036854775807", true},
                 {"1234.0", true}});
    const auto confirmed = run(plu, [&](TfrmEcrRptOpt& d) {
        d.show();
        platform::testing::userActivate(&d);
        for (QRadioButton* item : d.rgpCustom->findChildren<QRadioButton*>())
            if (item->text() == "Range")
                platform::testing::userClick(item);
        ASSERT_FALSE(d.grpRange->isHidden());
        maint::testing::ExpectEachKeptOrRefused(dialogs, d.edtFromRange, "Range From", cases);
        maint::testing::ExpectEachKeptOrRefused(dialogs, d.edtToRange, "Range To", cases);
        // The cases leave 1234.0 in the To box. Typing 2 into From makes the two ends differ, so
        // mixing them up would show below.
        maint::testing::TypeAndTab(dialogs, d.edtFromRange, "2");
    });
    ASSERT_TRUE(confirmed);
    EXPECT_EQ(plu.GetRangeValue(0), 2);
    EXPECT_EQ(plu.GetRangeValue(1), 1234);
    EXPECT_EQ(RptOptions::Read("tEcrRptTestPlu").toRange, "1234.0") << "kept as typed";
}

TEST_F(RptOptDialogTest, ExportChoicesComeBackToTheCalendar)
{
    OptionsReport plu("tEcrRptTestPlu", "PLU", 0);
    // The flag decides here, not the mask: 0 hides the export group, and the 1 passed to run()
    // below shows it.
    EXPECT_TRUE(TfrmEcrRptOpt(nullptr, 0, plu).grpExport->isHidden());

    platform::FileDialogResult chosen;
    chosen.accepted = true;
    chosen.files = {"/data/plu.txt"};
    dialogs.answerFile(chosen);
    const auto confirmed = run(
        plu,
        [](TfrmEcrRptOpt& d) {
            EXPECT_FALSE(d.grpExport->isHidden());
            EXPECT_FALSE(d.cbExportFileName->isEnabled());
            d.chkExportToFile->click();
            EXPECT_TRUE(d.cbExportFileName->isEnabled());
            d.cbExportFileName->showPopup();   // its button asks for the file
            d.rgpExportFileOptions->choose(2);
            d.chkPrintReport->setChecked(true);
        },
        1);
    ASSERT_TRUE(confirmed);
    ASSERT_EQ(dialogs.fileDialogs.size(), 1);
    EXPECT_EQ(dialogs.fileDialogs[0].filter, QStringLiteral("Excel File|*.csv|Text File|*.txt"));
    EXPECT_EQ(dialogs.fileDialogs[0].filterIndex, 2);
    EXPECT_TRUE(confirmed->exportToFile);
    EXPECT_TRUE(confirmed->exportAutoPrint);
    EXPECT_EQ(confirmed->exportFileName, QStringLiteral("/data/plu.txt"));
    EXPECT_EQ(confirmed->exportFileOptions, 2);

    // Cancel changes nothing.
    dialogs.answerDialog([](QDialog&) { return int(QDialog::Rejected); });
    // Execute gives back an empty optional on cancel. The file name of the confirmed run is read
    // again to show that the stored choices were not touched.
    EXPECT_FALSE(TfrmEcrRptOpt::Execute(nullptr, 1, plu));
    EXPECT_EQ(RptOptions::Read("tEcrRptTestPlu").exportFileName, QStringLiteral("/data/plu.txt"));
}
