#pragma once
// The screens the Polling navigation bar opens, as makers that the code of each screen
// installs (from main() or its own set-up function). The bar itself knows none of them: a
// click whose maker is not installed yet closes the screen shown, as every such click does
// first, and opens nothing.
//
// A maker gets the main window's client panel and returns the new screen (parented to it),
// or null when it opened nothing.

#include <QHash>
#include <QString>
#include <functional>

#include <QWidget>
class tEcr;
class tEcrPrg;

// Which list the communications selection shows.
enum class CommSelectionMode { Communicate, Script, Schedule };

struct PollingScreens {
    using Maker = std::function<QWidget*(QWidget* panel)>;

    // Machine setup on record `recordNumber` (1-based) of the Machine table, -1 for a new
    // machine. Its screen is only freed when another replaces it (Screen::closesBeforeFree).
    std::function<QWidget*(QWidget* panel, int recordNumber)> machineSetup;
    std::function<QWidget*(QWidget* panel, CommSelectionMode mode)> commSelection;
    Maker commHistory;
    Maker pollBrowser;   // the poll browser (installPollBrowser)
    Maker storeMaint;
    Maker security;
    Maker calendar;   // "Polling Schedule": scripts and schedules
    Maker preferences;
    // The data folder dialog, modal; true when it ended with OK (the folders were changed).
    std::function<bool()> dataLocation;
};

// The installed makers (all empty at start).
PollingScreens& pollingScreens();

// Makers of programming screens by a class name, filled by each family's screens part. A maker
// gets the panel, the register object, the file's index and `prg` (CurrentEcrPrg).
class ProgramScreenRegistry {
public:
    using Maker = std::function<QWidget*(QWidget* panel, tEcr& ecr, int index, tEcrPrg& prg)>;
    // Whether the maker makes a screen for file `index` (a model's makers build some files'
    // screens only); none: it makes one for every file.
    using Makes = std::function<bool(const tEcr& ecr, int index)>;
    void add(const QString& className, Maker maker, Makes makes = {});
    // The maker under `className` (any case), or an empty one.
    Maker find(const QString& className) const;
    // The maker for `prg`'s class, else for the class whose table it shares (ParentClassName).
    Maker find(const tEcrPrg& prg) const;
    // Whether the maker under `className` makes a screen for file `index` of `ecr`; false
    // without a maker.
    bool makesScreen(const QString& className, const tEcr& ecr, int index) const;
    void clear();

private:
    QHash<QString, Maker> m_makers;
    QHash<QString, Makes> m_makes;
};
// By programming-file class.
ProgramScreenRegistry& ProgramScreenClasses();
// By register model, under its maintenance class's name (CurrentEcr's ClassName()): the
// screens of that model's files whose class has none above, chosen by file index and ROM.
ProgramScreenRegistry& ProgramScreenModels();

// A family's programming screens by the names its model's table gives them
// (tEcrTabled::ProgramScreenName); a new screen is one line of its list.
using ProgramScreenMaker = std::function<QWidget*(QWidget* owner, QWidget* panel)>;
using ProgramScreensByName = QHash<QString, ProgramScreenMaker>;
template <class Screen>
ProgramScreenMaker MakeProgramScreen()
{
    return [](QWidget* owner, QWidget* panel) { return new Screen(owner, panel); };
}

// Registers `screens` (kept, not copied: a list the family holds for good) as the screens of
// model `Model` under its maintenance class `maintClass`. A file opens the screen its row
// names; a file whose screen is not built yet is not listed on the Maintain page.
template <class Model>
void AddProgramScreensByName(const QString& maintClass, const ProgramScreensByName& screens)
{
    const auto screenName = [](const tEcr& ecr, int index) {
        const auto* model = dynamic_cast<const Model*>(&ecr);
        return model ? model->ProgramScreenName(index) : QString();
    };
    ProgramScreenModels().add(
        maintClass,
        [&screens, screenName](QWidget* panel, tEcr& ecr, int index, tEcrPrg&) -> QWidget* {
            const ProgramScreenMaker make = screens.value(screenName(ecr, index));
            return make ? make(panel ? panel->window() : nullptr, panel) : nullptr;
        },
        [&screens, screenName](const tEcr& ecr, int index) { return screens.contains(screenName(ecr, index)); });
}
