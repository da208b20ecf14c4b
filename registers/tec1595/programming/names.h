#pragma once
// The TEC 1595's numbered lists of texts: group names (4 P 4), major group names (4 P 3),
// PLU group names (4 P x), the store message lines (4 P F) and the salesperson table (4 P p,
// a code and a name). An entry's number is its place in the file: the k-th record received
// is entry k, and a send writes each row at its own entry, a blank record where no row
// holds one, so deleting group 5 leaves group 6 where it was. The default lists are shorter
// than what the register holds (it sent 40 group names where the defaults are 30), and what
// a save received always goes back: only a number the register cannot hold is refused. The
// register's other records name these entries with two digits (a PLU's group, a
// department's groups, a salesperson's code), so a list holds entries 1 to 99.
#include "protocols/tec/tecfaces.h"

namespace tec1595 {
// The record of a list of texts: the entry's number (its place) and the text, as wide as the
// record; found by the text too.
inline constexpr FieldSpec kText12Fields[] = {field::PcOnly("Number", FieldType::Integer), field::Text("Description", 0, 12)};
inline constexpr FieldSpec kText16Fields[] = {field::PcOnly("Number", FieldType::Integer), field::Text("Description", 0, 16)};
inline constexpr FieldSpec kText32Fields[] = {field::PcOnly("Number", FieldType::Integer), field::Text("Description", 0, 32)};
inline constexpr IndexSpec kTextListIndexes[] = {
    {"", "Number", IndexOption::Primary},
    {"Description", "Description", IndexOptions(IndexOption::Descending) | IndexOption::CaseInsensitive},
};
}  // namespace tec1595

// One list file: its declaration, command, records in a sent block (the first and the
// others), default entries and the default text of entry n (a printf pattern; nullptr:
// empty).
struct TecListFile {
    FileSpec file;
    const char* command;
    int firstSent;
    int laterSent;
    int entries;
    const char* textColumn;
    const char* defaultText;
};

class tEcrPrgTEC1595ListFile : public tEcrPrgTEC1595 {
public:
    static constexpr int kMostEntries = 99;   // what the register's list holds

    const FileSpec* Spec() const override { return &List().file; }
    QByteArray CommandBytes() const override { return List().command; }
    int RecordsInSentBlock(int blockNo) const override;
    // The whole default list, left on its first row.
    void FillDefaults(platform::Table& table) override;

protected:
    virtual const TecListFile& List() const = 0;
    const char* PositionColumn() const override { return "Number"; }
    int ListLength() const override { return kMostEntries; }
};

#define NORVA_TEC_LIST(Name)                                       \
    class Name final : public tEcrPrgTEC1595ListFile {             \
    protected:                                                     \
        const TecListFile& List() const override;                  \
    };
NORVA_TEC_LIST(tEcrPrgTEC1595Group)
NORVA_TEC_LIST(tEcrPrgTEC1595MajorGroupName)
NORVA_TEC_LIST(tEcrPrgTEC1595PLUGroupName)
NORVA_TEC_LIST(tEcrPrgTEC1595StoreMsg)
NORVA_TEC_LIST(tEcrPrgTEC1595Salesperson)
#undef NORVA_TEC_LIST
