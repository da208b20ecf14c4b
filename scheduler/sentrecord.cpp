/*
 * Remembers which polls were sent, in a map held in memory and a text file with one line for each
 * poll. The file is read first; then a poll is recorded as firing before it is sent, and as posted
 * or not posted afterwards, until markRun settles what is waiting. Each change that needs saving
 * writes the whole map again. Problems come back as text for the user, and an empty string means
 * there was none.
 */
#include "scheduler/sentrecord.h"

#include "platform/drive/filewrite.h"
#include "platform/drive/wholefile.h"
#include "platform/legacy/oledate.h"
#include "platform/text/messagetext.h"
#include "scheduler/chronovaini.h"

#include <QDir>
#include <QFile>
#include <QTime>
#include <algorithm>
#include <optional>
#include <utility>

namespace {

constexpr qint64 kDayMs = 86400000;
constexpr int kMostPutAside = 100;   // "<file>.damaged", "<file>.damaged2", ...
// Day zero of the day list's time values, so a key's milliseconds and an item's TimeValue count
// from the same midnight.
const QDate kEpoch(1899, 12, 30);

using Stage = SentRecord::Stage;

// The word after a line's ids; a poll run names none.
QString stageWord(Stage stage)
{
    switch (stage) {
    case Stage::Firing: return QStringLiteral("firing");
    case Stage::Unrun: return QStringLiteral("unrun");
    case Stage::Run: break;
    }
    return {};
}

// Milliseconds 124200000 with schedule 3 and item 7 give "1899-12-31T10:30:00.000 3 7": one whole
// day, then 37800000 ms. The count must not be negative, as division and remainder would then no
// longer give a day and a time within it.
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

struct Line {
    SentRecord::Key key;
    Stage stage = Stage::Run;   // lines of before name no stage: their run was asked for as they were sent
};

// Takes three fields, or four when the last is a known stage word, parted by single blanks.
// Anything else gives no line, which read() treats as damage.
std::optional<Line> parseLine(const QString& line)
{
    QStringList fields = line.split(QLatin1Char(' '));
    Stage stage = Stage::Run;
    if (fields.size() == 4) {
        for (const Stage named : {Stage::Firing, Stage::Unrun})
            if (fields[3] == stageWord(named))
                stage = named;
        // No word matched. Run has no word of its own, so a fourth field can never stand for it.
        if (stage == Stage::Run)
            return std::nullopt;
        fields.removeLast();
    }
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
    return Line{SentRecord::Key{kEpoch.daysTo(day) * kDayMs + time.msecsSinceStartOfDay(), scheduleId, itemId}, stage};
}

QDate wallDay(const SentRecord::Key& key)
{
    return kEpoch.addDays(std::get<0>(key) / kDayMs);
}

} // namespace

// Built from the wall time, not from PollTime, so a change of zone leaves the key as it was.
// Rounding takes up the error of a binary fraction: 1.4375 days is 124200000 ms.
SentRecord::Key SentRecord::keyOf(const tSchObject& item)
{
    return {qRound64(item.TimeValue * double(kDayMs)), item.ScheduleId, item.ItemId};
}

// Same scale and rounding as keyOf, so the result can be compared with a key's first part, as
// lastSent does.
qint64 SentRecord::wallMsOf(const QDateTime& wall)
{
    return qRound64(platform::legacy::toOleDate(wall) * double(kDayMs));
}

QDate SentRecord::dayOf(const Key& key)
{
    return wallDay(key);
}

QDateTime SentRecord::wallTimeOf(const Key& key)
{
    return QDateTime(wallDay(key), QTime::fromMSecsSinceStartOfDay(int(std::get<0>(key) % kDayMs)));
}

// Merges the file into the keys already in memory rather than replacing them, and lifts an earlier
// ban on writing. A file that does not exist is no problem.
QString SentRecord::read(QList<Key>* interrupted)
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
        // Each record ends in a newline, so the split leaves an empty piece at the end.
        if (lines[i].isEmpty())
            continue;
        if (const auto read = parseLine(lines[i])) {
            // As far as this copy or the one that wrote the line got with it.
            const auto known = m_keys.find(read->key);
            // std::max goes by the order in which the stages are declared: changing that order
            // changes which one wins here.
            m_keys[read->key] = known == m_keys.end() ? read->stage : std::max(known->second, read->stage);
        }
        else if (!damagedAt)
            damagedAt = i;
    }
    const QString damage = damagedAt ? putAside(*damagedAt + 1, lines[*damagedAt]) : QString();
    // This copy sends a poll between two writes, never across a read: a poll being sent is
    // one an earlier copy was ended while sending.
    bool settled = false;
    for (auto& [key, stage] : m_keys) {
        if (stage != Stage::Firing)
            continue;
        // Counted as sent from here on, since nobody can tell whether it went out; the caller
        // learns of it through `interrupted`.
        stage = Stage::Unrun;
        settled = true;
        if (interrupted)
            *interrupted << key;
    }
    const QString written = settled ? write() : QString();
    return damage.isEmpty() ? written : damage;
}

// The damaged file stays whole under another name, for whoever wants to look at it; what
// could be read of it is written anew at once, so the next copy finds it.
QString SentRecord::putAside(int lineNumber, const QString& line)
{
    const QString damage = QStringLiteral("is damaged at line %1 (\"%2\")").arg(lineNumber).arg(platform::startOf(line));
    QString aside = m_path + QStringLiteral(".damaged");
    // Tries ".damaged", then ".damaged2" up to ".damaged100". If all are taken, the last name
    // still exists after the loop, and the test below gives up.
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

// Sets the text that write() checks first: until the next read() each write returns it and leaves
// the file alone.
QString SentRecord::keptInMemory(const QString& why)
{
    return m_unwritable = QStringLiteral("The record of polls sent \"%1\" %2: it is not written over, and the polls sent are kept "
                          "only while this scheduler runs.")
        .arg(QDir::toNativeSeparators(m_path), why);
}

QString SentRecord::firing(const Key& key, const QDate& today, const std::function<void()>& whole)
{
    // Must be on the disk before the poll is sent: if the scheduler ends before posted() or
    // notPosted(), the next read finds the line still firing.
    m_keys[key] = Stage::Firing;
    forgetOld(today);
    return write(whole);
}

QString SentRecord::posted(const Key& key)
{
    m_keys[key] = Stage::Unrun;
    return write();
}

// Takes the poll out again, as if it had never been tried; a key not held causes no write.
QString SentRecord::notPosted(const Key& key)
{
    return m_keys.erase(key) > 0 ? write() : QString();
}

QString SentRecord::markRun()
{
    bool changed = false;
    // The exchange must run for every entry, and |= does not stop at the first change as || would.
    // Polls still firing are settled as well.
    for (auto& [key, stage] : m_keys)
        changed |= std::exchange(stage, Stage::Run) != Stage::Run;
    return changed ? write() : QString();
}

QList<SentRecord::Key> SentRecord::unrun() const
{
    QList<Key> keys;
    for (const auto& [key, stage] : m_keys)
        if (stage != Stage::Run)
            keys << key;
    return keys;
}

// With polls sent at 100, 200 and 300, asking for 250 gives 200. Asking for 50 finds none before
// it and gives the latest, 300.
std::optional<SentRecord::Key> SentRecord::lastSent(qint64 scheduleId, qint64 itemId, qint64 wallMs) const
{
    std::optional<Key> before, any;
    for (const auto& [key, stage] : m_keys) {
        if (std::get<1>(key) != scheduleId || std::get<2>(key) != itemId)
            continue;
        any = key;   // in time order
        if (std::get<0>(key) <= wallMs)
            before = key;
    }
    return before ? before : any;
}

QString SentRecord::forget(const QDate& today)
{
    return forgetOld(today) ? write() : QString();
}

// Changes the map alone and leaves saving to the caller, so firing() needs one write for both its
// changes. The day keptFrom() names is itself kept.
bool SentRecord::forgetOld(const QDate& today)
{
    const QDate first = keptFrom(today);
    return std::erase_if(m_keys, [&](const auto& entry) { return wallDay(entry.first) < first; }) > 0;
}

QString SentRecord::write(const std::function<void()>& whole)
{
    if (!m_unwritable.isEmpty())
        return m_unwritable;
    QByteArray bytes;
    for (const auto& [key, stage] : m_keys) {
        const QString word = stageWord(stage);
        bytes += keyText(key).toUtf8() + (word.isEmpty() ? QByteArray() : ' ' + word.toUtf8()) + '\n';
    }
    platform::WholeFile file(m_path);
    if (file.open() && file.write(bytes)) {
        // Runs once the bytes are written but before they replace the old file. It is skipped when
        // opening or writing fails, and the commit may still fail after it.
        if (whole)
            whole();
        if (file.commit())
            return {};
    }
    // The map keeps the change, so the next write that succeeds carries it too.
    return QStringLiteral("The record of polls sent \"%1\" cannot be written (%2): a scheduler started again "
                          "before it can may send these polls again.")
        .arg(QDir::toNativeSeparators(m_path), file.errorString());
}
