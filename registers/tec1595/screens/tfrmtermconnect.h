#pragma once
// The TEC 1595's terminal connection: the one row of the machine's "Terminal Connection"
// table as sixteen lines, one a terminal (1 the master, 2 the backup, 3 to 16 satellites):
// whether it is active, its register number (at most six digits), its IP address and its
// in-line role. The master is always active-as-received and always "Master": its box and
// role cannot be changed, and a row whose master role is not "Master" is set so on show.
// An empty table gets its row on show: the master active under the machine's own number,
// every other terminal inactive. A post that changes how many terminals besides the master
// are active writes that count as the machine's number of satellites. A line the register
// cannot hold (an address that is not four numbers 0 to 255) is refused at its post with the
// file's reason.
#include "shell/maint/tfrmbasemaint.h"

#include <array>

class QGridLayout;
namespace kit {
class DbCheckBox;
class DbComboBox;
class DbEdit;
}  // namespace kit

class TfrmEcrPrgTec1595TermConnectTbl : public TfrmBaseMaint {
    Q_OBJECT
public:
    static constexpr int kTerminals = 16;

    TfrmEcrPrgTec1595TermConnectTbl(QWidget* Owner, QWidget* HostPanel);

    // Index 0 is terminal 1: cbxMaster, edtMasterRegNumber, edtMasterIPAddress, cbDescription1.
    std::array<kit::DbCheckBox*, kTerminals> cbxActive{};
    std::array<kit::DbEdit*, kTerminals> edtRegNumber{};
    std::array<kit::DbEdit*, kTerminals> edtIPAddress{};
    std::array<kit::DbComboBox*, kTerminals> cbDescription{};

    void FormShow() override;
    void FormClose(TCloseAction& Action) override;
    void tblToUseNewRecord(kit::DataTable& DataSet) override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
    // The machine's number of satellites from the row just posted.
    void tblToUseAfterPost();

    // The active terminals besides the master as last written to the machine row (-1: none yet).
    int activeCount() const { return m_activeCount; }

private:
    void setTerminalState();
    QString machineId() const;

    int m_activeCount = -1;
};
