#pragma once
// The register's place in its in-store network:
//   "S Mode Option" (file 15)        one 60-byte record: decimal position, store number, the
//                                    register range of the network (the "IRC", first and last
//                                    register), retries, the registers that keep time-clock,
//                                    check and order data, and the report and system passwords
//   "Terminal Connection"            kept on the PC only, never sent or saved: one row of up to
//                                    32 terminals of that network, each active or not with its
//                                    register number
//
// A save of the S Mode Option brings the machine's number of satellites (last - first
// register) and the terminal table in line with the range it brought, once the row is stored:
// terminals 1 to n active and numbered from the first register, those after them switched off
// (an active terminal past the register's range would count as a satellite it does not have)
// with their register numbers kept.
// A range of more than 32 registers is stored as the first 32, the table's room, and the save
// says so. A last register below the first is stored as the register holds it but changes
// neither the machine nor the table (it would give a negative count), and the save says so;
// the screens and a send refuse such a range. The passwords reach the register in clear, as
// they must; the PC keeps them out of traces and exports.
#include "registers/sam4s7000/programming/onerecordfile.h"

class tEcrPrgSam4s7000SModeOption : public tEcrPrgSam4s7000OneRecord {
public:
    static constexpr int kTerminals = 32;

    const FileSpec* Spec() const override;
    // The record, Number 1, and the range kept for the machine and the terminal table.
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;
    // A last register below the first fails the send, as the screens refuse to post it.
    void EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex) override;
    // What the record cannot hold, and a last register below the first.
    QString CheckRow(const RecordRow& row) const override;
    // The machine's satellites and the terminal table, from the row just stored.
    void AfterPrgFlToTbl(tWorkFile& workFile) override;

protected:
    std::span<const Default> Defaults() const override;

private:
    // Writes the range into the machine's terminal table: terminals 1 to last - first + 1
    // active and numbered from `first`, the others off, their numbers kept.
    void fillTerminals(int first, int last);

    int m_first = -1;   // the range of the record decoded; -1: none
    int m_last = -1;
};

class tEcrPrgSam4s7000TermConnectTbl : public tEcrPrgSam4s7000 {
public:
    static constexpr int kTerminals = tEcrPrgSam4s7000SModeOption::kTerminals;

    const FileSpec* Spec() const override;
    // The row being inserted: terminal 1 active, 2 to 16 not, no register numbers; 17 to 32
    // left empty.
    void FillDefaults(platform::Table& table) override;

    // "T<n>Active", "T<n>RegNumber".
    static QString ActiveColumn(int terminal);
    static QString NumberColumn(int terminal);
};
