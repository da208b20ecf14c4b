// The Sharp 600's text-only reports (customer sales, GLU, GLU closed, key capture and the
// T-LOG journal): records written by hand at the character positions of their layouts,
// decoded one by one and stored as polls; and their Sharp 700 twins.
#include "registers/sharp600/reports/dynupc.h"
#include "registers/sharp600/reports/sharp700reports.h"
#include "registers/sharp600/testing/sharp600reportbed.h"

#include "engine/ecrregistry.h"
#include "engine/machine.h"
#include "engine/polldelete.h"

using namespace sharp600reportbed;

namespace {

// `fields` joined, then "0" up to `size` characters.
QByteArray record(std::initializer_list<const char*> fields, int size)
{
    QByteArray r;
    for (const char* f : fields)
        r += f;
    // The check does not stop the test, and leftJustified pads but does not cut: fields that add
    // up to more than `size` fail here and still go on at their full length.
    EXPECT_LE(r.size(), size) << r.constData();
    return r.leftJustified(size, '0');
}

// Decodes `text` as one record of `rpt` (text form) and answers the row.
RecordRow decoded(tEcrRpt& rpt, const QByteArray& text)
{
    // The report object is the caller's, so anything it remembers from one record carries over to
    // the next call. The customer sales test depends on that; the other tests can decode in any
    // order.
    RecordRow row = rpt.NewRow();
    int offset = 0;
    rpt.DecodeRecord(row, text, offset, 0);
    // The decoder has to move the offset over the whole record, also when the record's kind uses
    // just its first few characters, because the next record of a block starts where this one
    // ends.
    EXPECT_EQ(offset, text.size());
    return row;
}

// The columns of `row` that hold a value, by name.
QStringList setColumns(const RecordRow& row)
{
    // Names come out in the order of the layout, so an expected list has to follow that order too.
    // A column counts as set when its value is not null; a stored 0 is therefore listed.
    QStringList set;
    for (int i = 0; i < row.size(); ++i)
        if (!row.at(i).isNull())
            set << row.layout()->fields[size_t(i)].name();
    return set;
}

}  // namespace

// Both record forms share the 60 characters. The entry fills them exactly (4+2+2+2+30+4+2+14), its
// text being 15 characters as hex pairs: 48454C4C4F is HELLO, followed by ten pairs of 20 for the
// spaces. The records with 00 in the second field are read as headers, where the next pairs are
// year, month and day: 05 07 04 becomes 07/04/2005. Table 7 is written 0700.
TEST(Sharp600KeyCaptureReport, EntryAndHeaderRecords)
{
    tEcrRptSharp600KeyCapture keys;
    EXPECT_EQ(keys.GetRecordSize(), 60);
    EXPECT_EQ(keys.GetFileNumber(), 169);
    EXPECT_EQ(keys.GetRequestParam(), "800000000000");
    EXPECT_EQ(keys.GetReportJobCode(), "");
    EXPECT_EQ(keys.GetReportOptions(), 75233u);
    EXPECT_EQ(keys.GetTableName(), "tEcrRptSharp600KeyCapture");
    ExpectGoldenRecords(
        keys,
        {{"entry 3, a character entry of 5", record({"0100", "03", "02", "05", "48454C4C4F20202020202020202020", "0012", "00", "00000000001234"}, 60),
          {{"Poll Id", 0}, {"Index", 0}, {"Entry No", 3}, {"Type", "Character"}, {"Length", 5}, {"Text", "HELLO          "},
           {"SKSN", 12}, {"Code", 1234.0}},
          GoldenWay::DecodeOnly},
         {"a header at 14:30", record({"0700", "00", "05", "07", "04", "14", "30", "0042", "00", "0009"}, 60),
          {{"Poll Id", 0}, {"Index", 0}, {"Entry No", 0}, {"Table No", 7}, {"Date", "07/04/2005"}, {"Time", "14:30"},
           {"CC No", 42}, {"CLK No", 9}},
          GoldenWay::DecodeOnly}});
    // The hour loses its leading zero and the minute keeps two digits: 00 00 gives 0:00 and 09 05
    // gives 9:05.
    EXPECT_EQ(decoded(keys, record({"0000", "00", "05", "07", "04", "00", "00"}, 60)).value("Time"), "0:00");
    EXPECT_EQ(decoded(keys, record({"0000", "00", "05", "07", "04", "09", "05"}, 60)).value("Time"), "9:05");
    // Types 1 and 3 share the name Numeric, so a stored name does not lead back to a single type
    // number.
    for (const auto& [type, text] : {std::pair{0, "Inhibit"}, std::pair{1, "Numeric"}, std::pair{2, "Character"}, std::pair{3, "Numeric"}})
        EXPECT_EQ(tEcrRptSharp600KeyCapture::EntryType(type), text) << type;
}

TEST(Sharp600GluReport, HeaderTotalItemAndClosedRecords)
{
    tEcrRptSharp600Glu glu;
    EXPECT_EQ(glu.GetRecordSize(), 118);
    EXPECT_EQ(glu.GetRequestParam(), "800000000000");
    // Option 7 decides the third digit of the request parameter. One report object takes the
    // values in turn, each replacing the one before: 3 leaves the digit 0, 2 makes it 1.
    glu.SetOption(7, 3);
    EXPECT_EQ(glu.GetRequestParam(), "800000000000") << "odd";
    glu.SetOption(7, 2);
    EXPECT_EQ(glu.GetRequestParam(), "801000000000") << "even, not 0";
    // Puts the option back to 0, so the records below are not decoded with the 2 still set.
    glu.SetOption(7, 0);
    // The second group of four digits is the record's kind, and it decides how the rest is read.
    // In a total, amounts count thousandths and quantities tenths: 0000012345 is 12.345 and
    // 0000000025 is 2.5. An item carries no amount of its own; it is quantity times unit price,
    // here 3.0 x 5.0000 = 15.0. A kind without fields of its own leaves the other columns unset,
    // even when digits follow, as the nines after kind 3 show.
    ExpectGoldenRecords(
        glu,
        {{"kind 1, a header", record({"0012", "0001", "00", "05", "07", "04", "00", "08", "30", "000003", "000000", "0004"}, 118),
          {{"Poll Id", 0}, {"Rec Num", 0}, {"GLU Code", 12}, {"Data Num", 1}, {"Date", "7/4/2005"}, {"Time", "8:30"},
           {"Machine", 3}, {"Server", 4}},
          GoldenWay::DecodeOnly},
         {"kind 6, a total", record({"0012", "0006", "0000012345", "0000000025"}, 118),
          {{"Poll Id", 0}, {"Rec Num", 0}, {"GLU Code", 12}, {"Data Num", 6}, {"Amount", 12.345}, {"Quantity", 2.5}},
          GoldenWay::DecodeOnly},
         // quantity 25..31 "0000030" (3.0), unit price 31..42 "000000050000" (5.0000): the two
         // fields share character 31
         {"kind 200, an item", record({"0012", "0200", "00", "00000000001234", "0", "000003", "000000050000"}, 118),
          {{"Poll Id", 0}, {"Rec Num", 0}, {"GLU Code", 12}, {"Data Num", 200}, {"PLU Num", 1234.0}, {"Quantity", 3.0},
           {"Amount", 15.0}},
          GoldenWay::DecodeOnly},
         {"kind 3 writes its code and kind only", record({"0012", "0003", "9999999999"}, 118),
          {{"Poll Id", 0}, {"Rec Num", 0}, {"GLU Code", 12}, {"Data Num", 3}},
          GoldenWay::DecodeOnly}});
    // The argument counts tenths. The values are chosen to tell the roundings apart: half up would
    // make 25 a 3, cutting off would make 35 a 3 and 26 a 2, and half to even gives 2, 4 and 3.
    EXPECT_EQ(tEcrRptSharp600Glu::WholeQuantity(25), 2) << "2.5, halves to even";
    EXPECT_EQ(tEcrRptSharp600Glu::WholeQuantity(35), 4);
    EXPECT_EQ(tEcrRptSharp600Glu::WholeQuantity(26), 3);

    // A closed table has no kind number: after the code 0012 and a 00 the date follows at once.
    // Otherwise the first fields run as in the open table's header, with the table number 0021
    // after the server.
    tEcrRptSharp600GluClsd closed;
    EXPECT_EQ(closed.GetRecordSize(), 292);
    EXPECT_EQ(closed.GetFileNumber(), 146);
    EXPECT_EQ(closed.GetReportJobCode(), "82");
    QByteArray text = record({"0012", "00", "05", "07", "04", "00", "12", "00", "000003", "000000", "0004", "0021"}, 292);
    // The amount lies far behind the other fields, at characters 278 to 289, so it is written over
    // the padding. Twelve characters replace twelve and the record keeps its 292. It counts
    // thousandths: 000000123450 is 123.45.
    text.replace(278, 12, "000000123450");
    ExpectGoldenRecords(closed, {{"a closed table at 12:00", text,
                                  {{"Poll Id", 0}, {"Rec Num", 0}, {"GLU Code", 12}, {"Date", "7/4/2005"}, {"Time", "12:00"},
                                   {"Machine", 3}, {"Server", 4}, {"Table Num", 21}, {"Amount", 123.45}},
                                  GoldenWay::DecodeOnly}});
}

// The type of a record cannot be told from its text alone: header and charge records begin with
// the same 16 characters. The report remembers where it is in a customer's sequence, so one object
// decodes all steps in the order of the list. Moving, adding or removing a step changes the types
// expected after it.
TEST(Sharp600CustomerSalesReport, RecordTypesFollowTheCustomersSequence)
{
    tEcrRptSharp600CustSales sales;
    EXPECT_EQ(sales.GetRecordSize(), 50);
    EXPECT_EQ(sales.GetReportName(), "Customer Sales 2");
    EXPECT_EQ(tEcrRptSharp600CustSales1().GetReportName(), "Customer Sales 1");
    EXPECT_EQ(tEcrRptSharp600CustSales1().GetReportJobCode(), "85");
    const char* customer = "00000000000042";
    // A D in the last place makes a value negative: 000000300D is a purchase quantity of -3.0.
    // Without a sign, the count 0000000120 reads as tenths, 12.0, and the amount 0000123450 as
    // thousandths, 123.45.
    const QByteArray header = record({customer, "00", "0000000120", "0000123450", "000000300D"}, 50);
    // The two charge records differ just in their number of items. With 2 the next record is read
    // as a header again, with 5 item records follow.
    const QByteArray charge2 = record({customer, "00", "0000050000", "000000000000000000", "0002"}, 50);
    const QByteArray charge5 = record({customer, "00", "0000050000", "000000000000000000", "0005"}, 50);
    // Within the items the pair after the customer's code tells the record: F0 opens a date,
    // written year, month, day (06 11 03 is 11/3/2006), and F1 a department. An article has its
    // 14-digit code in that place.
    const QByteArray date = record({customer, "F0", "06", "11", "03", "0000000000", "0000010000", "00000020"}, 50);
    const QByteArray dept = record({customer, "F1", "07", "00000000000000", "0000002500", "00000010"}, 50);
    // The level is stored one lower than it is shown: 02 is level 3 and 00 is level 1.
    const QByteArray plu = record({customer, "00000000001234", "00", "02", "000000100D", "0000001D"}, 50);
    // The first digit of the 14 is the kind of code and not part of the number: 5 makes it UPC_A
    // with number 12345678905, while the 0 in front of 1234 makes it a PLU.
    const QByteArray upcA = record({customer, "50012345678905", "00", "00", "0000000199", "00000001"}, 50);
    // Looks like a header and could also follow as an item; the changed customer code 43 is what
    // ends the items of customer 42.
    const QByteArray other = record({"00000000000043", "00", "0000000010", "0000000100", "0000000100"}, 50);

    struct Step {
        QByteArray text;
        int type;
        ColumnValues values;
    };
    const Step steps[] = {
        {header, 1, {{"Cust Desc", "Undefined"}, {"Trans Count", 12.0}, {"Total Amount", 123.45}, {"Purchase Quantity", -3.0}}},
        {charge2, 2, {{"ChargeAmt", 50.0}, {"Number Of Items", 2}}},
        {header, 1, {}},   // the charge record announced no items: a header again
        {charge5, 2, {{"Number Of Items", 5}}},
        {date, 3, {{"Date", "11/3/2006"}, {"Amount", 10.0}, {"Quantity", 2.0}}},
        {dept, 4, {{"Dept Code", 7}, {"Dept Desc", "Undefined"}, {"Amount", 2.5}}},
        {plu, 5, {{"PLU UPC NUM", 1234.0}, {"PLU UPC TYPE", "PLU"}, {"Level", 3}, {"PLU UPC Desc", "Undefined"}, {"Amount", -1.0}, {"Quantity", -1.0}}},
        {upcA, 5, {{"PLU UPC NUM", 12345678905.0}, {"PLU UPC TYPE", "UPC_A"}, {"Level", 1}}},
        {other, 1, {{"Cust Code", 43.0}}},   // a new customer starts with its header
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text.constData());
        // Decoded once per step: a second call for the same text would move the report on in its
        // sequence.
        const RecordRow row = decoded(sales, s.text);
        EXPECT_EQ(row.value("Record Type").toInt(), s.type);
        // Checks the listed columns and no others. The step with an empty list tests the record
        // type alone.
        for (const auto& [column, value] : s.values)
            EXPECT_EQ(row.value(column), value) << column.toStdString();
    }
}

TEST(Sharp600JournalReport, TypesNameTheirLinesAndReadTheirFields)
{
    tEcrRptSharp600TLog tlog;
    EXPECT_EQ(tlog.GetRecordSize(), 66);
    EXPECT_EQ(tlog.GetFileNumber(), 136);
    EXPECT_EQ(tlog.RecordsPerBlock(), 15);
    EXPECT_EQ(tlog.GetReportJobCode(), "");
    // The retrieval type changes the job code, which was empty before; it is set after that first
    // check for this reason.
    tlog.SetOption(ReportOption::RetrievalType, 1);
    EXPECT_EQ(tlog.GetReportJobCode(), "5999");

    const QByteArray noSale = record({"2200"}, 66);
    // The whole list is compared, so a column filled by mistake for a plain line fails as well as
    // one left out.
    EXPECT_EQ(setColumns(decoded(tlog, noSale)), (QStringList{"Poll Id", "Index", "Rec Type", "Descriptor", "Label"}));
    EXPECT_EQ(decoded(tlog, noSale).value("Descriptor"), "No Sale");
    // The label is the raw start of the line, its first 52 of 66 characters. It is kept for a type
    // without a name too, as the next check shows.
    EXPECT_EQ(decoded(tlog, noSale).value("Label"), QString(52, QLatin1Char('0')).replace(0, 4, "2200"));
    EXPECT_EQ(setColumns(decoded(tlog, record({"0150"}, 66))), (QStringList{"Poll Id", "Index", "Rec Type", "Label"}))
        << "a type the journal does not know";

    struct Case {
        const char* name;
        QByteArray text;
        ColumnValues values;
    };
    // the change line's amount at 38, the tender kind at 48
    QByteArray change = record({"1503"}, 66);
    // Ten characters at 38 reach up to the tender kind at 48, and the replaced stretches keep
    // their length, so the line stays at 66. The D makes the amount negative: 000001250D is -12.5.
    change.replace(38, 10, "000001250D");
    change.replace(48, 2, "01");
    QByteArray changeOfKind7 = change;
    changeOfKind7.replace(48, 2, "07");
    // B and D at the end of a number mean minus, C means plus: 0001500B is -1.5 here and 0002000C
    // in the line below is 2.0.
    QByteArray minus = record({"0409", "03", "000042", "000000", "00", "0001500B", "0000005000", "000001250D", "01", "02"}, 66);
    QByteArray upc = record({"0280", "05", "000000", "04", "0000", "01", "0002000C", "0000001990", "0000003980", "00", "00"}, 66);
    // A UPC line has its article number in the last 13 characters, 53 to 65, and not in the six
    // after the department, where the minus line above has its PLU code 42.
    upc.replace(53, 13, "0012345678905");
    // The first four characters are the type, and names with a number take it from the type: 0305
    // is "% 5", 0409 is "(-) 9". The first character is a hex digit that counts thousands, so B801
    // is type 11801. Amounts count thousandths, but those of non-add lines tenths: 0000123450
    // gives 12345.0 there and would be 123.45 elsewhere. In the full header, 05 and 48 hold the
    // flags as bits, four of them set.
    const Case cases[] = {
        {"change, kind 1", change, {{"Descriptor", "Change Check 3"}, {"Amount", -12.5}}},
        {"percent 5", record({"0305"}, 66), {{"Descriptor", "% 5"}}},
        {"subtotal minus 1", record({"0601"}, 66), {{"Descriptor", "Subtotal (-) 1"}}},
        {"minus 9", minus,
         {{"Descriptor", "(-) 9"}, {"Dept Code", 3}, {"PLU Code", 42.0}, {"PLU Desc", "Undefined"}, {"Quantity", -1.5},
          {"Price", 5.0}, {"Amount", -12.5}, {"F2", 1}, {"F3", 2}}},
        {"UPC department", upc,
         {{"Descriptor", "UPC Dept"}, {"Dept Code", 5}, {"PLU Code", 12345678905.0}, {"Combo Num", 4}, {"Price Shift", 1},
          {"Quantity", 2.0}, {"Price", 1.99}, {"Amount", 3.98}}},
        {"header of 3/9/07 at 9:05",
         record({"0001", "02", "07", "03", "09", "11", "09", "05", "000123", "0045", "0006", "05", "48", "000000000077", "01"}, 66),
         {{"Descriptor", "Record Header"}, {"FMode", 2}, {"Date", "3/9/07"}, {"Week", 11}, {"Time", "9:05"}, {"MNo", 123},
          {"CCNo", 45}, {"Clerk Num", 6}, {"Reorder", true}, {"Item On", false}, {"Final Key", true},
          {"Print Tax Exists", false}, {"Trans In", false}, {"Trans Out", false}, {"BT", true}, {"GC Rcpt", false},
          {"Copy Rcpt", false}, {"Train Mode", true}, {"Employee Num", 77.0}, {"Not Calc", true}}},
        {"header of 11/30/12 at 14:00", record({"0001", "00", "12", "11", "30", "00", "14", "00"}, 66),
         {{"Date", "11/30/12"}, {"Time", "14:00"}}},
        {"header of year 0", record({"0001", "00", "00", "01", "02"}, 66), {{"Date", "1/2/00"}}},
        {"customer (type 12300: \"C\" counts 12)", record({"C300", "0", "0000000001234"}, 66), {{"Descriptor", "Undefined"}}},
        {"non-add", record({"2100", "0000000000009876", "0000000000000000", "0000123450"}, 66),
         {{"Descriptor", "Non-Add Non Compulsory"}, {"Non Add Code", 9876.0}, {"Amount", 12345.0}}},
        {"employee sales", record({"B801", "00", "0000004321"}, 66), {{"Descriptor", "RA 1 Empl Sales"}, {"Employee Code", 4321.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RecordRow row = decoded(tlog, c.text);
        for (const auto& [column, value] : c.values)
            EXPECT_EQ(row.value(column), value) << column.toStdString();
    }
    // An unknown tender kind costs the line its name and nothing else: the amount is still read.
    const RecordRow kind7 = decoded(tlog, changeOfKind7);
    EXPECT_TRUE(kind7.value("Descriptor").isNull()) << "an unknown tender kind names no change line";
    EXPECT_EQ(kind7.value("Amount"), -12.5);

    // every kind's name: its first and last type
    for (const tEcrRptSharp600TLog::Kind& k : tEcrRptSharp600TLog::TLogKinds())
        for (int type : {k.from, k.to})
            EXPECT_EQ(tEcrRptSharp600TLog::KindOf(type), &k) << type;
    // Type 1509 lies in no kind's range and gives null. The loop above compares addresses, so
    // KindOf has to point into the very table that TLogKinds answers, and ranges must not overlap
    // at their ends.
    EXPECT_EQ(tEcrRptSharp600TLog::KindOf(1509), nullptr);
}

// --- polls ------------------------------------------------------------------------------------------

namespace {

// Adds nothing to its base; it gives these tests a suite name of their own.
class Sharp600TextReportPoll : public Sharp600ReportTest {};

// A text record as the bytes whose hex the register sends.
QByteArray asBytes(const QByteArray& text)
{
    // Two characters become one byte, so a journal line of 66 characters is 33 bytes. fromHex
    // skips characters that are not hex digits, which would shift all later fields, so records
    // passed here may hold hex digits only.
    return QByteArray::fromHex(text);
}

}  // namespace

// A journal of 17 lines comes in two blocks (15 a block): every line a row, numbered across
// the blocks; the same over TCP/IP fails at the header, as the register sends the journal in
// text only, and stores nothing.
TEST_F(Sharp600TextReportPoll, AJournalOverTwoBlocksAndNotOverTcpIp)
{
    QList<QByteArray> lines;
    // Even indexes are cash lines, odd ones no-sale lines. With 17 lines the first and the last
    // are both Cash 1, and their Index values, 1 and 17, tell them apart.
    for (int i = 0; i < 17; ++i)
        lines << asBytes(record({i % 2 ? "2200" : "1201", "000000000000000000000000000000000000000000000"}, 66));
    const QList<QByteArray> blocks = {textHeader({}), textData(lines.mid(0, 15), false), textData(lines.mid(15))};
    tEcrRptSharp600TLog tlog;
    QString why;
    ASSERT_TRUE(poll(tlog, blocks, false, &why)) << why.toStdString();
    const Rows stored = rows(tlog.GetTableName(), {"PollId", "Poll Id", "Index", "Rec Type", "Descriptor"});
    ASSERT_EQ(stored.size(), 17);
    // The poll number is stored twice, in the key column PollId and in the layout's own Poll Id.
    // Decoding alone leaves Poll Id and Index at 0; a poll fills them in, counting from 1.
    EXPECT_EQ(stored.first(), (QVariantList{tlog.PollId, tlog.PollId, 1, 1201, "Cash 1"}));
    EXPECT_EQ(stored.last(), (QVariantList{tlog.PollId, tlog.PollId, 17, 1201, "Cash 1"}));
    EXPECT_EQ(rows("AllPolls", {"ReportName", "EcrRptClass"}), (Rows{{"T-LOG", "tEcrRptSharp600TLog"}}));

    // over TCP/IP the module asks before it logs on: refused without a byte sent
    for (const std::unique_ptr<tEcrRptSharp600>& rpt :
         {std::unique_ptr<tEcrRptSharp600>(std::make_unique<tEcrRptSharp600TLog>()), std::unique_ptr<tEcrRptSharp600>(std::make_unique<tEcrRptSharp600KeyCapture>()),
          std::unique_ptr<tEcrRptSharp600>(std::make_unique<tEcrRptSharp600DynUpcByDept>()), std::unique_ptr<tEcrRptSharp600>(std::make_unique<tEcrRptSharp700Glu>())}) {
        // Asked before and after the switch on the same object: the transfer mode is what causes
        // the fault, not the report's other settings.
        EXPECT_EQ(rpt->RequestFault(), "") << rpt->ClassName().toStdString();
        rpt->TransferMode = 2;
        EXPECT_EQ(rpt->RequestFault(), rpt->GetReportName() + " cannot be read over TCP/IP");
    }
    tEcrRptSharp600TLog overTcp;
    // Header and data are well formed here, so the failure comes from the report's refusal and not
    // from what it would have received.
    EXPECT_FALSE(poll(overTcp, {binaryHeader({}), binaryData(lines)}, true, &why));
    EXPECT_EQ(why, "T-LOG cannot be read over TCP/IP");
    EXPECT_EQ(rows(tlog.GetTableName(), {"PollId"}).size(), 17) << "the poll before stays";

    // a block that holds no whole number of lines stores nothing
    tEcrRptSharp600TLog broken;
    EXPECT_FALSE(poll(broken, {textHeader({}), SharpReceivedBlock(sim::sharp600::dataText(lines.mid(0, 2)).chopped(2))}, false, &why));
    EXPECT_TRUE(why.contains("Block Size Mismatch")) << why.toStdString();
    // The one poll listed is the first; neither of the two failed polls left an entry.
    EXPECT_EQ(rows("AllPolls", {"PollId"}).size(), 1);
}

// The Sharp 700's twins: made by name for a Sharp 700, each in its own table except Key
// Capture, which shares the 600's; the 700's Z counters and programming tables.
TEST_F(Sharp600TextReportPoll, TheSharp700sReportsByNameAndTheirTables)
{
    // The names are written out because none follows from another: some tables end in .dat and
    // others do not, and the dynamic UPC classes spell Upc where their tables spell UPC.
    const struct {
        const char* name;
        const char* className;
        const char* table;
    } reports[] = {
        {"Customer Sales 1", "tEcrRptSharp700CustSales1", "tEcrRptSharp700CustSales1.dat"},
        {"Customer Sales 2", "tEcrRptSharp700CustSales", "tEcrRptSharp700CustSales.dat"},
        {"Daily Net", "tEcrRptSharp700Daily", "tEcrRptSharp700Daily.dat"},
        {"Department", "tEcrRptSharp700Dept", "tEcrRptSharp700Dept.dat"},
        {"Department Group", "tEcrRptSharp700DeptGrp", "tEcrRptSharp700DeptGrp.dat"},
        {"Dept. Markdown", "tEcrRptSharp700DeptMarkDown", "tEcrRptSharp700DeptMarkDown"},
        {"Dynamic UPC", "tEcrRptSharp700DynUpc", "tEcrRptSharp700DynUPC"},
        {"Dynamic UPC By Dept", "tEcrRptSharp700DynUpcByDept", "tEcrRptSharp700DynUPCByDept"},
        {"GLU", "tEcrRptSharp700Glu", "tEcrRptSharp700Glu.dat"},
        {"GLU Closed", "tEcrRptSharp700GluClsd", "tEcrRptSharp700GluClsd.dat"},
        {"Hourly", "tEcrRptSharp700Hourly", "tEcrRptSharp700Hourly.dat"},
        {"Key Capture", "tEcrRptSharp700KeyCapture", "tEcrRptSharp600KeyCapture"},
        {"PLU/UPC", "tEcrRptSharp700Plu", "tEcrRptSharp700Plu"},
        {"PLU/UPC By Dept", "tEcrRptSharp700PluByDept", "tEcrRptSharp700PluByDept"},
        {"PLU/UPC Stock", "tEcrRptSharp700PluStck", "tEcrRptSharp700PluStck.dat"},
        {"Server", "tEcrRptSharp700Server", "tEcrRptSharp700Server"},
        {"T-LOG", "tEcrRptSharp700TLog", "tEcrRptSharp700TLog.dat"},
        {"Transactions", "tEcrRptSharp700Trans", "tEcrRptSharp700Trans.dat"},
    };
    for (const auto& r : reports) {
        SCOPED_TRACE(r.name);
        // The second argument is the model: 3 is the Sharp 700 and, further down, 2 the Sharp 600.
        // Both models answer to the same report names.
        const std::unique_ptr<tEcrRpt> rpt = tMachine::CreateReportByName(kSharpMfg, 3, r.name, 0);
        ASSERT_NE(rpt, nullptr);
        EXPECT_EQ(rpt->ClassName(), r.className);
        EXPECT_EQ(rpt->GetTableName(), r.table);
        EXPECT_EQ(rpt->GetReportName(), r.name);
        // Creating by class name is a separate way in from creating by report name. It has to work
        // because AllPolls keeps the class name of each poll.
        ASSERT_NE(EcrRptClasses().create(r.className), nullptr);
        // The 700's reports derive from the 600's base class and differ by their model number,
        // which also picks the programming tables: CurrentZ becomes tEcrPrgSharp700CurrentZ.
        const auto* sharp = dynamic_cast<const tEcrRptSharp600*>(rpt.get());
        ASSERT_NE(sharp, nullptr);
        EXPECT_EQ(sharp->Model(), 3);
        EXPECT_EQ(sharp->ModelPrgClass("CurrentZ"), "tEcrPrgSharp700CurrentZ");
        const std::unique_ptr<tEcrRpt> of600 = tMachine::CreateReportByName(kSharpMfg, 2, r.name, 0);
        ASSERT_NE(of600, nullptr) << "the Sharp 600 knows the name too";
        EXPECT_EQ(of600->GetReportOptions(), rpt->GetReportOptions());
        EXPECT_EQ(of600->GetTemplateName(), rpt->GetTemplateName());
    }

    // A Sharp 700 key capture poll lands in the Sharp 600's table.
    tEcrRptSharp700KeyCapture keys;
    QString why;
    // The record is entry 1 of type 01, which is stored under the name Numeric.
    ASSERT_TRUE(poll(keys, {textHeader({}), textData({asBytes(record({"0100", "01", "01", "01"}, 60))})}, false, &why))
        << why.toStdString();
    EXPECT_EQ(rows("tEcrRptSharp600KeyCapture", {"Entry No", "Type"}), (Rows{{1, "Numeric"}}));
    EXPECT_EQ(rows("AllPolls", {"EcrRptClass"}), (Rows{{"tEcrRptSharp700KeyCapture"}}));
    // deleting the poll deletes its rows from the table it keeps them in
    EXPECT_EQ(polldelete::deletePolls(reportFolder(), {{keys.PollId, "tEcrRptSharp700KeyCapture"}}), QStringList());
    EXPECT_TRUE(rows("tEcrRptSharp600KeyCapture", {"Entry No"}).isEmpty());
    EXPECT_TRUE(rows("AllPolls", {"EcrRptClass"}).isEmpty());
}

// A reset Sharp 700 department poll counts on from the 700's Z counters (DeptZ1 in the daily
// area), 1 when the 700 keeps none; the 600's table is not read.
TEST_F(Sharp600TextReportPoll, ASharp700ResetCountsFromTheSharp700sCounters)
{
    // The widths 1 and 8 match the start of the record below: the byte 01, then the eight bytes of
    // "GROCERY ".
    const Widths w = widths({{0, 1}, {4, 8}});
    const QByteArray grocery = QByteArray::fromHex("0147524F4345525920000001000C0000003C00000000");
    // Runs one reset poll and answers the Z counter stored with it, read from the last row of
    // AllPolls. The check inside is an EXPECT because an ASSERT cannot be used in a function that
    // returns a value.
    const auto resetPoll = [&](tEcrRptSharp600& rpt) {
        rpt.SetOption(ReportOption::Mode, 1);
        rpt.SavesAheadFault = [](const QString&) { return QString(); };
        QString why;
        EXPECT_TRUE(poll(rpt, {textHeader(w), textData({grocery})}, false, &why)) << why.toStdString();
        return rows("AllPolls", {"ZCounter"}).last().value(0).toInt();
    };
    tEcrRptSharp700Dept first;
    EXPECT_EQ(resetPoll(first), 1) << "no Sharp 700 counters";
    // Both models get the same column with values far apart, so a read from the wrong table shows
    // at once: 7 counts on to 8 and 40 to 41.
    lookupTable("Z Counters", "tEcrPrgSharp600CurrentZ", {{{"DeptZ1", 40}}});
    lookupTable("Z Counters", "tEcrPrgSharp700CurrentZ", {{{"DeptZ1", 7}}});
    tEcrRptSharp700Dept second;
    // 8 and not 2: the count goes on from the programming table, not from the 1 stored with the
    // poll before.
    EXPECT_EQ(resetPoll(second), 8);
    tEcrRptSharp600Dept of600;
    EXPECT_EQ(resetPoll(of600), 41);
    // The two rows are the two Sharp 700 polls; the Sharp 600's poll went to its own table.
    EXPECT_EQ(rows("tEcrRptSharp700Dept", {"Department"}).size(), 2);
}
