#pragma once
// The Sam4s family's traits: maker 1 on 8-bit lines without parity, and the register range the
// report options allow, from the machine's "S Mode Option" table.
#include "engine/ecrfamily.h"

constexpr int kSam4sMfg = 1;

// "FirstREG" and "LastREG" of the first row of the machine's "S Mode Option" table (0
// counts as 1); 1 to 1 when it cannot be read.
RegisterBounds Sam4sRegisterBounds(const QString& machineId);

class tSam4sFamily final : public tEcrFamily {
public:
    int MakerCode() const override { return kSam4sMfg; }
    QString MakerName() const override { return QStringLiteral("Sam4s"); }
    void AdjustLineFormat(platform::LineFormat& format) const override;
    bool OwnsReport(const tEcrRpt& rpt) const override;
    std::optional<RegisterBounds> RegisterRange(const tEcrRpt& rpt) const override;
};

void RegisterSam4sFamily();
