#pragma once
// A programming file's rows by number, read once from the machine's table, for the reports
// whose rows carry the register's names (groups, employees, messages, time periods). A
// machine without the file, or without a row, gives nothing: each report then says what it
// falls back to.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class tMachineContext;

class Sam4sPrgLookup {
public:
    // `fields` of the file of display name `prgName` and class `className`, its rows keyed by
    // `keyField`.
    Sam4sPrgLookup(const char* prgName, const char* className, QStringList fields, const char* keyField = "Number");

    // Reads the machine's table on the first call; later calls keep what was read.
    void read(const tMachineContext& machine);
    bool has(qint64 number) const { return m_rows.contains(number); }
    // `field` of row `number`; invalid when the row or the field is missing.
    QVariant value(qint64 number, const QString& field) const { return m_rows.value(number).value(field); }
    // The text of `field` of row `number`, `fallback` when it is missing or blank.
    QString text(qint64 number, const QString& field, const QString& fallback) const;

private:
    const char* m_prgName;
    const char* m_className;
    QStringList m_fields;
    const char* m_keyField;
    QHash<qint64, QVariantMap> m_rows;
    bool m_read = false;
};

// Row `number` of a "Time Period" lookup (its Start and End) as "<start><separator><end>", the
// times as the system writes them; "Undefined" without the row or any time.
QString TimeSpanText(const Sam4sPrgLookup& periods, qint64 number, const QString& separator);
