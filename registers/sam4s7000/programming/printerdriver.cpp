/*
 * Describes the record of each printer model as a field table and fills an empty table with
 * default control codes. A model number leads by place to a name in kModelNames and, through
 * kModelFamily, to a row of kFamilies, so the two model arrays must keep the same order. Spec
 * hands the layout to the base class, which decodes the bytes. DecodeRecord then adds the name,
 * which is not among them. FillDefaults writes the columns that the FUNCTION macro names, so the
 * two must agree on the spelling.
 */
#include "registers/sam4s7000/programming/printerdriver.h"

#include "platform/table/table.h"

#include <iterator>

namespace {

// Function n takes the eight bytes from 8 * (n - 1). For n = 4 that is Start4 at 24 to 26, Cancel4
// at 27 to 29, NumStart4 at 30 and NumCancel4 at 31. Eleven functions fill the 88 bytes of the
// layout exactly.
#define FUNCTION(n)                                                                                             \
    field::Hex("Start" #n, 8 * ((n) - 1), 3), field::Hex("Cancel" #n, 8 * ((n) - 1) + 3, 3),                   \
        field::Hex("NumStart" #n, 8 * ((n) - 1) + 6, 1), field::Hex("NumCancel" #n, 8 * ((n) - 1) + 7, 1)
constexpr FieldSpec kDriverFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::PcOnly("Description", FieldType::String, 20),
    FUNCTION(1), FUNCTION(2), FUNCTION(3), FUNCTION(4), FUNCTION(5), FUNCTION(6),
    FUNCTION(7), FUNCTION(8), FUNCTION(9), FUNCTION(10), FUNCTION(11),
};
#undef FUNCTION

// Number is the primary key but takes no bytes in the record; it stands for the record's place.
constexpr IndexSpec kDriverIndexes[] = {{"", "Number", IndexOption::Primary}};
constexpr FileSpec kPrinterDriver{.className = "tEcrPrgSam4s7000PrinterDriver",
                                  .prgName = "Printer Driver Table",
                                  .layout = {kDriverFields, kDriverIndexes, 88},
                                  .recordsPerBlock = 14,
                                  .fileNumber = 43,
                                  .defaultsPerRecord = false};

// A model's number is its index here plus one, so moving an entry renames the records the register
// keeps at those places.
constexpr const char* kModelNames[] = {
    "SAMSUNG SRP-100", "SAMSUNG SRP-250/270", "SAMSUNG SRP-300/350", "CITIZEN 3541", "CITIZEN 810",
    "CITIZEN 230",     "EPSON T88-2",         "EPSON U200",          "EPSON U295",   "EPSON U300",
    "EPSON U325",      "EPSON U375",          "STAR SP-200",         "STAR SP-298",  "STAR SP-300",
    "STAR TSP-200",    "GENERIC #1",          "GENERIC #2",          "GENERIC #3",   "GENERIC #4",
    "GENERIC #5",
};
static_assert(std::size(kModelNames) == tEcrPrgSam4s7000PrinterDriver::kModels);

// One print function's start and cancel sequences and their byte counts.
struct Codes {
    // The order is start, its count, cancel, its count, unlike the record, which has both
    // sequences before both counts. Left-out values stay 0, so {0x1B4000, 2} has no cancel and {}
    // is a function without codes. Short sequences are aligned to the first byte: 0x1B4000 with a
    // count of 2 means 1B 40 and a filler 00.
    int start = 0, numStart = 0, cancel = 0, numCancel = 0;
};
using Family = Codes[tEcrPrgSam4s7000PrinterDriver::kFunctions];

// The printer families that share control codes; the last (a Star TSP-200 and the generic
// rows) has none.
constexpr Family kFamilies[] = {
    // Samsung SRP-100
    {{0x1B4000, 2}, {}, {}, {0x1B2121, 3, 0x1B2101, 3}, {}, {}, {0x1B6400, 2}, {0x1B6900, 2}, {0x1B6900, 2}, {}, {}},
    // Samsung SRP-250/270, Citizen 810, Epson U200 to U375
    {{0x1B4000, 2}, {}, {0x1B7201, 3, 0x1B7200, 3}, {0x1B2121, 3, 0x1B2101, 3}, {0x1B4501, 3, 0x1B4500, 3},
     {0x1B2D01, 3, 0x1B2D00, 3}, {0x1B6400, 2}, {0x1B6900, 2}, {0x1B6900, 2}, {}, {}},
    // Samsung SRP-300/350, Citizen 230, Epson T88-2
    {{0x1B4000, 2}, {}, {0x1D4201, 3, 0x1D4200, 3}, {0x1D2110, 3, 0x1D2100, 3}, {0x1B4501, 3, 0x1B4500, 3},
     {0x1B2D01, 3, 0x1B2D00, 3}, {0x1B6400, 2}, {0x1D5600, 3}, {0x1D5601, 3}, {0x1D2A00, 2}, {0x1D2F00, 2}},
    // Citizen 3541
    {{0x180000, 1}, {}, {0x130000, 1}, {0x0E000A, 1, 0x0F0000, 1}, {}, {0x1B2D01, 3, 0x1B2D00, 3}, {0x0C0000, 1},
     {0x1B5000, 3}, {0x1B5001, 3}, {}, {}},
    // Star SP-200
    {{0x1B4000, 2}, {}, {0x1B3400, 3, 0x1B3500, 3}, {0x1B5731, 3, 0x1B5730, 3}, {}, {}, {0x1B6100, 2}, {}, {}, {}, {}},
    // Star SP-298
    {{0x1B4000, 2}, {}, {0x1B3400, 3, 0x1B3500, 3}, {0x0E0000, 1, 0x140000, 1}, {0x1B4500, 2, 0x1B4600, 2},
     {0x1B2D01, 3, 0x1B2D00, 3}, {0x1B6100, 2}, {}, {}, {}, {}},
    // Star SP-300
    {{0x181B50, 3}, {}, {0x0F0000, 1, 0x120000, 1}, {0x1B5731, 3, 0x1B5730, 3}, {0x1B4500, 2, 0x1B4600, 2},
     {0x1B2D31, 3, 0x1B2D30, 3}, {0x1B6100, 2}, {}, {}, {}, {}},
    {},
};

// Each model's family in kFamilies, by place.
constexpr int kModelFamily[] = {0, 1, 2, 3, 1, 2, 2, 1, 1, 1, 1, 1, 4, 5, 6, 7, 7, 7, 7, 7, 7};
// This checks the length only. The values must also stay below the number of families, and
// inserting a family before others shifts the indexes that follow.
static_assert(std::size(kModelFamily) == tEcrPrgSam4s7000PrinterDriver::kModels);

}  // namespace

QString Sam4sPrinterModelName(int number)
{
    // Numbers start at 1 and the array at 0. Zero, negative numbers and 22 or more give an empty
    // string instead of reading outside the array.
    return number >= 1 && number <= int(std::size(kModelNames)) ? QLatin1String(kModelNames[number - 1]) : QString();
}

const FileSpec* tEcrPrgSam4s7000PrinterDriver::Spec() const
{
    return &kPrinterDriver;
}

void tEcrPrgSam4s7000PrinterDriver::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex)
{
    tEcrPrgSam4s7000::DecodeRecord(row, buffer, offset, recIndex);
    // The name is looked up from the record's place, so record index 0 gets the name of model 1.
    row.setValue("Description", Sam4sPrinterModelName(RowNumber(recIndex)));
}

void tEcrPrgSam4s7000PrinterDriver::FillDefaults(platform::Table& table)
{
    // A table that already has rows is left alone, so a second call neither repeats the model
    // numbers nor overwrites edited codes.
    if (table.recordCount() > 0)
        return;
    for (int model = 0; model < kModels; ++model) {
        // For model index 3, the Citizen 3541 with Number 4, kModelFamily gives 3, the family
        // whose initialize code is the single byte 18.
        const Family& family = kFamilies[kModelFamily[model]];
        table.append();
        table.setValue(QStringLiteral("Number"), model + 1);
        table.setValue(QStringLiteral("Description"), QLatin1String(kModelNames[model]));
        for (int n = 1; n <= kFunctions; ++n) {
            // Functions count from 1 in the column names and from 0 in the family array.
            const Codes& codes = family[n - 1];
            table.setValue(QStringLiteral("Start%1").arg(n), codes.start);
            table.setValue(QStringLiteral("Cancel%1").arg(n), codes.cancel);
            table.setValue(QStringLiteral("NumStart%1").arg(n), codes.numStart);
            table.setValue(QStringLiteral("NumCancel%1").arg(n), codes.numCancel);
        }
        table.post();
    }
}
