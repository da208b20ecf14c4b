#pragma once
// "Polled Reports": the grid over the report folder's AllPolls (one row per stored poll,
// the newest last), from which the user previews, graphs, prints, exports, deletes and
// consolidates polls. Several rows can be selected; preview and graph use the current one.
// A poll's report object is made from its machine's maker and model; messages name what
// is missing. The same steps serve the polls a job asks to export or print once stored
// (installPollBrowser installs them as the engine's IPollAfterSave).

#include "engine/pollcontext.h"
#include "shell/maint/tfrmbasemaintgrid.h"

#include <QDateTime>
#include <memory>

class QCheckBox;
class tEcrRpt;

class TfrmAllPolls : public TfrmBaseMaintGrid {
    Q_OBJECT
public:
    TfrmAllPolls(QWidget* Owner, QWidget* HostPanel);

    // One stored poll as the browser reads it from AllPolls.
    struct Poll {
        int pollId = 0;
        QString ecrRptClass, reportName, machineId, pollType;
        int storeNumber = 0, machineNumber = 0, zCounter = 0, pollArea = 0, info3 = 0;
        QDateTime ecrDate;
    };

    static const QString kNoMachine;        // "The MachineId for the report selected does not exist ..."
    static const QString kNotSupported;     // "Report not supported"
    static const QString kGraphNotSupported;

    QToolButton* btnPreview;      // "Show Report"
    QToolButton* btnGraph;        // "Show Graph"
    QToolButton* btnDelete;       // "This will delete ALL selected reports"
    QToolButton* btnConsolidate;  // "Consolidate Reports"
    QCheckBox* chkZeroSkip;       // "Zero Skip"

    bool ExportConsolidated = false;   // the export after a consolidation writes the markers
    bool PluLayout = false;
    QString ConsolidatedMachineId;
    int ConsolidationLastPollId = 0;

    // --- handlers ---------------------------------------------------------------------------
    void FormShow() override;
    void FormClose(TCloseAction& Action) override;
    // The record counter follows a moment later, as the grid's scroll bar does: counting
    // years of polls must not hold up the first screenful.
    void dsToUseDataChange() override;
    void btnPreviewClick();
    void btnGraphClick();
    void btnPrintClick() override;     // every selected poll (the current one without) on the printer
    void btnExportClick() override;    // the save dialog, then ExportSelected
    void btnDeleteClick();
    void btnConsolidateClick();

    // Writes the selected polls (the current one without a selection) to FileName:
    // FileOption 0 appends, 1 overwrites, 2 writes a file stamped with the time. All polls
    // of one call go to one file. Messages per poll that failed; the reasons are returned.
    QStringList ExportSelected(const QString& FileName, int FileOption);
    // Deletes the selected polls without asking.
    void DeleteSelected();

    // --- for the steps above and the unattended export and print ----------------------------
    QList<Poll> selectedPolls() const;   // selection order; the current poll without one
    Poll currentPoll() const;
    PollContext contextOf(const Poll& poll) const;
    // The report object of a poll's machine and report name; nullptr with the reason.
    static std::unique_ptr<tEcrRpt> reportFor(const Poll& poll, QString& reason);
    // Writes `polls` to one file (see ExportSelected); reports come from reportFor unless
    // `report` is given. Failures are returned, one a poll, and not shown; a file that cannot
    // be written ends the export with its cause and stays as it was.
    static QStringList exportPolls(const QList<Poll>& polls, const QString& fileName, int fileOption,
                                   bool consolidated, tEcrRpt* report = nullptr);
    static Poll readPoll(const QString& reportFolder, int pollId);   // pollId 0 when absent
    static bool zeroSkipSetting();

private:
    void showError(const QString& text) const;
    std::unique_ptr<tEcrRpt> reportOrMessage(const Poll& poll, const QString& unknown) const;
    void printOne(const Poll& poll, int destination);
    void deletePolls(const QList<Poll>& polls, bool compact = true);
    void selectOnly(int pollId);
    bool m_countPending = false;
};

// Installs the browser as the Polling mode's "Reports" screen and as what runs after a
// poll is stored (export and print a job asked for).
void installPollBrowser();
