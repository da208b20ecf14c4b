// The Sharp 600 and 700 PLU menu screen offscreen: the entry list over all fifteen places,
// entries added from the PLU and menu tables up to fifteen, a deleted entry closing up the
// menu row, new menus numbered after the highest, and the list living only with the screen.
#include "registers/sharp600/screens/tfrmplumenu.h"

#include "platform/table/tablefiles.h"
#include "registers/sharp600/programming/plu.h"
#include "registers/sharp600/programming/plumenu.h"
#include "registers/sharp600/testing/sharp600filebed.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbtablemodel.h"
#include "shell/maint/testing/maintsandbox.h"
#include "shell/maint/tfrmbrowsetable.h"
#include "shell/programstate.h"

#include <QItemSelectionModel>
#include <QPushButton>

namespace sharp600menuscreentest {

const QStringList kEntryColumns{"Number", "ItemNum", "Code", "Type", "Description"};

class Sharp600MenuScreenTest : public Sharp600FileBed {
protected:
    void SetUp() override
    {
        Sharp600FileBed::SetUp();
        tEcrPrgSharp600PLU plu;
        tableOf(plu, {"PLUCode", "PluIndex", "Description"},
                {{1234.0, 1, "COLA"}, {7.0, 2, "CHIPS"}, {8.0, 3, "FRIES"}, {9.0, 4, "PIE"}});
    }

    // Menu rows: number, name and entries by place (place -> {kind, code}).
    void menus(const QList<std::tuple<int, QString, QMap<int, QPair<int, double>>>>& rows)
    {
        QStringList columns{"Number", "Text"};
        for (int n = 1; n <= 15; ++n)
            columns << QStringLiteral("MenuType%1").arg(n) << QStringLiteral("PLU%1").arg(n);
        Rows values;
        for (const auto& [number, text, entries] : rows) {
            QVariantList row{number, text};
            for (int n = 1; n <= 15; ++n)
                row << entries.value(n, {0, 0.0}).first << entries.value(n, {0, 0.0}).second;
            values << row;
        }
        tEcrPrgSharp600PLUMenu menu;
        tableOf(menu, columns, values);
    }

    std::unique_ptr<TfrmEcrPrgSharp600PLUMenu> open()
    {
        CurrentEcrPrg = std::make_unique<tEcrPrgSharp600PLUMenu>();
        auto screen = std::make_unique<TfrmEcrPrgSharp600PLUMenu>(nullptr, nullptr);
        screen->resize(1000, 700);
        screen->show();
        return screen;
    }

    // The chooser answered with rows `rows` of its table picked.
    void answerWith(const QList<int>& rows)
    {
        box->dialogs.answerDialog([rows](QDialog& dialog) {
            auto& browser = static_cast<TfrmBrowseTable&>(dialog);
            browser.show();
            for (int row : rows)
                browser.grdTable->selectionModel()->select(browser.grdTable->tableModel()->index(row, 0),
                                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
            return int(QDialog::Accepted);
        });
    }

    Rows entries(TfrmEcrPrgSharp600PLUMenu& screen) { return ReadRows(screen.tblMenuItems.table(), kEntryColumns); }

    Rows menuEntries(const QStringList& columns)
    {
        tEcrPrgSharp600PLUMenu menu;
        return rowsOf(menu, columns);
    }

    std::unique_ptr<maint::testing::MaintSandbox> box = std::make_unique<maint::testing::MaintSandbox>(dataFolder());
};

} // namespace sharp600menuscreentest

using namespace sharp600menuscreentest;

// Entries 1, 2 and 4 set, 3 empty: all three listed; deleting entry 1 closes the menu up and
// keeps entry 4, now second.
TEST_F(Sharp600MenuScreenTest, TheListHoldsEveryPlaceAndADeleteClosesTheMenuUp)
{
    menus({{1, "LUNCH", {{1, {2, 1234.0}}, {2, {1, 2.0}}, {4, {2, 7.0}}}}, {2, "DRINKS", {}}});
    auto screen = open();
    screen->tblToUse.first();
    EXPECT_EQ(entries(*screen), (Rows{{1, 1, 1234.0, 2, "COLA"}, {1, 2, 2.0, 1, "DRINKS"}, {1, 3, 7.0, 2, "CHIPS"}}));
    EXPECT_TRUE(screen->btnDelete->isEnabled());

    screen->tblMenuItems.first();
    screen->btnDelete->click();
    EXPECT_EQ(menuEntries({"Number", "MenuType1", "PLU1", "MenuType2", "PLU2", "MenuType3", "PLU3", "MenuType4", "PLU4"}),
              (Rows{{1, 1, 2.0, 2, 7.0, 0, 0.0, 0, 0.0}, {2, 0, 0.0, 0, 0.0, 0, 0.0, 0, 0.0}}));
    EXPECT_EQ(entries(*screen), (Rows{{1, 1, 2.0, 1, "DRINKS"}, {1, 2, 7.0, 2, "CHIPS"}}));

    // the list is the screen's only: gone with it, the same again at the next opening
    const QString listName = screen->tblMenuItems.tableName();
    screen.reset();
    EXPECT_FALSE(platform::tablefiles::exists(PollingDataPath, listName));
    screen = open();
    screen->tblToUse.first();
    EXPECT_EQ(entries(*screen), (Rows{{1, 1, 2.0, 1, "DRINKS"}, {1, 2, 7.0, 2, "CHIPS"}}));
}

// Three PLUs picked for a menu of 13 entries: two added, then "Menu can only hold 15 Items";
// a menu picked as an entry is named by its text.
TEST_F(Sharp600MenuScreenTest, AMenuTakesFifteenEntriesAtMost)
{
    QMap<int, QPair<int, double>> thirteen;
    for (int n = 1; n <= 13; ++n)
        thirteen.insert(n, {2, 9.0});
    menus({{1, "FULL", thirteen}, {2, "SIDES", {}}});
    auto screen = open();
    screen->tblToUse.first();
    answerWith({1, 2, 3});
    screen->btnPLUSearch->click();
    EXPECT_EQ(box->dialogs.messageTexts(), QStringList{"Menu can only hold 15 Items"});
    EXPECT_EQ(menuEntries({"MenuType14", "PLU14", "MenuType15", "PLU15"}).value(0), (QVariantList{2, 7.0, 2, 8.0}));
    EXPECT_EQ(entries(*screen).size(), 15);

    screen->tblToUse.last();
    answerWith({0});
    screen->btnMenuList->click();
    EXPECT_EQ(entries(*screen), (Rows{{2, 1, 1.0, 1, "FULL"}}));
}

// A new menu after the highest number ("Menu #5" in a table of four); a number of three digits
// is refused at its post, the table as it was.
TEST_F(Sharp600MenuScreenTest, NewMenusAndANumberTheRegisterCannotHold)
{
    menus({{1, "A", {}}, {2, "B", {}}, {3, "C", {}}, {4, "D", {}}});
    auto screen = open();
    screen->tblToUse.append();
    EXPECT_EQ(screen->tblToUse.value("Number").toInt(), 5);
    EXPECT_EQ(screen->tblToUse.value("Text").toString(), "Menu #5");
    screen->tblToUse.post();
    screen->tblToUse.edit();
    screen->tblToUse.setValue("Number", 100);
    EXPECT_THROW(screen->tblToUse.post(), platform::TableError);
    screen->tblToUse.cancel();
    EXPECT_EQ(menuEntries({"Number"}), (Rows{{1}, {2}, {3}, {4}, {5}}));
}
