// The store and user screens on a data folder of their own: the tables they make or bring
// up to date, the masks of the store edits, the key-violation message, the masked password,
// a typed inactive date.
#include "shell/setup/tfrmsecurity.h"
#include "shell/setup/tfrmstoremaint.h"

#include "engine/testing/ecrtestbed.h"
#include "platform/desktop/helpservice.h"
#include "platform/testing/userinput.h"
#include "platform/testing/waitfor.h"
#include "shell/kit/dbdatetimeedits.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "platform/testing/userinput.h"
#include "shell/kit/testing/clickatplace.h"
#include "shell/kit/testing/keyboard.h"
#include "shell/kit/fieldcaption.h"
#include "shell/maint/testing/gridpick.h"
#include "shell/programstate.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <functional>

namespace {

class SetupScreenTest : public EcrTestBed {
protected:
    void SetUp() override
    {
        EcrTestBed::SetUp();
        PollingDataPath = dataFolder();
    }
    void TearDown() override
    {
        screen.reset();
        PollingDataPath.clear();
        EcrTestBed::TearDown();
    }

    template <class S> S& show()
    {
        auto* s = new S(nullptr, nullptr);
        screen.reset(s);
        s->resize(900, 600);
        s->show();
        platform::testing::userActivate(s);
        return *s;
    }

    // The screen's window closed as its user closes it: on a desktop Alt+F4, which the window
    // manager turns into its close request (it takes a while: the wait is on the request
    // answered, the window gone or a box telling why it stays); offscreen the request itself.
    void closeAsItsUser(QWidget& window)
    {
        if (!platform::testing::onRealDesktop()) {
            window.close();
            return;
        }
        const qsizetype told = dialogs.messages.size();
        platform::testing::userKeyClick(&window, Qt::Key_F4, Qt::AltModifier);
        EXPECT_TRUE(platform::waitFor([&] { return !window.isVisible() || dialogs.messages.size() > told; }, 20000))
            << "the window manager never asked the window to close";
        platform::testing::userWaitForFocusBack(&window);
    }

    // The text of `edit` chosen as a user chooses all of it to type over: Control with A.
    static void chooseAllOf(QWidget* edit) { platform::testing::userKeyClick(edit, Qt::Key_A, Qt::ControlModifier); }

    void type(kit::DbEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    QStringList fieldNames(const QString& table)
    {
        platform::Table t(dataFolder(), table);
        t.open();
        QStringList names;
        for (const auto& f : t.schema().fields)
            names << f.name;
        return names;
    }

    std::unique_ptr<QWidget> screen;
};

TEST_F(SetupScreenTest, TheUserScreenMakesTheMissingTableWithTwelveFieldsAndMasksThePassword)
{
    TfrmSecurity& s = show<TfrmSecurity>();
    EXPECT_EQ(fieldNames("Security"),
              (QStringList{"EmpID", "FirstName", "LastName", "SecurityLevel", "UserID", "Password", "Active",
                           "InactiveDate", "Maintain", "Reports", "SendPrgs", "SavePrgs"}));
    EXPECT_EQ(rowCount(dataFolder(), "Security"), 0);
    EXPECT_EQ(s.lblCurrentProgram->text(), "Security");
    EXPECT_EQ(platform::helpService().keyword(), "security");
    EXPECT_TRUE(s.btnExport->isHidden());

    s.tblToUse.append();
    s.tblToUse.setValue("EmpID", 1);
    s.tblToUse.setValue("Password", "secret");
    s.tblToUse.post();
    EXPECT_EQ(s.edtPassword->echoMode(), QLineEdit::Password);
    const QModelIndex cell = s.grdData->model()->index(0, s.grdData->tableModel()->columnOf("PasswordShown"));
    EXPECT_EQ(cell.data().toString(), QString(6, QChar(0x25CF)));
    s.btnShowPassword->click();
    EXPECT_EQ(s.edtPassword->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(s.edtPassword->text(), "secret");
}

TEST_F(SetupScreenTest, AnOlderStoreTableIsBroughtUpToDateWithItsRows)
{
    FieldDefs old;
    AddFieldDef(1, "StoreId", FieldType::Integer, 0, false, old);
    AddFieldDef(2, "StoreName", FieldType::String, 30, false, old);
    IndexDefs keys;
    AddIndexDef(1, QString(), "StoreId", IndexOption::Primary, keys);
    ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), old, keys, "Store"));
    appendRow("Store", {{"StoreId", 4}, {"StoreName", "Harbour"}});

    TfrmStoreMaint& s = show<TfrmStoreMaint>();
    EXPECT_EQ(fieldNames("Store").size(), 17);
    EXPECT_EQ(s.tblToUse.recordCount(), 1);
    EXPECT_EQ(s.tblToUse.value("StoreName"), "Harbour");
    EXPECT_EQ(s.lblCurrentProgram->text(), "Store Maintenance");
    EXPECT_EQ(platform::helpService().keyword(), "store");
    EXPECT_TRUE(dialogs.messageTexts().isEmpty());
}

TEST_F(SetupScreenTest, StoreEditsKeepToTheirMasksAndADuplicateIdIsAKeyViolation)
{
    TfrmStoreMaint& s = show<TfrmStoreMaint>();
    s.tblToUse.append();
    // a seventh digit is more than the id holds: kept as typed and refused by name, never cut
    type(s.edtStoreId, "1234567");
    EXPECT_EQ(s.edtStoreId->text(), "1234567");
    EXPECT_FALSE(s.edtStoreId->link().commit());
    EXPECT_TRUE(dialogs.messageTexts().last().contains("\"Store ID\"")) << dialogs.messageTexts().last().toStdString();
    type(s.edtStoreId, "123456");
    EXPECT_EQ(s.edtStoreId->text(), "123456");
    type(s.edtPhone, "(555) 12-ab34");
    EXPECT_EQ(s.edtPhone->text(), "(555)12-34");
    type(s.edtCellPhone1, "x9");
    EXPECT_EQ(s.edtCellPhone1->text(), "9");
    type(s.edtCellPhone2, "x9");
    EXPECT_EQ(s.edtCellPhone2->text(), "x9");   // the second cell phone has no mask
    s.tblToUse.post();
    EXPECT_EQ(s.tblToUse.value("StoreId"), 123456);
    EXPECT_EQ(s.tblToUse.value("Phone"), "(555)12-34");

    s.tblToUse.append();
    s.tblToUse.setValue("StoreId", 123456);
    EXPECT_THROW(s.tblToUse.post(), kit::PostAborted);
    EXPECT_EQ(dialogs.messageTexts().last(), "\"Store ID\": another record holds \"123456\" already, and each takes one of its own");
    EXPECT_EQ(s.tblToUse.state(), kit::DataTable::State::Insert);
}

// What a box without a picture on the user and store screens cannot hold is refused with the
// box named by its caption and what it takes, the value quoted by its start; nothing is stored.
TEST_F(SetupScreenTest, ABoxWithoutAPictureSaysWhatItTakes)
{
    const QString longName = QString(41, 'N');
    const struct {
        bool security;   // else the store screen
        const char* box;
        QString typed;
        QString says;
    } cases[] = {
        // a number is read as every number typed is, before anything is written
        {true, "Employee ID", "AB12", R"("Employee ID": "AB12" is not a whole number)"},
        {false, "Store Number", "12345678901", R"("Store Number": "12345678901" is above 2147483647, the most the box takes)"},
        {false, "Store Number", "12a", R"("Store Number": "12a" is not a whole number)"},
        {true, "First Name", longName,
         "A new row: \"" + longName.left(40) + R"(..." is longer than the 30 characters of field "First Name")"},
        {false, "Store Name", longName,
         "A new row: \"" + longName.left(40) + R"(..." is longer than the 30 characters of field "Store Name")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        TfrmBaseMaint& s = c.security ? static_cast<TfrmBaseMaint&>(show<TfrmSecurity>()) : show<TfrmStoreMaint>();
        kit::DataTable& table = s.tblToUse;
        kit::DbEdit* box = nullptr;
        for (kit::DbEdit* edit : s.findChildren<kit::DbEdit*>())
            if (kit::fieldCaption(&s, table, edit->dataField()) == QLatin1String(c.box))
                box = edit;
        ASSERT_NE(box, nullptr);
        table.append();
        dialogs.messages.clear();
        type(box, c.typed);
        EXPECT_EQ(box->text(), c.typed);
        EXPECT_FALSE(box->link().commit());
        EXPECT_EQ(dialogs.messageTexts().join('|').toStdString(), c.says.toStdString());
        table.cancel();
        EXPECT_EQ(rowCount(dataFolder(), c.security ? "Security" : "Store"), 0);
    }
}

// "+" on the user screen and the check mark with nothing typed stores no user of empty fields:
// the check mark (and Control with F4) is refused naming the Employee ID, which keeps the
// focus; a "+" left by closing the screen is dropped; with an Employee ID typed the user is
// stored.
TEST_F(SetupScreenTest, AUserNobodyFilledInIsRefusedByTheCheckMarkAndDroppedWhenLeft)
{
    TfrmSecurity& s = show<TfrmSecurity>();
    kit::DbNavigator* navigator = s.wwDBNavigator1;
    for (bool shortcut : {false, true}) {
        SCOPED_TRACE(shortcut ? "Control with F4" : "the check mark");
        kit::testing::ClickAtItsPlace(navigator->button(kit::DbNavigator::Insert));
        ASSERT_EQ(s.tblToUse.state(), kit::DataTable::State::Insert);
        dialogs.messages.clear();
        if (shortcut)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
        else
            kit::testing::ClickAtItsPlace(navigator->button(kit::DbNavigator::Post));
        EXPECT_EQ(dialogs.messageTexts(), QStringList{"Field 'Employee ID' must have a value"});
        EXPECT_EQ(s.tblToUse.state(), kit::DataTable::State::Insert);
        EXPECT_TRUE(s.edtEmpID->hasFocus());
        EXPECT_EQ(rowCount(dataFolder(), "Security"), 0);
        kit::testing::ClickAtItsPlace(navigator->button(kit::DbNavigator::Cancel));
    }
    kit::testing::ClickAtItsPlace(navigator->button(kit::DbNavigator::Insert));
    type(s.edtEmpID, "7");
    kit::testing::ClickAtItsPlace(navigator->button(kit::DbNavigator::Post));
    EXPECT_EQ(rowCount(dataFolder(), "Security"), 1);

    dialogs.messages.clear();
    kit::testing::ClickAtItsPlace(navigator->button(kit::DbNavigator::Insert));
    EXPECT_TRUE(s.close());
    EXPECT_EQ(rowCount(dataFolder(), "Security"), 1);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{});
}

// Employee ID is the users' key: a new user with a name typed but no ID is refused however it
// is left, once, naming the box, and stays open on it; with an ID typed it is stored.
TEST_F(SetupScreenTest, AUserWithANameButNoEmployeeIdIsRefusedHoweverItIsLeft)
{
    TfrmSecurity& s = show<TfrmSecurity>();
    maint::testing::AppendRows(s.tblToUse, {"EmpID", "FirstName"}, {{1, "ANN"}, {2, "BOB"}});
    kit::DbNavigator* navigator = s.wwDBNavigator1;
    const QList<std::pair<const char*, std::function<void()>>> leavings = {
        {"the check mark", [&] { kit::testing::ClickAtItsPlace(navigator->button(kit::DbNavigator::Post)); }},
        {"Control with F4", [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier); }},
        {"a click on another row", [&] { maint::testing::ClickGridCell(s.grdData, 0, "FirstName"); }},
        {"the navigator's first", [&] { kit::testing::ClickAtItsPlace(navigator->button(kit::DbNavigator::First)); }},
        {"the next-row shortcut",
         [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Period, Qt::ControlModifier | Qt::KeypadModifier); }},
        {"another +", [&] { kit::testing::ClickAtItsPlace(navigator->button(kit::DbNavigator::Insert)); }},
        {"closing the screen", [&] { EXPECT_FALSE(s.close()); }},
    };
    for (const auto& [how, leave] : leavings) {
        SCOPED_TRACE(how);
        kit::testing::ClickAtItsPlace(navigator->button(kit::DbNavigator::Insert));
        ASSERT_EQ(s.tblToUse.state(), kit::DataTable::State::Insert);
        type(s.edtFirstName, "ANNA");
        dialogs.messages.clear();
        leave();
        EXPECT_EQ(dialogs.messageTexts(), QStringList{"Field 'Employee ID' must have a value"});
        EXPECT_EQ(s.tblToUse.state(), kit::DataTable::State::Insert);
        EXPECT_EQ(s.tblToUse.value("FirstName"), "ANNA");
        EXPECT_TRUE(s.edtEmpID->hasFocus());
        EXPECT_EQ(rowCount(dataFolder(), "Security"), 2);
        kit::testing::ClickAtItsPlace(navigator->button(kit::DbNavigator::Cancel));
    }
    kit::testing::ClickAtItsPlace(navigator->button(kit::DbNavigator::Insert));
    type(s.edtFirstName, "ANNA");
    type(s.edtEmpID, "3");
    dialogs.messages.clear();
    kit::testing::ClickAtItsPlace(navigator->button(kit::DbNavigator::Post));
    EXPECT_EQ(dialogs.messageTexts(), QStringList{});
    EXPECT_EQ(maint::testing::StoredColumn(s.tblToUse, "EmpID"), (QVariantList{1, 2, 3}));
}

// An existing user's Employee ID emptied is refused as a new user's is, however the record is
// left, once, naming the box: the user stays open with his name, and the table file still
// holds every ID (it held a second keyless user). Esc in the box and the cross give it back.
TEST_F(SetupScreenTest, AnExistingUsersEmployeeIdEmptiedIsRefusedHoweverItIsLeft)
{
    TfrmSecurity& s = show<TfrmSecurity>();
    maint::testing::AppendRows(s.tblToUse, {"EmpID", "FirstName"}, {{1, "ANN"}, {2, "BOB"}, {3, "CY"}});
    kit::DbNavigator* navigator = s.wwDBNavigator1;
    const auto button = [&](kit::DbNavigator::Button b) { return navigator->button(b); };
    const auto empty = [&] {
        maint::testing::ClickGridCell(s.grdData, 1, "FirstName");
        kit::testing::ClickAtItsPlace(s.edtEmpID);
        chooseAllOf(s.edtEmpID);
        platform::testing::userKeyClick(s.edtEmpID, Qt::Key_Backspace);
        ASSERT_EQ(s.tblToUse.state(), kit::DataTable::State::Edit);
    };
    const QList<std::pair<const char*, std::function<void()>>> leavings = {
        {"the check mark", [&] { kit::testing::ClickAtItsPlace(button(kit::DbNavigator::Post)); }},
        {"a click on another row", [&] { maint::testing::ClickGridCell(s.grdData, 2, "FirstName"); }},
        {"a click on the row mark", [&] { maint::testing::ClickGridRowMark(s.grdData, 0); }},
        {"the navigator's first", [&] { kit::testing::ClickAtItsPlace(button(kit::DbNavigator::First)); }},
        {"a click into the name, then the check mark",
         [&] {
             kit::testing::ClickAtItsPlace(s.edtFirstName);
             kit::testing::ClickAtItsPlace(button(kit::DbNavigator::Post));
         }},
        {"+", [&] { kit::testing::ClickAtItsPlace(button(kit::DbNavigator::Insert)); }},
        {"closing the screen",
         [&] {
             closeAsItsUser(s);
             EXPECT_TRUE(s.isVisible());
         }},
    };
    for (const auto& [how, leave] : leavings) {
        SCOPED_TRACE(how);
        empty();
        dialogs.messages.clear();
        leave();
        QApplication::processEvents();
        // (the click into the name is refused as the emptied box is left, the check mark again)
        const QString refusal = QStringLiteral("\"Employee ID\" must have a value");
        const QStringList told = std::string(how).starts_with("a click into the name") ? QStringList{refusal, refusal}
                                                                                      : QStringList{refusal};
        EXPECT_EQ(dialogs.messageTexts(), told);
        EXPECT_EQ(s.tblToUse.state(), kit::DataTable::State::Edit);
        EXPECT_EQ(s.tblToUse.value("FirstName"), "BOB");
        EXPECT_EQ(maint::testing::StoredColumn(s.tblToUse, "EmpID"), (QVariantList{1, 2, 3}));
        kit::testing::ClickAtItsPlace(button(kit::DbNavigator::Cancel));
        EXPECT_EQ(s.tblToUse.value("EmpID").toInt(), 2) << "the cross gives it back";
    }

    SCOPED_TRACE("Esc in the box, then the check mark");
    empty();
    platform::testing::userKeyClick(s.edtEmpID, Qt::Key_Escape);
    EXPECT_EQ(s.edtEmpID->text(), "2");
    dialogs.messages.clear();
    kit::testing::ClickAtItsPlace(button(kit::DbNavigator::Post));
    EXPECT_EQ(dialogs.messageTexts(), QStringList{});
    // an ID typed over the emptied one is stored
    empty();
    kit::testing::TypeAsAKeyboard(s.edtEmpID, "7");
    kit::testing::ClickAtItsPlace(button(kit::DbNavigator::Post));
    EXPECT_EQ(dialogs.messageTexts(), QStringList{});
    EXPECT_EQ(maint::testing::StoredColumn(s.tblToUse, "EmpID"), (QVariantList{1, 3, 7}));
}

}  // namespace

// A user's inactive date typed whole into its box, key by key as a keyboard sends them, is
// the date the table file holds, whichever way the record is left: a leap day too (it was
// stored as the 28th). From a blank box the date starts as today's, and "12/31/2026" used to
// put 31 into the year (12/16/3120). A day that does not exist (February 29 of 2027) is
// refused in words naming the box, and nothing is stored (it was stored as the 28th).
TEST_F(SetupScreenTest, AnInactiveDateTypedIntoItsBoxIsTheDateStoredOrRefused)
{
    TfrmSecurity& s = show<TfrmSecurity>();
    kit::DataTable& table = s.tblToUse;
    maint::testing::AppendRows(table, {"EmpID", "FirstName"}, {{1, "ANN"}, {2, "BOB"}, {3, "CY"}});
    using maint::testing::ClickGridCell;
    // a click into the box's text, left of the drop-down of its calendar
    const auto enterDate = [&] {
        platform::testing::userClick(s.dtpInactiveDate, QPoint(5, s.dtpInactiveDate->height() / 2));
    };
    const QList<std::pair<const char*, std::function<void()>>> leavings = {
        {"a click on another row", [&] { ClickGridCell(s.grdData, 2, "FirstName"); }},
        {"the check mark", [&] { platform::testing::userClick(s.wwDBNavigator1->button(kit::DbNavigator::Post)); }},
        {"the next-row shortcut",
         [&] { platform::testing::userKeyClick(s.dtpInactiveDate, Qt::Key_Period, Qt::ControlModifier | Qt::KeypadModifier); }},
    };
    const struct {
        const char* typed;
        QDate stored;   // invalid: refused
    } dates[] = {{"12/31/2026", {2026, 12, 31}}, {"1/5/2027", {2027, 1, 5}}, {"02/28/2027", {2027, 2, 28}},
                 {"2/29/2028", {2028, 2, 29}},   {"2/29/2027", {}}};
    for (const auto& [how, leave] : leavings) {
        for (const auto& d : dates) {
            SCOPED_TRACE(std::string(d.typed) + ", left by " + how);
            ClickGridCell(s.grdData, 0, "FirstName");
            ASSERT_EQ(table.value("EmpID").toInt(), 1);
            table.edit();
            table.setValue("InactiveDate", QVariant());   // the user's stored date blank
            table.post();
            enterDate();
            kit::testing::TypeAsAKeyboard(s.dtpInactiveDate, d.typed);
            dialogs.messages.clear();
            leave();
            platform::testing::userWaitForFocusBack(&s);
            if (d.stored.isValid()) {
                EXPECT_TRUE(dialogs.messageTexts().isEmpty()) << dialogs.messageTexts().join("|").toStdString();
                EXPECT_EQ(maint::testing::StoredColumn(table, "InactiveDate").value(0).toDate(), d.stored);
                continue;
            }
            EXPECT_EQ(dialogs.messageTexts().join("|").toStdString(),
                      QStringLiteral(R"("%1" does not fit field "Inactive Date", which takes "a date such as 12/31/2026")")
                          .arg(d.typed)
                          .toStdString());
            EXPECT_EQ(table.value("EmpID").toInt(), 1) << "the user stays on the record";
            EXPECT_TRUE(maint::testing::StoredColumn(table, "InactiveDate").value(0).isNull()) << "nothing stored";
            kit::testing::ClickAtItsPlace(s.wwDBNavigator1->button(kit::DbNavigator::Cancel));
        }
    }

    // a new user: "+", an Employee ID (each its own, after the users stored before), the date,
    // the check mark
    int users = 3;
    for (const auto& d : dates) {
        SCOPED_TRACE(std::string(d.typed) + ", a new user");
        kit::testing::ClickAtItsPlace(s.wwDBNavigator1->button(kit::DbNavigator::Insert));
        kit::testing::ClickAtItsPlace(s.edtEmpID);
        kit::testing::TypeAsAKeyboard(s.edtEmpID, QString::number(10 + users));
        enterDate();
        kit::testing::TypeAsAKeyboard(s.dtpInactiveDate, d.typed);
        dialogs.messages.clear();
        kit::testing::ClickAtItsPlace(s.wwDBNavigator1->button(kit::DbNavigator::Post));
        if (d.stored.isValid()) {
            EXPECT_TRUE(dialogs.messageTexts().isEmpty()) << dialogs.messageTexts().join("|").toStdString();
            EXPECT_EQ(maint::testing::StoredColumn(table, "InactiveDate").value(users).toDate(), d.stored);
            ++users;
            continue;
        }
        EXPECT_EQ(dialogs.messageTexts().size(), 1) << dialogs.messageTexts().join("|").toStdString();
        EXPECT_TRUE(dialogs.messageTexts().value(0).contains(R"(field "Inactive Date")")) << dialogs.messageTexts().value(0).toStdString();
        EXPECT_EQ(rowCount(dataFolder(), "Security"), users) << "nothing stored";
        kit::testing::ClickAtItsPlace(s.wwDBNavigator1->button(kit::DbNavigator::Cancel));
    }
}
