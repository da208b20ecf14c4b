/*
 * Reads the day list's sections into poll items and changes the file for the scheduler. A
 * section's name gives its day and schedule; its lines are then read by position, whatever their
 * keys say. Both changes, the purge and the receipt, run through changeLocked, while ReadDay takes
 * no lock. StatusAt touches no file.
 */
#include "scheduler/chronovaini.h"

#include "engine/daylist.h"
#include "platform/ini/inierror.h"
#include "platform/ini/inifile.h"
#include "platform/ini/inifilelock.h"
#include "platform/legacy/delphifloat.h"
#include "platform/legacy/oledate.h"
#include "platform/legacy/shortdate.h"

#include <functional>

namespace {

// Finds "ID: " inside "SCHEDULEID: 3" and reads what follows, here 3. A name without it, or with
// no number after it, gives 0.
qint64 scheduleIdOf(const QString& sectionName)
{
    const qsizetype at = sectionName.indexOf(QStringLiteral("ID: "));
    bool ok = false;
    const qint64 id = at < 0 ? 0 : sectionName.mid(at + 4).trimmed().toLongLong(&ok);
    return ok ? id : 0;
}

QString valueOf(const QPair<QString, QString>& line)
{
    return line.second.trimmed();
}

int intValue(const QPair<QString, QString>& line)
{
    bool ok = false;
    const int value = valueOf(line).toInt(&ok);
    if (!ok)
        throw SectionError("not a number: " + line.first.toStdString() + "=" + line.second.toStdString());
    return value;
}

// Runs `change` on the loaded file under its lock, and saves when it changed anything.
void changeLocked(const QString& path, const std::function<void(platform::IniFile&)>& change)
{
    // Taken before the file is loaded and held past the save: a change another writer made in
    // between would otherwise be overwritten.
    const platform::IniFileLock lock(path, 0);
    if (!lock.locked())
        throw platform::IniError(lock.problem());
    platform::IniFile ini(path);
    change(ini);
    if (ini.isDirty()) {
        KeepDayListTimeWidths(ini);
        ini.save();
    }
}

} // namespace

int StatusAt(const tSchObject& item, const QDateTime& now)
{
    // The limit is 57 minutes 36 seconds, itself included: a poll pending since 10:00:00 is past
    // due from 10:57:36 on.
    if (item.Status == tSchObject::Pending && item.PollTime.addMSecs(kLateLimitMs) <= now)
        return tSchObject::PastDue;
    return item.Status;
}

QDate ParseSectionDate(const QString& sectionName)
{
    // "DATE: <date> - SCHEDULEID: n": the date lies between the first blank and the first "-".
    const qsizetype dash = sectionName.indexOf(QLatin1Char('-'));
    // A missing dash is -1 and fails here too. In "DATE: 3/14/2004 - SCHEDULEID: 3" the dash is at
    // 16, so 11 characters from position 5 are taken: the date with a blank on either side.
    if (!sectionName.startsWith(QStringLiteral("DATE:")) || dash < 8)
        return {};
    return platform::legacy::parseDayListDate(sectionName.mid(5, dash - 5));
}

QList<SchItem> ParseScheduleSection(const QList<QPair<QString, QString>>& lines, const QString& sectionName)
{
    if (lines.isEmpty())
        throw SectionError("empty section " + sectionName.toStdString());
    const int scheduleId = int(scheduleIdOf(sectionName));
    const QString description = lines.first().second;
    QList<SchItem> items;
    // The description comes first, so seven lines make two items, starting at 1 and 4. One or two
    // lines left over refuse the whole section, items already read included.
    for (qsizetype i = 1; i < lines.size(); i += 3) {
        if (i + 2 >= lines.size())
            throw SectionError("short item in " + sectionName.toStdString());
        const std::optional<double> time = platform::legacy::parseDelphiFloat(valueOf(lines[i + 1]));
        if (!time)
            throw SectionError("not a time in " + sectionName.toStdString());
        auto item = std::make_shared<tSchObject>();
        item->ScheduleId = scheduleId;
        item->Description = description;
        item->ItemId = intValue(lines[i]);
        item->TimeValue = *time;
        item->PollTime = platform::legacy::fromOleDate(*time);
        item->Status = intValue(lines[i + 2]);
        items << item;
    }
    return items;
}

void ChronovaIni::PurgeOldSections(const QDate& dataDay) const
{
    // For 14 March the limit is 11 March, which is erased too; 12 March is the oldest day kept.
    const QDate limit = dataDay.addDays(-3);
    changeLocked(m_path, [&](platform::IniFile& ini) {
        const QStringList sections = ini.sections();
        for (qsizetype i = sections.size() - 1; i >= 0; --i) {
            const QDate day = ParseSectionDate(sections[i]);
            if (!day.isValid() || day <= limit)
                ini.eraseSection(sections[i]);
        }
    });
}

QList<SchItem> ChronovaIni::ReadDay(const QDate& day) const
{
    const platform::IniFile ini(m_path);
    QList<SchItem> items;
    for (const QString& section : ini.sections())
        if (ParseSectionDate(section) == day)
            items += ParseScheduleSection(ini.readSectionValues(section), section);
    return items;
}

bool ChronovaIni::MarkSent(const QDate& day, qint64 scheduleId, qint64 itemId) const
{
    bool found = false;
    changeLocked(m_path, [&](platform::IniFile& ini) {
        for (const QString& section : ini.sections()) {
            if (ParseSectionDate(section) != day || scheduleIdOf(section) != scheduleId)
                continue;
            // Only an item the section holds: a key of its own at the end would shift every
            // item after it when the section is read by position.
            const QString key = QStringLiteral("Status") + QString::number(itemId);
            if (ini.keyExists(section, key)) {
                ini.writeInteger(section, key, 1);
                found = true;
            }
            // Ends the change at the first matching section, whether or not it held the item; with
            // nothing written, changeLocked has nothing to save.
            return;
        }
    });
    return found;
}
