#include "platform/clock/localzone.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSet>
#include <QTimer>

#include <atomic>
#include <cstdlib>
#include <ctime>

namespace platform {

namespace {

constexpr char kSystemZone[] = ":/etc/localtime";
constexpr int kCompareAgainMs = 60000;
constexpr qint64 kMostZoneFileBytes = 1 << 20;   // a zone file is a few kilobytes

struct StartZone {
    std::optional<QByteArray> tz;   // as the program was started
    bool named = false;             // we named the system's zone in TZ
};

// Taken once, before anything sets TZ; the first call is made as the program loads (below).
StartZone& startZone()
{
    static StartZone zone = [] {
        StartZone z;
        if (const char* tz = std::getenv("TZ"))
            z.tz = QByteArray(tz);
        if (!z.tz || z.tz->isEmpty())
            z.named = setenv("TZ", kSystemZone, 1) == 0;
        return z;
    }();
    return zone;
}

// Done as the program loads, before any thread can read the environment.
[[maybe_unused]] const bool systemZoneNamed = startZone().named;

std::atomic<unsigned> generation{0};

} // namespace

std::optional<QByteArray> startupTimeZone()
{
    return startZone().tz;
}

bool followsSystemZone()
{
    return startZone().named && qgetenv("TZ") == kSystemZone;
}

QProcessEnvironment userProcessEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (startZone().named) {
        if (startZone().tz)
            env.insert(QStringLiteral("TZ"), QString::fromLocal8Bit(*startZone().tz));
        else
            env.remove(QStringLiteral("TZ"));
    }
    return env;
}

void withUserTimeZone(const std::function<void()>& run)
{
    if (!followsSystemZone())
        return run();
    struct Back {
        ~Back()
        {
            qputenv("TZ", QByteArray(kSystemZone));
            tzset();
        }
    } back;
    if (startZone().tz)
        qputenv("TZ", *startZone().tz);
    else
        qunsetenv("TZ");
    run();
}

void rereadLocalZone()
{
    // The C library reads a zone file again only when TZ names another one than it last read:
    // a TZ naming a file (the system's zone) goes through a zone of no file for a moment
    // (nothing is converted meanwhile on this thread) and comes back read afresh.
    const QByteArray tz = qgetenv("TZ");
    if (tz.startsWith(":/")) {
        qputenv("TZ", QByteArrayLiteral("<+00>0"));
        tzset();
        qputenv("TZ", tz);
    }
    tzset();
    generation.fetch_add(1, std::memory_order_acq_rel);
}

unsigned localZoneGeneration()
{
    return generation.load(std::memory_order_acquire);
}

int localOffsetAt(qint64 utcMs)
{
    const time_t seconds = time_t(utcMs >= 0 ? utcMs / 1000 : (utcMs - 999) / 1000);
    tm parts{};
    return localtime_r(&seconds, &parts) ? int(parts.tm_gmtoff) : 0;
}

QDateTime heldLocalTime(const QDateTime& moment)
{
    if (!moment.isValid())
        return {};
    const qint64 utcMs = moment.toMSecsSinceEpoch();
    return QDateTime::fromMSecsSinceEpoch(utcMs, Qt::UTC).toOffsetFromUtc(localOffsetAt(utcMs));
}

// --- the watcher -----------------------------------------------------------------------------

QStringList LocalZoneWatcher::systemZoneFiles()
{
    return {QStringLiteral("/etc/localtime"), QStringLiteral("/etc/timezone")};
}

LocalZoneWatcher::LocalZoneWatcher(QStringList files, QObject* parent)
    : QObject(parent), m_files(std::move(files)), m_watcher(new QFileSystemWatcher(this)), m_poll(new QTimer(this))
{
    m_seen = fingerprint();
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { checkNow(); });
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { checkNow(); });
    connect(m_poll, &QTimer::timeout, this, [this] { checkNow(); });
    watch();
    m_poll->start(kCompareAgainMs);
}

LocalZoneWatcher::~LocalZoneWatcher() = default;

// What names the zone: where each file leads (a link pointed at another zone file) and what
// it holds (a file written over).
QByteArray LocalZoneWatcher::fingerprint() const
{
    QByteArray print;
    for (const QString& path : m_files) {
        const QFileInfo info(path);
        print += path.toLocal8Bit() + '\0' + info.symLinkTarget().toLocal8Bit() + '\0';
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            print += file.read(kMostZoneFileBytes);
        print += '\0';
    }
    return print;
}

// A file replaced by another is no longer watched, and one made anew is not yet; a link
// pointed elsewhere still has the file it led to watched: watch whatever is there now, and
// the folders, which see files come and go.
void LocalZoneWatcher::watch()
{
    QSet<QString> wanted;
    for (const QString& path : m_files) {
        const QFileInfo info(path);
        if (info.exists()) {
            const QString leadsTo = info.canonicalFilePath();
            if (m_leadsTo.value(path) != leadsTo && m_watcher->files().contains(path))
                m_watcher->removePath(path);
            m_leadsTo.insert(path, leadsTo);
            wanted << path;
        }
        if (info.absoluteDir().exists())
            wanted << info.absolutePath();
    }
    const QStringList watched = m_watcher->files() + m_watcher->directories();
    for (const QString& path : wanted)
        if (!watched.contains(path))
            m_watcher->addPath(path);
}

bool LocalZoneWatcher::checkNow()
{
    watch();
    const QByteArray now = fingerprint();
    if (now == m_seen)
        return false;
    m_seen = now;
    rereadLocalZone();
    emit zoneChanged();
    return true;
}

} // namespace platform
