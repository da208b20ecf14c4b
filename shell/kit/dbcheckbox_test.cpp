// A check box clicked as the user leaves a box whose check refuses what it holds: the click
// that met the refusal ticks nothing and leaves the box unpressed; once the box is mended the
// next click ticks it.
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/datasource.h"
#include "shell/kit/datatable.h"
#include "shell/kit/testing/keyboard.h"
#include "shell/kit/testing/modalboxes.h"
#include "shell/kit/testing/tablefixture.h"

#include "platform/desktop/scripteddialogs.h"
#include "platform/testing/userinput.h"

#include <QApplication>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// The screen's check of the name as it is left: no digits.
struct NoDigitsInAName : QObject {
    // Not owned: the window deletes the edit as its child.
    kit::DbEdit* name;
    explicit NoDigitsInAName(kit::DbEdit* edit) : name(edit) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        // One digit anywhere is enough, so "Alpha9" is refused and "Alpha" passes.
        if (kit::leavesControl(event) && name->text().contains(QRegularExpression("\\d")))
            name->link().refuse("A name has no digits in it");
        // The event is never swallowed: the refusal goes through the link, and the edit still
        // handles losing the focus itself.
        return false;
    }
};

}  // namespace

TEST(DbCheckBoxTest, AClickThatMeetsARefusalOfTheBoxLeftTicksNothing)
{
    kit::testing::TableFixture fx;
    fx.create("Opts", {{"Id", FieldType::Integer, 0, true}, {"Name", FieldType::String, 20}, {"Flag", FieldType::Boolean}},
              {{"", "Id", IndexOption::Primary}});
    // Flag starts false, so a tick that slipped through would show both in the box and in the
    // record.
    fx.fill("Opts", {"Id", "Name", "Flag"}, {{1, "Alpha", false}});
    kit::DataTable table;
    table.setDatabaseName(fx.folder());
    table.setTableName("Opts");
    table.open();
    kit::DataSource source{&table};
    platform::ScriptedDialogs boxes;
    platform::ScopedDialogService installed{boxes};

    // Declared after the table and the source, so the window and its bound controls are destroyed
    // before what they are bound to.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* name = new kit::DbEdit(&window);
    auto* flag = new kit::DbCheckBox("Flag", &window);
    layout->addWidget(name);
    layout->addWidget(flag);
    name->setDataSource(&source);
    name->setDataField("Name");
    flag->setDataSource(&source);
    flag->setDataField("Flag");
    NoDigitsInAName check(name);
    // A filter sees an event before the edit's own handler does, so the refusal is made before the
    // edit acts on losing the focus.
    name->installEventFilter(&check);
    window.resize(300, 100);
    window.show();
    const kit::testing::DesktopBoxes desktop(boxes, kit::testing::FocusAfterBox::ComesBack, &window);

    platform::testing::userClick(name, QPoint(5, name->height() / 2));
    // End puts the cursor after "Alpha", so the 9 makes "Alpha9" and the later Backspace takes out
    // just that digit.
    platform::testing::userKeyClick(name, Qt::Key_End);
    kit::testing::TypeAsAKeyboard(name, "9");
    platform::testing::userClick(flag, QPoint(5, flag->height() / 2));
    desktop.settle();
    EXPECT_EQ(boxes.messageTexts().size(), 1) << boxes.messageTexts().join(" | ").toStdString();
    EXPECT_FALSE(flag->isChecked()) << "the click that met the refusal ticks nothing";
    EXPECT_FALSE(flag->isDown()) << "nor leaves the box pressed";
    // The field is checked apart from the box, since a box put back to unticked could still have
    // written true.
    EXPECT_EQ(table.value("Flag"), false);
    EXPECT_EQ(QApplication::focusWidget(), name) << "the user back in the box refused";

    // Typed without clicking the edit again, which relies on the focus having come back to it;
    // "Alpha" is left and meets no refusal.
    platform::testing::userKeyClick(name, Qt::Key_Backspace);
    platform::testing::userClick(flag, QPoint(5, flag->height() / 2));
    desktop.settle();
    // The count runs over the whole test: still 1 means the second click brought no further
    // message.
    EXPECT_EQ(boxes.messageTexts().size(), 1);
    EXPECT_TRUE(flag->isChecked()) << "the box mended, the click ticks it";
    // Nothing here posts the record: the value is in the table because the click itself commits.
    EXPECT_EQ(table.value("Flag"), true);
}
