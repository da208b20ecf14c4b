#include "tools/simulator/sharpreportstore.h"

#include "tools/simulator/sharpheldfile.h"

#include <algorithm>
#include <array>
#include <span>

namespace sim::sharpreports {

namespace {

QString key(int file, int area)
{
    return QStringLiteral("report-") + QString::number(file, 16).toUpper().rightJustified(2, QLatin1Char('0'))
         + (area == 2 ? QStringLiteral("-2") : QString());
}

// What an in-line master gathered at its last consolidation of report file `file`: the sum
// of the chosen registers' totals of the area it was asked for.
QString consolidatedKey(int file)
{
    return key(file, 1) + QStringLiteral("-cons");
}

// A read of what the master gathered: "1010" (registers chosen) or "101" (none chosen),
// padded with "0". The area is the one the consolidation before it was asked for.
bool readsConsolidation(const QByteArray& f4)
{
    return f4.startsWith("101");
}

// The area a read parameter asks for (see readKey).
int areaOf(const Fixture& fixture, int file, const QByteArray& f4)
{
    if (f4.size() > 2 && f4.at(2) == '8')
        return 2;
    if (f4.startsWith("11"))
        return 1;
    // The PLU reports ask for the daily area a counter group "0100" at a time.
    if (f4.startsWith("01000100"))
        return 1;
    return fixture.has(key(file, 2)) ? 2 : 1;   // a fixed parameter: the area the report has
}

// What a reset of a report raises: its file and the characters of its counter in the
// current-Z record for area 1 and area 2 (-1: none). A job may reset several files.
struct Reset {
    const char* job;
    int file;
    int counter1;
    int counter2;
};

namespace s410 {
constexpr int kGeneralZ1 = 0, kHourlyZ1 = 8, kPluZ = 12, kCashierZ = 16, kPbluZ1 = 20, kGeneralZ2 = 24, kDailyZ2 = 28;
constexpr Reset kResets[] = {
    {"00", 0, kGeneralZ1, kGeneralZ2}, {"10", 1, kGeneralZ1, kGeneralZ2}, {"20", 17, kPluZ, -1},
    {"24", 17, kPluZ, -1},              {"27", 17, kPluZ, -1},            {"29", 17, kPluZ, -1},
    {"30", 49, -1, -1},                 {"50", 82, kCashierZ, -1},        {"60", 97, kHourlyZ1, -1},
    {"70", 113, -1, kDailyZ2},          {"80", 145, kPbluZ1, -1},
};
}  // namespace s410

// The 600's and 700's current-Z record: eleven counters of four digits.
namespace s600 {
constexpr int kTransZ1 = 0, kServer = 8, kHourly = 12, kPlu = 16, kGlu = 20, kTransZ2 = 24, kDaily = 32, kDeptZ1 = 36,
              kDeptZ2 = 40;
constexpr Reset kResets[] = {
    {"10", 1, kDeptZ1, kDeptZ2}, {"20", 17, kPlu, -1},  {"30", 49, kTransZ1, kTransZ2}, {"40", 82, kServer, -1},
    {"60", 97, kHourly, -1},     {"69", 50, -1, -1},    {"70", 113, -1, kDaily},        {"70", 121, -1, -1},
    {"80", 145, kGlu, -1},       {"82", 146, -1, -1},   {"85", 175, -1, -1},            {"89", 175, -1, -1},
};

// The files the register only ever reports from (the journal, GLU, GLU closed, key capture,
// customer sales): a read of one is a report read whatever its parameter, whose "8000.." asks
// for the whole file.
constexpr int kReportOnlyFiles[] = {136, 145, 146, 169, 175};

bool reportOnly(int file)
{
    return std::find(std::begin(kReportOnlyFiles), std::end(kReportOnlyFiles), file) != std::end(kReportOnlyFiles);
}

// How the register tells a record with sales: the bytes that name it (`keyBytes`, and the
// header's field width `keyWidth` when the name's width is the register's choice) and the
// packed-decimal totals after them; and how many sections (markdown keys) it sends.
struct ReportFile {
    int file;
    int keyBytes;
    int keyWidth;   // -1: none
    int totalsBytes;
    int sections;
};
constexpr ReportFile kFiles[] = {
    {1, 1, 4, 9, 1},      // department: number, description; amount, quantity (the OIL count is no sale)
    {2, 1, -1, 8, 10},    // markdown: department; amount, quantity; ten keys
    {49, 2, -1, 9, 1},    // transactions: function code; amount, count
    {50, 7, 4, 72, 1},    // dynamic UPC: code, item text; four groups (the long layout's unread bytes too)
    {82, 2, -1, 9, 1},    // server: label; amount, quantity
    {97, 1, -1, 11, 1},   // hourly: period; amount, quantity, guests
    {113, 3, -1, 8, 1},   // daily net: date; amount, count
    {121, 3, -1, 8, 1},
};

const ReportFile* fileRule(int file)
{
    for (const ReportFile& f : kFiles)
        if (f.file == file)
            return &f;
    return nullptr;
}

// Whether the packed decimals at `at` are all zero (sign nibbles aside).
bool zeroTotals(const QByteArray& record, int at, int bytes)
{
    for (int i = at; i < at + bytes && i < record.size(); ++i) {
        const auto b = quint8(record[i]);
        if ((b & 0xF0) != 0 || ((b & 0x0F) != 0 && (b & 0x0F) < 0x0A))
            return false;
    }
    return true;
}
}  // namespace s600

constexpr int kCurrentZFile = 200;

bool raiseCounter(Fixture& fixture, int at)
{
    const QString name = SharpHeldFile::key(kCurrentZFile);
    std::optional<SharpHeldFile> file = SharpHeldFile::fromBlocks(fixture.blocks(name));
    if (!file || file->number() != kCurrentZFile)
        return false;
    const int value = (file->image().mid(at, 4).toInt() + 1) % 10000;
    file->writeImage(at, QByteArray::number(value).rightJustified(4, '0'));
    fixture.setBlocks(name, file->blocks());
    return true;
}

// The report's blocks with no records left.
QList<QByteArray> emptied(Family family, const QList<QByteArray>& blocks)
{
    if (family == Family::Sharp600)
        return blocks.mid(0, 1);   // the widths stay
    return {blocks.value(0, "/HDR1/" + QByteArray(50, '0')), "00000001"};
}

// --- the PLU report's layouts ----------------------------------------------------------------------
// A PLU/UPC record (file 17) is the item code, then the item text (field width 4) and five
// counter groups (fields 1, 24, 40, 56 and 72: an amount of 5 bytes and a quantity of 4). The
// register lays them out as the read asks and its file allocation's PLU row (fields 3 and 56)
// says: "short" with the counters right after the code (no text), "compact" with the text and
// then the counters, "long" with the text and 9 bytes ahead of each group's counters.
namespace plu {

constexpr int kFile = 17;
constexpr int kCodeBytes = 7;
constexpr int kCounterBytes = 9;
constexpr int kTextField = 4;
constexpr int kGroupFields[] = {1, 24, 40, 56, 72};
constexpr int kTextBytes = 16;   // the item text when the held records carry none

using Layout = PluLayout;

struct Allocation {
    bool field03 = false;   // field 3 of 4 bytes or more
    bool field56 = false;   // field 56 of 4 bytes or more
};

// The PLU row of the register's file allocation; an unallocated file counts as all clear.
Allocation allocation(const Fixture& fixture)
{
    for (const QByteArray& entry : fixture.blocks(QStringLiteral("file-alloc"))) {
        if (entry.mid(6, 2).toInt(nullptr, 16) != kFile)
            continue;
        const auto width = [&](int field) { return entry.mid(24 + 2 * field, 2).toInt(nullptr, 16); };
        return {width(3) >= 4, width(56) >= 4};
    }
    return {};
}

// The layout a read gets: the short one where field 3 holds the price levels, but a
// period-to-date read of all items gets the long one; without that, the long one for a
// period-to-date read on a serial line (over TCP/IP only when field 56 asks for it) and the
// compact one otherwise.
Layout layoutFor(const Allocation& a, int area, bool salesOnly, bool binary)
{
    const bool periodToDate = area == 2;
    if (a.field03)
        return periodToDate && !salesOnly ? Layout::Long : Layout::Short;
    return periodToDate && (!binary || a.field56) ? Layout::Long : Layout::Compact;
}

}  // namespace plu

// --- consolidation on an in-line master ----------------------------------------------------------
// The master sums the chosen registers' totals of a report record by record (by its key)
// into what a consolidated read ("1010") gets; the daily net into its own file 121. The
// master's totals are the fixture's "report-<F1>[-2]", a satellite's the same name with
// "@" and its six-digit register number.
namespace cons {

// How a report's records add up: the key (its bytes, and the header's field width
// `keyWidth` when the register chooses the name's width), then the packed-decimal totals.
struct Summing {
    int file;
    int keyBytes;
    int keyWidth;   // -1: none
    std::array<int, 3> totals;   // their widths in bytes; 0: no more
};
const Summing kSummed[] = {
    {1, 1, 4, {5, 4, 4}},   // department: amount, quantity, OIL count
    {2, 1, -1, {5, 3}},     // markdown, a key a section
    {49, 2, -1, {5, 4}},    // transactions
    {97, 1, -1, {5, 3, 3}}, // hourly
    {113, 3, -1, {5, 3}},   // daily net
};
constexpr int kDailyNet = 113;
constexpr int kDailyNetConsolidated = 121;

// The report file each job code consolidates: departments (and their groups), markdowns, PLU,
// transactions, servers, hourly, dynamic UPC and daily net.
struct Job {
    const char* job;
    int file;
};
constexpr Job kJobs[] = {{"10", 1},  {"13", 1},  {"19", 2},  {"20", 17}, {"30", 49},
                         {"40", 82}, {"60", 97}, {"69", 50}, {"70", kDailyNet}};

const Summing* summingOf(int file)
{
    for (const Summing& s : kSummed)
        if (s.file == file)
            return &s;
    return nullptr;
}

// A packed decimal's value: signed when its last nibble is a sign (B or D minus, C plus).
qint64 readPacked(const QByteArray& bytes, bool& isSigned)
{
    if (bytes.isEmpty())
        return 0;
    const int last = quint8(bytes.back()) & 0x0F;
    isSigned = last >= 0x0A;
    qint64 value = 0;
    for (int i = 0; i < bytes.size() * 2 - (isSigned ? 1 : 0); ++i)
        value = value * 10 + ((quint8(bytes[i / 2]) >> (i % 2 ? 0 : 4)) & 0x0F) % 10;
    return isSigned && (last == 0x0B || last == 0x0D) ? -value : value;
}

QByteArray writePacked(qint64 value, int bytes, bool isSigned)
{
    QByteArray digits = QByteArray::number(value < 0 ? -value : value).rightJustified(bytes * 2 - (isSigned ? 1 : 0), '0');
    digits = digits.right(bytes * 2 - (isSigned ? 1 : 0));
    if (isSigned)
        digits += value < 0 ? 'D' : 'C';
    return QByteArray::fromHex(digits);
}

// `into` with `record`'s totals added.
void addTotals(QByteArray& into, const QByteArray& record, int at, const Summing& s)
{
    for (int width : s.totals) {
        if (width == 0)
            break;
        bool isSigned = false;
        const qint64 sum = readPacked(into.mid(at, width), isSigned) + readPacked(record.mid(at, width), isSigned);
        into.replace(at, width, writePacked(sum, width, isSigned));
        at += width;
    }
}

// The master's six-digit register number as its in-line preset (file 240) lists it: the entry
// on the master's terminal; nothing when the preset does not list the master.
std::optional<QByteArray> masterNumber(const Fixture& fixture)
{
    const std::optional<SharpHeldFile> preset = SharpHeldFile::fromBlocks(fixture.blocks(SharpHeldFile::key(240)));
    if (!preset)
        return std::nullopt;
    const QByteArray& image = preset->image();
    const QByteArray masterTerminal = image.mid(8, 2);
    for (int n = 0; n < 254; ++n)
        if (image.mid(1540 + 2 * n, 2) == masterTerminal && image.mid(16 + 6 * n, 6) != "000000")
            return image.mid(16 + 6 * n, 6);
    return std::nullopt;
}

}  // namespace cons

}  // namespace

std::optional<QString> readKey(const Fixture& fixture, const QByteArray& fileF1, const QByteArray& f4,
                               const QByteArray& afterF4)
{
    bool hex = false;
    const int file = fileF1.toInt(&hex, 16);
    if (!hex || f4.isEmpty())
        return std::nullopt;
    const bool built = f4.startsWith('1');
    const bool zeroSales = built && afterF4 == "0100";
    // the stock report shares the sales report's file and is told by its fixed parameter
    const QString kind = zeroSales ? QStringLiteral("-zero") : f4 == "1400" ? QStringLiteral("-stock") : QString();
    const QString name = key(file, areaOf(fixture, file, f4)) + kind;
    return fixture.has(name) ? std::optional<QString>(name) : std::nullopt;
}

QString reset(Fixture& fixture, Family family, const QByteArray& sub, const QByteArray& f1)
{
    if (sub.size() != 2 || sub.at(1) != '1' || f1.size() != 4)
        return {};
    const int area = f1.at(1) == '2' ? 2 : 1;
    const QByteArray job = f1.mid(2);
    const std::span<const Reset> resets = family == Family::Sharp600 ? std::span<const Reset>(s600::kResets)
                                                                     : std::span<const Reset>(s410::kResets);
    QStringList done;
    bool raised = false;
    for (const Reset& r : resets) {
        if (job != r.job)
            continue;
        const QString name = key(r.file, area);
        for (const QString& list : {name, name + QStringLiteral("-zero")})
            if (fixture.has(list))
                fixture.setBlocks(list, emptied(family, fixture.blocks(list)));
        const int counter = area == 1 ? r.counter1 : r.counter2;
        raised = (counter >= 0 && raiseCounter(fixture, counter)) || raised;
        done << name;
    }
    if (done.isEmpty())
        return QStringLiteral("Reset of an unknown report (job %1)").arg(QString::fromLatin1(job));
    return QStringLiteral("Reset report %1%2").arg(done.join(QStringLiteral(", ")), raised ? QStringLiteral(", Z counter raised") : QString());
}

QString consolidate(Fixture& fixture, const QByteArray& sub, const QByteArray& f1, const QByteArray& f4)
{
    // "32-30" with the place "1<area><job>": only an in-line master consolidates
    if (sub != "30" || f1.size() != 4 || f1.at(0) != '1')
        return {};
    const int area = f1.at(1) == '2' ? 2 : 1;
    const QByteArray job = f1.mid(2);
    const QList<QByteArray> chosen = f4.isEmpty() ? QList<QByteArray>() : f4.split(',');
    const std::optional<QByteArray> master = cons::masterNumber(fixture);
    const bool withMaster = chosen.isEmpty() || (master && chosen.contains(*master));
    QStringList done;
    for (const cons::Job& r : cons::kJobs) {
        if (job != r.job)
            continue;
        const QString own = key(r.file, area);
        // the registers' totals of this report: the master's, then each chosen satellite's
        QList<Sharp600Report> totals;
        if (withMaster)
            if (auto m = Sharp600Report::loadNamed(fixture, r.file, own))
                totals << *m;
        for (const QString& name : fixture.names()) {
            if (!name.startsWith(own + QLatin1Char('@')))
                continue;
            const QByteArray number = name.mid(own.size() + 1).toLatin1();
            if (chosen.isEmpty() || chosen.contains(number))
                if (auto sat = Sharp600Report::loadNamed(fixture, r.file, name))
                    totals << *sat;
        }
        if (totals.isEmpty()) {
            // nothing of this report on the chosen registers: its widths and no records
            const std::optional<Sharp600Report> shape = Sharp600Report::loadNamed(fixture, r.file, own);
            if (!shape)
                continue;
            totals << shape->emptied();
        }
        const QString target =
            r.file == cons::kDailyNet ? key(cons::kDailyNetConsolidated, area) : consolidatedKey(r.file);
        fixture.setBlocks(target, Sharp600Report::sum(totals).held());
        done << target;
    }
    if (done.isEmpty())
        return QStringLiteral("Consolidation of an unknown report (job %1)").arg(QString::fromLatin1(job));
    return QStringLiteral("Consolidated %1 of %2").arg(done.join(QStringLiteral(", ")),
                                                      chosen.isEmpty() ? QStringLiteral("all registers")
                                                                       : QString::fromLatin1(f4));
}

// --- the Sharp 600/700's reports ---------------------------------------------------------------

bool asksForReport(const QByteArray& f4)
{
    bool hex = false;
    const int first = f4.left(1).toInt(&hex, 16);
    return hex && (first & 8) == 0;
}

std::optional<Sharp600Report> Sharp600Report::forRead(const Fixture& fixture, const QList<QByteArray>& fields,
                                                      const QByteArray& sub, bool binary)
{
    bool hex = false;
    const int file = fields.value(0).toInt(&hex, 16);
    const QByteArray f4 = fields.value(3);
    if (!hex || !(asksForReport(f4) || s600::reportOnly(file)))
        return std::nullopt;
    const bool salesOnly = sub == "02";
    if (readsConsolidation(f4)) {
        const std::optional<Sharp600Report> gathered = loadNamed(fixture, file, consolidatedKey(file));
        return gathered && salesOnly ? gathered->withSalesOnly() : gathered;
    }
    const int area = areaOf(fixture, file, f4);
    std::optional<Sharp600Report> report = load(fixture, file, area);
    if (report && file == plu::kFile)
        return report->inPluLayout(plu::layoutFor(plu::allocation(fixture), area, salesOnly, binary), salesOnly);
    if (report && salesOnly)
        return report->withSalesOnly();
    return report;
}

std::optional<Sharp600Report> Sharp600Report::load(const Fixture& fixture, int file, int area)
{
    return loadNamed(fixture, file, key(file, area));
}

std::optional<Sharp600Report> Sharp600Report::loadNamed(const Fixture& fixture, int file, const QString& name)
{
    if (!fixture.has(name))
        return std::nullopt;
    const QList<QByteArray> blocks = fixture.blocks(name);
    Sharp600Report report;
    report.m_file = file;
    const QByteArray widths = blocks.value(0);
    for (int i = 0; i < sharp600::kWidthCount && i < widths.size(); ++i)
        report.m_widths[size_t(i)] = quint8(widths[i]);
    report.m_sections = {{}};
    for (const QByteArray& record : blocks.mid(1)) {
        if (record.isEmpty())
            report.m_sections.append(QList<QByteArray>());
        else
            report.m_sections.last().append(record);
    }
    const s600::ReportFile* rule = s600::fileRule(file);
    while (rule && report.m_sections.size() < rule->sections)
        report.m_sections.append(QList<QByteArray>());
    return report;
}

Sharp600Report Sharp600Report::withSalesOnly() const
{
    const s600::ReportFile* rule = s600::fileRule(m_file);
    if (!rule)
        return *this;
    const int at = rule->keyBytes + (rule->keyWidth >= 0 ? m_widths[size_t(rule->keyWidth)] : 0);
    Sharp600Report kept = *this;
    for (QList<QByteArray>& section : kept.m_sections)
        section.removeIf([&](const QByteArray& r) { return s600::zeroTotals(r, at, rule->totalsBytes); });
    return kept;
}

Sharp600Report Sharp600Report::emptied() const
{
    Sharp600Report none = *this;
    for (QList<QByteArray>& section : none.m_sections)
        section.clear();
    return none;
}

Sharp600Report Sharp600Report::sum(const QList<Sharp600Report>& reports)
{
    Sharp600Report total = reports.value(0);
    const cons::Summing* summing = cons::summingOf(total.m_file);
    if (!summing)
        return total;   // a report the master does not add up: the first register's
    const int keyBytes = summing->keyBytes + (summing->keyWidth >= 0 ? total.m_widths[size_t(summing->keyWidth)] : 0);
    for (const Sharp600Report& other : reports.mid(1)) {
        for (qsizetype s = 0; s < other.m_sections.size(); ++s) {
            if (s >= total.m_sections.size())
                total.m_sections.append(QList<QByteArray>());
            QList<QByteArray>& into = total.m_sections[s];
            for (const QByteArray& record : other.m_sections[s]) {
                const auto same = std::find_if(into.begin(), into.end(), [&](const QByteArray& r) {
                    return r.left(summing->keyBytes) == record.left(summing->keyBytes);
                });
                if (same == into.end())
                    into.append(record);
                else
                    cons::addTotals(*same, record, keyBytes, *summing);
            }
        }
    }
    return total;
}

QList<QByteArray> Sharp600Report::held() const
{
    QList<QByteArray> blocks{QByteArray(reinterpret_cast<const char*>(m_widths.data()), sharp600::kWidthCount)};
    for (qsizetype s = 0; s < m_sections.size(); ++s) {
        if (s > 0)
            blocks << QByteArray();
        blocks << m_sections[s];
    }
    return blocks;
}

Sharp600Report Sharp600Report::inPluLayout(PluLayout layout, bool salesOnly) const
{
    using namespace plu;
    // Records held in another shape than one field a group (9 bytes, or 18 in the long
    // layout) are sent as they are held.
    const int groupBytes = m_widths[size_t(kGroupFields[0])];
    int recordBytes = 0;
    for (quint8 w : m_widths)
        recordBytes += w;
    int groupsBytes = 0;
    for (int field : kGroupFields) {
        const int w = m_widths[size_t(field)];
        if (w != 0 && w != groupBytes)
            return *this;
        groupsBytes += w;
    }
    const int heldText = m_widths[size_t(kTextField)];
    if ((groupBytes != kCounterBytes && groupBytes != 2 * kCounterBytes)
        || recordBytes != m_widths[0] + heldText + groupsBytes || m_widths[0] != kCodeBytes)
        return *this;
    const bool heldLong = groupBytes == 2 * kCounterBytes;
    const PluLayout held = heldLong ? Layout::Long : heldText > 0 ? Layout::Compact : Layout::Short;
    if (held == layout && !salesOnly)
        return *this;
    const int text = layout == Layout::Short ? 0 : heldText > 0 ? heldText : kTextBytes;
    Sharp600Report laid = *this;
    laid.m_widths[size_t(kTextField)] = quint8(text);
    for (int field : kGroupFields)
        if (m_widths[size_t(field)] > 0)
            laid.m_widths[size_t(field)] = quint8(layout == Layout::Long ? 2 * kCounterBytes : kCounterBytes);
    for (QList<QByteArray>& section : laid.m_sections) {
        QList<QByteArray> records;
        for (const QByteArray& held : section) {
            QByteArray counters;
            int at = kCodeBytes + heldText;
            for (int field : kGroupFields) {
                if (m_widths[size_t(field)] == 0)
                    continue;
                counters += held.mid(at + (heldLong ? kCounterBytes : 0), kCounterBytes);
                at += m_widths[size_t(field)];
            }
            if (salesOnly && s600::zeroTotals(counters, 0, int(counters.size())))
                continue;   // a "Non-zero Items" read leaves out what sold nothing
            QByteArray record = held.left(kCodeBytes);
            if (text > 0)
                record += (heldText > 0 ? held.mid(kCodeBytes, heldText) : QByteArray()).leftJustified(text, ' ', true);
            for (qsizetype g = 0; g < counters.size(); g += kCounterBytes)
                record += (layout == Layout::Long ? QByteArray(kCounterBytes, '\0') : QByteArray()) + counters.mid(g, kCounterBytes);
            records << record;
        }
        section = records;
    }
    return laid;
}

int Sharp600Report::recordCount() const
{
    int n = 0;
    for (const QList<QByteArray>& s : m_sections)
        n += int(s.size());
    return n;
}

QList<QByteArray> Sharp600Report::texts() const
{
    return blocks(true);
}

QList<QByteArray> Sharp600Report::bodies() const
{
    return blocks(false);
}

QList<QByteArray> Sharp600Report::blocks(bool text) const
{
    const auto header = [&](int records, int dataBlocks) {
        return text ? sharp600::headerText(m_widths, m_file, records, dataBlocks)
                    : sharp600::headerBody(m_widths, m_file, records, dataBlocks);
    };
    const auto data = [&](const QList<QByteArray>& records, bool last) {
        return text ? sharp600::dataText(records, last) : sharp600::dataBody(records);
    };
    QList<QByteArray> out;
    if (m_sections.size() > 1) {
        for (const QList<QByteArray>& key : m_sections)
            out << header(int(key.size()), 1) << data(key, false);
        if (text)
            out << data({}, true);   // a serial line's read ends with a marked block
        return out;
    }
    const QList<QList<QByteArray>> groups = sharp600::blockGroups(m_sections.value(0), text);
    out << header(recordCount(), int(groups.size()));
    for (qsizetype i = 0; i < groups.size(); ++i)
        out << data(groups[i], i == groups.size() - 1);
    return out;
}

}  // namespace sim::sharpreports
