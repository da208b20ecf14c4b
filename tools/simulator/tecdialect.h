#pragma once
// "tec": the simulator's TEC 1595 over localhost TCP (tecregister.h answers).
#include "tools/simulator/tecregister.h"
#include "tools/simulator/dialect.h"

#include "platform/line/ticktimer.h"

#include <memory>
#include <vector>

namespace sim {

class TecDialect : public Dialect {
public:
    QString name() const override { return QStringLiteral("tec"); }
    void begin(Link& link) override;
    void end() override;
    // counter=own|echo (the register numbers its replies itself, or echoes the message's
    // counter); consolidation=report|own (the consolidated reading under the report
    // request's command bytes, or the consolidation request's).
    QString setOption(const QString& option, const QString& value) override;
    TecRegister* tecRegister() { return m_register.get(); }

private:
    // Sends the answers the register held back, each when it is due.
    void sendLate();

    Link* m_link = nullptr;
    std::unique_ptr<TecRegister> m_register;
    bool m_ownCounter = false;
    bool m_consolidationAsReport = false;
    std::vector<std::unique_ptr<platform::TickTimer>> m_late;   // one per answer on its way
};

}  // namespace sim
