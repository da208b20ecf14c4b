#pragma once
// "Percent/SI/ExchangeRate/Tax" (4 Q X): the TEC 1595's rates in one record of 281 bytes,
// all unsigned packed BCD: the preset rates of the %+ and %- keys and of SI 1 and SI 2
// (percent, four decimals), five exchange rates (six decimals), four tax tables (two break
// pointers, dollar, cent and break amounts as whole numbers, a preset rate) and the 99 tax
// break-point amounts (cents, 0.00 to 99.99). The PC keeps one row; a value goes out as the
// nearest whole multiple of its scale (halves to even), and one its field cannot hold (a
// rate of 100, a negative amount, a break pointer of 2.5) is refused.
#include "protocols/tec/tecfaces.h"

class tEcrPrgTEC1595PercentRate final : public tEcrPrgTEC1595 {
public:
    static constexpr int kAmounts = 99;
    const FileSpec* Spec() const override;
    QByteArray CommandBytes() const override { return "4QX"; }
    // One row, every column 0.
    void FillDefaults(platform::Table& table) override;

protected:
    // A tax table's A break pointer: a whole number 0 to 99 (one BCD byte).
    std::optional<platform::NumberRule> RegisterRule(const FieldSpec& f) const override;
};
