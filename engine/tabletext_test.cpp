// Tables as delimited text and back: the line format, the import modes, and an import that
// fails leaving the table as it was.
#include "engine/tabletext.h"

#include "engine/fieldtext.h"
#include "engine/tableschema.h"
#include "platform/table/table.h"
#include "platform/testing/filesizelimit.h"
#include "platform/testing/scopedtimezone.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using tabletext::ImportMode;

namespace tabletexttest {

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class TableTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FieldDefs fields;
        AddFieldDef(1, "Code", FieldType::Integer, 0, true, fields);
        AddFieldDef(2, "Name", FieldType::String, 10, false, fields);
        AddFieldDef(3, "Price", FieldType::Currency, 0, false, fields);
        AddFieldDef(4, "Sold", FieldType::Date, 0, false, fields);
        AddFieldDef(5, "Notes", FieldType::Memo, 0, false, fields);
        AddFieldDef(6, "DtModified", FieldType::DateTime, 0, false, fields);
        IndexDefs indexes;
        AddIndexDef(1, "", "Code", IndexOption::Primary, indexes);
        AddIndexDef(2, "ByName", "Name", IndexOption::Unique, indexes);
        ASSERT_TRUE(CreateOrRestructureTable(folder(), fields, indexes, "Items"));
        add(1, "Bread", 2.5, QDate(2026, 12, 1), "fresh");
        add(2, QVariant(), 0.1, QVariant(), QVariant());
        add(3, "A \"b\", c", 1234.5678, QDate(2026, 1, 31), "two\r\nlines");
    }

    QString folder() const { return dir.path(); }
    QString file(const char* name) const { return dir.filePath(name); }

    void add(int code, const QVariant& name, double price, const QVariant& sold, const QVariant& notes)
    {
        platform::Table t(folder(), "Items");
        t.open();
        t.append();
        t.setValue("Code", code);
        t.setValue("Name", name);
        t.setValue("Price", price);
        t.setValue("Sold", sold);
        t.setValue("Notes", notes);
        t.post();
    }

    // Every row as text, in key order: "code|name|price|sold|notes".
    QStringList rows()
    {
        platform::Table t(folder(), "Items");
        t.open();
        QStringList out;
        for (bool more = t.first(); more; more = t.next())
            out << QStringList{t.value("Code").toString(), t.value("Name").toString(), t.value("Price").toString(),
                               t.value("Sold").toDate().toString(Qt::ISODate), t.value("Notes").toString()}
                       .join('|');
        return out;
    }

    tabletext::ImportResult import(const QByteArray& text, ImportMode mode, const QStringList& columns,
                                   tabletext::Format format = {})
    {
        writeAll(file("in.txt"), text);
        tabletext::ImportOptions o;
        o.format = format;
        o.columns = columns;
        o.mode = mode;
        return tabletext::importTable(folder(), "Items", file("in.txt"), o);
    }

    QTemporaryDir dir;
};

TEST_F(TableTextTest, ExportWritesOneFixedLinePerRow)
{
    const struct {
        const char* name;
        tabletext::Format format;
        QStringList columns;
        QByteArray expected;
    } cases[] = {
        {"headers, quotes, comma; an empty field is an empty column",
         {',', true, true},
         {"Code", "Name", "Price"},
         "\"Code\",\"Name\",\"Price\"\r\n1,\"Bread\",2.5\r\n2,,0.1\r\n3,\"A \"\"b\"\", c\",1234.5678\r\n"},
        {"no quotes: only values that need them are quoted",
         {';', false, false},
         {"Name", "Sold", "Notes"},
         "Bread;2026-12-01;fresh\r\n;;\r\n\"A \"\"b\"\", c\";2026-01-31;\"two\r\nlines\"\r\n"},
    };
    const QFileInfoList tables = QDir(folder()).entryInfoList({"Items*"}, QDir::Files);
    ASSERT_FALSE(tables.isEmpty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file("out.txt"));
        tabletext::exportTable(folder(), "Items", file("out.txt"), c.format, c.columns);
        EXPECT_EQ(fileBytes(file("out.txt")), c.expected);
        // takings are as private as the table they come from
        EXPECT_EQ(QFileInfo(file("out.txt")).permissions(), tables.first().permissions());
    }
}

// An export that meets a full disk leaves the old file whole and names the cause. The size
// limit stands in for the full disk: the write is cut short the same way.
TEST_F(TableTextTest, AFullDiskLeavesTheOldExportWhole)
{
    const QByteArray old(200, 'o');
    writeAll(file("out.txt"), old);
    try {
        const platform::FileSizeLimit limit(20);
        tabletext::exportTable(folder(), "Items", file("out.txt"), tabletext::Format{',', true, true}, {"Code", "Name"});
        ADD_FAILURE() << "written past the limit";
    } catch (const tabletext::TransferError& e) {
        EXPECT_EQ(e.message(), file("out.txt") + " cannot be written: File too large");
    }
    EXPECT_EQ(fileBytes(file("out.txt")), old);
}

TEST_F(TableTextTest, AnExportImportedBackLeavesTheTableUnchanged)
{
    const QStringList before = rows();
    const QStringList all{"Code", "Name", "Price", "Sold", "Notes"};
    for (const tabletext::Format& format : {tabletext::Format{',', true, true}, tabletext::Format{'\t', false, false}}) {
        tabletext::exportTable(folder(), "Items", file("out.txt"), format, all);
        writeAll(file("in.txt"), fileBytes(file("out.txt")));
        tabletext::ImportOptions o{format, all, ImportMode::OverwriteReplace, {}, {}, {}};
        const tabletext::ImportResult r = tabletext::importTable(folder(), "Items", file("in.txt"), o);
        EXPECT_EQ(r.added, 3);
        EXPECT_EQ(rows(), before);
    }
}

// A file with a header line of the table's own fields is read by those names, whatever the
// import list's order: an export in another order than the import's list (key not first), or
// leaving a column out (Price, as an export leaves out a secret), reads back into the same
// fields. A header that names something else is read in the list's order, as before; one
// without the key is refused.
TEST_F(TableTextTest, AHeaderOfTheTablesFieldsNamesTheColumnsRead)
{
    const QStringList list{"Code", "Name", "Price", "Sold", "Notes"};
    const tabletext::Format headers{',', true, false};
    import("\"Name\",\"Sold\",\"Code\"\r\nRye,2026-02-03,7\r\nOat,,8\r\n", ImportMode::OverwriteReplace, list, headers);
    EXPECT_EQ(rows(), (QStringList{"7|Rye||2026-02-03|", "8|Oat|||"}));
    // Append w. Update changes only what the file holds: the price stays
    import("Price,Code\r\n1.25,5\r\n", ImportMode::OverwriteReplace, {"Code", "Price"}, headers);
    import("NAME,CODE\r\nTwo,5\r\n", ImportMode::AppendUpdate, list, headers);
    EXPECT_EQ(rows(), QStringList{"5|Two|1.25||"});
    // "Overwrite/Replace" of a file without the price: a row back under its key keeps it
    import("Code,Name\r\n5,Three\r\n9,Nine\r\n", ImportMode::OverwriteReplace, list, headers);
    EXPECT_EQ(rows(), (QStringList{"5|Three|1.25||", "9|Nine|||"}));
    // not the table's names: the list's order
    import("C,N\r\n6,Six\r\n", ImportMode::OverwriteReplace, {"Code", "Name"}, headers);
    EXPECT_EQ(rows(), QStringList{"6|Six|||"});
    try {
        import("Name,Price\r\nRye,1\r\n", ImportMode::OverwriteReplace, list, headers);
        ADD_FAILURE() << "a file without the key was taken";
    } catch (const tabletext::TransferError& e) {
        EXPECT_EQ(e.message().toStdString(), "The file's header names no column \"Code\" of the key (Code).");
    }
    EXPECT_EQ(rows(), QStringList{"6|Six|||"}) << "nothing imported";
}

TEST_F(TableTextTest, ImportModesTreatExistingAndRepeatedKeys)
{
    const QStringList cols{"Code", "Name"};
    const struct {
        const char* name;
        ImportMode mode;
        QByteArray text;
        QStringList expected;
        int added, updated, skipped;
    } cases[] = {
        {"skip keeps the existing row", ImportMode::AppendSkip, "1,Rye\r\n4,Cake\r\n",
         {"1|Bread", "2|", "3|A \"b\", c", "4|Cake"}, 1, 0, 1},
        {"update overwrites the imported fields", ImportMode::AppendUpdate, "1,Rye\r\n",
         {"1|Rye", "2|", "3|A \"b\", c"}, 0, 1, 0},
        {"update: a key written differently is still the row's", ImportMode::AppendUpdate, "01,Rye\r\n1,Oat\r\n",
         {"1|Rye", "2|", "3|A \"b\", c"}, 0, 1, 1},
        {"overwrite empties first; a repeated key, written differently: the first line wins",
         ImportMode::OverwriteReplace, "5,One\r\n05,Two\r\n6\r\n", {"5|One", "6|"}, 2, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            platform::Table table(folder(), "Items");
            table.open();
            table.emptyTable();
        }
        add(1, "Bread", 2.5, QDate(2026, 12, 1), "fresh");
        add(2, QVariant(), 0.1, QVariant(), QVariant());
        add(3, "A \"b\", c", 1234.5678, QDate(2026, 1, 31), "two\r\nlines");
        const tabletext::ImportResult r = import(c.text, c.mode, cols);
        QStringList got;
        for (const QString& row : rows())
            got << row.section('|', 0, 1);
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(r.added, c.added);
        EXPECT_EQ(r.updated, c.updated);
        EXPECT_EQ(r.skipped, c.skipped);
    }
    platform::Table t(folder(), "Items");
    t.open();
    ASSERT_TRUE(t.findKey({5}));
    EXPECT_FALSE(t.isNull("DtModified"));   // stamped
}

TEST_F(TableTextTest, ABadLineChangesNothingAndIsNamed)
{
    const QStringList before = rows();
    const tabletext::Format plain{',', false, false}, quoted{',', false, true}, headers{',', true, false};
    const struct {
        const char* name;
        ImportMode mode;
        tabletext::Format format;
        QStringList columns;
        QByteArray text;
        QString message;
    } cases[] = {
        {"not a number", ImportMode::OverwriteReplace, plain, {"Code", "Name", "Price"}, "7,A,1\r\n8,B,abc\r\n",
         "Line 2, field \"Price\""},
        {"a duplicate key", ImportMode::AppendSkip, plain, {"Code", "Name", "Price"}, "7,Bread,1\r\n", "Line 1"},
        {"a text one character too long", ImportMode::AppendUpdate, plain, {"Code", "Name", "Price"},
         "1,Rye,1\r\n9,ElevenChars,1\r\n",
         "Line 2, field \"Name\": Table \"Items\", new row Code 9: \"ElevenChars\" is longer than the 10 characters"},
        {"an amount past its column", ImportMode::AppendUpdate, plain, {"Code", "Name", "Price"},
         "1,Rye,1\r\n9,Rye,12345678901234567.89\r\n",
         "Line 2, field \"Price\": Table \"Items\", new row Code 9: "},
        {"a memo's quotation mark never closed would swallow the lines after it", ImportMode::AppendSkip, plain,
         {"Code", "Name", "Notes"}, "7,A,x\r\n8,B,\"open\r\n9,C,y\r\n10,D,z\r\n", "Line 2: a quotation mark is not closed"},
        {"a short line would empty an existing row's other fields", ImportMode::AppendUpdate, plain,
         {"Code", "Name", "Price"}, "4,New,1\r\n1,Rye\r\n", "Line 2, field \"Price\""},
        {"an empty file would empty the table", ImportMode::OverwriteReplace, plain, {"Code", "Name"}, "",
         "The file holds no rows"},
        {"so would blank lines", ImportMode::OverwriteReplace, plain, {"Code", "Name"}, "\r\n\r\n", "The file holds no rows"},
        {"or a header alone", ImportMode::OverwriteReplace, headers, {"Code", "Name"}, "Code,Name\r\n",
         "The file holds no rows"},
        {"\"Text has quotes\" with a text out of quotes", ImportMode::AppendSkip, quoted, {"Code", "Name"},
         "7,\"A\"\r\n8,Bread\r\n", "Line 2, field \"Name\": the text is not in quotation marks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            import(c.text, c.mode, c.columns, c.format);
            ADD_FAILURE() << "imported";
        } catch (const tabletext::TransferError& e) {
            EXPECT_TRUE(e.message().startsWith(c.message)) << e.message().toStdString();
        }
        EXPECT_EQ(rows(), before);
    }
}

// "Text has quotes": a text field's quotation marks go. Without it they are part of the
// text, but for a value that needs them, as an export without quotes writes it. Files that
// are not UTF-8 are read as Latin-1.
TEST_F(TableTextTest, QuotesAndCodePagesAreReadAsTheFileMeansThem)
{
    const struct {
        const char* name;
        bool quotes;
        QByteArray text;
        QString stored;
    } cases[] = {
        {"quoted text", true, "4,\"Rye\"\r\n", "Rye"},
        {"quoted key and text, an empty text", true, "\"4\",\r\n", ""},
        {"quotation marks are text", false, "4,\"Rye\"\r\n", "\"Rye\""},
        {"but for a value that needs them", false, "4,\"A, \"\"b\"\"\"\r\n", "A, \"b\""},
        {"Latin-1", false, "4,Caf\xE9\r\n", "Caf\u00e9"},
        {"UTF-8 with a signature", false, "\xEF\xBB\xBF" "4,Caf\xC3\xA9\r\n", "Caf\u00e9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        import(c.text, ImportMode::AppendUpdate, {"Code", "Name"}, tabletext::Format{',', false, c.quotes});
        platform::Table t(folder(), "Items");
        t.open();
        ASSERT_TRUE(t.findKey({4}));
        EXPECT_EQ(t.value("Name").toString(), c.stored);
    }
}

TEST_F(TableTextTest, QuotedDelimitersStayInTheirColumnAndKeysOfMoreThanFourFieldsAreRefused)
{
    EXPECT_EQ(tabletext::parse("a,\"b,c\",,\"d\"\"e\"\r\nx", ','),
              (QList<QStringList>{{"a", "b,c", "", "d\"e"}, {"x"}}));
    import("4,\"A, B\",1\r\n", ImportMode::AppendSkip, {"Code", "Name", "Price"});
    EXPECT_EQ(rows().last(), "4|A, B|1||");

    platform::TableSchema wide;
    wide.indexes = {{"", {"A", "B", "C", "D", "E"}, platform::IndexOption::Primary, {}}};
    EXPECT_THROW(tabletext::keyFields(wide), tabletext::TransferError);
}

}  // namespace tabletexttest

// A date and time typed or imported in any of the forms read is judged on its digits: one in
// the hour the clocks skip (2:30 on the night New York goes to summer time) is the moment the
// table reads for it, 3:30 EDT (7:30 UTC), never text for the table to refuse; digits that are
// no date and time stay text.
TEST(FieldText, ADateTimeTheClocksSkipIsReadMovedOnByTheGapAndBadDigitsStayText)
{
    platform::testing::ScopedTimeZone newYork("EST5EDT,M3.2.0,M11.1.0");
    const platform::FieldDef field{"DtAdded", FieldType::DateTime};
    const QDateTime skipped(QDate(2026, 3, 8), QTime(7, 30), Qt::UTC);
    const struct {
        const char* text;
        QDateTime utc;   // invalid: kept as text
    } cases[] = {
        {"03/08/2026 2:30:00 AM", skipped},
        {"3/8/2026 2:30:00 am", skipped},
        {"2026-03-08T02:30:00", skipped},
        {"03/08/2026 1:30:00 AM", {{2026, 3, 8}, {6, 30}, Qt::UTC}},
        {"3/8/2026", {{2026, 3, 8}, {5, 0}, Qt::UTC}},
        {"13/08/2026 2:30:00 AM", {}},
        {"02/29/2026 2:30:00 AM", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QVariant v = fieldtext::valueFromText(field, QString::fromLatin1(c.text));
        if (c.utc.isValid()) {
            ASSERT_EQ(v.typeId(), QMetaType::QDateTime);
            EXPECT_EQ(v.toDateTime().toUTC(), c.utc);
        } else {
            EXPECT_EQ(v, QVariant(QString::fromLatin1(c.text)));
        }
    }
}

// A number typed or imported becomes the number its column keeps exactly, or stays the text
// typed for the table to refuse in words: never the nearest double of more digits than fit.
TEST(FieldText, ANumberIsTheValueTypedOrTheTextForTheTableToRefuse)
{
    const platform::FieldDef code{"PLUCode", platform::FieldType::Float};
    const platform::FieldDef price{"Price1", platform::FieldType::Currency};
    const struct {
        const platform::FieldDef& field;
        const char* typed;
        QVariant value;   // invalid: the text as typed
    } cases[] = {
        {code, "123456789012345678901", {}},
        {code, "9007199254740993", {}},
        {code, "9007199254740992", 9007199254740992.0},
        {code, "12.50", 12.5},
        {code, "1e5", {}},
        {price, "1.23456", {}},
        {price, "1.2345", 1.2345},
        {price, "1234567890123.45", {}},   // past a double's whole ten-thousandths: counted by the table
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QVariant v = fieldtext::valueFromText(c.field, QString::fromLatin1(c.typed));
        EXPECT_EQ(v, c.value.isValid() ? c.value : QVariant(QString::fromLatin1(c.typed)));
    }
}
