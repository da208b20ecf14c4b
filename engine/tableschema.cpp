#include "engine/tableschema.h"

#include "engine/logfiles.h"
#include "platform/desktop/dialogservice.h"
#include "platform/table/restructure.h"
#include <QDateTime>
#include "platform/table/table.h"

namespace {
QString& lastTableError()
{
    static QString message;
    return message;
}
}  // namespace

void AddFieldDef(int number, const QString& name, FieldType type, int size, bool required, FieldDefs& list)
{
    Q_UNUSED(number);
    list.push_back({name, type, size, required});
}

void AddIndexDef(int number, const QString& name, const QString& fields, IndexOptions options, IndexDefs& list)
{
    Q_UNUSED(number);
    // An unnamed primary index without fields asks for the rows in the order they were
    // added, which every table keeps anyway: nothing to add (a named one stays refused).
    if (name.isEmpty() && options.testFlag(IndexOption::Primary) && fields.trimmed().isEmpty())
        return;
    TSamIndexDef def;
    def.name = name;
    def.options = options;
    const QStringList columns = fields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& column : columns) {
        const QString bare = QString(column).remove(QLatin1Char('*')).trimmed();
        def.fields << bare;
        if (options.testFlag(IndexOption::Descending) && column.contains(QLatin1Char('*')))
            def.descFields << bare;
    }
    list.push_back(def);
}

platform::RestructureResult BringTableToDefinition(const QString& folder, FieldDefs fieldDefs, IndexDefs indexDefs,
                                                   const QString& tableName, OtherColumns other)
{
    platform::TableSchema schema;
    schema.fields = std::move(fieldDefs);
    schema.indexes = std::move(indexDefs);
    const platform::RestructureResult result =
        platform::createOrRestructure(folder, tableName, schema, platform::OpeningCheck::Cheap, other);
    lastTableError() = result.message;
    if (result.repaired || result.setAside) {
        // A repair may have lost rows, a file set aside holds all of another table's: the log
        // says which file still holds them.
        bool fresh = false;
        try {
            AppendLogLine(QStringLiteral("\\TableRepair.txt"),
                          QStringLiteral("%1 %2").arg(QDateTime::currentDateTime().toString(Qt::ISODate), result.message),
                          fresh);
        } catch (...) {
            // The repair itself succeeded; a log that cannot be written must not undo it.
        }
        // The user sees the table with fewer rows, or none: say which one and why.
        platform::showMessage(result.message);
    }
    return result;
}

bool CreateOrRestructureTable(const QString& folder, FieldDefs fieldDefs, IndexDefs indexDefs,
                              const QString& tableName, OtherColumns other)
{
    return BringTableToDefinition(folder, std::move(fieldDefs), std::move(indexDefs), tableName, other).ok;
}

QString LastTableError()
{
    return lastTableError();
}

bool TableHasField(const QString& fieldName, const platform::Table& table)
{
    return table.hasField(fieldName);
}
