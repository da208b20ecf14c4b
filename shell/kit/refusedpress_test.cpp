// A click on a control as the user leaves a box whose check refuses what it holds: the click
// that met the refusal does nothing on whatever control it reached (a radio button, a check
// box, a button, a drop-down, a spin box's arrow, a page tab), nor leaves it drawn pressed;
// once the box is mended the next click does what it does.
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/datasource.h"
#include "shell/kit/datatable.h"
#include "shell/kit/tabcontrol.h"
#include "shell/kit/testing/clickatplace.h"
#include "shell/kit/testing/keyboard.h"
#include "shell/kit/testing/modalboxes.h"
#include "shell/kit/testing/tablefixture.h"

#include "platform/desktop/scripteddialogs.h"
#include "platform/testing/userinput.h"
#include "platform/testing/waitfor.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The screen's check of the name as it is left: no digits.
struct NoDigitsInAName : QObject {
    // The box checked; the filter holds it unowned, so the edit has to outlive every event that
    // reaches the filter.
    kit::DbEdit* name;
    explicit NoDigitsInAName(kit::DbEdit* edit) : name(edit) {}
    // Returning false even after a refusal lets the edit handle the event itself; the filter only
    // adds the check.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (kit::leavesControl(event) && name->text().contains(QRegularExpression("\\d")))
            name->link().refuse("A name has no digits in it");
        return false;
    }
};

}  // namespace

// Each control gets two clicks from the same edit: one while it holds Alpha9, which the check
// refuses, and one after Backspace has made it Alpha again. All rounds share one window and one
// record, so what a control did in its round stays done in those after it.
TEST(RefusedPressTest, AClickThatMeetsARefusalOfTheBoxLeftDoesNothingOnWhateverControlItReaches)
{
    kit::testing::TableFixture fx;
    fx.create("Opts", {{"Id", FieldType::Integer, 0, true}, {"Name", FieldType::String, 20}, {"Flag", FieldType::Boolean}},
              {{"", "Id", IndexOption::Primary}});
    // Flag starts false, so the bound check box is unticked until its own second click.
    fx.fill("Opts", {"Id", "Name", "Flag"}, {{1, "Alpha", false}});
    kit::DataTable table;
    table.setDatabaseName(fx.folder());
    table.setTableName("Opts");
    table.open();
    // Declared before the window, the table and the source outlive the controls bound to them.
    kit::DataSource source{&table};
    platform::ScriptedDialogs boxes;
    platform::ScopedDialogService installed{boxes};

    // the name above a form of controls that scrolls, as a screen's detail form does, and
    // page tabs
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* name = new kit::DbEdit(&window);
    auto* pages = new kit::TabControl(&window);
    pages->addTab("General");
    pages->addTab("Other");
    auto* scroll = new QScrollArea(&window);
    scroll->setWidgetResizable(true);
    auto* form = new QWidget;
    auto* rows = new QVBoxLayout(form);
    auto* one = new QRadioButton("One", form);
    auto* other = new QRadioButton("Other", form);
    // With One chosen, Other starts unchosen, and only a click that gets through can check it.
    one->setChecked(true);
    auto* plain = new QCheckBox("Plain", form);
    auto* flag = new kit::DbCheckBox("Flag", form);
    auto* push = new QPushButton("Push", form);
    // A tool button takes no focus from a click, so the press moves the focus to the scroll area
    // around it; this round covers the branch of takeRefusalOfPressOn for a move to an enclosing
    // widget.
    auto* tool = new QToolButton(form);
    tool->setText("Tool");
    auto* list = new QComboBox(form);
    list->addItems({"Function", "PLU", "WLU"});
    auto* spin = new QSpinBox(form);
    spin->setRange(0, 10);
    // One step up gives 6, inside the range, so a step that got through always shows.
    spin->setValue(5);
    for (QWidget* w : std::initializer_list<QWidget*>{one, other, plain, flag, push, tool, list, spin})
        rows->addWidget(w);
    // The form already has its layout here, as QScrollArea needs to show it, and from now on
    // belongs to the scroll area.
    scroll->setWidget(form);
    layout->addWidget(name);
    layout->addWidget(pages);
    layout->addWidget(scroll);
    name->setDataSource(&source);
    name->setDataField("Name");
    flag->setDataSource(&source);
    flag->setDataField("Flag");
    NoDigitsInAName check(name);
    name->installEventFilter(&check);
    // These counts run across both clicks: a refused click that got through would make the count 1
    // too early, and 2 after the mended one.
    int pushed = 0;
    int tooled = 0;
    QObject::connect(push, &QPushButton::clicked, [&] { ++pushed; });
    QObject::connect(tool, &QToolButton::clicked, [&] { ++tooled; });
    window.resize(360, 520);
    window.show();
    const kit::testing::DesktopBoxes desktop(boxes, kit::testing::FocusAfterBox::ComesBack, &window);

    // Places and outcomes are functions because they are read at each click, after scrolling, and
    // the outcome is asked both after the refused click and after the mended one.
    const struct {
        const char* kind;
        QWidget* control;
        std::function<QPoint()> at;   // where the click lands in it
        std::function<bool()> took;   // the click did what it does
    } controls[] = {
        {"a radio button", other, [&] { return QPoint(8, other->height() / 2); }, [&] { return other->isChecked(); }},
        {"a check box", plain, [&] { return QPoint(8, plain->height() / 2); }, [&] { return plain->isChecked(); }},
        {"a bound check box", flag, [&] { return QPoint(8, flag->height() / 2); },
         [&] { return flag->isChecked() && table.value("Flag") == true; }},
        {"a push button", push, [&] { return push->rect().center(); }, [&] { return pushed == 1; }},
        {"a tool button", tool, [&] { return tool->rect().center(); }, [&] { return tooled == 1; }},
        {"a drop-down", list, [&] { return list->rect().center(); }, [&] { return list->view()->isVisible(); }},
        {"a spin box's arrow", spin, [&] { return kit::testing::SpinArrowAt(spin); }, [&] { return spin->value() == 6; }},
        {"a page tab", pages->tabs(), [&] { return pages->tabs()->tabRect(1).center(); },
         [&] { return pages->currentIndex() == 1; }},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.kind);
        // Does nothing for the page tabs, which lie outside the scrolled form.
        scroll->ensureWidgetVisible(c.control);
        kit::testing::CloseOpenList(list, name);   // the list the mended click opened
        platform::testing::userClick(name, QPoint(5, name->height() / 2));
        platform::testing::userKeyClick(name, Qt::Key_End);
        // After End the 9 lands behind the text, giving Alpha9.
        kit::testing::TypeAsAKeyboard(name, "9");
        boxes.messages.clear();
        // Compared with its value before the click, not with false, since the flag stays true
        // after the bound check box's round.
        const QVariant flagged = table.value("Flag");
        platform::testing::userClick(c.control, c.at());
        desktop.settle();
        EXPECT_EQ(boxes.messageTexts(), QStringList{"A name has no digits in it"});
        EXPECT_FALSE(c.took()) << "the click that met the refusal does nothing";
        // The cast gives null for the drop-down, the spin box and the tab bar, which have no
        // pressed state to ask for here.
        if (auto* button = qobject_cast<QAbstractButton*>(c.control)) {
            EXPECT_FALSE(button->isDown()) << "nor leaves the button pressed";
        }
        EXPECT_FALSE(list->view()->isVisible()) << "no list open";
        EXPECT_EQ(table.value("Flag"), flagged);
        EXPECT_EQ(QApplication::focusWidget(), name) << "the user back in the box refused";

        // Sent without a click first, as the focus must already be back in the edit; it takes off
        // the 9.
        platform::testing::userKeyClick(name, Qt::Key_Backspace);
        platform::testing::userClick(c.control, c.at());
        desktop.settle();
        // The messages were not cleared in between, so a single entry shows that the second click
        // met no refusal.
        EXPECT_EQ(boxes.messageTexts(), QStringList{"A name has no digits in it"}) << "the box mended";
        EXPECT_TRUE(platform::testing::userWaitFor(c.took)) << "the next click does what it does";
    }
    // No round's Alpha9 reached the record.
    EXPECT_EQ(table.value("Name"), "Alpha");
}

