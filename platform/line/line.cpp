/*
 * Holds the pieces lines share: display texts for formats and errors, a default that merely stores
 * the requested format, and a one-shot watch on an opening. The watch ties two signals to one
 * callback, and whichever fires first disconnects both. As open() may report its outcome before it
 * returns, the watch has to be set up before that call.
 */
#include "platform/line/line.h"

#include <array>
#include <memory>

namespace platform {

QString formatText(const LineFormat& format)
{
    // Indexed by the Parity value, so the order must stay None, Odd, Even.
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

void onNextOpening(Line& line, QObject* context, OpeningOutcome outcome)
{
    // Shared because the handlers are built before both connection handles exist.
    auto connections = std::make_shared<std::array<QMetaObject::Connection, 2>>();
    auto tell = [connections, outcome = std::move(outcome)](bool opened, const QString& reason) {
        // Disconnecting comes first, so an outcome that opens the line again is not told about
        // that opening.
        for (const QMetaObject::Connection& c : *connections)
            QObject::disconnect(c);
        outcome(opened, reason);
    };
    (*connections)[0] = QObject::connect(&line, &Line::opened, context, [tell] { tell(true, {}); });
    (*connections)[1] = QObject::connect(&line, &Line::openFailed, context,
                                         [tell](OpenFailure, const QString& reason) { tell(false, reason); });
}

} // namespace platform
