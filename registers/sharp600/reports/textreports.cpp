/*
 * Turns the register's text-form report records into table rows, reading each field at a fixed
 * character position. DecodeRecord lays a SharpTextRecord over the block at the current offset,
 * writes the poll id and the running number, lets the report's DecodeText fill the rest, and then
 * moves the offset on by one record. Each report pairs a constant specification (columns, index,
 * record size, file number, options) with its own DecodeText. Customer Sales tells its first two
 * record kinds by order alone, so it carries state between records and relies on StartPoll to
 * clear it; the GLU and Key Capture decoders keep no state.
 */
#include "registers/sharp600/reports/textreports.h"

#include "platform/legacy/bankersround.h"
#include "registers/sharp600/reports/daily.h"
#include "registers/sharp600/reports/plucode.h"

#include <stdexcept>

namespace {

// Written where a record carries a code but no name: customers, departments and PLUs.
constexpr const char* kNoName = "Undefined";

// --- Customer Sales ---------------------------------------------------------------------------

constexpr FieldSpec kCustSalesFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::PcOnly("Poll Id", FieldType::Integer),
    field::PcOnly("Index", FieldType::Integer),
    field::PcOnly("Cust Code", FieldType::Float),
    field::PcOnly("Record Type", FieldType::Integer),
    field::PcOnly("Cust Desc", FieldType::String, 32),
    field::PcOnly("Trans Count", FieldType::Float),
    field::PcOnly("Total Amount", FieldType::Currency),
    field::PcOnly("Purchase Quantity", FieldType::Float),
    field::PcOnly("ChargeAmt", FieldType::Currency),
    field::PcOnly("Number Of Items", FieldType::Integer),
    field::PcOnly("Date", FieldType::String, 10),
    field::PcOnly("Dept Code", FieldType::Integer),
    field::PcOnly("Dept Desc", FieldType::String, 32),
    field::PcOnly("PLU UPC NUM", FieldType::Float),
    field::PcOnly("PLU UPC TYPE", FieldType::String, 6),
    field::PcOnly("Level", FieldType::Integer),
    field::PcOnly("PLU UPC Desc", FieldType::String, 32),
    field::PcOnly("Amount", FieldType::Currency),
    field::PcOnly("Quantity", FieldType::Float),
};
// The key is unique, so the running number must not start again within a poll; counting per block
// would repeat keys as soon as a second block arrived. Key Capture uses this index too.
constexpr IndexSpec kByTextIndex[] = {{"", "PollId;Index", IndexOption::Primary}};

// Area X2/Z2 only, the four print choices, read and reset, custom range, register list.
constexpr ReportSpec kCustSalesReport{.className = "tEcrRptSharp600CustSales",
                                .reportName = "Customer Sales 2",
                                .layout = {kCustSalesFields, kByTextIndex, 25},
                                .fileNumber = 175,
                                .options = 77282};
// Same columns, record size, file number and options as Customer Sales 2; the class name, the
// report name and the job code (85 against 89) tell them apart. The 25 is in bytes, 50 characters
// in text form, and the last field read, the quantity of 8 at 42, ends exactly there.
constexpr ReportSpec kCustSales1Report{.className = "tEcrRptSharp600CustSales1",
                                 .reportName = "Customer Sales 1",
                                 .layout = {kCustSalesFields, kByTextIndex, 25},
                                 .fileNumber = 175,
                                 .options = 77282};

// --- GLU ------------------------------------------------------------------------------------------

constexpr FieldSpec kGluReportFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::PcOnly("Poll Id", FieldType::Integer),
    field::PcOnly("Rec Num", FieldType::Integer),
    field::PcOnly("GLU Code", FieldType::Integer),
    field::PcOnly("Data Num", FieldType::Integer),
    field::PcOnly("Date", FieldType::String, 10),
    field::PcOnly("Time", FieldType::String, 5),
    field::PcOnly("Machine", FieldType::Integer),
    field::PcOnly("Server", FieldType::Integer),
    field::PcOnly("Amount", FieldType::Float),
    field::PcOnly("Quantity", FieldType::Float),
    field::PcOnly("PLU Num", FieldType::Float),
};
// A closed code takes a single record, so there is no "Data Num" to tell record kinds apart and no
// item columns, but there is a table number.
constexpr FieldSpec kGluClosedFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::PcOnly("Poll Id", FieldType::Integer),
    field::PcOnly("Rec Num", FieldType::Integer),
    field::PcOnly("GLU Code", FieldType::Integer),
    field::PcOnly("Date", FieldType::String, 10),
    field::PcOnly("Time", FieldType::String, 5),
    field::PcOnly("Machine", FieldType::Integer),
    field::PcOnly("Server", FieldType::Integer),
    field::PcOnly("Table Num", FieldType::Integer),
    field::PcOnly("Amount", FieldType::Float),
};
// "Rec Num" is the column that OrdinalColumn names for both GLU reports, so the running number
// completes the key.
constexpr IndexSpec kByRecNum[] = {{"", "PollId;Rec Num", IndexOption::Primary}};

// Area X1/Z1 only, the four print choices, read and reset, custom range, register list.
constexpr ReportSpec kGluReport{.className = "tEcrRptSharp600Glu",
                          .reportName = "GLU",
                          .layout = {kGluReportFields, kByRecNum, 59},
                          .fileNumber = 145,
                          .options = 77281};
constexpr ReportSpec kGluClosedReport{.className = "tEcrRptSharp600GluClsd",
                                .reportName = "GLU Closed",
                                .layout = {kGluClosedFields, kByRecNum, 146},
                                .fileNumber = 146,
                                .options = 77281};

// --- Key Capture -------------------------------------------------------------------------------

constexpr FieldSpec kKeyCaptureFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::PcOnly("Poll Id", FieldType::Integer),
    field::PcOnly("Index", FieldType::Integer),
    field::PcOnly("Entry No", FieldType::Integer),
    field::PcOnly("Type", FieldType::String, 10),
    field::PcOnly("Length", FieldType::Integer),
    field::PcOnly("Text", FieldType::String, 15),
    field::PcOnly("SKSN", FieldType::Integer),
    field::PcOnly("Code", FieldType::Float),
    field::PcOnly("Table No", FieldType::Integer),
    field::PcOnly("Date", FieldType::String, 10),
    field::PcOnly("Time", FieldType::String, 5),
    field::PcOnly("CC No", FieldType::Integer),
    field::PcOnly("CLK No", FieldType::Integer),
};

// Area X1/Z1 only, the four print choices, read only, custom range, register list.
constexpr ReportSpec kKeyCaptureReport{.className = "tEcrRptSharp600KeyCapture",
                                 .reportName = "Key Capture",
                                 .layout = {kKeyCaptureFields, kByTextIndex, 30},
                                 .fileNumber = 169,
                                 .options = 75233};

}  // namespace

// --- the text record ------------------------------------------------------------------------------

void SharpTextRecord::require(int pos, int width) const
{
    // The field must lie inside its own record, or it would read into the next one, and inside the
    // data, which may end early. A field of 8 at 42 passes in a record of 50, a field of 9 does
    // not. Widening to qsizetype keeps the sum with m_start from overflowing an int. The error
    // carries the position in the block, not in the record.
    if (pos < 0 || width < 0 || pos + width > m_size || qsizetype(m_start) + pos + width > m_data.size())
        throw sharp::SharpRangeError(QStringLiteral("A field of %1 characters at %2 lies outside the record of %3")
                                         .arg(width)
                                         .arg(pos)
                                         .arg(m_size),
                                     m_start + pos);
}

// The caller's position counts from the record's start and the codec's from the block's, hence the
// sum after the check. A signed width includes the sign, so a signed field of 10 holds nine
// digits.
qint64 SharpTextRecord::number(int pos, int width, bool isSigned) const
{
    require(pos, width);
    return sharp600::TextReportCodec().readNumber(m_data, m_start + pos, width, isSigned);
}

qint64 SharpTextRecord::hex(int pos, int width) const
{
    require(pos, width);
    return sharp600::TextReportCodec().readHex(m_data, m_start + pos, width);
}

// The width counts hex digits, two to a character: 30 gives at most 15 characters, the size of Key
// Capture's "Text" column.
QString SharpTextRecord::text(int pos, int width) const
{
    require(pos, width);
    return sharp600::TextReportCodec().readText(m_data, m_start + pos, width);
}

QByteArray SharpTextRecord::raw(int pos, int width) const
{
    // mid() would quietly return fewer characters at the end of the data, so the check has to come
    // first.
    require(pos, width);
    return m_data.mid(m_start + pos, width);
}

// --- the base -------------------------------------------------------------------------------------

void tEcrRptSharp600TextReport::PrintReport(int, const PollContext&)
{
    // Thrown whatever the destination, so a caller that offers printing for these reports must be
    // ready to catch it.
    throw std::runtime_error(QStringLiteral("%1 has no printout").arg(GetReportName()).toStdString());
}

QString tEcrRptSharp600TextReport::ShortDate(int yy, int mm, int dd)
{
    // ShortDate(24, 3, 9) gives "3/9/2024". The longest result has 10 characters, the size of the
    // "Date" columns. The parts are not checked, so zeros give "0/0/2000".
    return QStringLiteral("%1/%2/%3").arg(mm).arg(dd).arg(2000 + yy);
}

QString tEcrRptSharp600TextReport::ShortTime(int hh, int mm)
{
    // Only the minutes are padded: 9 and 5 give "9:05".
    return QStringLiteral("%1:%2").arg(hh).arg(mm, 2, 10, QLatin1Char('0'));
}

void tEcrRptSharp600TextReport::DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int)
{
    const int size = GetRecordSize();
    // The record keeps a reference to the data, not a copy, so it must not outlive this call.
    const SharpTextRecord record(data, offset, size);
    row.setValue("Poll Id", PollId);
    if (const char* ordinal = OrdinalColumn())
        row.setValue(ordinal, RecordOrdinal());
    DecodeText(row, record);
    // Moves by the whole record size, however few fields were read. If DecodeText throws, the
    // offset still points at the failing record.
    offset += size;
}

// --- Customer Sales -----------------------------------------------------------------------------

const ReportSpec* tEcrRptSharp600CustSales::Spec() const { return &kCustSalesReport; }
const ReportSpec* tEcrRptSharp600CustSales1::Spec() const { return &kCustSales1Report; }

// The state must not survive from one poll to the next: if a poll ended among a customer's items
// and the next began with the same code, its header would be read as an item. The -1 can match no
// customer, since the code is read unsigned.
void tEcrRptSharp600CustSales::StartPoll()
{
    tEcrRptSharp600TextReport::StartPoll();
    m_customer = -1;
    m_headerSeen = false;
    m_items = false;
}

// A customer's records come as a header, a charge record announcing the items, then the
// items (date, department and item records); a new customer code starts over.
void tEcrRptSharp600CustSales::DecodeText(RecordRow& row, const SharpTextRecord& r)
{
    const qint64 customer = r.number(0, 14);
    if (customer != m_customer) {
        m_customer = customer;
        m_headerSeen = false;
        m_items = false;
    }
    // Up to 14 digits overflow an Integer column, but a double holds them exactly.
    row.setValue("Cust Code", double(customer));
    if (!m_headerSeen) {
        row.setValue("Record Type", 1);
        row.setValue("Cust Desc", kNoName);
        // The count comes in tenths, so 30 is stored as 3; the amount and the quantity below come
        // in signed hundredths.
        row.setValue("Trans Count", r.number(16, 10) / 10.0);
        row.setValue("Total Amount", r.number(26, 10, true) / 100.0);
        row.setValue("Purchase Quantity", r.number(36, 10, true) / 100.0);
        m_headerSeen = true;
        // Leaves before the shared amount and quantity at the end, whose positions hold other
        // fields in a header.
        return;
    }
    if (!m_items) {
        // With 5 announced, three item records follow. With 2 there are none, so the header flag
        // is cleared and the next record is read as a header even under the same code. The items
        // are not counted down: they go on until the customer code changes.
        const qint64 items = r.number(44, 4);
        row.setValue("Record Type", 2);
        row.setValue("ChargeAmt", r.number(16, 10, true) / 100.0);
        row.setValue("Number Of Items", items);
        // Two of the announced records are the header and the charge record itself.
        if (items - 2 != 0)
            m_items = true;
        else
            m_headerSeen = false;
        return;
    }
    // The marker shares its place with the first two digits of an item code. It cannot be mistaken
    // for one, since F is no decimal digit, and for the same reason it is compared as raw
    // characters.
    const QByteArray marker = r.raw(14, 2);
    if (marker == "F0") {
        row.setValue("Record Type", 3);
        row.setValue("Date", ShortDate(int(r.number(16, 2)), int(r.number(18, 2)), int(r.number(20, 2))));
    } else if (marker == "F1") {
        row.setValue("Record Type", 4);
        row.setValue("Dept Code", r.number(16, 2));
        row.setValue("Dept Desc", kNoName);
    } else {
        row.setValue("Record Type", 5);
        const sharp600::ItemCode item = sharp600::ClassifyItemCode(r.number(14, 14));
        // A code without a recognised form leaves both columns unset; the rest of the row is still
        // filled.
        if (item.hasForm()) {
            row.setValue("PLU UPC NUM", double(item.code));
            row.setValue("PLU UPC TYPE", item.typeText());
        }
        const qint64 level = r.number(30, 2);
        // The record counts levels from 0 and the table from 1: 0 is stored as 1, and 2 as 3.
        row.setValue("Level", level != 0 ? level + 1 : 1);
        row.setValue("PLU UPC Desc", kNoName);
    }
    // Common to date, department and item records. The quantity here is in whole units, not in
    // hundredths as in the customer's header.
    row.setValue("Amount", r.number(32, 10, true) / 100.0);
    row.setValue("Quantity", double(r.number(42, 8, true)));
}

// --- GLU ------------------------------------------------------------------------------------------

const ReportSpec* tEcrRptSharp600Glu::Spec() const { return &kGluReport; }
const ReportSpec* tEcrRptSharp600GluClsd::Spec() const { return &kGluClosedReport; }

QString tEcrRptSharp600Glu::GetRequestParam() const
{
    const int option = GetOption(7);
    // Options 2 and 4 ask for 801000000000; 0, 1 and 3 ask for 800000000000. Zero needs its own
    // test because it is even too. GLU Closed inherits this choice.
    return option != 0 && option % 2 == 0 ? QStringLiteral("801000000000") : QStringLiteral("800000000000");
}

qint64 tEcrRptSharp600Glu::WholeQuantity(qint64 tenths)
{
    // 35 tenths give 4 and 25 give 2. Halves are exact in a double, so a tie is a real tie and not
    // a rounding artefact.
    return platform::legacy::bankersRound(tenths / 10.0);
}

void tEcrRptSharp600Glu::DecodeText(RecordRow& row, const SharpTextRecord& r)
{
    constexpr int kHeader = 1, kTotal = 6, kItem = 200;
    row.setValue("GLU Code", r.number(0, 4));
    const qint64 kind = r.number(4, 4);
    row.setValue("Data Num", kind);
    switch (kind) {
    case kHeader:
        // Two characters before the date and two before the time are passed over, so the date
        // starts at 10 and the time at 18.
        row.setValue("Date", ShortDate(int(r.number(10, 2)), int(r.number(12, 2)), int(r.number(14, 2))));
        row.setValue("Time", ShortTime(int(r.number(18, 2)), int(r.number(20, 2))));
        row.setValue("Machine", r.number(22, 6));
        row.setValue("Server", r.number(34, 4));
        break;
    case kTotal:
        // The total's amount comes in thousandths and its quantity in tenths, so 12500 and 30 are
        // stored as 12.5 and 3. The quantity is not rounded here as an item's is.
        row.setValue("Amount", r.number(8, 10) / 1000.0);
        row.setValue("Quantity", r.number(18, 10) / 10.0);
        break;
    case kItem: {
        // The amount is the whole quantity at the unit price, as the register prints it.
        const qint64 quantity = WholeQuantity(r.number(25, 7));
        row.setValue("PLU Num", double(r.number(10, 14)));
        row.setValue("Quantity", double(quantity));
        row.setValue("Amount", double(quantity) * (r.number(31, 12) / 10000.0));
        break;
    }
    // An unknown kind is no error: its row is kept with just the GLU code and the kind.
    default:
        break;
    }
}

void tEcrRptSharp600GluClsd::DecodeText(RecordRow& row, const SharpTextRecord& r)
{
    row.setValue("GLU Code", r.number(0, 4));
    // With no record kind after the code, these fields stand four characters earlier than in a GLU
    // header: the date at 6 instead of 10, the time at 14 instead of 18, the server at 30 instead
    // of 34.
    row.setValue("Date", ShortDate(int(r.number(6, 2)), int(r.number(8, 2)), int(r.number(10, 2))));
    row.setValue("Time", ShortTime(int(r.number(14, 2)), int(r.number(16, 2))));
    row.setValue("Machine", r.number(18, 6));
    row.setValue("Server", r.number(30, 4));
    row.setValue("Table Num", r.number(34, 4));
    // The amount lies near the end of the 292-character record and, like a GLU total, counts
    // thousandths.
    row.setValue("Amount", r.number(278, 12) / 1000.0);
}

// --- Key Capture --------------------------------------------------------------------------------

const ReportSpec* tEcrRptSharp600KeyCapture::Spec() const { return &kKeyCaptureReport; }

QString tEcrRptSharp600KeyCapture::EntryType(int type)
{
    return type == 0 ? QStringLiteral("Inhibit") : type == 2 ? QStringLiteral("Character") : QStringLiteral("Numeric");
}

// Entry 0 opens a capture (its table, date, time, CC and clerk); any other is a captured entry.
void tEcrRptSharp600KeyCapture::DecodeText(RecordRow& row, const SharpTextRecord& r)
{
    const qint64 entry = r.number(4, 2);
    row.setValue("Entry No", entry);
    // A captured entry leaves the table, date, time, CC and clerk columns unset; they stand in the
    // entry 0 row before it, so the rows have to be read in "Index" order.
    if (entry != 0) {
        row.setValue("Type", EntryType(int(r.number(6, 2))));
        row.setValue("Length", r.number(8, 2));
        row.setValue("Text", r.text(10, 30));
        row.setValue("SKSN", r.number(40, 4));
        row.setValue("Code", double(r.number(46, 14)));
        return;
    }
    row.setValue("Table No", r.number(0, 2));
    // Uses the daily report's date text rather than ShortDate, so a change to that report's format
    // shows here too.
    row.setValue("Date", tEcrRptSharp600Daily::DateText(int(r.number(6, 2)), int(r.number(8, 2)), int(r.number(10, 2))));
    row.setValue("Time", ShortTime(int(r.number(12, 2)), int(r.number(14, 2))));
    row.setValue("CC No", r.number(16, 4));
    row.setValue("CLK No", r.number(22, 4));
}
