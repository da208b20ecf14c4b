#include "shell/kit/fieldcaption.h"

#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/testing/tablefixture.h"
#include "shell/kit/typedvalue.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace {

// A screen with a labelled edit, a check box, a buddy label, an edit in a table of edits and
// a grid whose titles are long, terse or none: each refusal names what the user sees.
class FieldCaptionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fx.create("Combo", {{"ComboNumber", FieldType::Integer, 0, true},
                            {"KpNumber1", FieldType::Integer},
                            {"ChitReceipt", FieldType::Boolean},
                            {"AmountSubj1", FieldType::Integer},
                            {"Price1", FieldType::Currency},
                            {"TareTable", FieldType::Integer},
                            {"Memo", FieldType::Integer},
                            {"Type", FieldType::Integer},
                            {"Halo", FieldType::Integer},
                            {"FunctionKey05", FieldType::Integer},
                            {"SSN", FieldType::String, 9},
                            {"PosPrct", FieldType::Float},
                            {"NoTaxAmt", FieldType::Currency},
                            {"Pin", FieldType::Integer},
                            {"Stock", FieldType::Integer},
                            {"MinStock", FieldType::Integer}});
        table.setDatabaseName(fx.folder());
        table.setTableName("Combo");
        table.open();

        auto* form = new QFormLayout(&screen);
        auto* kp = bound<kit::DbEdit>("KpNumber1");
        form->addRow(new QLabel("&KP Output 1:", &screen), kp);
        auto* chit = bound<kit::DbCheckBox>("ChitReceipt");
        chit->setText("Chit Receipt");
        form->addRow(chit);
        auto* amount = bound<kit::DbEdit>("AmountSubj1");
        form->addRow(new QLabel("1", &screen), amount);   // one of a row of numbered boxes
        auto* price = bound<kit::DbEdit>("Price1");
        price->setAccessibleName("Level 1 Price");
        form->addRow(price);
        auto* tare = bound<kit::DbEdit>("TareTable");
        auto* buddy = new QLabel("Tare\nTable", &screen);
        buddy->setBuddy(tare);
        form->addRow(tare);
        form->addRow(buddy);

        // a key's options placed by hand, each box beside its label
        auto* panel = new QWidget(&screen);
        panel->setMinimumSize(260, 64);
        form->addRow(panel);
        (new QLabel("Amount Limit", panel))->setGeometry(8, 40, 110, 17);
        auto* halo = bound<kit::DbEdit>("Halo");
        halo->setParent(panel);
        halo->setGeometry(124, 36, 120, 21);
        auto* ssn = bound<kit::DbEdit>("SSN");
        ssn->setEchoMode(QLineEdit::Password);
        form->addRow(new QLabel("SSN", &screen), ssn);

        // a rate beside the sign of its key, as the screen shows it
        form->addRow(new QLabel("%+", &screen), bound<kit::DbEdit>("PosPrct"));
        // an add-on's box the screen hid, with its label, beside the box it shows
        auto* threshold = bound<kit::DbEdit>("NoTaxAmt");
        auto* thresholdLabel = new QLabel("Threshold", &screen);
        form->addRow(thresholdLabel, threshold);
        threshold->hide();
        thresholdLabel->hide();
        form->addRow(new QLabel("Max. Non Tax Amount", &screen), bound<kit::DbEdit>("NoTaxAmt"));
        form->addRow(new QLabel("Unit Stock", &screen), bound<kit::DbEdit>("Stock"));

        auto* grid = new kit::DbGrid(&screen);
        grid->setDataSource(&source);
        grid->setColumns({kit::GridColumn::text("ComboNumber", "Combo Number"), kit::GridColumn::text("AmountSubj1", "1"),
                          kit::GridColumn::text("Memo", "Memo"), kit::GridColumn::text("Type"),
                          kit::GridColumn::text("FunctionKey05", "Key05"), kit::GridColumn::text("NoTaxAmt", "Threshold"),
                          kit::GridColumn::text("MinStock", "Min Stock")});
        form->addRow(grid);
    }

    template <class Control> Control* bound(const QString& field)
    {
        auto* control = new Control(&screen);
        control->setDataSource(&source);
        control->setDataField(field);
        return control;
    }

    kit::testing::TableFixture fx;
    kit::DataTable table;
    kit::DataSource source{&table};
    QWidget screen;
};

TEST_F(FieldCaptionTest, ARefusalNamesTheFieldAsTheScreenShowsIt)
{
    const struct {
        const char* column;
        const char* message;
        const char* shown;
    } cases[] = {
        {"KpNumber1", R"("16" is not within the valid range "0 to 15" for field "KpNumber1")",
         R"("16" is not within the valid range "0 to 15" for field "KP Output 1")"},
        {"ChitReceipt", R"(Field 'ChitReceipt' must have a value)", R"(Field 'Chit Receipt' must have a value)"},
        // a row check names the column bare: the caption is quoted once it has a space
        {"KpNumber1", "KpNumber1 16 is not between 0 and 15", R"("KP Output 1" 16 is not between 0 and 15)"},
        // a caption of no word ("1", beside the edit and over the column) says less than the column
        {"AmountSubj1", "AmountSubj1 256: not between 0 and 255", "AmountSubj1 256: not between 0 and 255"},
        {"Price1", R"("10000" is past the range of field "Price1")", R"("10000" is past the range of field "Level 1 Price")"},
        {"TareTable", R"("-1" is not within the valid range "0 to 9" for field "TareTable")",
         R"("-1" is not within the valid range "0 to 9" for field "Tare Table")"},
        // no control: the grid's title when it says more, else the column
        {"ComboNumber", R"(Field 'ComboNumber' must have a value)", R"(Field 'Combo Number' must have a value)"},
        {"Memo", R"("x" is not a valid value for field "Memo")", R"("x" is not a valid value for field "Memo")"},
        // a word that is a column only in another case, or inside a longer word, is left alone
        {"Type", R"("0" is not a valid Code for a "UPC E" type; KpNumber10 is no column)",
         R"("0" is not a valid Code for a "UPC E" type; KpNumber10 is no column)"},
        // within a quoted text the caption is not quoted again
        {"KpNumber1", R"("KpNumber1 has a maximum 2 digits")", R"("KP Output 1 has a maximum 2 digits")"},
        // a box placed by hand is named by the label beside it
        {"Halo", "Halo: 1000000 is past 6 digits", R"("Amount Limit": 1000000 is past 6 digits)"},
        // a short title is still what the user reads over the column
        {"FunctionKey05", "FunctionKey05: 10000 is not between 0 and 9999", "Key05: 10000 is not between 0 and 9999"},
        // the table's file is not named, the row is
        {"Memo", R"(Table "1.tEcrPrgCombo.dat", row ComboNumber 4: "x" is not a valid value for field "Memo")",
         R"(Row "Combo Number" 4: "x" is not a valid value for field "Memo")"},
        // a caption of signs names the field, quoted in a sentence
        {"PosPrct", R"("100" is past the range of field "PosPrct")", R"("100" is past the range of field "%+")"},
        {"PosPrct", "PosPrct 100: not between 0 and 99.9999", R"("%+" 100: not between 0 and 99.9999)"},
        // the box the user sees, not the caption of the one the screen hid nor its column's title
        {"NoTaxAmt", "NoTaxAmt 1.234: more decimals than the register keeps (2)",
         R"("Max. Non Tax Amount" 1.234: more decimals than the register keeps (2))"},
        // a row named by the value the refusal is about is not named by it: the user is typing over it
        {"ComboNumber", R"(Table "Combo", row ComboNumber 4: "12345678901234567" has more digits than field "ComboNumber" keeps)",
         R"("12345678901234567" has more digits than field "Combo Number" keeps)"},
        {"ComboNumber", R"(Table "Combo", new row ComboNumber 5: "x" does not fit field "ComboNumber")",
         R"("x" does not fit field "Combo Number")"},
        {"ComboNumber", "Key violation in table 'Combo.dat'", "Key violation in the table"},
        {"Memo", "Table 'Combo' is not in edit or insert mode", "The table is not in edit or insert mode"},
        // a name the screen shows holding another column's name is not named again (a refusal
        // named as shown once stays as it is)
        {"Stock", R"("Min Stock": "1.5" is not a whole number)", R"("Min Stock": "1.5" is not a whole number)"},
        {"Stock", "Stock 5 is too big; MinStock 5 is too", R"("Unit Stock" 5 is too big; "Min Stock" 5 is too)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(kit::namedAsShown(&screen, table, c.message), QString::fromUtf8(c.shown));
    }
    EXPECT_EQ(kit::fieldCaption(&screen, table, "KpNumber1"), "KP Output 1");
    EXPECT_EQ(kit::fieldCaption(&screen, table, "AmountSubj1"), "AmountSubj1");
    EXPECT_EQ(kit::fieldCaption(&screen, table, "Type"), "Type");
    EXPECT_EQ(kit::fieldCaption(&screen, table, "PosPrct"), "%+");
    EXPECT_EQ(kit::fieldCaption(&screen, table, "NoTaxAmt"), "Max. Non Tax Amount");
}

// With every box of a field hidden by the screen, its grid column's title names it; a column
// the grid hides names nothing, and the hidden box's caption still says more than the column.
TEST_F(FieldCaptionTest, ABoxOrColumnTheScreenHidNamesAFieldOnlyWhenNothingShownDoes)
{
    kit::DbGrid* grid = screen.findChild<kit::DbGrid*>();
    ASSERT_NE(grid, nullptr);
    for (kit::DbEdit* edit : screen.findChildren<kit::DbEdit*>())
        if (edit->dataField() == "NoTaxAmt")
            edit->hide();
    EXPECT_EQ(kit::fieldCaption(&screen, table, "NoTaxAmt"), "Threshold") << "the grid's title";
    grid->setColumnHidden(grid->tableModel()->columnOf("NoTaxAmt"), true);
    EXPECT_EQ(kit::fieldCaption(&screen, table, "NoTaxAmt"), "Max. Non Tax Amount") << "the first hidden box's caption with words";
}

// What a masked box holds is never shown in a refusal, quoted or bare; the rest of the
// message (what the field takes, "at most 9 digits", holding the same digit) stays as it is.
TEST_F(FieldCaptionTest, ARefusalOfASecretFieldDoesNotShowItsValue)
{
    kit::DbEdit* ssn = nullptr;
    for (kit::DbEdit* edit : screen.findChildren<kit::DbEdit*>())
        if (edit->dataField() == "SSN")
            ssn = edit;
    ASSERT_NE(ssn, nullptr);
    const struct {
        const char* typed;
        const char* message;
        const char* shown;
    } cases[] = {
        {"1234567890", R"("1234567890" does not fit field "SSN", which takes "at most 9 digits")",
         R"(The value entered does not fit field "SSN", which takes "at most 9 digits")"},
        {"9", R"("9" does not fit field "SSN", which takes "at most 9 digits")",
         R"(The value entered does not fit field "SSN", which takes "at most 9 digits")"},
        {"123456789", "SSN: 123456789 is not a number the register takes",
         "SSN: the value entered is not a number the register takes"},
        {"555", R"('555' is not a valid value for field 'SSN')", R"(The value entered is not a valid value for field 'SSN')"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ssn->setText(c.typed);
        EXPECT_EQ(kit::namedAsShown(&screen, table, c.message), QString::fromUtf8(c.shown));
    }
    ssn->setEchoMode(QLineEdit::Normal);
    EXPECT_EQ(kit::namedAsShown(&screen, table, "SSN: 555 is too short"), "SSN: 555 is too short")
        << "a box showing what it holds";
}

// A number typed into a masked box (a sign-on code) is refused by the one reader without
// showing what was typed: the rule it breaks is said, the text is "the value entered".
TEST_F(FieldCaptionTest, ANumberTypedIntoASecretBoxIsRefusedWithoutShowingIt)
{
    auto* pin = bound<kit::DbEdit>("Pin");
    pin->setEchoMode(QLineEdit::Password);
    qobject_cast<QFormLayout*>(screen.layout())->addRow(new QLabel("Cashier Code", &screen), pin);
    const struct {
        const char* typed;
        const char* refusal;
    } cases[] = {
        {"1.5", R"("Cashier Code": the value entered is not a whole number)"},
        {"1e2", R"("Cashier Code": the value entered is not a whole number)"},
        {"123456789012345678901", R"("Cashier Code": the value entered is above 2147483647, the most the box takes)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(kit::typedRefusal(&screen, table, "Pin", c.typed, "Cashier Code"), QString::fromUtf8(c.refusal));
    }
    pin->setEchoMode(QLineEdit::Normal);
    EXPECT_EQ(kit::typedRefusal(&screen, table, "Pin", "1.5", "Cashier Code"), R"("Cashier Code": "1.5" is not a whole number)")
        << "a box showing what it holds";
}

// A number typed into a masked box and refused as it is left is said as "the value entered",
// the rule kept whole; a box showing what it holds quotes it.
TEST_F(FieldCaptionTest, ATypedNumberRefusedInAMaskedBoxIsNotShown)
{
    kit::DbEdit* ssn = nullptr;
    for (kit::DbEdit* edit : screen.findChildren<kit::DbEdit*>())
        if (edit->dataField() == "SSN")
            ssn = edit;
    ASSERT_NE(ssn, nullptr);
    const QString refusal = R"("SSN": "1234567890" is above 999999999, the most the register takes)";
    ssn->setText("1234567890");
    EXPECT_EQ(kit::withoutTypedSecret(&screen, table, "SSN", "1234567890", refusal),
              R"("SSN": the value entered is above 999999999, the most the register takes)");
    ssn->setEchoMode(QLineEdit::Normal);
    EXPECT_EQ(kit::withoutTypedSecret(&screen, table, "SSN", "1234567890", refusal), refusal);
}

TEST_F(FieldCaptionTest, ControlsOfAnotherTableDoNotNameItsFields)
{
    fx.create("Other", {{"KpNumber1", FieldType::Integer, 0, true}});
    kit::DataTable other;
    other.setDatabaseName(fx.folder());
    other.setTableName("Other");
    other.open();
    EXPECT_EQ(kit::namedAsShown(&screen, other, "KpNumber1 16 is too big"), "KpNumber1 16 is too big");
}

}  // namespace
