#pragma once
// The Casio brand: a Casio register of no particular model. It names the brand's models and
// creates the brand's protocol module; the model classes derive from it. Of the two Casio
// modules only the Casio 8500's is built, so the brand creates that one: a machine of the
// brand talks to its register as a Casio 8500 until the Casio 6500 module exists, which
// then becomes the brand's and the Casio 8500 model keeps its own.
#include "engine/ecr.h"

class tEcrCasio : public tEcr {
public:
    explicit tEcrCasio(int romVersion = 0) : tEcr(romVersion) {}
    QString ClassName() const override { return QStringLiteral("tEcrCasio"); }
    // The Casio 8500 module (serial only: `useTcpIp` is ignored).
    TdmCommBase* CreateCommModule(QObject* owner, bool useTcpIp) override;
    int ModelCount() const override { return 2; }
    QString ModelName(int index) const override;   // 0 "TK 6500", 1 "TE 8500", else "Unknown"
};
