#pragma once
// The TEC family's traits: maker 3; sends of its files go to the chosen terminals of a
// networked system (PLU and cashier files to terminal 1 alone where the RAM allocation has
// floating cashiers with PLU inquiry); its IRC reports offer the terminals the machine's
// "Terminal Connection" table marks active.
#include "engine/ecrfamily.h"

constexpr int kTecMfg = 3;

// Whether terminal n (index n - 1) is active: "T<n>Active" of the machine's "Terminal
// Connection" table. When it cannot be read only terminal 1 counts as active.
std::array<bool, 16> TecActiveTerminals(const QString& machineId);

class tTecFamily final : public tEcrFamily {
public:
    int MakerCode() const override { return kTecMfg; }
    QString MakerName() const override { return QStringLiteral("TEC"); }
    bool SendsToTerminals(const tEcrPrg& prg) const override;
    bool FirstTerminalOnly(tCommMachine& machine, const tEcrPrg& prg, bool asked) const override;
    std::optional<TerminalTable> ReadTerminals(const tMachineContext& machine) const override;
    bool OwnsReport(const tEcrRpt& rpt) const override;
    std::optional<RptRegisterList> RegisterList(const tEcrRpt& rpt, const QList<bool>& stored) const override;
    std::optional<std::array<bool, 16>> ActiveTerminals(const tEcrRpt& rpt) const override;
    bool NeedsRegister(bool irc) const override { return irc; }
};

void RegisterTecFamily();
