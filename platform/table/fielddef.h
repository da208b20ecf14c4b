#pragma once
// Column and index descriptions of one table file. A value type: the classes that own a
// table build a fresh TableSchema whenever they open it, and the layer compares it with
// what the file holds to decide whether the file has to be restructured.

#include <QFlags>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace platform {

enum class FieldType {
    String, Integer, Word, Boolean, Float, Currency, Date, Time, DateTime,
    Bytes, AutoInc, Blob, Memo,
    LargeInt,   // a 64-bit integer (Integer holds 32 bits)
};

QString fieldTypeName(FieldType type);
std::optional<FieldType> fieldTypeFromName(const QString& name);
// Text-like columns are the only ones a case-insensitive index or compare applies to.
bool isTextType(FieldType type);

struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;            // length of a String column; 0 for the other types
    bool required = false;   // post() refuses an empty value
    bool operator==(const FieldDef&) const = default;
};

// What a value of `field` can be, in words a refusal shows ("a whole number from 0 to 65535",
// "a date such as 12/31/2026", "at most 30 characters"): a number, date or time with an
// example in the form the screens show and read; empty for a field that takes anything
// (memo, bytes).
QString takesInWords(const FieldDef& field);

// True when `text` is a number as the screens write one: digits with at most one point and a
// sign before them ("12.50", "-3", ".5"). A comma or an exponent is none: "12,50" could mean
// 12.50 or 1250, and "1e5" is no amount anyone types meaning 100000.
bool isPlainNumber(QStringView text);

// Why the plain number `text` (isPlainNumber) cannot be kept exactly in a column of `field`
// (Float or Currency), in words naming the field: more digits than a double reads back as
// typed (15 significant digits always do; "123456789012345678901" would come back as
// 1.2345678901234568e+20: the words say what is always kept, never the number the user did
// not type), or
// more decimals than a Currency keeps (4). Empty when it can, and for a column of another type.
QString inexactNumber(const FieldDef& field, QStringView text);

// A number as a box, a grid or an export shows it: the digits that read back as the value,
// never in exponent form. A whole number shows every digit (a code of 16 digits is no
// "1.23456789012346e+15"); another shows at most 15 significant digits, which is every value
// inexactNumber lets in and hides the last bit of a sum.
QString numberText(double value);

// The plain number `text` in ten-thousandths, as a Currency column keeps it, worked out from
// its digits (never through a double); nothing when it has more than 4 decimals or lies past
// 64 bits.
std::optional<qint64> currencyUnits(QStringView text);


enum class IndexOption {
    Primary = 0x1,
    Unique = 0x2,
    Descending = 0x4,
    CaseInsensitive = 0x8,
};
Q_DECLARE_FLAGS(IndexOptions, IndexOption)

struct IndexDef {
    QString name;            // empty: the primary index
    QStringList fields;
    IndexOptions options;
    QStringList descFields;  // with Descending: the descending columns; empty means all

    bool isPrimary() const { return name.isEmpty(); }
    bool isUnique() const { return isPrimary() || options.testFlag(IndexOption::Unique); }
    bool isCaseInsensitive() const { return options.testFlag(IndexOption::CaseInsensitive); }
    bool isDescending(const QString& field) const;
    bool operator==(const IndexDef&) const = default;
};

struct TableSchema {
    std::vector<FieldDef> fields;
    std::vector<IndexDef> indexes;

    int fieldIndex(const QString& name) const;               // -1 when absent; ignores case
    const FieldDef* field(const QString& name) const;         // nullptr when absent
    const IndexDef* index(const QString& name) const;         // "" finds the primary index
    // Throws TableError when names repeat, are empty or an index names a missing column.
    void validate() const;
    bool operator==(const TableSchema&) const = default;
};

}  // namespace platform

Q_DECLARE_OPERATORS_FOR_FLAGS(platform::IndexOptions)
