#pragma once
// The TEC 1595's numbered lists of texts: group names (4 P 4), major group names (4 P 3),
// PLU group names (4 P x), the store message lines (4 P F) and the salesperson table (4 P p,
// a code and a name). An entry's number is its place in the file: the k-th record received
// is entry k, and a send writes each row at its own entry, a blank record where no row
// holds one, so deleting group 5 leaves group 6 where it was. A number past the register's
// list is refused.
#include "protocols/tec/tecfaces.h"

// One list file: its declaration, command, records in a sent block (the first and the
// others), entries and the default text of entry n (a printf pattern; nullptr: empty).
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
    const FileSpec* Spec() const override { return &List().file; }
    QByteArray CommandBytes() const override { return List().command; }
    int RecordsInSentBlock(int blockNo) const override;
    // The whole default list, left on its first row.
    void InsertDefaults(platform::Table& table) override;

protected:
    virtual const TecListFile& List() const = 0;
    const char* PositionColumn() const override { return "Number"; }
    int ListLength() const override { return List().entries; }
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
