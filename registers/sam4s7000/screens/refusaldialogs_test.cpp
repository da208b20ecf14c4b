// What a Sam4s 7000 screen says when it refuses a value, as a user meets it: a value typed
// into a box or a grid cell and posted with the navigator's button, the message read from the
// dialog the screen shows. The message boxes take the focus as real ones do.
#include "registers/sam4s7000/screens/sam4sfunctionkeyscreen.h"
#include "registers/sam4s7000/screens/sam4slookupscreens.h"
#include "registers/sam4s7000/screens/sam4smacroscreen.h"
#include "registers/sam4s7000/screens/staffscreens.h"
#include "registers/sam4s7000/screens/tfrmplu.h"

#include "platform/testing/userinput.h"
#include "registers/sam4s7000/testing/sam4smaintainbed.h"
#include "shell/maint/testing/everymaintainscreen.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/dbtablemodel.h"
#include "shell/kit/tabcontrol.h"
#include "shell/kit/testing/clickatplace.h"
#include "shell/kit/testing/modalboxes.h"
#include "shell/maint/testing/gridpick.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace sam4srefusaldialogstest {

class Sam4sRefusalDialogsTest : public Sam4sMaintainBed {
protected:
    void SetUp() override
    {
        Sam4sMaintainBed::SetUp();
        // the function keys' options as the program ships them
        QDir(home.path()).mkpath("Templates");
        const QString controls = QStringLiteral("/") + TfrmEcrPrgSam4s7000FunctionKeys::kControlFile;
        ASSERT_TRUE(QFile::copy(QStringLiteral(SAM4S7000_TEMPLATES) + controls, home.path() + "/Templates" + controls));
        kit::testing::boxesTakeTheFocus(box->dialogs);
        form = window(3);
    }
    void TearDown() override
    {
        form->close();
        form.reset();
        Sam4sMaintainBed::TearDown();
    }

    TfrmBaseMaintGrid* openGrid(const QString& item)
    {
        return maint::testing::OpenMaintainItem<TfrmBaseMaintGrid>(*form, item);
    }

    // The box of `screen` bound to `field`.
    static kit::DbEdit* boxOf(QWidget* screen, const QString& field)
    {
        for (kit::DbEdit* edit : screen->findChildren<kit::DbEdit*>())
            if (edit->dataField() == field && edit->isVisible())
                return edit;
        return nullptr;
    }

    // What a user types into `edit`, over what it showed.
    static void type(QLineEdit* edit, const QString& text) { kit::testing::TypeOver(edit, text); }

    // `text` typed over the grid's cell of `field` in `row`, ended by Enter: the cell clicked,
    // F2 opens its editor with what it shows selected.
    static void typeInCell(kit::DbGrid* grid, int row, const QString& field, const QString& text)
    {
        maint::testing::ClickGridCell(grid, row, field);
        platform::testing::userKeyClick(grid, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr) << field.toStdString();
        platform::testing::userKeyClicks(editor, text);
        platform::testing::userKeyClick(editor, Qt::Key_Return);
        QApplication::processEvents();   // the cell takes Return's value in a posted event, as the program's loop runs it
    }

    static void clickButton(TfrmBaseMaintGrid* screen, kit::DbNavigator::Button button)
    {
        kit::testing::ClickAtItsPlace(screen->wwDBNavigator1->button(button));
    }
    static void clickPost(TfrmBaseMaintGrid* screen) { clickButton(screen, kit::DbNavigator::Post); }


    QStringList messages() const { return box->dialogs.messageTexts(); }

    std::unique_ptr<TfrmMainMenu> form;
};

}  // namespace sam4srefusaldialogstest

using namespace sam4srefusaldialogstest;

// A value a detail box cannot hold is told once, whichever way the user posts it or leaves
// the box: the message box taking the focus from the box does not tell it again behind it,
// and Ctrl+F4 passed up from the box to the screen posts once.
TEST_F(Sam4sRefusalDialogsTest, AValueRefusedInADetailBoxIsToldOnce)
{
    const struct {
        const char* item;
        const char* field;
        const char* typed;
        const char* says;   // the refusal names the box so
        int page;           // the tab page showing the box
    } cases[] = {
        {"PLU", "Price1", "1234567", "\"Price 1\": \"1234567\" is above 999999.99", 0},
        {"Employee", "SSN", "1234567890", "\"SSN\": the value entered is above 999999999", 0},
        {"PLU Status Group", "DisplayColor", "32", "\"Display Color on KV\": \"32\" is above 31", 1},
    };
    enum class Way { PostButton, CtrlF4, LeaveTheBox };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        TfrmBaseMaintGrid* screen = openGrid(c.item);
        ASSERT_NE(screen, nullptr);
        if (auto* tabs = screen->findChild<kit::TabControl*>())
            tabs->setCurrentIndex(c.page);
        kit::DataTable& table = screen->tblToUse;
        if (table.isEmpty())
            screen->wwDBNavigator1->button(kit::DbNavigator::Insert)->click();
        table.first();
        kit::DbEdit* edit = boxOf(screen, c.field);
        ASSERT_NE(edit, nullptr);
        for (const Way way : {Way::PostButton, Way::CtrlF4, Way::LeaveTheBox}) {
            SCOPED_TRACE(int(way));
            const qsizetype before = messages().size();
            type(edit, c.typed);
            if (way == Way::PostButton)
                clickPost(screen);
            else if (way == Way::CtrlF4)
                platform::testing::userKeyClick(edit, Qt::Key_F4, Qt::ControlModifier);
            else
                platform::testing::userKeyClick(edit, Qt::Key_Tab);
            ASSERT_EQ(messages().size(), before + 1) << messages().mid(before).join("|").toStdString();
            EXPECT_TRUE(messages().last().contains(QLatin1String(c.says))) << messages().last().toStdString();
            EXPECT_TRUE(edit->hasFocus()) << "the box keeps the focus";
            table.cancel();
        }
        ASSERT_TRUE(form->screenHost().closeCurrent());
    }
}

// A refusal names the field as the screen shows it, by the label beside a box placed by hand
// or the title over a grid's column, and never the table's file.
TEST_F(Sam4sRefusalDialogsTest, ARefusalNamesTheFieldAsShownAndNoFile)
{
    const struct {
        const char* item;
        const char* field;
        bool inGrid;
        const char* typed;
        const char* starts;   // the refusal's first words
        const char* column;   // the name the refusal must not use
    } cases[] = {
        {"Function Keys", "Halo", false, "1000000", "\"Amount Limit\": ", "Halo"},
        {"Macro", "FunctionKey05", true, "10000", "Row \"Macro Number\" 1: \"Key05\": \"10000\" is above 9999", "FunctionKey05"},
        {"Job Code", "Description", true, "12345678901234567890123",
         "Row JobCode 1: \"12345678901234567890123\" is longer than the 12 characters of field \"Description\"",
         "tEcrPrg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        TfrmBaseMaintGrid* screen = openGrid(c.item);
        ASSERT_NE(screen, nullptr);
        const qsizetype before = messages().size();
        if (c.inGrid) {
            typeInCell(screen->grdData, 0, c.field, c.typed);
            if (messages().size() == before)   // the cell took it: the post refuses it
                clickPost(screen);
        } else {
            kit::DbEdit* edit = boxOf(screen, c.field);
            ASSERT_NE(edit, nullptr);
            type(edit, c.typed);
            clickPost(screen);
        }
        ASSERT_EQ(messages().size(), before + 1) << messages().mid(before).join("|").toStdString();
        const QString said = messages().last();
        EXPECT_TRUE(said.startsWith(QLatin1String(c.starts))) << said.toStdString();
        EXPECT_FALSE(said.contains(QLatin1String(c.column))) << said.toStdString();
        EXPECT_FALSE(said.contains(QLatin1String(".dat"))) << said.toStdString();
        clickButton(screen, kit::DbNavigator::Cancel);
        ASSERT_TRUE(maint::testing::ClickCloseScreen(*form));
    }
}

// The SSN box shows dots: its refusal does not show the number typed, posted or left.
// A number typed into a grid's column of stars (the SSN, the codes) and refused as its cell is
// left names the column and the rule, never what was typed.
TEST_F(Sam4sRefusalDialogsTest, ASecretTypedIntoItsCellAndRefusedIsNotShown)
{
    TfrmBaseMaintGrid* screen = openGrid("Employee");
    ASSERT_NE(screen, nullptr);
    if (screen->tblToUse.isEmpty()) {
        clickButton(screen, kit::DbNavigator::Insert);
        screen->tblToUse.post();
    }
    ASSERT_EQ(screen->tblToUse.state(), kit::DataTable::State::Browse);
    for (const char* field : {"SSN", "SecretCode", "TimeInCode"})
        for (const char* typed : {"1.5", "123456789012345678901", "-0.5"}) {
            SCOPED_TRACE(std::string(field) + " " + typed);
            const qsizetype before = messages().size();
            maint::testing::ClickGridCell(screen->grdData, 0, field);
            platform::testing::userKeyClick(screen->grdData, Qt::Key_F2);
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_NE(editor, nullptr);
            platform::testing::userKeyClick(editor, Qt::Key_A, Qt::ControlModifier);
            platform::testing::userKeyClicks(editor, typed);
            platform::testing::userKeyClick(editor, Qt::Key_Tab);
            QApplication::processEvents();
            ASSERT_EQ(messages().size(), before + 1) << "refused as the cell is left";
            const QString said = messages().last();
            EXPECT_TRUE(said.contains(QLatin1String(field)) && said.contains(QLatin1String("the value entered")))
                << said.toStdString();
            EXPECT_FALSE(said.contains(QLatin1String(typed))) << said.toStdString();
            if (QWidget* editor = QApplication::focusWidget(); editor && screen->grdData->isAncestorOf(editor))
                platform::testing::userKeyClick(editor, Qt::Key_Escape);
            if (screen->tblToUse.state() != kit::DataTable::State::Browse)
                screen->tblToUse.cancel();
        }
}

TEST_F(Sam4sRefusalDialogsTest, TheSSNRefusalDoesNotShowTheNumberTyped)
{
    TfrmBaseMaintGrid* screen = openGrid("Employee");
    ASSERT_NE(screen, nullptr);
    clickButton(screen, kit::DbNavigator::Insert);
    kit::DbEdit* ssn = boxOf(screen, "SSN");
    ASSERT_NE(ssn, nullptr);
    EXPECT_EQ(ssn->echoMode(), QLineEdit::Password);
    const qsizetype before = messages().size();
    type(ssn, "1234567890");
    clickPost(screen);
    platform::testing::userKeyClick(ssn, Qt::Key_Tab);
    ASSERT_EQ(messages().size(), before + 2);
    for (const QString& said : messages().mid(before)) {
        EXPECT_EQ(said.toStdString(), "\"SSN\": the value entered is above 999999999, the most the register takes");
        EXPECT_FALSE(said.contains("123456789")) << said.toStdString();
    }
    clickButton(screen, kit::DbNavigator::Cancel);
    EXPECT_EQ(screen->tblToUse.state(), kit::DataTable::State::Browse);
}
