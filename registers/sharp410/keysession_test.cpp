// A Sharp 410's keyboard, auto keys and direct keys through the queue over a pseudo-terminal
// against the simulated register, on both ROMs: saved from the register, edited, sent and
// saved back unchanged, the PC's captions, colours and descriptions kept, and a key code no
// function list knows kept as the register holds it.
#include "registers/sharp410/programming/autokey.h"
#include "registers/sharp410/programming/directkey.h"
#include "registers/sharp410/programming/keyboard.h"
#include "registers/sharp410/testing/sharp410sessionbed.h"

#include "engine/testing/recordgolden.h"

namespace keysessiontest {

// The order of these columns is the order of the values in the expected rows below, so a column
// added or moved here shifts every comparison.
const QStringList kKeyboardColumns{"KeyNumber", "KeyCode", "Title", "BtnType", "Color", "FontColor", "FontName"};
const QStringList kAutoKeyColumns{"AutoKeyNumber", "Description", "Key1", "Key2", "Key3", "Key4", "Key5"};
const QStringList kDirectKeyColumns{"Number", "Type", "Key1", "Key2", "Key3"};

// Adds to the session bed what the test repeats for each ROM: making the files, building a job
// list, and reading or editing their tables.
class KeySessionTest : public Sharp410SessionBed {
protected:
    // Factories rather than objects, because each job and each table access takes a file object of
    // its own.
    struct Files {
        std::function<std::unique_ptr<tEcrPrg>()> keyboard, autoKey, directKey;
    };

    // The return types are spelled out because the two branches return different classes. The auto
    // keys use one class for both ROMs.
    static Files files(bool secondRom)
    {
        return {[secondRom]() -> std::unique_ptr<tEcrPrg> {
                    if (secondRom)
                        return std::make_unique<tEcrPrgSharp410Keyboard2A>();
                    return std::make_unique<tEcrPrgSharp410Keyboard>();
                },
                [] { return std::make_unique<tEcrPrgSharp410AutoKey>(); },
                [secondRom]() -> std::unique_ptr<tEcrPrg> {
                    if (secondRom)
                        return std::make_unique<tEcrPrgSharp410DirectKey2A>();
                    return std::make_unique<tEcrPrgSharp410DirectKey>();
                }};
    }

    // Sets the machine's ROM and names the matching register model with its own fixture, so both
    // ends agree. Each call loads the fixture from disk again, free of earlier edits.
    tCommList keys(bool secondRom)
    {
        setRom(secondRom ? tEcrSharp410::kSecondRom : 0);
        return list(false, secondRom ? "RCC2A" : "RCC1A",
                    sim::Fixture::load(QStringLiteral(SHARP410_FIXTURES "/sharp410-keys-%1.txt")
                                           .arg(secondRom ? "rcc2a" : "rcc1a")));
    }

    Rows rowsOf(const tEcrPrg& prg, const QStringList& columns)
    {
        auto table = OpenMachinePrgTable(*machine(), prg);
        return ReadRows(*table, columns);
    }

    // A failed ASSERT leaves only this helper, not the test that called it, so a missing row shows
    // up as a failure here and again in later comparisons.
    void edit(const tEcrPrg& prg, int key, const ColumnValues& values)
    {
        auto table = OpenMachinePrgTable(*machine(), prg);
        ASSERT_TRUE(table->findKey({key}));
        table->edit();
        for (const auto& [column, value] : values)
            table->setValue(column, value);
        table->post();
    }

    // Expects exactly one good status for each job, so a job that never ran fails as well; the
    // session log is printed with the failure.
    void runOk(tCommList& l, int jobs)
    {
        run(l);
        EXPECT_EQ(record.statuses, QList<int>(jobs, kGood)) << sessionLog.toStdString();
    }
};

} // namespace keysessiontest

using namespace keysessiontest;

// Each round saves the three files, checks them against the fixture, edits them, then sends them
// and saves them back, and expects the tables to equal the edited state.
TEST_F(KeySessionTest, KeysSavedEditedSentAndSavedBackKeepTheirLayout)
{
    // The ROM order matters: the second round finds the auto key table as the first one left it.
    for (const bool secondRom : {false, true}) {
        SCOPED_TRACE(secondRom ? "RCC2A" : "RCC1A");
        const Files f = files(secondRom);
        tCommList l = keys(secondRom);
        for (const auto& make : {f.keyboard, f.autoKey, f.directKey})
            l.Items.push_back(saveJob(make()));
        runOk(l, 3);

        const Rows keyboard = rowsOf(*f.keyboard(), kKeyboardColumns);
        // ASSERT, since the rows are indexed next and a short table would be read past its end.
        ASSERT_EQ(keyboard.size(), 82);
        EXPECT_EQ(keyboard[0], (QVariantList{1, 3, QVariant(), 0, 0xCFCFCF, 0, "Arial"})) << "CLEAR";
        // Index 59 is key number 60, as the keys count from 1.
        EXPECT_EQ(keyboard[59].value(1), 0x0777) << "a code no list knows";
        // both ROMs keep their auto keys in one table: the first round's description stays
        const QVariant description = secondRom ? QVariant("Breakfast") : QVariant();
        // In the second round key 3 still holds 257 and 8 from the first round's edit, and the
        // save must set them back to 0 while leaving the description alone.
        EXPECT_EQ(rowsOf(*f.autoKey(), kAutoKeyColumns),
                  (Rows{{1, QVariant(), 257, 513, 5, 262, 0}, {2, QVariant(), 769, 2561, 5, 278, 0},
                        {3, description, 0, 0, 0, 0, 0}, {4, QVariant(), 3586, 0, 0, 0, 0}, {5, QVariant(), 0, 0, 0, 0, 0}}));
        const Rows direct = rowsOf(*f.directKey(), kDirectKeyColumns);
        ASSERT_EQ(direct.size(), 119);
        // The second ROM's row has a 13-digit number in Key1, too large for an int and so written
        // as a double, which holds it exactly.
        EXPECT_EQ(direct[20], secondRom ? (QVariantList{21, "2", 4901234567894.0, 0, 12}) : (QVariantList{21, "2", 1, 2, 3}));
        EXPECT_EQ(direct[118], (QVariantList{119, "0", 0, 0, 0}));

        edit(*f.keyboard(), 11, {{"Title", "COFFEE"}, {"Color", 0x00FF00}, {"BtnType", 1}});
        // This edit changes the key code together with PC-side columns, while the edit of key 11
        // leaves its code alone.
        edit(*f.keyboard(), 17, {{"Title", "second key"}, {"BtnType", -1}, {"KeyCode", 256}});
        edit(*f.autoKey(), 3, {{"Description", "Breakfast"}, {"Key1", 257}, {"Key2", 8}});
        edit(*f.directKey(), 5, {{"Type", "2"}, {"Key1", 777}, {"Key2", 0}, {"Key3", 0}});
        // The expected state is read back from the tables after the edits, so it also covers the
        // rows not edited, such as the unknown code 0x0777 of key 60.
        const Rows edited[] = {rowsOf(*f.keyboard(), kKeyboardColumns), rowsOf(*f.autoKey(), kAutoKeyColumns),
                               rowsOf(*f.directKey(), kDirectKeyColumns)};

        tCommList again = keys(secondRom);
        // The sends are queued ahead of the saves: saving first would overwrite the edits with the
        // register's old keys.
        for (const auto& make : {f.keyboard, f.autoKey, f.directKey})
            again.Items.push_back(sendJob(make()));
        for (const auto& make : {f.keyboard, f.autoKey, f.directKey})
            again.Items.push_back(saveJob(make()));
        // Three sends and three saves make the six statuses.
        runOk(again, 6);
        EXPECT_EQ(rowsOf(*f.keyboard(), kKeyboardColumns), edited[0]) << "captions, colours and the unknown code stay";
        EXPECT_EQ(rowsOf(*f.autoKey(), kAutoKeyColumns), edited[1]) << "the description stays";
        EXPECT_EQ(rowsOf(*f.directKey(), kDirectKeyColumns), edited[2]);
    }
}
