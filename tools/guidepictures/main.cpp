// norva-guide-pictures <folder>: the pictures of the user's guide, taken from the program's
// own main window and screens as a user would reach them. It makes a program folder of its
// own with a machine of each register family, starts the main window as norvapoll does,
// walks the modes, pages and items, and saves each screen as "<folder>/<name>.png".
// Any message box the walk meets is printed and fails the run: a picture of a screen behind
// an error is not a picture for the guide. Run it offscreen (QT_QPA_PLATFORM=offscreen).
#include "engine/folders.h"
#include "engine/machine.h"
#include "engine/tdmpending.h"
#include "platform/desktop/dialogservice.h"
#include "platform/desktop/navbarmodel.h"
#include "platform/desktop/scripteddialogs.h"
#include "platform/ini/inifile.h"
#include "platform/table/table.h"
#include "registers/casio6500/tecrcasio6500.h"
#include "registers/casio8500/tecrcasio8500.h"
#include "registers/casio/casiofamily.h"
#include "registers/sam4s/sam4sfamily.h"
#include "registers/sharp/sharpfamily.h"
#include "registers/sharp600/tecrsharp600.h"
#include "registers/tec/tecfamily.h"
#include "shell/startup/startup.h"
#include "shell/tfrmmainmenu.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

struct MachineRow {
    QString machineId, programId;
    int mfg = 0, model = 0, rom = 0, commType = 0;
};

// A shop with one register of each family whose model the machine screen offers.
const MachineRow kShop[] = {
    {"TILL 4", "P4", kSharpMfg, 0, 0, 0},
    {"BAR 600", "P6", kSharpMfg, tEcrSharp600::kModel, 0, 0},
    {"DELI TEC", "PT", kTecMfg, 0, 0, 2},
    {"CAFE SAM", "PS", kSam4sMfg, 0, 0, 0},
    {"PIZZA 8500", "PC", kCasioMfg, tEcrCasio8500::kModel, 0, 0},
    {"CAFE 6500", "P65", kCasioMfg, tEcrCasio6500::kModel, 0, 0},
};

void addMachine(const MachineRow& m, int number)
{
    platform::Table t(dataPath("Polling"), "Machine");
    t.open();
    t.append();
    t.setValue("MachineId", m.machineId);
    t.setValue("ProgramId", m.programId);
    t.setValue("StoreNumber", 1);
    t.setValue("MachineNumber", number);
    t.setValue("Mfg", m.mfg);
    t.setValue("Model", m.model);
    t.setValue("ROM Version", m.rom);
    t.setValue("CommType", m.commType);
    t.setValue("CommPort", "Till Line");
    t.setValue("BaudRate", 9600);
    t.setValue("RegAddress", "127.0.0.1");
    t.post();
}

// Every screen fits the window of the smallest screen the program is made for.
const QSize kScreen(1280, 800);

void settle(int ms = 300)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

class Walk {
public:
    Walk(TfrmMainMenu& form, platform::ScriptedDialogs& dialogs, QString folder)
        : m_form(form), m_dialogs(dialogs), m_folder(std::move(folder))
    {
    }

    void chooseMode(const QString& mode)
    {
        QComboBox* list = m_form.modeList();
        list->setCurrentIndex(list->findText(mode));
        emit list->activated(list->currentIndex());   // as the user's choice does
        settle();
    }

    void pressPage(const QString& caption)
    {
        platform::NavBarModel& bar = m_form.navBarModel();
        const int page = bar.indexOf(caption);
        if (page < 0)
            return fail(QStringLiteral("no page \"%1\"").arg(caption));
        bar.pressButton(page);
        settle();
    }

    void clickItem(const QString& caption, const QString& item)
    {
        platform::NavBarModel& bar = m_form.navBarModel();
        const int page = bar.indexOf(caption);
        if (page < 0)
            return fail(QStringLiteral("no page \"%1\"").arg(caption));
        const QList<platform::NavItem>& items = bar.page(page).items;
        for (int i = 0; i < items.size(); ++i) {
            if (items.at(i).text == item) {
                bar.setCurrentPage(page);
                bar.clickItem(page, i);
                settle();
                return;
            }
        }
        fail(QStringLiteral("no item \"%1\" on page \"%2\"").arg(item, caption));
    }

    void selectMachine(const QString& machineId)
    {
        // The Polling mode keeps its machine in the program INI when it is left, and reads it
        // back when it is chosen again.
        chooseMode("Coffrel");
        platform::IniFile ini(programIniPath());
        ini.writeString("Last Machine", "MachineId", machineId);
        ini.save();
        chooseMode("Polling");
    }

    // The file dialog's next answer.
    void chooseFile(const QString& path)
    {
        platform::FileDialogResult chosen;
        chosen.accepted = true;
        chosen.files = {path};
        m_dialogs.answerFile(chosen);
    }

    // A message the step must show: it is taken off the list, or the walk fails.
    void expectMessage(const QString& start)
    {
        const QStringList texts = m_dialogs.messageTexts();
        if (texts.size() != 1 || !texts.first().startsWith(start))
            fail(QStringLiteral("expected the message \"%1...\", the program said: %2").arg(start, texts.join(" | ")));
        m_dialogs.messages.clear();
    }

    void snap(const QString& name)
    {
        checkMessages(name);
        if (m_form.width() > kScreen.width() || m_form.height() > kScreen.height())
            fail(QStringLiteral("\"%1\" makes the window %2 x %3, larger than %4 x %5")
                     .arg(name).arg(m_form.width()).arg(m_form.height()).arg(kScreen.width()).arg(kScreen.height()));
        const QString path = QDir(m_folder).filePath(name + ".png");
        if (!m_form.grab().save(path))
            fail(QStringLiteral("cannot write %1").arg(path));
        else
            std::printf("%s\n", qPrintable(path));
    }

    int failures() const { return m_failures; }

private:
    void checkMessages(const QString& picture)
    {
        for (const QString& text : m_dialogs.messageTexts())
            fail(QStringLiteral("before \"%1\" the program said: %2").arg(picture, text));
        m_dialogs.messages.clear();
    }

    void fail(const QString& why)
    {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        ++m_failures;
    }

    TfrmMainMenu& m_form;
    platform::ScriptedDialogs& m_dialogs;
    QString m_folder;
    int m_failures = 0;
};

} // namespace

// The offscreen platform warns of every window that asks for its size hints.
void quietOffscreenWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("propagateSizeHints")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

int main(int argc, char** argv)
{
    qInstallMessageHandler(quietOffscreenWarnings);
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: norva-guide-pictures <folder>\n");
        return 2;
    }
    const QString folder = QDir(arguments.at(1)).absolutePath();
    QDir().mkpath(folder);
    QTemporaryDir home;
    qputenv("NORVAPOLL_HOME", home.path().toUtf8());
    qputenv("NORVAPOLL_SKIP_DRIVE_CHECK", "1");

    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogService installed(dialogs);
    installProgram();

    TfrmMainMenu form(programOptions(nullptr));
    if (form.terminateRequested())
        return 1;
    TdmPending pending;
    form.resize(kScreen);
    form.show();
    settle();

    Walk walk(form, dialogs, folder);
    walk.snap("start");

    QDir().mkpath(dataPath("Polling"));
    tMachine::CreateTables(dataPath("Polling"));
    int number = 1;
    for (const MachineRow& m : kShop)
        addMachine(m, number++);

    walk.chooseMode("Polling");
    walk.pressPage("Machine List");
    walk.snap("polling-machine-list");
    walk.clickItem("Machine List", "TILL 4");
    walk.snap("polling-machine");
    walk.pressPage("Communications");
    walk.clickItem("Communications", "Communicate");
    walk.snap("polling-communicate");
    walk.pressPage("Reports");
    walk.snap("polling-reports");
    walk.pressPage("Setup");
    walk.clickItem("Setup", "Polling Schedule");
    walk.snap("scheduler-polling-schedule");

    // Each family's Maintain page, then some of its screens: "<family>-<screen>".
    const struct {
        QString machine, family;
        QStringList screens;
    } families[] = {
        {"TILL 4", "sharp410", {"Department", "PLU"}},
        {"BAR 600", "sharp600", {"Department", "PLU/UPC"}},
        {"DELI TEC", "tec1595", {"Department", "PLU"}},
        {"CAFE SAM", "sam4s", {"Group"}},
        {"PIZZA 8500", "casio8500", {"PLU"}},
        {"CAFE 6500", "casio6500", {"Department", "PLU"}},
    };
    for (const auto& f : families) {
        walk.selectMachine(f.machine);
        walk.pressPage("Maintain");
        walk.snap(f.family + "-maintain");
        for (const QString& screen : f.screens) {
            walk.clickItem("Maintain", screen);
            walk.snap(f.family + "-" + screen.toLower().remove('/'));
        }
    }

    walk.chooseMode("Coffrel");
    walk.pressPage("Archive");
    walk.snap("coffrel-archive");

    // The QuickBooks mode: a machine chosen, then the guide's sample list file imported.
    walk.chooseMode("Ledgrin");
    walk.pressPage("Machine");
    walk.clickItem("Machine", "CAFE SAM");
    walk.snap("ledgrin-machine");
    walk.pressPage("Setup Options");
    if (auto* tabs = form.findChild<QTabWidget*>())
        tabs->setCurrentIndex(1);   // "Import QB File"
    walk.chooseFile(QStringLiteral(NORVA_SOURCE_DIR "/docs/guide/samples/QBExportInfo.iif"));
    for (QPushButton* button : form.findChildren<QPushButton*>()) {
        if (button->text() == QLatin1String("Import QB Information File")) {
            button->click();
            break;
        }
    }
    walk.expectMessage("The QuickBooks lists have been imported");
    walk.snap("ledgrin-setup");
    return walk.failures() == 0 ? 0 : 1;
}
