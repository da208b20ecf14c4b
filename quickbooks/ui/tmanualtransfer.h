#pragma once
// "Manual Transfer": the polls of the chosen machine of one report type, several of which the
// user selects and writes into an IIF file through one of the machine's maps of that type.
// Polls already transferred are written again after a notice naming the maps and files they
// went through.

#include "quickbooks/tdmqb.h"
#include "shell/kit/dbgrid.h"
#include "shell/maint/tfrmbasemaint.h"

class QButtonGroup;
class QComboBox;
class QPushButton;

class TManualTransfer final : public TfrmBaseMaint {
    Q_OBJECT
public:
    TManualTransfer(QWidget* Owner, QWidget* HostPanel, qb::TdmQB& dm);
    ~TManualTransfer() override;

    void FormShow() override;
    // Prints the screen as it is shown: it has no listing of its own.
    void btnPrintClick() override;
    void rgpReportTypeClick();
    void btnTransferClick();
    void LoadMapNames();

    QButtonGroup* rgpReportType = nullptr;
    QComboBox* cboMapName = nullptr;
    QPushButton* btnTransfer = nullptr;
    kit::DbGrid* grdPolls = nullptr;

private:
    int chosenType() const;
    void filterPolls();

    qb::TdmQB& m_dm;
};
