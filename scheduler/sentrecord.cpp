#include "scheduler/sentrecord.h"

#include "platform/drive/filewrite.h"
#include "platform/drive/wholefile.h"
#include "platform/text/messagetext.h"
#include "scheduler/chronovaini.h"

#include <QDir>
#include <QFile>
#include <QTime>
#include <optional>

namespace {

constexpr qint64 kDayMs = 86400000;
constexpr int kMostPutAside = 100;   // "<file>.damaged", "<file>.damaged2", ...
const QDate kEpoch(1899, 12, 30);

QString keyText(const SentRecord::Key& key)
{
    const auto [wallMs, scheduleId, itemId] = key;
    const QDate day = kEpoch.addDays(wallMs / kDayMs);
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(wallMs % kDayMs));
    return QStringLiteral("%1T%2 %3 %4")
        .arg(day.toString(Qt::ISODate), time.toString(QStringLiteral("HH:mm:ss.zzz")))
        .arg(scheduleId)
        .arg(itemId);
}

std::optional<SentRecord::Key> parseKey(const QString& line)
{
    const QStringList fields = line.split(QLatin1Char(' '));
    const QStringList wall = fields.value(0).split(QLatin1Char('T'));
    if (fields.size() != 3 || wall.size() != 2)
        return std::nullopt;
    const QDate day = QDate::fromString(wall[0], Qt::ISODate);
    const QTime time = QTime::fromString(wall[1], QStringLiteral("HH:mm:ss.zzz"));
    bool scheduleOk = false, itemOk = false;
    const int scheduleId = fields[1].toInt(&scheduleOk);
    const int itemId = fields[2].toInt(&itemOk);
    if (!day.isValid() || day < kEpoch || !time.isValid() || !scheduleOk || !itemOk)
        return std::nullopt;
    return SentRecord::Key{kEpoch.daysTo(day) * kDayMs + time.msecsSinceStartOfDay(), scheduleId, itemId};
}

QDate wallDay(const SentRecord::Key& key)
{
    return kEpoch.addDays(std::get<0>(key) / kDayMs);
}

} // namespace

SentRecord::Key SentRecord::keyOf(const tSchObject& item)
{
    return {qRound64(item.TimeValue * double(kDayMs)), item.ScheduleId, item.ItemId};
}

QString SentRecord::read()
{
    QFile file(m_path);
    m_unwritable.clear();
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return keptInMemory(QStringLiteral("cannot be read (%1)").arg(platform::failureReason(file)));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    file.close();
    std::optional<int> damagedAt;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        if (const auto key = parseKey(lines[i]))
            m_keys.insert(*key);
        else if (!damagedAt)
            damagedAt = i;
    }
    return damagedAt ? putAside(*damagedAt + 1, lines[*damagedAt]) : QString();
}

// The damaged file stays whole under another name, for whoever wants to look at it; what
// could be read of it is written anew at once, so the next copy finds it.
QString SentRecord::putAside(int lineNumber, const QString& line)
{
    const QString damage = QStringLiteral("is damaged at line %1 (\"%2\")").arg(lineNumber).arg(platform::startOf(line));
    QString aside = m_path + QStringLiteral(".damaged");
    for (int n = 2; QFile::exists(aside) && n <= kMostPutAside; ++n)
        aside = m_path + QStringLiteral(".damaged") + QString::number(n);
    QFile file(m_path);
    if (QFile::exists(aside) || !file.rename(aside)) {
        const QString why = QFile::exists(aside) ? QStringLiteral("%1 damaged copies are kept already").arg(kMostPutAside)
                                                 : platform::failureReason(file);
        return keptInMemory(damage + QStringLiteral(" and cannot be put aside (%1)").arg(why));
    }
    const QString written = write();
    return QStringLiteral("The record of polls sent \"%1\" %2: it is kept as \"%3\". The polls it still names "
                          "are not sent again.%4")
        .arg(QDir::toNativeSeparators(m_path), damage, QDir::toNativeSeparators(aside),
             written.isEmpty() ? QString() : QLatin1Char(' ') + written);
}

QString SentRecord::keptInMemory(const QString& why)
{
    return m_unwritable = QStringLiteral("The record of polls sent \"%1\" %2: it is not written over, and the polls sent are kept "
                          "only while this scheduler runs.")
        .arg(QDir::toNativeSeparators(m_path), why);
}

QString SentRecord::add(const Key& key, const QDate& today)
{
    m_keys.insert(key);
    forgetOld(today);
    return write();
}

QString SentRecord::forget(const QDate& today)
{
    return forgetOld(today) ? write() : QString();
}

bool SentRecord::forgetOld(const QDate& today)
{
    const QDate first = keptFrom(today);
    return std::erase_if(m_keys, [&](const Key& key) { return wallDay(key) < first; }) > 0;
}

QString SentRecord::write()
{
    if (!m_unwritable.isEmpty())
        return m_unwritable;
    QByteArray bytes;
    for (const Key& key : m_keys)
        bytes += keyText(key).toUtf8() + '\n';
    platform::WholeFile file(m_path);
    if (file.open() && file.write(bytes) && file.commit())
        return {};
    return QStringLiteral("The record of polls sent \"%1\" cannot be written (%2): a scheduler started again "
                          "before it can may send these polls again.")
        .arg(QDir::toNativeSeparators(m_path), file.errorString());
}
