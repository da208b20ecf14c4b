#include "tools/simulator/sharpreportstore.h"

#include "tools/simulator/sharpheldfile.h"

namespace sim::sharpreports {

namespace {

QString key(int file, int area)
{
    return QStringLiteral("report-") + QString::number(file, 16).toUpper().rightJustified(2, QLatin1Char('0'))
         + (area == 2 ? QStringLiteral("-2") : QString());
}

// What a reset of a report raises: its file and the characters of its counter in the
// current-Z record for area 1 and area 2 (-1: none).
struct Reset {
    const char* job;
    int file;
    int counter1;
    int counter2;
};

constexpr int kGeneralZ1 = 0, kHourlyZ1 = 8, kPluZ = 12, kCashierZ = 16, kPbluZ1 = 20, kGeneralZ2 = 24, kDailyZ2 = 28;

constexpr Reset kResets[] = {
    {"00", 0, kGeneralZ1, kGeneralZ2}, {"10", 1, kGeneralZ1, kGeneralZ2}, {"20", 17, kPluZ, -1},
    {"24", 17, kPluZ, -1},              {"27", 17, kPluZ, -1},            {"29", 17, kPluZ, -1},
    {"30", 49, -1, -1},                 {"50", 82, kCashierZ, -1},        {"60", 97, kHourlyZ1, -1},
    {"70", 113, -1, kDailyZ2},          {"80", 145, kPbluZ1, -1},
};

constexpr int kCurrentZFile = 200;

// The report's blocks with no records left.
QList<QByteArray> emptied(const QList<QByteArray>& blocks)
{
    return {blocks.value(0, "/HDR1/" + QByteArray(50, '0')), "00000001"};
}

bool raiseCounter(Fixture& fixture, int at)
{
    const QString name = QStringLiteral("file-C8");
    std::optional<SharpHeldFile> file = SharpHeldFile::fromBlocks(fixture.blocks(name));
    if (!file || file->number() != kCurrentZFile)
        return false;
    const int value = (file->image().mid(at, 4).toInt() + 1) % 10000;
    file->writeImage(at, QByteArray::number(value).rightJustified(4, '0'));
    fixture.setBlocks(name, file->blocks());
    return true;
}

} // namespace

std::optional<QString> readKey(const Fixture& fixture, const QByteArray& fileF1, const QByteArray& f4,
                               const QByteArray& afterF4)
{
    bool hex = false;
    const int file = fileF1.toInt(&hex, 16);
    if (!hex || f4.isEmpty())
        return std::nullopt;
    const bool built = f4.startsWith('1');
    int area = fixture.has(key(file, 2)) ? 2 : 1;   // a fixed parameter: the area the report has
    if (f4.size() > 2 && f4.at(2) == '8')
        area = 2;
    else if (f4.startsWith("11"))
        area = 1;
    const bool zeroSales = built && afterF4 == "0100";
    // the stock report shares the sales report's file and is told by its fixed parameter
    const QString kind = zeroSales ? QStringLiteral("-zero") : f4 == "1400" ? QStringLiteral("-stock") : QString();
    const QString name = key(file, area) + kind;
    return fixture.has(name) ? std::optional<QString>(name) : std::nullopt;
}

QString reset(Fixture& fixture, const QByteArray& sub, const QByteArray& f1)
{
    if (sub.size() != 2 || sub.at(1) != '1' || f1.size() != 4)
        return {};
    const int area = f1.at(1) == '2' ? 2 : 1;
    const QByteArray job = f1.mid(2);
    for (const Reset& r : kResets) {
        if (job != r.job)
            continue;
        for (const QString& name : {key(r.file, area), key(r.file, area) + QStringLiteral("-zero")})
            if (fixture.has(name))
                fixture.setBlocks(name, emptied(fixture.blocks(name)));
        const QString name = key(r.file, area);
        const int counter = area == 1 ? r.counter1 : r.counter2;
        const bool raised = counter >= 0 && raiseCounter(fixture, counter);
        return QStringLiteral("Reset report %1%2").arg(name, raised ? QStringLiteral(", Z counter raised") : QString());
    }
    return QStringLiteral("Reset of an unknown report (job %1)").arg(QString::fromLatin1(job));
}

} // namespace sim::sharpreports
