#pragma once
// What the Casio 6500 file tests check of every file: its names, numbers and sizes, and the
// values its record cannot hold refused, naming the column.
#include "registers/casio6500/programming/tecrprgcasio6500.h"

#include "engine/testing/recordgolden.h"

namespace casio6500test {

struct FileFacts {
    tEcrPrg& prg;
    const char* name;
    int number, file, size, perBlock, fields;
    int capabilities = 4;
};

inline void ExpectFileFacts(std::initializer_list<FileFacts> files)
{
    for (const FileFacts& c : files) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.prg.GetPrgName(), c.name);
        EXPECT_EQ(c.prg.GetPrgNumber(), c.number);
        EXPECT_EQ(c.prg.GetFileNumber(), c.file);
        EXPECT_EQ(c.prg.GetRecordSize(), c.size);
        EXPECT_EQ(c.prg.GetRecordsPerBlock(), c.perBlock);
        EXPECT_EQ(c.prg.GetCapabilities(), c.capabilities);
        EXPECT_EQ(int(c.prg.GetFieldDefs().size()), c.fields);
        EXPECT_NO_THROW(c.prg.CheckSpec());
    }
}

// A row of `prg` holding `row` only, which its record cannot hold: the reason names `column`.
struct Refusal {
    tEcrPrgCasio6500& prg;
    const char* column;
    ColumnValues row;
};

inline void ExpectRefusedByName(std::initializer_list<Refusal> refused)
{
    for (const Refusal& r : refused) {
        const QString why = r.prg.CheckRow(RowOf(r.prg.NewRow(), r.row));
        EXPECT_TRUE(why.contains(QLatin1String(r.column))) << r.column << ": " << why.toStdString();
    }
}

// The notes of `prg`'s last receive begin with `note`; with nullptr it has none.
inline void ExpectReceiveNote(const tEcrPrg& prg, const char* note)
{
    const QString notes = prg.ReceiveNotes.join(QLatin1Char('\n'));
    if (note)
        EXPECT_TRUE(notes.startsWith(QLatin1String(note))) << notes.toStdString();
    else
        EXPECT_EQ(notes, QString());
}

}  // namespace casio6500test
