#pragma once
// "Polling Schedule": the screen on which the user builds timed polling. Tab " Scripts ":
// named lists of jobs (send or save a programming file, poll a report with its options) for
// the register model of one machine. Tab " Schedules ": numbered lists of items, each
// running one script on one machine at a time of day. Tab " Calendar ": the calendar sets
// and the months they colour (TfraCalendarTab).
//
// Scripts and schedules are master rows (Script, Schedule) edited through grids and
// navigators; their items (ScriptItems, ScheduleItems) are written at once, one row per
// job, numbered 1 to n without gaps. A new script or schedule that is dropped takes the items
// added to it along; deleting one deletes its items in the same transaction.
#include "engine/machine.h"
#include "shell/kit/datasource.h"
#include "shell/kit/datatable.h"
#include "shell/screen.h"

#include <functional>
#include <memory>

class QComboBox;
class QDate;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TfraCalendarTab;
class QTreeWidget;
class QTreeWidgetItem;
class tEcr;
namespace kit {
class DbComboBox;
class DbEdit;
class DbGrid;
class DbNavigator;
}

class TfrmCalendarMaint final : public Screen {
    Q_OBJECT
public:
    explicit TfrmCalendarMaint(QWidget* panel);
    ~TfrmCalendarMaint() override;

    void FormShow();
    void FormClose();
    void FillMachineLists();

    // --- scripts ----------------------------------------------------------------------------
    void BuildActionTree();
    void ClearActionTree();
    QTreeWidgetItem* FindGroupNode(QTreeWidgetItem* parent, const QString& text) const;
    void BuildScriptList();
    // Adds one job to the current script; false when it was not added.
    bool AddScriptItem(QTreeWidgetItem* node, const QString& action, const QString& indexText);
    void btnAddToScriptClick();
    void btnEditScriptClick();
    void btnDeleteScriptItemClick();
    void btnUpClick();
    void btnDownClick();

    // --- schedules --------------------------------------------------------------------------
    void BuildScheduleList();
    void cbScheduleMachineChange();
    void cbScriptsChange();
    void dtpTimeToPollChange();
    void btnAddToScheduleClick();
    void btnEditScheduleItemClick();
    void btnDeleteScheduleItemClick();
    int NextScheduleNumber() const { return m_nextSchedule; }

    // --- the scheduler's day list -----------------------------------------------------------
    // Writes the sections of `day` into "Chronova.Ini"; the screen need not be shown. False,
    // with `error` telling why, when they could not be written.
    bool WriteDayData(const QDate& day, QString& error);

    QTabWidget* pgcCalendar = nullptr;
    QWidget* tsScripts = nullptr;
    QWidget* tsSchedules = nullptr;
    QWidget* tsCalendar = nullptr;
    TfraCalendarTab* fraCalendar = nullptr;

    kit::DataTable tblScript;
    kit::DataSource dsScript{&tblScript};
    kit::DbGrid* grdScripts = nullptr;
    kit::DbNavigator* navScripts = nullptr;
    kit::DbEdit* edtScriptId = nullptr;
    kit::DbComboBox* cbMachineList = nullptr;
    QLabel* lblMachineType = nullptr;
    QTreeWidget* tvActions = nullptr;
    QTreeWidget* ScriptList = nullptr;
    QPushButton* btnUp = nullptr;
    QPushButton* btnDown = nullptr;
    QPushButton* btnAddToScript = nullptr;
    QPushButton* btnEditScript = nullptr;
    QPushButton* btnDeleteScriptItem = nullptr;

    kit::DataTable tblSchedule;
    kit::DataSource dsSchedule{&tblSchedule};
    kit::DbGrid* grdSchedules = nullptr;
    kit::DbNavigator* navSchedules = nullptr;
    kit::DbEdit* edtScheduleId = nullptr;
    kit::DbEdit* edtDescription = nullptr;
    QComboBox* cbScheduleMachine = nullptr;
    QComboBox* cbScripts = nullptr;
    QLineEdit* dtpTimeToPoll = nullptr;
    QTreeWidget* ScheduleList = nullptr;
    QPushButton* btnAddToSchedule = nullptr;
    QPushButton* btnEditScheduleItem = nullptr;
    QPushButton* btnDeleteScheduleItem = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildScriptsTab();
    QWidget* buildSchedulesTab();
    void bindScriptTable();
    void bindScheduleTable();
    void bindMasterDelete(kit::DbNavigator* navigator, kit::DataTable& table, std::function<void()> remove);
    void cbMachineListChange(bool byUser);
    void scriptRecordChanged();
    void updateScriptEditors();
    QString currentScriptId();
    bool scriptIdInUse(const QString& scriptId) const;
    void scriptBeforePost();
    void scriptPostError(const platform::TableError& error);
    void dropNewScriptItems();
    void moveScriptItem(int from, int to);
    void selectScriptItem(int row);
    std::unique_ptr<tEcr> scriptRegister();
    void scheduleRecordChanged();
    void scheduleBeforePost();
    void dropNewScheduleItems();
    bool needScheduleNumber(QWidget* input);
    void clearScheduleInputs();
    void onTabChanged(int index);

    tMachine m_machine;
    std::unique_ptr<tEcr> m_ecr;   // the register model of the script's machine
    int m_mfg = -1, m_model = -1, m_rom = -1;
    QList<int> m_newScriptItems;   // items added to the script being inserted
    QString m_shownScript;         // whose jobs the tree and list show
    QString m_shownSchedule;
    int m_nextSchedule = 1;
    bool m_editingItem = false;
    bool m_shown = false;
    bool m_closed = false;
};

// Installs the screen as the Polling mode's "Polling Schedule".
void installCalendarScreen();
