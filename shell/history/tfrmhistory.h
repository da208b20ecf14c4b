#pragma once
// The communications history: one row per finished machine session (History), newest
// first, with its result and log, and under it the session's jobs (HistoryItems). A row's
// log prints as a page of its own; rows are deleted with their jobs, one by one, all at
// once or by a range of days.

#include "shell/maint/tfrmbasemaintgriddetail.h"

#include <QDate>
#include <map>
#include <memory>

class QLabel;
class tEcr;
namespace kit {
class DbGrid;
class DbMemo;
}  // namespace kit
namespace platform {
class Filter;
class Table;
}  // namespace platform

class TfrmHistory : public TfrmBaseMaintGridDetail {
    Q_OBJECT
public:
    TfrmHistory(QWidget* Owner, QWidget* HostPanel);
    ~TfrmHistory() override;

    static const QString kPrintTitle;   // "CommHistory"

    // --- components -------------------------------------------------------------------------
    kit::DataTable tblHistoryItems;     // the jobs of the current History row
    kit::DataSource dsHistoryItems;
    kit::DbGrid* grdItems;              // shown under the grid by the expander column
    QLabel* lblPollingHistory;          // "Polling History"
    kit::DbMemo* rePollingHistory;      // the row's CommLog
    QToolButton* btnClearItems;         // "Clear items from History"

    // "Successful", "Failed" ... for a History or HistoryItems Status; empty for others.
    static QString StatusText(const QVariant& status);
    // "Send Program", "Save Program", "Poll Register"; empty for others.
    static QString ActionText(const QVariant& actionType);
    // The name of a job's file or report on machine `machineId`, from the maintenance
    // register object of the machine's maker, model and ROM version; empty when the machine
    // or its model is not there any more.
    QString ProgramReportName(const QString& machineId, int actionType, int classNumber);

    // The lines the print of the current row gives: its date and machine, two empty lines,
    // then its log, every line indented by five blanks.
    QStringList PrintLines() const;

    // Deletes every History row, or those that started from the start of `from` to the end
    // of `to`, each with its jobs in one transaction. Throws platform::TableError at the
    // first row that could not be deleted (that row and the rest stay).
    void DeleteAll();
    void DeleteRange(const QDate& from, const QDate& to);

    // --- handlers ---------------------------------------------------------------------------
    // Both tables created or brought up to date in the data folder, opened newest first and
    // put on the last (oldest) row.
    void FormShow() override;
    void FormClose(TCloseAction& Action) override;
    // The current row's log through the report output, with the print dialog.
    void btnPrintClick() override;
    virtual void btnClearItemsClick();
    // A History row takes its jobs with it.
    virtual void tblToUseBeforeDelete(kit::DataTable& DataSet);

    bool itemsShown() const;
    void setItemsShown(bool shown);

private:
    void deleteRows(const platform::Filter& rows);
    std::shared_ptr<tEcr> registerOf(const QString& machineId);

    std::unique_ptr<platform::Table> tblMachine;
    std::map<QString, std::shared_ptr<tEcr>> m_registers;   // by machine id; null: none
};

// Installs the history as the Polling mode's "Comm History" screen.
void installHistoryScreen();
