#pragma once
// The machine of a communications session: a tMachine with the line settings of its
// Machine row, the register object that makes its protocol module, and what the session
// records (times, the window's log).
#include "engine/machine.h"
#include "engine/machinecontext.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class tEcr;

// `CommType` of a Machine row.
enum : int {
    kCommDirect = 0,   // a serial line straight to the register
    kCommModem = 1,    // a dial-up modem on a serial port
    kCommTcpIp = 2,
};

// The register's TCP/IP port a Machine row holds as text ("Register TCP/IP Port"):
// " 4001 " -> 4001; nothing when it is no whole number from 1 to 65535.
std::optional<quint16> TcpPortNumber(const QString& text);

class tCommMachine : public tMachine {
public:
    tCommMachine();
    ~tCommMachine();

    // Fills the settings below from this machine's Machine row and makes `Ecr` (the plain
    // model class). False, with nothing changed, when the machine has no row.
    bool LoadMachineRow();
    // This machine as the context of its jobs' programming and report objects.
    tMachineContext Context() const;

    QString LogName;          // the machine id as log lines show it
    int PendingNumber = 0;
    int Mfg = 0;
    int Model = 0;
    int RomVersion = 0;
    int StoreNumber = 0;
    int MachineNumber = 0;
    QString Phone;            // dialled on a modem line
    int CommType = kCommDirect;
    QString CommPort;         // "COM2", a device path, or the modem's port
    QString SwitchType;       // "Distributed", "4 Port", or anything else for no switch
    int SwitchNumber = 0;
    int BaudRate = 0;
    QString PCAddress;
    QString RegAddress;
    QString GatewayAddress;
    std::unique_ptr<tEcr> Ecr;
    QDateTime StartTime;
    QDateTime EndTime;
    QStringList CommLog;      // the window's log, taken when the session finishes
};
