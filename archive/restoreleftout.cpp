/*
 * Puts together the closing remarks of a restore from the archive's type and, for the types named
 * here, from the Machine table now in the data folder. RestoreLeavesOut reads that table through
 * UnmappedRegisterLines, so it belongs after the restored files are in place.
 */
#include "archive/restoreleftout.h"

#include "engine/commmachine.h"
#include "engine/enginecolumns.h"
#include "platform/ini/inifile.h"
#include "platform/line/serialline.h"
#include "platform/table/table.h"
#include "platform/table/tablefiles.h"

namespace archive {

QStringList UnmappedRegisterLines(const QString& dataFolder, const platform::IniFile* settings)
{
    const QString machineTable = QStringLiteral("Machine");
    QStringList lines;
    // Any failure while reading drops the names gathered so far, so the caller gets the whole list
    // or none.
    try {
        if (!platform::tablefiles::exists(dataFolder, machineTable))
            return lines;
        platform::Table machines(dataFolder, machineTable);
        machines.open();
        for (bool more = machines.first(); more; more = machines.next()) {
            // A TCP/IP machine is reached without a serial port, so whatever its port field holds
            // is ignored.
            if (machines.value(MachineColumns::CommType.name()).toInt() == kCommTcpIp)
                continue;
            const QString port = machines.value(MachineColumns::CommPort.name()).toString().trimmed();
            if (port.isEmpty() || !platform::serialDevicePath(port, settings).isEmpty())
                continue;
            // Port COM3 of machine 12 becomes "COM3 (12)"; two machines on one unmapped port give
            // two entries.
            lines << QStringLiteral("%1 (%2)").arg(port, machines.value(MachineColumns::MachineId.name()).toString());
        }
    } catch (const std::exception&) {
        // a table that cannot be read names no line; the restore itself said what it brought
        lines.clear();
    }
    return lines;
}

QString RestoreLeavesOut(const QString& typeName, const QString& dataFolder, const platform::IniFile* settings)
{
    QStringList said;
    if (typeName == u"AllFiles")
        said << QStringLiteral("An \"All Files\" restore brings back no communications history and no pending "
                               "jobs.");
    // For other types the Machine table is not even opened.
    if (typeName == u"AllFiles" || typeName == u"Setup") {
        const QStringList unmapped = UnmappedRegisterLines(dataFolder, settings);
        if (!unmapped.isEmpty())
            said << QStringLiteral("No archive holds the program's settings: map each register line again in "
                                   "the \"%1\" section of the program INI: %2.")
                        .arg(QString::fromLatin1(platform::kSerialPortsSection), unmapped.join(QStringLiteral(", ")));
    }
    return said.join(QStringLiteral("\r\n"));
}

}  // namespace archive
