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

class QWidget;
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

// A model whose screens are chosen by name: `screenName(ecr, index)` names the screen of file
// `index` (empty: none), and `makers` make the screens built so far by those names, each
// getting the main window (its owner) and the client panel it fills. The Maintain page of
// the model's maintenance class `maintClass` lists only the files whose screen is built.
using NamedScreenMaker = std::function<QWidget*(QWidget* owner, QWidget* panel)>;
template <class Screen>
NamedScreenMaker screenMaker()
{
    return [](QWidget* owner, QWidget* panel) { return new Screen(owner, panel); };
}
void AddScreensByName(const QString& maintClass, std::function<QString(const tEcr& ecr, int index)> screenName,
                      QHash<QString, NamedScreenMaker> makers);
