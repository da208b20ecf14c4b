// A Sharp 410's SRV parameters and preset options as a user moves them: the machine entered on
// the setup screen, the files checked on the communications selection and run through the
// queue over a pseudo-terminal against the simulated register (its fixture of each ROM):
// saved, changed, sent and saved back unchanged; the machine's fractional quantity read after
// each save; the access codes never in the port trace, and never sent empty.
#include "registers/sharp410/programming/presetoptions.h"
#include "registers/sharp410/programming/srvparams.h"

#include "engine/logfiles.h"
#include "platform/line/portlog.h"
#include "registers/sharp/sharpfamily.h"
#include "shell/setup/testing/machineentry.h"
#include "tools/simulator/fixture.h"
#include "tools/simulator/sharpdialect.h"

#include <QFile>
#include <cctype>

namespace sharp410optionssessiontest {

class Sharp410OptionsSessionTest : public TillLineTest {
protected:
    // Machine `id` entered as a Sharp 410 on ROM `rom` ("RCC1A", "RCC2A"), the simulated
    // register holding the fixture of that ROM.
    void start(const QString& id, const QString& rom)
    {
        auto dialect = std::make_unique<sim::SharpDialect>();
        ASSERT_EQ(dialect->setModel("410", rom), QString());
        serve(std::move(dialect),
              sim::Fixture::load(QStringLiteral(SHARP410_FIXTURES "/sharp410-options-%1.txt").arg(rom.toLower())));
        EnterDirectMachine(dialogs, {id, id.right(2), 4, kSharpMfg, 0, rom == "RCC2A" ? 2 : 0, "Till Line"});
        machineId = id;
    }

    // Checks `files` under `action` of the machine on the selection and begins.
    void run(const QString& action, const QStringList& files)
    {
        pending.reset();   // the queue's data module is one at a time
        pending = std::make_unique<TdmPending>();
        TfrmCommSelection selection(nullptr, CommSelectionMode::Communicate);
        for (const QString& file : files) {
            QTreeWidgetItem* job = jobItem(selection, machineId, action, file);
            ASSERT_NE(job, nullptr) << file.toStdString();
            job->setCheckState(0, Qt::Checked);
        }
        beginAsIs(selection);
    }

    // The one row of `file`'s table of the machine, as text.
    QString row(const tEcrPrg& file)
    {
        auto table = tMachineContext::Of(machineId).OpenPrgTable(file);
        EXPECT_EQ(table->recordCount(), 1);
        table->first();
        return file.ReadRow(*table).toString();
    }

    void change(const tEcrPrg& file, const QList<QPair<QString, QVariant>>& values)
    {
        auto table = tMachineContext::Of(machineId).OpenPrgTable(file);
        table->first();
        table->edit();
        for (const auto& [column, value] : values)
            table->setValue(column, value);
        table->post();
    }

    // Every byte the port trace shows in hex, in order.
    static QByteArray tracedBytes()
    {
        QFile trace(logPath(QString::fromLatin1(platform::kPortTraceName)));
        EXPECT_TRUE(trace.open(QIODevice::ReadOnly));
        QByteArray bytes;
        for (const QByteArray& line : trace.readAll().split('\n'))
            for (const QByteArray& word : line.split(' '))
                if (word.size() == 2 && std::isxdigit(uchar(word[0])) && std::isxdigit(uchar(word[1])))
                    bytes += QByteArray::fromHex(word);
        return bytes;
    }

    QString machineId;
};

const QStringList kFiles{"SRV Parameters", "Preset Options"};

} // namespace sharp410optionssessiontest

using namespace sharp410optionssessiontest;

TEST_F(Sharp410OptionsSessionTest, OptionsSavedChangedSentAndSavedBackOnBothRoms)
{
    for (const QString rom : {"RCC1A", "RCC2A"}) {
        SCOPED_TRACE(rom.toStdString());
        const bool secondRom = rom == "RCC2A";
        start(secondRom ? "TILL 2A" : "TILL 1A", rom);
        const std::unique_ptr<tEcrPrg> srv = secondRom ? std::make_unique<tEcrPrgSharp410SrvParameters2A>()
                                                       : std::make_unique<tEcrPrgSharp410SrvParameters>();
        const std::unique_ptr<tEcrPrg> preset = secondRom ? std::make_unique<tEcrPrgSharp410PresetOptions2A>()
                                                          : std::make_unique<tEcrPrgSharp410PresetOptions>();

        run("Save Programs From Register", kFiles);
        EXPECT_FALSE(ReadFractionalQuantity(tMachineContext::Of(machineId))) << historyLogs().toStdString();
        EXPECT_TRUE(row(*preset).contains("HourlyReportType=1, HourlyReportStartTime=0, PGM1SecretCode=1234"))
            << row(*preset).toStdString();
        const QByteArray traced = tracedBytes();
        EXPECT_TRUE(traced.contains("/HDR1/00C1")) << "the SRV parameters traced byte by byte";
        EXPECT_FALSE(traced.contains("123456789012")) << "the access codes never";

        change(*srv, {{"FractionalQuantity", true}, {"TaxSystem", 1}, {"IRBaudRate", -4}});
        change(*preset, {{"TillTimer", 30}, {"Area2SecretCode", 4321}});
        const QString srvRow = row(*srv);
        const QString presetRow = row(*preset);
        run("Send Programs To Register", kFiles);
        change(*srv, {{"TaxSystem", 2}});   // the save that follows puts the register's back
        run("Save Programs From Register", kFiles);
        EXPECT_EQ(row(*srv), srvRow) << historyLogs().toStdString();
        EXPECT_EQ(row(*preset), presetRow);
        EXPECT_TRUE(ReadFractionalQuantity(tMachineContext::Of(machineId)));
    }
}

TEST_F(Sharp410OptionsSessionTest, PresetOptionsWithoutTheAccessCodesAreNotSent)
{
    start("TILL 1A", "RCC1A");
    tEcrPrgSharp410PresetOptions preset;
    preset.InsertDefaults(*tMachineContext::Of(machineId).OpenPrgTable(preset));
    run("Send Programs To Register", {"Preset Options"});
    EXPECT_TRUE(historyLogs().contains("Preset Options, row 1: PGM1SecretCode is empty")) << historyLogs().toStdString();
    EXPECT_TRUE(simulator->fixture().stored("file-D1").isEmpty()) << "no byte of the file went out";
}
