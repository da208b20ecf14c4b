#include "engine/tabletext.h"

#include "platform/drive/filemodes.h"
#include "platform/drive/wholefile.h"
#include "platform/legacy/oledate.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "platform/table/tablesession.h"
#include "engine/fieldtext.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <utility>

using platform::FieldDef;
using platform::FieldType;

namespace tabletext {

namespace {

const QLatin1String kDate("yyyy-MM-dd"), kTime("HH:mm:ss");
const QString kDateTime = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString kTimeMs = QStringLiteral("HH:mm:ss.zzz"), kDateTimeMs = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");
const QString kLineEnd = QStringLiteral("\r\n");

bool isBinary(FieldType type)
{
    return type == FieldType::Bytes || type == FieldType::Blob;
}

// The fixed forms first, then what the screens accept; a text that is no value stays text
// for the table to refuse.
QVariant valueOf(const FieldDef& field, const QString& text)
{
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
        for (const QString& form : {QString(kTime), kTimeMs})
            if (const QTime t = QTime::fromString(text.trimmed(), form); t.isValid())
                return t;
        break;
    case FieldType::DateTime:
        for (const QString& form : {kDateTime, kDateTimeMs})
            if (const QDateTime t = platform::legacy::wallMomentFromText(text.trimmed(), form); t.isValid())
                return t;
        break;
    case FieldType::Float:
    case FieldType::Currency: {
        // the export writes a number past 15 digits, or a tiny one, with an exponent
        bool ok = false;
        if (const double d = text.trimmed().toDouble(&ok); ok)
            return d;
        break;
    }
    default: break;
    }
    return fieldtext::valueFromText(field, text);
}

QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TransferError(QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    // The old program wrote its files in the Windows code page: bytes that are not UTF-8
    // are read as Latin-1 rather than stored as replacement characters.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

struct Column {
    QString text;   // without its quotation marks, doubled ones made one
    QString raw;    // as the file holds it
    bool quoted = false;
};

using Line = QList<Column>;

// Walks the text's columns and lines: `endColumn(start, end, quoted)` at the end of each
// column (its raw text from `start` to `end`), `endLine()` after each line, and
// `quotedChar(c)` for each character of a quoted column's text, its quotation marks gone. A
// column that begins with a quotation mark runs to the matching one and may hold
// delimiters, line breaks and doubled quotation marks; returns the line whose quotation mark
// never closes, 0 when none.
template <class EndColumn, class EndLine, class QuotedChar>
int scanColumns(const QString& text, QChar delimiter, EndColumn endColumn, EndLine endLine, QuotedChar quotedChar)
{
    int lines = 0;
    qsizetype start = 0;        // where the current column begins
    bool quoted = false;        // inside quotation marks
    bool columnQuoted = false;  // the current column began with one
    bool lineStarted = false;
    const qsizetype n = text.size();
    const QChar* chars = text.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = chars[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && chars[i + 1] == QLatin1Char('"')) {
                    quotedChar(c);
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                quotedChar(c);
            }
            continue;
        }
        if (c == QLatin1Char('"') && i == start && !columnQuoted) {
            quoted = columnQuoted = true;
            lineStarted = true;
        } else if (c == delimiter) {
            endColumn(start, i, std::exchange(columnQuoted, false));
            start = i + 1;
            lineStarted = true;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            endColumn(start, i, std::exchange(columnQuoted, false));
            if (c == QLatin1Char('\r') && i + 1 < n && chars[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
            endLine();
            ++lines;
            lineStarted = false;
        } else {
            if (columnQuoted)
                quotedChar(c);   // after its closing quotation mark
            lineStarted = true;
        }
    }
    const int unclosed = quoted ? lines + 1 : 0;
    if (lineStarted) {
        endColumn(start, n, columnQuoted);
        endLine();
    }
    return unclosed;
}

// Hands `line` the columns of each line of the text in turn (scanColumns), in one list made
// again for each line: a file of thousands of lines is never held as columns at once. An
// unquoted column's text is its raw text, shared rather than built a character at a time.
// Returns the line whose quotation mark never closes, 0 when none.
template <class EachLine>
int forEachLine(const QString& text, QChar delimiter, EachLine line)
{
    Line columns;
    QString quotedText;
    return scanColumns(
        text, delimiter,
        [&](qsizetype start, qsizetype end, bool quoted) {
            Column column;
            column.raw = text.mid(start, end - start);
            column.quoted = quoted;
            column.text = quoted ? std::exchange(quotedText, QString()) : column.raw;
            columns << std::move(column);
        },
        [&] {
            line(std::as_const(columns));
            columns.resize(0);   // keeps its room for the next line
        },
        [&](QChar c) { quotedText += c; });
}

// What the import asks of the file as a whole before it touches a row: the line whose
// quotation mark never closes (0: none), and whether a line past the headers holds a row.
struct TextShape {
    int unclosedQuoteLine = 0;
    bool rows = false;
};

TextShape shapeOf(const QString& text, QChar delimiter, bool headers)
{
    TextShape shape;
    int lines = 0, columns = 0;
    bool firstEmpty = false;
    shape.unclosedQuoteLine = scanColumns(
        text, delimiter,
        [&](qsizetype start, qsizetype end, bool) {
            if (columns++ == 0)
                firstEmpty = end == start;
        },
        [&] {
            // an empty line: one column, nothing in it (isEmptyLine)
            if (++lines > (headers ? 1 : 0) && !(columns == 1 && firstEmpty))
                shape.rows = true;
            columns = 0;
        },
        [](QChar) {});
    return shape;
}

// The lines scanColumns finds, without making their columns.
int countLines(const QString& text, QChar delimiter)
{
    int lines = 0;
    scanColumns(text, delimiter, [](qsizetype, qsizetype, bool) {}, [&] { ++lines; }, [](QChar) {});
    return lines;
}

// A column's text for its field. With "Text has quotes" a text field's value stands in
// quotation marks, which go; an unquoted one would lose its first and last characters, so
// it is refused. Without it, quotation marks are part of the text, except around a value
// that needs them (a delimiter, a quotation mark or a line break in it), as exports write.
QString columnText(const FieldDef& field, const Column& column, const Format& format)
{
    if (!platform::isTextType(field.type) || !column.quoted)
        return column.text;
    if (format.quotes)
        return column.text;
    const bool needed = column.text.contains(format.delimiter) || column.text.contains(QLatin1Char('"'))
                     || column.text.contains(QLatin1Char('\r')) || column.text.contains(QLatin1Char('\n'));
    return needed ? column.text : column.raw;
}

}  // namespace

QString valueText(const FieldDef& field, const QVariant& value)
{
    if (value.isNull())
        return QString();
    switch (field.type) {
    case FieldType::Float:
    case FieldType::Currency: return platform::numberText(value.toDouble());
    case FieldType::Date: return value.toDate().toString(kDate);
    case FieldType::Time: return value.toTime().toString(kTime);
    case FieldType::DateTime: return value.toDateTime().toString(kDateTime);
    case FieldType::Boolean: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Bytes:
    case FieldType::Blob: return QString::number(value.toByteArray().size());
    default: return value.toString();
    }
}

namespace {

// A value as a table export writes it: its fixed text form, a time with thousandths of a
// second (a stamp) with them, so that the file reads back as the same moment; whole
// seconds keep the plain form.
QString exportText(const FieldDef& field, const QVariant& value)
{
    if (!value.isNull() && field.type == FieldType::Time && value.toTime().msec())
        return value.toTime().toString(kTimeMs);
    if (!value.isNull() && field.type == FieldType::DateTime && value.toDateTime().time().msec())
        return value.toDateTime().toString(kDateTimeMs);
    return valueText(field, value);
}

}  // namespace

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

QList<QStringList> parse(const QString& text, QChar delimiter)
{
    QList<QStringList> lines;
    forEachLine(text, delimiter, [&](const Line& line) {
        QStringList columns;
        for (const Column& c : line)
            columns << c.text;
        lines << columns;
    });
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
        platform::WholeFile file(path, platform::WholeFile::Temporary::Listed);   // in a folder the user chose
        const auto fail = [&] {
            throw TransferError(QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString()));
        };
        // Takings are for the shop's people: a new file gets the rights of the tables.
        if (!file.open(platform::WholeFile::Start::Empty, platform::kOwnerAndGroup))
            fail();
        const auto write = [&](const QStringList& line) {
            if (!file.write((line.join(format.delimiter) + kLineEnd).toUtf8()))
                fail();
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
                line << column(exportText(f, value), format.delimiter,
                               format.quotes && platform::isTextType(f.type) && !value.isNull());
            }
            write(line);
            if (step)
                step();
        }
        if (!file.commit())
            fail();
    } catch (const platform::TableError& e) {
        throw TransferError(e.message());
    }
}

QStringList keyFields(const platform::TableSchema& schema)
{
    const platform::IndexDef* primary = schema.index(QString());
    if (!primary)
        return {};
    if (primary->fields.size() > 4)
        throw TransferError(QStringLiteral("The key of this table has %1 fields; a table whose key has more than "
                                           "four fields cannot be imported.")
                                .arg(primary->fields.size()));
    return primary->fields;
}

int lineCount(const QString& path)
{
    return countLines(readText(path), QLatin1Char(','));
}

namespace {

bool isEmptyLine(const Line& line)
{
    return line.size() == 1 && line[0].raw.isEmpty();
}

// A key as the table compares it: converted to the field's type (so "01" is 1), text
// without regard to case.
QString keyText(const FieldDef& field, const QVariant& value)
{
    if (value.isNull())
        return QString();
    const QString text = valueText(field, value);
    return platform::isTextType(field.type) ? text.toCaseFolded() : text;
}

// What is wrong with the file as a whole, before any row is touched; empty when nothing.
QString fileFault(const TextShape& shape, const ImportOptions& options)
{
    if (shape.unclosedQuoteLine > 0)
        return QStringLiteral("Line %1: a quotation mark is not closed. Nothing was imported.")
            .arg(shape.unclosedQuoteLine);
    if (!shape.rows && options.mode == ImportMode::OverwriteReplace)
        return QStringLiteral("The file holds no rows; \"Overwrite/Replace\" would empty the table. Nothing was imported.");
    return QString();
}

// The file's column for each of `fields`, the import list. A header line whose every name is
// a field of the table names the columns (the file's own export lists the table's fields in
// the table's order, where the import list puts the key first, and leaves out secret
// columns): each listed field takes the column of its name, and one the header does not
// name (-1) is left as it is. Any other file, or none with a header, is read in the list's
// order.
QList<int> columnsOfFields(const QString& text, const Format& format, const QList<FieldDef>& fields,
                           const platform::TableSchema& schema, const QStringList& keys)
{
    QList<int> at;
    for (int i = 0; i < fields.size(); ++i)
        at << i;
    if (!format.headers)
        return at;
    // (the header's first line alone: a field's name holds no line break, and a header that
    // does is none of the table's names, read in the list's order)
    QStringList names;
    bool first = true;
    forEachLine(text.left(text.indexOf(QLatin1Char('\n'))), format.delimiter, [&](const Line& line) {
        if (std::exchange(first, false))
            for (const Column& column : line)
                names << column.text.trimmed();
    });
    if (names.isEmpty())
        return at;
    const bool namesFields = std::all_of(names.cbegin(), names.cend(), [&](const QString& name) {
        return std::any_of(schema.fields.cbegin(), schema.fields.cend(),
                           [&](const FieldDef& f) { return f.name.compare(name, Qt::CaseInsensitive) == 0; });
    });
    if (!namesFields)
        return at;
    for (int i = 0; i < fields.size(); ++i) {
        at[i] = -1;
        for (int c = 0; c < names.size() && at[i] < 0; ++c)
            if (names[c].compare(fields[i].name, Qt::CaseInsensitive) == 0)
                at[i] = c;
    }
    for (const QString& key : keys)
        if (!names.contains(key, Qt::CaseInsensitive))
            throw TransferError(QStringLiteral("The file's header names no column \"%1\" of the key (%2).")
                                    .arg(key, keys.join(", ")));
    return at;
}

}  // namespace

ImportResult importTable(const QString& folder, const QString& table, const QString& path,
                         const ImportOptions& options)
{
    const QString text = readText(path);
    if (const QString fault = fileFault(shapeOf(text, options.format.delimiter, options.format.headers), options);
        !fault.isEmpty())
        throw TransferError(fault);
    platform::Table t(options.session, folder, table);   // without a session it opens its own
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
    for (int k = 0; k < keys.size(); ++k)
        if (fields.size() <= k || fields[k].name.compare(keys[k], Qt::CaseInsensitive) != 0)
            throw TransferError(QStringLiteral("The file's first columns must be the key: %1.").arg(keys.join(", ")));
    const QList<int> at = columnsOfFields(text, options.format, fields, t.schema(), keys);
    const FieldDef* stamp = t.schema().field(QStringLiteral("DtModified"));

    ImportResult result;
    int lineNumber = 0;
    QString fieldName;
    platform::Transaction transaction = t.session().transactionOrJoin();
    try {
        // The fields the file holds no column of (an export leaves out secret codes) keep, for
        // a row "Overwrite/Replace" puts back under its key, what that row held: emptying the
        // table is no reason to lose what the file never carried.
        QHash<QString, QVariantList> kept;
        QList<int> absent;
        for (int i = 0; i < fields.size(); ++i)
            if (at[i] < 0 && !isBinary(fields[i].type))
                absent << i;
        if (options.mode == ImportMode::OverwriteReplace && !absent.isEmpty() && !keys.isEmpty()) {
            for (bool more = t.first(); more; more = t.next()) {
                QStringList keyTexts;
                for (int k = 0; k < keys.size(); ++k)
                    keyTexts << keyText(fields[k], t.value(keys[k]));
                QVariantList values;
                for (int i : absent)
                    values << t.value(fields[i].name);
                kept.insert(keyTexts.join(QChar(0)), values);
            }
        }
        if (options.mode == ImportMode::OverwriteReplace)
            t.emptyTable();
        QSet<QString> seen;   // keys met in this file: the first line wins
        forEachLine(text, options.format.delimiter, [&](const Line& line) {
            ++lineNumber;
            if (options.step)
                options.step();
            if ((options.format.headers && lineNumber == 1) || isEmptyLine(line))
                return;
            QStringList texts;
            for (int i = 0; i < fields.size(); ++i) {
                const FieldDef& f = fields[i];
                const Column column = line.value(at[i]);
                if (options.format.quotes && platform::isTextType(f.type) && !column.quoted && !column.text.isEmpty())
                    throw platform::TableError(platform::TableError::BadValue,
                                               QStringLiteral("the text is not in quotation marks (\"Text has quotes\")"),
                                               f.name);
                texts << columnText(f, column, options.format);
            }
            fieldName.clear();
            QVariantList keyValues;
            QStringList keyTexts;
            for (int k = 0; k < keys.size(); ++k) {
                keyValues << valueOf(fields[k], texts[k]);
                keyTexts << keyText(fields[k], keyValues.last());
            }
            const QString key = keyTexts.join(QChar(0));
            if (!keys.isEmpty() && seen.contains(key)) {
                ++result.skipped;
                return;
            }
            seen.insert(key);
            // After "Overwrite/Replace" emptied the table, what it holds are lines of this file,
            // whose keys `seen` holds (compared at least as broadly as the table compares): no
            // line needs the table searched.
            const bool exists = options.mode != ImportMode::OverwriteReplace && !keys.isEmpty()
                                && t.locate(keys, keyValues, platform::LocateOption::CaseInsensitive);
            if (exists && options.mode != ImportMode::AppendUpdate) {
                ++result.skipped;
                return;
            }
            const int wanted = at.isEmpty() ? 0 : *std::max_element(at.cbegin(), at.cend()) + 1;
            if (exists && line.size() < wanted) {
                const qsizetype first = std::find_if(at.cbegin(), at.cend(), [&](int c) { return c >= line.size(); }) - at.cbegin();
                throw platform::TableError(platform::TableError::BadValue,
                                           QStringLiteral("the line has %1 of %2 columns; it would empty the others")
                                               .arg(line.size())
                                               .arg(wanted),
                                           fields[first].name);
            }
            if (exists) {
                t.edit();
            } else {
                t.append();
                if (options.newRowDefaults)
                    options.newRowDefaults(t);
                if (const auto was = kept.constFind(key); was != kept.cend())
                    for (int j = 0; j < absent.size(); ++j)
                        t.setValue(fields[absent[j]].name, was->at(j));
            }
            for (int i = 0; i < fields.size(); ++i) {
                const FieldDef& f = fields[i];
                fieldName = f.name;
                if (isBinary(f.type) || at[i] < 0)
                    continue;   // the file holds only a byte count, or no column of it
                t.setValue(f.name, valueOf(f, texts[i]));   // refused, naming the field, when it does not fit
            }
            fieldName.clear();
            if (stamp)
                t.setValue(stamp->name, QDateTime::currentDateTime());
            if (options.checkRow)
                options.checkRow(t);
            t.post();
            ++(exists ? result.updated : result.added);
        });
        transaction.commit();
    } catch (const std::exception& e) {
        const platform::TableError* te = dynamic_cast<const platform::TableError*>(&e);
        const QString reason = te ? te->message() : QString::fromUtf8(e.what());
        const QString field = te && !te->field().isEmpty() ? te->field() : fieldName;
        if (t.state() == platform::Table::State::Edit || t.state() == platform::Table::State::Insert)
            t.cancel();
        transaction.rollback();
        throw TransferError(field.isEmpty()
                                ? QStringLiteral("Line %1: %2. Nothing was imported.").arg(lineNumber).arg(reason)
                                : QStringLiteral("Line %1, field \"%2\": %3. Nothing was imported.")
                                      .arg(lineNumber)
                                      .arg(field, reason));
    }
    return result;
}

}  // namespace tabletext
