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
        {"made LF, a blank put at a line's end (no character of the line's)", parts,
         QByteArray(lfOnly(kCoffee + kBagels)).replace("ENDTRNS\n", "ENDTRNS \n"), {true, true}},
        {"made LF, a blank put within a line", parts,
         QByteArray(lfOnly(kCoffee + kBagels)).replace("ENDTRNS\n", "END TRNS\n"), {false, false}},
        {"written with LF, made CR LF", lfParts, kCoffee + kBagels, {true, true}},
        {"written with LF, as written", lfParts, lfOnly(kCoffee + kBagels), {true, true}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::partsHeld(c.file, c.parts), c.held) << c.name;
}

// Two polls' blocks as a transfer writes them: every line has as many fields as its header,
// the empty ones at its end too.
const QByteArray kSaleHeader = "!TRNS\tTRNSTYPE\tDATE\tAMOUNT\r\n!SPL\tSPLID\tAMOUNT\tINVITEM\tTAXABLE\tEXTRA\tNAME\tPRICE\r\n"
                               "!ENDTRNS\r\n";
const QByteArray kCoffeeSale = kSaleHeader + "TRNS\tCASH SALE\t03/08/04\t2.50\r\nSPL\t1\t-2.5\tCoffee\tY\t\t\t\r\nENDTRNS\r\n";
const QByteArray kBagelSale = kSaleHeader + "TRNS\tCASH SALE\t03/09/04\t5.25\r\nSPL\t1\t-5.25\tBagel\tN\t\t\t\r\nENDTRNS\r\n";

QByteArray tabsTrimmed(QByteArray bytes)
{
    return bytes.replace("\t\t\t\r\n", "\r\n");
}

// What an editor makes of a file without changing a figure leaves the parts held: empty TAB
// fields at the lines' ends trimmed, a byte-order mark put before the first line, every line
// ended by CR alone (an old Macintosh's), or LF, and these together. A figure changed, or a
// field's TAB cut within a line, or a line put between the part's lines, holds that part no
// more. A part an earlier version kept (no loose form) is held whatever its line ends and a
// byte-order mark, but not with its lines trimmed.
TEST(WrittenParts, WhatAnEditorChangesWithoutChangingAFigureLeavesThePartHeld)
{
    const QList<platform::WrittenPart> parts{platform::writtenPart(kCoffeeSale), platform::writtenPart(kBagelSale)};
    QList<platform::WrittenPart> earlier = parts;
    for (platform::WrittenPart& part : earlier)
        part.loose.reset();
    const QByteArray written = kCoffeeSale + kBagelSale;
    const QByteArray bom = "\xEF\xBB\xBF";
    const auto crOnly = [](QByteArray bytes) { return bytes.replace("\r\n", "\r"); };
    const auto edited = [](QByteArray bytes, const char* from, const char* to) { return bytes.replace(from, to); };
    const struct {
        const char* name;
        QByteArray file;
        QList<bool> held, heldByEarlier;
    } cases[] = {
        {"as written", written, {true, true}, {true, true}},
        {"trailing TABs trimmed", tabsTrimmed(written), {true, true}, {false, false}},
        {"trailing TABs trimmed, saved with LF", lfOnly(tabsTrimmed(written)), {true, true}, {false, false}},
        {"trailing TABs of the first trimmed", tabsTrimmed(kCoffeeSale) + kBagelSale, {true, true}, {false, true}},
        {"a byte-order mark before the first line", bom + written, {true, true}, {true, true}},
        {"a byte-order mark, trailing TABs trimmed", bom + tabsTrimmed(written), {true, true}, {false, false}},
        {"every line ended by CR alone", crOnly(written), {true, true}, {true, true}},
        {"CR alone, the last line end cut", crOnly(written).chopped(1), {true, true}, {true, true}},
        {"CR alone, trailing TABs trimmed, a byte-order mark", bom + crOnly(tabsTrimmed(written)), {true, true},
         {false, false}},
        {"CR LF made LF", lfOnly(written), {true, true}, {true, true}},
        {"blanks put at a line's end", edited(written, "\tY\t\t\t\r\n", "\tY\t\t\t  \r\n"), {true, true}, {false, true}},
        {"a figure changed, trailing TABs trimmed", edited(tabsTrimmed(written), "2.50", "2.60"), {false, true},
         {false, false}},
        {"a figure changed, CR alone", edited(crOnly(written), "-5.25", "-5.35"), {true, false}, {true, false}},
        {"a byte-order mark in a line", edited(written, "SPL\t1\t-2.5", "SPL\t1\t" + bom + "-2.5"), {false, true},
         {false, true}},
        {"a field's TAB cut within a line", edited(written, "Coffee\tY", "Coffee Y"), {false, true}, {false, true}},
        {"an empty line put between its lines", edited(written, "ENDTRNS\r\nTRNS\tCASH SALE\t03/09/04",
                                                       "ENDTRNS\r\n\r\nTRNS\tCASH SALE\t03/09/04"),
         {true, false}, {true, false}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::partsHeld(c.file, parts), c.held) << c.name;
        EXPECT_EQ(platform::partsHeld(c.file, earlier), c.heldByEarlier) << c.name << ", kept by an earlier version";
    }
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
