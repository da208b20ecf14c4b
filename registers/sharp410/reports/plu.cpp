/*
 * Describes the layouts of the PLU sales, price category, zero sales and stock reports for both
 * ROMs and turns their records into rows. The layout in a class's spec steers the decoding, so one
 * basic step serves them all: it reads the fields, then scales the counts. Subclasses that need
 * more call it first and then fill the columns the layout cannot read, the typed code or the price
 * level. The second ROM's price category report also takes over the storing step, because one
 * record there gives two rows.
 */
#include "registers/sharp410/reports/plu.h"

#include "engine/ecrregistry.h"
#include "engine/pollcontext.h"
#include "registers/sharp410/programming/plu.h"

namespace {

// The 14 code digits of a second-ROM record, which the class splits into code and type.
constexpr int kTypedCodeDigits = 14;

constexpr FieldSpec kSalesFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::Number("PLUCode", 0, 6).as(FieldType::Float),
    SHARP410_PLU_SALES_FIELDS(6),
};
// Reads up to character 56 of a 74-character record; the 18 characters after that hold the second
// price level, which this layout leaves out.
constexpr FieldSpec kPriceCatFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::Number("PLUCode", 0, 6).as(FieldType::Float),
    field::Text("Description", 6, 32, 16),
    field::Signed("Amount", 38, 10).cents(),
    field::Signed("Quantity", 48, 8).as(FieldType::Float),
    field::PcOnly("Category", FieldType::String, 16),
};
constexpr FieldSpec kStockFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::Number("PLUCode", 0, 6).as(FieldType::Float),
    field::Text("Description", 6, 32, 16),
    field::Signed("Stock", 38, 8).as(FieldType::Float),
};

// PLUCode and Type have no position of their own because the 14 digits carry both;
// tEcrRptSharp410PLU2A::DecodeRecord fills them. Type stands last here but third in the stock
// layout, so the code sets these columns by name.
constexpr FieldSpec kSalesFields2A[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::PcOnly("PLUCode", FieldType::Float),
    SHARP410_PLU_SALES_FIELDS(14),
    field::PcOnly("Type", FieldType::Integer),
};
// Ends at character 64. The second level's amount at 64 and count at 74 have no field here;
// StoreRecord reads them by position, so a change to the record's layout has to be made in both
// places.
constexpr FieldSpec kPriceCatFields2A[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::PcOnly("PLUCode", FieldType::Float),
    field::Text("Description", 14, 32, 16),
    field::Signed("Amount", 46, 10).cents(),
    field::Signed("Quantity", 56, 8).as(FieldType::Float),
    field::PcOnly("Type", FieldType::Integer),
    field::PcOnly("Category", FieldType::String, 16),
};
constexpr FieldSpec kStockFields2A[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::PcOnly("PLUCode", FieldType::Float),
    field::PcOnly("Type", FieldType::Integer),
    field::Text("Description", 14, 32, 16),
    field::Signed("Stock", 46, 8).as(FieldType::Float),
};

constexpr IndexSpec kByCode[] = {{"", "PollId;PLUCode", IndexOption::Primary}};
constexpr IndexSpec kByCategory[] = {{"", "PollId;Category;PLUCode", IndexOption::Primary}};
// The second ROM's codes are told apart by their type too (a PLU 12345 and a UPC-E 012345),
// also in the stock report.
constexpr IndexSpec kByTypedCode[] = {{"", "PollId;PLUCode;Type", IndexOption::Primary}};
// Category in the key lets the two rows of one record stand side by side, and its place before the
// code lists all of level 1 ahead of level 2.
constexpr IndexSpec kByCategoryTyped[] = {{"", "PollId;Category;PLUCode;Type", IndexOption::Primary}};

// Option masks: areas X1/Z1 and X2/Z2 (Stock: X1/Z1), the four print choices, then:
constexpr quint32 kSalesOptions = 15843;       // modes X and Z, retrieve and custom range
constexpr quint32 kPriceCatOptions = 1507;     // mode X
constexpr quint32 kZeroOptions = 13795;        // mode X, retrieve and custom range
// mode X, retrieve; no range: the stock is asked for with its own parameter, which leaves no
// place for one in the request
constexpr quint32 kStockOptions = 5601;
constexpr quint32 kSalesOptions2A = 7651;      // modes X and Z, retrieve

constexpr const char* kSalesKeys = "PLUCode;Description";
constexpr const char* kSalesShown = "PLUCode;Description;Amount;Quantity;L2Amount;L2Quantity";
// The second ROM's items are a code and its type (a PLU 12 and a UPC-E 000012 are two): a
// consolidation keeps them apart, and its rows keep the Type the print links the PLU table on.
constexpr const char* kSalesKeys2A = "PLUCode;Type;Description";
constexpr const char* kSalesShown2A = "PLUCode;Type;Description;Amount;Quantity;L2Amount;L2Quantity";
constexpr const char* kSalesSums = "Amount;Quantity;L2Amount;L2Quantity";
constexpr const char* kSalesZeroSkip = "L2Amount;L2Quantity;Amount;Quantity";

struct PluReport {
    const char* className;
    const char* reportName;
    const char* templateName;
    quint32 options;
};

// Block sizes follow from the record size: 13 records of 74 make 962 characters and 12 of 82 make
// 984, one more passing 1000 in either case. With 0 range digits the second ROM's limits go out
// unpadded, 100-200 where the first ROM sends 000100-000200.
constexpr ReportSpec salesSpec(const PluReport& r, bool secondRom)
{
    return {.className = r.className,
            .reportName = r.reportName,
            .layout = secondRom ? RecordLayout{kSalesFields2A, kByTypedCode, 82} : RecordLayout{kSalesFields, kByCode, 74},
            .recordsPerBlock = secondRom ? 12 : 13,
            .keyFields = secondRom ? kSalesKeys2A : kSalesKeys,
            .displayFields = secondRom ? kSalesShown2A : kSalesShown,
            .sumFields = kSalesSums,
            .templateName = r.templateName,
            .fileNumber = 17,
            .options = r.options,
            .rangeDigits = secondRom ? 0 : 6,
            .zeroSkipFields = kSalesZeroSkip};
}

constexpr ReportSpec priceCatSpec(const char* className, bool secondRom)
{
    return {.className = className,
            .reportName = "PLU Price Category",
            .layout = secondRom ? RecordLayout{kPriceCatFields2A, kByCategoryTyped, 82}
                                : RecordLayout{kPriceCatFields, kByCategory, 74},
            .recordsPerBlock = secondRom ? 12 : 13,
            .keyFields = secondRom ? "PLUCode;Description;Type;Category" : "PLUCode;Description;Category",
            .displayFields = secondRom ? "PLUCode;Description;Amount;Quantity;Type;Category"
                                       : "PLUCode;Description;Amount;Quantity;Category",
            .sumFields = "Amount;Quantity",
            .templateName = "Sharp410PLUPriceCat.rtm",
            .fileNumber = 17,
            .options = secondRom ? kSalesOptions2A : kPriceCatOptions,
            .rangeDigits = secondRom ? 0 : 6};
}

constexpr ReportSpec stockSpec(const char* className, bool secondRom)
{
    return {.className = className,
            .reportName = "PLU Stock",
            .layout = secondRom ? RecordLayout{kStockFields2A, kByTypedCode, 54} : RecordLayout{kStockFields, kByCode, 46},
            .recordsPerBlock = secondRom ? 18 : 21,
            .keyFields = secondRom ? "PLUCode;Type;Description" : "PLUCode;Description",
            .displayFields = secondRom ? "PLUCode;Type;Description;Stock" : "PLUCode;Description;Stock",
            .sumFields = "Stock",
            .templateName = "Sharp410PLUStock.rtm",
            .fileNumber = 17,
            .options = kStockOptions,
            .rangeDigits = secondRom ? 0 : 6,
            .zeroSkipFields = "Stock"};
}

constexpr ReportSpec kPlu = salesSpec({"tEcrRptSharp410PLU", "PLU", "Sharp410PLU.rtm", kSalesOptions}, false);
constexpr ReportSpec kPluZero =
    salesSpec({"tEcrRptSharp410PLUZero", "PLU Zero Sales", "Sharp410PLUZero.rtm", kZeroOptions}, false);
constexpr ReportSpec kPluPriceCat = priceCatSpec("tEcrRptSharp410PLUPriceCat", false);
constexpr ReportSpec kPluStock = stockSpec("tEcrRptSharp410PLUStock", false);
constexpr ReportSpec kPlu2A = salesSpec({"tEcrRptSharp410PLU2A", "PLU", "Sharp410PLU.rtm", kSalesOptions2A}, true);
constexpr ReportSpec kPluZero2A =
    salesSpec({"tEcrRptSharp410PLUZero2A", "PLU Zero Sales", "Sharp410PLUZero.rtm", kZeroOptions}, true);
constexpr ReportSpec kPluPriceCat2A = priceCatSpec("tEcrRptSharp410PLUPriceCat2A", true);
constexpr ReportSpec kPluStock2A = stockSpec("tEcrRptSharp410PLUStock2A", true);

// Picks the counts by column name, so a count under another name would stay unscaled.
bool isQuantity(const FieldSpec& f)
{
    return f.column && (f.name() == QLatin1String("Quantity") || f.name() == QLatin1String("L2Quantity")
                        || f.name() == QLatin1String("Stock"));
}

}  // namespace

const ReportSpec* tEcrRptSharp410PLU::Spec() const { return &kPlu; }
const ReportSpec* tEcrRptSharp410PLUPriceCat::Spec() const { return &kPluPriceCat; }
const ReportSpec* tEcrRptSharp410PLUZero::Spec() const { return &kPluZero; }
const ReportSpec* tEcrRptSharp410PLUStock::Spec() const { return &kPluStock; }
const ReportSpec* tEcrRptSharp410PLU2A::Spec() const { return &kPlu2A; }
const ReportSpec* tEcrRptSharp410PLUPriceCat2A::Spec() const { return &kPluPriceCat2A; }
const ReportSpec* tEcrRptSharp410PLUZero2A::Spec() const { return &kPluZero2A; }
const ReportSpec* tEcrRptSharp410PLUStock2A::Spec() const { return &kPluStock2A; }

std::unique_ptr<tEcrPrg> tEcrRptSharp410PLU::CreateProgramObject() const
{
    // ProgramClass() is virtual, so the second ROM gets its own PLU class and the department
    // report its department class from this one line.
    return EcrPrgClasses().create(ProgramClass());
}

// Works in two passes: the base reads raw counts, then the loop scales them. Row and layout share
// one index, so fields[i] describes row[i].
void tEcrRptSharp410PLU::DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index)
{
    tEcrRptSharp410::DecodeRecord(row, data, offset, index);
    const auto& fields = row.layout()->fields;
    // A null count is left null and does not become 0. A raw 1500 turns into 1.5 when the register
    // counts fractions. The scaling must run once per decoded row, since a second pass would
    // divide again.
    for (int i = 0; i < row.size(); ++i)
        if (isQuantity(fields[size_t(i)]) && !row.at(i).isNull())
            row[i] = Quantity(row.at(i).toLongLong());
}

std::optional<tEcrRpt::PrintLookup> tEcrRptSharp410PLU::GetPrintLookup(const PollContext& poll) const
{
    if (!poll.consolidated())
        return std::nullopt;
    // "PLU" itself (the Sharp 420's twin too), not Price Category, Zero Sales or Stock
    if (GetReportJobCode() != QLatin1String("20"))
        return std::nullopt;
    if (Spec()->layout.columnIndex("Type") >= 0)   // the second ROM keys on code and type
        return ProgramTableOfPoll(poll, {QStringLiteral("PLUCode"), QStringLiteral("Type")});
    return ProgramTableOfPoll(poll, {QStringLiteral("PLUCode")});
}

std::pair<qint64, int> tEcrRptSharp410PLU::TypedCodeAt(const QByteArray& data, int start) const
{
    // Fourteen digits fit easily in 64 bits. By the tests 60000000012345 splits into code 12345
    // with type 4, and 00000000012345 into the same code with type 0.
    return SplitTypedPluCode(ReadDecimal(data, start, kTypedCodeDigits, false));
}

void tEcrRptSharp410PLUPriceCat::DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index)
{
    tEcrRptSharp410PLU::DecodeRecord(row, data, offset, index);
    row.setValue("Category", QStringLiteral("Level 1"));   // the second level is not read
}

void tEcrRptSharp410PLU2A::DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index)
{
    // The decoder below moves offset past the record, so the start is kept for reading the code
    // digits.
    const int start = offset;
    tEcrRptSharp410PLU::DecodeRecord(row, data, offset, index);
    const auto [code, type] = TypedCodeAt(data, start);
    // The column is a Float; codes of up to 13 digits lie below 2^53, so a double holds them
    // exactly.
    row.setValue("PLUCode", double(code));
    row.setValue("Type", type);
}

// Decodes the record once for level 1, then copies that row and overwrites what differs for level
// 2, so code, type and text agree in both.
void tEcrRptSharp410PLUPriceCat2A::StoreRecord(platform::Table& table, const QByteArray& block, int offset, int index,
                                               bool intoHeaderRow)
{
    RecordRow first = NewRow();
    int end = offset;
    DecodeRecord(first, block, end, index);
    first.setValue("Category", QStringLiteral("Level 1"));
    RecordRow second = first;
    second.setValue("Category", QStringLiteral("Level 2"));
    // The last character is the sign, 0 or D in the tests, so 0000005000 reads as 500 cents and
    // gives 5.00. The layout's cents() covers level 1; here the division is written out.
    second.setValue("Amount", double(ReadDecimal(block, offset + 64, 10, true)) / 100);
    // Quantity() applies the same scaling the decoder gave level 1; without it the two levels
    // would differ by a factor of 1000 on a register that counts fractions.
    second.setValue("Quantity", Quantity(ReadDecimal(block, offset + 74, 8, true)));
    // The caller's flag is meant for one row, so level 1 takes it and level 2 passes false.
    StoreReportRow(table, first, intoHeaderRow);
    StoreReportRow(table, second, false);
}
