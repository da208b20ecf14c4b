#include "registers/casio/casio8500/hidden.h"
#include "registers/casio/casio8500/tecrcasio8500.h"

#include "engine/ecrregistry.h"
#include "registers/casio/casio8500/testing/casio8500files.h"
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
