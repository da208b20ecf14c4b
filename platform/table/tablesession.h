#pragma once
// One database connection over one or more table files. A cursor normally has a session of
// its own; cursors that must change several tables atomically share one session, which
// attaches every file to the same connection so a single transaction spans them all (the
// first file is the main database, so the commit is atomic across files even on a crash).

#include <QSqlDatabase>
#include <QString>

namespace platform {

class TableSession {
public:
    TableSession();
    ~TableSession();
    TableSession(const TableSession&) = delete;
    TableSession& operator=(const TableSession&) = delete;

    // Opens the connection on `path` (which must exist); returns the schema alias "main".
    QString openMain(const QString& path);
    // Adds a file: the first becomes the main database, later ones are attached.
    // Returns the schema alias to qualify the file's tables with.
    QString attach(const QString& path);
    // Detaches an attached file; the main file stays until the session ends.
    void release(const QString& alias);

    QSqlDatabase database() const { return m_db; }
    bool isOpen() const { return m_db.isOpen(); }

    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

    // Runs one statement without parameters (DDL, pragmas); throws TableError on failure.
    void exec(const QString& sql);

private:
    QString m_connectionName;
    QSqlDatabase m_db;
    int m_nextAlias = 1;
    int m_attached = 0;
    bool m_inTransaction = false;
};

}  // namespace platform
