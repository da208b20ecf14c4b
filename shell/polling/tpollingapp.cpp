/*
 * Routes the Polling navigation bar to screens and keeps the bar in step with the selected
 * machine. BuildBar reads the pictures, lays out the pages with handlers that capture this object,
 * and refills the machine's lists. A click then picks a maker from pollingScreens() and goes
 * through OpenScreen, which first runs CloseCurrentScreen; a screen that refuses to close stops
 * what was asked for. The register and programming objects in use are the globals CurrentEcr and
 * CurrentEcrPrg, shared with the rest of the program.
 */
#include "shell/polling/tpollingapp.h"

#include "engine/ecr.h"
#include "engine/ecrprg.h"
#include "platform/desktop/dialogservice.h"
#include "platform/desktop/navbarmodel.h"
#include "shell/polling/tpollingpages.h"
#include "shell/screenhost.h"
#include "shell/tfrmmainmenu.h"

#include <QImage>
#include <map>
#include <stdexcept>

const QString tPollingApp::kImageError =
    QStringLiteral("There was an error loading image files. Please make sure the \r\nImages folder exists and is up to date.");

namespace {

// Captions double as keys: pageIndex finds a page by its caption, so adding a page and clearing it
// have to use the same text.
const QString kMachineList = QStringLiteral("Machine List");
const QString kMaintain = QStringLiteral("Maintain");
const QString kMostRecent = QStringLiteral("Most Recent");

ScreenHost* screenHost()
{
    return frmMainMenu ? &frmMainMenu->screenHost() : nullptr;
}

}  // namespace

// An entry may hold an empty array, which means a page without a picture and is no error.
struct tPollingApp::Pictures {
    std::map<int, QByteArray> byNumber;
};

tPollingApp::tPollingApp() : m_dm(std::make_unique<TdmPolling>())
{
    setProgramScreens(this);
    // The main window's "Close" frees the programming object with the screen, as every
    // other way of closing a screen does.
    if (ScreenHost* host = screenHost())
        m_screenClosed = QObject::connect(host, &ScreenHost::screenClosed, [] { CurrentEcrPrg.reset(); });
}

tPollingApp::~tPollingApp()
{
    // The connection has no receiver object that would end it, so it is cut by hand. The
    // registration is taken back only if it is still this object's. The bar is cleared before m_dm
    // goes, because its handlers reach m_dm through this object.
    QObject::disconnect(m_screenClosed);
    if (programScreens() == this)
        setProgramScreens(nullptr);
    if (m_bar)
        m_bar->clear();
    m_dm.reset();
}

int tPollingApp::pageIndex(const QString& caption) const
{
    return m_bar ? m_bar->indexOf(caption) : -1;
}

// One picture that cannot be decoded throws and costs all pages their pictures, since BuildBar
// then drops the whole set. A picture that is merely absent is kept as empty.
tPollingApp::Pictures tPollingApp::readPictures()
{
    Pictures pictures;
    for (const int number : {PicPreferences, PicMachineList, PicCommunications, PicMaintain, PicSetup, PicReports, PicRecent}) {
        QByteArray data = m_dm->Image(number);
        // A row that is there but holds no picture is as broken as a missing table.
        if (!data.isEmpty() && QImage::fromData(data).isNull())
            throw std::runtime_error("picture cannot be read");
        pictures.byNumber[number] = std::move(data);
    }
    return pictures;
}

void tPollingApp::BuildBar(platform::NavBarModel& bar)
{
    m_bar = &bar;
    bool withPictures = true;
    Pictures pictures;
    try {
        pictures = readPictures();
    } catch (const std::exception&) {
        withPictures = false;
    }
    if (!withPictures)
        platform::messageDlg(kImageError, platform::MessageKind::Error, platform::MessageButton::Ok);
    addPages(bar, withPictures ? &pictures : nullptr);
    if (!withPictures)
        bar.setBarColor(0x800000);   // navy
    fillMachinePages();
}

// A null `pictures` gives every page an empty picture. A page made with an empty onButton, such as
// Communications, has no action of its own for its button.
void tPollingApp::addPages(platform::NavBarModel& bar, const Pictures* pictures)
{
    using platform::NavPage;
    const auto picture = [pictures](int number) {
        if (!pictures)
            return QByteArray();
        const auto found = pictures->byNumber.find(number);
        return found == pictures->byNumber.end() ? QByteArray() : found->second;
    };
    const auto page = [&](const QString& caption, const char* name, int pictureNumber, bool selectStyle,
                          std::function<void()> onButton) {
        NavPage p;
        p.caption = caption;
        p.name = QString::fromLatin1(name);
        p.picture = picture(pictureNumber);
        p.selectStyle = selectStyle;
        p.onButton = std::move(onButton);
        return p;
    };

    bar.clear();
    NavPage machines = page(kMachineList, "btnMachineList", PicMachineList, false, [this] { MachineListClick(); });
    machines.onItem = [this](int index, const QString&) { MachineItemClick(index); };
    bar.addPage(machines);

    NavPage comms = page(QStringLiteral("Communications"), "btnCommunications", PicCommunications, false, {});
    for (const char* entry : {"Communicate", "Run Script", "Run Schedule", "Comm History"})
        comms.items.append({QString::fromLatin1(entry)});
    comms.onItem = [this](int, const QString& text) { CommunicationsClick(text); };
    bar.addPage(comms);

    bar.addPage(page(kMaintain, "btnMaintain", PicMaintain, true, [this] { MaintainClick(); }));
    bar.addPage(page(QStringLiteral("Setup"), "btnSetup", PicSetup, true, [this] { SetupClick(); }));
    bar.addPage(page(QStringLiteral("Preferences"), "btnPreferences", PicPreferences, true, [this] { PreferencesClick(); }));
    bar.addPage(page(QStringLiteral("Reports"), "btnReports", PicReports, false, [this] { ReportsClick(); }));
    bar.addPage(page(kMostRecent, "btnRecent", PicRecent, false, {}));
}

// The lists are refilled even when no machine was found, since the entries of the one before must
// not stay.
std::optional<MachineIds> tPollingApp::selectMachine(const QString& machineId)
{
    std::optional<MachineIds> ids = m_dm->SelectMachine(machineId);
    fillMachinePages();
    return ids;
}

void tPollingApp::fillMachinePages()
{
    if (!CurrentEcr) {
        clearPage(kMaintain);
        clearPage(kMostRecent);
        return;
    }
    // Rebuilding the bar empties every list; the selected machine's come back with it.
    CurrentEcr->BuildProgramList();
    if (auto* maint = dynamic_cast<IEcrMaint*>(CurrentEcr.get()))
        maint->BuildRecentList();
}

void tPollingApp::clearPage(const QString& caption)
{
    if (m_bar)
        m_bar->clearItems(pageIndex(caption));
}

QStringList tPollingApp::GetMachineIds() const
{
    return m_dm->GetMachineIds();
}

// The list is read afresh on each press, so machines added or deleted since then are accounted
// for. With none, the button goes straight on to a new machine.
void tPollingApp::MachineListClick()
{
    clearPage(kMachineList);
    const QStringList ids = GetMachineIds();
    if (ids.isEmpty()) {
        MachineItemClick(std::nullopt);
        return;
    }
    if (m_bar)
        m_bar->setItemTexts(pageIndex(kMachineList), ids);
}

void tPollingApp::MachineItemClick(std::optional<int> item)
{
    const auto& make = pollingScreens().machineSetup;
    // List items count from 0 and records from 1: item 1 becomes record 2, and no item becomes -1,
    // a new machine. This holds as long as the list keeps the table's record order.
    const int recordNumber = item ? *item + 1 : -1;
    // An empty maker is passed on as empty. Wrapped in the lambda it would look usable to
    // OpenScreen and throw when called.
    OpenScreen(make ? PollingScreens::Maker([make, recordNumber](QWidget* panel) { return make(panel, recordNumber); })
                    : PollingScreens::Maker());
}

void tPollingApp::CommunicationsClick(const QString& item)
{
    const PollingScreens& screens = pollingScreens();
    if (item == QLatin1String("Comm History")) {
        OpenScreen(screens.commHistory);
        return;
    }
    // Entries are told apart by their text, so these strings must match the ones addPages puts on
    // the page. Unknown text gives no mode and only closes the screen.
    const std::optional<CommSelectionMode> mode =
        item == QLatin1String("Communicate")    ? std::optional(CommSelectionMode::Communicate)
        : item == QLatin1String("Run Script")   ? std::optional(CommSelectionMode::Script)
        : item == QLatin1String("Run Schedule") ? std::optional(CommSelectionMode::Schedule)
                                                : std::nullopt;
    const auto& make = screens.commSelection;
    if (!mode || !make) {
        CloseCurrentScreen();
        return;
    }
    OpenScreen([make, mode](QWidget* panel) { return make(panel, *mode); });
}

void tPollingApp::SetupClick()
{
    tPollingSetup setup(*this);
}

void tPollingApp::PreferencesClick()
{
    tPollingPrefs prefs(*this);
    prefs.ItemClick();
}

void tPollingApp::ReportsClick()
{
    OpenScreen(pollingScreens().pollBrowser);
}

void tPollingApp::DataLocationChanged()
{
    // Comes first, so that a refusal leaves the machine, the lists and the tables as they were.
    if (!CloseCurrentScreen())
        return;
    m_dm->ClearSelection();
    clearPage(kMaintain);
    clearPage(kMachineList);
    // The recent screens of a machine that is no longer selected would open nothing.
    clearPage(kMostRecent);
    if (frmMainMenu)
        frmMainMenu->ShowNoMachineStatus();
    m_dm->OpenTables();
}

bool tPollingApp::CloseCurrentScreen()
{
    // On a refusal CurrentEcrPrg is kept, because the screen that stays open may still be using
    // it.
    if (ScreenHost* host = screenHost(); host && !host->closeCurrent())
        return false;
    CurrentEcrPrg.reset();
    return true;
}

void tPollingApp::OpenScreen(const PollingScreens::Maker& make)
{
    // The shown screen is closed even if `make` is empty, so such an entry leaves the panel blank.
    if (!CloseCurrentScreen() || !make)
        return;
    if (ScreenHost* host = screenHost())
        host->open(make);
}

// A file's class with a screen of its own has one; else the model's makers say. A file that
// neither knows is listed as before (its click leaves the panel empty).
bool tPollingApp::HasProgramScreen(const tEcr& ecr, int index, const tEcrPrg& prg) const
{
    if (ProgramScreenClasses().find(prg))
        return true;
    if (!ProgramScreenModels().find(ecr.ClassName()))
        return true;
    return ProgramScreenModels().makesScreen(ecr.ClassName(), ecr, index);
}

void tPollingApp::ShowProgramScreen(tEcr& ecr, int index, tEcrPrg& prg)
{
    // Looks in the same order as HasProgramScreen: the file's class wins over the model.
    // CloseCurrentScreen is not called here, as it would free CurrentEcrPrg, which may be the very
    // `prg` to be shown.
    ProgramScreenRegistry::Maker make = ProgramScreenClasses().find(prg);
    if (!make)
        make = ProgramScreenModels().find(ecr.ClassName());
    ScreenHost* host = screenHost();
    // The lambda refers to locals, so open() has to call it before returning.
    if (make && host)
        host->open([&](QWidget* panel) { return make(panel, ecr, index, prg); });
}
