// A delimited text file imported into a table: whatever the text holds (unclosed quotation
// marks, short or long lines, values that fit no field, repeated keys, bytes that are no
// UTF-8), the import either stores its lines or refuses with a TransferError and leaves the
// table as it was.
//   byte 0     bits 0-1: delimiter (comma, semicolon, tab); bit 2: header line; bit 3: text
//              in quotation marks; bits 4-5: Overwrite/Replace, Append/Skip, Append/Update
//   then       the file's text
#include "fuzz/fuzztarget.h"
#include "engine/tableschema.h"
#include "engine/tabletext.h"
#include "platform/table/table.h"

namespace {

const QString kTable = QStringLiteral("Imported");

// The table made once (for the life of the process): a key, a short text, a number, a date,
// a Boolean and a memo; one row in it before each import.
platform::Table& table()
{
    static platform::Table* made = [] {
        FieldDefs fields;
        AddFieldDef(1, QStringLiteral("Code"), FieldType::Integer, 0, true, fields);
        AddFieldDef(2, QStringLiteral("Name"), FieldType::String, 10, false, fields);
        AddFieldDef(3, QStringLiteral("Price"), FieldType::Float, 0, false, fields);
        AddFieldDef(4, QStringLiteral("Day"), FieldType::Date, 0, false, fields);
        AddFieldDef(5, QStringLiteral("Open"), FieldType::Boolean, 0, false, fields);
        AddFieldDef(6, QStringLiteral("Note"), FieldType::Memo, 0, false, fields);
        IndexDefs indexes;
        AddIndexDef(1, QString(), QStringLiteral("Code"), IndexOption::Primary, indexes);
        fuzz::require(CreateOrRestructureTable(fuzz::scratchFolder(), fields, indexes, kTable), "the table is made");
        auto* t = new platform::Table(fuzz::scratchFolder(), kTable);
        t->open();
        return t;
    }();
    return *made;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    fuzz::needApplication();
    platform::Table& t = table();
    t.emptyTable();
    t.append();
    t.setValue(QStringLiteral("Code"), 1);
    t.setValue(QStringLiteral("Name"), QStringLiteral("KEPT"));
    t.post();

    const int flags = data[0];
    tabletext::ImportOptions options;
    options.format.delimiter = QLatin1Char("\x2c;\t"[std::min(2, flags & 3)]);
    options.format.headers = (flags >> 2) & 1;
    options.format.quotes = (flags >> 3) & 1;
    options.mode = tabletext::ImportMode(std::min(2, (flags >> 4) & 3));
    options.columns = {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Price"), QStringLiteral("Day"),
                       QStringLiteral("Open"), QStringLiteral("Note")};
    const QString path = fuzz::scratchFile(QStringLiteral("input.txt"), data + 1, size - 1);
    try {
        tabletext::importTable(fuzz::scratchFolder(), kTable, path, options);
    } catch (const tabletext::TransferError&) {
        platform::Table after(fuzz::scratchFolder(), kTable);
        after.open();
        fuzz::require(after.recordCount() == 1 && after.first() && after.value(QStringLiteral("Name")) == "KEPT",
                      "a refused import leaves the table as it was");
    }
    return 0;
}
