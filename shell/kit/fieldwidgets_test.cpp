#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbdatetimeedits.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbmemo.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/dbradiogroup.h"
#include "shell/kit/fieldformat.h"
#include "shell/kit/filterdialog.h"
#include "shell/kit/formgrid.h"
#include "shell/kit/numberreader.h"
#include "shell/kit/refusal.h"
#include "shell/kit/incrementalsearch.h"
#include "shell/kit/tabcontrol.h"
#include "shell/kit/testing/clickatplace.h"
#include "shell/kit/testing/keyboard.h"
#include "shell/kit/testing/modalboxes.h"
#include "shell/kit/testing/tablefixture.h"
#include "shell/kit/wheelguard.h"

#include "platform/testing/userinput.h"
#include "platform/desktop/scripteddialogs.h"

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QKeySequence>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QWheelEvent>
#include <QTest>
#include <QVBoxLayout>

#include <optional>

using kit::DataTable;

namespace {

// A table with one field of each kind the field controls store.
class FieldWidgetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fx.create("Opts",
                  {{"Id", FieldType::Integer, 0, true}, {"Mode", FieldType::Integer}, {"Flag", FieldType::String, 1},
                   {"Day", FieldType::Date}, {"Notes", FieldType::Memo}, {"Name", FieldType::String, 20}},
                  {{"", "Id", IndexOption::Primary}});
        fx.fill("Opts", {"Id", "Mode", "Flag", "Name"}, {{1, 2, "T", "Alpha"}, {2, 1, "F", "beta"}, {3, 9, "F", "Beta2"}});
        table.setDatabaseName(fx.folder());
        table.setTableName("Opts");
        table.open();
    }
    QVariant stored(const char* field, int row) { return fx.column("Opts", field).value(row); }

    // `control` bound to `field` in `window`, over a box bound to "Name" that Tab takes the user
    // to; the window shown and active.
    template <class Control> Control* aboveANameBox(QWidget& window, const char* field)
    {
        auto* layout = new QVBoxLayout(&window);
        navigator = new kit::DbNavigator(&window);
        navigator->setDataSource(&source);
        layout->addWidget(navigator);
        auto* control = new Control(&window);
        auto* name = new kit::DbEdit(&window);
        layout->addWidget(control);
        layout->addWidget(name);
        control->setDataSource(&source);
        control->setDataField(field);
        name->setDataSource(&source);
        name->setDataField("Name");
        nameBox = name;
        window.show();
        platform::testing::userActivate(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        return control;
    }
    kit::DbEdit* nameBox = nullptr;   // the box below the control, Tab from it comes round to it
    kit::DbNavigator* navigator = nullptr;   // above the control
    // The navigator's check mark and its ✗, clicked.
    static void clickPost(kit::DbNavigator* over) { platform::testing::userClick(over->button(kit::DbNavigator::Post)); }
    static void clickCancel(kit::DbNavigator* over) { platform::testing::userClick(over->button(kit::DbNavigator::Cancel)); }

    kit::testing::TableFixture fx;
    platform::ScriptedDialogs boxes;
    platform::ScopedDialogService installed{boxes};
    DataTable table;
    kit::DataSource source{&table};
};

TEST_F(FieldWidgetsTest, AMappedDropDownShowsTextsAndStoresValues)
{
    kit::DbComboBox box;
    box.setItems({"Current Computer Time\t1", "Register/User Modified Time\t2"});
    box.setDataSource(&source);
    box.setDataField("Mode");
    EXPECT_EQ(box.currentText(), "Register/User Modified Time");
    table.next();
    EXPECT_EQ(box.currentText(), "Current Computer Time");
    table.next();
    EXPECT_EQ(box.currentIndex(), -1);   // 9 maps to no item
    EXPECT_EQ(box.textOf(2), "Register/User Modified Time");

    table.first();
    box.setCurrentIndex(0);
    emit box.activated(0);   // as a user's choice
    table.post();
    EXPECT_EQ(stored("Mode", 0), 1);

    box.chooseValue(7);      // a value picked elsewhere, in no item
    table.post();
    EXPECT_EQ(stored("Mode", 0), 7);
}

TEST_F(FieldWidgetsTest, ACheckBoxStoresItsOwnValues)
{
    kit::DbCheckBox check("Taxable");
    check.setValues("T", "F");
    check.setDataSource(&source);
    check.setDataField("Flag");
    EXPECT_TRUE(check.isChecked());
    check.click();
    table.next();
    EXPECT_FALSE(check.isChecked());
    EXPECT_EQ(stored("Flag", 0), "F");
    check.click();
    table.post();
    EXPECT_EQ(stored("Flag", 1), "T");
}

TEST_F(FieldWidgetsTest, ARadioGroupStoresTheValueOfTheChosenButton)
{
    kit::DbRadioGroup group("Send");
    group.setItems({"PC", "Register"}, {1, 2});
    group.setDataSource(&source);
    group.setDataField("Mode");
    EXPECT_EQ(group.itemIndex(), 1);
    group.choose(0);
    table.post();
    EXPECT_EQ(stored("Mode", 0), 1);
    table.last();
    EXPECT_EQ(group.itemIndex(), -1);   // 9 is no button's value
}

TEST_F(FieldWidgetsTest, DateAndMemoEditsWriteTheirValues)
{
    kit::DbDateEdit day;
    kit::DbMemo notes;
    day.setDataSource(&source);
    day.setDataField("Day");
    notes.setDataSource(&source);
    notes.setDataField("Notes");
    EXPECT_TRUE(day.text().trimmed().isEmpty());   // an empty date shows blank
    day.setDate(QDate(2026, 12, 24));
    notes.setPlainText("first line\nsecond");
    table.post();
    EXPECT_EQ(stored("Day", 0), QDate(2026, 12, 24));
    EXPECT_EQ(stored("Notes", 0), "first line\nsecond");
}

// A date typed whole into the box, key by key as a keyboard sends them, is the date stored,
// from a blank box as from one holding a date, left by Tab or Enter: February 29 of a leap
// year too (the box's sections made it the 28th); a year of two digits is one from 1950 to
// 2049. A day that does not exist (February 29 of 2027, a 13th month) or one the box cannot
// show (before its blank) is refused in words naming the field and showing the form; the box keeps
// the text and the user, and the stored date stays.
TEST_F(FieldWidgetsTest, ADateTypedIntoItsBoxIsTheDateStoredOrRefusedNamingTheField)
{
    const struct {
        QDate before;   // invalid: the box blank
        const char* typed;
        QDate stored;   // invalid: refused
    } cases[] = {
        {{}, "12/31/2026", {2026, 12, 31}}, {{}, "1/5/2027", {2027, 1, 5}},
        {{}, "12312026", {2026, 12, 31}},   {{2026, 12, 24}, "02/28/2027", {2027, 2, 28}},
        {{}, "10/1/2026", {2026, 10, 1}},   {{}, "2/29/2028", {2028, 2, 29}},
        {{2026, 12, 24}, "2/29/2028", {2028, 2, 29}},
        {{}, "2/29/2027", {}},              {{2026, 12, 24}, "2/29/2027", {}},
        {{}, "13/1/2026", {}},              {{}, "2/30/2028", {}},
        {{}, "2/29/28", {2028, 2, 29}},     {{}, "12/31/50", {1950, 12, 31}},
        {{}, "1/1/0028", {}},
    };
    QWidget screen;
    auto* day = aboveANameBox<kit::DbDateEdit>(screen, "Day");
    for (const auto& c : cases)
        for (const Qt::Key leave : {Qt::Key_Tab, Qt::Key_Return}) {
            SCOPED_TRACE(std::string(c.typed) + (c.before.isValid() ? " over a date" : " into a blank box")
                         + (leave == Qt::Key_Tab ? ", Tab" : ", Enter"));
            ASSERT_TRUE(table.first());
            table.edit();
            table.setValue("Day", c.before.isValid() ? QVariant(c.before) : QVariant());
            table.post();
            kit::testing::TabInto(day, nameBox);   // as Tab comes in: the month section chosen
            kit::testing::TypeAsAKeyboard(day, c.typed);
            boxes.messages.clear();
            platform::testing::userKeyClick(day, leave);
            if (c.stored.isValid()) {
                EXPECT_TRUE(boxes.messageTexts().isEmpty()) << boxes.messageTexts().join("|").toStdString();
                EXPECT_EQ(day->date(), c.stored);
                clickPost(navigator);
                EXPECT_EQ(stored("Day", 0), c.stored);
                continue;
            }
            ASSERT_EQ(boxes.messageTexts().size(), 1);
            EXPECT_TRUE(boxes.messageTexts().first().endsWith(
                QStringLiteral(R"("%1" does not fit field "Day", which takes "a date such as 12/31/2026")").arg(c.typed)))
                << boxes.messageTexts().first().toStdString();
            EXPECT_TRUE(day->hasFocus()) << "the box keeps the user";
            EXPECT_EQ(day->findChild<QLineEdit*>("qt_spinbox_lineedit")->text(), c.typed);
            EXPECT_ANY_THROW(table.post()) << "nor does a post take it";
            clickCancel(navigator);
            EXPECT_EQ(stored("Day", 0), c.before.isValid() ? QVariant(c.before) : QVariant());
        }
}

// A time typed whole into its box, key by key as a keyboard sends them (Shift pressed on its
// own before ":" and the capitals), as the screens write one or on the 24-hour clock, is the
// time stored; "24:00" is refused in words showing the form, and the stored time stays. The
// box's own sections read "13" as 1 and "24:00" as 2:00.
TEST_F(FieldWidgetsTest, ATimeTypedIntoItsBoxIsTheTimeStoredOrRefusedShowingTheForm)
{
    fx.create("Shifts", {{"Id", FieldType::Integer, 0, true}, {"At", FieldType::Time}, {"Name", FieldType::String, 20}},
              {{"", "Id", IndexOption::Primary}});
    fx.fill("Shifts", {"Id", "At"}, {{1, QTime(9, 15)}});
    DataTable shifts;
    shifts.setDatabaseName(fx.folder());
    shifts.setTableName("Shifts");
    shifts.open();
    kit::DataSource shiftsSource{&shifts};
    QWidget screen;
    auto* layout = new QVBoxLayout(&screen);
    auto* shiftsNavigator = new kit::DbNavigator(&screen);
    auto* at = new kit::DbTimeEdit(&screen);
    auto* name = new kit::DbEdit(&screen);
    shiftsNavigator->setDataSource(&shiftsSource);
    layout->addWidget(shiftsNavigator);
    layout->addWidget(at);
    layout->addWidget(name);
    at->setDataSource(&shiftsSource);
    at->setDataField("At");
    name->setDataSource(&shiftsSource);
    name->setDataField("Name");
    screen.show();
    platform::testing::userActivate(&screen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    const struct {
        const char* typed;
        QTime stored;   // invalid: refused
        bool enter;     // Enter, else Tab
    } cases[] = {
        {"1:00:00 AM", {1, 0}, false}, {"13:00", {13, 0}, true}, {"13:00", {13, 0}, false},
        {"9:30", {9, 30}, false},      {"1:00", {1, 0}, false},  {"1:30 PM", {13, 30}, true},
        {"24:00", {}, false},          {"24:00", {}, true},
    };
    QTime last(9, 15);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.enter ? ", Enter" : ", Tab"));
        kit::testing::TabInto(at, name);   // Tab from the name comes round to it
        kit::testing::TypeAsAKeyboard(at, c.typed);   // ":" and the capitals come with Shift
        boxes.messages.clear();
        platform::testing::userKeyClick(at, c.enter ? Qt::Key_Return : Qt::Key_Tab);
        if (c.stored.isValid()) {
            EXPECT_TRUE(boxes.messageTexts().isEmpty()) << boxes.messageTexts().join("|").toStdString();
            clickPost(shiftsNavigator);
            EXPECT_EQ(fx.column("Shifts", "At").value(0), c.stored);
            last = c.stored;
            continue;
        }
        ASSERT_EQ(boxes.messageTexts().size(), 1);
        EXPECT_TRUE(boxes.messageTexts().first().endsWith(
            R"("24:00" does not fit field "At", which takes "a time of day such as 1:00:00 PM or 13:00")"))
            << boxes.messageTexts().first().toStdString();
        EXPECT_TRUE(at->hasFocus()) << "the box keeps the user";
        EXPECT_ANY_THROW(shifts.post()) << "nor does a post take it";
        clickCancel(shiftsNavigator);
        EXPECT_EQ(fx.column("Shifts", "At").value(0), last);
    }
}

// Keys a keyboard sends alone that type nothing (Shift, Ctrl, Alt, AltGr, Meta, Caps Lock),
// pressed and released between the keys of a value typed into each kind of bound box, change
// nothing of what is typed: the value stored is the one typed. (A time box read a Shift press
// as another key and dropped what was typed before it: "13:00" became ":00".)
TEST_F(FieldWidgetsTest, AKeyThatTypesNothingOnItsOwnLeavesWhatIsTypedAsItIs)
{
    fx.create("Moments",
              {{"Id", FieldType::Integer, 0, true}, {"Name", FieldType::String, 20}, {"Count", FieldType::Integer},
               {"Day", FieldType::Date}, {"At", FieldType::Time}, {"Notes", FieldType::Memo}},
              {{"", "Id", IndexOption::Primary}});
    fx.fill("Moments", {"Id"}, {{1}});
    DataTable moments;
    moments.setDatabaseName(fx.folder());
    moments.setTableName("Moments");
    moments.open();
    kit::DataSource momentsSource{&moments};
    QWidget screen;
    auto* layout = new QVBoxLayout(&screen);
    const auto bound = [&](auto* box, const char* field) {
        layout->addWidget(box);
        box->setDataSource(&momentsSource);
        box->setDataField(field);
        return box;
    };
    auto* momentsNavigator = new kit::DbNavigator(&screen);
    momentsNavigator->setDataSource(&momentsSource);
    layout->addWidget(momentsNavigator);
    auto* name = bound(new kit::DbEdit(&screen), "Name");
    auto* count = bound(new kit::DbSpinEdit(&screen), "Count");
    auto* day = bound(new kit::DbDateEdit(&screen), "Day");
    auto* at = bound(new kit::DbTimeEdit(&screen), "At");
    auto* notes = bound(new kit::DbMemo(&screen), "Notes");
    auto* elsewhere = new kit::DbEdit(&screen);   // bound to nothing: where the user goes on to
    layout->addWidget(elsewhere);
    count->setRange(0, 999);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    // each box entered by Tab from the one before it (from the last, Tab comes round to the first)
    const struct {
        QWidget* box;
        QWidget* before;
        const char* first;
        const char* rest;
        const char* field;
        QVariant stored;
    } cases[] = {
        {name, elsewhere, "AB", "Cd:", "Name", "ABCd:"},
        {count, name, "1", "20", "Count", 120},
        {day, count, "2/29/", "2028", "Day", QDate(2028, 2, 29)},
        {at, day, "13", ":00", "At", QTime(13, 0)},
        {at, day, "9:3", "0", "At", QTime(9, 30)},
        {at, day, "1:30 P", "M", "At", QTime(13, 30)},
        {notes, at, "ab", "cd", "Notes", "abcd"},
    };
    for (const auto& c : cases)
        for (const Qt::Key alone : kit::testing::kKeysThatTypeNothing) {
            SCOPED_TRACE(std::string(c.field) + " " + c.first + c.rest + ", key " + QKeySequence(alone).toString().toStdString());
            // Tab chooses what a line or a number holds; a memo's text is chosen by Ctrl+A
            kit::testing::TabInto(c.box, c.before);
            if (qobject_cast<QPlainTextEdit*>(c.box))
                kit::testing::ChooseAllTyped();
            kit::testing::TypeAsAKeyboard(c.box, c.first);
            kit::testing::PressAlone(c.box, alone);
            kit::testing::TypeAsAKeyboard(c.box, c.rest);
            kit::testing::ClickInto(elsewhere);
            EXPECT_TRUE(boxes.messageTexts().isEmpty()) << boxes.messageTexts().join("|").toStdString();
            boxes.messages.clear();
            clickPost(momentsNavigator);
            EXPECT_EQ(fx.column("Moments", c.field).value(0), c.stored);
        }
}

// A number a spin box cannot read as typed ("12,50": 12.50 or 1250?) stays in the box and is
// refused in words showing the box's form and the rule it breaks (never "1.234 is not between
// 0.00 and 9999.99", which it is), never stored as another number.
TEST_F(FieldWidgetsTest, ASpinBoxRefusesANumberNotInItsFormInWords)
{
    QWidget screen;
    auto* spin = aboveANameBox<kit::DbSpinEdit>(screen, "Mode");
    spin->setDecimals(2);
    spin->setRange(0, 9999.99);
    QLineEdit* line = spin->findChild<QLineEdit*>();
    const struct {
        const char* typed;
        const char* says;
    } cases[] = {
        {"12,50", R"("12,50" is not an amount such as 12.50)"},
        {"1e5", R"("1e5" is not an amount such as 12.50)"},
        {"1.234", R"("1.234" has more decimals than the box keeps (2))"},
    };
    for (const auto& [typed, says] : cases) {
        SCOPED_TRACE(typed);
        ASSERT_TRUE(table.first());
        spin->setFocus();
        line->selectAll();
        platform::testing::userKeyClicks(line, typed);
        boxes.messages.clear();
        platform::testing::userKeyClick(line, Qt::Key_Tab);
        EXPECT_EQ(line->text(), typed);
        ASSERT_EQ(boxes.messageTexts().size(), 1);
        // (bound to a field of whole numbers, the box says what the field takes)
        const QString asBound = QString::fromUtf8(says).replace(QRegularExpression("is not an amount such as 12.50|has more decimals than the box keeps \\(2\\)"),
                                                               "is not a whole number");
        EXPECT_TRUE(boxes.messageTexts().first().endsWith(QStringLiteral("\"Mode\": ") + asBound))
            << boxes.messageTexts().first().toStdString();
        EXPECT_TRUE(spin->hasFocus()) << "the box keeps the user";
        EXPECT_EQ(spin->rangeFault("Price"), QStringLiteral("\"Price\": ") + QString::fromUtf8(says));
        table.cancel();
        EXPECT_EQ(line->text(), "2.00") << "the stored number shown again";
    }
    // a box of whole numbers: "5.5" lies within its range, it is no whole number
    spin->setDecimals(0);
    spin->setRange(0, 99);
    ASSERT_TRUE(table.first());
    spin->setFocus();
    line->selectAll();
    platform::testing::userKeyClicks(line, "5.5");
    boxes.messages.clear();
    platform::testing::userKeyClick(line, Qt::Key_Tab);
    ASSERT_EQ(boxes.messageTexts().size(), 1);
    EXPECT_TRUE(boxes.messageTexts().first().endsWith(R"("Mode": "5.5" is not a whole number)"))
        << boxes.messageTexts().first().toStdString();
    EXPECT_EQ(line->text(), "5.5");
    table.cancel();
    spin->setFocus();
    line->selectAll();
    platform::testing::userKeyClicks(line, "7");
    platform::testing::userKeyClick(line, Qt::Key_Tab);
    table.post();
    EXPECT_EQ(stored("Mode", 0), 7);
}

TEST_F(FieldWidgetsTest, IncrementalSearchFollowsTypingOnTextAndNumbers)
{
    kit::IncrementalSearch search;
    search.setDataSource(&source);
    search.setSearchField("Name");
    EXPECT_TRUE(search.search("BET"));
    EXPECT_EQ(table.value("Id"), 2);
    EXPECT_FALSE(search.search("gamma"));
    search.setSearchField("Mode");
    EXPECT_TRUE(search.search("9"));
    EXPECT_EQ(table.value("Id"), 3);
}

struct FilterCase {
    const char* field;
    const char* text;
    kit::FilterDialog::Match match;
    QVariantList ids;
};

TEST_F(FieldWidgetsTest, TheFilterDialogBuildsConditionsFromValues)
{
    using M = kit::FilterDialog::Match;
    const FilterCase cases[] = {
        {"Name", "be", M::StartOfField, {2, 3}},
        {"Name", "beta", M::Exact, {2}},
        {"Name", "alpha or beta2", M::Exact, {1, 3}},
        {"Name", "b%", M::Exact, {2, 3}},
        {"Mode", "1 or 9", M::StartOfField, {2, 3}},
        {"Day", "null", M::StartOfField, {1, 2, 3}},
        {"Name", "x'); DROP TABLE data; --", M::StartOfField, {}},
    };
    kit::FilterDialog dialog;
    dialog.setTable(&table);
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.text);
        dialog.clearConditions();
        dialog.setMatch(c.match);
        dialog.setCondition(c.field, c.text);
        ASSERT_TRUE(dialog.apply());
        QVariantList ids;
        for (bool ok = table.first(); ok; ok = table.next())
            ids << table.value("Id");
        EXPECT_EQ(ids, c.ids);
    }
    dialog.clearConditions();
    dialog.setCondition("Mode", "one");
    EXPECT_FALSE(dialog.apply());
    EXPECT_EQ(boxes.messageTexts().value(0),
              "\"one\" does not fit field \"Mode\", which takes \"a whole number from -2147483648 to 2147483647\"");
}

// A number typed longer than its edit's mask is refused with the field named, and the stored
// value stays; it is never cut to what the mask holds.
TEST_F(FieldWidgetsTest, AValueTooLongForTheEditIsRefusedNamingTheField)
{
    QWidget screen;
    kit::DbEdit& edit = *aboveANameBox<kit::DbEdit>(screen, "Mode");
    edit.setPictureMask("*2[#]", false, true);
    ASSERT_TRUE(table.first());
    kit::testing::ClickIntoAndChooseAll(&edit);
    platform::testing::userKeyClicks(&edit, "123");
    EXPECT_EQ(edit.text(), "123");
    boxes.messages.clear();
    platform::testing::userKeyClick(&edit, Qt::Key_Tab);   // left: refused
    EXPECT_EQ(boxes.messages.size(), 1) << boxes.messageTexts().join("|").toStdString();
    EXPECT_TRUE(edit.hasFocus()) << "the box keeps the user";
    EXPECT_FALSE(edit.link().commit());
    ASSERT_FALSE(boxes.messages.isEmpty());
    EXPECT_TRUE(boxes.messages.last().text.contains("\"Mode\"")) << boxes.messages.last().text.toStdString();
    table.cancel();
    EXPECT_EQ(stored("Mode", 0), 2);
}

// Text typed into an edit without a picture that its field cannot hold is refused naming the
// field and what it takes, and the stored value stays.
TEST_F(FieldWidgetsTest, TextAFieldCannotHoldIsRefusedSayingWhatTheFieldTakes)
{
    fx.create("Kinds",
              {{"Id", FieldType::Integer, 0, true}, {"Count", FieldType::Integer}, {"Small", FieldType::Word},
               {"Code", FieldType::String, 5}, {"At", FieldType::Time}, {"On", FieldType::Date}},
              {{"", "Id", IndexOption::Primary}});
    fx.fill("Kinds", {"Id", "Count"}, {{1, 7}});
    DataTable kinds;
    kinds.setDatabaseName(fx.folder());
    kinds.setTableName("Kinds");
    kinds.open();
    kit::DataSource kindsSource{&kinds};
    const struct {
        const char* field;
        const char* typed;
        const char* says;
        const char* format = "";   // a time shown in a way of its own
    } cases[] = {
        {"Count", "AB12", R"("Count": "AB12" is not a whole number)"},
        {"Count", "12345678901", R"("Count": "12345678901" is above 2147483647, the most the box takes)"},
        {"Small", "-1", R"("Small": "-1" is below 0, the least the box takes)"},
        {"Code", "ABCDEF", R"("ABCDEF" is longer than the 5 characters of field "Code")"},
        {"At", "25:00", R"("25:00" does not fit field "At", which takes "a time of day such as 1:00:00 PM or 13:00")"},
        {"At", "24:00", R"("24:00" does not fit field "At", which takes "a time of day such as 1:00:00 PM or 13:00")"},
        // a decimal comma is no fraction of an hour ("12,50" is not 12:30)
        {"At", "12,50", R"("12,50" does not fit field "At", which takes "a time of day such as 1:00:00 PM or 13:00")"},
        {"At", "1:75", R"("1:75" does not fit field "At", which takes "a length in hours and minutes such as 0:30, the minutes below 60")",
         kit::kLengthFormat},
        {"At", "12,50", R"("12,50" does not fit field "At", which takes "a length in hours and minutes such as 0:30, the minutes below 60")",
         kit::kLengthFormat},
        {"On", "13/45/2026", R"("13/45/2026" does not fit field "On", which takes "a date such as 12/31/2026")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QWidget screen;
        auto* layout = new QVBoxLayout(&screen);
        auto* edit = new kit::DbEdit(&screen);
        layout->addWidget(edit);
        layout->addWidget(new QLineEdit(&screen));   // where Tab takes the user
        edit->setDataSource(&kindsSource);
        edit->setDataField(c.field);
        edit->setDisplayFormat(QLatin1String(c.format));
        screen.show();
        platform::testing::userActivate(&screen);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
        ASSERT_TRUE(kinds.first());
        kit::testing::ClickIntoAndChooseAll(edit);
        platform::testing::userKeyClicks(edit, c.typed);
        EXPECT_EQ(edit->text(), c.typed);
        boxes.messages.clear();
        platform::testing::userKeyClick(edit, Qt::Key_Tab);   // left: refused
        ASSERT_EQ(boxes.messageTexts().size(), 1);
        EXPECT_TRUE(boxes.messageTexts().first().endsWith(c.says)) << boxes.messageTexts().first().toStdString();
        EXPECT_TRUE(edit->hasFocus()) << "the box keeps the user";
        EXPECT_FALSE(edit->link().commit());
        kinds.cancel();
    }
    EXPECT_EQ(fx.column("Kinds", "Count").value(0), 7);
}

// A limit of characters a screen sets on a box (what the register keeps of the field) drops
// no key and cuts no pasted text: what goes past it stays in the box and is refused in one box
// naming the field as shown, however the box is left (Tab, the check mark, a click on another
// row), and by the check mark after that; nothing is stored, and Esc gives back the stored
// value. A text exactly at the limit is taken. The limit is still what the box is made wide for.
TEST_F(FieldWidgetsTest, TextPastABoxsLimitStaysInItAndIsRefusedNamingTheField)
{
    using platform::testing::userClick;
    using platform::testing::userKeyClick;
    QWidget screen;
    auto* form = new QFormLayout(&screen);
    auto* navigator = new kit::DbNavigator(&screen);
    auto* name = new kit::DbEdit(&screen);
    auto* max = new kit::DbEdit(&screen);
    auto* grid = new kit::DbGrid(&screen);
    form->addRow(navigator);
    form->addRow("Given Name", name);
    form->addRow("Max", max);
    form->addRow(grid);
    name->setMaxLength(5);   // its column holds 20
    max->setMaxLength(2);
    EXPECT_EQ(max->maxLength(), 2);
    EXPECT_EQ(max->longestValue(), kit::textSample(2)) << "made wide for its limit until its field is known";
    for (auto [edit, field] : {std::pair{name, "Name"}, std::pair{max, "Mode"}}) {
        edit->setDataSource(&source);
        edit->setDataField(field);
    }
    navigator->setDataSource(&source);
    grid->setDataSource(&source);
    grid->setColumns({kit::GridColumn::text("Id"), kit::GridColumn::text("Name")});
    screen.resize(500, 500);
    const kit::testing::DesktopBoxes desktop(boxes, kit::testing::FocusAfterBox::ComesBack, &screen);
    screen.show();
    platform::testing::userActivate(&screen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));

    const auto cellOf = [&](int row) { return grid->visualRect(grid->tableModel()->index(row, 1)).center(); };
    const auto post = [&] { kit::testing::ClickAtItsPlace(navigator->button(kit::DbNavigator::Post)); };
    const struct {
        const char* how;
        std::function<void(kit::DbEdit*)> leave;
    } ways[] = {
        {"Tab", [&](kit::DbEdit* box) { userKeyClick(box, Qt::Key_Tab); }},
        {"the check mark", [&](kit::DbEdit*) { post(); }},
        {"a click on another row", [&](kit::DbEdit*) { userClick(grid->viewport(), cellOf(2)); }},
        {"Esc", [&](kit::DbEdit* box) { userKeyClick(box, Qt::Key_Escape); }},
    };
    const struct {
        const char* how;
        kit::DbEdit* box;
        const char* field;
        const char* text;
        bool pasted;
        const char* says;   // null: taken
    } cases[] = {
        {"typed past", name, "Name", "Gamma12", false, R"("Gamma12" is longer than the 5 characters of field "Given Name")"},
        {"typed past", max, "Mode", "100", false, R"("100" is longer than the 2 characters of field "Max")"},
        {"pasted past", name, "Name", "Delta Echo", true, R"("Delta Echo" is longer than the 5 characters of field "Given Name")"},
        {"exactly at", name, "Name", "Gamma", false, nullptr},
        {"exactly at", max, "Mode", "42", false, nullptr},
        {"pasted at", max, "Mode", "17", true, nullptr},
    };
    for (const auto& c : cases) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(c.how) + " \"" + c.text + "\", left by " + way.how);
            ASSERT_TRUE(table.first());
            const QString storedText = stored(c.field, 0).toString();
            const QString shown = c.box->text();
            const QString text = QString::fromUtf8(c.text);
            if (c.pasted) {
                QGuiApplication::clipboard()->setText(text);   // what the user copied
                kit::testing::ClickInto(c.box);
                userKeyClick(c.box, Qt::Key_A, Qt::ControlModifier);
                userKeyClick(c.box, Qt::Key_V, Qt::ControlModifier);
            } else {
                kit::testing::TypeOver(c.box, text);
            }
            EXPECT_EQ(c.box->text(), text) << "nothing dropped or cut";
            boxes.messages.clear();
            way.leave(c.box);
            desktop.settle();
            if (std::string(way.how) == "Esc") {
                EXPECT_EQ(boxes.messageTexts(), QStringList{});
                EXPECT_EQ(c.box->text(), shown) << "the stored value given back";
                kit::testing::ClickAtItsPlace(navigator->button(kit::DbNavigator::Cancel));
                EXPECT_EQ(stored(c.field, 0).toString(), storedText);
                continue;
            }
            if (!c.says) {
                EXPECT_EQ(boxes.messageTexts(), QStringList{});
                if (table.state() != DataTable::State::Browse)
                    post();
                EXPECT_EQ(stored(c.field, 0).toString(), text);
                // as it was for the next case
                ASSERT_TRUE(table.first());
                table.edit();
                table.setValue(c.field, storedText);
                table.post();
                continue;
            }
            EXPECT_EQ(boxes.messageTexts(), QStringList{QString::fromUtf8(c.says)});
            EXPECT_EQ(c.box->text(), text) << "kept as typed";
            EXPECT_TRUE(c.box->hasFocus());
            EXPECT_EQ(table.state(), DataTable::State::Edit);
            EXPECT_EQ(table.value("Id").toInt(), 1) << "the record is not left";
            boxes.messages.clear();
            post();
            desktop.settle();
            EXPECT_EQ(boxes.messageTexts(), QStringList{QString::fromUtf8(c.says)}) << "the check mark refuses it too";
            EXPECT_EQ(c.box->text(), text);
            EXPECT_EQ(QApplication::focusWidget(), c.box) << "the box the check mark refused has the focus back";
            EXPECT_EQ(stored(c.field, 0).toString(), storedText) << "nothing stored";
            boxes.messages.clear();
            userKeyClick(c.box, Qt::Key_Escape);
            EXPECT_EQ(c.box->text(), shown) << "Esc gives back the stored value";
            post();
            desktop.settle();
            EXPECT_EQ(boxes.messageTexts(), QStringList{});
            EXPECT_EQ(table.state(), DataTable::State::Browse);
            EXPECT_EQ(stored(c.field, 0).toString(), storedText);
        }
    }
}

// A number typed past a spin box's range is refused as the user leaves the box, in words of the
// range: the box keeps the number typed and the user, and nothing is written; a number within
// the range typed over it is taken.
TEST_F(FieldWidgetsTest, ASpinBoxRefusesANumberTypedPastItsRangeAsItIsLeft)
{
    const struct {
        double highest;
        const char* typed;
        const char* says;
    } cases[] = {{40, "41", R"("Mode": "41" is above 40, the most the box takes)"},
                 {8, "9", R"("Mode": "9" is above 8, the most the box takes)"},
                 {99, "100", R"("Mode": "100" is above 99, the most the box takes)"},
                 // more digits than a double holds: shown as typed, never as another number
                 {99, "123456789012345678901", R"("Mode": "123456789012345678901" is above 99, the most the box takes)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QWidget screen;
        auto* layout = new QFormLayout(&screen);
        auto* spinNavigator = new kit::DbNavigator(&screen);
        auto* spin = new kit::DbSpinEdit(&screen);
        auto* name = new kit::DbEdit(&screen);
        spinNavigator->setDataSource(&source);
        layout->addRow(spinNavigator);
        layout->addRow("Mode", spin);
        layout->addRow("Name", name);
        spin->setRange(0, c.highest);
        spin->setDataSource(&source);
        spin->setDataField("Mode");
        name->setDataSource(&source);
        name->setDataField("Name");
        screen.show();
        platform::testing::userActivate(&screen);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
        ASSERT_TRUE(table.first());
        const QVariant before = stored("Mode", 0);
        QLineEdit* line = spin->findChild<QLineEdit*>();
        kit::testing::ClickIntoAndChooseAll(spin);
        platform::testing::userKeyClicks(line, c.typed);
        boxes.messages.clear();
        platform::testing::userKeyClick(line, Qt::Key_Tab);
        ASSERT_EQ(boxes.messageTexts(), QStringList{QString::fromUtf8(c.says)});
        EXPECT_TRUE(spin->hasFocus()) << "the box keeps the user";
        EXPECT_EQ(line->text(), c.typed) << "the number typed stays";
        EXPECT_NE(table.value("Mode").toString(), c.typed) << "nothing written";
        clickPost(spinNavigator);
        EXPECT_EQ(stored("Mode", 0), before) << "nor posted";

        boxes.messages.clear();
        kit::testing::ClickIntoAndChooseAll(spin);
        platform::testing::userKeyClicks(line, "7");
        platform::testing::userKeyClick(line, Qt::Key_Tab);
        EXPECT_EQ(boxes.messageTexts(), QStringList{});
        EXPECT_EQ(line->text(), "7");
        clickPost(spinNavigator);
        EXPECT_EQ(stored("Mode", 0), 7);
        table.edit();
        table.setValue("Mode", before);
        table.post();
    }
}

// A spin box emptied and left holds 0 where its range takes 0; where the range starts above 0
// ("5 to 60") it is refused in words of the range, kept empty for the user, nothing written.
// A "-" typed where the range starts above 0 is kept, and what it makes refused as the box is
// left, never read as the number after it. Neither gets the number the box held before back
// without a word.
TEST_F(FieldWidgetsTest, ASpinBoxEmptiedOrGivenASignItsRangeHoldsNoneOfIsToldNotGivenItsNumberBack)
{
    const struct {
        double lowest;
        const char* typed;   // "" empties the box
        QVariant stored;     // what it holds when kept
        const char* says;    // the refusal, when refused
    } cases[] = {
        {0, "", 0, nullptr},
        {5, "", {}, R"("Mode" must have a value from 5 to 60)"},
        {5, "-1", {}, R"("Mode": "-1" is below 5, the least the box takes)"},
        {5, "-0.5", {}, R"("Mode": "-0.5" is not a whole number)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " from " + std::to_string(c.lowest));
        QWidget screen;
        auto* spin = aboveANameBox<kit::DbSpinEdit>(screen, "Mode");
        spin->setRange(c.lowest, 60);
        ASSERT_TRUE(table.first());
        table.edit();
        table.setValue("Mode", 7);
        table.post();
        QLineEdit* line = spin->findChild<QLineEdit*>();
        ASSERT_EQ(line->text(), "7");
        kit::testing::ClickIntoAndChooseAll(spin);
        if (*c.typed)
            platform::testing::userKeyClicks(line, c.typed);
        else
            platform::testing::userKeyClick(line, Qt::Key_Delete);
        boxes.messages.clear();
        platform::testing::userKeyClick(line, Qt::Key_Tab);
        if (!c.says) {
            EXPECT_EQ(boxes.messageTexts(), QStringList{});
            EXPECT_EQ(line->text(), "0");
            clickPost(navigator);
            EXPECT_EQ(stored("Mode", 0), c.stored);
            continue;
        }
        EXPECT_EQ(boxes.messageTexts(), QStringList{QString::fromUtf8(c.says)});
        EXPECT_TRUE(spin->hasFocus()) << "the box keeps the user";
        EXPECT_EQ(line->text(), c.typed) << "kept as typed";
        clickPost(navigator);
        EXPECT_EQ(stored("Mode", 0), 7) << "nothing written";
        platform::testing::userKeyClick(line, Qt::Key_Escape);
        EXPECT_EQ(line->text(), "7") << "Esc gives the number back";
        table.cancel();
    }
}

// A refused value is told once, though its message box takes the focus from the box the user
// typed in (a real modal box does): leaving the box, pressing Enter in it and posting each
// show one message.
// However the desktop hands the focus back as a box goes (a window manager at its own pace, or
// none at all, as a kiosk runs), the window the box was shown over is the active one again:
// the next keys go into the control that had the focus and its leaving is heard. Many boxes
// in a row, each answered at once, as a user clears a run of messages; every other one on a
// machine too busy for the window manager to take a turn before the box is answered and
// gone, so that the window manager never moves the focus at all.
TEST_F(FieldWidgetsTest, AfterABoxItsWindowIsActiveAgainAndItsControlTakesTheKeys)
{
    QWidget screen;
    auto* layout = new QVBoxLayout(&screen);
    auto* first = new QLineEdit(&screen);
    auto* second = new QLineEdit(&screen);
    layout->addWidget(first);
    layout->addWidget(second);
    screen.show();
    platform::testing::userActivate(&screen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("box " + std::to_string(i + 1));
        // a click past the end of what the rounds before typed: the keys go on after it
        platform::testing::userClick(first, QPoint(first->width() - 4, first->height() / 2));
        ASSERT_EQ(QApplication::focusWidget(), first);
        {
            std::optional<platform::testing::BusyWindowManager> busy;
            if (i % 2 == 1)
                busy.emplace();
            // first, a box asked for while Qt counts no window active though the server holds
            // the focus on the screen (as a window blocked and unblocked again can leave it):
            // it goes over the window the keys go to, and gives the focus back to it
            if (i == 0 && platform::testing::onRealDesktop())
                QApplication::setActiveWindow(nullptr);
            platform::showMessage(QStringLiteral("Message %1").arg(i + 1));
            // now and then a second box at once, before the event loop runs (a refusal after
            // a question), whose going leaves the keys with the window too (with a window
            // manager that maps it: a stopped one would never show it)
            if (i == 2 || i == 4)
                platform::showMessage(QStringLiteral("Then %1").arg(i + 1));
        }
        platform::testing::userWaitForFocusBack(&screen);
        ASSERT_EQ(QApplication::activeWindow(), &screen);
        ASSERT_EQ(QApplication::focusWidget(), first);
        platform::testing::userKeyClicks(first, "ab");
        platform::testing::userKeyClick(first, Qt::Key_Tab);
        EXPECT_EQ(first->text(), QStringLiteral("ab").repeated(i + 1));
        EXPECT_EQ(QApplication::focusWidget(), second) << "the Tab is heard";
    }
    EXPECT_EQ(boxes.messages.size(), 8);
}

TEST_F(FieldWidgetsTest, ARefusedValueIsToldOnceWhileItsMessageBoxHasTheFocus)
{
    kit::testing::boxesTakeTheFocus(boxes);
    QWidget screen;
    auto* layout = new QVBoxLayout(&screen);
    auto* navigator = new kit::DbNavigator(&screen);
    auto* mode = new kit::DbEdit(&screen);
    auto* flag = new kit::DbSpinEdit(&screen);   // a number too long for its one character
    auto* name = new kit::DbEdit(&screen);
    for (QWidget* w : std::initializer_list<QWidget*>{navigator, mode, flag, name})
        layout->addWidget(w);
    navigator->setDataSource(&source);
    mode->setPictureMask("*2[#]", false, true);
    mode->setDataSource(&source);
    mode->setDataField("Mode");
    flag->setRange(0, 99);
    flag->setDataSource(&source);
    flag->setDataField("Flag");
    name->setDataSource(&source);
    name->setDataField("Name");
    screen.show();
    platform::testing::userActivate(&screen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    ASSERT_TRUE(table.first());

    // (an edit whose text does not fit its mask takes no Enter)
    const struct {
        QWidget* box;
        const char* typed;
        QList<Qt::Key> leave;
    } cases[] = {{mode, "123", {Qt::Key_Tab}}, {flag, "42", {Qt::Key_Tab, Qt::Key_Return}}};
    for (const auto& c : cases) {
        QLineEdit* line = qobject_cast<QLineEdit*>(c.box) ? qobject_cast<QLineEdit*>(c.box) : c.box->findChild<QLineEdit*>();
        SCOPED_TRACE(c.typed);
        for (const Qt::Key leave : c.leave) {
            SCOPED_TRACE(leave == Qt::Key_Tab ? "left" : "Enter");
            const qsizetype before = boxes.messages.size();
            kit::testing::ClickIntoAndChooseAll(c.box);
            platform::testing::userKeyClicks(line, c.typed);
            platform::testing::userKeyClick(line, leave);
            EXPECT_EQ(boxes.messages.size(), before + 1) << boxes.messageTexts().join("|").toStdString();
            EXPECT_TRUE(c.box->hasFocus()) << "the box keeps the focus";
        }
        const qsizetype before = boxes.messages.size();
        platform::testing::userClick(navigator->button(kit::DbNavigator::Post));   // takes no focus
        EXPECT_EQ(table.state(), DataTable::State::Edit) << "posted from a button";
        EXPECT_EQ(boxes.messages.size(), before + 1) << boxes.messageTexts().join("|").toStdString();
        platform::testing::userClick(navigator->button(kit::DbNavigator::Cancel));
        EXPECT_EQ(table.state(), DataTable::State::Browse);
    }
    EXPECT_EQ(stored("Mode", 0), 2);
    EXPECT_EQ(stored("Flag", 0), "T");
}

// A control bound to no field is a plain entry box (the sale screen's "Increase/Decrease By"):
// what the user types or clicks stays, the record moving under it changes nothing, and the
// table is never put into edit for it.
TEST_F(FieldWidgetsTest, EveryUnboundControlKeepsWhatTheUserTypesOrClicks)
{
    for (kit::DataSource* bindTo : {static_cast<kit::DataSource*>(nullptr), &source}) {
        SCOPED_TRACE(bindTo ? "a source, no field" : "no source");
        QWidget screen;
        auto* layout = new QVBoxLayout(&screen);
        auto* edit = new kit::DbEdit(&screen);
        auto* combo = new kit::DbComboBox(&screen);
        auto* freeCombo = new kit::DbComboBox(&screen);
        auto* check = new kit::DbCheckBox("Taxable", &screen);
        auto* group = new kit::DbRadioGroup("Send", &screen);
        auto* day = new kit::DbDateEdit(&screen);
        auto* time = new kit::DbTimeEdit(&screen);
        auto* spin = new kit::DbSpinEdit(&screen);
        auto* memo = new kit::DbMemo(&screen);
        combo->setItems({"PC\t1", "Register\t2"});
        freeCombo->setFreeText(true);
        freeCombo->setItems({"PC", "Register"});
        group->setItems({"PC", "Register"}, {1, 2});
        edit->setPictureMask("[-]*6[#][.*2[#]]", false, true);
        const QList<QWidget*> controls{edit, combo, freeCombo, check, group, day, time, spin, memo};
        for (QWidget* w : controls)
            layout->addWidget(w);
        edit->setDataSource(bindTo);
        combo->setDataSource(bindTo);
        freeCombo->setDataSource(bindTo);
        check->setDataSource(bindTo);
        group->setDataSource(bindTo);
        day->setDataSource(bindTo);
        time->setDataSource(bindTo);
        spin->setDataSource(bindTo);
        memo->setDataSource(bindTo);
        screen.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));

        auto typeInto = [](QWidget* w, const QString& text) {
            w->setFocus();
            platform::testing::userKeyClick(w, Qt::Key_A, Qt::ControlModifier);
            platform::testing::userKeyClicks(w, text);
        };
        typeInto(edit, "-10");
        typeInto(freeCombo->lineEdit(), "Modem");
        combo->setFocus();
        platform::testing::userKeyClick(combo, Qt::Key_Down);
        platform::testing::userClick(check, QPoint(8, check->height() / 2));
        auto* second = group->findChildren<QAbstractButton*>().value(1);
        ASSERT_NE(second, nullptr);
        platform::testing::userClick(second, QPoint(8, second->height() / 2));
        // a blank date takes typed digits, section after section; a time steps with the arrows
        day->setFocus();
        platform::testing::userKeyClicks(day, "12242026");
        time->setFocus();
        platform::testing::userKeyClick(time, Qt::Key_Home);
        platform::testing::userKeyClick(time, Qt::Key_Up);
        typeInto(spin, "42");
        memo->setFocus();
        platform::testing::userKeyClicks(memo, "two words");
        edit->setFocus();
        table.next();   // the record moves; an unbound control does not follow it

        EXPECT_EQ(edit->text(), "-10");
        EXPECT_EQ(freeCombo->currentText(), "Modem");
        EXPECT_GE(combo->currentIndex(), 0);
        EXPECT_TRUE(check->isChecked());
        EXPECT_EQ(group->itemIndex(), 1);
        EXPECT_EQ(day->date(), QDate(2026, 12, 24)) << day->text().toStdString();
        EXPECT_EQ(time->time(), QTime(1, 0)) << time->text().toStdString();
        EXPECT_EQ(spin->value(), 42);
        EXPECT_EQ(memo->toPlainText(), "two words");
        EXPECT_EQ(table.state(), DataTable::State::Browse);
        EXPECT_TRUE(boxes.messages.isEmpty());
        table.first();
    }
}

}  // namespace

// A drop-down that takes typed text: Enter keeps the text as the field's value, never as an
// item of the list, so the next record (a new one among them) shows what it holds and the
// same text typed again is written.
TEST_F(FieldWidgetsTest, ATypedDropDownShowsWhatEachRecordHoldsAfterACancelledEdit)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* navigator = new kit::DbNavigator(&window);
    auto* box = new kit::DbComboBox(&window);
    auto* other = new kit::DbEdit(&window);
    layout->addWidget(navigator);
    layout->addWidget(box);
    layout->addWidget(other);
    navigator->setDataSource(&source);
    int nextId = 9;   // what "+" numbers the new records
    table.onNewRecord = [&nextId](DataTable& t) { t.setValue("Id", nextId++); };
    box->setFreeText(true);
    box->setDataSource(&source);
    box->setDataField("Name");
    other->setDataSource(&source);
    other->setDataField("Flag");
    window.show();
    platform::testing::userActivate(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    kit::testing::ClickIntoAndChooseAll(box);
    platform::testing::userKeyClicks(box->lineEdit(), "Till Line");
    platform::testing::userKeyClick(box->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(box->count(), 0) << "the typed text became an item of the list";
    platform::testing::userClick(navigator->button(kit::DbNavigator::Cancel));
    EXPECT_EQ(box->currentText(), "Alpha");
    EXPECT_EQ(table.value("Name"), "Alpha");

    platform::testing::userClick(navigator->button(kit::DbNavigator::Insert));
    ASSERT_EQ(table.value("Id"), 9);
    EXPECT_EQ(box->currentText(), "") << "the new record holds no name";
    kit::testing::ClickInto(box);
    platform::testing::userKeyClicks(box->lineEdit(), "Till Line");
    kit::testing::ClickInto(other);
    platform::testing::userClick(navigator->button(kit::DbNavigator::Post));
    EXPECT_EQ(stored("Name", 3), "Till Line");

    // an item a screen added itself, without a value, stands for its text, never for "empty"
    box->addItem("Line 2");
    platform::testing::userClick(navigator->button(kit::DbNavigator::Insert));
    ASSERT_EQ(table.value("Id"), 10);
    EXPECT_EQ(box->currentText(), "");
    platform::testing::userClick(navigator->button(kit::DbNavigator::Cancel));
}

// What was typed into a record that is then cancelled goes with it: the box closed by the
// cancel, or left later (another screen, another page), writes nothing and refuses nothing.
TEST_F(FieldWidgetsTest, TextTypedIntoACancelledNewRecordIsDroppedWithIt)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* navigator = new kit::DbNavigator(&window);
    auto* edit = new kit::DbEdit(&window);
    auto* other = new kit::DbEdit(&window);
    layout->addWidget(navigator);
    layout->addWidget(edit);
    layout->addWidget(other);
    navigator->setDataSource(&source);
    edit->setDataSource(&source);
    edit->setDataField("Name");
    // as the calendar's script id: open only while a record is being inserted
    QObject::connect(&source, &kit::DataSource::stateChanged, edit,
                     [&] { edit->setEnabled(table.state() == DataTable::State::Insert); });
    window.show();
    platform::testing::userActivate(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    platform::testing::userClick(navigator->button(kit::DbNavigator::Insert));
    ASSERT_EQ(table.state(), DataTable::State::Insert);
    kit::testing::ClickInto(edit);
    platform::testing::userKeyClicks(edit, "NIGHT");
    EXPECT_TRUE(edit->link().modified());
    platform::testing::userClick(navigator->button(kit::DbNavigator::Cancel));
    EXPECT_FALSE(edit->link().modified());
    kit::testing::ClickInto(other);   // leaving the box, were it still open
    window.hide();
    EXPECT_TRUE(boxes.messages.isEmpty()) << boxes.messageTexts().join(" | ").toStdString();
    EXPECT_EQ(table.state(), DataTable::State::Browse);
    EXPECT_EQ(fx.column("Opts", "Name"), (QVariantList{"Alpha", "beta", "Beta2"}));
}

// The wheel turned over a box the user has not entered, while the form it lies on scrolls,
// scrolls the form and leaves every box's value; a box with the focus takes the wheel.
TEST_F(FieldWidgetsTest, TheWheelOverABoxWithoutTheFocusScrollsTheFormAndLeavesItsValue)
{
    kit::installWheelGuard();
    QScrollArea page;
    page.resize(300, 200);
    auto* form = new QWidget;
    auto* layout = new QVBoxLayout(form);
    auto* first = new kit::DbEdit(form);
    first->setDataSource(&source);
    first->setDataField("Name");
    layout->addWidget(first);
    auto* mode = new kit::DbComboBox(form);
    mode->setItems({"One\t1", "Two\t2", "Three\t3", "Nine\t9"});
    mode->setDataSource(&source);
    mode->setDataField("Mode");
    auto* spin = new kit::DbSpinEdit(form);
    spin->setDataSource(&source);
    spin->setDataField("Id");
    auto* day = new kit::DbDateEdit(form);
    day->setDataSource(&source);
    day->setDataField("Day");
    auto* plain = new QComboBox(form);   // a screen's own box, bound to nothing
    plain->addItems({"a", "b", "c"});
    for (QWidget* w : std::initializer_list<QWidget*>{mode, spin, day, plain}) {
        layout->addSpacing(150);
        layout->addWidget(w);
    }
    layout->addSpacing(400);
    page.setWidget(form);
    page.show();
    platform::testing::userActivate(&page);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    first->setFocus();
    QScrollBar* bar = page.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the form scrolls";

    const auto turn = [](QWidget* w, int steps) {
        // over the box's own edit, where the pointer is
        QWidget* target = w->childAt(w->rect().center());
        target = target ? target : w;
        const QPoint at = target->rect().center();
        QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120 * steps), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
    };
    for (QWidget* w : std::initializer_list<QWidget*>{mode, spin, day, plain}) {
        SCOPED_TRACE(w->metaObject()->className());
        EXPECT_EQ(w->focusPolicy(), Qt::StrongFocus) << "the wheel would give it the focus";
        page.ensureWidgetVisible(w, 0, 0);
        const int scrolled = bar->value();
        const QString before = qobject_cast<QComboBox*>(w) ? qobject_cast<QComboBox*>(w)->currentText()
                                                           : qobject_cast<QAbstractSpinBox*>(w)->text();
        turn(w, 1);
        const QString after = qobject_cast<QComboBox*>(w) ? qobject_cast<QComboBox*>(w)->currentText()
                                                          : qobject_cast<QAbstractSpinBox*>(w)->text();
        EXPECT_EQ(after, before);
        EXPECT_GT(bar->value(), scrolled) << "the form did not scroll";
    }
    EXPECT_EQ(table.state(), DataTable::State::Browse);
    EXPECT_EQ(table.value("Mode"), 2);
    EXPECT_EQ(table.value("Id"), 1);

    // entered, the box takes the wheel
    mode->setFocus();
    turn(mode, 1);
    EXPECT_EQ(mode->currentText(), "Three");
}

// "+" puts the cursor in the new record's first field that takes typing, wherever it was
// before, with the field's text selected; with no such field, in the grid's first editable
// cell, opened. A + the table turns down leaves the cursor where it was.
TEST_F(FieldWidgetsTest, PlusPutsTheCursorInTheNewRecordsFirstField)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* navigator = new kit::DbNavigator(&window);
    auto* tick = new kit::DbCheckBox("Taxable", &window);   // takes no typed text
    auto* id = new kit::DbEdit(&window);
    auto* name = new kit::DbEdit(&window);
    auto* grid = new kit::DbGrid(&window);
    for (QWidget* w : std::initializer_list<QWidget*>{navigator, tick, id, name, grid})
        layout->addWidget(w);
    tick->setValues("T", "F");
    tick->setDataSource(&source);
    tick->setDataField("Flag");
    id->setDataSource(&source);
    id->setDataField("Id");
    name->setDataSource(&source);
    name->setDataField("Name");
    navigator->setDataSource(&source);
    grid->setDataSource(&source);
    grid->setColumns({kit::GridColumn::text("Flag", "Flag", 0, true), kit::GridColumn::text("Name")});
    table.onNewRecord = [](DataTable& t) { t.setValue("Id", 0); };
    window.show();
    platform::testing::userActivate(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    name->setFocus();
    platform::testing::userClick(navigator->button(kit::DbNavigator::Insert));
    ASSERT_EQ(table.state(), DataTable::State::Insert);
    EXPECT_EQ(QApplication::focusWidget(), id);
    platform::testing::userKeyClicks(QApplication::focusWidget(), "12");
    platform::testing::userClick(navigator->button(kit::DbNavigator::Post));
    EXPECT_EQ(table.state(), DataTable::State::Browse);
    EXPECT_EQ(fx.column("Opts", "Id"), (QVariantList{1, 2, 3, 12}));

    // without a field control of the record, the grid's first cell it may edit
    for (QWidget* w : std::initializer_list<QWidget*>{tick, id, name})
        w->hide();
    platform::testing::userClick(navigator->button(kit::DbNavigator::Insert));
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(grid->isAncestorOf(editor)) << editor->metaObject()->className();
    EXPECT_EQ(grid->currentField(), "Name");
    platform::testing::userKeyClicks(editor, "Gamma");
    platform::testing::userClick(navigator->button(kit::DbNavigator::Post));
    EXPECT_EQ(table.state(), DataTable::State::Browse);   // the id (0) is the new record's
    EXPECT_EQ(fx.column("Opts", "Name"), (QVariantList{"Gamma", "Alpha", "beta", "Beta2", QVariant()}));

    // a + turned down: the record that stays current keeps the cursor out
    for (QWidget* w : std::initializer_list<QWidget*>{id, name})
        w->show();
    name->setFocus();
    table.onNewRecord = [](DataTable& t) { t.cancel(); };   // a file with no room, silently
    platform::testing::userClick(navigator->button(kit::DbNavigator::Insert));
    EXPECT_EQ(table.state(), DataTable::State::Browse);
    EXPECT_EQ(QApplication::focusWidget(), name);
}

// A box left with a value refused as it is left, by a click on another grid row, on that
// row's mark or on a title: the refusal is one box, the user stays in his record (the grid's
// highlighted row is still that record's), the box keeps what was typed and the focus, and
// nothing is stored; the check mark then refuses it once more, ✗ takes it all back. Refused
// by the field itself (a mask) or by the screen's check on leaving, which names the field.
// However the desktop hands the focus back after the box: at once, late, or to another
// window (the click is dropped by what the kit recorded, not by where the focus is).
TEST_F(FieldWidgetsTest, ABoxRefusedAsItIsLeftByAClickOnTheGridKeepsTheRecordOpen)
{
    QWidget screen;
    auto* form = new QFormLayout(&screen);
    auto* navigator = new kit::DbNavigator(&screen);
    auto* mode = new kit::DbEdit(&screen);   // its mask holds two digits
    auto* name = new kit::DbEdit(&screen);   // the screen's check takes no digit in a name
    auto* grid = new kit::DbGrid(&screen);
    form->addRow(navigator);
    form->addRow("Mode", mode);
    form->addRow("Given Name", name);
    form->addRow(grid);
    mode->setPictureMask("*2[#]", false, true);
    for (auto [edit, field] : {std::pair{mode, "Mode"}, std::pair{name, "Name"}}) {
        edit->setDataSource(&source);
        edit->setDataField(field);
    }
    navigator->setDataSource(&source);
    grid->setDataSource(&source);
    grid->setColumns({kit::GridColumn::text("Id"), kit::GridColumn::text("Name")});
    struct NameCheck : QObject {
        kit::DbEdit* name;
        explicit NameCheck(kit::DbEdit* edit) : name(edit) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (kit::leavesControl(event) && name->text().contains(QRegularExpression("\\d")))
                name->link().refuse("A name has no digits in it");
            return false;
        }
    } check(name);
    name->installEventFilter(&check);
    table.beforePost = [](DataTable& t) {
        if (t.value("Name").toString().contains(QRegularExpression("\\d")))
            throw platform::TableError(platform::TableError::BadValue, "Name: no digits", "Name");
    };
    screen.resize(500, 500);
    screen.show();
    platform::testing::userActivate(&screen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));

    const auto cellOf = [&](int row) { return grid->visualRect(grid->tableModel()->index(row, 1)).center(); };
    const struct {
        const char* how;
        std::function<void()> leave;
    } ways[] = {
        {"another row", [&] { platform::testing::userClick(grid->viewport(), cellOf(2)); }},
        {"its mark",
         [&] {
             QHeaderView* marks = grid->verticalHeader();
             platform::testing::userClick(marks->viewport(), QPoint(marks->width() / 2, cellOf(2).y()));
         }},
        {"a title",
         [&] {
             QHeaderView* titles = grid->horizontalHeader();
             platform::testing::userClick(titles->viewport(), QPoint(cellOf(2).x(), titles->height() / 2));
         }},
    };
    const struct {
        kit::DbEdit* box;
        const char* typed;
        const char* says;
    } refusals[] = {
        {mode, "123", "\"Mode\": \"123\" is above 99, the most the box takes"},
        {name, "R2D2", "\"Given Name\": A name has no digits in it"},
    };
    for (const kit::testing::FocusAfterBox after : kit::testing::kEveryFocusAfterBox) {
        for (const auto& r : refusals) {
            for (const auto& way : ways) {
                SCOPED_TRACE(std::string(r.typed) + ", left by a click on " + way.how + ", " + kit::testing::describe(after));
                const kit::testing::DesktopBoxes desktop(boxes, after, &screen);
                ASSERT_TRUE(table.first());
                kit::testing::ClickIntoAndChooseAll(r.box);
                platform::testing::userKeyClicks(r.box, r.typed);
                boxes.messages.clear();
                way.leave();
                desktop.settle();
                ASSERT_EQ(boxes.messageTexts().size(), 1) << boxes.messageTexts().join("|").toStdString();
                EXPECT_TRUE(boxes.messageTexts().first().contains(r.says)) << boxes.messageTexts().first().toStdString();
                EXPECT_EQ(table.state(), DataTable::State::Edit);
                EXPECT_EQ(table.value("Id").toInt(), 1);
                EXPECT_EQ(grid->currentIndex().row(), 0);
                EXPECT_EQ(grid->selectedRowList(), QList<int>{0}) << "the highlighted row is the record's";
                EXPECT_EQ(r.box->text(), r.typed);
                EXPECT_EQ(QApplication::focusWidget(), r.box);

                boxes.messages.clear();
                platform::testing::userClick(navigator->button(kit::DbNavigator::Post));
                EXPECT_EQ(boxes.messageTexts().size(), 1) << boxes.messageTexts().join("|").toStdString();
                platform::testing::userClick(navigator->button(kit::DbNavigator::Cancel));
                EXPECT_EQ(table.state(), DataTable::State::Browse);
                EXPECT_EQ(fx.column("Opts", "Mode"), (QVariantList{2, 1, 9}));
                EXPECT_EQ(fx.column("Opts", "Name"), (QVariantList{"Alpha", "beta", "Beta2"}));
            }
        }
    }
}

// A screen's own check of a box as it is left, refused by a click on a grid row, is asked
// again by the check mark, the navigator and the next click, once each and in its words: the
// value was stored by the next check mark. A press on a page tab after a refusal turns no page:
// the refused box stays in sight. Esc gives the box back; a value the check takes is stored.
TEST_F(FieldWidgetsTest, WhatAScreenRefusesAsItsBoxIsLeftItsPostAndPageTabsRefuseToo)
{
    QWidget screen;
    auto* layout = new QVBoxLayout(&screen);
    auto* navigator = new kit::DbNavigator(&screen);
    auto* pages = new kit::TabControl(&screen);
    auto* grid = new kit::DbGrid(&screen);
    layout->addWidget(navigator);
    layout->addWidget(pages);
    layout->addWidget(grid);
    pages->addTab("General");
    pages->addTab("Other");
    auto* name = new kit::DbEdit(pages->clientArea());
    pages->clientArea()->layout()->addWidget(name);
    QObject::connect(pages, &kit::TabControl::currentChanged, &screen, [&](int page) { name->setVisible(page == 0); });
    name->setDataSource(&source);
    name->setDataField("Name");
    navigator->setDataSource(&source);
    grid->setDataSource(&source);
    grid->setColumns({kit::GridColumn::text("Id"), kit::GridColumn::text("Name")});
    const auto check = [&] {
        if (!name->text().contains(QRegularExpression("\\d")))
            return true;
        name->link().refuse("A name has no digits in it");
        return false;
    };
    name->link().leavingCheck = check;
    struct LeavingCheck : QObject {
        std::function<bool()> check;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (kit::leavesControl(event))
                check();
            return false;
        }
    } leaving;
    leaving.check = check;
    name->installEventFilter(&leaving);
    screen.resize(500, 600);
    screen.show();
    const kit::testing::DesktopBoxes desktop(boxes, kit::testing::FocusAfterBox::ComesBack, &screen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));

    const QString refusal = "A name has no digits in it";   // names its box already
    const auto cellOf = [&](int row) { return grid->visualRect(grid->tableModel()->index(row, 1)).center(); };
    const auto tabOf = [&](int page) { return pages->tabs()->tabRect(page).center(); };
    const auto typeAndLeave = [&] {
        ASSERT_TRUE(table.first());
        if (pages->currentIndex() != 0)
            platform::testing::userClick(pages->tabs(), tabOf(0));
        kit::testing::ClickIntoAndChooseAll(name);
        platform::testing::userKeyClicks(name, "R2D2");
        boxes.messages.clear();
        platform::testing::userClick(grid->viewport(), cellOf(2));
        desktop.settle();
        EXPECT_EQ(boxes.messageTexts(), QStringList{refusal});
    };
    const struct {
        const char* how;
        std::function<void()> move;
    } moves[] = {
        {"the check mark", [&] { platform::testing::userClick(navigator->button(kit::DbNavigator::Post)); }},
        {"the navigator's next", [&] { platform::testing::userClick(navigator->button(kit::DbNavigator::Next)); }},
        {"a click on another row again", [&] { platform::testing::userClick(grid->viewport(), cellOf(1)); }},
        {"a page tab", [&] { platform::testing::userClick(pages->tabs(), tabOf(1)); }},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.how);
        typeAndLeave();
        boxes.messages.clear();
        m.move();
        desktop.settle();
        EXPECT_EQ(boxes.messageTexts(), QStringList{refusal});
        EXPECT_EQ(pages->currentIndex(), 0) << "the refused box stays in sight";
        EXPECT_TRUE(name->isVisible());
        EXPECT_EQ(table.value("Id").toInt(), 1);
        EXPECT_EQ(grid->selectedRowList(), QList<int>{0});
        EXPECT_EQ(name->text(), "R2D2");
        EXPECT_EQ(fx.column("Opts", "Name"), (QVariantList{"Alpha", "beta", "Beta2"}));
        platform::testing::userClick(navigator->button(kit::DbNavigator::Cancel));
    }

    SCOPED_TRACE("Esc, then the check mark; a tab turns the page with nothing refused");
    typeAndLeave();
    boxes.messages.clear();
    platform::testing::userKeyClick(name, Qt::Key_Escape);
    EXPECT_EQ(name->text(), "Alpha");
    platform::testing::userClick(navigator->button(kit::DbNavigator::Post));
    platform::testing::userClick(pages->tabs(), tabOf(1));
    EXPECT_EQ(pages->currentIndex(), 1);
    platform::testing::userClick(pages->tabs(), tabOf(0));
    kit::testing::ClickIntoAndChooseAll(name);
    platform::testing::userKeyClicks(name, "Gamma");
    platform::testing::userClick(pages->tabs(), tabOf(1));
    EXPECT_EQ(pages->currentIndex(), 1);
    platform::testing::userClick(navigator->button(kit::DbNavigator::Post));
    EXPECT_EQ(boxes.messageTexts(), QStringList{});
    EXPECT_EQ(fx.column("Opts", "Name"), (QVariantList{"Gamma", "beta", "Beta2"}));
}

// Every way a page turns meets the refusal of the box the user leaves first, on the kit's tab
// strip and on a tab widget alike: the wheel over the tabs, a tab's mnemonic, Ctrl+Tab and
// Ctrl+Shift+Tab (the tab widget's), Tab onto the tabs and an arrow. The refusal is told once,
// no page turns, the refused box stays in sight with what was typed, nothing is written. A key
// that turns no page (Ctrl+PgDn) leaves nothing and says nothing. Once Esc gave the box back,
// the same move turns the page.
TEST_F(FieldWidgetsTest, EveryWayAPageTurnsMeetsTheRefusalOfTheBoxLeftFirst)
{
    const QString refusal = "A name has no digits in it";
    struct NoDigits : QObject {
        kit::DbEdit* name = nullptr;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (kit::leavesControl(event) && name->text().contains(QRegularExpression("\\d")))
                name->link().refuse("A name has no digits in it");
            return false;
        }
    };
    for (const bool tabWidget : {false, true}) {
        SCOPED_TRACE(tabWidget ? "a tab widget" : "the kit's tab strip");
        QWidget screen;
        auto* layout = new QVBoxLayout(&screen);
        kit::DbEdit* name = nullptr;
        QTabBar* tabs = nullptr;
        if (tabWidget) {
            auto* pages = new QTabWidget(&screen);
            auto* general = new QWidget;
            auto* rows = new QVBoxLayout(general);
            name = new kit::DbEdit(general);
            rows->addWidget(name);
            pages->addTab(general, "General");
            pages->addTab(new QWidget, "&Other");
            kit::turnNoPageOnRefusal(pages->tabBar());
            layout->addWidget(pages);
            tabs = pages->tabBar();
        } else {
            auto* pages = new kit::TabControl(&screen);
            pages->addTab("General");
            pages->addTab("&Other");
            name = new kit::DbEdit(pages->clientArea());
            pages->clientArea()->layout()->addWidget(name);
            QObject::connect(pages, &kit::TabControl::currentChanged, &screen, [name](int page) { name->setVisible(page == 0); });
            layout->addWidget(pages);
            tabs = pages->tabs();
        }
        name->setDataSource(&source);
        name->setDataField("Name");
        NoDigits check;
        check.name = name;
        name->installEventFilter(&check);
        screen.resize(400, 300);
        screen.show();
        const kit::testing::DesktopBoxes desktop(boxes, kit::testing::FocusAfterBox::ComesBack, &screen);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));

        const auto focused = [] { return QApplication::focusWidget(); };
        const struct {
            const char* how;
            std::function<void()> move;
            bool leaves;   // the move leaves the box (and so turns the page once it is given back)
        } moves[] = {
            {"the wheel down over the tabs", [&] { platform::testing::userWheel(tabs, tabs->tabRect(0).center(), -1); }, true},
            {"a tab's mnemonic", [&] { platform::testing::userKeyClick(focused(), Qt::Key_O, Qt::AltModifier); }, true},
            {"Ctrl+Tab", [&] { platform::testing::userKeyClick(focused(), Qt::Key_Tab, Qt::ControlModifier); }, tabWidget},
            {"Ctrl+Shift+Tab",
             [&] { platform::testing::userKeyClick(focused(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier); },
             tabWidget},
            {"Ctrl+PgDn", [&] { platform::testing::userKeyClick(focused(), Qt::Key_PageDown, Qt::ControlModifier); }, false},
            {"Tab onto the tabs, then Right",
             [&] {
                 platform::testing::userKeyClick(focused(), Qt::Key_Tab);
                 desktop.settle();
                 platform::testing::userKeyClick(focused(), Qt::Key_Right);
             },
             true},
        };
        for (const auto& m : moves) {
            SCOPED_TRACE(m.how);
            ASSERT_EQ(tabs->currentIndex(), 0);
            kit::testing::ClickIntoAndChooseAll(name);
            platform::testing::userKeyClicks(name, "R2D2");
            boxes.messages.clear();
            m.move();
            desktop.settle();
            EXPECT_EQ(boxes.messageTexts(), m.leaves ? QStringList{refusal} : QStringList{});
            EXPECT_EQ(tabs->currentIndex(), 0) << "the refused box stays in sight";
            EXPECT_TRUE(name->isVisible());
            EXPECT_EQ(name->text(), "R2D2");
            EXPECT_EQ(QApplication::focusWidget(), name);
            EXPECT_EQ(fx.column("Opts", "Name"), (QVariantList{"Alpha", "beta", "Beta2"}));

            platform::testing::userKeyClick(name, Qt::Key_Escape);
            ASSERT_EQ(name->text(), "Alpha");
            boxes.messages.clear();
            m.move();
            desktop.settle();
            EXPECT_EQ(boxes.messageTexts(), QStringList{});
            EXPECT_EQ(tabs->currentIndex(), m.leaves ? 1 : 0) << "the box given back, the move turns the page";
            if (tabs->currentIndex() != 0)
                platform::testing::userClick(tabs, tabs->tabRect(0).center());
        }
    }
}

// A plain grid inside a record's form: the text of the cell still being typed in when the
// record is posted is taken (the check mark takes no focus, so the cell stays open), and
// refused in words when the screen refuses it, the post with it; a cancel drops it.
TEST_F(FieldWidgetsTest, ACellOfAGridInsideTheFormIsTakenOrDroppedWithTheRecord)
{
    QWidget screen;
    auto* layout = new QVBoxLayout(&screen);
    auto* navigator = new kit::DbNavigator(&screen);
    auto* cells = new QTableWidget(2, 1, &screen);
    layout->addWidget(navigator);
    layout->addWidget(cells);
    navigator->setDataSource(&source);
    const auto showName = [&] { cells->item(0, 0)->setText(table.value("Name").toString()); };
    cells->setItem(0, 0, new QTableWidgetItem);
    cells->setItem(1, 0, new QTableWidgetItem);
    showName();
    auto* pending = new kit::FormGrid(cells, &source);
    pending->take = [&] {
        const QString text = cells->item(0, 0)->text();
        if (text.contains(QRegularExpression("\\d"))) {
            platform::showMessage("A name has no digits in it");
            throw kit::PostAborted(platform::TableError(platform::TableError::BadValue, "refused", "Name"));
        }
        table.setValue("Name", text);
    };
    pending->giveBack = showName;
    screen.resize(400, 400);
    screen.show();
    const kit::testing::DesktopBoxes desktop(boxes, kit::testing::FocusAfterBox::ComesBack, &screen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    // the cell typed in and left by Return makes the record one being edited (its first letter);
    // then F2 opens it again, and it is typed over whole and left open
    const auto typeIntoTheCell = [&](const char* text) {
        ASSERT_TRUE(table.first());
        platform::testing::userClick(cells->viewport(), cells->visualItemRect(cells->item(0, 0)).center());
        const auto typeOver = [&](const QString& typed) {
            platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_F2);
            ASSERT_NE(cells->indexWidget(cells->currentIndex()), nullptr) << "F2 opened no editor";
            kit::testing::ChooseAllTyped();
            platform::testing::userKeyClicks(QApplication::focusWidget(), typed);
        };
        typeOver(QString(QLatin1Char(text[0])));
        platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_Return);
        // (the view closes its cell a moment after the key, as its own events come round)
        ASSERT_TRUE(platform::testing::userWaitFor([&] { return table.state() == DataTable::State::Edit; }));
        typeOver(QString::fromLatin1(text));
        ASSERT_NE(cells->indexWidget(cells->currentIndex()), nullptr) << "the cell is still being typed in";
    };

    typeIntoTheCell("Omega");
    platform::testing::userClick(navigator->button(kit::DbNavigator::Post));
    EXPECT_EQ(fx.column("Opts", "Name").value(0), "Omega");

    typeIntoTheCell("R2D2");
    boxes.messages.clear();
    platform::testing::userClick(navigator->button(kit::DbNavigator::Post));
    desktop.settle();
    EXPECT_EQ(boxes.messageTexts(), QStringList{"A name has no digits in it"});
    EXPECT_EQ(table.state(), DataTable::State::Edit);
    EXPECT_EQ(fx.column("Opts", "Name").value(0), "Omega");
    platform::testing::userClick(navigator->button(kit::DbNavigator::Cancel));
    EXPECT_EQ(cells->item(0, 0)->text(), "Omega");

    typeIntoTheCell("Sigma");
    platform::testing::userClick(navigator->button(kit::DbNavigator::Cancel));
    EXPECT_EQ(cells->indexWidget(cells->currentIndex()), nullptr);
    EXPECT_EQ(cells->item(0, 0)->text(), "Omega");
    EXPECT_EQ(fx.column("Opts", "Name").value(0), "Omega");
}

// A cell of a grid inside the form, typed in and left for another cell (an arrow or page key,
// Tab, Shift+Tab, Enter, a click on another cell) or for another control, is taken or refused
// before the user gets there: refused, it says so once, the cell stays open with the text typed
// and the focus in it, the user where he was and nothing written; taken, it is the record's and
// the move goes on. Esc in the cell drops the text typed; Esc in the grid then gives the record
// back what it holds as stored, a cell taken with Enter included.
TEST_F(FieldWidgetsTest, ACellLeftForAnotherCellIsTakenOrRefusedBeforeTheMove)
{
    QWidget screen;
    auto* layout = new QVBoxLayout(&screen);
    auto* cells = new QTableWidget(3, 1, &screen);
    cells->setHorizontalHeaderLabels({"Name"});
    auto* mode = new kit::DbEdit(&screen);
    layout->addWidget(cells);
    layout->addWidget(mode);
    mode->setDataSource(&source);
    mode->setDataField("Mode");
    const auto showName = [&] {
        for (int row = 0; row < cells->rowCount(); ++row)
            cells->item(row, 0)->setText(table.value("Name").toString());
    };
    for (int row = 0; row < cells->rowCount(); ++row)
        cells->setItem(row, 0, new QTableWidgetItem);
    bool filling = true;
    showName();
    filling = false;
    auto* grid = new kit::FormGrid(cells, &source);
    grid->refusalOf = [&](int row, int column, const QString& typed) {
        return typed.contains(QRegularExpression("\\d"))
                   ? kit::cellName(cells, cells->model()->index(row, column)) + ": a name has no digits in it"
                   : QString();
    };
    grid->giveBack = [&] {
        table.setValue("Name", table.storedValue("Name"));
        filling = true;
        showName();
        filling = false;
    };
    QObject::connect(cells, &QTableWidget::itemChanged, cells, [&](QTableWidgetItem* item) {
        if (!filling)
            table.setValue("Name", item->text());
    });
    screen.resize(400, 400);
    screen.show();
    const kit::testing::DesktopBoxes desktop(boxes, kit::testing::FocusAfterBox::ComesBack, &screen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    const QString stored = table.value("Name").toString();
    const auto clickCell = [&](int row) {
        platform::testing::userClick(cells->viewport(), cells->visualItemRect(cells->item(row, 0)).center());
    };
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        return [key, modifiers] { platform::testing::userKeyClick(QApplication::focusWidget(), key, modifiers); };
    };
    const struct {
        const char* how;
        std::function<void()> leave;
        int goesTo;   // the row current after a cell taken; -1: the other control
    } ways[] = {
        {"Down", press(Qt::Key_Down), 2},
        {"Up", press(Qt::Key_Up), 0},
        {"Page Down", press(Qt::Key_PageDown), 2},
        {"Tab", press(Qt::Key_Tab), 2},
        {"Shift+Tab", press(Qt::Key_Backtab, Qt::ShiftModifier), 0},
        {"Enter", press(Qt::Key_Return), 1},
        {"a click on another cell", [&] { clickCell(2); }, 2},
        {"a click on another box", [&] { kit::testing::ClickAtItsPlace(mode); }, -1},
    };
    for (const auto& w : ways)
        for (const char* typed : {"Ze3ta", "Zeta"}) {
            SCOPED_TRACE(std::string(w.how) + ", " + typed);
            const bool refused = QString(typed).contains('3');
            clickCell(1);
            platform::testing::userKeyClicks(cells, QString(typed).left(1));
            ASSERT_NE(cells->indexWidget(cells->currentIndex()), nullptr) << "the first key opened the cell";
            platform::testing::userKeyClicks(QApplication::focusWidget(), QString(typed).mid(1));
            ASSERT_EQ(table.state(), DataTable::State::Edit) << "the record is being edited";
            boxes.messages.clear();
            w.leave();
            desktop.settle();
            ASSERT_TRUE(platform::testing::userWaitFor([&] {
                return refused || cells->indexWidget(cells->model()->index(1, 0)) == nullptr;
            })) << "the view closes the cell taken a moment after the key";
            EXPECT_EQ(boxes.messageTexts(), refused ? QStringList{"Name, row 2: a name has no digits in it"} : QStringList{});
            if (refused) {
                const auto* editor = qobject_cast<const QLineEdit*>(cells->indexWidget(cells->currentIndex()));
                ASSERT_NE(editor, nullptr) << "the cell stays open";
                EXPECT_EQ(cells->currentIndex().row(), 1) << "the user stays in his cell";
                EXPECT_EQ(editor->text(), typed) << "what was typed stays, to mend";
                EXPECT_EQ(QApplication::focusWidget(), editor);
                EXPECT_EQ(table.value("Name").toString(), stored) << "nothing written";
                // Esc drops what was typed in the cell, a second one what the record took
                platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_Escape);
                ASSERT_TRUE(platform::testing::userWaitFor([&] { return cells->indexWidget(cells->currentIndex()) == nullptr; }));
                EXPECT_EQ(cells->item(1, 0)->text(), stored);
            } else {
                EXPECT_EQ(table.value("Name").toString(), typed);
                EXPECT_EQ(cells->item(1, 0)->text(), typed);
                if (w.goesTo < 0) {
                    EXPECT_EQ(QApplication::focusWidget(), mode);
                    clickCell(1);
                } else {
                    EXPECT_EQ(cells->currentIndex().row(), w.goesTo);
                }
                // Tab opens the next cell: Esc closes it
                if (cells->indexWidget(cells->currentIndex()))
                    platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_Escape);
            }
            ASSERT_TRUE(kit::within(QApplication::focusWidget(), cells));
            platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_Escape);
            EXPECT_EQ(table.value("Name").toString(), stored) << "Esc in the grid gives back what is stored";
            EXPECT_EQ(cells->item(1, 0)->text(), stored);
            table.cancel();
            EXPECT_EQ(fx.column("Opts", "Name").value(0), stored);
        }
}

// Esc in a bound control gives it back the value the record holds as stored, whatever the
// user did in it since: typed and still in it, typed, left and come back to, ticked, chosen
// from the list or among the buttons. What was done in another control stays; a record given
// back whole is written as it was.
TEST_F(FieldWidgetsTest, EscGivesEachControlBackTheStoredValueAndOnlyThatOne)
{
    QWidget screen;
    auto* layout = new QVBoxLayout(&screen);
    auto* name = new kit::DbEdit(&screen);
    auto* flag = new kit::DbCheckBox("Taxable", &screen);
    auto* mode = new kit::DbComboBox(&screen);
    auto* send = new kit::DbRadioGroup("Send", &screen);
    auto* day = new kit::DbDateEdit(&screen);
    flag->setValues("T", "F");
    mode->setItems({"PC\t1", "Register\t2", "Other\t9"});
    send->setItems({"PC", "Register", "Other"}, {1, 2, 9});
    for (QWidget* w : std::initializer_list<QWidget*>{name, flag, mode, send, day})
        layout->addWidget(w);
    name->setDataSource(&source);
    name->setDataField("Name");
    flag->setDataSource(&source);
    flag->setDataField("Flag");
    mode->setDataSource(&source);
    mode->setDataField("Mode");
    send->setDataSource(&source);
    send->setDataField("Mode");
    day->setDataSource(&source);
    day->setDataField("Day");
    screen.show();
    platform::testing::userActivate(&screen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));

    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        platform::testing::userKeyClick(QApplication::focusWidget(), key, modifiers);
    };
    const auto typeName = [&](const char* text) {
        name->setFocus();
        name->selectAll();
        platform::testing::userKeyClicks(name, text);
    };
    const auto leaveAndComeBack = [&] {
        press(Qt::Key_Tab);
        press(Qt::Key_Backtab, Qt::ShiftModifier);
    };
    const struct {
        const char* what;
        std::function<void()> userPath;
        QVariantList names, flags, modes;
    } cases[] = {
        {"a name typed, Esc in its box", [&] { typeName("Gamma"); press(Qt::Key_Escape); },
         {"Alpha", "beta", "Beta2"}, {"T", "F", "F"}, {2, 1, 9}},
        {"a name typed, the box left and entered again, Esc",
         [&] { typeName("Gamma"); leaveAndComeBack(); press(Qt::Key_Escape); },
         {"Alpha", "beta", "Beta2"}, {"T", "F", "F"}, {2, 1, 9}},
        {"a box ticked, Esc", [&] { flag->setFocus(); press(Qt::Key_Space); press(Qt::Key_Escape); },
         {"Alpha", "beta", "Beta2"}, {"T", "F", "F"}, {2, 1, 9}},
        {"an item chosen, Esc", [&] { mode->setFocus(); press(Qt::Key_Down); press(Qt::Key_Escape); },
         {"Alpha", "beta", "Beta2"}, {"T", "F", "F"}, {2, 1, 9}},
        {"a button chosen, Esc",
         [&] {
             QAbstractButton* other = send->findChildren<QAbstractButton*>().value(2);
             platform::testing::userClick(other, QPoint(8, other->height() / 2));
             press(Qt::Key_Escape);
         },
         {"Alpha", "beta", "Beta2"}, {"T", "F", "F"}, {2, 1, 9}},
        {"a date typed, the box left and entered again, Esc",
         [&] { day->setFocus(); platform::testing::userKeyClicks(day, "12242026"); leaveAndComeBack(); press(Qt::Key_Escape); },
         {"Alpha", "beta", "Beta2"}, {"T", "F", "F"}, {2, 1, 9}},
        {"a name typed and left, then a box ticked and Esc: the name stays",
         [&] { typeName("Gamma"); press(Qt::Key_Tab); press(Qt::Key_Space); press(Qt::Key_Escape); },
         {"Alpha", "Gamma", "Beta2"}, {"T", "F", "F"}, {2, 1, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        table.first();
        table.next();   // beta: Mode 1, Flag F, no day
        c.userPath();
        EXPECT_EQ(flag->isChecked(), table.value("Flag") == "T");
        EXPECT_EQ(mode->currentText(), mode->textOf(table.value("Mode")));
        EXPECT_EQ(send->valueAt(send->itemIndex()), table.value("Mode"));
        EXPECT_EQ(day->text().trimmed(), "");
        EXPECT_EQ(table.value("Day"), QVariant());
        table.post();
        EXPECT_EQ(fx.column("Opts", "Name"), c.names);
        EXPECT_EQ(fx.column("Opts", "Flag"), c.flags);
        EXPECT_EQ(fx.column("Opts", "Mode"), c.modes);
        EXPECT_EQ(fx.column("Opts", "Day"), (QVariantList{QVariant(), QVariant(), QVariant()}));
    }
    EXPECT_TRUE(boxes.messages.isEmpty()) << boxes.messageTexts().join(" | ").toStdString();

    // a new record's values as it started are the ones given back
    table.append();
    table.setValue("Id", 7);
    typeName("Delta");
    leaveAndComeBack();
    press(Qt::Key_Escape);
    EXPECT_EQ(name->text(), "");
    EXPECT_EQ(table.value("Name"), QVariant());
    EXPECT_EQ(table.value("Id"), 7);
    table.cancel();
}

// A screen that answers a control's change by setting other fields (a key type that clears
// the levels of another type): Esc in the control gives back every field its change set,
// and the fields other controls changed stay as they were changed.
TEST_F(FieldWidgetsTest, EscInAControlGivesBackEveryFieldItsChangeSet)
{
    QWidget screen;
    auto* layout = new QVBoxLayout(&screen);
    auto* navigator = new kit::DbNavigator(&screen);
    auto* elsewhere = new QLineEdit(&screen);   // bound to nothing: Tab from it goes into the list
    auto* mode = new kit::DbComboBox(&screen);
    auto* send = new kit::DbRadioGroup("Send", &screen);
    auto* name = new kit::DbEdit(&screen);
    mode->setItems({"PC\t1", "Register\t2", "Other\t9"});
    send->setItems({"PC", "Register", "Other"}, {1, 2, 9});
    for (QWidget* w : std::initializer_list<QWidget*>{navigator, elsewhere, mode, send, name})
        layout->addWidget(w);
    navigator->setDataSource(&source);
    mode->setDataSource(&source);
    mode->setDataField("Mode");
    send->setDataSource(&source);
    send->setDataField("Mode");
    name->setDataSource(&source);
    name->setDataField("Name");
    // the screen's answer: any mode but "Register" keeps no name and no flag
    QObject::connect(&source, &kit::DataSource::fieldChanged, &screen, [&](const QString& field) {
        if (field == "Mode" && table.state() != DataTable::State::Browse && table.value("Mode") != 2) {
            table.setValue("Name", QVariant());
            table.setValue("Flag", "F");
        }
    });
    screen.show();
    platform::testing::userActivate(&screen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));

    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        platform::testing::userKeyClick(QApplication::focusWidget(), key, modifiers);
    };
    const auto post = [&] { platform::testing::userClick(navigator->button(kit::DbNavigator::Post)); };
    const auto chooseOther = [&] {
        kit::testing::TabInto(mode, elsewhere);
        press(Qt::Key_Down);   // Register to Other: the name and the flag go
    };
    const auto clickOther = [&] {
        QAbstractButton* other = send->findChildren<QAbstractButton*>().value(2);
        platform::testing::userClick(other, QPoint(8, other->height() / 2), Qt::LeftButton);
    };
    const auto typeName = [&](const char* text) {
        kit::testing::ClickIntoAndChooseAll(name);
        platform::testing::userKeyClicks(name, text);
        press(Qt::Key_Tab);
    };
    const struct {
        const char* what;
        std::function<void()> userPath;
        QVariant name, flag;   // Alpha's, posted after
    } cases[] = {
        {"an item chosen, Esc", [&] { chooseOther(); press(Qt::Key_Escape); }, "Alpha", "T"},
        {"a button chosen, Esc", [&] { clickOther(); press(Qt::Key_Escape); }, "Alpha", "T"},
        {"a name typed and left, an item chosen, Esc: the name typed comes back",
         [&] { typeName("Gamma"); chooseOther(); press(Qt::Key_Escape); }, "Gamma", "T"},
        {"an item chosen and posted, a name typed, Register chosen and posted with the focus kept, chosen again, Esc: "
         "the record as posted",
         [&] {
             chooseOther();
             post();
             typeName("Omega");
             kit::testing::TabInto(mode, elsewhere);
             press(Qt::Key_Up);   // Register: the name stays
             post();              // the check mark takes no focus
             ASSERT_TRUE(mode->hasFocus());
             press(Qt::Key_Down);
             press(Qt::Key_Escape);
         },
         "Omega", "F"},
        {"an item chosen, the list left, Esc in the name: only the name comes back",
         [&] { chooseOther(); platform::testing::userClick(name); press(Qt::Key_Escape); }, "Alpha", "F"},
        {"an item chosen, Tab, Shift+Tab, Esc: the list left and come back to gives back all of it",
         [&] {
             chooseOther();
             press(Qt::Key_Tab);
             EXPECT_FALSE(mode->hasFocus());
             press(Qt::Key_Tab, Qt::ShiftModifier);
             EXPECT_TRUE(mode->hasFocus());
             press(Qt::Key_Escape);
         },
         "Alpha", "T"},
        {"an item chosen, a name typed since, back in the list, Esc: the name typed stays",
         [&] {
             chooseOther();
             typeName("Zeta");
             kit::testing::TabInto(mode, elsewhere);
             press(Qt::Key_Escape);
         },
         "Zeta", "T"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kit::testing::ClickInto(elsewhere);   // out of the record's controls
        table.first();   // Alpha as stored at first
        table.edit();
        table.setValue("Mode", 2);
        table.setValue("Flag", "T");
        table.setValue("Name", "Alpha");
        table.post();
        c.userPath();
        EXPECT_EQ(name->text(), c.name.toString());
        post();
        EXPECT_EQ(fx.column("Opts", "Name").value(0), c.name);
        EXPECT_EQ(fx.column("Opts", "Flag").value(0), c.flag);
        if (QString(c.what).contains("only the name"))
            EXPECT_EQ(fx.column("Opts", "Mode").value(0), 9);
        else
            EXPECT_EQ(fx.column("Opts", "Mode").value(0), 2);
    }
    EXPECT_TRUE(boxes.messages.isEmpty()) << boxes.messageTexts().join(" | ").toStdString();

    // a new record: the list gives back its value as "+" made it (none), the name typed
    // before comes back (the first item chosen: not Register, the name goes)
    table.onNewRecord = [](DataTable& t) { t.setValue("Id", 7); };
    platform::testing::userClick(navigator->button(kit::DbNavigator::Insert));
    ASSERT_EQ(table.state(), DataTable::State::Insert);
    typeName("Delta");
    chooseOther();
    EXPECT_EQ(table.value("Name"), QVariant());
    press(Qt::Key_Escape);
    EXPECT_EQ(table.value("Name"), "Delta");
    EXPECT_TRUE(table.value("Mode").isNull());
    platform::testing::userClick(navigator->button(kit::DbNavigator::Cancel));
}

// A list whose choice is refused as it is left (the screen's check), by a click on another box
// or by Tab, on a desktop where the refusal's box closes before the window is active again:
// one Esc in the list gives back the choice and everything it set, as when nothing was refused.
TEST_F(FieldWidgetsTest, OneEscAfterARefusalGivesBackEveryFieldTheChoiceSet)
{
    QWidget screen;
    auto* layout = new QVBoxLayout(&screen);
    auto* navigator = new kit::DbNavigator(&screen);
    auto* mode = new kit::DbComboBox(&screen);
    auto* name = new kit::DbEdit(&screen);
    mode->setItems({"PC\t1", "Register\t2", "Other\t9"});
    layout->addWidget(navigator);
    layout->addWidget(mode);
    layout->addWidget(name);
    navigator->setDataSource(&source);
    mode->setDataSource(&source);
    mode->setDataField("Mode");
    name->setDataSource(&source);
    name->setDataField("Name");
    QObject::connect(&source, &kit::DataSource::fieldChanged, &screen, [&](const QString& field) {
        if (field == "Mode" && table.state() != DataTable::State::Browse && table.value("Mode") != 2)
            table.setValue("Name", QVariant());
    });
    struct RefuseOther : QObject {
        kit::DbComboBox* list;
        DataTable* table;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (kit::leavesControl(event) && table->value("Mode") == 9)
                list->link().refuse("Other is not taken here");
            return false;
        }
    } check;
    check.list = mode;
    check.table = &table;
    mode->installEventFilter(&check);
    // the box is the active window while it is up; closed, it leaves no window active until
    // the window manager (or none) hands the focus back
    // (on a real desktop the box is a real window and the focus goes as the desktop hands it)
    if (!platform::testing::onRealDesktop())
        boxes.onMessage = [](const platform::MessageRequest&) {
            QWidget box;
            QApplication::setActiveWindow(&box);
            QApplication::setActiveWindow(nullptr);
        };
    screen.show();
    platform::testing::userActivate(&screen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));

    const std::pair<const char*, std::function<void()>> leavings[] = {
        {"a click on the name", [&] { platform::testing::userClick(name); }},
        {"Tab", [&] { platform::testing::userKeyClick(mode, Qt::Key_Tab); }},
    };
    for (const auto& [how, leave] : leavings) {
        SCOPED_TRACE(how);
        table.first();   // Alpha, Mode 2
        kit::testing::TabInto(mode, name);   // Tab from the name comes round to the list
        platform::testing::userKeyClick(mode, Qt::Key_Down);   // Other: the name goes
        ASSERT_EQ(table.value("Name"), QVariant());
        boxes.messages.clear();
        leave();
        EXPECT_EQ(boxes.messageTexts().size(), 1);
        platform::testing::userActivate(&screen);
        ASSERT_TRUE(mode->hasFocus());
        platform::testing::userKeyClick(mode, Qt::Key_Escape);
        EXPECT_EQ(table.value("Mode"), 2);
        EXPECT_EQ(table.value("Name"), "Alpha");
        EXPECT_EQ(name->text(), "Alpha");
        platform::testing::userClick(navigator->button(kit::DbNavigator::Post));
        EXPECT_EQ(fx.column("Opts", "Name").value(0), "Alpha");
    }
}
