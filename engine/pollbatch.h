#pragma once
// Writes over many polls (a merge, a delete by days) go in batches: one transaction over the
// tables a run of polls touches, each poll inside a savepoint. A poll is therefore always
// whole or absent, a failing poll is undone alone, and a thousand polls cost a few durable
// commits instead of a thousand.

#include "platform/table/table.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

namespace platform {
class TableSession;
}

class PollBatch {
public:
    explicit PollBatch(QString folder, int pollsPerBatch = 250);
    ~PollBatch();   // an unfinished batch is rolled back
    PollBatch(const PollBatch&) = delete;
    PollBatch& operator=(const PollBatch&) = delete;

    // Opens the tables of `folder` the next poll writes (they must exist). A batch under way
    // is committed first when a table has to be added; the count of polls it committed.
    int prepare(const QStringList& names);
    platform::Table& table(const QString& name);

    void beginPoll();
    // The poll is kept; the count of polls committed when this filled the batch, else 0.
    int endPoll();
    // The poll's writes are undone; the batch goes on.
    void failPoll();
    // Commits the polls so far; their count.
    int commit();

private:
    void openSession(const QStringList& names);
    QString m_folder;
    int m_perBatch;
    std::shared_ptr<platform::TableSession> m_session;
    QHash<QString, std::shared_ptr<platform::Table>> m_tables;   // by lower-case name
    int m_pending = 0;
};
