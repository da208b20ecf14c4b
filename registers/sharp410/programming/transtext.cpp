/*
 * Describes the transaction text file, in which each record is a register function code and its
 * 8-character text. The code is a decimal string in the table and four hex digits on the register,
 * and the two label hooks convert between them. CheckRow must pass a row before it is encoded,
 * because the write hook has no way to report a bad label. The record carries no number, so
 * DecodeRecord works it out from the record's place and uses it to look up the factory text.
 * FillDefaults writes the same built-in list as rows.
 */
#include "registers/sharp410/programming/transtext.h"

#include "platform/table/table.h"
#include "registers/sharp410/programming/sharp410fields.h"

#include <array>

namespace {

// Used by both label hooks, so reading and writing follow the same hex form.
const sharp::SharpCodec kTextCodec;

// The digits "1201" are hex 1201, which is stored as the decimal text "4609".
QVariant readLabel(const QByteArray& buffer, int pos, const FieldSpec& field)
{
    return QString::number(kTextCodec.readHex(buffer, pos, field.width));
}

// CheckRow has refused a label that is no 16-bit number before this runs.
void writeLabel(QByteArray& buffer, int pos, const FieldSpec& field, const QVariant& value)
{
    // Trims as CheckRow does, so " 4609 " is accepted there and goes out as "1201" here.
    // toLongLong answers 0 for text that is no number, which would be sent as code 0000 if the
    // check had not come first.
    kTextCodec.writeHex(buffer, pos, field.width, value.toString().trimmed().toLongLong());
}

// Label takes digits 0 to 3 and Description digits 4 to 19. The other three columns stay on the
// PC, and a save has to get them from elsewhere.
constexpr FieldSpec kTextFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Hook("Label", FieldType::String, 0, 4, readLabel, writeLabel, 15),
    field::PcOnly("DefaultDescription", FieldType::String, 24),
    sharp410::BlankText("Description", 4, 16, 24),
    field::PcOnly("PrintOnRpt", FieldType::Boolean),
};
// Number is the key; it is the text's place in the file, counted from 1.
constexpr IndexSpec kTextIndexes[] = {{"", "Number", IndexOption::Primary}};
// The widths of Label and Description in record order. They must add up to the record size, 4 + 16
// = 20, and follow any change to the fields above.
constexpr qint16 kTextSections[] = {4, 16};

constexpr FileSpec textSpec(const char* className)
{
    // PrintOnRpt is the merge column: the register's record has no place for it.
    // DefaultDescription has none either, but DecodeRecord fills that one in again.
    return {.className = className,
            .prgName = "Transaction Text",
            .layout = {kTextFields, kTextIndexes, 20},
            .fileNumber = 162,
            .prgNumber = 25,
            .keepSavedCopy = true,
            .defaultsPerRecord = false,
            .mergeColumns = "PrintOnRpt"};
}

// The two models differ in the class name only.
constexpr FileSpec kText410 = textSpec("tEcrPrgSharp410TransText");
constexpr FileSpec kText420 = textSpec("tEcrPrgSharp420TransText");

// The register's factory texts by place; "~" is its double-width mark.
constexpr std::array<tEcrPrgSharp410TransText::Default, tEcrPrgSharp410TransText::kTexts> kDefaults{{
    {0x1201, "~(~-~)~1"},
    {0x1202, "~(~-~)~2"},
    {0x1203, "~(~-~)~3"},
    {0x1204, "~(~-~)~4"},
    {0x1001, "~%~1    "},
    {0x1002, "~%~2    "},
    {0x1003, "~%~3    "},
    {0x1004, "~%~4    "},
    {0x3001, "~N~E~T~1"},
    {0x2001, "TAX1 ST "},
    {0x2201, "GRS TAX1"},
    {0x2301, "RFD TAX1"},
    {0x2101, "TAX1    "},
    {0x2F01, "TX1 EXPT"},
    {0x2002, "TAX2 ST "},
    {0x2202, "GRS TAX2"},
    {0x2302, "RFD TAX2"},
    {0x2102, "TAX2    "},
    {0x2F02, "TX2 EXPT"},
    {0x2003, "TAX3 ST "},
    {0x2203, "GRS TAX3"},
    {0x2303, "RFD TAX3"},
    {0x2103, "TAX3    "},
    {0x2F03, "TX3 EXPT"},
    {0x2004, "TAX4 ST "},
    {0x2204, "GRS TAX4"},
    {0x2304, "RFD TAX4"},
    {0x2104, "TAX4    "},
    {0x2F04, "TX4 EXPT"},
    {0x2500, "GRS MTAX"},
    {0x2600, "RFD MTAX"},
    {0x2400, "M-TAX   "},
    {0x2900, "GST EXPT"},
    {0x2A00, "PST TTL "},
    {0x2B00, "GST TTL "},
    {0x2801, "FS TX1  "},
    {0x2802, "FS TX2  "},
    {0x2803, "FS TX3  "},
    {0x2700, "TTL TAX "},
    {0x3000, "~N~E~T  "},
    {0x3002, "~N~E~T~2"},
    {0x1400, "CP PLU  "},
    {0x4100, "VOID    "},
    {0x4400, "SBTL VD "},
    {0x4300, "MGR VD  "},
    {0x4200, "~V~O~I~D"},
    {0x4000, "REFUND  "},
    {0x4600, "HASH VD "},
    {0x4500, "HASH RF "},
    {0x5100, "NO SALE "},
    {0x5300, "VP CNT  "},
    {0x5900, "BILL CNT"},
    {0x5400, "DRW CNT "},
    {0x5A00, "TRAY TL "},
    {0x6000, "***PBAL "},
    {0x6100, "SERVICE "},
    {0x6500, "DEPOSIT "},
    {0x6600, "DPST RF "},
    {0x5000, "TRANS CT"},
    {0x3003, "~N~E~T~3"},
    {0x7001, "~CASH   "},
    {0x7002, "~CASH2  "},
    {0xC000, "FSSALE  "},
    {0xD001, "***RA   "},
    {0xD002, "***RA2  "},
    {0xD101, "***PO   "},
    {0xD102, "***PO2  "},
    {0x8300, "CA/CHK  "},
    {0x8200, "CHK/CG  "},
    {0xC200, "FS/CG   "},
    {0xB001, "CONV 1  "},
    {0xB002, "CONV 2  "},
    {0xB003, "CONV 3  "},
    {0xB004, "CONV 4  "},
    {0xC100, "FS/ID   "},
    {0x9101, "CHARGE1 "},
    {0x9201, "CHARGE1-"},
    {0x9102, "CHARGE2 "},
    {0x9202, "CHARGE2-"},
    {0x9103, "CHARGE3 "},
    {0x9203, "CHARGE3-"},
    {0x9104, "CHARGE4 "},
    {0x9204, "CHARGE4-"},
    {0x9105, "CHARGE5 "},
    {0x9205, "CHARGE5-"},
    {0x8001, "CHECK1  "},
    {0x8002, "CHECK2  "},
    {0x7200, "CA/CH ID"},
    {0x7100, "****CID "},
    {0xF301, "VAT EXPT"},
    {0xF302, "AVE.    "},
    {0xF303, "~GROUP01"},
    {0xF304, "~GROUP02"},
    {0xF305, "~GROUP03"},
    {0xF306, "~GROUP04"},
    {0xF307, "~GROUP05"},
    {0xF308, "~GROUP06"},
    {0xF309, "~GROUP07"},
    {0xF30A, "~GROUP08"},
    {0xF30B, "~GROUP09"},
    {0xF30C, "LEVEL 1 "},
    {0xF30D, "LEVEL 2 "},
    {0xF31E, "*DEPT TL"},
    {0xF31F, "DEPT(-) "},
    {0xF320, "*HASH TL"},
    {0xF321, "HASH(-) "},
    {0xF322, "*BTTL TL"},
    {0xF323, "BTTL(-) "},
    {0x3501, "COM.SAL1"},
    {0x3502, "COM.SAL2"},
    {0x3503, "COM.SAL3"},
    {0x3504, "COM.SAL4"},
    {0x3505, "COM.SAL5"},
    {0x3506, "COM.SAL6"},
    {0x3507, "COM.SAL7"},
    {0x3508, "COM.SAL8"},
    {0x3509, "COM.SAL9"},
    {0x3600, "NON COM."},
    {0xF324, "COM.AMT1"},
    {0xF325, "COM.AMT2"},
    {0xF326, "COM.AMT3"},
    {0xF327, "COM.AMT4"},
    {0xF328, "COM.AMT5"},
    {0xF329, "COM.AMT6"},
    {0xF32A, "COM.AMT7"},
    {0xF32B, "COM.AMT8"},
    {0xF32C, "COM.AMT9"},
    {0xF32D, "COM.TTL "},
    {0x7300, "CA/CH IS"},
    {0xB101, "CONV1 IS"},
    {0xB102, "CONV2 IS"},
    {0xB103, "CONV3 IS"},
    {0xF32E, "CCD DIF."},
    {0xF32F, "DIF. TL "},
    {0xF330, "SUBTOTAL"},
    {0xF331, "MDSE ST "},
    {0xF332, "***TOTAL"},
    {0xF333, "CHANGE  "},
    {0xF334, "FS ST   "},
    {0xF335, "FS TEND "},
    {0xF336, "FS CG   "},
    {0xF337, "ITEMS   "},
    {0xF338, "~D~E~P~T"},
    {0xF339, " GROUP  "},
    {0xF33A, "PLU/UPC "},
    {0xF33B, " STOCK  "},
    {0xF33C, "ZERO SAL"},
    {0xF33D, "CATEGORY"},
    {0xF33E, " TRANS. "},
    {0xF33F, " ~C~I~D "},
    {0xF340, " SALES  "},
    {0xF341, " ~C~C~D "},
    {0xF342, "CASHIER "},
    {0xF343, " HOURLY "},
    {0xF344, " DAILY  "},
    {0xF345, "~P~B~L~U"},
    {0xF346, "       #"},
    {0xF347, "~C~O~P~Y"},
    {0xF348, "FINAL   "},
    {0xF349, "BALANCE "},
    {0xF350, "SLIP PR."},
    {0xF351, "NEXT P. "},
    {0xF352, "BAL FWD "},
    {0xF353, "TARE WT."},
    {0xF354, "DUE     "},
    {0xF355, "TAX ST  "},
    {0xF356, "AMOUNT  "},
    {0xF357, "WEIGHT  "},
    {0xF358, "RF SALE "},
    {0x1700, "V.CP UPC"},
    {0xF359, "NO ACCES"},
    {0xF360, "PR.CHNG "},
}};

} // namespace

const FileSpec* tEcrPrgSharp410TransText::Spec() const { return &kText410; }
const FileSpec* tEcrPrgSharp420TransText::Spec() const { return &kText420; }
// The span points at a constant array that lives as long as the program, so a caller may keep it.
std::span<const qint16> tEcrPrgSharp410TransText::Sections() const { return kTextSections; }

// Numbers start at 1 and the array at 0: number 1 gives the entry with code 0x1201. Any number
// outside the list, 0 and negative ones included, gives a null pointer that the caller has to
// test.
const tEcrPrgSharp410TransText::Default* tEcrPrgSharp410TransText::DefaultOf(int number)
{
    // The range is tested before the cast to size_t, which would turn a negative index into a huge
    // one. The list and kTexts must change together: a std::array accepts too few entries without
    // complaint and leaves the rest with code 0 and a null text.
    return number >= 1 && number <= kTexts ? &kDefaults[size_t(number - 1)] : nullptr;
}

// Replaces the whole table by the factory list, the user's own descriptions and PrintOnRpt choices
// included.
void tEcrPrgSharp410TransText::FillDefaults(platform::Table& table)
{
    // Rows left behind would clash with the new ones, as the numbers start again at 1 and Number
    // is the primary key.
    table.emptyTable();
    for (int number = 1; number <= kTexts; ++number) {
        const Default& d = kDefaults[size_t(number - 1)];
        table.append();
        table.setValue(QStringLiteral("Number"), number);
        // Written as decimal text, the form readLabel gives, so a default row and a saved row show
        // the same label.
        table.setValue(QStringLiteral("Label"), QString::number(d.code));
        table.setValue(QStringLiteral("DefaultDescription"), QLatin1String(d.text));
        // Description starts out equal to the factory text; it is the one that is sent, while
        // DefaultDescription stays for comparison.
        table.setValue(QStringLiteral("Description"), QLatin1String(d.text));
        table.setValue(QStringLiteral("PrintOnRpt"), true);
        table.post();
    }
    // Leaves the table on text 1 and not on the last row added.
    table.first();
}

// The place in the file is the number; a place past the built-in list has no factory text.
void tEcrPrgSharp410TransText::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex)
{
    // The base class reads Label and Description from the buffer first; the columns the record
    // does not carry are added after it.
    tEcrPrgSharp410::DecodeRecord(row, buffer, offset, recIndex);
    // Blocks count from the first data block and recIndex from 0. With 50 records a block, for
    // instance, record 0 of the second data block is 50 x 1 + 0 + 1 = 51. The max keeps a block
    // number below the first data block from giving a negative place.
    const int number = GetRecordsPerBlock() * std::max(0, BlockNo - GetFirstDataBlock()) + recIndex + 1;
    row.setValue("Number", number);
    // Looked up by place, not by label, so a text whose code was changed still gets the factory
    // text of its position.
    const Default* d = DefaultOf(number);
    row.setValue("DefaultDescription", QString::fromLatin1(d ? d->text : ""));   // empty past the list
}

// Returns the reason for refusing the row, or what the base class says once the label is good.
QString tEcrPrgSharp410TransText::CheckRow(const RecordRow& row) const
{
    const QVariant label = row.value("Label");
    bool ok = false;
    // Reads base 10 only, so "0x1201" and "12A" fail. The 64-bit type lets a number such as 70000
    // parse, so that the range test can refuse it.
    const qint64 code = label.toString().trimmed().toLongLong(&ok);
    // an empty label would go out as function code 0000
    if (label.toString().trimmed().isEmpty())
        return QStringLiteral("Label is empty: every text needs its register code, a whole number from 0 to 65535");
    // 65535 is FFFF, the most four hex digits can hold. The message quotes the label as typed,
    // blanks included.
    if (!ok || code < 0 || code > 0xFFFF)
        return QStringLiteral("Label \"%1\" is no register code: a whole number from 0 to 65535").arg(label.toString());
    // The base check runs last, so a row with a bad label is always refused for the label,
    // whatever else is wrong with it.
    return tEcrPrgSharp410::CheckRow(row);
}
