#include "tools/simulator/sharpreportstore.h"

#include "tools/simulator/sharpheldfile.h"

#include <algorithm>
#include <span>

namespace sim::sharpreports {

namespace {

QString key(int file, int area)
{
    return QStringLiteral("report-") + QString::number(file, 16).toUpper().rightJustified(2, QLatin1Char('0'))
         + (area == 2 ? QStringLiteral("-2") : QString());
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

// --- the Sharp 600/700's reports ---------------------------------------------------------------

bool asksForReport(const QByteArray& f4)
{
    bool hex = false;
    const int first = f4.left(1).toInt(&hex, 16);
    return hex && (first & 8) == 0;
}

std::optional<Sharp600Report> Sharp600Report::forRead(const Fixture& fixture, const QList<QByteArray>& fields,
                                                      const QByteArray& sub)
{
    bool hex = false;
    const int file = fields.value(0).toInt(&hex, 16);
    const QByteArray f4 = fields.value(3);
    if (!hex || !(asksForReport(f4) || s600::reportOnly(file)))
        return std::nullopt;
    std::optional<Sharp600Report> report = load(fixture, file, areaOf(fixture, file, f4));
    if (report && sub == "02")
        return report->withSalesOnly();
    return report;
}

std::optional<Sharp600Report> Sharp600Report::load(const Fixture& fixture, int file, int area)
{
    const QString name = key(file, area);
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
