/*
 * Connects the register model to a simulator link: incoming bytes go into the register, and its
 * replies go back at once or, when held back, from a timer on the link's clock. The register is
 * made at the first connection and kept, while the link pointer and the timers last for one
 * connection only.
 */
#include "tools/simulator/tecdialect.h"

#include "tools/simulator/link.h"

namespace sim {

void TecDialect::begin(Link& link)
{
    m_link = &link;
    if (!m_register)   // the store outlives a connection: a save after a send finds what was sent
        m_register = std::make_unique<TecRegister>(link.fixture());
    // The register outlives the link, so the callback checks the pointer before it asks for a
    // refusal.
    m_register->setRefusals([this] { return m_link && m_link->takeNak(); });
    m_register->setOwnCounter(m_ownCounter);
    m_register->setConsolidationAsReport(m_consolidationAsReport);
    platform::PacketSpec bytes;   // every byte; the register frames messages by their length
    bytes.size = 1;
    bytes.autoEnable = true;
    link.reader().add(bytes, [this](const QByteArray& b) {
        for (const QByteArray& reply : m_register->take(b))
            m_link->send(reply);
        sendLate();
    });
}

QString TecDialect::setOption(const QString& option, const QString& value)
{
    if (option == QLatin1String("counter") && (value == QLatin1String("own") || value == QLatin1String("echo")))
        m_ownCounter = value == QLatin1String("own");
    else if (option == QLatin1String("consolidation") && (value == QLatin1String("report") || value == QLatin1String("own")))
        m_consolidationAsReport = value == QLatin1String("report");
    else
        return QStringLiteral("no tec option \"%1\" of value \"%2\" (counter=own|echo, consolidation=report|own)")
            .arg(option, value);
    // Options set before the first connection wait in the fields until begin() passes them on;
    // later ones reach the running register here.
    if (m_register) {
        m_register->setOwnCounter(m_ownCounter);
        m_register->setConsolidationAsReport(m_consolidationAsReport);
    }
    return {};
}

void TecDialect::sendLate()
{
    for (const auto& [ticks, reply] : m_register->takeLate()) {
        auto timer = std::make_unique<platform::TickTimer>(m_link->clock());
        // The timer is also the connection's context, so clearing m_late in end() cancels answers
        // still pending.
        QObject::connect(timer.get(), &platform::TickTimer::timeout, timer.get(), [this, bytes = reply] {
            if (m_link)
                m_link->send(bytes);
        });
        timer->start(ticks);
        m_late.push_back(std::move(timer));
    }
}

void TecDialect::end()
{
    m_link = nullptr;
    m_late.clear();
}

}  // namespace sim
