#pragma once
// The zone local dates and times are read in, and following the system's zone while a
// program runs.
//
// Without TZ the C library reads the zone file again, a system call, for every local time it
// converts (each date and time a table row hands out); with TZ naming a zone it reads it
// once. So a program that reads dates names the system's zone in TZ (":/etc/localtime") as it
// loads, when TZ is unset or empty (an empty TZ reads as the system's zone, as an unset one).
// The C library then no longer looks at the file by itself: LocalZoneWatcher watches it and
// has it read again when the system's zone changes (a laptop taken to another zone, the
// zone set anew), so a program that runs for days keeps to the clock on the wall.
//
// Programs we start get the user's environment as it was: TZ unset stays unset, since a
// program that reads TZ itself would take ":/etc/localtime" for a zone of that name.

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QProcessEnvironment>
#include <QStringList>
#include <functional>
#include <optional>

class QFileSystemWatcher;
class QTimer;

namespace platform {

// TZ as the program was started with it; nullopt when it was unset.
std::optional<QByteArray> startupTimeZone();
// Whether local times follow the system's zone file (TZ was unset or empty at the start and
// has not been set otherwise since).
bool followsSystemZone();
// The environment for a program we start: ours, with TZ as the user had it.
QProcessEnvironment userProcessEnvironment();
// Runs `run` with TZ as the user had it, for a library call that starts a program with our
// environment; TZ names the system's zone again afterwards.
void withUserTimeZone(const std::function<void()>& run);

// Has the C library read the zone TZ names again, also a zone file it has read before (the
// system's zone, ":/etc/localtime"): the library does not look at a file again while TZ
// stays the same, so TZ is set aside for a moment. Call it after the zone changed; tests
// call it after setting TZ.
void rereadLocalZone();
// A number that changes each time the zone is read again: what is worked out once for the
// zone (platform::legacy's wall-time conversion keeps the offsets of the days it met) is
// worked out again when it changes.
unsigned localZoneGeneration();

// The local zone's offset from UTC, in seconds, at a moment (milliseconds since 1970, UTC).
// A moment has one offset (a wall time the clocks repeat has two), so the answer does not
// depend on what was converted before.
int localOffsetAt(qint64 utcMs);
// `moment` as the local wall shows it, held at the offset the zone has at that moment. A
// local QDateTime keeps only its wall time and is resolved again by the C library on every
// use: in an hour the clocks repeat with one summer-time flag for both offsets (Almaty on
// 29 February 2024, Moscow on 26 October 2014) it names either moment, whichever the library
// met last. Held at an offset, date() and time() still read as the wall, and the moment
// stays the one found. Invalid stays invalid.
QDateTime heldLocalTime(const QDateTime& moment);

// Watches the files that name the system's zone and, when what they hold changes, reads the
// zone again and says so. Files that change their contents or are replaced (a link pointed
// at another zone) are both seen; the folders holding them are watched too, and the files
// are compared again every minute in case a change slipped past the notices.
class LocalZoneWatcher final : public QObject {
    Q_OBJECT
public:
    // "/etc/localtime" and "/etc/timezone".
    static QStringList systemZoneFiles();

    explicit LocalZoneWatcher(QStringList files = systemZoneFiles(), QObject* parent = nullptr);
    ~LocalZoneWatcher() override;

    // Compares the files with what they held; when they changed, reads the zone again
    // (rereadLocalZone) and emits zoneChanged(). True when they changed.
    bool checkNow();
    const QStringList& files() const { return m_files; }

signals:
    void zoneChanged();

private:
    QByteArray fingerprint() const;
    void watch();

    QStringList m_files;
    QByteArray m_seen;
    QHash<QString, QString> m_leadsTo;   // the file each watched path led to when watched
    QFileSystemWatcher* m_watcher = nullptr;
    QTimer* m_poll = nullptr;
};

} // namespace platform
