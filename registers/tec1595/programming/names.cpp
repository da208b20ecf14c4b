/*
 * Declares five numbered text lists and the code they share. Each class only returns its
 * declaration from List(); the base class reads block sizes, the number of entries and the default
 * texts from there, so a list is changed in its declaration and not in the methods.
 */
#include "registers/tec1595/programming/names.h"

#include "platform/table/table.h"

namespace {

using tec1595::kText12Fields;
using tec1595::kText16Fields;
using tec1595::kText32Fields;
using tec1595::kTextListIndexes;

// The entry number is kept on the PC only. The record's 13 bytes are the code at 0 and the name at
// 1 to 12.
constexpr FieldSpec kSalespersonFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Number("SalesPersonCode", 0, 1).as(FieldType::Float),
    field::Text("Name", 1, 12),
};

constexpr IndexSpec kSalespersonIndexes[] = {{"", "Number;SalesPersonCode", IndexOption::Primary}};

const TecListFile kGroup{{.className = "tEcrPrgTEC1595Group", .prgName = "Group Name",
                          .layout = {kText12Fields, kTextListIndexes, 12}, .recordsPerBlock = 39,
                          .defaultsPerRecord = false},
                         "4P4", 39, 39, 30, "Description", "~G~P%02d"};
const TecListFile kMajorGroup{{.className = "tEcrPrgTEC1595MajorGroupName", .prgName = "Major Group Name",
                               .layout = {kText12Fields, kTextListIndexes, 12}, .recordsPerBlock = 39,
                               .defaultsPerRecord = false},
                              "4P3", 39, 39, 10, "Description", "~M~G~P%02d"};
// The first block sent takes one record fewer than the later ones: 28, then 29.
const TecListFile kPluGroup{{.className = "tEcrPrgTEC1595PLUGroupName", .prgName = "PLU Group Name",
                             .layout = {kText16Fields, kTextListIndexes, 16}, .recordsPerBlock = 29, .group = "PLU",
                             .defaultsPerRecord = false},
                            "4Px", 28, 29, 99, "Description", "PLU GP%02d"};
// No default text is given, so the seven rows start out empty.
const TecListFile kStoreMsg{{.className = "tEcrPrgTEC1595StoreMsg", .prgName = "Store/Commercial Message",
                             .layout = {kText32Fields, kTextListIndexes, 32}, .recordsPerBlock = 7,
                             .defaultsPerRecord = false},
                            "4PF", 6, 7, 7, "Description", nullptr};
// Blocks are sent with 34 records though recordsPerBlock is 36; the two counts are separate and
// should not be merged.
const TecListFile kSalesperson{{.className = "tEcrPrgTEC1595Salesperson", .prgName = "Salesperson Table",
                                .layout = {kSalespersonFields, kSalespersonIndexes, 13}, .recordsPerBlock = 36,
                                .defaultsPerRecord = false},
                               "4Pp", 34, 34, 99, "Name", "~S~P%02d"};

}  // namespace

const TecListFile& tEcrPrgTEC1595Group::List() const { return kGroup; }
const TecListFile& tEcrPrgTEC1595MajorGroupName::List() const { return kMajorGroup; }
const TecListFile& tEcrPrgTEC1595PLUGroupName::List() const { return kPluGroup; }
const TecListFile& tEcrPrgTEC1595StoreMsg::List() const { return kStoreMsg; }
const TecListFile& tEcrPrgTEC1595Salesperson::List() const { return kSalesperson; }

int tEcrPrgTEC1595ListFile::RecordsInSentBlock(int blockNo) const
{
    // Sent blocks count from 0. The 99 PLU groups go as 28, 29, 29 and 13.
    return blockNo == 0 ? List().firstSent : List().laterSent;
}

void tEcrPrgTEC1595ListFile::FillDefaults(platform::Table& table)
{
    const TecListFile& list = List();
    // True for the salesperson list alone; setting the code in the other tables would name a
    // column they lack.
    const bool withCode = list.file.layout.columnIndex(u"SalesPersonCode") >= 0;
    for (int number = 1; number <= list.entries; ++number) {
        table.append();
        table.setValue("Number", number);
        if (withCode)
            table.setValue("SalesPersonCode", 0);
        // The default text is a format that receives one int, so it must hold exactly one such
        // placeholder: "PLU GP%02d" gives "PLU GP07" for entry 7.
        table.setValue(QLatin1String(list.textColumn),
                       list.defaultText ? QString::asprintf(list.defaultText, number) : QString(""));
        table.post();
    }
    // The appends leave the table on its last row; callers get it on entry 1.
    table.first();
}
