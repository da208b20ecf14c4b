#pragma once
// The Casio brand: a Casio register of no particular model. It names the brand's models and
// creates the brand's protocol module, the Casio 6500's; the Casio 8500 model creates its own.
#include "engine/ecr.h"

class tEcrCasio : public tEcr {
public:
    explicit tEcrCasio(int romVersion = 0) : tEcr(romVersion) {}
    QString ClassName() const override { return QStringLiteral("tEcrCasio"); }
    // The Casio 6500 module (serial only: `useTcpIp` is ignored).
    TdmCommBase* CreateCommModule(QObject* owner, bool useTcpIp) override;
    int ModelCount() const override { return 2; }
    QString ModelName(int index) const override;   // 0 "TK 6500", 1 "TE 8500", else "Unknown"
};
