#pragma once
// Another program reading a table file, as a second connection with a read transaction open:
// its read holds the file until it ends, so no write of ours can end meanwhile.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <memory>

namespace maint::testing {

class ReaderOfFile {
public:
    explicit ReaderOfFile(const QString& file)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
        db.setDatabaseName(file);
        EXPECT_TRUE(db.open());
        m_read = std::make_unique<QSqlQuery>(db);
        EXPECT_TRUE(m_read->exec(QStringLiteral("BEGIN")));
        EXPECT_TRUE(m_read->exec(QStringLiteral("SELECT COUNT(*) FROM data")) && m_read->next());
    }
    ~ReaderOfFile()
    {
        m_read->exec(QStringLiteral("COMMIT"));
        m_read.reset();
        QSqlDatabase::database(kName).close();
        QSqlDatabase::removeDatabase(kName);
    }
    ReaderOfFile(const ReaderOfFile&) = delete;
    ReaderOfFile& operator=(const ReaderOfFile&) = delete;

private:
    static constexpr QLatin1String kName{"another program"};
    std::unique_ptr<QSqlQuery> m_read;
};

}  // namespace maint::testing
