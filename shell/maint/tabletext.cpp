/*
 * Turns a table into delimited text and back. exportTable walks the rows, makes each value text
 * with valueText and lets column quote it; importTable reads the whole file, splits it with parse,
 * turns columns into values with valueOf and writes the rows in one session transaction. The two
 * directions must agree on date forms, quoting and empty columns, or an exported file no longer
 * imports. Table and file failures reach the caller as TransferError, with the table's own message
 * inside.
 */
#include "shell/maint/tabletext.h"

#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "platform/table/tablesession.h"
#include "shell/kit/fieldformat.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QSet>

using platform::FieldDef;
using platform::FieldType;

namespace tabletext {

namespace {

// Export and import share these forms, so a change here alters what older exported files mean.
// Seconds are the finest unit: a stored time of 13:05:07.250 is written as 13:05:07.
const QLatin1String kDate("yyyy-MM-dd"), kTime("HH:mm:ss"), kDateTime("yyyy-MM-dd HH:mm:ss");
const QString kLineEnd = QStringLiteral("\r\n");

bool isBinary(FieldType type)
{
    return type == FieldType::Bytes || type == FieldType::Blob;
}

// The fixed forms first, then what the screens accept; a text that is no value stays text
// for the table to refuse.
QVariant valueOf(const FieldDef& field, const QString& text)
{
    // An empty column means no value, the counterpart of valueText writing null as empty text. An
    // empty string in a table therefore comes back as null after an export and import.
    if (text.isEmpty())
        return QVariant();
    switch (field.type) {
    case FieldType::String:
    case FieldType::Memo: return text;
    case FieldType::Date:
        if (const QDate d = QDate::fromString(text.trimmed(), kDate); d.isValid())
            return d;
        break;
    case FieldType::Time:
        if (const QTime t = QTime::fromString(text.trimmed(), kTime); t.isValid())
            return t;
        break;
    case FieldType::DateTime:
        if (const QDateTime t = QDateTime::fromString(text.trimmed(), kDateTime); t.isValid())
            return t;
        break;
    default: break;
    }
    return kit::valueFromText(field, text);
}

QString readText(const QString& path)
{
    // Opened without text mode, so the line ends arrive as they are in the file; parse handles CR
    // LF, CR and LF itself.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TransferError(QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString()));
    return QString::fromUtf8(file.readAll());
}

}  // namespace

QString valueText(const FieldDef& field, const QVariant& value)
{
    if (value.isNull())
        return QString();
    switch (field.type) {
    case FieldType::Float:
    // Fifteen significant digits hide binary rounding noise: a stored 0.30000000000000004 is
    // written as 0.3.
    case FieldType::Currency: return QString::number(value.toDouble(), 'g', 15);
    case FieldType::Date: return value.toDate().toString(kDate);
    case FieldType::Time: return value.toTime().toString(kTime);
    case FieldType::DateTime: return value.toDateTime().toString(kDateTime);
    case FieldType::Boolean: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Bytes:
    case FieldType::Blob: return QString::number(value.toByteArray().size());
    default: return value.toString();
    }
}

// Quotes the text when asked to, or whenever it holds something parse would take for structure.
// Marks inside are doubled: 5" PIPE becomes "5"" PIPE".
QString column(const QString& text, QChar delimiter, bool quote)
{
    const bool needed = text.contains(delimiter) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\r'))
                     || text.contains(QLatin1Char('\n'));
    if (!quote && !needed)
        return text;
    QString escaped = text;
    escaped.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// Splits character by character, because a delimiter or line end inside quotation marks belongs to
// the value. A line holding a,"b,c" gives two columns, a and b,c. A blank line gives one empty
// column, which importTable passes over.
QList<QStringList> parse(const QString& text, QChar delimiter)
{
    QList<QStringList> lines;
    QStringList columns;
    QString current;
    bool quoted = false;     // inside quotation marks
    bool lineStarted = false;
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // A doubled mark inside quotes stands for one mark; the extra step of i keeps the
                // second from closing the column.
                if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                    current += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                current += c;
            }
            continue;
        }
        // A mark opens quotes only at the start of a column. In 5"x it is an ordinary character.
        if (c == QLatin1Char('"') && current.isEmpty()) {
            quoted = true;
            lineStarted = true;
        } else if (c == delimiter) {
            columns << current;
            current.clear();
            lineStarted = true;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CR LF counts as one line end; without this step each such pair would add a blank
            // line.
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            columns << current;
            lines << columns;
            columns.clear();
            current.clear();
            lineStarted = false;
        } else {
            current += c;
            lineStarted = true;
        }
    }
    // The last line may lack a line end. lineStarted catches one whose last column is empty, such
    // as "a," with its two columns, while a file ending in a line break gets no extra line.
    if (lineStarted || !current.isEmpty()) {
        columns << current;
        lines << columns;
    }
    return lines;
}

int rowCount(const QString& folder, const QString& table)
{
    try {
        platform::Table t(folder, table);
        t.open();
        return t.recordCount();
    } catch (const platform::TableError& e) {
        throw TransferError(e.message());
    }
}

void exportTable(const QString& folder, const QString& table, const QString& path, const Format& format,
                 const QStringList& columns, const std::function<void()>& step)
{
    try {
        platform::Table t(folder, table);
        t.open();
        QList<FieldDef> fields;
        for (const QString& name : columns)
            fields << t.fieldDef(name);
        // QSaveFile writes beside the target and replaces it only at commit, so an exception on
        // the way leaves an existing file at this path untouched.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw TransferError(QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString()));
        const auto write = [&](const QStringList& line) {
            file.write((line.join(format.delimiter) + kLineEnd).toUtf8());
        };
        if (format.headers) {
            QStringList line;
            for (const FieldDef& f : fields)
                line << column(f.name, format.delimiter, format.quotes);
            write(line);
        }
        for (bool more = t.first(); more; more = t.next()) {
            QStringList line;
            for (const FieldDef& f : fields) {
                const QVariant value = t.value(f.name);   // a field without value: an empty column
                // Null is never quoted on request, so with quotes on, an empty string shows as ""
                // and null as nothing between the delimiters.
                line << column(valueText(f, value), format.delimiter,
                               format.quotes && platform::isTextType(f.type) && !value.isNull());
            }
            write(line);
            if (step)
                step();
        }
        // The result of each write goes unchecked above because commit reports an earlier write
        // error too.
        if (!file.commit())
            throw TransferError(QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString()));
    } catch (const platform::TableError& e) {
        throw TransferError(e.message());
    }
}

QStringList keyFields(const platform::TableSchema& schema)
{
    const platform::IndexDef* primary = schema.index(QString());
    // Without a key, importTable neither looks for existing rows nor for repeated ones: each data
    // line is appended.
    if (!primary)
        return {};
    if (primary->fields.size() > 4)
        throw TransferError(QStringLiteral("The key of this table has %1 fields; a table whose key has more than "
                                           "four fields cannot be imported.")
                                .arg(primary->fields.size()));
    return primary->fields;
}

// Headers and blank lines count too, as importTable calls its step for them as well.
int lineCount(const QString& path)
{
    return int(parse(readText(path), QLatin1Char(',')).size());
}

ImportResult importTable(const QString& folder, const QString& table, const QString& path,
                         const ImportOptions& options)
{
    const QList<QStringList> lines = parse(readText(path), options.format.delimiter);
    platform::Table t(folder, table);
    QStringList keys;
    QList<FieldDef> fields;
    try {
        t.open();
        keys = keyFields(t.schema());
        for (const QString& name : options.columns)
            fields << t.fieldDef(name);
    } catch (const platform::TableError& e) {
        throw TransferError(e.message());
    }
    // Key values are taken from the line by position, so the chosen columns must begin with the
    // key fields in key order, in any letter case. Checked before the transaction begins, while
    // nothing has been changed.
    for (int k = 0; k < keys.size(); ++k)
        if (fields.size() <= k || fields[k].name.compare(keys[k], Qt::CaseInsensitive) != 0)
            throw TransferError(QStringLiteral("The file's first columns must be the key: %1.").arg(keys.join(", ")));
    const FieldDef* stamp = t.schema().field(QStringLiteral("DtModified"));

    ImportResult result;
    int lineNumber = 0;
    QString fieldName;
    t.session().begin();
    try {
        // Emptied inside the transaction, so the rollback below covers the removal of the old rows
        // too.
        if (options.mode == ImportMode::OverwriteReplace)
            t.emptyTable();
        QSet<QString> seen;   // keys met in this file: the first line wins
        for (const QStringList& line : lines) {
            ++lineNumber;
            if (options.step)
                options.step();
            if ((options.format.headers && lineNumber == 1) || (line.size() == 1 && line[0].isEmpty()))
                continue;
            fieldName.clear();
            QVariantList keyValues;
            QStringList keyText;
            for (int k = 0; k < keys.size(); ++k) {
                keyValues << valueOf(fields[k], line.value(k));
                keyText << line.value(k).toCaseFolded();
            }
            // The zero character between the parts keeps the keys 1, 23 and 12, 3 apart, which
            // plain joining would both make 123. Folding the case matches the case-insensitive
            // locate.
            if (!keys.isEmpty() && seen.contains(keyText.join(QChar(0)))) {
                ++result.skipped;
                continue;
            }
            seen.insert(keyText.join(QChar(0)));
            const bool exists = !keys.isEmpty() && t.locate(keys, keyValues, platform::LocateOption::CaseInsensitive);
            // Only AppendUpdate changes a row that is there; the other modes count the line as
            // skipped.
            if (exists && options.mode != ImportMode::AppendUpdate) {
                ++result.skipped;
                continue;
            }
            if (exists) {
                t.edit();
            } else {
                // Defaults go in before the file's columns. They last only in fields the file does
                // not supply, since an empty or absent column is written as null over them.
                t.append();
                if (options.newRowDefaults)
                    options.newRowDefaults(t);
            }
            for (int i = 0; i < fields.size(); ++i) {
                const FieldDef& f = fields[i];
                // Remembered for the error message, in case the exception names no field of its
                // own.
                fieldName = f.name;
                if (isBinary(f.type))
                    continue;   // the file holds only a byte count
                const QString text = line.value(i);
                if (f.type == FieldType::String && f.size > 0 && text.size() > f.size)
                    throw platform::TableError(platform::TableError::BadValue,
                                               QStringLiteral("the text is longer than %1 characters").arg(f.size),
                                               f.name);
                t.setValue(f.name, valueOf(f, text));
            }
            fieldName.clear();
            // Set after the file's columns, so a DtModified column in the file gives way to the
            // time of the import.
            if (stamp)
                t.setValue(stamp->name, QDateTime::currentDateTime());
            // Sees the complete row, stamp included, before it is stored; an exception from it
            // undoes the whole import.
            if (options.checkRow)
                options.checkRow(t);
            t.post();
            ++(exists ? result.updated : result.added);
        }
        t.session().commit();
    } catch (const std::exception& e) {
        // The field named by the table's error comes first, then the one being set. After the
        // columns are done fieldName is empty, so a failing post does not blame the last column.
        const platform::TableError* te = dynamic_cast<const platform::TableError*>(&e);
        const QString reason = te ? te->message() : QString::fromUtf8(e.what());
        const QString field = te && !te->field().isEmpty() ? te->field() : fieldName;
        // The open record is dropped before the transaction it belongs to is rolled back.
        if (t.state() == platform::Table::State::Edit || t.state() == platform::Table::State::Insert)
            t.cancel();
        t.session().rollback();
        throw TransferError(field.isEmpty()
                                ? QStringLiteral("Line %1: %2. Nothing was imported.").arg(lineNumber).arg(reason)
                                : QStringLiteral("Line %1, field \"%2\": %3. Nothing was imported.")
                                      .arg(lineNumber)
                                      .arg(field, reason));
    }
    return result;
}

}  // namespace tabletext
