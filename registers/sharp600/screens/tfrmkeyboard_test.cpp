// The Sharp 600 and 700 keyboard screens offscreen, the designer scripted: what the designer
// is handed (model cells, receipt and journal windows, function names and titles), what comes
// back into the table, and the default keyboard filling the positions a table lacks.
#include "registers/sharp600/screens/tfrmkeyboard.h"

#include "registers/sharp600/programming/keyboard.h"
#include "registers/sharp600/testing/sharp600filebed.h"
#include "shell/keyboard/tkeyboard.h"
#include "shell/maint/testing/maintsandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>

namespace {

const QStringList kLooks{"KeyNumber", "KeyCode1", "Title"};

class KeyboardScreenTest : public Sharp600FileBed {
protected:
    // The sandbox is made after the base has set up its folder and is released before the base
    // tears down; keep the two orders mirrored.
    void SetUp() override
    {
        Sharp600FileBed::SetUp();
        box = std::make_unique<maint::testing::MaintSandbox>(dataFolder());
    }
    void TearDown() override
    {
        box.reset();
        Sharp600FileBed::TearDown();
    }

    // The model's default keyboard where the program looks for it.
    void installDefaults(const QString& file)
    {
        QDir().mkpath(home.path() + "/Templates");
        // QFile::copy does not overwrite, so a second call for the same file in one test fails.
        // The assertion leaves this helper but not the test that called it.
        ASSERT_TRUE(QFile::copy(QStringLiteral(SHARP600_TEMPLATES "/") + file, home.path() + "/Templates/" + file));
    }

    // Makes a new program file the current one. The reference is taken before the move and dies
    // with the next use() or any other change of CurrentEcrPrg.
    template <class Keys>
    Keys& use()
    {
        auto keys = std::make_unique<Keys>();
        Keys& ref = *keys;
        CurrentEcrPrg = std::move(keys);
        return ref;
    }

    Rows keysOf(const QStringList& columns) { return rowsOf(*CurrentEcrPrg, columns); }

    std::unique_ptr<maint::testing::MaintSandbox> box;
};

// The key at key-list position `p` in the designer.
PepKey* keyAt(TKeyboard& form, int p)
{
    const auto [section, cell] = form.layout().positionCell(p);
    return form.layout().section(section).keyAt(cell);
}

TEST_F(KeyboardScreenTest, A600KeyboardGoesThroughTheDesignerAndBack)
{
    auto& keys = use<tEcrPrgSharp600Keyboard>();
    Rows rows;
    // All 82 positions are present, so opening the screen has nothing to import and no template
    // needs to be installed.
    for (int k = 1; k <= 82; ++k)
        rows << QVariantList{k, 0x0101, "K" + QString::number(k)};
    rows[0] = {1, 0x0900, "ENTER"};
    // A cleared title is stored as the character 1 and not as an empty value, because a missing
    // title, as in row 5, is replaced by the function's name.
    rows[1] = {2, 0x0100, QString(QChar(1))};   // a title cleared in the designer
    rows[2] = {3, 0, "OLD"};                    // a code no list knows
    rows[4] = {5, 0x0101, QVariant()};          // no title: the function's name
    tableOf(keys, kLooks, rows);
    {
        // a picture in a form the designer cannot show
        platform::Table table(dataFolder(), keys.GetTableName());
        table.open();
        ASSERT_TRUE(table.findKey({6}));
        table.edit();
        table.setValue("Picture", QByteArray("TBitmap\x01\x02"));
        table.post();
    }

    TfrmEcrPrgSharp600Keyboard screen(nullptr, nullptr);
    screen.show();
    EXPECT_EQ(screen.rgpPaperSize->title(), " Select Paper Size ");
    EXPECT_EQ(screen.btnKeyboard->text(), "&View Keyboard");
    EXPECT_EQ(screen.paperSize(), 0);
    EXPECT_TRUE(box->dialogs.messages.isEmpty());   // complete: nothing imported

    int positions = 0;
    // The answer is queued here and runs when btnKeyboardClick() below opens the designer;
    // `positions` is set by then.
    box->dialogs.answerDialog([&](QDialog& d) {
        auto& form = dynamic_cast<TKeyboard&>(d);
        positions = form.layout().measures().positionCount();
        EXPECT_EQ(keyAt(form, 5)->caption, "Receipt");    // the 6th entry
        EXPECT_EQ(keyAt(form, 11)->caption, "Journal");   // the 12th
        EXPECT_EQ(keyAt(form, 0)->caption, "ENTER");
        EXPECT_EQ(keyAt(form, 1)->caption, "");
        EXPECT_EQ(keyAt(form, 2)->caption, "OLD");
        EXPECT_EQ(keyAt(form, 4)->caption, "1 Key");
        // ENTER becomes direct key 12
        PepKey* enter = keyAt(form, 0);
        TButtonProps chosen = enter->props();
        // The designer's list starts with 246 register functions, so direct key 12 is at 246 + 12
        // - 1 = 257. What comes back into KeyCode1 is the code 12, not this index.
        chosen.FunctionIndex = 246 + 11;
        chosen.Title = "D12";
        EXPECT_TRUE(form.layout().modifyKey(0, enter->id, chosen, true));
        return int(QDialog::Accepted);
    });
    screen.btnKeyboardClick();
    // 82 keys and the two windows, in 14 columns of 6.
    EXPECT_EQ(positions, 84);
    // Without this check, expectations inside the scripted answer would pass unnoticed if the
    // designer had never opened.
    EXPECT_TRUE(box->dialogs.allAnswersUsed());

    const Rows back = keysOf(kLooks);
    // Still 82 rows: the two windows were taken out before the list was written.
    ASSERT_EQ(back.size(), 82);
    EXPECT_EQ(back[0], (QVariantList{1, 12, "D12"}));
    EXPECT_EQ(back[1], (QVariantList{2, 0x0100, QString(QChar(1))}));
    EXPECT_EQ(back[2], (QVariantList{3, 0, "OLD"}));   // its code kept
    // The row had no title when it was read; the name shown in the designer is stored with it on
    // the way back.
    EXPECT_EQ(back[4], (QVariantList{5, 0x0101, "1 Key"}));
    // Key 6 is the first key behind the receipt window: it was at cell 6 in the designer instead
    // of 5. Its own title here, and that of key 82 below, show that the shift was undone in full.
    EXPECT_EQ(back[5], (QVariantList{6, 0x0101, "K6"}));
    EXPECT_EQ(back[81], (QVariantList{82, 0x0101, "K82"}));
    EXPECT_EQ(keysOf({"Picture"})[5][0], QByteArray("TBitmap\x01\x02"));
}

TEST_F(KeyboardScreenTest, The700sPapersAndItsDefaultKeyboard)
{
    auto& keys = use<tEcrPrgSharp700Keyboard>();
    installDefaults("Sharp700DefaultKeyboard.txt");
    Rows rows;
    // One short of the 142 keys, so that the import has exactly the last position to fill.
    for (int k = 1; k <= 141; ++k)
        rows << QVariantList{k, 0x0900, "MINE"};
    tableOf(keys, kLooks, rows);
    {
        // The block ends the screen's life before the table is edited through another table object
        // further down.
        TfrmEcrPrgSharp700Keyboard screen(nullptr, nullptr);
        screen.show();
        const KeyboardMeasures letter = screen.measures();
        EXPECT_TRUE(letter.twoSections);
        EXPECT_EQ(QList<int>({letter.cols1, letter.rows1, letter.cols2, letter.rows2}), QList<int>({10, 9, 6, 9}));
        EXPECT_TRUE(letter.metric);
        // Chosen before the button is pressed, because the measures are taken from the paper at
        // the moment the designer opens.
        screen.setPaperSize(1);
        const KeyboardMeasures ledger = screen.measures();
        EXPECT_FALSE(ledger.twoSections);
        EXPECT_EQ(QList<int>({ledger.cols1, ledger.rows1}), QList<int>({16, 9}));
        EXPECT_EQ(ledger.positionCount(), 144);

        int positions = 0;
        box->dialogs.answerDialog([&](QDialog& d) {
            auto& form = dynamic_cast<TKeyboard&>(d);
            positions = form.layout().measures().positionCount();
            EXPECT_EQ(form.layout().sectionCount(), 1);
            // The windows have the same places on one ledger sheet as on two letter sheets, since
            // cells run down the columns: 9 rows end the first two at 8 and 17.
            EXPECT_EQ(keyAt(form, 8)->caption, "Receipt");
            EXPECT_EQ(keyAt(form, 17)->caption, "Journal");
            return int(QDialog::Accepted);
        });
        screen.btnKeyboardClick();
        EXPECT_EQ(positions, 144);
    }
    // key 142 came from the default file; the others stayed the user's
    Rows back = keysOf({"KeyNumber", "Title"});
    ASSERT_EQ(back.size(), 142);
    // The template has a row for key 1 too, but the import skips positions that the table already
    // holds.
    EXPECT_EQ(back[0], (QVariantList{1, "MINE"}));
    EXPECT_EQ(back[141][0], 142);
    EXPECT_NE(back[141][1], "MINE");
    EXPECT_TRUE(box->dialogs.messages.isEmpty());

    // a whole keyboard is not refilled
    {
        platform::Table table(dataFolder(), keys.GetTableName());
        table.open();
        ASSERT_TRUE(table.findKey({142}));
        table.edit();
        table.setValue("Title", "LAST");
        table.post();
    }
    TfrmEcrPrgSharp700Keyboard again(nullptr, nullptr);
    again.show();
    EXPECT_EQ(keysOf({"KeyNumber", "Title"}).last(), (QVariantList{142, "LAST"}));
}

TEST_F(KeyboardScreenTest, DefaultKeyboardOrTheMessage)
{
    // No template is installed yet: the import fails, its message is shown and the screen still
    // opens on an empty table.
    use<tEcrPrgSharp600Keyboard>();
    {
        TfrmEcrPrgSharp600Keyboard screen(nullptr, nullptr);
        screen.show();
    }
    EXPECT_EQ(box->dialogs.messageTexts(),
              QStringList{"There was an error accessing the Sharp 600 Default \r\nKeyboard Template. Please save the "
                          "keyboard from the register."});
    EXPECT_TRUE(keysOf(kLooks).isEmpty());

    installDefaults("Sharp600DefaultKeyboard.txt");
    box->dialogs.messages.clear();
    // The first opening fills the table; the second finds every position and must add no row and
    // say nothing.
    for (int opening = 0; opening < 2; ++opening) {
        TfrmEcrPrgSharp600Keyboard screen(nullptr, nullptr);
        screen.show();
    }
    EXPECT_TRUE(box->dialogs.messages.isEmpty()) << box->dialogs.messageTexts().join('|').toStdString();
    const Rows keys = keysOf({"KeyNumber", "KeyCode1", "Title", "Color", "FontName", "FontSize"});
    ASSERT_EQ(keys.size(), 82);
    EXPECT_EQ(keys[0], (QVariantList{1, 0x0100, "0 Key", 13619151, "Arial", 8}));
    EXPECT_EQ(keys[81][0], 82);
}

// A new machine in an empty program folder: the 700's default keyboard comes from where the
// program is installed (here the build tree's), with no message.
TEST_F(KeyboardScreenTest, TheInstalledDefaultKeyboardServesAnEmptyProgramFolder)
{
    platform::ScopedEnv installed("NORVAPOLL_SHARE_DIR", "");
    // Makes sure that the keyboard found below cannot have come from a copy in the program folder.
    ASSERT_FALSE(QFileInfo::exists(home.path() + "/Templates"));
    use<tEcrPrgSharp700Keyboard>();
    {
        TfrmEcrPrgSharp700Keyboard screen(nullptr, nullptr);
        screen.show();
    }
    EXPECT_TRUE(box->dialogs.messages.isEmpty()) << box->dialogs.messageTexts().join('|').toStdString();
    // The table started empty, so all 142 rows are the template's.
    EXPECT_EQ(keysOf(kLooks).size(), 142);
}

} // namespace
