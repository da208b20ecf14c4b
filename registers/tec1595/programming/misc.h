#pragma once
// The TEC 1595's one-record option files. The register keeps each setting group (date and
// time, age limits, the Canadian exempt tax, the drawer warning time, the EFT host, the
// endorsement lines, the listing capacities, the LAN sockets, the tare weights) as a file of
// one record; the PC keeps all of them in one row of one table, the miscellaneous table,
// which one screen edits. Each file still travels by itself under its own name and command
// and reads or writes only its own columns of that row: a receive edits the row (or makes it
// when the table is empty) and leaves every other file's columns as they were.
//
// tEcrPrgTEC1595Miscellaneous owns the table (its columns and its default row); it has no
// record and no command, so no job ever moves it. Each member names it as the class of the
// table it fills, so the member's table is "<program id>.tEcrPrgTEC1595Miscellaneous.dat".
#include "protocols/tec/tecfaces.h"

#include <optional>

class tEcrPrgTEC1595Miscellaneous : public tEcrPrgTEC1595 {
public:
    const FileSpec* Spec() const override;
    // The single row: today, the time now, the pay lines, the socket table, ages 18 and 21...
    void FillDefaults(platform::Table& table) override;
    // The row is edited in place, not replaced: what the other files brought stays.
    void PrgFlToTbl(tWorkFile& workFile, platform::Table& table) override;
    void DecodeBlock(platform::Table& dataSet, const QByteArray& block) override;
    // What any member file's record cannot hold of the row (the screen of the whole row asks
    // before a post, an import for every row), or nothing.
    QString CheckTableRow(const platform::Table& table) const override;
    // What a number typed into a column takes: the rule of the member file whose record holds it.
    std::optional<platform::NumberRule> TypedNumberRule(const QString& column) const override;

    // The member files' columns over the whole table: every column of the miscellaneous
    // table kept on the PC but those of `own`, which sit in the member's record, and the
    // record's bytes no column holds. The result lives as long as the program.
    static std::span<const FieldSpec> MemberFields(std::initializer_list<FieldSpec> own);
    static std::span<const IndexSpec> Indexes();

private:
    std::optional<RecordRow> m_kept;   // the row as it was before a receive
};

// One member: its declaration and its command.
class tEcrPrgTEC1595MiscMember : public tEcrPrgTEC1595Miscellaneous {
public:
    QString GetTargetClassName() const override { return QStringLiteral("tEcrPrgTEC1595Miscellaneous"); }
    // The defaults belong to the miscellaneous table.
    void FillDefaults(platform::Table&) override {}
    // Only what this file's record cannot hold.
    QString CheckTableRow(const platform::Table& table) const override { return tEcrPrgTEC1595::CheckTableRow(table); }
    std::optional<platform::NumberRule> TypedNumberRule(const QString& column) const override
    {
        return tEcrPrgTEC1595::TypedNumberRule(column);
    }
};

#define NORVA_TEC_MISC(Name, Command)                                      \
    class Name final : public tEcrPrgTEC1595MiscMember {                   \
    public:                                                                \
        const FileSpec* Spec() const override;                             \
        QByteArray CommandBytes() const override { return Command; }       \
    };
NORVA_TEC_MISC(tEcrPrgTEC1595AgeLimit, "4p<")
NORVA_TEC_MISC(tEcrPrgTEC1595CanadianExTax, "4PN")
NORVA_TEC_MISC(tEcrPrgTEC1595DrawerWarningTime, "4Q5")
NORVA_TEC_MISC(tEcrPrgTEC1595EndorsementMsg, "4Pr")
NORVA_TEC_MISC(tEcrPrgTEC1595ListingCap, "4Pk")
NORVA_TEC_MISC(tEcrPrgTEC1595LANSocket, "4PQ")
NORVA_TEC_MISC(tEcrPrgTEC1595TareGenWt, "4Pv")
#undef NORVA_TEC_MISC

// "EFT Information 1": the EFT host's timers, telephone number and our id there, the pay lines.
// The register dials the telephone number as it stands: digits, "W" (wait for the tone) and ";"
// or "," (a pause); any other character is refused before it reaches the register.
class tEcrPrgTEC1595EFTInfo final : public tEcrPrgTEC1595MiscMember {
public:
    const FileSpec* Spec() const override;
    QByteArray CommandBytes() const override { return "4QP"; }
    QString CheckRow(const RecordRow& row) const override;
};

// "Date/Time": with UseSysDate set the PC's clock at the moment of the send goes out instead
// of the row's Date and Time; era and weekday always come from the row.
class tEcrPrgTEC1595DateTime final : public tEcrPrgTEC1595MiscMember {
public:
    const FileSpec* Spec() const override;
    QByteArray CommandBytes() const override { return "4P0"; }

protected:
    RecordRow RegisterRow(const RecordRow& row) const override;
};
