#pragma once
// Machine setup: one row of the Machine table per register, with its identity (machine id,
// program id, machine number, store), its model (maker, model, ROM version) and how the PC
// reaches it (direct serial line, dial-up modem or TCP/IP), and on the Programs page its
// MachinePrgs rows (under which program id each programming file's table is kept).
//
// The maker, model and ROM lists come from the register registries, so they offer the
// families the program registered. The lists and the TCP/IP rule follow a register object
// of the screen's own; CurrentEcr stays the maintenance object of the row shown.
//
// The screen is freed without being closed when another replaces it: a row being entered
// is posted when it is complete and dropped with a message when it is not (FormHide).

#include "shell/maint/tfrmbasemaintgriddetailtab.h"

#include <memory>
#include <optional>

class QLabel;
class tEcr;
namespace kit {
class DbComboBox;
class DbEdit;
class DbGrid;
}  // namespace kit

class TfrmMachine : public TfrmBaseMaintGridDetailTab {
    Q_OBJECT
public:
    // StartRecord: the 1-based record to show, below 1 for a new machine.
    TfrmMachine(QWidget* Owner, int StartRecord, QWidget* HostPanel);
    ~TfrmMachine() override;

    bool closesBeforeFree() const override { return false; }
    bool TakesProgrammingDefaults() const override { return false; }

    // The names of the files kept per machine, never under a shared program id.
    static bool MachineBoundFile(const QString& prgName);
    // "010.020.003.004" -> "10.20.3.4"; nothing when the text is not four numbers of 0..255.
    static std::optional<QString> NormalAddress(const QString& text);

    // --- components -------------------------------------------------------------------------
    QWidget* tsDetail;     // "Detail"
    QWidget* tsComm;       // "Comm"
    QWidget* tsPrograms;   // "Programs"
    kit::DbEdit* edtMachineId;
    kit::DbEdit* edtProgramId;
    kit::DbEdit* edtMachineNum;
    kit::DbComboBox* cbxMFG;
    kit::DbComboBox* cbxModel;
    kit::DbComboBox* cbxRomVersion;
    kit::DbComboBox* cbStoreNumber;
    kit::DbComboBox* cbCommType;
    kit::DbComboBox* cbxBaudRate;
    QLabel* lblNumberSatellites;
    kit::DbComboBox* cbxCommPort;   // no list: the device dialog
    kit::DbEdit* edtPhone;
    kit::DbComboBox* cbxSwitchType;
    kit::DbEdit* edtSwitchNumber;
    kit::DbEdit* edtPCAddress;
    kit::DbEdit* edtRegAddress;
    kit::DbEdit* edtRegPort;
    QLabel* lblTCPIP;
    kit::DbGrid* grdMachinePrgs;
    kit::DataTable tblMachinePrgs;
    kit::DataSource dsMachinePrgs;

    int StartRecord;
    bool NewMachine = false;
    QString OldProgramId;
    int LastPage = 0;

    // The screen's own register object for the row's maker, model and ROM version (null
    // when none is registered).
    tEcr* RegisterObject() const { return m_ecr.get(); }

    // --- handlers ---------------------------------------------------------------------------
    void FormShow() override;
    void FormHide();
    void FormClose(TCloseAction& Action) override;
    void UpdateScreenForEditRec();
    void UpdateScreenForNewRec();
    void BuildMfgList();
    void BuildModelList();
    void BuildRomVersionList();
    void cbxMFGChange();
    void cbxModelChange();
    void cbxRomVersionChange();
    void cbxBaudRateDropDown();
    void cbxCommPortDropDown();
    void SetComPortId(const QString& port);
    // Leaving an address edit: leading zeros go; a group above 255 or not a number is refused.
    void IPFormat(kit::DbEdit* edit);
    void edtProgramIdClick();
    void edtProgramIdExit();
    void PageControl1Change(int index);
    void btnCopyClick() override;
    void CreatePrgs();
    void EditPrgs();
    QString prgRowsWords() const;   // how a box names the program rows
    void SaveMostRecent();
    void tblToUseNewRecord(kit::DataTable& DataSet) override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
    void tblToUseAfterPost();
    void tblToUseBeforeInsert();
    void tblToUseBeforeDelete();
    void tblToUseAfterDelete();
    void tblMachinePrgsBeforePost();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Gap;
    std::optional<Gap> firstGap() const;
    void showGap(const Gap& gap) const;
    void rowChanged();
    void setTcpIpEdits(bool enabled, bool labelShown);
    void openStores();
    void rebuildMachineList();
    bool askProgramIdChange();
    QVariant field(const char* name) const;
    int number(const char* name) const;

    std::unique_ptr<tEcr> m_ecr;
    qint64 m_shownRow = -2;
    bool m_hidden = false;
};

// Installs the screen as the Machine List's machine setup.
void installMachineScreen();
