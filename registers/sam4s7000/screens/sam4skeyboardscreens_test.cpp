// The Sam4s 7000's and 7040's keyboard screens opened from the Maintain page of the real main
// window offscreen: the default keyboard loaded below 800 rows, a level through the designer
// and back, the feed keys kept, a legend the table cannot hold refused.
#include "registers/sam4s7000/screens/sam4skeyboardscreens.h"

#include "engine/testing/ecrtestbed.h"
#include "engine/testing/recordgolden.h"
#include "registers/sam4s/sam4sfamily.h"
#include "registers/sam4s7000/programming/keyboard.h"
#include "registers/sam4s7000/screens/sam4sprogramscreens.h"
#include "registers/sam4s7000/tecrsam4s7000.h"
#include "registers/sam4s7000/testing/sam4smaintainbed.h"
#include "shell/keyboard/buttonprops.h"
#include "shell/keyboard/keysection.h"
#include "shell/keyboard/papersizebox.h"
#include "shell/keyboard/tkeyboard.h"
#include "shell/maint/testing/everymaintainscreen.h"
#include "shell/maint/testing/maintsandbox.h"
#include "shell/polling/pollingscreens.h"
#include "shell/tfrmmainmenu.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

void RegisterSam4sFamily();

namespace sam4skeyboardscreenstest {

// Puts the default keyboards where the screens look for them and offers a way to read one level's
// rows back from the data folder.
class Sam4sKeyboardScreensTest : public Sam4sMaintainBed {
protected:
    void SetUp() override
    {
        Sam4sMaintainBed::SetUp();
        QDir().mkpath(exeFolder() + "/Templates");
        // QFile::copy does not overwrite, so a template already present in that folder stays as it
        // is.
        for (const char* name : {"Sam4s7000DefaultKeyboard.txt", "Sam4s7040DefaultKeyboard.txt"})
            QFile::copy(QStringLiteral(SAM4S7000_TEMPLATES "/") + name, exeFolder() + "/Templates/" + name);
    }

    template <class Screen>
    Screen* openKeyboard(TfrmMainMenu& form)
    {
        return open<Screen>(form, QStringLiteral("Keyboard"));
    }

    // The keyboard rows of level `level` (KeyNumber, Number, KeyCode, Title).
    Rows level(const QString& table, int level)
    {
        // Uses a table object of its own and not the screen's, so the rows are what was really
        // stored and not what the view shows.
        platform::Table keys(dataFolder(), table);
        Rows out;
        for (const QVariantList& row : ReadRows(keys, {"KeyNumber", "Number", "Level", "KeyCode", "Title"}))
            if (row[2] == level)
                out << QVariantList{row[0], row[1], row[3], row[4]};
        return out;
    }

};

// The designer's key at key-list position `p`.
PepKey* keyAt(TKeyboard& form, int p)
{
    // `p` counts from 0 across all sections, so the key at position 11 is p 10. positionCell turns
    // it into a section and a cell within that section, which lets callers ignore whether the
    // paper has one sheet or two.
    const auto [section, cell] = form.layout().positionCell(p);
    return form.layout().section(section).keyAt(cell);
}

// Gives the designer's key at position `p` function `function` and title `title`.
void choose(TKeyboard& form, int p, int function, const QString& title)
{
    PepKey* key = keyAt(form, p);
    ASSERT_NE(key, nullptr) << p;
    // Starts from a copy of the key's present properties, so only function and title differ. The
    // function is an index into the screen's list and not a code: 17 stands for code 18.
    TButtonProps chosen = key->props();
    chosen.FunctionIndex = function;
    chosen.Title = title;
    const int section = form.layout().positionCell(p).first;
    ASSERT_TRUE(form.layout().modifyKey(section, key->id, chosen, true)) << p;
}

}  // namespace sam4skeyboardscreenstest

using namespace sam4skeyboardscreenstest;

TEST_F(Sam4sKeyboardScreensTest, TheScreenShowsItsChoicesAndLoadsTheDefaultKeyboardBelowEightHundredRows)
{
    auto form = window(3);
    auto* screen = openKeyboard<TfrmEcrPrgSam4s7000Keyboard>(*form);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->lblNLUMessage->text(), "Note:  If you make any changes to the keyboard, you must send the NLU "
                                             "program when sending the keyboard layout.");
    EXPECT_EQ(screen->rgpPaperSize->title(), " Select Paper Size ");
    EXPECT_EQ(screen->rgpPaperSize->paper(), 0);
    EXPECT_EQ(screen->grpLevel->title(), " Select Keyboard Level ");
    QStringList levels;
    for (QPushButton* b : screen->btnLevels)
        levels << b->objectName() + "=" + b->text();
    EXPECT_EQ(levels, (QStringList{"btnLevel1=Level 1", "btnLevel2=Level 2", "btnLevel3=Level 3", "btnLevel4=Level 4",
                                   "btnLevel5=Level 5"}));
    EXPECT_FALSE(screen->lblRecordCount->isVisible());
    // Five levels of 160 positions make the 800 rows.
    EXPECT_EQ(screen->tblToUse.recordCount(), 800) << "the default keyboard on an empty table";
    const QString table = CurrentEcrPrg->GetTableName();
    // The screen is closed before the rows are changed directly, and opening it again makes
    // FormShow count them afresh.
    ASSERT_TRUE(form->screenHost().closeCurrent());

    {
        platform::Table keys(dataFolder(), table);
        keys.open();
        // Row 5 is level 1, position 5, and is read back below as index 4.
        ASSERT_TRUE(keys.findKey({5}));
        keys.edit();
        keys.setValue("Title", "MINE");
        keys.post();
        // Row 799 is level 5, position 159, as 4 x 160 + 159 = 799. Removing it leaves the table
        // one row short of full, the smallest gap that must still bring the defaults in.
        ASSERT_TRUE(keys.findKey({799}));
        keys.remove();
    }
    screen = openKeyboard<TfrmEcrPrgSam4s7000Keyboard>(*form);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->tblToUse.recordCount(), 800) << "799 rows get the missing key again";
    EXPECT_EQ(level(table, 1)[4][3], "MINE") << "and the others keep theirs";
    form->close();
}

TEST_F(Sam4sKeyboardScreensTest, ALevelGoesThroughTheDesignerAndBackWithItsFeedKeysKept)
{
    auto form = window(3);
    auto* screen = openKeyboard<TfrmEcrPrgSam4s7000Keyboard>(*form);
    ASSERT_NE(screen, nullptr);
    const QString table = CurrentEcrPrg->GetTableName();
    const Rows level1 = level(table, 1);
    const Rows level3 = level(table, 3);
    ASSERT_EQ(level3.size(), 160);

    int positions = 0;
    // The answer is queued before the click because the designer is modal: btnLevel1Click returns
    // only after this function has run and given its result. Inside, `form` is the designer and
    // hides the main window of the same name.
    box->dialogs.answerDialog([&](QDialog& d) {
        auto& form = dynamic_cast<TKeyboard&>(d);
        // Copied out so that it can be checked after the click; had the designer not opened, it
        // would still be 0.
        positions = form.layout().measures().positionCount();
        EXPECT_EQ(form.layout().measures().cols1, 8) << "letter: two sheets of 8 columns";
        EXPECT_EQ(keyAt(form, 0)->caption, "RECT FEED");
        EXPECT_EQ(keyAt(form, 10)->caption, "DETL FEED");
        EXPECT_EQ(keyAt(form, 11)->caption, "NLU 326");
        choose(form, 10, 17, "CASH ON FEED");     // the journal feed position: stays 9991
        choose(form, 1, 253, "BIG NLU");          // the NLU entry
        choose(form, 2, 254, "WLU");              // the WLU entry
        choose(form, 4, 17, "MY CASH");           // function 18, CASH
        choose(form, 5, 242, "WLU LookUp");       // function 243 by the 7000's name
        return int(QDialog::Accepted);
    });
    screen->btnLevel1Click(screen->btnLevels[2]);
    EXPECT_EQ(positions, 160);
    EXPECT_TRUE(box->dialogs.allAnswersUsed());
    const Rows after = level(table, 3);
    ASSERT_EQ(after.size(), 160);
    // Level 3 starts after 2 x 160 = 320 keys, so its first key is 321 and position 11 is 331.
    EXPECT_EQ(after[0], (QVariantList{321, 1, 9990, "RECT FEED"}));
    // The chosen function 18 is dropped in favour of the fixed code, while the new title is kept.
    EXPECT_EQ(after[10], (QVariantList{331, 11, 9991, "CASH ON FEED"})) << "the journal feed keeps its code";
    EXPECT_EQ(after[1], (QVariantList{322, 2, 512, "BIG NLU"}));
    EXPECT_EQ(after[2], (QVariantList{323, 3, 768, "WLU"}));
    EXPECT_EQ(after[4], (QVariantList{325, 5, 18, "MY CASH"}));
    EXPECT_EQ(after[5], (QVariantList{326, 6, 243, "WLU LookUp"}));
    // Untouched keys next to the changed ones and the very last key, to catch a write that shifts
    // or rewrites its neighbours.
    for (int i : {3, 6, 11, 159})
        EXPECT_EQ(after[i], level3[i]) << "a key left alone stays as it was";
    EXPECT_EQ(level(table, 1), level1) << "level 3 only";

    // a legend longer than the table keeps refuses the whole write, naming the key
    box->dialogs.answerDialog([&](QDialog& d) {
        auto& form = dynamic_cast<TKeyboard&>(d);
        choose(form, 3, 5, QString(51, 'X'));
        // A change that would be acceptable by itself. Comparing the whole level with `after`
        // shows that it is not stored either when another key is refused.
        choose(form, 6, 5, "SHORT");
        return int(QDialog::Accepted);
    });
    screen->btnLevel1Click(screen->btnLevels[2]);
    EXPECT_EQ(level(table, 3), after) << "nothing was written";
    ASSERT_FALSE(box->dialogs.messages.isEmpty());
    // The message counts keys from 1, so the designer's position 3 is named as key 4.
    EXPECT_TRUE(box->dialogs.messageTexts().last().contains("Key 4: the legend")) << box->dialogs.messageTexts().last().toStdString();

    // a button without a level touches nothing and opens no designer
    QObject stranger;
    stranger.setObjectName("btnLevel6");
    // No answer is queued for this click. The handler finds no level in the name and returns
    // before it reads the table.
    screen->btnLevel1Click(&stranger);
    EXPECT_TRUE(box->dialogs.allAnswersUsed());
    form->close();
}

TEST_F(Sam4sKeyboardScreensTest, The7040ScreenShowsNinetyCellsAndLeavesTheOtherPositionsAsTheyWere)
{
    auto form = window(4);
    auto* screen = openKeyboard<TfrmEcrPrgSam4s7040Keyboard>(*form);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->tblToUse.recordCount(), 800);
    const QString table = CurrentEcrPrg->GetTableName();
    EXPECT_TRUE(table.endsWith("tEcrPrgSam4s7040Keyboard.dat"));
    const Rows before = level(table, 1);
    // The paper is read when a level button is clicked, so it must be chosen before the click
    // below.
    screen->rgpPaperSize->setPaper(1);
    int positions = 0;
    box->dialogs.answerDialog([&](QDialog& d) {
        auto& form = dynamic_cast<TKeyboard&>(d);
        positions = form.layout().measures().positionCount();
        EXPECT_EQ(form.layout().measures().cols1, 15) << "ledger: one sheet";
        EXPECT_EQ(keyAt(form, 6)->caption, "DETL FEED");
        // Index 0 is function 1. The position is the 7040's journal feed, so code 9991 must win
        // over it while the title "ONE" stays.
        choose(form, 6, 0, "ONE");          // the journal feed position
        choose(form, 10, 242, "WLU");        // function 243, named "WLU" on the 7040
        return int(QDialog::Accepted);
    });
    screen->btnLevel1Click(screen->btnLevels[0]);
    EXPECT_EQ(positions, 90);
    const Rows after = level(table, 1);
    EXPECT_EQ(after[6], (QVariantList{7, 7, 9991, "ONE"}));
    // Level 1 has offset 0, so KeyNumber and Number are equal here; index 242 in the list is code
    // 243.
    EXPECT_EQ(after[10], (QVariantList{11, 11, 243, "WLU"}));
    // mid(90) takes the last 70 of the level's 160 rows. The designer was given only the first 90,
    // so these must come through the write unchanged.
    EXPECT_EQ(after.mid(90), before.mid(90)) << "positions 91 to 160 as they were";
    form->close();
}
