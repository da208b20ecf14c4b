#pragma once
// The screen communications start from, in one of three modes: "Communicate" (machines
// and, per machine, one action with its files or report, from a tree), "Run Script" and
// "Run Schedule". Begin writes the choice into the queue and runs it. The script and
// schedule grids show the current row's items, read-only: a job is changed in the calendar.
#include "shell/polling/pollingscreens.h"
#include "shell/screen.h"

class QLabel;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
namespace platform { class Table; }

class TfrmCommSelection final : public Screen {
    Q_OBJECT
public:
    // Node kinds of the tree (data role Qt::UserRole + 1); the index is at Qt::UserRole.
    enum NodeKind { MachineNode = 1, ActionNode, AllProgramsNode, GroupNode, FileNode, ReportNode };

    TfrmCommSelection(QWidget* panel, CommSelectionMode mode);

    // "Begin": queues the choice of the mode and runs the queue.
    void Begin();
    // "Clear All": unchecks every node.
    void ClearAll();
    // Writes the queue rows of one checked machine node.
    void AddPendingItems(QTreeWidgetItem* machineNode);

    QLabel* Label1 = nullptr;
    QTreeWidget* tvwCommunicate = nullptr;
    QTableWidget* grdToUse = nullptr;      // scripts
    QTableWidget* grdDetail = nullptr;     // the current script's items: action, name
    QComboBox* cbxAction = nullptr;        // the action texts of grdDetail: "Send" 1, "Poll" 3, "Save" 2
    QComboBox* cbxMachines = nullptr;
    QTableWidget* grdSchedule = nullptr;        // schedules
    QTableWidget* grdScheduleItems = nullptr;   // the current schedule's items: script, machine
    QPushButton* btnBegin = nullptr;
    QPushButton* btnClearAll = nullptr;
    QPushButton* btnHelp = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QWidget* pnlTree = nullptr;
    QWidget* pnlScript = nullptr;
    QWidget* pnlSchedule = nullptr;

private:
    void buildTree();
    void loadScripts();
    void loadSchedules();
    void fillMachines();
    void fillScriptItems();
    void fillScheduleItems();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void onItemClicked(QTreeWidgetItem* item);
    void onItemChanged(QTreeWidgetItem* item);
    void setChecked(QTreeWidgetItem* item, bool checked);
    void walk(QTreeWidgetItem* node, QTreeWidgetItem* machineNode, int actionType, bool& stop, platform::Table& pending,
              platform::Table& items);
    void beginCommunicate();
    void beginScript();
    void beginSchedule();
    void runQueue(int flag);

    CommSelectionMode m_mode;
    bool m_updating = false;
    QTreeWidgetItem* m_pressedItem = nullptr;   // with its check state when the mouse went down
    Qt::CheckState m_pressedState = Qt::Unchecked;
    int m_counter = 0;
    bool m_rowWritten = false;
    int m_pendingNumber = 0;
};

// Installs the selection screen into the Polling mode and the queue's dialogs (report
// options, terminals) for the builder.
void installQueueScreens();
