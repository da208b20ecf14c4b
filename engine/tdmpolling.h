#pragma once
// The data of the Polling mode: the machine tables of the data folder, the navigation
// pictures of the program folder, and the machine the user works on (CurrentMachine,
// CurrentEcr, CurrentEcrPrg). Made the first time Polling is chosen and kept until the main
// window closes; freeing it writes the machine's recent screens and the last machine to the
// program INI file. No widgets: the shell's mode object fills the navigation bar from it.
#include "engine/tableschema.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

namespace platform { class Table; }

// The two ids the status bar shows for the selected machine.
struct MachineIds {
    QString machineId;
    QString programId;
};

class TdmPolling {
public:
    static const QString kImagesTable;   // "Images", shipped with the program (shippedTableFolder)

    // Resolves the Polling data and report folders (storing the defaults on a first run)
    // and opens the tables.
    TdmPolling();
    // SaveSelection, then frees CurrentEcrPrg, CurrentEcr and CurrentMachine.
    ~TdmPolling();
    TdmPolling(const TdmPolling&) = delete;
    TdmPolling& operator=(const TdmPolling&) = delete;

    // A fresh CurrentMachine; Machine, MachinePrgs (data folder) and AllPolls (report
    // folder) created or brought up to date, each failure shown with its own message; then
    // Machine, MachinePrgs and Images opened. Also run when the data folder moves. A table
    // that fails stays closed and the rest goes on.
    void OpenTables();

    // CurrentMachine's cursors (null while closed) and the pictures (null when missing).
    platform::Table* tblMachine() const;
    platform::Table* tblMachinePrgs() const;
    platform::Table* tblImages() const { return m_images.get(); }

    // Every "MachineID" of Machine in its index order; empty while the table is closed.
    QStringList GetMachineIds() const;

    // The picture stored as `imageNumber`; empty when there is no such row. Opens Images
    // when it is closed; throws platform::TableError when it cannot be opened or read.
    QByteArray Image(int imageNumber);
    // The pictures stored as `imageNumbers`, in that order, for a mode's page buttons: an
    // empty one for a missing row, all empty when the table cannot be read (bare buttons).
    static QList<QByteArray> Pictures(const QList<int>& imageNumbers);

    // Makes `machineId` the selected machine: the selection before it is saved, CurrentEcr
    // becomes the maintenance object of the machine's maker, model and ROM version (null
    // when that model is not part of the program) and CurrentEcrPrg goes. The caller fills
    // the bar's Maintain and Most Recent pages from CurrentEcr. Nothing when the Machine
    // table does not hold the id: the selection is then cleared.
    std::optional<MachineIds> SelectMachine(const QString& machineId);
    // Saves the selection and drops it: no CurrentEcrPrg, no CurrentEcr, no machine id.
    void ClearSelection();
    // With a selected machine: its recent screens ("Recent1".."Recent5" in the section named
    // by its id) and "MachineId" of "Last Machine" into the program INI file. A write that
    // fails is shown; an id the file cannot take as a section is skipped (its message came
    // when the machine was selected).
    void SaveSelection();

    // Work cursors bound to no table of their own: a screen points one at a table it needs
    // (a second cursor on its own table, the tare or department table beside it), opens it
    // and closes it when done. Pointing closes the cursor's previous table.
    enum class WorkTable { ToUse, Extra, ScaleTare, Dept };
    platform::Table& PointWorkTable(WorkTable which, const QString& folder, const QString& tableName);
    platform::Table* tblToUse() const { return workTable(WorkTable::ToUse); }
    platform::Table* tblExtra() const { return workTable(WorkTable::Extra); }
    platform::Table* tblScaleTare() const { return workTable(WorkTable::ScaleTare); }
    platform::Table* tblDept() const { return workTable(WorkTable::Dept); }   // null until pointed

    static ::FieldDefs ImagesFieldDefs();
    static ::IndexDefs ImagesIndexDefs();

private:
    platform::Table* workTable(WorkTable which) const { return m_work[size_t(which)].get(); }

    std::unique_ptr<platform::Table> m_images;
    std::array<std::unique_ptr<platform::Table>, 4> m_work;
};

// Why `machineId` cannot name a section of the program INI file (empty, "]", a line break),
// as a message for the user; empty when it can. Machine setup's input mask already keeps such
// ids out of typed input; its check before a row is posted and the import of a Machine table
// should refuse them with this message too, since older data folders can still hold them.
QString MachineIdSectionError(const QString& machineId);
