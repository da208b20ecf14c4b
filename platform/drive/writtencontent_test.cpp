#include "platform/drive/writtencontent.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Two parts a program wrote one after the other, as a transfer writes two polls' blocks.
const QByteArray kCoffee = "!TRNS\tDATE\r\n!ENDTRNS\r\nTRNS\t03/08/04\t2.50\r\nENDTRNS\r\n";
const QByteArray kBagels = "!TRNS\tDATE\r\n!ENDTRNS\r\nTRNS\t03/09/04\t5.25\r\nENDTRNS\r\n";

// What the user made of the file since, and which parts it still holds whole.
TEST(WrittenParts, AFileHoldsAPartWhileItsBytesStandWholeFromALinesStart)
{
    const QList<platform::WrittenPart> parts{platform::writtenPart(kCoffee), platform::writtenPart(kBagels)};
    EXPECT_EQ(parts[0].lines, 4);
    EXPECT_EQ(parts[0].content.size, kCoffee.size());
    QByteArray coffeeEdited = kCoffee;
    coffeeEdited.replace("2.50", "2.60");
    const struct {
        const char* name;
        QByteArray file;
        QList<bool> held;
    } cases[] = {
        {"as written", kCoffee + kBagels, {true, true}},
        {"a line appended", kCoffee + kBagels + "ENDTRNS\r\n", {true, true}},
        {"a note put in front", "Ring the bakery on Monday.\r\n" + kCoffee + kBagels, {true, true}},
        {"a figure of the first edited", coffeeEdited + kBagels, {false, true}},
        {"the second deleted", kCoffee, {true, false}},
        {"the two swapped", kBagels + kCoffee, {true, true}},
        {"the first's last line cut", kCoffee.chopped(9) + kBagels, {false, true}},
        {"the line break between them cut", kCoffee.chopped(2) + kBagels, {false, false}},
        {"the first run on from a line", "note" + kCoffee + kBagels, {false, true}},
        {"empty", "", {false, false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::partsHeld(c.file, parts), c.held) << c.name;
}

QByteArray lfOnly(QByteArray bytes)
{
    return bytes.replace("\r\n", "\n");
}

// An editor or a copy through another system changes the line ends: the lines written stand in
// the file all the same, whatever ends them. A part written with LF is held where CR LF ends its
// lines too. A line cut or changed still holds nothing.
TEST(WrittenParts, APartsLinesHoldItWhateverTheirLineEnds)
{
    const QList<platform::WrittenPart> parts{platform::writtenPart(kCoffee), platform::writtenPart(kBagels)};
    const QList<platform::WrittenPart> lfParts{platform::writtenPart(lfOnly(kCoffee)), platform::writtenPart(lfOnly(kBagels))};
    QByteArray mixed = kCoffee + kBagels;
    mixed.replace("!ENDTRNS\r\n", "!ENDTRNS\n");   // the first line end of each made LF alone
    QByteArray coffeeEdited = lfOnly(kCoffee);
    coffeeEdited.replace("2.50", "2.60");
    const struct {
        const char* name;
        QList<platform::WrittenPart> parts;
        QByteArray file;
        QList<bool> held;
    } cases[] = {
        {"CR LF made LF", parts, lfOnly(kCoffee + kBagels), {true, true}},
        {"some made LF, others not", parts, mixed, {true, true}},
        {"made LF, a note in front and a line appended with CR LF", parts,
         "Ring the bakery on Monday.\r\n" + lfOnly(kCoffee + kBagels) + "ENDTRNS\r\n", {true, true}},
        {"made LF, the last line end cut at the end of the file", parts, lfOnly(kCoffee + kBagels).chopped(1),
         {true, true}},
        {"CR LF cut at the end of the file", parts, QByteArray(kCoffee + kBagels).chopped(2), {true, true}},
        {"made LF, a figure of the first edited", parts, coffeeEdited + lfOnly(kBagels), {false, true}},
        {"made LF, the first's last line cut", parts, lfOnly(kCoffee).chopped(8) + lfOnly(kBagels), {false, true}},
        {"made LF, the line break between them cut", parts, lfOnly(kCoffee).chopped(1) + lfOnly(kBagels),
         {false, false}},
        {"made LF, the first run on from a line", parts, "note" + lfOnly(kCoffee + kBagels), {false, true}},
        {"made LF, a blank put at a line's end", parts,
         QByteArray(lfOnly(kCoffee + kBagels)).replace("ENDTRNS\n", "ENDTRNS \n"), {false, false}},
        {"written with LF, made CR LF", lfParts, kCoffee + kBagels, {true, true}},
        {"written with LF, as written", lfParts, lfOnly(kCoffee + kBagels), {true, true}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::partsHeld(c.file, c.parts), c.held) << c.name;
}

// The same bytes written twice (two polls whose blocks came out alike) are held as often as
// they stand in the file.
TEST(WrittenParts, PartsOfTheSameBytesAreHeldAsOftenAsTheyStand)
{
    const QList<platform::WrittenPart> twice{platform::writtenPart(kCoffee), platform::writtenPart(kCoffee)};
    EXPECT_EQ(platform::partsHeld(kCoffee + kCoffee, twice), (QList<bool>{true, true}));
    EXPECT_EQ(platform::partsHeld(kCoffee + kBagels, twice), (QList<bool>{true, false}));
    EXPECT_EQ(platform::partsHeld(kCoffee + lfOnly(kCoffee), twice), (QList<bool>{true, true})) << "one of them made LF";
    EXPECT_EQ(platform::partsHeld(lfOnly(kCoffee) + kBagels, twice), (QList<bool>{true, false}));
}

TEST(WrittenParts, AFileIsReadFromTheDiskOrHoldsNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("auto.iif");
    const QList<platform::WrittenPart> parts{platform::writtenPart(kCoffee), platform::writtenPart(kBagels)};
    EXPECT_EQ(platform::partsHeldInFile(path, parts), (QList<bool>{false, false})) << "no file";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kBagels + "ENDTRNS\r\n");
    file.close();
    EXPECT_EQ(platform::partsHeldInFile(path, parts), (QList<bool>{false, true}));
    EXPECT_EQ(platform::partsHeldInFile(dir.path(), parts), (QList<bool>{false, false})) << "a folder";
}

} // namespace
