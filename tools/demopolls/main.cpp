// norva-demo-polls: fills a demo program folder of its own with a few polls of the test
// register family, taken from the register simulator over a pseudo-terminal through the
// communications queue, then opens the poll browser on them. Each run adds three polls.
// The demo folder is "norva-demo" beside the suite folder in the user's data folder, never the
// shop's (NORVAPOLL_HOME is not followed: a DEMO machine has no place among the shop's).
// --folder=<folder>  fills that folder instead (made when missing);
// --grab=<file.png>  saves a picture of the browser instead of waiting for the user.
#include "engine/ecrprg.h"
#include "engine/folders.h"
#include "engine/machine.h"
#include "engine/tableschema.h"
#include "engine/tdmpending.h"
#include "engine/testing/testcommmodule.h"
#include "engine/testing/testecr.h"
#include "platform/cli/optionvalue.h"
#include "platform/desktop/dialogservice.h"
#include "platform/home/programfolder.h"
#include "platform/ini/inifile.h"
#include "platform/line/serialline.h"
#include "platform/table/table.h"
#include "shell/comms/tfrmcommwindow.h"
#include "shell/maint/tabletransfer.h"
#include "shell/polls/tfrmallpolls.h"
#include "shell/report/defaulttemplates.h"
#include "shell/report/pollreportwindows.h"
#include "shell/report/templatefile.h"
#include "shell/report/windowprogressservice.h"
#include "shell/widgetdialogservice.h"
#include "tools/simulator/echodialect.h"
#include "tools/simulator/simulatorcore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

QByteArray record(int code, int amount)
{
    QByteArray bytes;
    for (int i = 0; i < 2; ++i)
        bytes += char((code >> (8 * i)) & 0xff);
    for (int i = 0; i < 4; ++i)
        bytes += char((quint32(amount) >> (8 * i)) & 0xff);
    return bytes;
}

void addRow(const QString& table, const QList<QPair<QString, QVariant>>& values)
{
    platform::Table t(dataPath("Polling"), table);
    t.open();
    t.append();
    for (const auto& [field, value] : values)
        t.setValue(field, value);
    t.post();
}

// Throws TableError naming the poll index when it cannot be read.
int pollCount()
{
    platform::Table polls(reportPath("Polling"), "AllPolls");
    if (!polls.exists())
        return 0;
    try {
        polls.open();
        return polls.recordCount();
    } catch (const platform::TableError& e) {
        throw platform::TableError(e.kind(), QStringLiteral("the poll index AllPolls in %1 cannot be read (%2); norvapoll "
                                                            "repairs a damaged one when its poll browser opens")
                                                 .arg(QDir::toNativeSeparators(reportPath("Polling")), e.message()));
    }
}

// Says why the demo cannot go on and gives the exit code.
int fail(const QString& reason)
{
    std::fprintf(stderr, "norva-demo-polls: %s\n", qPrintable(reason));
    return 1;
}

// Maps "COM1" to the simulator's pseudo-terminal in the program INI and checks that it now
// leads there: the demo talks to no other device. Empty, or the reason it cannot.
QString mapPortToSimulator(const QString& pty)
{
    try {
        platform::IniFile ini(programIniPath());
        ini.writeString(platform::kSerialPortsSection, "COM1", pty);
        ini.save();
        const platform::IniFile written(programIniPath());
        if (platform::serialDevicePath("COM1", &written) != pty)
            return QStringLiteral("COM1 in %1 does not lead to the simulator's %2").arg(programIniPath(), pty);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

QString demoFolder(const QStringList& arguments)
{
    const QString given = platform::optionValue(arguments, QLatin1String("--folder="));
    if (!given.isEmpty())
        return QDir(given).absolutePath();
    return QFileInfo(platform::suiteDataFolder()).absolutePath() + QStringLiteral("/norva-demo");
}

}  // namespace

int run();

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    try {
        return run();
    } catch (const platform::TableError& e) {
        return fail(e.message());
    }
}

int run()
{
    const QString home = demoFolder(QApplication::arguments());
    // Everything below finds the program folder through NORVAPOLL_HOME.
    qputenv("NORVAPOLL_HOME", QFile::encodeName(home));
    if (!QDir().mkpath(home))
        return fail(QStringLiteral("cannot make the program folder %1").arg(home));
    std::printf("program folder: %s\n", qPrintable(QDir(home).absolutePath()));
    WidgetDialogService dialogs;
    platform::ScopedDialogService installed(dialogs);
    installProgressWindows();
    TfrmCommWindow::install();
    installPollReportWindows();
    installTableTransferDialogs();
    installPollBrowser();
    RegisterTestCommFamily();

    // The register: the simulator on a pseudo-terminal, known to the program as COM1.
    sim::Fixture fixture;
    fixture.setBlocks("tEcrRptTestSales", {(record(1, 1250) + record(2, 0) + record(3, 830) + record(4, -75)).toHex()});
    sim::SimulatorCore simulator(std::make_unique<sim::EchoDialect>(), fixture);
    const QString pty = simulator.openPty();
    if (const QString error = mapPortToSimulator(pty); !error.isEmpty())
        return fail(error);

    const QString data = dataPath("Polling");
    QDir().mkpath(data);
    QDir().mkpath(reportPath("Polling"));
    CreateOrRestructureTable(data, tMachine::MachineFieldDefs(), tMachine::MachineIndexDefs(), "Machine");
    CreateOrRestructureTable(data, tMachine::PrgsFieldDefs(), tMachine::PrgsIndexDefs(), "MachinePrgs");
    platform::Table machines(data, "Machine");
    machines.open();
    if (!machines.findKey({"DEMO"}))
        addRow("Machine", {{"MachineId", "DEMO"}, {"ProgramId", "1"}, {"StoreNumber", 1}, {"MachineNumber", 1},
                           {"Mfg", kTestMfg}, {"Model", 0}, {"ROM Version", 0}, {"CommType", 0}, {"CommPort", "COM1"},
                           {"BaudRate", 9600}});
    if (machines.findKey({"DEMO"}) && machines.value("CommPort").toString() != "COM1") {
        machines.edit();
        machines.setValue("CommPort", "COM1");
        machines.post();
    }
    machines.close();
    const QList<DefaultTemplates::Column> columns{{"Code", "Code", 30},
                                                  {"Amount", "Amount", 30, "", TextAlign::Right, true}};
    QDir().mkpath(exeFolder() + "/Templates");
    TemplateFile::save(exeFolder() + "/Templates/TestSales.rtm", DefaultTemplates::pollReport("Sales", columns));
    TemplateFile::save(exeFolder() + "/Templates/ConsTestSales.rtm",
                       DefaultTemplates::pollReport("Sales", columns, true));

    const int pollsBefore = pollCount();
    {
        TdmPending pending;
        for (int n = 0; n < 3; ++n) {
            platform::Table rows(data, "Pending");
            rows.open();
            const int number = rows.maxOf("PendingNumber").toInt() + 1;
            addRow("Pending", {{"PendingNumber", number}, {"MachineId", "DEMO"}, {"CurrentStatus", 0}});
            addRow("PendingItems", {{"PendingNumber", number}, {"PriorityNumber", 1}, {"ClassNumber", 0},
                                    {"ActionType", int(ActionType::PollRegister)}, {"CurrentStatus", 0},
                                    {"ConsolidateOpts", "1"}});
        }
        std::printf("polling the simulator on %s ...\n", qPrintable(pty));
        std::fflush(stdout);
        pending.RunPending(0);
    }
    const int stored = pollCount() - pollsBefore;
    std::printf("%d new polls stored\n", stored);
    if (stored == 0)
        return fail(QStringLiteral("the simulator gave no poll; the session's log is %1")
                        .arg(QDir(exeFolder()).filePath("CommError.txt")));

    TfrmAllPolls browser(nullptr, nullptr);
    browser.setWindowTitle("Polled Reports");
    browser.resize(1000, 600);
    browser.show();
    const QString grab = platform::optionValue(QApplication::arguments(), QLatin1String("--grab="));
    if (!grab.isEmpty()) {
        QApplication::processEvents();
        return browser.grab().save(grab) ? 0 : 1;
    }
    return QApplication::exec();
}
