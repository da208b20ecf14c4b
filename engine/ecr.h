#pragma once
// The register model: one object stands for one model of register (maker, model, ROM
// version) and answers everything that differs by model: its programming files and
// reports, their classes, the protocol module that talks to it, its baud rates and ROM
// versions. Each register family derives one class per model and one brand class per maker
// (the model list of machine setup); tEcrMaint (ecrmaint.h) adds the maintenance side.
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

class QObject;
class TdmCommBase;
namespace platform {
struct NavItem;
}
class tEcrPrg;
class tEcrRpt;

class tEcr {
public:
    explicit tEcr(int romVersion);
    virtual ~tEcr();
    tEcr(const tEcr&) = delete;
    tEcr& operator=(const tEcr&) = delete;

    // The class's own name (a model class and its maintenance class differ).
    virtual QString ClassName() const = 0;

    // The Maintain page's items: one per programming file, in file order, then one blank
    // item. A file without an object, or whose object is not listed there (capability 4),
    // stays as an invisible, disabled item, so that item index = file index.
    QList<platform::NavItem> ProgramListItems() const;
    // Puts ProgramListItems() on the Maintain page of the main window's bar (when there is
    // one); a click on item i opens file i of the current register object.
    virtual void BuildProgramList();
    // A click on an item of the Maintain page: opens that file's screen.
    virtual void ProgramListClick(int index);
    // The family's protocol module, owned by `owner` (the communications window).
    virtual TdmCommBase* CreateCommModule(QObject* owner, bool useTcpIp);
    virtual int ProgramCount() const;
    virtual int ReportCount() const;
    virtual int RomVersionCount() const;
    virtual bool SupportsTcpIp() const;
    virtual QString ProgramName(int index) const;      // empty past the list
    virtual QString ReportName(int index) const;
    virtual int ModelCount() const;                    // brand classes: the maker's models
    virtual QString ModelName(int index) const;        // "Unknown" past the end
    virtual QStringList BaudRateList() const;
    virtual QString RomVersionName(int index) const;   // "Skip": not offered in machine setup
    // The class of programming file `index` and of report `index` (the job rows'
    // ClassNumber); empty past the family's lists and where an entry has no class.
    virtual QString ProgramClassName(int index) const;
    virtual QString ReportClassName(int index) const;
    // An object of that class from the registered classes; nothing when there is none.
    virtual std::unique_ptr<tEcrPrg> CreateProgram(int index) const;
    virtual std::unique_ptr<tEcrRpt> CreateReport(int index) const;
    // The classes of the reports a stored poll of the model may hold that it does not offer
    // for polling (a report kept from older polls, say).
    virtual QStringList StoredReportClasses() const;
    // The report named exactly `reportName` among those the model offers (CreateReport, as
    // Communications polls them), then among StoredReportClasses(); nothing when neither has
    // it. A stored poll is opened through it, so a report offered is a report that opens.
    std::unique_ptr<tEcrRpt> CreateReportByName(const QString& reportName) const;
    // The object the screen of file `index` edits: the file's own (CreateProgram), unless the
    // model edits several files together on one screen over one table.
    virtual std::unique_ptr<tEcrPrg> CreateScreenProgram(int index) const;
    // Base: opens the current machine's tables and finds its row. The maintenance classes
    // then open the file's screen.
    virtual void OpenProgramScreen(int index);

    void SetRomVersion(int value) { RomVersion = value; }

    static int MfgCount() { return 5; }
    // The name of maker `code` (0 to MfgCount() - 1) as its family registered it
    // (EcrFamilies()); 0 "Bexo"; any other code "Unknown".
    static QString MfgName(int code);

    int RomVersion = 0;
    // The files whose screens were opened last, most recent first; kRecentEmpty (100) marks
    // an empty place.
    std::array<int, 5> Recent;
};

// The maintenance object of the selected machine (always a tEcrMaint class); set when a
// machine is selected, freed when another is or the data folder changes.
extern std::unique_ptr<tEcr> CurrentEcr;
