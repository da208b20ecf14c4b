// The Sharp 600/700 function, logo and VP texts: their records in both modes worked by hand,
// the default tables, the numbering of a received file by its place, the defaults a save
// keeps, and the texts the records cannot hold.
#include "registers/sharp600/programming/functiontext.h"

#include "engine/ecrregistry.h"
#include "registers/sharp600/testing/sharp600filebed.h"

// Declared by hand here and defined elsewhere. The signature has to match that definition, or the
// test does not link.
void RegisterSharp600Family();

namespace {

// An empty fixture that gives these tests a suite name of their own. The helpers they call by bare
// name, such as tableOf and rowsOf, come from the base.
class Sharp600FunctionTextTest : public Sharp600FileBed {};

// The last pairs give each field's place and its width in bytes: 2 for the code and 8 for the text
// make the 10-byte record, 1 and 30 in the next two make 31.
const Sharp600FileBed::Allocation kFunctionAlloc{162, 8, 264, {{0, 2}, {1, 8}}};
const Sharp600FileBed::Allocation kLogoAlloc{161, 7, 15, {{0, 1}, {1, 30}}};
const Sharp600FileBed::Allocation kVPAlloc{170, 11, 3, {{0, 1}, {1, 30}}};

// The rows below list their values in this order, so a column moved here shifts what every
// four-value row means.
const QStringList kFunctionColumns{"FunctionNumber", "Label", "Description", "Default"};

QByteArray bytes(const char* hex)
{
    return QByteArray::fromHex(hex);
}

}  // namespace

// Mode 2 carries the record as raw bytes, mode 3 as two upper-case hex characters a byte. The same
// values go through both, so a change to one form alone shows up.
TEST_F(Sharp600FunctionTextTest, RecordsInBothModes)
{
    tEcrPrgSharp600FunctionText texts;
    tEcrPrgSharp600LogoText logo;
    tEcrPrgSharp700VPText vp;
    // the code big-endian, then eight characters; a shorter text is followed by zero bytes,
    // and "`" is the register's FF, "~" its FD
    const QByteArray thirty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
    texts.TransferMode = 2;
    // "`%`1" shows the padding: FF 25 FF 31 is four bytes, and four zero bytes fill the text to
    // eight. Codes 0 and FFFF are the two ends of the unsigned 16-bit range.
    ExpectGoldenRecords(texts, {
        {"new code", bytes("F358") + "NEW CODE", {{"Label", 0xF358}, {"Description", "NEW CODE"}}},
        {"markup", bytes("1001" "FF25FF3100000000"), {{"Label", 0x1001}, {"Description", "`%`1"}}},
        {"code 0, no text", QByteArray(10, '\0'), {{"Label", 0}, {"Description", ""}}},
        {"code FFFF, a tilde", bytes("FFFF" "41FD420000000000"), {{"Label", 0xFFFF}, {"Description", "A~B"}}},
    });
    logo.TransferMode = 2;
    ExpectGoldenRecords(logo, {
        {"line 1", bytes("01") + "`SHARP" + QByteArray(24, '\0'), {{"Number", 1}, {"Text", "`SHARP"}}, GoldenWay::DecodeOnly},
        {"line 15 full", bytes("15") + thirty, {{"Number", 15}, {"Text", QString::fromLatin1(thirty)}}},
        {"line 99 empty", bytes("99") + QByteArray(30, '\0'), {{"Number", 99}, {"Text", ""}}},
    });
    vp.TransferMode = 2;
    // "FOR DEPOSIT ONLY" is 16 characters, so 14 zero bytes bring the text to 30 and the record to
    // 31.
    ExpectGoldenRecords(vp, {{"line 3", bytes("03") + "FOR DEPOSIT ONLY" + QByteArray(14, '\0'),
                              {{"VPNumber", 3}, {"VPText", "FOR DEPOSIT ONLY"}}}});

    texts.TransferMode = 3;
    ExpectGoldenRecords(texts, {
        {"new code", "F358" "4E455720434F4445", {{"Label", 0xF358}, {"Description", "NEW CODE"}}},
        {"markup", "1001" "FF25FF3100000000", {{"Label", 0x1001}, {"Description", "`%`1"}}},
    });
    logo.TransferMode = 3;
    // "AB" becomes 4142, and 56 zeros complete the 60 characters that stand for 30 bytes. With the
    // line number's two characters the record is 62 long.
    ExpectGoldenRecords(logo, {
        {"line 2", "02" "4142" + QByteArray(56, '0'), {{"Number", 2}, {"Text", "AB"}}},
        {"line 15 full", "15" + thirty.toHex().toUpper(), {{"Number", 15}, {"Text", QString::fromLatin1(thirty)}}},
    });
    vp.TransferMode = 3;
    ExpectGoldenRecords(vp, {{"line 1 empty", "01" + QByteArray(60, '0'), {{"VPNumber", 1}, {"VPText", ""}}}});
}

// The default table as the register ships it: each run's first and last text, and every
// text within the register's eight characters, codes rising.
TEST_F(Sharp600FunctionTextTest, TheDefaultTableHoldsItsRuns)
{
    const QList<Sharp600FunctionTextDefault>& all = Sharp600FunctionTextDefaults();
    // Asserted, not just expected, because the spot checks index up to 263 and would run past a
    // shorter list.
    ASSERT_EQ(all.size(), 264);
    const struct {
        int number;
        quint16 label;
        const char* text;
    } spots[] = {
        {1, 0x1001, "`%`1"},       {5, 0x1005, "`%`5"},       {6, 0x1201, "`(`-`)`1"},  {11, 0x1400, "CP PLU"},
        {16, 0x1A01, "GAS(-)1"},   {34, 0x1A13, "GAS(-)19"},  {35, 0x2001, "TAX1 ST"},   {38, 0x2004, "TAX4 ST"},
        {61, 0x2F01, "TX1 EXPT"},  {64, 0x2F04, "TX4 EXPT"},  {65, 0x3000, "`N`E`T"},   {68, 0x3003, "`N`E`T`3"},
        {78, 0x3509, "GROUP9"},    {91, 0x5100, "NO SALE"},   {106, 0x7001, "`CASH"},   {107, 0x7002, "`CASH2"},
        {110, 0x7005, "`CASH5"},   {133, 0x9201, "CHARGE1-"}, {141, 0x9209, "CHARGE9-"}, {161, 0x9B14, "COMBO20"},
        {164, 0xA103, "EAT IN 3"}, {176, 0xE000, "GRATUITY"}, {177, 0xF301, "GD1 ST"},  {198, 0xF316, "GAS19 ST"},
        {199, 0xF317, "*DEPT TL"}, {207, 0xF31F, "SUBTOTAL"}, {259, 0xF353, "`T`B`L`#"}, {264, 0xF358, "NEW CODE"},
    };
    // A text's number is its place counted from 1, so number 264 is looked up at index 263. The
    // number is compared too, which catches an entry inserted or dropped earlier in the table.
    for (const auto& s : spots) {
        SCOPED_TRACE(s.number);
        EXPECT_EQ(all[s.number - 1].number, s.number);
        EXPECT_EQ(all[s.number - 1].label, s.label);
        EXPECT_EQ(all[s.number - 1].text, QLatin1String(s.text));
    }
    // Comparing each code with the one before proves that they rise strictly, so no code occurs
    // twice. The first entry has no predecessor and gets only the length check.
    for (int i = 0; i < all.size(); ++i) {
        EXPECT_LE(all[i].text.size(), 8) << all[i].number;
        if (i > 0) {
            EXPECT_GT(all[i].label, all[i - 1].label) << all[i].number;
        }
    }

    tEcrPrgSharp600FunctionText texts;
    auto table = tableOf(texts, kFunctionColumns, {});
    table->open();
    // Filling an empty table must give one row for each default, with the same text in both
    // Description and Default.
    texts.InsertDefaults(*table);
    EXPECT_EQ(table->recordCount(), 264);
    table->first();
    EXPECT_EQ(table->value("FunctionNumber"), 1);
    EXPECT_EQ(table->value("Label"), 0x1001);
    EXPECT_EQ(table->value("Description"), "`%`1");
    EXPECT_EQ(table->value("Default"), "`%`1");
    table->close();
}

// Two binary blocks of 144 records number the second block's 145 to 288; past 264 there is
// no default. A text edited on the PC does not survive, its default does.
TEST_F(Sharp600FunctionTextTest, ASaveNumbersByPlaceAndKeepsTheDefaults)
{
    allocate({kFunctionAlloc});
    tEcrPrgSharp600FunctionText texts;
    texts.TransferMode = 2;
    Rows rows;
    // Each code is 1000 hex plus the row's number, so a received record shows which row it came
    // from: row 145 is 1091. The Default column is left null, and the defaults expected later
    // can't have come from these rows.
    for (int n = 1; n <= 288; ++n)
        rows << QVariantList{n, 0x1000 + n, QStringLiteral("T%1").arg(n), QVariant()};
    const QList<QByteArray> blocks = sent(texts, kFunctionColumns, rows);
    // A header block and two data blocks: 288 records at 144 a block fill both exactly.
    ASSERT_EQ(blocks.size(), 3);
    EXPECT_EQ(blocks[1].left(4), bytes("00000090"));   // 144 records
    // The first four bytes are the block's count, so its first record starts at byte 4. It is the
    // 145th of the file: code 1091, "T145" and four zero bytes.
    EXPECT_EQ(blocks[2].mid(4, 10), bytes("1091") + "T145" + QByteArray(4, '\0'));

    // The PC's copy before the save covers three cases: a default of its own, a null one and an
    // empty one. Only the first is kept; null and empty both fall back to the default table's text
    // for that number.
    tableOf(texts, kFunctionColumns, {{1, 0x1001, "EDITED", "MARKUP"}, {2, 0x1002, "B", QVariant()}, {3, 0x1003, "C", ""}});
    receive(texts, registerAnswer(texts, blocks));
    const Rows got = rowsOf(texts, kFunctionColumns);
    ASSERT_EQ(got.size(), 288);
    EXPECT_EQ(got[0], (QVariantList{1, 0x1001, "T1", "MARKUP"}));
    EXPECT_EQ(got[1], (QVariantList{2, 0x1002, "T2", "`%`2"})) << "no default kept: the number's own";
    EXPECT_EQ(got[2], (QVariantList{3, 0x1003, "T3", "`%`3"}));
    // The default follows the place in the file, not the code. Record 145 arrives with code 1091,
    // yet gets the text of default number 145.
    EXPECT_EQ(got[144], (QVariantList{145, 0x1091, "T145", "COMBO4"}));
    EXPECT_EQ(got[263], (QVariantList{264, 0x1108, "T264", "NEW CODE"}));
    EXPECT_EQ(got[264], (QVariantList{265, 0x1109, "T265", ""}));

    // in text form 49 a block, numbered on through the blocks as well
    texts.TransferMode = 3;
    // Fifty rows at 49 a block leave a single record in the second data block. It must come back
    // as number 50; numbering that restarted with each block would make it 1.
    const QList<QByteArray> ascii = sent(texts, kFunctionColumns, rows.mid(0, 50));
    ASSERT_EQ(ascii.size(), 3);
    // The full block's count of 49 appears in hex as 31.
    EXPECT_EQ(ascii[1].left(8), "00003100");
    receive(texts, registerAnswer(texts, ascii));
    const Rows back = rowsOf(texts, kFunctionColumns);
    ASSERT_EQ(back.size(), 50);
    EXPECT_EQ(back[49], (QVariantList{50, 0x1032, "T50", "RFD TAX4"}));
}

TEST_F(Sharp600FunctionTextTest, LogoAndVPDefaults)
{
    tEcrPrgSharp600LogoText logo600;
    tEcrPrgSharp700LogoText logo700;
    tEcrPrgSharp600VPText vp;
    // Starts from an empty table and reads the rows back after it is closed, so the comparison is
    // with what was stored.
    const auto defaults = [this](tEcrPrg& prg, const QStringList& columns) {
        auto table = tableOf(prg, columns, {});
        table->open();
        prg.InsertDefaults(*table);
        table->close();
        return rowsOf(prg, columns);
    };
    const Rows six = defaults(logo600, {"Number", "Text"});
    ASSERT_EQ(six.size(), 15);
    EXPECT_EQ(six[0], (QVariantList{1, "         `S`H`A`R`P"}));
    EXPECT_EQ(six[2], (QVariantList{3, "        `U`P`-`6`0`0"}));
    EXPECT_EQ(six[5], (QVariantList{6, "          `B`E`S`T"}));
    // An empty default line still gets its row, so the table has all 15 line numbers.
    EXPECT_EQ(six[14], (QVariantList{15, ""}));
    // The two models' third lines differ only in the model number they print.
    EXPECT_EQ(defaults(logo700, {"Number", "Text"})[2], (QVariantList{3, "        `U`P`-`7`0`0"}));
    EXPECT_EQ(defaults(vp, {"VPNumber", "VPText"}), (Rows{{1, ""}, {2, ""}, {3, "FOR DEPOSIT ONLY"}}));
}

TEST_F(Sharp600FunctionTextTest, TextsTheRecordsCannotHoldAreRefusedNamingRowAndField)
{
    allocate({kFunctionAlloc, kLogoAlloc, kVPAlloc});
    tEcrPrgSharp600FunctionText texts;
    tEcrPrgSharp600LogoText logo;
    tEcrPrgSharp600VPText vp;
    const struct {
        const char* what;
        tEcrPrg* prg;
        QStringList columns;
        QVariantList bad;
        const char* message;
    } cases[] = {
        {"a code past FFFF", &texts, {"FunctionNumber", "Label"}, {2, 0x10000}, "Label 65536 does not fit the register's 4 hex digits"},
        {"a negative code", &texts, {"FunctionNumber", "Label"}, {2, -1}, "Label -1 does not fit"},
        {"nine characters", &texts, {"FunctionNumber", "Description"}, {2, "SUBTOTALS"},
         "Description \"SUBTOTALS\" is longer than the register's 8 characters"},
        {"a character past Latin-1", &texts, {"FunctionNumber", "Description"}, {2, QString::fromUtf8("5 \u20AC")},
         "Description \"5 \u20AC\": the register has no character \"\u20AC\""},
        {"line 100", &logo, {"Number", "Text"}, {100, ""}, "Number 100 does not fit"},
        {"31 characters", &vp, {"VPNumber", "VPText"}, {2, QString(31, 'X')}, "is longer than the register's 30 characters"},
        {"a y with diaeresis: the register's FF", &vp, {"VPNumber", "VPText"}, {2, QString::fromUtf8("\u00FF")},
         "the register has no character"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // a post and an import ask the row this; the table itself refuses a text longer than its column
        ColumnValues values;
        for (int i = 0; i < c.columns.size(); ++i)
            values << qMakePair(c.columns[i], c.bad[i]);
        // The cast is unchecked, so each program listed in the cases must derive from
        // tEcrPrgSharp600.
        auto* sharp = static_cast<tEcrPrgSharp600*>(c.prg);
        const QString fault = sharp->CheckRow(RowOf(sharp->NewRow(), values));
        EXPECT_TRUE(fault.contains(QString::fromUtf8(c.message))) << fault.toStdString();
        if (QString::fromUtf8(c.message).contains(QLatin1String("longer")))
            continue;   // a table holds no longer text
        // a send: the second row is the bad one
        QVariantList good{1, c.bad[1].typeId() == QMetaType::QString ? QVariant("") : QVariant(0)};
        const QString error = sendError(*c.prg, c.columns, {good, c.bad});
        EXPECT_TRUE(error.contains(QLatin1String("row 2: ")) && error.contains(QString::fromUtf8(c.message)))
            << error.toStdString();
    }
}

TEST_F(Sharp600FunctionTextTest, BothModelsOfferTheThreeFiles)
{
    RegisterSharp600Family();
    const struct {
        const char* name;
        const char* prgName;
        int file;
        int prgNumber;
        QStringList columns;
    } files[] = {
        {"tEcrPrgSharp600FunctionText", "Function Text", 162, 0, kFunctionColumns},
        {"tEcrPrgSharp700FunctionText", "Function Text", 162, 0, kFunctionColumns},
        {"tEcrPrgSharp600LogoText", "Logo Text", 161, 12, {"Number", "Text"}},
        {"tEcrPrgSharp700LogoText", "Logo Text", 161, 12, {"Number", "Text"}},
        {"tEcrPrgSharp600VPText", "VP Text", 170, 0, {"VPNumber", "VPText"}},
        {"tEcrPrgSharp700VPText", "VP Text", 170, 0, {"VPNumber", "VPText"}},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        // Created by class name, which works only once the family is registered. The null check
        // stops the test before the pointer is used.
        const std::unique_ptr<tEcrPrg> prg = EcrPrgClasses().create(QLatin1String(f.name));
        ASSERT_NE(prg, nullptr);
        EXPECT_EQ(prg->GetPrgName(), f.prgName);
        EXPECT_EQ(prg->GetFileNumber(), f.file);
        EXPECT_EQ(prg->GetPrgNumber(), f.prgNumber);
        EXPECT_EQ(prg->GetCapabilities(), 55);
        EXPECT_FALSE(prg->DefaultsPerRecord());
        // Only the function texts need the copy from before a save, because their defaults are
        // merged from it.
        EXPECT_EQ(prg->KeepSavedCopy(), f.file == 162);
        // The table's name ends in the class name, so the 600 and the 700 keep separate tables.
        EXPECT_TRUE(prg->GetTableName().endsWith(QLatin1String(".") + f.name + ".dat"));
        QStringList columns;
        for (const auto& d : prg->GetFieldDefs())
            columns << d.name;
        // The list comparison checks the columns' order as well as their names.
        EXPECT_EQ(columns, f.columns);
        auto* sharp = dynamic_cast<tEcrPrgSharp600*>(prg.get());
        ASSERT_NE(sharp, nullptr);
        EXPECT_EQ(sharp->GetFileCodeText(), "");
        // A block of 144 ten-byte records is 1440 bytes, and one of 48 records of 31 bytes is
        // 1488.
        EXPECT_EQ(sharp->GetRecordsPerBlock(), f.file == 162 ? 144 : 48);
    }
}
