#pragma once
// The TEC 1595's installation, saved from the register and never sent:
//   "Terminal Connection" (4 Q S): its in-line network of up to 16 terminals (1 the master,
//     2 the backup, the others satellites), for each whether it is active, its register
//     number and its IP address, 8 bytes a terminal, the 16 in one reply block. The PC keeps
//     them in one row, T1Active ... T16IpAddress, and adds a role per terminal (T1Desc ...
//     T16Desc: 0 master, 1 backup, n satellite n), which a save gives back from the row it
//     replaces. A save also keeps the machine's number of satellites (active terminals 2 to
//     16) in step, once the row is stored. Sends offer the terminals it marks active.
//   "RAM Allocations" (4 ! J): the register's memory: system type, expansion memory, four
//     feature switches (floating cashiers with PLU inquiry send PLUs and cashiers to the
//     master alone) and, for seven memory areas, the records in use and the most it holds.
//
// Where the register's documents leave a choice: a terminal connection reply must hold the
// 16 terminals whole (the documents read 16 records whatever the block holds); one that
// holds fewer or more fails the save and changes nothing.
#include "protocols/tec/tecfaces.h"

class tEcrPrgTEC1595TermConnectTbl final : public tEcrPrgTEC1595 {
public:
    static constexpr int kTerminals = 16;
    static constexpr int kTerminalBytes = 8;

    const FileSpec* Spec() const override;
    QByteArray CommandBytes() const override { return "4QS"; }
    // The register's record is one terminal; the row holds all 16.
    int GetRecordSize() const override { return kTerminalBytes; }
    int GetRecordsPerBlock() const override { return kTerminals; }
    // The new row: terminal 1 active, the others not, no numbers or addresses.
    void FillDefaults(platform::Table& table) override;
    void DecodeBlock(platform::Table& dataSet, const QByteArray& block) override;
    // T1Desc ... T16Desc from the saved row where it holds one.
    void MergeSavedCopy(platform::Table& savedTable, platform::Table& table) override;
    // The satellite count of the machine, from the row just stored.
    void AfterPrgFlToTbl(tWorkFile& workFile) override;

    // "T<n>Active", "T<n>Desc" ...
    static QString TerminalColumn(int terminal, const char* what);

private:
    int m_satellites = -1;   // active terminals 2 to 16 of the reply decoded; -1: none
};

class tEcrPrgTEC1595RamAllocations final : public tEcrPrgTEC1595 {
public:
    const FileSpec* Spec() const override;
    QByteArray CommandBytes() const override { return "4!J"; }
    // The table stays empty until the register sends its allocation.
    void FillDefaults(platform::Table&) override {}
};
