#include "registers/sam4s7000/reports/prglookup.h"

#include "engine/machinecontext.h"
#include "platform/table/table.h"

Sam4sPrgLookup::Sam4sPrgLookup(const char* prgName, const char* className, QStringList fields, const char* keyField)
    : m_prgName(prgName), m_className(className), m_fields(std::move(fields)), m_keyField(keyField)
{
}

void Sam4sPrgLookup::read(const tMachineContext& source)
{
    if (m_read)
        return;
    m_read = true;
    tMachineContext machine = source;
    machine.MayAddPrgRow = false;
    const std::unique_ptr<platform::Table> table =
        machine.OpenExistingPrgTable(QLatin1String(m_prgName), QLatin1String(m_className));
    if (!table)
        return;
    const QString key = QLatin1String(m_keyField);
    if (!table->hasField(key))
        return;
    QStringList fields;
    for (const QString& field : m_fields)
        if (table->hasField(field))
            fields << field;
    for (bool more = table->first(); more; more = table->next()) {
        QVariantMap row;
        for (const QString& field : fields)
            row.insert(field, table->value(field));
        m_rows.insert(table->value(key).toLongLong(), row);
    }
}

QString Sam4sPrgLookup::text(qint64 number, const QString& field, const QString& fallback) const
{
    const QString value = this->value(number, field).toString();
    return value.trimmed().isEmpty() ? fallback : value;
}
