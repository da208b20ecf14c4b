// Rows read straight through SQLite: every stored form reads as Qt's driver and fromStorage
// made it, values bind as QSqlQuery binds them, and a failed step is never the end of a walk
// or of a bulk read.
#include "platform/table/bulk.h"
#include "platform/table/rowstatement.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "platform/table/tablestorage.h"
#include "platform/testing/damagedtable.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace platform;

namespace {

class RowStatementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = QSqlDatabase::addDatabase("QSQLITE", "rowstatement-test");
        db.setDatabaseName(dir.filePath("t.db"));
        ASSERT_TRUE(db.open());
    }
    void TearDown() override
    {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("rowstatement-test");
    }

    QTemporaryDir dir;
    QSqlDatabase db;
};

void expectSame(const QVariant& actual, const QVariant& expected)
{
    EXPECT_EQ(actual.isNull(), expected.isNull());
    if (expected.isNull())
        return;
    EXPECT_EQ(actual.typeId(), expected.typeId()) << actual.typeName() << " for " << expected.typeName();
    EXPECT_EQ(actual, expected);
    if (expected.typeId() == QMetaType::QString) {
        EXPECT_EQ(actual.toString().isNull(), expected.toString().isNull());
    }
    if (expected.typeId() == QMetaType::QByteArray) {
        EXPECT_EQ(actual.toByteArray().isNull(), expected.toByteArray().isNull());
    }
}

// Each field type with the forms our writes store and forms other programs may have left.
TEST_F(RowStatementTest, EveryStoredFormReadsAsFromStorageMadeItOfQtsValue)
{
    const struct {
        FieldType type;
        const char* sql;   // the stored value, as an SQL expression
    } cases[] = {
        {FieldType::String, "'O''Hare'"}, {FieldType::String, "''"}, {FieldType::String, "NULL"},
        {FieldType::String, "'\u20ac\u00e9'"}, {FieldType::String, "42"}, {FieldType::String, "X'4142'"},
        {FieldType::Memo, "'long text'"}, {FieldType::Memo, "2.5"},
        {FieldType::Integer, "-2147483647"}, {FieldType::Integer, "'12'"}, {FieldType::Integer, "'abc'"},
        {FieldType::Integer, "7.9"}, {FieldType::Word, "65535"}, {FieldType::AutoInc, "1"},
        {FieldType::Boolean, "1"}, {FieldType::Boolean, "0"}, {FieldType::Boolean, "'true'"},
        {FieldType::Float, "0.30000000000000004"}, {FieldType::Float, "3"}, {FieldType::Float, "'1.5'"},
        {FieldType::Currency, "12345678"}, {FieldType::Currency, "-1"}, {FieldType::Currency, "1.5"},
        {FieldType::Date, "'2026-12-14'"}, {FieldType::Date, "'2026-02-30'"}, {FieldType::Date, "20261214"},
        {FieldType::Time, "'23:59:58.999'"}, {FieldType::DateTime, "'2026-12-14T08:30:15.250'"},
        {FieldType::DateTime, "'not a date'"},
        {FieldType::Bytes, "X'007FFF'"}, {FieldType::Bytes, "X''"}, {FieldType::Blob, "'text'"},
    };
    QSqlQuery setup(db);
    ASSERT_TRUE(setup.exec("CREATE TABLE v (x)"));   // no affinity: each value keeps its form
    for (const auto& c : cases)
        ASSERT_TRUE(setup.exec(QStringLiteral("INSERT INTO v VALUES (%1)").arg(QString::fromUtf8(c.sql))));
    QSqlQuery qt(db);
    qt.setForwardOnly(true);
    ASSERT_TRUE(qt.exec("SELECT x FROM v ORDER BY rowid"));
    RowStatement read(db, "SELECT x FROM v ORDER BY rowid");
    ASSERT_TRUE(read.isValid());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        ASSERT_TRUE(qt.next());
        ASSERT_TRUE(read.next());
        const FieldDef field{"x", c.type};
        expectSame(read.stored(0), qt.value(0));
        expectSame(read.value(0, field), storage::fromStorage(field, qt.value(0)));
    }
    EXPECT_FALSE(read.next());
    EXPECT_FALSE(read.failed());
    read.finish();
}

TEST_F(RowStatementTest, ValuesBindAsQSqlQueryBindsThem)
{
    const QVariantList values{QVariant(), QString(), QString(""), QString("\u20ac x"), 7, qint64(1) << 40, -0.25,
                              true, QByteArray(), QByteArray(""), QByteArray("\0\xff", 2), QVariant(QMetaType::fromType<int>())};
    const QString sql = "SELECT typeof(?), quote(?)";
    RowStatement read(db, sql);
    QSqlQuery qt(db);
    ASSERT_TRUE(qt.prepare(sql));
    for (int i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        read.bind(0, values[i]);
        read.bind(1, values[i]);
        qt.bindValue(0, values[i]);
        qt.bindValue(1, values[i]);
        ASSERT_TRUE(qt.exec() && qt.next());
        ASSERT_TRUE(read.next());
        EXPECT_EQ(read.stored(0), qt.value(0));
        EXPECT_EQ(read.stored(1), qt.value(1));
        read.finish();
        qt.finish();
    }
}

// A damaged page met half way through a walk, either way and on a re-read of rows already
// met, or through a read of many rows of the table's own (bulk.h), is reported as damage of
// the table: the rows read so far are never taken for all.
TEST_F(RowStatementTest, AWalkMeetingADamagedPageReportsItAndNeverEndsEarly)
{
    const QString folder = dir.path();
    ASSERT_TRUE(makeDamagedTable(folder, "Walk"));
    QVariantList codes;
    for (int i = 0; i < 3000; ++i)
        codes << i;
    const std::function<void(Table&)> walks[] = {
        [](Table& t) {
            for (bool ok = t.first(); ok; ok = t.next()) {
            }
        },
        [](Table& t) {
            for (bool ok = t.last(); ok; ok = t.prior()) {
            }
        },
        [](Table& t) {   // deep jumps read row ids, then the rows by id
            for (int n = 1; t.setRecNo(n); n += 97) {
            }
        },
        [](Table& t) { columnValues(t, {"Text"}); },
        [&codes](Table& t) { rowsByKey(t, "Code", codes, {"Text"}); },
        [&codes](Table& t) {
            groupedSum(t, {"Code", codes, {{"Text", GroupedSum::Role::Group}, {"Code", GroupedSum::Role::Sum}}});
        },
    };
    for (const auto& walk : walks) {
        Table t(folder, "Walk");
        try {
            t.open();
            walk(t);
            ADD_FAILURE() << "a walk passed a damaged page without a word";
        } catch (const TableError& e) {
            EXPECT_EQ(e.kind(), TableError::Damaged) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains("Walk")) << e.message().toStdString();
        }
    }
}

}  // namespace
