// A Sharp 410's SRV parameters and preset options saved from the simulated register (its
// fixture of both ROM versions), changed, sent and saved back unchanged, through the queue over
// a pseudo-terminal; and the machine's fractional quantity read after the save.
#include "registers/sharp410/programming/presetoptions.h"
#include "registers/sharp410/programming/srvparams.h"
#include "registers/sharp410/testing/sharp410sessionbed.h"

namespace sharp410optionssessiontest {

class Sharp410OptionsSessionTest : public Sharp410SessionBed {
protected:
    // REG1 as a Sharp 410 on ROM `rom` ("RCC1A", "RCC2A"), the simulated register holding the
    // fixture of that ROM.
    tCommList list(const QString& rom)
    {
        setRom(rom == "RCC2A" ? tEcrSharp410::kSecondRom : 0);
        return Sharp410SessionBed::list(
            false, rom, sim::Fixture::load(QStringLiteral(SHARP410_FIXTURES "/sharp410-options-%1.txt").arg(rom.toLower())));
    }

    // The two files of the ROM, new objects each call.
    static std::unique_ptr<tEcrPrg> srv(bool secondRom)
    {
        return secondRom ? std::make_unique<tEcrPrgSharp410SrvParameters2A>() : std::make_unique<tEcrPrgSharp410SrvParameters>();
    }
    static std::unique_ptr<tEcrPrg> preset(bool secondRom)
    {
        return secondRom ? std::make_unique<tEcrPrgSharp410PresetOptions2A>()
                         : std::make_unique<tEcrPrgSharp410PresetOptions>();
    }

    // The one row of `prg`'s table of REG1, as text.
    QString row(std::unique_ptr<tEcrPrg> prg)
    {
        auto table = OpenMachinePrgTable(*machine(), *prg);
        EXPECT_EQ(table->recordCount(), 1);
        table->first();
        return prg->ReadRow(*table).toString();
    }

    void change(std::unique_ptr<tEcrPrg> prg, const QList<QPair<QString, QVariant>>& values)
    {
        auto table = OpenMachinePrgTable(*machine(), *prg);
        table->first();
        table->edit();
        for (const auto& [column, value] : values)
            table->setValue(column, value);
        table->post();
    }

};

} // namespace sharp410optionssessiontest

using namespace sharp410optionssessiontest;

TEST_F(Sharp410OptionsSessionTest, OptionsSavedChangedSentAndSavedBackOnBothRoms)
{
    for (const QString rom : {"RCC1A", "RCC2A"}) {
        SCOPED_TRACE(rom.toStdString());
        const bool secondRom = rom == "RCC2A";
        tCommList save = list(rom);
        save.Items.push_back(saveJob(srv(secondRom)));
        save.Items.push_back(saveJob(preset(secondRom)));
        run(save);
        ASSERT_EQ(record.statuses, (QList<int>{kGood, kGood})) << sessionLog.toStdString();
        EXPECT_FALSE(ReadFractionalQuantity(tMachineContext::Of("REG1"))) << "the register's, not the default";
        EXPECT_TRUE(row(preset(secondRom)).contains("HourlyReportType=1, HourlyReportStartTime=0, PGM1SecretCode=1234"));

        change(srv(secondRom), {{"FractionalQuantity", true}, {"TaxSystem", 1}, {"IRBaudRate", -4}});
        change(preset(secondRom), {{"TillTimer", 30}, {"Area2SecretCode", 4321}});
        const QString srvRow = row(srv(secondRom));
        const QString presetRow = row(preset(secondRom));

        tCommList sendAndSave = list(rom);
        sendAndSave.Items.push_back(sendJob(srv(secondRom)));
        sendAndSave.Items.push_back(sendJob(preset(secondRom)));
        sendAndSave.Items.push_back(saveJob(srv(secondRom)));
        sendAndSave.Items.push_back(saveJob(preset(secondRom)));
        run(sendAndSave);
        ASSERT_EQ(record.statuses, (QList<int>{kGood, kGood, kGood, kGood})) << sessionLog.toStdString();
        EXPECT_EQ(row(srv(secondRom)), srvRow);
        EXPECT_EQ(row(preset(secondRom)), presetRow);
        EXPECT_TRUE(ReadFractionalQuantity(tMachineContext::Of("REG1")));
    }
}

TEST_F(Sharp410OptionsSessionTest, PresetOptionsWithoutTheAccessCodesAreNotSent)
{
    tCommList l = list("RCC1A");
    tEcrPrgSharp410PresetOptions file;
    file.InsertDefaults(*OpenMachinePrgTable(*machine(), file));
    l.Items.push_back(sendJob(preset(false)));
    run(l);
    EXPECT_EQ(record.statuses, QList<int>{int(CommStatus::Failed)});
    EXPECT_TRUE(sessionLog.contains("Preset Options, row 1: PGM1SecretCode is empty")) << sessionLog.toStdString();
    EXPECT_TRUE(core->fixture().stored("file-D1").isEmpty()) << "no byte of the file went out";
}
