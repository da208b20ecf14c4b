#pragma once
// "Inline Preset" (register file 240, a RAM file) of the Sharp 600 and 700: the register's
// place in an in-line system, saved from the register only (never sent) into one main row
// and a table of its satellites ("<program>.<class>Satellites.dat"). One record of 1029
// bytes:
//
//   byte 0     the first three bytes of the register's IP address
//   3, 4, 5    its own, the master's and the backup master's terminal numbers
//   6          bit 0 retry (1 disabled), 1 lookup first (1 master), 2 and 3 the positive and
//              negative number systems (1 centralized)
//   8 + 3(n-1) satellite n's register number, 6 BCD digits (n = 1 to 254)
//   770 + n-1  satellite n's terminal number
//   1024       bit 0 the execution-end flag; 1025 the four bytes of the IP mask
//
// Over TCP/IP the record is the first data block; over serial lines it comes in three data
// blocks of 990 characters each (from character 12 of the block as received). An address or
// mask is kept as its bytes' three-digit groups run together (192.168.1 is 192168001). A
// satellite whose register and terminal numbers are both 0 is not kept. A save whose record
// is short or never completes fails and changes neither table. A save keeps the machine's
// number of satellites (those but the master) equal to the list.
#include "registers/sharp600/programming/tecrprgsharp600.h"
#include "engine/machinesatellites.h"

class tEcrPrgSharp600InlinePreset : public tEcrPrgSharp600 {
public:
    static constexpr int kSatellites = 254;
    static constexpr int kRecordBytes = 1029;
    static constexpr int kAsciiBlockShare = 990;

    const FileSpec* Spec() const override;
    void FillDefaults(platform::Table&) override {}
    void CreateEmptyRecords(platform::Table&) override {}
    void DecodeBlock(platform::Table& dataSet, const QByteArray& block) override;
    void EndDecode(platform::Table& dataSet) override;
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;

    FieldDefs GetDetailFieldDefs() const override;
    IndexDefs GetDetailIndexDefs() const override;
    QString GetDetailTableName() override;

    // The satellites the last decoded record holds: satellite, register and terminal number.
    struct Satellite {
        int number;
        int registerNumber;
        int terminalNumber;
    };
    const QList<Satellite>& Satellites() const { return m_satellites; }

private:
    QByteArray m_record;          // the record as it comes together (ASCII: its characters)
    int m_blocksIn = 0;
    bool m_decoded = false;
    QList<Satellite> m_satellites;
};

class tEcrPrgSharp700InlinePreset : public tEcrPrgSharp600InlinePreset {
public:
    const FileSpec* Spec() const override;
    int Model() const override { return 3; }
};

// The satellites of `satellites` (open) but the master (the row whose terminal number is
// `masterTerminal`).
int CountInlineSatellites(platform::Table& satellites, int masterTerminal);

void RegisterSharp600InlinePresetClasses();
