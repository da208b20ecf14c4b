/*
 * Lays nine one-record register files over the single row that holds all their settings. kColumns
 * lists the table's columns as the PC keeps them. Each member's Spec() hands its record fields to
 * member(), and MemberFields() puts them in place of the columns of the same name, so each member
 * describes the whole table but moves only its own bytes. On a receive PrgFlToTbl() has to run
 * before DecodeBlock(): it saves the old row in m_kept, and DecodeBlock() lays the received bytes
 * over it. The table's own class answers checks and number rules by asking a fresh set of members.
 */
#include "registers/tec1595/programming/misc.h"

#include "platform/table/table.h"
#include "registers/tec1595/programming/numberedrows.h"

#include <QDateTime>
#include <QRegularExpression>
#include <deque>
#include <memory>
#include <vector>

namespace {

// The miscellaneous table's columns in table order.
constexpr FieldSpec kColumns[] = {
    field::PcOnly("Date", FieldType::Date),
    field::PcOnly("Time", FieldType::Time),
    field::PcOnly("Weekday", FieldType::Integer),
    field::PcOnly("EraName", FieldType::Integer),
    field::PcOnly("UseSysDate", FieldType::Boolean),
    field::PcOnly("MediaKey1", FieldType::Currency),
    field::PcOnly("MediaKey2", FieldType::Currency),
    field::PcOnly("MediaKey3", FieldType::Currency),
    field::PcOnly("MediaKey4", FieldType::Currency),
    field::PcOnly("MediaKey5", FieldType::Currency),
    field::PcOnly("MediaKey6", FieldType::Currency),
    field::PcOnly("MediaKey7", FieldType::Currency),
    field::PcOnly("MediaKey8", FieldType::Currency),
    field::PcOnly("MediaKey9", FieldType::Currency),
    field::PcOnly("MediaKey10", FieldType::Currency),
    field::PcOnly("DeptHalo", FieldType::Currency),
    field::PcOnly("DeptLalo", FieldType::Currency),
    field::PcOnly("ExAmt", FieldType::Currency),
    field::PcOnly("ExQty", FieldType::Integer),
    field::PcOnly("Line1", FieldType::String, 30),
    field::PcOnly("Line2", FieldType::String, 30),
    field::PcOnly("Line3", FieldType::String, 30),
    field::PcOnly("LineFeed", FieldType::Integer),
    field::PcOnly("Tare1", FieldType::Float),
    field::PcOnly("Tare2", FieldType::Float),
    field::PcOnly("Tare3", FieldType::Float),
    field::PcOnly("Tare4", FieldType::Float),
    field::PcOnly("Tare5", FieldType::Float),
    field::PcOnly("Tare6", FieldType::Float),
    field::PcOnly("Tare7", FieldType::Float),
    field::PcOnly("Tare8", FieldType::Float),
    field::PcOnly("Tare9", FieldType::Float),
    field::PcOnly("WeightCode", FieldType::Integer),
    field::PcOnly("WarningTime", FieldType::Integer),
    field::PcOnly("PayLine1", FieldType::String, 32),
    field::PcOnly("PayLine2", FieldType::String, 32),
    field::PcOnly("PayLine3", FieldType::String, 32),
    field::PcOnly("PayLine4", FieldType::String, 32),
    field::PcOnly("MSRTimer", FieldType::Integer),
    field::PcOnly("ApprovalTimer", FieldType::Integer),
    field::PcOnly("PinpadTimer", FieldType::Integer),
    field::PcOnly("DebitTimer", FieldType::Integer),
    field::PcOnly("PinpadSel", FieldType::Integer),
    // the EFT host's number and our terminal id there: out of traces and exports
    field::PcOnly("PhoneNumber", FieldType::String, 25).secret(),
    // kept as the text the register holds: an id of digits keeps its leading zeros
    field::PcOnly("IDNumber", FieldType::String, 8).secret(),
    field::PcOnly("DialingSystem", FieldType::Integer),
    field::PcOnly("ReceiptTitle", FieldType::String, 32),
    field::PcOnly("IRTTimer", FieldType::Integer),
    field::PcOnly("BatchTimer", FieldType::Integer),
    field::PcOnly("PCTimer", FieldType::Integer),
    field::PcOnly("UDPTimer", FieldType::Integer),
    field::PcOnly("TCPTimer", FieldType::Integer),
    field::PcOnly("SocketCount", FieldType::Integer),
    field::PcOnly("SocketNum", FieldType::Integer),
    field::PcOnly("ProtocolType", FieldType::Integer),
    field::PcOnly("PortNum", FieldType::Integer),
    field::PcOnly("TimeOutCtr", FieldType::Integer),
    field::PcOnly("SocketNum2", FieldType::Integer),
    field::PcOnly("ProtocolType2", FieldType::Integer),
    field::PcOnly("PortNum2", FieldType::Integer),
    field::PcOnly("TimeOutCtr2", FieldType::Integer),
    field::PcOnly("SocketNum3", FieldType::Integer),
    field::PcOnly("ProtocolType3", FieldType::Integer),
    field::PcOnly("PortNum3", FieldType::Integer),
    field::PcOnly("TimeOutCtr3", FieldType::Integer),
    field::PcOnly("SocketNum4", FieldType::Integer),
    field::PcOnly("ProtocolType4", FieldType::Integer),
    field::PcOnly("PortNum4", FieldType::Integer),
    field::PcOnly("TimeOutCtr4", FieldType::Integer),
    field::PcOnly("TobaccoAge", FieldType::Integer),
    field::PcOnly("LiqourAge", FieldType::Integer),
};

// One row, in the order rows were added.
constexpr IndexSpec kMiscIndexes[] = {{"", "", IndexOption::Primary}};

// The record size is 0 because each column here is PC only: this declaration shapes the table, and
// no bytes of a block belong to it.
const FileSpec kMisc{.className = "tEcrPrgTEC1595Miscellaneous",
                     .prgName = "Miscellaneous",
                     .layout = {kColumns, kMiscIndexes, 0},
                     .defaultsPerRecord = false};

// The date as year (BCD 2), month and day (BCD 1 each).
QVariant readDate(const QByteArray& block, int pos, const FieldSpec&)
{
    // Four bytes in all: the year at pos, the month at pos + 2, the day at pos + 3. writeDate()
    // has to keep the same places.
    const int year = int(tec1595::kCodec.readNumber(block, pos, 2, false));
    const int month = int(tec1595::kCodec.readNumber(block, pos + 2, 1, false));
    const int day = int(tec1595::kCodec.readNumber(block, pos + 3, 1, false));
    const QDate date(year, month, day);
    // Numbers that form no calendar day, such as 30 February or a date of zeros, end the read
    // here, before a null date can reach the row.
    if (!date.isValid())
        throw tec::TecRangeError(QStringLiteral("Date: the register's %1-%2-%3 is no day").arg(year).arg(month).arg(day));
    return date;
}

void writeDate(QByteArray& block, int pos, const FieldSpec&, const QVariant& value)
{
    // A value that carries a time as well gives its date part.
    const QDate date = value.typeId() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
    // An empty column converts to an invalid date, whose year, month and day read as 0; without
    // this test those zeros would go into the record as if they were a date.
    if (!date.isValid())
        throw tec::TecRangeError(QStringLiteral("no date"));
    tec1595::kCodec.writeNumber(block, pos, 2, date.year(), false);
    tec1595::kCodec.writeNumber(block, pos + 2, 1, date.month(), false);
    tec1595::kCodec.writeNumber(block, pos + 3, 1, date.day(), false);
}

// The time as hour, minute and second (BCD 1 each).
QVariant readTime(const QByteArray& block, int pos, const FieldSpec&)
{
    const int hour = int(tec1595::kCodec.readNumber(block, pos, 1, false));
    const int minute = int(tec1595::kCodec.readNumber(block, pos + 1, 1, false));
    const int second = int(tec1595::kCodec.readNumber(block, pos + 2, 1, false));
    const QTime time(hour, minute, second);
    // QTime takes hours 0 to 23 and minutes and seconds 0 to 59, so an hour of 24 or a second of
    // 60 is refused.
    if (!time.isValid())
        throw tec::TecRangeError(QStringLiteral("Time: the register's %1:%2:%3 is no time").arg(hour).arg(minute).arg(second));
    return time;
}

void writeTime(QByteArray& block, int pos, const FieldSpec&, const QVariant& value)
{
    const QTime time = value.typeId() == QMetaType::QDateTime ? value.toDateTime().time() : value.toTime();
    // Midnight is a valid time and passes. An invalid QTime gives -1 for its parts, which must not
    // reach the codec.
    if (!time.isValid())
        throw tec::TecRangeError(QStringLiteral("no time"));
    // The record ends at the second; milliseconds in the value are dropped.
    tec1595::kCodec.writeNumber(block, pos, 1, time.hour(), false);
    tec1595::kCodec.writeNumber(block, pos + 1, 1, time.minute(), false);
    tec1595::kCodec.writeNumber(block, pos + 2, 1, time.second(), false);
}

// Turns a member's record fields into its full declaration. Each call adds a spec to the list, so
// the callers below hold the returned reference in a static local and the work is done once per
// class. A member that names no capabilities gets the default set.
const FileSpec& member(const char* className, const char* prgName, int recordSize,
                       std::initializer_list<FieldSpec> own, quint8 capabilities = 55)
{
    // A deque because push_back leaves references to its elements valid; a vector could move its
    // elements and break the references earlier members hold.
    static std::deque<FileSpec> specs;   // the members' declarations, alive as long as the program
    specs.push_back({.className = className,
                     .prgName = prgName,
                     .layout = {tEcrPrgTEC1595Miscellaneous::MemberFields(own), tEcrPrgTEC1595Miscellaneous::Indexes(),
                                recordSize},
                     .capabilities = capabilities,
                     .group = "Miscellaneous",
                     .defaultsPerRecord = false});
    return specs.back();
}

// Socket 1 has no number in its column names: "PortNum" for socket 1, "PortNum2" for socket 2.
QString socketColumn(const char* name, int socket)
{
    return socket == 1 ? QLatin1String(name) : QLatin1String(name) + QString::number(socket);
}

}  // namespace

// Walks the table's columns in table order, so the result keeps that order even where the record
// differs: EraName opens the Date/Time record but stays the fourth column. The names in `own` have
// to match kColumns exactly, because a named field that matches no column is added by neither
// loop. For the LAN sockets the result is the 71 columns plus two runs of filler bytes, 73 fields.
std::span<const FieldSpec> tEcrPrgTEC1595Miscellaneous::MemberFields(std::initializer_list<FieldSpec> own)
{
    // Owns the field lists the returned spans point into. A span of the local vector would dangle
    // after the return.
    static std::deque<std::vector<FieldSpec>> layouts;
    std::vector<FieldSpec> fields;
    for (const FieldSpec& column : kColumns) {
        FieldSpec f = column;
        // The replacement below brings its own flag, so a member whose record holds a secret has
        // to repeat secret() on the field, as EFT Information 1 does.
        f.isSecret = false;   // only the member that carries a secret holds one
        for (const FieldSpec& o : own)
            if (o.column && QLatin1String(o.column) == QLatin1String(column.column))
                f = o;
        fields.push_back(f);
    }
    // Filler bytes have no column name to match, so they follow after the table's columns; their
    // place in the record comes from their offset, not from their place in this list.
    for (const FieldSpec& o : own)
        if (!o.column)
            fields.push_back(o);
    layouts.push_back(std::move(fields));
    return layouts.back();
}

std::span<const IndexSpec> tEcrPrgTEC1595Miscellaneous::Indexes() { return kMiscIndexes; }

const FileSpec* tEcrPrgTEC1595Miscellaneous::Spec() const { return &kMisc; }

const FileSpec* tEcrPrgTEC1595AgeLimit::Spec() const
{
    // The default capabilities are replaced here: this file has send, save and the maintain list
    // only.
    static const FileSpec& spec = member("tEcrPrgTEC1595AgeLimit", "Age Limit", 2,
                                         {field::Number("TobaccoAge", 0, 1), field::Number("LiqourAge", 1, 1)},
                                         kCapSend | kCapSave | kCapMaintainList);
    return &spec;
}

const FileSpec* tEcrPrgTEC1595CanadianExTax::Spec() const
{
    static const FileSpec& spec = member("tEcrPrgTEC1595CanadianExTax", "Canadian Exempt Tax", 3,
                                         {field::Number("ExAmt", 0, 2).cents(), field::Number("ExQty", 2, 1)});
    return &spec;
}

const FileSpec* tEcrPrgTEC1595DateTime::Spec() const
{
    // Era 2 bytes, date 4, weekday 1 and time 3 make the 10. Date and time go through hooks
    // because each is several numbers in the record but one value in the table.
    static const FileSpec& spec =
        member("tEcrPrgTEC1595DateTime", "Date/Time", 10,
               {field::Number("EraName", 0, 2), field::Hook("Date", FieldType::Date, 2, 4, readDate, writeDate),
                field::Number("Weekday", 6, 1), field::Hook("Time", FieldType::Time, 7, 3, readTime, writeTime)});
    return &spec;
}

const FileSpec* tEcrPrgTEC1595DrawerWarningTime::Spec() const
{
    static const FileSpec& spec =
        member("tEcrPrgTEC1595DrawerWarningTime", "Drawer Warning Time", 1, {field::Number("WarningTime", 0, 1)});
    return &spec;
}

const FileSpec* tEcrPrgTEC1595EFTInfo::Spec() const
{
    // The offsets run without a gap: four pay lines of 32 fill 0 to 127, the timers and the pinpad
    // choice 128 to 132, the telephone number 133 to 157, the id 158 to 165, the dialing system
    // 166 and the title 167 to 198. Changing one length moves every field after it and the record
    // size.
    static const FileSpec& spec =
        member("tEcrPrgTEC1595EFTInfo", "EFT Information 1", 199,
               {field::Text("PayLine1", 0, 32), field::Text("PayLine2", 32, 32), field::Text("PayLine3", 64, 32),
                field::Text("PayLine4", 96, 32), field::Hex("MSRTimer", 128, 1), field::Hex("ApprovalTimer", 129, 1),
                field::Hex("PinpadTimer", 130, 1), field::Hex("DebitTimer", 131, 1), field::Number("PinpadSel", 132, 1),
                field::Text("PhoneNumber", 133, 25).secret(), field::Text("IDNumber", 158, 8).secret(),
                field::Number("DialingSystem", 166, 1), field::Text("ReceiptTitle", 167, 32)});
    return &spec;
}

QString tEcrPrgTEC1595EFTInfo::CheckRow(const RecordRow& row) const
{
    const QString number = row.value(u"PhoneNumber").toString();
    // The pattern is compiled once. An empty number matches; "W9,5551234" passes, while "555-1234"
    // is refused for its hyphen.
    static const QRegularExpression kDialled(QStringLiteral("^[0-9W;, ]*$"));   // (blanks pad the text)
    if (!kDialled.match(number).hasMatch())
        return QStringLiteral("PhoneNumber \"%1\": the register dials digits, \"W\", \";\" and \",\" only").arg(number);
    // The general checks come second, so a character that cannot be dialled is the fault reported
    // when a row has both kinds.
    return tEcrPrgTEC1595MiscMember::CheckRow(row);
}

const FileSpec* tEcrPrgTEC1595EndorsementMsg::Spec() const
{
    static const FileSpec& spec =
        member("tEcrPrgTEC1595EndorsementMsg", "Endorsement Message", 91,
               {field::Text("Line1", 0, 30), field::Text("Line2", 30, 30), field::Text("Line3", 60, 30),
                field::Number("LineFeed", 90, 1)});
    return &spec;
}

const FileSpec* tEcrPrgTEC1595ListingCap::Spec() const
{
    // Media key k starts at 4 * (k - 1), so key 10 ends at byte 39. The two department limits
    // follow as scaled amounts of one byte each, unlike the four-byte amounts before them.
    static const FileSpec& spec = member(
        "tEcrPrgTEC1595ListingCap", "Listing Capacity", 42,
        {field::Number("MediaKey1", 0, 4).cents(), field::Number("MediaKey2", 4, 4).cents(),
         field::Number("MediaKey3", 8, 4).cents(), field::Number("MediaKey4", 12, 4).cents(),
         field::Number("MediaKey5", 16, 4).cents(), field::Number("MediaKey6", 20, 4).cents(),
         field::Number("MediaKey7", 24, 4).cents(), field::Number("MediaKey8", 28, 4).cents(),
         field::Number("MediaKey9", 32, 4).cents(), field::Number("MediaKey10", 36, 4).cents(),
         tec::field::ScaledAmount("DeptHalo", 40), tec::field::ScaledAmount("DeptLalo", 41)});
    return &spec;
}

const FileSpec* tEcrPrgTEC1595LANSocket::Spec() const
{
    // Socket n takes six bytes from 18 + 6 * (n - 1): socket 4 starts at 36 and ends with the
    // record at 41. Bytes 0 to 3 and 14 to 15 belong to no column. Ports are binary because two
    // bytes of BCD end at 9999, while the default ports start at 49153.
    static const FileSpec& spec = member(
        "tEcrPrgTEC1595LANSocket", "In-Line/LAN Socket", 42,
        {field::Zeros(0, 4), field::Number("IRTTimer", 4, 2), field::Number("BatchTimer", 6, 2),
         field::Number("PCTimer", 8, 2), field::Number("UDPTimer", 10, 2), field::Number("TCPTimer", 12, 2),
         field::Zeros(14, 2), field::Number("SocketCount", 16, 2),
         field::Number("SocketNum", 18, 1), field::Number("ProtocolType", 19, 1), tec::field::Binary("PortNum", 20, 2),
         tec::field::Binary("TimeOutCtr", 22, 2),
         field::Number("SocketNum2", 24, 1), field::Number("ProtocolType2", 25, 1),
         tec::field::Binary("PortNum2", 26, 2), tec::field::Binary("TimeOutCtr2", 28, 2),
         field::Number("SocketNum3", 30, 1), field::Number("ProtocolType3", 31, 1),
         tec::field::Binary("PortNum3", 32, 2), tec::field::Binary("TimeOutCtr3", 34, 2),
         field::Number("SocketNum4", 36, 1), field::Number("ProtocolType4", 37, 1),
         tec::field::Binary("PortNum4", 38, 2), tec::field::Binary("TimeOutCtr4", 40, 2)});
    return &spec;
}

const FileSpec* tEcrPrgTEC1595TareGenWt::Spec() const
{
    // Tare k starts at 2 * (k - 1), and the weight code is the last byte. The tares are declared
    // as Float to agree with kColumns: the members share one table, so a column needs the same
    // type in each of them.
    static const FileSpec& spec = member(
        "tEcrPrgTEC1595TareGenWt", "Tare - General Weight", 19,
        {field::Number("Tare1", 0, 2).as(FieldType::Float), field::Number("Tare2", 2, 2).as(FieldType::Float),
         field::Number("Tare3", 4, 2).as(FieldType::Float), field::Number("Tare4", 6, 2).as(FieldType::Float),
         field::Number("Tare5", 8, 2).as(FieldType::Float), field::Number("Tare6", 10, 2).as(FieldType::Float),
         field::Number("Tare7", 12, 2).as(FieldType::Float), field::Number("Tare8", 14, 2).as(FieldType::Float),
         field::Number("Tare9", 16, 2).as(FieldType::Float), field::Number("WeightCode", 18, 1)});
    return &spec;
}

RecordRow tEcrPrgTEC1595DateTime::RegisterRow(const RecordRow& row) const
{
    // The row goes out as stored when the flag is off or empty.
    if (!row.value(u"UseSysDate").toBool())
        return row;
    RecordRow now = row;
    // The clock is read once for both columns. Two readings around midnight could pair the old day
    // with a time of the new one. Only the copy is changed; the table keeps its own date and time.
    const QDateTime clock = QDateTime::currentDateTime();
    now.setValue(u"Date", clock.date());
    now.setValue(u"Time", clock.time());
    return now;
}

void tEcrPrgTEC1595Miscellaneous::FillDefaults(platform::Table& table)
{
    // One reading serves date, time and weekday, so they agree. Qt numbers Monday 1 to Sunday 7,
    // and the remainder by 7 turns Sunday into 0 and leaves the other days as they are.
    const QDateTime now = QDateTime::currentDateTime();
    // Adds a row without looking for one, so the table should be empty: DecodeBlock() works on the
    // first row only.
    table.append();
    table.setValue("Date", now.date());
    // Rebuilt from its parts to drop the milliseconds, which the register's time has no place for.
    table.setValue("Time", QTime(now.time().hour(), now.time().minute(), now.time().second()));
    // Sunday 0 to Saturday 6, as the screen's weekday list numbers them
    table.setValue("Weekday", now.date().dayOfWeek() % 7);
    table.setValue("EraName", 1);
    table.setValue("UseSysDate", false);
    for (int k = 1; k <= 10; ++k)
        table.setValue(QStringLiteral("MediaKey%1").arg(k), 0);
    for (const char* zero : {"DeptHalo", "DeptLalo", "ExAmt", "ExQty", "DialingSystem", "UDPTimer", "TCPTimer"})
        table.setValue(zero, 0);
    table.setValue("LineFeed", 4);
    for (int k = 1; k <= 9; ++k)
        table.setValue(QStringLiteral("Tare%1").arg(k), 0);
    table.setValue("WeightCode", 1);
    table.setValue("WarningTime", 15);
    table.setValue("PayLine1", "    X______________________");
    table.setValue("PayLine2", "    I AGREE TO PAY ABOVE");
    table.setValue("PayLine3", "    TOTAL AMOUNT ACCORDING");
    table.setValue("PayLine4", "    TO ISSUERS AGREEMENT");
    table.setValue("MSRTimer", 30);
    table.setValue("ApprovalTimer", 90);
    table.setValue("PinpadTimer", 65);
    table.setValue("DebitTimer", 5);
    table.setValue("PinpadSel", 4);
    table.setValue("PhoneNumber", "0");
    table.setValue("IDNumber", "0");
    table.setValue("ReceiptTitle", "MERCHANT COPY");
    table.setValue("IRTTimer", 100);
    table.setValue("BatchTimer", 300);
    table.setValue("PCTimer", 300);
    table.setValue("SocketCount", 4);
    const int timeOuts[] = {10, 10, 64, 64};
    // Socket numbers start at 0 and ports at 49153: socket 1 gets number 0, port 49153 and
    // time-out 10, socket 4 gets number 3, port 49156 and time-out 64.
    for (int socket = 1; socket <= 4; ++socket) {
        table.setValue(socketColumn("SocketNum", socket), socket - 1);
        table.setValue(socketColumn("ProtocolType", socket), 0);
        table.setValue(socketColumn("PortNum", socket), 49152 + socket);
        table.setValue(socketColumn("TimeOutCtr", socket), timeOuts[socket - 1]);
    }
    table.setValue("TobaccoAge", 18);
    table.setValue("LiqourAge", 21);
    table.post();
}

namespace {

// Every member file of the miscellaneous table.
std::vector<std::unique_ptr<tEcrPrg>> memberFiles()
{
    // A new member file has to be added here too, or its columns are left out of the row check and
    // the number rules. The order decides which fault is reported first. The objects are made anew
    // for each call, so they carry no state from one to the next.
    std::vector<std::unique_ptr<tEcrPrg>> members;
    members.push_back(std::make_unique<tEcrPrgTEC1595AgeLimit>());
    members.push_back(std::make_unique<tEcrPrgTEC1595CanadianExTax>());
    members.push_back(std::make_unique<tEcrPrgTEC1595DateTime>());
    members.push_back(std::make_unique<tEcrPrgTEC1595DrawerWarningTime>());
    members.push_back(std::make_unique<tEcrPrgTEC1595EFTInfo>());
    members.push_back(std::make_unique<tEcrPrgTEC1595EndorsementMsg>());
    members.push_back(std::make_unique<tEcrPrgTEC1595ListingCap>());
    members.push_back(std::make_unique<tEcrPrgTEC1595LANSocket>());
    members.push_back(std::make_unique<tEcrPrgTEC1595TareGenWt>());
    return members;
}

}  // namespace

// The field named first, as a box's refusal is: the file holding it follows.
QString tEcrPrgTEC1595Miscellaneous::CheckTableRow(const platform::Table& table) const
{
    // Stops at the first fault and adds the file's name, such as " (Date/Time)". The members
    // inherit from this class, so their own override of CheckTableRow() is what keeps this call
    // from coming back here and recursing without end.
    for (const std::unique_ptr<tEcrPrg>& member : memberFiles())
        if (const QString fault = member->CheckTableRow(table); !fault.isEmpty())
            return fault + QStringLiteral(" (") + member->GetPrgName() + QLatin1Char(')');
    return {};
}

std::optional<platform::NumberRule> tEcrPrgTEC1595Miscellaneous::TypedNumberRule(const QString& column) const
{
    // No column sits in the records of two members, so the order of asking does not change the
    // answer. As with the row check, the members' override prevents endless recursion.
    for (const std::unique_ptr<tEcrPrg>& member : memberFiles())
        if (std::optional<platform::NumberRule> rule = member->TypedNumberRule(column))
            return rule;
    return std::nullopt;
}

// The row before the receive is kept aside, as the receive starts from an empty table.
void tEcrPrgTEC1595Miscellaneous::PrgFlToTbl(tWorkFile& workFile, platform::Table& table)
{
    // Cleared first, so a row saved by an earlier receive on this object cannot slip into this one
    // when the table cannot be brought up to date or is empty.
    m_kept.reset();
    table.close();
    // brought up to date first, so a row of an older layout keeps what it holds
    if (CreateOrRestructureTable(table.folder(), GetFieldDefs(), GetIndexDefs(), table.name())) {
        table.open();
        // With an empty table m_kept stays empty, and DecodeBlock() starts from a new row.
        if (table.first())
            m_kept = ReadRow(table);
        // Closed again before the base's receive takes the table over.
        table.close();
    }
    tEcrPrgTEC1595::PrgFlToTbl(workFile, table);
}

void tEcrPrgTEC1595Miscellaneous::DecodeBlock(platform::Table& dataSet, const QByteArray& block)
{
    // Blocks outside the data range hold no records and leave the table as it is.
    if (BlockNo < GetFirstDataBlock() || BlockNo > GetLastDataBlock())
        return;
    // The first block's head has its own length, so both the record count and the first offset
    // depend on the block number.
    const int head = BlockNo == 1 ? kFirstBlockHead : kLaterBlockHead;
    const int count = CheckRecordCount(BlockLength - head, GetRecordSize(), GetRecordsPerBlock());
    int offset = GetRecordStart() + head;
    for (int i = 0; i < count; ++i) {
        const bool editing = dataSet.first();
        // The start row is the table's own if there is one, else the row saved before the receive,
        // else a new one. For an Age Limit receive the table is empty, so the saved row is taken,
        // its two ages are overwritten and its ports, tares and pay lines go back unchanged.
        // Starting from a new row whenever the table is empty would lose the other files'
        // settings.
        RecordRow row = editing ? ReadRow(dataSet) : m_kept ? *m_kept : NewRow();
        DecodeRecord(row, block, offset, i);
        if (editing) {
            dataSet.edit();
            StoreRow(dataSet, row);
            dataSet.post();
        } else {
            // Reached only while the table has no row. A further record finds this one through
            // first() and edits it, so the table stays at one row.
            AppendRow(dataSet, row);
        }
    }
}
