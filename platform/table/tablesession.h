#pragma once
// One database connection over one or more table files. A cursor normally has a session of
// its own; cursors that must change several tables atomically share one session, which
// attaches every file to the same connection so a single transaction spans them all (the
// first file is the main database, so the commit is atomic across files even on a crash).

#include "platform/clock/delay.h"

#include <QSqlDatabase>
#include <QString>
#include <map>
#include <optional>

namespace platform {

class Transaction;

class TableSession {
public:
    TableSession();
    ~TableSession();
    TableSession(const TableSession&) = delete;
    TableSession& operator=(const TableSession&) = delete;

    // Opens the connection on `path` (which must exist); returns the schema alias "main".
    QString openMain(const QString& path);
    // Opens a damaged file to read what is left of it, for a repair: the journal mode is left
    // alone (setting it already reads the file).
    void openDamaged(const QString& path);
    // Adds a file: the first becomes the main database, later ones are attached.
    // Returns the schema alias to qualify the file's tables with. A file the session already
    // has gets its alias again, counted: one connection holding a file twice locks it
    // against itself.
    QString attach(const QString& path);
    // Lets go of one attach() of the file: the last one detaches it (inside a transaction, once
    // the transaction ends); the main file stays until the session ends.
    void release(const QString& alias);

    QSqlDatabase database() const { return m_db; }
    bool isOpen() const { return m_db.isOpen(); }

    // A transaction over every file of the session: rolled back unless committed. While it
    // is open no events are pumped (see NoPumpScope).
    [[nodiscard]] Transaction transaction();
    // The same, holding the files' write lock from the start (waiting for it as a write
    // does): what it reads cannot change under it before it commits, so a row read and then
    // taken is taken by one connection only.
    [[nodiscard]] Transaction writeTransaction();
    // A transaction for a batch of rows that may be written as part of a larger write: with
    // one already open on the session the batch joins it, and that one's owner commits or
    // rolls back the lot (this one's commit and rollback then do nothing); otherwise as
    // transaction().
    [[nodiscard]] Transaction transactionOrJoin();
    void begin();
    void beginWrite();
    void commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

    // Runs one statement without parameters (DDL, pragmas); throws TableError on failure
    // (Damaged when SQLite finds the file damaged).
    void exec(const QString& sql);

private:
    // The files the connection has open, by fileKey(): their alias and the attach() calls
    // not yet released. One left with none is still attached when its detach was refused
    // (inside a transaction), until the transaction ends.
    struct OpenFile {
        QString alias;
        int users = 0;
    };

    void connect(const QString& path);
    static QString fileKey(const QString& path);
    bool detach(std::map<QString, OpenFile>::iterator file);
    void letGoOfUnheld();

    QString m_connectionName;
    QSqlDatabase m_db;
    std::map<QString, OpenFile> m_files;
    int m_nextAlias = 1;
    int m_attached = 0;
    bool m_inTransaction = false;
    std::optional<NoPumpScope> m_noPump;
};

// One write over several files: begun on construction, rolled back on destruction unless
// commit() ran, so an error anywhere in between leaves every file as it was.
class Transaction {
public:
    enum class Lock { OnFirstWrite, AtOnce };
    explicit Transaction(TableSession& session, Lock lock = Lock::OnFirstWrite);
    Transaction(Transaction&& other) noexcept;
    Transaction& operator=(Transaction&&) = delete;
    Transaction(const Transaction&) = delete;
    ~Transaction();

    void commit();
    void rollback();

private:
    friend class TableSession;
    Transaction() : m_session(nullptr) {}   // joined to one already open: its owner ends it

    TableSession* m_session;
};

// Whether a commit waits until the disk holds it (SQLite's sync of the file and its journal):
// always in the program. A test program turns it off once, before its tests, for the tables it
// makes in its own temporary folders: a program ended at any point still leaves every commit
// whole there (the system holds what was written; only a power cut would lose it), and a run
// of many tests no longer waits on the disk for each post, nor makes every other test beside
// it wait. Read as each connection opens a file.
void setCommitsWaitForTheDisk(bool wait);

// Write transactions the table layer's connections have committed in this program (each one
// a sync of the disk): a test keeps a batch of rows to one by counting them.
quint64 committedWrites();
// Write transactions ended, committed or rolled back: while the figure stays the same, no
// table of this program changed, so what was read from one may be kept (another program's
// writes aside).
quint64 endedWrites();

}  // namespace platform
