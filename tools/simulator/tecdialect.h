#pragma once
// "tec": the simulator's TEC 1595 over localhost TCP (tecregister.h answers).
#include "tools/simulator/tecregister.h"
#include "tools/simulator/dialect.h"

#include <memory>

namespace sim {

class TecDialect : public Dialect {
public:
    QString name() const override { return QStringLiteral("tec"); }
    void begin(Link& link) override;
    void end() override;
    TecRegister* tecRegister() { return m_register.get(); }

private:
    Link* m_link = nullptr;
    std::unique_ptr<TecRegister> m_register;
};

}  // namespace sim
