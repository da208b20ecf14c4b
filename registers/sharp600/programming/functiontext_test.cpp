// The Sharp 600/700 function texts as far as they go for now: the record in both modes,
// worked by hand, and a file that is neither sent, saved nor shown.
#include "registers/sharp600/programming/functiontext.h"

#include "engine/ecrregistry.h"
#include "registers/sharp600/programming/testing/sharp600filebed.h"

void RegisterSharp600Family();

namespace {

class Sharp600FunctionTextTest : public Sharp600FileBed {};

TEST_F(Sharp600FunctionTextTest, CodeAndTextInBothModes)
{
    tEcrPrgSharp600FunctionText texts;
    // the code big-endian, then eight characters; a shorter text is followed by zero bytes,
    // and "`" is the register's FF
    texts.TransferMode = 2;
    ExpectGoldenRecords(texts, {
        {"new code", QByteArray::fromHex("F358") + "NEW CODE", {{"Label", 0xF358}, {"Description", "NEW CODE"}}},
        {"markup", QByteArray::fromHex("1001" "FF25FF3100000000"), {{"Label", 0x1001}, {"Description", "`%`1"}}},
    });
    texts.TransferMode = 3;
    ExpectGoldenRecords(texts, {
        {"new code", "F358" "4E455720434F4445", {{"Label", 0xF358}, {"Description", "NEW CODE"}}},
        {"markup", "1001" "FF25FF3100000000", {{"Label", 0x1001}, {"Description", "`%`1"}}},
    });
}

TEST_F(Sharp600FunctionTextTest, BothModelsDeclareTheTableAndOfferNothingYet)
{
    RegisterSharp600Family();
    for (const char* name : {"tEcrPrgSharp600FunctionText", "tEcrPrgSharp700FunctionText"}) {
        SCOPED_TRACE(name);
        const std::unique_ptr<tEcrPrg> prg = EcrPrgClasses().create(QLatin1String(name));
        ASSERT_NE(prg, nullptr);
        EXPECT_EQ(prg->GetPrgName(), "Function Text");
        EXPECT_EQ(prg->GetFileNumber(), 162);
        EXPECT_EQ(prg->GetCapabilities(), 0);
        EXPECT_TRUE(prg->GetTableName().endsWith(QLatin1String(".") + name + ".dat"));
        QStringList columns;
        for (const auto& f : prg->GetFieldDefs())
            columns << f.name;
        EXPECT_EQ(columns, (QStringList{"FunctionNumber", "Label", "Description", "Default"}));
    }
}

}  // namespace
