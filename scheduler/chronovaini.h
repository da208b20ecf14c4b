#pragma once
// The scheduler's side of the day list "Chronova.Ini" that norvapoll writes: one section per
// day and schedule, "DATE: 3/14/2004 - SCHEDULEID: 3", holding "Description" and then
// "Item<n>", "Time<n>", "Status<n>" for each item, read by position. The scheduler drops old
// days and records receipts; every change holds the list's lock file, as norvapoll's do. The
// scheduler never waits for that lock (its window would stop): a change finding it held
// throws, and the scheduler tries it again later.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>
#include <stdexcept>

// One poll item of the day.
struct tSchObject {
    enum Status { Pending = 0, Sent = 1, PastDue = 2 };
    int ScheduleId = 0;
    QString Description;
    int ItemId = 0;
    QDateTime PollTime;
    int Status = Pending;
    // The poll's wall time as the day list holds it (days since 30 December 1899): PollTime
    // is the moment it names in the local zone, read again when the zone changes.
    double TimeValue = 0;
};
using SchItem = std::shared_ptr<tSchObject>;

// How late a pending item may still be fired (0.04 day): later than that it is past due.
constexpr qint64 kLateLimitMs = 3456000;
// The item's status as the week log and "Read Data" tell it at `now`: one still pending past
// its time and the lateness allowed is past due, as it is never fired then.
int StatusAt(const tSchObject& item, const QDateTime& now);

// A section that cannot be read: too few lines for an item, or a value that is no number.
class SectionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The day a section belongs to; an invalid date when its name holds none.
QDate ParseSectionDate(const QString& sectionName);
// The section's items, from its key=value lines in file order. Throws SectionError.
QList<SchItem> ParseScheduleSection(const QList<QPair<QString, QString>>& lines, const QString& sectionName);

// The list file and what the scheduler does to it. Each change loads, changes and saves the
// file under its lock, taken without waiting; throws platform::IniError when that fails
// (another program holds the lock, or the file cannot be read or written).
class ChronovaIni {
public:
    explicit ChronovaIni(QString path) : m_path(std::move(path)) {}
    const QString& path() const { return m_path; }

    // Erases the sections of `dataDay` minus three days and older, and those whose date
    // cannot be read. A change of zone puts the wall back by up to 26 hours, to the day
    // before yesterday just after midnight: its sections stay, with their receipts.
    void PurgeOldSections(const QDate& dataDay) const;
    // The items of the sections of `day`, in file order, read without the lock: every writer
    // replaces the file whole, so a read sees one whole version. Throws SectionError, and
    // IniError when the file cannot be read.
    QList<SchItem> ReadDay(const QDate& day) const;
    // Writes Status<itemId> = 1 into the section of `day` and schedule `scheduleId`; false,
    // and nothing written, when there is no such section or it holds no such item. The ids
    // are a window message's full 64-bit values: none is cut to match another.
    bool MarkSent(const QDate& day, qint64 scheduleId, qint64 itemId) const;

private:
    QString m_path;
};
