/*
 * Copies the wanted columns of one programming table into memory, so that names and times can be
 * looked up by number while report rows are stored. read() has to come before the lookups, which
 * until then answer as they do for an empty table. text() and TimeSpanText() put a printable text
 * in place of a missing or blank value.
 */
#include "registers/sam4s7000/reports/prglookup.h"

#include "engine/machinecontext.h"
#include "platform/table/table.h"

#include <QLocale>
#include <QTime>

namespace {

// A time as the system writes times; a stored text as it is.
QString timeText(const QVariant& value)
{
    if (value.typeId() == QMetaType::QTime)
        return QLocale().toString(value.toTime(), QLocale::ShortFormat);
    return value.toString().trimmed();
}

}  // namespace

Sam4sPrgLookup::Sam4sPrgLookup(const char* prgName, const char* className, QStringList fields, const char* keyField)
    : m_prgName(prgName), m_className(className), m_fields(std::move(fields)), m_keyField(keyField)
{
}

void Sam4sPrgLookup::read(const tMachineContext& source)
{
    if (m_read)
        return;
    // Set before the table is looked for, so a machine without the file is not asked again by
    // later calls.
    m_read = true;
    // A copy, since the caller's context is const and the flag is changed for this opening only.
    tMachineContext machine = source;
    machine.MayAddPrgRow = false;
    const std::unique_ptr<platform::Table> table =
        machine.OpenExistingPrgTable(QLatin1String(m_prgName), QLatin1String(m_className));
    if (!table)
        return;
    const QString key = QLatin1String(m_keyField);
    if (!table->hasField(key))
        return;
    // A wanted field the table lacks is left out here and later reads as an invalid value.
    QStringList fields;
    for (const QString& field : m_fields)
        if (table->hasField(field))
            fields << field;
    for (bool more = table->first(); more; more = table->next()) {
        QVariantMap row;
        for (const QString& field : fields)
            row.insert(field, table->value(field));
        // Of two rows with the same number the later one stays, as QHash::insert replaces the
        // value of an equal key.
        m_rows.insert(table->value(key).toLongLong(), row);
    }
}

QString Sam4sPrgLookup::text(qint64 number, const QString& field, const QString& fallback) const
{
    // Only the test for blank trims: a text that passes keeps its outer spaces.
    const QString value = this->value(number, field).toString();
    return value.trimmed().isEmpty() ? fallback : value;
}

QString TimeSpanText(const Sam4sPrgLookup& periods, qint64 number, const QString& separator)
{
    const QString start = timeText(periods.value(number, QStringLiteral("Start")));
    const QString end = timeText(periods.value(number, QStringLiteral("End")));
    // One time is enough: a stored Start of "08:00" without an End gives "08:00 - " with the
    // separator " - ".
    if (!periods.has(number) || (start.isEmpty() && end.isEmpty()))
        return QStringLiteral("Undefined");
    return start + separator + end;
}
