#pragma once
// The Casio family's traits: maker 4 on 8-bit lines without parity.
#include "engine/ecrfamily.h"

constexpr int kCasioMfg = 4;

class tCasioFamily final : public tEcrFamily {
public:
    int MakerCode() const override { return kCasioMfg; }
    QString MakerName() const override { return QStringLiteral("Casio"); }
    void AdjustLineFormat(platform::LineFormat& format) const override;
};

void RegisterCasioFamily();
