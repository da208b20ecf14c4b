#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbdatetimeedits.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbmemo.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/dbradiogroup.h"
#include "shell/kit/filterdialog.h"
#include "shell/kit/incrementalsearch.h"
#include "shell/kit/testing/modalboxes.h"
#include "shell/kit/testing/tablefixture.h"
#include "shell/kit/wheelguard.h"

#include "platform/desktop/scripteddialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTest>
#include <QVBoxLayout>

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
    kit::DbEdit edit;
    edit.setDataSource(&source);
    edit.setDataField("Mode");
    edit.setPictureMask("*2[#]", false, true);
    ASSERT_TRUE(table.first());
    edit.setFocus();
    edit.selectAll();
    QTest::keyClicks(&edit, "123");
    EXPECT_EQ(edit.text(), "123");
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
    } cases[] = {
        {"Count", "AB12", R"("AB12" does not fit field "Count", which takes "a whole number from -2147483648 to 2147483647")"},
        {"Count", "12345678901",
         R"("12345678901" does not fit field "Count", which takes "a whole number from -2147483648 to 2147483647")"},
        {"Small", "-1", R"("-1" does not fit field "Small", which takes "a whole number from 0 to 65535")"},
        {"Code", "ABCDEF", R"("ABCDEF" is longer than the 5 characters of field "Code")"},
        {"At", "25:00", R"("25:00" does not fit field "At", which takes "a time of day")"},
        {"On", "13/45/2026", R"("13/45/2026" does not fit field "On", which takes "a date")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        kit::DbEdit edit;
        edit.setDataSource(&kindsSource);
        edit.setDataField(c.field);
        ASSERT_TRUE(kinds.first());
        edit.setFocus();
        edit.selectAll();
        QTest::keyClicks(&edit, c.typed);
        EXPECT_EQ(edit.text(), c.typed);
        boxes.messages.clear();
        EXPECT_FALSE(edit.link().commit());
        ASSERT_EQ(boxes.messageTexts().size(), 1);
        EXPECT_TRUE(boxes.messageTexts().first().endsWith(c.says)) << boxes.messageTexts().first().toStdString();
        kinds.cancel();
    }
    EXPECT_EQ(fx.column("Kinds", "Count").value(0), 7);
}

// A number typed past a spin box's range stays in the box once the user leaves it: the box
// shows what the field gets and what a post is refused for, until the user types another
// number or the record is shown again.
TEST_F(FieldWidgetsTest, ASpinBoxShowsTheNumberTypedPastItsRangeAsTheFieldHoldsIt)
{
    const struct {
        double highest;
        const char* typed;
    } cases[] = {{40, "41"}, {8, "9"}, {99, "100"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QWidget screen;
        auto* layout = new QVBoxLayout(&screen);
        auto* spin = new kit::DbSpinEdit(&screen);
        auto* name = new kit::DbEdit(&screen);
        layout->addWidget(spin);
        layout->addWidget(name);
        spin->setRange(0, c.highest);
        spin->setDataSource(&source);
        spin->setDataField("Mode");
        name->setDataSource(&source);
        name->setDataField("Name");
        table.beforePost = [&c](DataTable& t) {
            if (t.value("Mode").toDouble() > c.highest)
                throw platform::TableError(platform::TableError::BadValue,
                                           QStringLiteral("Mode: %1 is too big").arg(t.value("Mode").toString()));
        };
        screen.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
        ASSERT_TRUE(table.first());
        QLineEdit* line = spin->findChild<QLineEdit*>();
        spin->setFocus();
        line->selectAll();
        QTest::keyClicks(line, c.typed);
        QTest::keyClick(line, Qt::Key_Tab);
        EXPECT_TRUE(name->hasFocus());
        EXPECT_EQ(line->text(), c.typed) << "the box left";
        EXPECT_EQ(table.value("Mode").toString(), c.typed);
        EXPECT_THROW(table.post(), platform::TableError);
        EXPECT_EQ(line->text(), c.typed) << "after the refusal";
        spin->setFocus();
        QTest::keyClick(line, Qt::Key_Tab);
        EXPECT_EQ(line->text(), c.typed) << "entered and left again";
        EXPECT_THROW(table.post(), platform::TableError) << "refused for the number shown";

        spin->setFocus();
        line->selectAll();
        QTest::keyClicks(line, "7");
        QTest::keyClick(line, Qt::Key_Tab);
        EXPECT_EQ(line->text(), "7");
        table.post();
        EXPECT_EQ(stored("Mode", 0), 7);
        table.beforePost = nullptr;
        table.edit();
        table.setValue("Mode", 2);
        table.post();
    }
}

// A refused value is told once, though its message box takes the focus from the box the user
// typed in (a real modal box does): leaving the box, pressing Enter in it and posting each
// show one message.
TEST_F(FieldWidgetsTest, ARefusedValueIsToldOnceWhileItsMessageBoxHasTheFocus)
{
    kit::testing::boxesTakeTheFocus(boxes);
    QWidget screen;
    auto* layout = new QVBoxLayout(&screen);
    auto* mode = new kit::DbEdit(&screen);
    auto* flag = new kit::DbSpinEdit(&screen);   // a number too long for its one character
    auto* name = new kit::DbEdit(&screen);
    for (QWidget* w : std::initializer_list<QWidget*>{mode, flag, name})
        layout->addWidget(w);
    mode->setPictureMask("*2[#]", false, true);
    mode->setDataSource(&source);
    mode->setDataField("Mode");
    flag->setRange(0, 99);
    flag->setDataSource(&source);
    flag->setDataField("Flag");
    name->setDataSource(&source);
    name->setDataField("Name");
    screen.show();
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
            c.box->setFocus();
            line->selectAll();
            QTest::keyClicks(line, c.typed);
            QTest::keyClick(line, leave);
            EXPECT_EQ(boxes.messages.size(), before + 1) << boxes.messageTexts().join("|").toStdString();
            EXPECT_TRUE(c.box->hasFocus()) << "the box keeps the focus";
        }
        const qsizetype before = boxes.messages.size();
        EXPECT_FALSE(kit::runGuarded([this] { table.post(); }, c.box, &table)) << "posted from a button";
        EXPECT_EQ(boxes.messages.size(), before + 1) << boxes.messageTexts().join("|").toStdString();
        table.cancel();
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
            QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(w, text);
        };
        typeInto(edit, "-10");
        typeInto(freeCombo->lineEdit(), "Modem");
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2));
        auto* second = group->findChildren<QAbstractButton*>().value(1);
        ASSERT_NE(second, nullptr);
        QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(8, second->height() / 2));
        // a blank date takes typed digits, section after section; a time steps with the arrows
        day->setFocus();
        QTest::keyClicks(day, "12242026");
        time->setFocus();
        QTest::keyClick(time, Qt::Key_Home);
        QTest::keyClick(time, Qt::Key_Up);
        typeInto(spin, "42");
        memo->setFocus();
        QTest::keyClicks(memo, "two words");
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
    auto* box = new kit::DbComboBox(&window);
    auto* other = new kit::DbEdit(&window);
    layout->addWidget(box);
    layout->addWidget(other);
    box->setFreeText(true);
    box->setDataSource(&source);
    box->setDataField("Name");
    other->setDataSource(&source);
    other->setDataField("Flag");
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    box->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), "Till Line");
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(box->count(), 0) << "the typed text became an item of the list";
    table.cancel();
    EXPECT_EQ(box->currentText(), "Alpha");
    EXPECT_EQ(table.value("Name"), "Alpha");

    table.append();
    table.setValue("Id", 9);
    EXPECT_EQ(box->currentText(), "") << "the new record holds no name";
    box->setFocus();
    QTest::keyClicks(box->lineEdit(), "Till Line");
    other->setFocus();
    table.post();
    EXPECT_EQ(stored("Name", 3), "Till Line");

    // an item a screen added itself, without a value, stands for its text, never for "empty"
    box->addItem("Line 2");
    table.append();
    table.setValue("Id", 10);
    EXPECT_EQ(box->currentText(), "");
    table.cancel();
}

// What was typed into a record that is then cancelled goes with it: the box closed by the
// cancel, or left later (another screen, another page), writes nothing and refuses nothing.
TEST_F(FieldWidgetsTest, TextTypedIntoACancelledNewRecordIsDroppedWithIt)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new kit::DbEdit(&window);
    auto* other = new kit::DbEdit(&window);
    layout->addWidget(edit);
    layout->addWidget(other);
    edit->setDataSource(&source);
    edit->setDataField("Name");
    // as the calendar's script id: open only while a record is being inserted
    QObject::connect(&source, &kit::DataSource::stateChanged, edit,
                     [&] { edit->setEnabled(table.state() == DataTable::State::Insert); });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    table.append();
    edit->setFocus();
    QTest::keyClicks(edit, "NIGHT");
    EXPECT_TRUE(edit->link().modified());
    table.cancel();
    EXPECT_FALSE(edit->link().modified());
    other->setFocus();   // leaving the box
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
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    name->setFocus();
    QTest::mouseClick(navigator->button(kit::DbNavigator::Insert), Qt::LeftButton);
    ASSERT_EQ(table.state(), DataTable::State::Insert);
    EXPECT_EQ(QApplication::focusWidget(), id);
    QTest::keyClicks(QApplication::focusWidget(), "12");
    QTest::mouseClick(navigator->button(kit::DbNavigator::Post), Qt::LeftButton);
    EXPECT_EQ(table.state(), DataTable::State::Browse);
    EXPECT_EQ(fx.column("Opts", "Id"), (QVariantList{1, 2, 3, 12}));

    // without a field control of the record, the grid's first cell it may edit
    for (QWidget* w : std::initializer_list<QWidget*>{tick, id, name})
        w->hide();
    QTest::mouseClick(navigator->button(kit::DbNavigator::Insert), Qt::LeftButton);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(grid->isAncestorOf(editor)) << editor->metaObject()->className();
    EXPECT_EQ(grid->currentField(), "Name");
    QTest::keyClicks(editor, "Gamma");
    QTest::mouseClick(navigator->button(kit::DbNavigator::Post), Qt::LeftButton);
    EXPECT_EQ(table.state(), DataTable::State::Browse);   // the id (0) is the new record's
    EXPECT_EQ(fx.column("Opts", "Name"), (QVariantList{"Gamma", "Alpha", "beta", "Beta2", QVariant()}));

    // a + turned down: the record that stays current keeps the cursor out
    for (QWidget* w : std::initializer_list<QWidget*>{id, name})
        w->show();
    name->setFocus();
    table.onNewRecord = [](DataTable& t) { t.cancel(); };   // a file with no room, silently
    QTest::mouseClick(navigator->button(kit::DbNavigator::Insert), Qt::LeftButton);
    EXPECT_EQ(table.state(), DataTable::State::Browse);
    EXPECT_EQ(QApplication::focusWidget(), name);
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
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));

    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    };
    const auto typeName = [&](const char* text) {
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, text);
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
             QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(8, other->height() / 2));
             press(Qt::Key_Escape);
         },
         {"Alpha", "beta", "Beta2"}, {"T", "F", "F"}, {2, 1, 9}},
        {"a date typed, the box left and entered again, Esc",
         [&] { day->setFocus(); QTest::keyClicks(day, "12242026"); leaveAndComeBack(); press(Qt::Key_Escape); },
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
