#pragma once
// "PLU" (4 P 7): the register's item master, 53 bytes a PLU, 8 a block. The PC keeps more
// than the register: user groups with their texts, the sale state that the scheduled PLU
// sales put there before every send (a PLU on sale goes out at its sale price), change marks
// and stamps. A save keeps the user groups of every code the register still holds, and a
// save made while a sale runs does not turn the sale price into the regular one
// (engine/plusavedcopy.h).
//
// "PLU Changes Only" (4 Q N) is sent only, from the PLU table: the rows changed since the
// PLU file was last sent, each record one zero byte longer.
#include "protocols/tec/tecfaces.h"

#include "engine/plusavedcopy.h"

#include <memory>

class tEcrPrgTEC1595PLU : public tEcrPrgTEC1595 {
public:
    const FileSpec* Spec() const override;
    QByteArray CommandBytes() const override { return "4P7"; }
    // The PLU sale file ("tEcrPrgTEC1595PLUSale") once it is registered; nothing before.
    std::unique_ptr<tEcrPrg> CreateSalePrg() const override;
    // A new row: department 1, preset price on, everything else off or 0, stamped now.
    void FillDefaults(platform::Table& table) override;
    void DecodeBlock(platform::Table& dataSet, const QByteArray& block) override;
    // The groups came back while the rows were decoded; nothing is left to do here.
    void MergeSavedCopy(platform::Table& savedTable, platform::Table& table) override;
    // Also names the sale price of a row on sale that the register's price cannot hold.
    QString CheckRow(const RecordRow& row) const override;

protected:
    void ReceivedRow(RecordRow& row) override;
    // The price sent is SalePrice while OnSale, else Price1, cut to whole cents.
    RecordRow RegisterRow(const RecordRow& row) const override;

private:
    std::shared_ptr<const PluSavedCopy> m_saved;   // during a save
};

class tEcrPrgTEC1595PLUChangesOnly : public tEcrPrgTEC1595PLU {
public:
    const FileSpec* Spec() const override;
    QByteArray CommandBytes() const override { return "4QN"; }
    QString ParentClassName() const override { return QStringLiteral("tEcrPrgTEC1595PLU"); }
    PartialSend GetPartialSend() const override { return PartialSend::ChangesOnly; }
};
