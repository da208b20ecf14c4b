/*
 * Gives the base register model its neutral answers (no files, no reports, no protocol module) and
 * the shared steps built on the virtual methods that models override. A file or report index
 * becomes a class name, and the class registry turns that name into an object. For the Maintain
 * page, BuildProgramList shows the items from ProgramListItems, and a click comes back through
 * CurrentEcr to ProgramListClick and on to OpenProgramScreen.
 */
#include "engine/ecr.h"

#include "engine/ecrfamily.h"
#include "engine/ecrmaint.h"
#include "engine/ecrprg.h"
#include "engine/ecrregistry.h"
#include "engine/ecrrpt.h"
#include "engine/machine.h"
#include "engine/recentlist.h"
#include "platform/desktop/navbarmodel.h"

std::unique_ptr<tEcr> CurrentEcr;

tEcr::tEcr(int romVersion)
    : RomVersion(romVersion)
{
    // The array has no initializer of its own, and 0 would read as the first file, so each place
    // is marked empty here.
    Recent.fill(kRecentEmpty);
}

tEcr::~tEcr() = default;

QList<platform::NavItem> tEcr::ProgramListItems() const
{
    QList<platform::NavItem> items;
    // Each file object is created only to ask for its capabilities and is freed at the end of its
    // round. Without a screen provider the capability alone decides; with one, the file also needs
    // a screen.
    for (int i = 0; i < ProgramCount(); ++i) {
        const std::unique_ptr<tEcrPrg> prg = CreateProgram(i);
        const IProgramScreens* screens = programScreens();
        const bool listed = prg && (prg->GetCapabilities() & kCapMaintainList)
                            && (!screens || screens->HasProgramScreen(*this, i, *prg));
        items.append({ProgramName(i), listed, listed});
    }
    items.append({QStringLiteral(" ")});
    return items;
}

void tEcr::BuildProgramList()
{
    platform::NavBarModel* bar = platform::mainNavBar();
    // A missing bar and a missing page both end up as -1, so neither is an error.
    const int page = bar ? bar->indexOf(QStringLiteral("Maintain")) : -1;
    if (page < 0)
        return;
    bar->setItems(page, ProgramListItems());
    // Through CurrentEcr, never this object: the bar outlives it.
    bar->setItemHandler(page, [](int index, const QString&) {
        if (CurrentEcr)
            CurrentEcr->ProgramListClick(index);
    });
}

void tEcr::ProgramListClick(int index)
{
    // The blank last item has index ProgramCount(), so this check ignores clicks on it: with 3
    // files, items 0 to 2 open and item 3 does nothing.
    if (index >= 0 && index < ProgramCount())
        OpenProgramScreen(index);
}

TdmCommBase* tEcr::CreateCommModule(QObject*, bool)
{
    return nullptr;
}

int tEcr::ProgramCount() const { return 0; }
int tEcr::ReportCount() const { return 0; }
int tEcr::RomVersionCount() const { return 0; }
bool tEcr::SupportsTcpIp() const { return false; }
QString tEcr::ProgramName(int) const { return {}; }
QString tEcr::ReportName(int) const { return {}; }
int tEcr::ModelCount() const { return 0; }
QString tEcr::ModelName(int) const { return QStringLiteral("Unknown"); }
QStringList tEcr::BaudRateList() const { return {}; }
QString tEcr::RomVersionName(int) const { return {}; }
QString tEcr::ProgramClassName(int) const { return {}; }
QString tEcr::ReportClassName(int) const { return {}; }

std::unique_ptr<tEcrPrg> tEcr::CreateProgram(int index) const
{
    // An empty class name never reaches the registry; callers must expect nullptr.
    const QString name = ProgramClassName(index);
    return name.isEmpty() ? nullptr : EcrPrgClasses().create(name);
}

std::unique_ptr<tEcrRpt> tEcr::CreateReport(int index) const
{
    const QString name = ReportClassName(index);
    return name.isEmpty() ? nullptr : EcrRptClasses().create(name);
}

QStringList tEcr::StoredReportClasses() const { return {}; }

// Objects are created one by one until a name matches, and the others are freed at once. If an
// offered and a stored report share a name, the offered one wins.
std::unique_ptr<tEcrRpt> tEcr::CreateReportByName(const QString& reportName) const
{
    for (int i = 0; i < ReportCount(); ++i)
        if (std::unique_ptr<tEcrRpt> offered = CreateReport(i); offered && offered->GetReportName() == reportName)
            return offered;
    for (const QString& className : StoredReportClasses())
        if (std::unique_ptr<tEcrRpt> stored = EcrRptClasses().create(className); stored && stored->GetReportName() == reportName)
            return stored;
    return nullptr;
}

std::unique_ptr<tEcrPrg> tEcr::CreateScreenProgram(int index) const
{
    return CreateProgram(index);
}

void tEcr::OpenProgramScreen(int)
{
    // FindMachine runs only once the tables are open; without a current machine nothing happens.
    if (CurrentMachine && CurrentMachine->EnsureTables())
        CurrentMachine->FindMachine();
}

QString tEcr::MfgName(int code)
{
    // Only the codes machine setup stores are named; a family outside them (a test maker)
    // is listed by its traits.
    if (code < 0 || code >= MfgCount())
        return QStringLiteral("Unknown");
    // A registered family comes before the fallback below, for code 0 as well. A code in range
    // that no family registered, such as 3, gives "Unknown".
    if (const tEcrFamily* family = EcrFamilies().find(code))
        return family->MakerName();
    // Code 0 is the house maker, whose registers no family talks to.
    return code == 0 ? QStringLiteral("Bexo") : QStringLiteral("Unknown");
}
