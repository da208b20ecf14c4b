#include "registers/casio8500/programming/hidden.h"
#include "registers/casio8500/tecrcasio8500.h"

#include "engine/ecrregistry.h"
#include "registers/casio8500/testing/casio8500files.h"
#include "registers/casio/casiofamily.h"

#include <set>

class Casio8500HiddenFiles : public EcrTestBed {};

// Every entry of the model's list gives an object; the 32 the Maintain page and the transfer
// lists do not offer have capabilities 0 and answer every question without raising: no code,
// no descriptor, no record, and a send or save of them fails with a message, not a crash.
TEST_F(Casio8500HiddenFiles, EveryEntryAnswersAndTheHiddenOnesTravelNowhere)
{
    RegisterCasioFamily();
    const tEcrCasio8500 model;
    std::set<QString> hidden;
    for (int index = 0; index < tEcrCasio8500::kPrograms; ++index) {
        const QString className = model.ProgramClassName(index);
        SCOPED_TRACE(className.toStdString());
        std::unique_ptr<tEcrPrg> prg = EcrPrgClasses().create(className);
        ASSERT_NE(prg, nullptr);
        if (prg->GetCapabilities() != 0)
            continue;
        hidden.insert(model.ProgramName(index));
        auto* casio = dynamic_cast<tEcrPrgCasio8500*>(prg.get());
        ASSERT_NE(casio, nullptr);
        EXPECT_TRUE(casio->GetFileCodeText().isEmpty() || className.contains("Append") || className.contains("ChangesOnly"));
        EXPECT_NO_THROW(casio->GetPrgName());
        EXPECT_NO_THROW(casio->GetPrgNumber());
        EXPECT_NO_THROW(casio->GetFieldDefs());
        EXPECT_NO_THROW(casio->GetIndexDefs());
        EXPECT_NO_THROW(casio->GetHeaderSize());
        if (casio->GetRecordSize() > 0)
            continue;   // the department and PLU variants: their parents' records
        EXPECT_TRUE(casio->GetFileDescriptor().isEmpty());
        QByteArray block(4096, '\0');
        int blockNo = 0, length = 0;
        platform::Table none(dataFolder(), QStringLiteral("none.dat"));
        EXPECT_THROW(casio->EncodeBlock(block, blockNo, none, length), std::exception);
        casio->BlockNo = 1;
        casio->BlockLength = 4;
        EXPECT_THROW(casio->DecodeBlock(none, QByteArray("abcd")), std::exception);
    }
    // "Key Table and Free Function" shares its class with "Free Function"
    EXPECT_EQ(hidden.size(), size_t(tEcrCasio8500::kPrograms - 21));
    EXPECT_TRUE(hidden.count("PLU 2nd @") && hidden.count("Report Header") && hidden.count("Void Table"));
}

// Three hidden files keep a table all the same, with the columns of the register's software,
// and the scale table and the VP texts a record writer: numbers as decimal digit characters,
// zero-padded, the text blank-padded to its 60 characters. Nothing is read from a record.
TEST_F(Casio8500HiddenFiles, ThePlu2ndAtScaleAndVpTextFilesKeepTablesAndWriteTheirRecords)
{
    RegisterCasioFamily();
    const struct {
        const char* className;
        const char* prgName;
        QStringList columns;
        QString key;
        int recordSize;
    } files[] = {
        {"tEcrPrgCasio8500Plu2ndAt", "PLU 2nd @",
         {"PLU2ndCode", "Description", "Quantity", "DeptNumber", "SubDept", "Group1", "Price1", "ZeroPrice1", "Stock",
          "TaxStatus", "Scalable"},
         "PLU2ndCode", 43},
        {"tEcrPrgCasio8500ReportHeader", "Scale Table", {"TareNumber", "Description", "Tare"}, "TareNumber", 6},
        {"tEcrPrgCasio8500TermConnectTbl", "VP Text", {"VPNumber", "VPText"}, "VPNumber", 62},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.className);
        std::unique_ptr<tEcrPrg> prg = EcrPrgClasses().create(f.className);
        ASSERT_NE(prg, nullptr);
        EXPECT_EQ(prg->GetCapabilities(), 0);
        EXPECT_EQ(prg->GetPrgName(), f.prgName);
        EXPECT_EQ(prg->GetRecordSize(), f.recordSize);
        QStringList columns;
        for (const auto& def : prg->GetFieldDefs())
            columns << def.name;
        EXPECT_EQ(columns, f.columns);
        ASSERT_EQ(prg->GetIndexDefs().size(), 1u);
        EXPECT_EQ(prg->GetIndexDefs()[0].fields, QStringList{f.key});
    }
    auto plu2nd = EcrPrgClasses().create("tEcrPrgCasio8500Plu2ndAt");
    auto* casio = dynamic_cast<tEcrPrgCasio8500*>(plu2nd.get());
    ASSERT_NE(casio, nullptr);
    EXPECT_EQ(casio->GetHeaderSize(), 64);
    EXPECT_EQ(casio->GetFileDescriptor(), QByteArray(1, '\0'));

    auto scale = EcrPrgClasses().create("tEcrPrgCasio8500ReportHeader");
    ExpectGoldenRecords(*scale, {
        {"tare 3, 1.25", QByteArray("030125"), {{"TareNumber", 3}, {"Tare", 1.25}}, GoldenWay::EncodeOnly},
        {"tare 12, 0.05", QByteArray("120005"), {{"TareNumber", 12}, {"Tare", 0.05}}, GoldenWay::EncodeOnly},
    });
    auto vp = EcrPrgClasses().create("tEcrPrgCasio8500TermConnectTbl");
    ExpectGoldenRecords(*vp, {
        {"text 7", QByteArray("07") + QByteArray("THANK YOU").leftJustified(60, ' '),
         {{"VPNumber", 7}, {"VPText", "THANK YOU"}}, GoldenWay::EncodeOnly},
    });
}
