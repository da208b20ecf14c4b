#pragma once
// "Tax Table" (RAM file 215): the register's four taxes, one 178-character record each. A
// tax is inhibited, a percentage rate, or a break table: the sale amounts at which the tax
// rises by a cent. The PC keeps the breaks as absolute amounts; the register keeps the steps
// between them, two digits each (type 2, steps below a dollar) or four (type 3), the first
// place after the last break marked FF / FFFF.
#include "registers/sharp/sharptaxbreaks.h"
#include "registers/sharp410/programming/tecrprgsharp410.h"

class tEcrPrgSharp410TaxTable : public tEcrPrgSharp410 {
public:
    static constexpr int kTaxes = sharp::taxbreaks::kTaxes;
    static constexpr int kBreaks = sharp::taxbreaks::kBreaks;          // type 2 (type 3 uses the first 36)
    static constexpr int kBreaksType3 = sharp::taxbreaks::kBreaksType3;
    using Type = sharp::taxbreaks::Type;
    static constexpr Type Inhibit = sharp::taxbreaks::Inhibit, Rate = sharp::taxbreaks::Rate,
                          SmallSteps = sharp::taxbreaks::SmallSteps, LargeSteps = sharp::taxbreaks::LargeSteps;

    static QString BreakColumn(int n) { return sharp::taxbreaks::BreakColumn(n); }

    const FileSpec* Spec() const override;
    // The four taxes, inhibited, when the table is empty.
    void FillDefaults(platform::Table& table) override;
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;
    void EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex) override;
    // Also: a number outside 1 to 4, a type outside 0 to 3, a break table without a cycle,
    // breaks that do not rise in steps the register's fields hold or that follow an empty one.
    QString CheckRow(const RecordRow& row) const override;
    int MaxRows() const override { return kTaxes; }

protected:
    // The number lies in 1 to 4, the type in 0 to 3.
    std::optional<std::pair<qint64, qint64>> ColumnRange(QLatin1String column) const override;
};

class tEcrPrgSharp420TaxTable : public tEcrPrgSharp410TaxTable {
public:
    const FileSpec* Spec() const override;
};
