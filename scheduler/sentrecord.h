#pragma once
// The polls the scheduler has sent, kept in "ChronovaSent.txt" beside the day list, one line
// per poll: its wall time as the day list names it, its schedule and its item
// ("2026-12-16T23:50:00.000 1 2"), then " firing" while it is being sent, or " unrun" once sent
// while norvapoll has not yet been asked to run its pending polls after it (a copy ended in
// between asks for that run at its start). Memory alone forgets them when the scheduler ends
// (a log-out, the calendar switched off and on, a crash) while norvapoll's receipt is still on
// its way, and the day list forgets them when a section is written afresh; a copy started
// later and every reload of the list read this file, so an item sent is not sent again.
//
// A poll is on the disk before norvapoll is told of it: a copy ended between the two (killed,
// the power gone) leaves it " firing", and the next copy cannot know whether norvapoll got it.
// It is then not sent again, so that no poll (a Z poll resets the register's totals) is ever
// run twice, and the user is told which poll to look at.
//
// The file is replaced whole (written beside, then renamed), so a crash leaves the old one or
// the new one. It keeps what the wall clock can still come back to: a change of zone puts
// the wall back by up to 26 hours, so polls of the two days before the wall's day stay.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <tuple>

struct tSchObject;

class SentRecord {
public:
    // An item as the day list names it: its wall time in milliseconds since 30 December 1899
    // (the same whatever zone reads it), its schedule and its item.
    using Key = std::tuple<qint64, int, int>;
    static Key keyOf(const tSchObject& item);
    // A wall time as a key holds it, and the wall day a key names.
    static qint64 wallMsOf(const QDateTime& wall);
    static QDate dayOf(const Key& key);
    static QDateTime wallTimeOf(const Key& key);
    // The first day a record kept on the wall's day `today` holds.
    static QDate keptFrom(const QDate& today) { return today.addDays(-2); }

    explicit SentRecord(QString path) : m_path(std::move(path)) {}
    const QString& path() const { return m_path; }
    bool contains(const Key& key) const { return m_keys.count(key) > 0; }
    // The latest poll of `scheduleId` and `itemId` sent at or before the wall time `wallMs`
    // (else the latest at all): the one a receipt for those ids answers.
    std::optional<Key> lastSent(qint64 scheduleId, qint64 itemId, qint64 wallMs) const;
    // Polls sent (or perhaps sent) since norvapoll was last asked to run its pending ones, in
    // time order.
    QList<Key> unrun() const;

    // Reads the file again and adds what it names to what is known; a missing file names
    // nothing. Empty, or what went wrong, for the user: a damaged file is put aside whole as
    // "<file>.damaged" (its readable lines are kept and written anew); a file that cannot be
    // read, or put aside, is never written over. The polls an earlier copy was ended while
    // sending go into `interrupted`; from then on they count as sent and not yet run, and the
    // file says so (so the next copy does not name them again).
    QString read(QList<Key>* interrupted = nullptr);
    // Records `key` as being sent, forgets what lies before keptFrom(today) and writes the
    // file, before norvapoll is told. `whole` runs once the new text lies beside the file,
    // before it takes the file's name. Empty, or why it could not be written.
    QString firing(const Key& key, const QDate& today, const std::function<void()>& whole = {});
    // norvapoll took it: sent, not yet run. Or it did not: it is forgotten, to be sent again.
    QString posted(const Key& key);
    QString notPosted(const Key& key);
    // norvapoll was asked to run what it has pending: every poll sent is run. Empty, or why
    // the file could not be written.
    QString markRun();
    // Forgets what lies before keptFrom(today), writing the file when that changed it.
    QString forget(const QDate& today);

    // How far a poll got, in that order.
    enum class Stage { Firing, Unrun, Run };

private:
    bool forgetOld(const QDate& today);
    QString write(const std::function<void()>& whole = {});
    QString putAside(int lineNumber, const QString& line);
    QString keptInMemory(const QString& why);

    QString m_path;
    std::map<Key, Stage> m_keys;
    QString m_unwritable;   // why the file is not written over: it holds what could not be read
};
