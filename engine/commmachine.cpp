/*
 * Copies the line settings of a machine's row into plain fields and builds the register object
 * from them. LoadMachineRow comes before Context, which passes on the copied Mfg, Model and
 * RomVersion and would otherwise pass zeros.
 */
#include "engine/commmachine.h"

#include "engine/ecr.h"
#include "platform/table/table.h"
#include "platform/text/numberreading.h"

std::optional<quint16> TcpPortNumber(const QString& text)
{
    const platform::TypedNumber port = platform::readNumber(text, platform::numberRule(0, 1, 65535), {});
    // Empty text is tested on its own, because it has no port to give even if it counts as read.
    if (!port.read() || port.empty)
        return std::nullopt;
    // The rule above caps the value at 65535, so the cast loses nothing.
    return quint16(*port.units);
}

tCommMachine::tCommMachine() = default;
tCommMachine::~tCommMachine() = default;

bool tCommMachine::LoadMachineRow()
{
    if (!EnsureTables() || !FindMachine())
        return false;
    const platform::Table& row = *MachineTable();
    const auto text = [&row](const char* field) { return row.value(QString::fromLatin1(field)).toString(); };
    const auto number = [&row](const char* field) { return row.value(QString::fromLatin1(field)).toInt(); };
    LogName = MachineId();
    StoreNumber = number("StoreNumber");
    MachineNumber = number("MachineNumber");
    Mfg = number("Mfg");
    Model = number("Model");
    RomVersion = number("ROM Version");
    Phone = text("Phone");
    CommType = number("CommType");
    CommPort = text("CommPort");
    SwitchType = text("SwitchType");
    SwitchNumber = number("SwitchNumber");
    BaudRate = number("BaudRate");
    PCAddress = text("PCAddress");
    RegAddress = text("RegAddress");
    GatewayAddress = text("GatewayAddress");
    // Made last, since it needs the Mfg, Model and RomVersion read above.
    Ecr = CreateRegisterObject(Mfg, Model, false, RomVersion);
    return true;
}

tMachineContext tCommMachine::Context() const
{
    return tMachineContext(MachineId(), Mfg, Model, RomVersion);
}
