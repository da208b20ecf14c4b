#pragma once
// The Sharp family's traits: maker 2 on 7-bit lines with odd parity; the counter files a poll
// saves around it (the current Z counters before a Z poll, the grand totals with the
// transaction reports); and the 600/700 reports' print order, retrieve choices and in-line
// "Register(s) to Poll" list on the report options screen.
#include "engine/ecrfamily.h"

constexpr int kSharpMfg = 2;

// The programming class "tEcrPrgSharp<model><file>" of model 0 to 3 (410, 420, 600, 700);
// empty for any other model.
QString SharpPrgClass(int model, const char* file);

class tSharpFamily final : public tEcrFamily {
public:
    int MakerCode() const override { return kSharpMfg; }
    QString MakerName() const override { return QStringLiteral("Sharp"); }
    void AdjustLineFormat(platform::LineFormat& format) const override;
    QStringList SavesBeforePoll(tCommMachine& machine, const tEcrRpt& rpt) const override;
    QStringList SavesAfterPoll(tCommMachine& machine, const tEcrRpt& rpt) const override;
    bool OwnsReport(const tEcrRpt& rpt) const override;
    void AdjustOptionChoices(RptOptChoices& choices, quint32 mask) const override;
    std::optional<RptRegisterList> RegisterList(const tEcrRpt& rpt, const QList<bool>& stored) const override;
    void ApplySelectionRule(QList<bool>& checks, int clicked) const override;
    bool NeedsRegister(bool) const override { return true; }
};

void RegisterSharpFamily();
