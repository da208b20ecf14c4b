#include "platform/line/line.h"

namespace platform {

QString formatText(const LineFormat& format)
{
    static constexpr char parityLetters[] = {'N', 'O', 'E'};
    return QStringLiteral("%1 %2%3%4")
        .arg(format.baud)
        .arg(format.dataBits)
        .arg(QLatin1Char(parityLetters[static_cast<int>(format.parity)]))
        .arg(format.stopBits);
}

QString lineErrorText(LineError error)
{
    switch (error) {
    case LineError::Break: return QStringLiteral("Break");
    case LineError::BufferOverrun: return QStringLiteral("Buffer overrun");
    case LineError::UartOverrun: return QStringLiteral("UART overrun");
    case LineError::Parity: return QStringLiteral("parity");
    case LineError::Framing: return QStringLiteral("framing");
    case LineError::Cts: return QStringLiteral("CTS");
    case LineError::Dsr: return QStringLiteral("DSR");
    case LineError::Rlsd: return QStringLiteral("RLSD");
    case LineError::XmitQueueFull: return QStringLiteral("Xmit Queue full");
    case LineError::Undefined: break;
    }
    return QStringLiteral("Undefined");
}

bool Line::setFormat(const LineFormat& format)
{
    m_format = format;
    return true;
}

} // namespace platform
