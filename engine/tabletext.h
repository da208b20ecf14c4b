#pragma once
// Tables as delimited text files and back. One line per row (carriage return and line
// feed), an optional header line of column names, comma, semicolon or tab between columns.
// Text values are put in quotation marks when asked; any value holding the delimiter, a
// quotation mark or a line break is always quoted, its quotation marks doubled, and read
// back whole. Numbers, dates and times take one fixed form whatever the locale: "1234.5",
// "2026-12-13", "21:05:00", "2026-12-13 21:05:00", Booleans "True" and "False"; a table
// export writes a time holding thousandths of a second (a stamp) with them, "21:05:00.348".
//
// A file that is not UTF-8 is read as Latin-1 (the old program's exports). On import, with
// "Text has quotes" a text field's value must stand in quotation marks (or be empty);
// without it, quotation marks are part of the text except around a value that needs them.
//
// An import runs in one transaction: the first line that cannot be stored (not a number,
// a duplicate key, a text too long for its field, a line short of columns that would
// empty an existing row's others) leaves the table as it was before, the
// "Overwrite/Replace" emptying included, and the error names the line and the field. A
// quotation mark that never closes, or a file without rows in "Overwrite/Replace", is
// refused before anything is touched. A key repeated in the file, compared as the table
// compares keys ("01" is 1, letters without regard to case): the first line wins. A header
// line whose names are all fields of the table names the columns: each field of the import
// list takes the column of its name, whatever the order (an export lists the table's order
// and leaves out secret columns), and one the header does not name is left as it is, also
// by "Overwrite/Replace" for a row the file puts back under its key.

#include "platform/table/fielddef.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <stdexcept>

namespace platform {
class Table;
class TableSession;
}

namespace tabletext {

struct Format {
    QChar delimiter = QLatin1Char(',');
    bool headers = false;
    bool quotes = false;   // text values (and header names) in quotation marks
};

// A value's fixed text form; empty for a field without value. Memo fields are their text,
// binary fields their byte count.
QString valueText(const platform::FieldDef& field, const QVariant& value);
// One column of a line: quoted when `quote` or when the text needs it.
QString column(const QString& text, QChar delimiter, bool quote);
// The file's text split into lines of columns; quoted columns lose their quotation marks
// (doubled ones become one) and may hold delimiters and line breaks. A quotation mark that
// never closes runs to the end of the text (importTable refuses such a file).
QList<QStringList> parse(const QString& text, QChar delimiter);

class TransferError : public std::runtime_error {
public:
    explicit TransferError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Writes `columns` of every row of `folder`/`table`, in table order, to `path` (replaced).
// `step` (optional) is called once per row. Throws TransferError.
void exportTable(const QString& folder, const QString& table, const QString& path, const Format& format,
                 const QStringList& columns, const std::function<void()>& step = {});
// Rows in the table, for the caller's progress window.
int rowCount(const QString& folder, const QString& table);

enum class ImportMode { OverwriteReplace, AppendSkip, AppendUpdate };

struct ImportResult {
    int added = 0;
    int updated = 0;
    int skipped = 0;
};

struct ImportOptions {
    Format format;
    QStringList columns;        // the file's columns; the key fields come first
    ImportMode mode = ImportMode::OverwriteReplace;
    // Fills a new row before the line is stored (the programming file's defaults).
    std::function<void(platform::Table&)> newRowDefaults;
    // Runs before each row is posted; a platform::TableError it throws ends the import
    // (nothing imported) with its message.
    std::function<void(const platform::Table&)> checkRow;
    std::function<void()> step;   // once per line
    // The connection to import on, when the caller writes to the table on it too: the import
    // then joins the transaction open there (a table's default rows read from a shipped
    // file), which its owner ends. None: a connection of the import's own.
    std::shared_ptr<platform::TableSession> session;
};

// The key fields the import matches rows by: the primary index's fields. Throws
// TransferError when there are more than four.
QStringList keyFields(const platform::TableSchema& schema);
// Lines in `path` (for the caller's progress window); throws TransferError when unreadable.
int lineCount(const QString& path);
// Reads `path` into `folder`/`table`. Throws TransferError; the table is then unchanged.
ImportResult importTable(const QString& folder, const QString& table, const QString& path,
                         const ImportOptions& options);

}  // namespace tabletext
