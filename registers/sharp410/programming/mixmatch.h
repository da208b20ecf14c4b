#pragma once
// "Mix And Match" (file 21): the register's ten mix-and-match tables, each the number of
// items bought together that make a match and the amount the sale is adjusted by then. The
// record size is the sum of the header's field groups, as for the PLU file. The table always
// holds the ten tables by number (made at once when empty, never per row, never more); the
// description of each is the PC's own and survives a save.
#include "registers/sharp410/programming/tecrprgsharp410.h"

class tEcrPrgSharp410MixMatch : public tEcrPrgSharp410 {
public:
    static constexpr int kTables = 10;

    const FileSpec* Spec() const override;
    int GetRecordSize() const override;
    void FillDefaults(platform::Table& table) override;
    QString CheckRow(const RecordRow& row) const override;
    // Also refuses an eleventh row (an import adding to a full table).
    QString CheckTableRow(const platform::Table& table) const override;

protected:
    std::span<const qint16> Sections() const override;
    // The table number lies in 1 to 10.
    std::optional<std::pair<qint64, qint64>> ColumnRange(QLatin1String column) const override;
};

class tEcrPrgSharp420MixMatch : public tEcrPrgSharp410MixMatch {
public:
    const FileSpec* Spec() const override;
};

// "PBLU Code Format" (RAM file 233): the range of PBLU codes the register hands out and the
// code it is at; one row (the register's file holds one record).
class tEcrPrgSharp410PBLU : public tEcrPrgSharp410 {
public:
    const FileSpec* Spec() const override;
    void FillDefaults(platform::Table& table) override;
    int MaxRows() const override { return 1; }
};

class tEcrPrgSharp420PBLU : public tEcrPrgSharp410PBLU {
public:
    const FileSpec* Spec() const override;
};

void RegisterSharp410MixMatchClasses();
