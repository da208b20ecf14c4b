#pragma once
// "Department" (file 1) and "Department Group" (file 163) of the Sharp 600 and 700.
//
// A department record is 19 fixed bytes (number, entry and type bits, tare and scale, tax
// flags and sign, HALO and LALO, server group, group, kitchen printers, group discounts, age
// limit, key data, the price in three BCD bytes at 16) and the name, as wide as the register
// allocates field 4; the table keeps 16 characters. An allocation whose other fields do not
// make the 19 bytes fails the send or save, naming the sizes. A save over serial lines stamps
// every department as changed a minute before it (so a changes-only send after it sends
// nothing until a department is edited); one over TCP/IP leaves the stamps empty.
//
// "Department Append" and "Department Changes Only" send the Department table, whole or only
// the departments changed since "Department" was last sent. An append leaves the last-sent
// stamp of "Department" alone; a changes-only send moves it on.
//
// A group record is its number (1 to 9) and a name of 8 bytes; a new table holds the nine
// groups "DPT GR-1" to "DPT GR-9".
#include "registers/sharp600/programming/tecrprgsharp600.h"

class tEcrPrgSharp600Dept : public tEcrPrgSharp600 {
public:
    static constexpr int kFixedBytes = 19;
    static constexpr int kNameField = 4;

    const FileSpec* Spec() const override;
    QString GetFileCodeText() const override { return QStringLiteral("4100"); }
    int RecordBytes() const override;
    QString CheckFieldSizes(bool received) const override;
    // HALO and LALO up to 97, groups, server groups and kitchen printers up to 9.
    std::span<const NumberLimit> NumberLimits() const override;
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;
    void EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex) override;
    // The new row: "Dept ", price 0, open amount entry, HALO 17, everything else 0 or off.
    void FillDefaults(platform::Table& table) override;
};

class tEcrPrgSharp700Dept : public tEcrPrgSharp600Dept {
public:
    const FileSpec* Spec() const override;
    int Model() const override { return 3; }
};

// The variants sent in part: each names the department class whose table it sends.
#define NORVA_SHARP600_DEPT_VARIANT(Name, Parent, Kind, StampsParent)                         \
    class Name : public Parent {                                                             \
    public:                                                                                  \
        const FileSpec* Spec() const override;                                               \
        QString ParentClassName() const override { return QStringLiteral(#Parent); }         \
        PartialSend GetPartialSend() const override { return PartialSend::Kind; }            \
        bool StampsParentWhenSent() const override { return StampsParent; }                  \
        QString GetFileCodeText() const override { return QStringLiteral("5100"); }          \
    };
NORVA_SHARP600_DEPT_VARIANT(tEcrPrgSharp600DeptAppend, tEcrPrgSharp600Dept, Append, false)
NORVA_SHARP600_DEPT_VARIANT(tEcrPrgSharp600DeptChangesOnly, tEcrPrgSharp600Dept, ChangesOnly, true)
NORVA_SHARP600_DEPT_VARIANT(tEcrPrgSharp700DeptAppend, tEcrPrgSharp700Dept, Append, false)
NORVA_SHARP600_DEPT_VARIANT(tEcrPrgSharp700DeptChangesOnly, tEcrPrgSharp700Dept, ChangesOnly, true)
#undef NORVA_SHARP600_DEPT_VARIANT

class tEcrPrgSharp600DeptGroup : public tEcrPrgSharp600 {
public:
    static constexpr int kGroups = 9;

    const FileSpec* Spec() const override;
    // Also: a row with no group number.
    QString CheckRow(const RecordRow& row) const override;
    // Group numbers 1 to 9.
    std::span<const NumberLimit> NumberLimits() const override;
    // "DPT GR-1" to "DPT GR-9", when the table is empty.
    void FillDefaults(platform::Table& table) override;
};

class tEcrPrgSharp700DeptGroup : public tEcrPrgSharp600DeptGroup {
public:
    const FileSpec* Spec() const override;
    int Model() const override { return 3; }
};

void RegisterSharp600DeptClasses();
