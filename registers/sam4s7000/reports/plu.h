#pragma once
// "PLU" and "PLU by Group" (both the register's report file 194) and "PLU Stock" (file 211).
// Their records follow the report's flags, the header byte of the read: bit 1, the record
// carries the PLU's 16-character description (D = 16, else 0); bit 0, it carries one count
// and amount pair for each of the levels that bits 4 to 7 count (L), else one pair.
//   PLU, PLU by Group   code (7 BCD) [description] promo (CW) waste (CW) L x (count CW, amount TW)
//   PLU Stock           code (7 BCD) [description] stock count (CW)
// All numbers but the code in hundredths. A PLU record gives one row a level, promo and
// waste on level 1 only; a record whose flags count no levels still gives its level 1 row
// (promo and waste, no sales) rather than losing them. Without a description in the record
// it is the PLU file's; "Undefined" for a PLU the file lacks or a blank one. PLU by Group
// adds the PLU's first group (Group1 of the PLU file, 0 for a PLU the file lacks).
// Printing links a third table in: a consolidated PLU poll the PLU file of the poll's machine
// by PLUCode (its rows then print the machine's names), PLU by Group always that machine's
// Group file by Number.
// The last row of a PLU record goes through the walk (refused, to the ".err" file); the
// rows before it are posted as they are read, and the stock report keeps no ".err" file:
// a row refused there fails the poll with nothing kept.
#include "registers/sam4s7000/reports/prglookup.h"
#include "registers/sam4s7000/reports/tecrrptsam4s7000.h"

class tEcrRptSam4s7000PLU : public tEcrRptSam4s7000 {
public:
    static constexpr int kCodeBytes = 7;
    static constexpr int kDescriptionBytes = 16;

    const ReportSpec* Spec() const override;
    int GetRecordSize() const override;
    void OpenLookupTables() override;
    void ParseRecord(platform::Table& table, const QByteArray& data, int index, int& offset) override;
    std::unique_ptr<tEcrPrg> CreateProgramObject() const override;
    std::optional<PrintLookup> GetPrintLookup(const PollContext& poll) const override;

    // What the report's flags make of a record.
    int DescriptionBytes() const { return SamRptHeaderByte & 0x02 ? kDescriptionBytes : 0; }
    int Levels() const { return SamRptHeaderByte & 0x01 ? SamRptHeaderByte >> 4 : 1; }

protected:
    // The record's code and description at `offset`, which moves past them.
    QString readDescription(const QByteArray& data, qint64 code, int& offset) const;
    virtual void setGroup(platform::Table&, qint64) {}
    std::optional<PrintLookup> linkedTable(const PollContext& poll, const QString& field) const;

    Sam4sPrgLookup m_plus{"PLU", "tEcrPrgSam4s7000PLU", {QStringLiteral("Description"), QStringLiteral("Group1")}, "PLUCode"};
};

class tEcrRptSam4s7000PLUByGroup : public tEcrRptSam4s7000PLU {
public:
    const ReportSpec* Spec() const override;
    std::unique_ptr<tEcrPrg> CreateProgramObject() const override;
    std::optional<PrintLookup> GetPrintLookup(const PollContext& poll) const override;

protected:
    void setGroup(platform::Table& table, qint64 code) override;
};

class tEcrRptSam4s7000PLUStock : public tEcrRptSam4s7000PLU {
public:
    const ReportSpec* Spec() const override;
    int GetRecordSize() const override;
    void ProcessBlock(platform::Table& table, const QByteArray& block) override;
    void ParseRecord(platform::Table& table, const QByteArray& data, int index, int& offset) override;
    std::unique_ptr<tEcrPrg> CreateProgramObject() const override { return nullptr; }
    std::optional<PrintLookup> GetPrintLookup(const PollContext&) const override { return std::nullopt; }
};
