#pragma once
// The one exception type of the table layer. Callers catch it at the end of an operation
// and show its text; `field()` names the column at fault so a screen can focus it, and
// `value()` holds the value refused (BadValue), so a caller keeping refused rows keeps it too.

#include <QString>
#include <QVariant>
#include <stdexcept>

namespace platform {

class TableError : public std::runtime_error {
public:
    enum Kind {
        BadName,          // a table name that would leave its folder
        BadDefinition,    // a schema that cannot be stored
        NotFound,         // table file, field or index missing
        NotOpen,          // operation on a closed table or outside edit mode
        KeyViolation,     // a unique index refused the row
        BadValue,         // a value that does not fit its field
        RequiredMissing,  // a required field left empty
        Damaged,          // the file is not readable as a table
        DiskFull,         // the disk (or the user's quota) has no room for the write
        ReadOnly,         // the file or its folder may not be written
        Database,         // anything else the database reported
    };

    TableError(Kind kind, const QString& message, const QString& field = {}, const QVariant& value = {})
        : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message), m_field(field), m_value(value)
    {
    }

    Kind kind() const { return m_kind; }
    QString message() const { return m_message; }
    QString field() const { return m_field; }
    QVariant value() const { return m_value; }

private:
    Kind m_kind;
    QString m_message;
    QString m_field;
    QVariant m_value;
};

}  // namespace platform
