#pragma once
// The Casio brand: a Casio register of no particular model. It names the brand's models;
// the model classes derive from it. No Casio protocol module exists yet, so it creates none.
#include "engine/ecr.h"

class tEcrCasio : public tEcr {
public:
    explicit tEcrCasio(int romVersion = 0) : tEcr(romVersion) {}
    QString ClassName() const override { return QStringLiteral("tEcrCasio"); }
    int ModelCount() const override { return 2; }
    QString ModelName(int index) const override;   // 0 "TK 6500", 1 "TE 8500", else "Unknown"
};
