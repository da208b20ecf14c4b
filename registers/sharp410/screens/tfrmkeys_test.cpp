// The keyboard, direct-key and auto-key screens offscreen: the lists they offer, the
// keyboard handed to a scripted designer and written back, and what each screen refuses.
#include "registers/sharp410/screens/tfrmautokey.h"
#include "registers/sharp410/screens/tfrmdirectkey.h"
#include "registers/sharp410/screens/tfrmkeyboard.h"

#include "engine/testing/ecrtestbed.h"
#include "registers/sharp410/programming/autokey.h"
#include "registers/sharp410/programming/directkey.h"
#include "registers/sharp410/programming/keyboard.h"
#include "registers/sharp410/tecrsharp410.h"
#include "shell/keyboard/tkeyboard.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbgrid.h"
#include "engine/tabletext.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/testing/clickatplace.h"
#include "shell/kit/testing/modalboxes.h"
#include "platform/testing/userinput.h"
#include "shell/maint/testing/fulltable.h"
#include "shell/maint/testing/maintsandbox.h"
#include "shell/maint/tfrmimportoptions.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QButtonGroup>
#include <QDir>
#include <QFile>

namespace tfrmkeystest {

// Shows a screen on the global CurrentEcr and CurrentEcrPrg, while the sandbox stands in for the
// user at dialogs and messages. An answer has to be queued before the click that opens its dialog.
class KeyScreenTest : public EcrTestBed {
protected:
    // The globals are set before the screen is built and shown, because FormShow already works on
    // CurrentEcrPrg. In these tests rom 0 goes with the first ROM's programs and 2 with the "2A"
    // ones.
    template <class Screen>
    std::unique_ptr<Screen> show(std::unique_ptr<tEcrPrg> prg, int rom = 0)
    {
        CurrentEcr = std::make_unique<tEcrMaintSharp410>(rom);
        CurrentEcrPrg = std::move(prg);
        auto screen = std::make_unique<Screen>(nullptr, nullptr);
        screen->resize(800, 500);
        screen->show();
        return screen;
    }

    // The default keyboards where the program folder keeps them.
    void installDefaultKeyboards()
    {
        // Has to run before show(), as the screen fills its table from these files while it is
        // being shown. A failed copy ends only this helper, not the test that called it.
        QDir().mkpath(exeFolder() + "/Templates");
        for (const char* file : {"Sharp410DefaultKeyboard.txt", "Sharp420DefaultKeyboard.txt"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(SHARP410_KEYBOARDS "/") + file, exeFolder() + "/Templates/" + file));
    }

    // Moves the table's cursor to the row. A missing row gives the text "no row", so a failed
    // comparison says what went wrong instead of showing an empty value.
    static QVariant valueOf(kit::DataTable& table, int key, const QString& column)
    {
        return table.findKey({key}) ? table.value(column) : QVariant(QStringLiteral("no row"));
    }

    // Base classes are built before members, so dataFolder() can already be used here.
    std::unique_ptr<maint::testing::MaintSandbox> box = std::make_unique<maint::testing::MaintSandbox>(dataFolder());
};

// The designer's section and cell of keyboard position `key` (1 upwards).
std::pair<int, QPoint> cellOf(TKeyboard& form, const SharpKeyboardLayout& layout, int key)
{
    // Key 1 of the 410 is position 0, which stands at index 4 of the order 4, 3, 2, 1, 0 and so
    // lands on the bottom cell of the first column.
    return form.layout().positionCell(int(layout.designerOrder().indexOf(key - 1)));
}

} // namespace tfrmkeystest

using namespace tfrmkeystest;

// Each keyboard list runs in three stretches: named functions, direct keys, and INHIBIT at the
// very end. The checks find the borders by index, so a function added or moved shows up here.
TEST_F(KeyScreenTest, TheListsOfFunctionsAndCodesOfEachModelAndRom)
{
    struct Case {
        bool sharp420, secondRom;
        int count;
        const char* firstDirect;
        const char* lastDirect;
        int rcpt;
    };
    // The counts are names + direct keys + INHIBIT: 79 + 82 + 1 = 162 and 85 + 82 + 1 = 168 on the
    // 410, 79 + 114 + 1 = 194 and 85 + 114 + 1 = 200 on the 420. RCPT's two bytes stand in
    // opposite order on the two models.
    const Case cases[] = {{false, false, 162, "Direct Key  1", "Direct Key 82", 0x0E02},
                          {false, true, 168, "Direct Key  1", "Direct Key 82", 0x0E02},
                          {true, false, 194, "Direct Key   1", "Direct Key 114", 0x020E},
                          {true, true, 200, "Direct Key   1", "Direct Key 114", 0x020E}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const QList<SharpKeyFunction> list = SharpKeyboardFunctions(c.sharp420, c.secondRom);
        ASSERT_EQ(list.size(), c.count);
        // The second ROM's six extra names follow the 79 of the first, so RCPT stays at index 78
        // on both while the last name becomes RP SEND.
        const int named = c.secondRom ? 85 : 79;
        EXPECT_EQ(list[named - 1].title, c.secondRom ? "RP SEND" : "RCPT");
        EXPECT_EQ(list[78].code, c.rcpt);
        EXPECT_EQ(list[named].title, c.firstDirect);
        EXPECT_EQ(list[named].code, 256);
        // One before the end, because INHIBIT takes the last place.
        EXPECT_EQ(list[c.count - 2].title, c.lastDirect);
        EXPECT_EQ(list.last().title, "INHIBIT");
        EXPECT_EQ(list.last().code, 0xFFFF);
    }

    // the auto-key lists pair a code with every name
    const QStringList names = TfrmBaseAutoKey::GetKeyNames(), codes = TfrmBaseAutoKey::GetKeyCodes();
    // Names and codes are separate lists joined only by index, so an entry added to one needs its
    // partner at the same place in the other.
    const QStringList names2A = TfrmBaseAutoKey::GetKeyNames2A(), codes2A = TfrmBaseAutoKey::GetKeyCodes2A();
    ASSERT_EQ(codes.size(), 154);
    ASSERT_EQ(codes2A.size(), 206);
    // INHIBIT is 0 in the auto-key lists but 0xFFFF in the keyboard lists, so the two sets of
    // codes cannot be exchanged.
    const QList<QPair<QString, int>> pairs{{"0 Key", 1},      {"RCPT", 0x0E02},        {"UPC", 0x2B00},
                                           {"LEVEL 3", 0x020C}, {"PRICE SHIFT", 0x001F}, {"Direct Key 68", 68 * 256},
                                           {"INHIBIT", 0}};
    // A name that is not in the list gives index -1, for which value() returns an empty string, so
    // the comparison fails instead of reading out of range.
    for (const auto& [name, code] : pairs)
        EXPECT_EQ(codes.value(int(names.indexOf(name))), QString::number(code)) << name.toStdString();
    EXPECT_EQ(codes2A.value(int(names2A.indexOf("RP SEND"))), QString::number(0x002B));
    EXPECT_EQ(codes2A.value(int(names2A.indexOf("Direct Key 119"))), QString::number(119 * 256));
}

// Checks the layout alone, without a screen: the paper changes nothing on the 410, while on the
// 420 it decides between two parts and one grid.
TEST_F(KeyScreenTest, TheDesignerGetsEachColumnReversedWithTheMeasuresOfModelAndPaper)
{
    struct Case {
        bool sharp420;
        int paper;
        bool twoParts;
        int cols1, rows1, cols2, rows2;
        double keyWidth;
        bool metric;
        QList<int> firstKeys;   // the key numbers handed first
    };
    // On the 410 the two columns of five give keys 5 to 1 and 10 to 6, and the third column holds
    // keys 11 to 16, so it begins with 16, 15. The 420's columns have seven keys, so 14 follows 1.
    const Case cases[] = {
        {false, 0, true, 2, 5, 12, 6, 0.5, false, {5, 4, 3, 2, 1, 10, 9, 8, 7, 6, 16, 15}},
        {false, 1, true, 2, 5, 12, 6, 0.5, false, {5, 4, 3, 2, 1, 10}},
        {true, 0, true, 12, 7, 5, 7, 1.541, true, {7, 6, 5, 4, 3, 2, 1, 14}},
        {true, 1, false, 17, 7, 0, 0, 1.541, true, {7, 6, 5, 4, 3, 2, 1, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 paper %2").arg(c.sharp420 ? 420 : 410).arg(c.paper).toStdString());
        const SharpKeyboardLayout l = SharpKeyboardLayoutOf(c.sharp420, c.paper);
        EXPECT_EQ(l.twoParts, c.twoParts);
        EXPECT_EQ(QList<int>({l.cols1, l.rows1, l.cols2, l.rows2}), QList<int>({c.cols1, c.rows1, c.cols2, c.rows2}));
        EXPECT_EQ(l.keyWidth, c.keyWidth);
        EXPECT_EQ(l.metric, c.metric);
        // 17 x 7 = 119 on the 420; 2 x 5 + 12 x 6 = 82 on the 410.
        EXPECT_EQ(l.positions(), c.sharp420 ? 119 : 82);
        const QList<int> order = l.designerOrder();
        // Only the front of the order is compared; the + 1 turns a 0-based position into a key
        // number.
        for (qsizetype i = 0; i < c.firstKeys.size(); ++i)
            EXPECT_EQ(order[i] + 1, c.firstKeys[i]) << i;
    }
}

// Runs the designer three times on one table: with changes, with none, and with a change to the
// key whose code is unknown. Each run starts from the rows the one before wrote back.
TEST_F(KeyScreenTest, AKeyboardLaidOutInTheDesignerIsWrittenBackPositionByPosition)
{
    installDefaultKeyboards();
    auto screen = show<TfrmEcrPrgSharp410Keyboard>(std::make_unique<tEcrPrgSharp410Keyboard>());
    kit::DataTable& table = screen->tblToUse;
    // The table holds 119 rows although the 410's designer is given only the first 82, so key 100
    // can show that the rest is left alone.
    ASSERT_EQ(table.recordCount(), 119) << "the defaults";
    // Writes one field and posts at once, so no edit is open when the designer starts. A key that
    // is not found ends only this lambda, and the test goes on.
    auto set = [&table](int key, const QString& column, const QVariant& value) {
        ASSERT_TRUE(table.findKey({key}));
        table.edit();
        table.setValue(column, value);
        table.post();
    };
    set(1, "KeyCode", 0x000B);   // AMT: no function of the first ROM
    set(3, "Title", "MINE");
    set(100, "Title", "KEEP");
    const QByteArray unreadable("not a bitmap");
    set(5, "Picture", unreadable);   // stored by another program; the designer cannot show it
    const SharpKeyboardLayout layout = SharpKeyboardLayoutOf(false, 0);
    QStringList handed;
    // The lambda runs while btnKeyboardClick has the designer open, and its return value is the
    // dialog's result; the handed list stays empty until then.
    box->dialogs.answerDialog([&](QDialog& d) {
        auto& form = dynamic_cast<TKeyboard&>(d);
        for (int key : {1, 2, 11})
            if (const PepKey* k = form.layout().section(cellOf(form, layout, key).first).keyAt(cellOf(form, layout, key).second))
                handed << QStringLiteral("%1:%2").arg(key).arg(k->caption);
        // a dual key over 11 and 17, the bottom cells of the right block's first two columns
        const auto [section, cell11] = cellOf(form, layout, 11);
        const auto cell17 = cellOf(form, layout, 17).second;
        // Key 17 goes first, to free the cell that key 11 is then widened into. The right block's
        // columns hold six keys, so 11 and 17 stand side by side in the bottom row.
        form.layout().deleteKey(section, form.layout().section(section).keyAt(cell17)->id);
        EXPECT_TRUE(form.layout().resizeKey(section, form.layout().section(section).keyAt(cell11)->id, KeySize::DualHorizontal));
        // key 3's caption cleared
        const auto [section3, cell3] = cellOf(form, layout, 3);
        // A cleared caption has to stay different from a Null title, which shows the function's
        // name; the table therefore gets the single character 1 instead of an empty title.
        form.layout().section(section3).keyAt(cell3)->caption.clear();
        // a picture on key 4
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const auto [section4, cell4] = cellOf(form, layout, 4);
        form.layout().section(section4).keyAt(cell4)->picture = picture;
        return int(QDialog::Accepted);
    });
    screen->btnKeyboardClick();
    const QImage stored = QImage::fromData(valueOf(table, 4, "Picture").toByteArray(), "BMP");
    EXPECT_EQ(stored.size(), QSize(4, 4)) << "pictures are kept as bitmaps";
    EXPECT_EQ(stored.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(box->dialogs.dialogTitles, QStringList{"Keyboard"});
    EXPECT_EQ(handed, QStringList({"1:INHIBIT", "2:RFND", "11:Direct Key  1"})) << "a Null title shows the function's name";

    // Key 1 was shown as INHIBIT, whose own code is 0xFFFF, but as nobody touched it the row keeps
    // its 0x000B.
    EXPECT_EQ(valueOf(table, 1, "KeyCode"), 0x000B) << "a code no list knows stays";
    EXPECT_EQ(valueOf(table, 2, "Title"), "RFND") << "the name shown comes back as the title";
    EXPECT_EQ(valueOf(table, 3, "Title"), QString(QChar(1))) << "a cleared caption";
    // The widened key carries BtnType 1, and the position it covers becomes its "second key" with
    // BtnType -1 and the same code.
    EXPECT_EQ(valueOf(table, 11, "BtnType"), 1);
    EXPECT_EQ(valueOf(table, 17, "KeyCode"), valueOf(table, 11, "KeyCode")) << "a dual key sends one code";
    EXPECT_EQ(valueOf(table, 17, "Title"), "second key");
    EXPECT_EQ(valueOf(table, 17, "BtnType"), -1);
    EXPECT_EQ(valueOf(table, 100, "Title"), "KEEP") << "the 410 hands 82 positions only";
    EXPECT_EQ(valueOf(table, 5, "Picture").toByteArray(), unreadable) << "a picture the designer could not show stays";

    // a second run shows the cleared caption empty, and an untouched INHIBIT row keeps its code
    box->dialogs.answerDialog([&](QDialog& d) {
        auto& form = dynamic_cast<TKeyboard&>(d);
        const auto [section3, cell3] = cellOf(form, layout, 3);
        EXPECT_EQ(form.layout().section(section3).keyAt(cell3)->caption, "");
        return int(QDialog::Accepted);
    });
    // Accepting without a change must not replace the unknown code with that of the INHIBIT shown
    // in its place.
    screen->btnKeyboardClick();
    EXPECT_EQ(valueOf(table, 1, "KeyCode"), 0x000B);

    // once the user changes that key, it takes what he chose
    box->dialogs.answerDialog([&](QDialog& d) {
        auto& form = dynamic_cast<TKeyboard&>(d);
        const auto [section1, cell1] = cellOf(form, layout, 1);
        form.layout().section(section1).keyAt(cell1)->caption = "NEW";
        return int(QDialog::Accepted);
    });
    screen->btnKeyboardClick();
    // Only the caption was changed, yet the row now takes the whole key as shown, so INHIBIT's
    // code replaces 0x000B.
    EXPECT_EQ(valueOf(table, 1, "KeyCode"), 0xFFFF);
    EXPECT_EQ(valueOf(table, 1, "Title"), "NEW");
}

// Keys 2 and 3 get the same 3 x 3 picture, one as PNG and one as BMP. Both have to load in the
// designer and still be readable in the table after an accepted run.
TEST_F(KeyScreenTest, APictureStoredInEitherFormatReachesTheDesigner)
{
    installDefaultKeyboards();
    auto screen = show<TfrmEcrPrgSharp410Keyboard>(std::make_unique<tEcrPrgSharp410Keyboard>());
    kit::DataTable& table = screen->tblToUse;
    QImage picture(3, 3, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    for (const auto& [key, format] : {std::pair{2, "PNG"}, std::pair{3, "BMP"}}) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.save(&buffer, format));
        ASSERT_TRUE(table.findKey({key}));
        table.edit();
        table.setValue("Picture", bytes);
        table.post();
    }
    const SharpKeyboardLayout layout = SharpKeyboardLayoutOf(false, 0);
    QList<QSize> shown;
    // The sizes are collected while the designer is open and compared after the click, so a
    // designer that never opened leaves the list empty and fails the test.
    box->dialogs.answerDialog([&](QDialog& d) {
        auto& form = dynamic_cast<TKeyboard&>(d);
        for (int key : {2, 3}) {
            const auto [section, cell] = cellOf(form, layout, key);
            shown << form.layout().section(section).keyAt(cell)->picture.size();
        }
        return int(QDialog::Accepted);
    });
    screen->btnKeyboardClick();
    EXPECT_EQ(shown, QList<QSize>({QSize(3, 3), QSize(3, 3)}));
    for (int key : {2, 3})
        EXPECT_EQ(QImage::fromData(valueOf(table, key, "Picture").toByteArray(), "BMP").size(), QSize(3, 3))
            << key << ": written back as a bitmap";
}

// The opposite of a full table: the default file is absent and one row is added by hand, so 118 of
// the 420's 119 positions reach the designer without a row.
TEST_F(KeyScreenTest, AShortKeyboardReachesTheDesignerAsEmptyCellsAndComesBackWhole)
{
    // no default keyboard in "Templates": the user is told, the table stays short
    auto screen = show<TfrmEcrPrgSharp420Keyboard>(std::make_unique<tEcrPrgSharp420Keyboard2A>(), 2);
    // FormShow catches the TransferError from InsertDefaults, shows its message and goes on, so
    // the screen can still be used with a short table.
    EXPECT_EQ(box->dialogs.messageTexts(),
              QStringList{"There was an error accessing the Sharp 420 Default \nKeyboard Template. Please save the "
                          "keyboard from the register."});
    kit::DataTable& table = screen->tblToUse;
    table.append();
    table.setValue("KeyNumber", 5);
    table.setValue("KeyCode", 0x002B);   // RP SEND, a second-ROM function
    table.setValue("BtnType", 0);
    table.post();
    // Button 1 is the one-sheet paper, for which the 420's layout is a single grid of 17 columns
    // by 7 rows.
    screen->paperButtons->button(1)->setChecked(true);
    int entries = 0, columns = 0;
    box->dialogs.answerDialog([&](QDialog& d) {
        auto& form = dynamic_cast<TKeyboard&>(d);
        columns = form.layout().measures().cols1;
        // Keys are counted over all sections, so the count does not depend on how the paper splits
        // the keyboard.
        for (int s = 0; s < form.layout().sectionCount(); ++s)
            entries += int(form.layout().section(s).keys().size());
        return int(QDialog::Accepted);
    });
    screen->btnKeyboardClick();
    EXPECT_EQ(columns, 17) << "ledger paper: one grid";
    EXPECT_EQ(entries, 1) << "the one key; every other position an empty cell";
    EXPECT_EQ(table.recordCount(), 119);
    EXPECT_EQ(valueOf(table, 5, "KeyCode"), 0x002B);
    // The row was added without a title; the name the designer showed comes back as one. RP SEND
    // is in the list because the program's class name contains "2A".
    EXPECT_EQ(valueOf(table, 5, "Title"), "RP SEND");
    // A position without a key is still written as a row, with INHIBIT's code and BtnType -1.
    EXPECT_EQ(valueOf(table, 119, "KeyCode"), 0xFFFF);
    EXPECT_EQ(valueOf(table, 119, "BtnType"), -1);
}

// Covers the limit on rows first, then values typed into the grid, so that the refusals are met
// the way a user meets them: through the navigator's buttons and the keyboard.
TEST_F(KeyScreenTest, DirectKeysStopAt119AndRefuseWhatTheRegisterCannotHold)
{
    auto screen = show<TfrmEcrPrgSharp410DirectKey>(std::make_unique<tEcrPrgSharp410DirectKey>());
    kit::DataTable& table = screen->tblToUse;
    ASSERT_EQ(table.recordCount(), 119);
    EXPECT_EQ(valueOf(table, 21, "Type"), "2");
    EXPECT_EQ(valueOf(table, 21, "Key1"), 1);
    // The table already has its 119 rows, so the insert is refused before a new record begins.
    kit::testing::ClickAtItsPlace(screen->wwDBNavigator1->button(kit::DbNavigator::Insert));
    EXPECT_EQ(box->dialogs.messageTexts(), QStringList{"Table Only allows 119 Records"});
    EXPECT_NE(table.state(), kit::DataTable::State::Insert);
    // This also leaves 77 stored in Key1 of the first row, which the checks below count on.
    maint::testing::ExpectPlusOnTheFullTableKeepsTheEditOpen(*screen, box->dialogs, 0, "Key1", "77",
                                                             "Table Only allows 119 Records");

    // a key typed (and its type chosen) into the grid that the register cannot hold is refused
    // by the check mark, naming it; ✗ leaves the key as stored
    const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, screen.get());
    kit::DbGrid* grid = screen->grdData;
    // Reads through a second table object opened on the file, so it sees what was really stored
    // and not the values of the screen's open edit.
    const auto stored = [&] {
        platform::Table file(dataFolder(), table.tableName());
        file.open();
        EXPECT_TRUE(file.findKey({1}));
        return QVariantList{file.value("Type"), file.value("Key1")};
    };
    ASSERT_EQ(stored(), (QVariantList{"1", 77.0})) << "key 1 a department, 77 kept above";
    // The type decides the limit: as a department (type 1) "100" has three digits where two are
    // allowed, and after "p" has chosen type 2, 1234567 is above 999999.
    const struct {
        const char* chosen;   // typed into the Type cell's drop-down; nullptr: left as it is
        const char* key1;
        QString refusal;
    } keys[] = {
        {nullptr, "100", R"(Row Number 1: Key1 "100" is no department: a whole number of at most 2 digits)"},
        {"p", "1234567", R"(Row Number 1: "Key1": "1234567" is above 999999, the most the register takes)"},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key1);
        // Emptied for each case, so the list compared below holds this refusal alone.
        box->dialogs.messages.clear();
        // The type is chosen before the key is typed, because Key1 is judged by the type in its
        // row.
        if (k.chosen) {
            maint::testing::ClickGridCell(grid, 0, "Type");
            platform::testing::userKeyClicks(grid, k.chosen);   // opens the cell's drop-down, which takes it
        }
        maint::testing::ClickGridCell(grid, 0, "Key1");
        // The first character goes to the grid and opens the cell's editor, which then has the
        // focus and takes the rest: "1", then "00".
        platform::testing::userKeyClicks(grid, QString(k.key1).left(1));   // opens the cell's editor
        platform::testing::userKeyClicks(QApplication::focusWidget(), QString(k.key1).mid(1));
        kit::testing::ClickAtItsPlace(screen->wwDBNavigator1->button(kit::DbNavigator::Post));
        desktop.settle();
        EXPECT_EQ(box->dialogs.messageTexts(), QStringList{k.refusal}) << box->dialogs.messageTexts().join("|").toStdString();
        // A refused post keeps the edit open with the typed values, so the user can correct them
        // or cancel.
        EXPECT_EQ(table.state(), kit::DataTable::State::Edit);
        EXPECT_EQ(table.value("Type"), k.chosen ? "2" : "1");
        // Cancelling brings the row back to type 1 and 77, so the next case starts from the same
        // values.
        kit::testing::ClickAtItsPlace(screen->wwDBNavigator1->button(kit::DbNavigator::Cancel));
        EXPECT_EQ(table.state(), kit::DataTable::State::Browse);
        EXPECT_EQ(stored(), (QVariantList{"1", 77.0}));
    }
}

// What no direct key of the register holds is refused by the file itself, whoever posts it
// (a type past 2 is none the screen offers).
TEST_F(KeyScreenTest, TheDirectKeyFileRefusesAKeyTheRegisterCannotHold)
{
    auto screen = show<TfrmEcrPrgSharp410DirectKey>(std::make_unique<tEcrPrgSharp410DirectKey>());
    kit::DataTable& table = screen->tblToUse;
    // One fault in each case: type 3, a three-digit department, and a type 2 key above 999999.
    // They are set straight on the table, past the grid and its drop-down.
    for (const auto& [type, key] : {std::pair<QString, double>{"3", 0}, {"1", 100}, {"2", 1234567}}) {
        ASSERT_TRUE(table.findKey({1}));
        table.edit();
        table.setValue("Type", type);
        table.setValue("Key1", key);
        EXPECT_THROW(table.post(), platform::TableError) << type.toStdString() << " " << key;
        // The refused post leaves the edit open, so it is cancelled before the next case looks up
        // its row.
        table.cancel();
    }
}

// An import is all or nothing: one bad line must also keep the good lines of the same file out of
// the table.
TEST_F(KeyScreenTest, AnImportOfAKeyNoRegisterHoldsImportsNothing)
{
    // Showing the screen creates the table with its 119 default rows; it is then closed so that
    // the import works on the file without it. CurrentEcrPrg stays set and is used below.
    auto screen = show<TfrmEcrPrgSharp410DirectKey>(std::make_unique<tEcrPrgSharp410DirectKey2A>(), 2);
    screen.reset();
    struct Case {
        QByteArray lines;
        const char* fault;
    };
    // In the first case the line for key 5 is good and only 120 is too many, so key 5 shows
    // whether anything got through. In the second, the number has 13 digits where this ROM's
    // program allows 12; the first ROM's allows 2.
    const Case cases[] = {
        {"5,2,777,0,0\n120,0,0,0,0\n", "Direct Key keeps 119 rows at most"},
        {"5,1,1000000000000,0,0\n", "Key1 \"1000000000000\" is no department: a whole number of at most 12 digits"},
        {"5,4,0,0,0\n", "Type 4 is not"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.toStdString());
        const QString file = dataFolder() + "/keys.txt";
        QFile out(file);
        // The cases share one file name, so the lines of the case before have to be cut off.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.lines);
        out.close();
        tabletext::ImportOptions options = ProgramImportOptions(CurrentEcrPrg.get());
        options.columns = {"Number", "Type", "Key1", "Key2", "Key3"};
        options.mode = tabletext::ImportMode::AppendUpdate;
        try {
            tabletext::importTable(dataFolder(), CurrentEcrPrg->GetTableName(), file, options);
            ADD_FAILURE() << "the import passed";
        } catch (const tabletext::TransferError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.fault))) << e.message().toStdString();
        }
        platform::Table table(dataFolder(), CurrentEcrPrg->GetTableName());
        table.open();
        ASSERT_TRUE(table.findKey({5}));
        // The first and third cases bring type 2 and 4 for key 5, so a line that was applied in
        // spite of the error would show here.
        EXPECT_EQ(table.value("Type"), "1") << "the default key 5 stays";
        EXPECT_EQ(table.recordCount(), 119);
    }
}

// Goes from the lists each ROM offers, through clearing strokes, to the limits on the number of
// auto keys and on their numbering.
TEST_F(KeyScreenTest, AutoKeyListsFollowTheRomAndAnEmptyStrokeClearsTheRest)
{
    for (const int rom : {0, 2}) {
        SCOPED_TRACE(rom);
        auto screen = show<TfrmEcrPrgSharp410AutoKey>(std::make_unique<tEcrPrgSharp410AutoKey>(), rom);
        // The same sizes as the lists of codes: one item for each name, made of the name, a tab
        // and the code.
        EXPECT_EQ(screen->strokeBox(1)->items().size(), rom == 0 ? 154 : 206);
        EXPECT_EQ(screen->strokeBox(50)->items().last(), "INHIBIT\t0");
        EXPECT_EQ(screen->strokeBox(50)->objectName(), "cbxAutoKey50");
        EXPECT_FALSE(screen->pnlPage2->isVisible());
        screen->tcPages->setCurrentIndex(1);
        EXPECT_TRUE(screen->pnlPage2->isVisible());
        EXPECT_FALSE(screen->pnlPage1->isVisible());
    }
    auto screen = show<TfrmEcrPrgSharp410AutoKey>(std::make_unique<tEcrPrgSharp410AutoKey>());
    kit::DataTable& table = screen->tblToUse;
    ASSERT_EQ(table.recordCount(), 5);
    table.first();
    table.edit();
    for (int n = 1; n <= 50; ++n)
        table.setValue(QStringLiteral("Key%1").arg(n), 257);
    // Every stroke holds 257 up to here, so a 0 after stroke 10 can come only from the handler.
    table.setValue("Key10", 0);   // "INHIBIT" chosen in stroke 10
    // Called directly, as setting a value closes no drop-down. It has to run while the edit is
    // still open: it meets the 0 in stroke 10 and sets 11 to 50 to 0 as well, leaving 1 to 9
    // alone.
    screen->cbxAutoKey2CloseUp();
    table.post();
    EXPECT_EQ(table.value("Key9"), 257);
    for (int n = 10; n <= 50; ++n)
        EXPECT_EQ(table.value(QStringLiteral("Key%1").arg(n)), 0) << n;

    // Renumbering a row to 6 keeps the count at five, so it is the number itself that is refused,
    // and only when the row is posted.
    table.edit();
    table.setValue("AutoKeyNumber", 6);
    EXPECT_THROW(table.post(), platform::TableError);
    table.cancel();

    // five auto keys at most: a sixth is refused before it begins
    try {
        // With five rows the append itself throws, so there is no new record to cancel and the
        // table is still in Browse afterwards.
        table.append();
        ADD_FAILURE() << "a sixth auto key began";
    } catch (const platform::TableError& e) {
        EXPECT_EQ(e.message(), "Table Only allows 5 Records");
    }
    EXPECT_EQ(table.state(), kit::DataTable::State::Browse);
    EXPECT_EQ(table.recordCount(), 5);

    ASSERT_TRUE(table.findKey({5}));
    // Leaves four rows, which makes room for the append that follows.
    table.remove();
    table.append();   // a new auto key has no strokes; its number is typed
    EXPECT_TRUE(table.isNull("AutoKeyNumber"));
    EXPECT_EQ(table.value("Key1"), 0);
    EXPECT_EQ(table.value("Key50"), 0);
    // The count would now allow a fifth row, but 6 is still out of range: the limit on rows and
    // the limit on numbers are separate checks.
    table.setValue("AutoKeyNumber", 6);
    EXPECT_THROW(table.post(), platform::TableError) << "numbered 1 to 5";
    table.cancel();
}
