#pragma once
// The Sam4s 7000's screens of its place in the in-store network and its serial ports.
//
// "S Mode Option": the register's system settings in one row. The special registers (time
// clock, order, checks and their backups) must lie within the network's range ("First
// Register in IRC" to "Last Register in IRC", shown but set on the terminal connection
// screen) or be 0; a post needs a valid range, and stores the machine's number of
// satellites. The passwords show as dots until "Show" is pressed.
//
// "Serial Port Parameter": a port a row; the "Kind of Device" list offers the models of the
// device chosen (21 printers stored 0 to 20; the scales and pole displays by their place in
// their list, from 0), nothing for the others.
//
// "Terminal Connection": up to 32 registers of the network. Terminal 1 is always active and
// only its number is typed; terminals 2 to 32 are switched on in order and numbered on from
// it, never past 32. Every post writes the range into the S Mode Option and the number of
// satellites into the machine. A first number is checked against the active terminals as
// they stand on the screen, so no register number can pass 32.
#include "shell/maint/optioncontrols.h"
#include "shell/maint/tfrmbasemaint.h"
#include "shell/maint/tfrmbasemaintgriddetail.h"

#include <memory>
#include <vector>

class QCheckBox;
namespace kit {
class DbCheckBox;
class DbComboBox;
class DbEdit;
}  // namespace kit
namespace platform { class Table; }

class TfrmEcrPrgSam4s7000SModeOption : public TfrmBaseMaint {
    Q_OBJECT
public:
    TfrmEcrPrgSam4s7000SModeOption(QWidget* Owner, QWidget* HostPanel);
    void FormShow() override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
    void tblToUseAfterPost(kit::DataTable& DataSet);
    // A register box left: a number outside the range is refused, the focus back in the box.
    bool edtRegFieldExit(kit::DbEdit* box);

    static std::vector<maint::OptionControl> Controls();
    kit::DbEdit* edit(const QString& field) const { return m_edits.value(field); }

private:
    // The range refusal of `typed` in register box `field`: its caption and what was typed
    // before the words every such refusal has; a range holding no register (no terminals in
    // the network) says so.
    QString outsideRange(const QString& field, const QString& typed, int lo, int hi) const;

    QHash<QString, kit::DbEdit*> m_edits;
};

class TfrmEcrPrgSam4s7000SerialPort : public TfrmBaseMaintGridDetail {
    Q_OBJECT
public:
    TfrmEcrPrgSam4s7000SerialPort(QWidget* Owner, QWidget* HostPanel);
    void FormShow() override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
    // The models of the device at `devicePosition` of the Device list, "text<TAB>value".
    static QStringList DeviceKinds(int devicePosition);

    static std::vector<maint::OptionControl> Controls();
    kit::DbComboBox* cbxDevice = nullptr;
    kit::DbComboBox* cbxKind = nullptr;

private:
    void fillKinds();
};

class TfrmEcrPrgSam4S7000TermConnectTbl : public TfrmBaseMaint {
    Q_OBJECT
public:
    static constexpr int kTerminals = 32;

    TfrmEcrPrgSam4S7000TermConnectTbl(QWidget* Owner, QWidget* HostPanel);
    ~TfrmEcrPrgSam4S7000TermConnectTbl() override;
    void FormShow() override;
    void FormClose(TCloseAction& Action) override;
    void tblToUseNewRecord(kit::DataTable& DataSet) override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
    void tblToUseAfterPost(kit::DataTable& DataSet);
    void edtT1RegNumberExit();
    void cbxActiveClick(int terminal, bool checked);

    kit::DbCheckBox* cbxT[kTerminals + 1] = {};   // from 1
    kit::DbEdit* edtT[kTerminals + 1] = {};

private:
    // Terminals active from 1 without a break.
    int activeRun() const;
    // Why terminal 1's number `typed` is refused; empty when it is taken.
    QString firstNumberFault(const QString& typed) const;
    std::unique_ptr<platform::Table> m_options;   // the S Mode Option row the range goes to
    int m_acceptedFirst = 1;                      // terminal 1's number last taken
};
