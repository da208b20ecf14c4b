#include "shell/polls/consolidation.h"

#include "engine/ecrrpt.h"
#include "engine/progress.h"
#include "platform/table/bulk.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "platform/table/tablesession.h"

#include <memory>
#include <stdexcept>

using platform::Filter;
using platform::GroupedSum;

namespace consolidation {

namespace {

const QString kAllPolls = QStringLiteral("AllPolls");

bool isNumeric(FieldType t)
{
    return t == FieldType::Integer || t == FieldType::Word || t == FieldType::Float || t == FieldType::Currency;
}

bool listed(const QStringList& list, const QString& field)
{
    return list.contains(field, Qt::CaseInsensitive);
}

// The result's columns: the report's shown columns (with the keys), or, without such a
// list, every field after the poll id; keys group, summed or numeric columns add up.
QList<GroupedSum::Column> columnsFor(const tEcrRpt& report, const platform::TableSchema& schema)
{
    const platform::IndexDef* primary = schema.index(QString());
    QStringList groups = report.KeyFields();
    if (groups.isEmpty() && primary)
        groups = primary->fields.mid(1);
    QList<GroupedSum::Column> columns;
    const auto add = [&](const platform::FieldDef& f, GroupedSum::Role role) {
        for (const GroupedSum::Column& c : columns)
            if (c.field.compare(f.name, Qt::CaseInsensitive) == 0)
                return;
        columns << GroupedSum::Column{f.name, role};
    };
    for (const QString& key : groups)
        if (const platform::FieldDef* f = schema.field(key))
            add(*f, GroupedSum::Role::Group);
    const QStringList shown = report.DisplayFields();
    const QStringList sums = report.SumFields();
    if (!shown.isEmpty()) {
        for (const QString& name : shown)
            if (const platform::FieldDef* f = schema.field(name))
                add(*f, listed(sums, f->name) ? GroupedSum::Role::Sum : GroupedSum::Role::Latest);
        return columns;
    }
    for (size_t i = 1; i < schema.fields.size(); ++i) {
        const platform::FieldDef& f = schema.fields[i];
        if (f.type == FieldType::Boolean || f.type == FieldType::AutoInc)
            continue;
        add(f, isNumeric(f.type) || listed(sums, f.name) ? GroupedSum::Role::Sum : GroupedSum::Role::Latest);
    }
    return columns;
}

}  // namespace

QStringList pollTypes(quint32 optionMask)
{
    QStringList types{QStringLiteral("ALL")};
    if (optionMask & 0x400)
        types << QStringLiteral("X");
    if (optionMask & 0x800)
        types << QStringLiteral("Z");
    return types;
}

QStringList pollAreas(quint32 optionMask)
{
    QStringList areas{QStringLiteral("ALL")};
    for (int area = 1; area <= 5; ++area)
        if (optionMask & (1u << (area - 1)))
            areas << QStringLiteral("AREA %1").arg(area);
    return areas;
}

QList<int> selectPolls(const QString& reportFolder, const QString& reportClass, const Options& o)
{
    platform::Table allPolls(reportFolder, kAllPolls);
    allPolls.open();
    Filter filter = Filter::between(QStringLiteral("PollDate"), o.start, o.end)
                 && Filter::between(QStringLiteral("MachineNumber"), o.firstMachine, o.lastMachine)
                 && Filter::between(QStringLiteral("StoreNumber"), o.firstStore, o.lastStore)
                 && Filter::eq(QStringLiteral("EcrRptClass"), reportClass)
                 && (Filter::isNull(QStringLiteral("Info3")) || Filter::ne(QStringLiteral("Info3"), -1));
    if (!o.pollType.isEmpty() && o.pollType != QLatin1String("ALL"))
        filter = filter && Filter::eq(QStringLiteral("PollType"), o.pollType);
    if (o.area > 0)
        filter = filter && Filter::eq(QStringLiteral("PollArea"), o.area);
    allPolls.setFilter(filter);
    QList<int> ids;
    for (bool more = allPolls.first(); more; more = allPolls.next())
        ids << allPolls.value(QStringLiteral("PollId")).toInt();
    return ids;
}

int writeConsolidatedPoll(const QString& reportFolder, const tEcrRpt& report, const QString& machineId,
                          const Options& o, const QList<int>& polls, IProgress* progress)
{
    try {
        auto session = std::make_shared<platform::TableSession>();
        platform::Table allPolls(session, reportFolder, kAllPolls);
        platform::Table rows(session, reportFolder, report.GetTableName());
        allPolls.open();
        rows.open();

        GroupedSum spec;
        spec.setField = QStringLiteral("PollId");
        for (int id : polls)
            spec.setValues << id;
        spec.columns = columnsFor(report, rows.schema());
        QList<QVariantList> sums;
        {
            const std::unique_ptr<IProgress> query =
                progressService().progress(QStringLiteral("Query In Progress"), QStringLiteral("Query in Progress..."), 100);
            sums = platform::groupedSum(rows, spec);
            query->setPosition(100);
        }
        if (progress) {
            progress->setText(QStringLiteral("Creating Temporary Entry..."));
            progress->setPosition(0);
        }

        platform::Transaction transaction = session->transaction();
        allPolls.append();
        const auto set = [&allPolls](const char* field, const QVariant& value) {
            allPolls.setValue(QString::fromLatin1(field), value);
        };
        set("EcrClass", QStringLiteral("tMachine"));
        set("EcrRptClass", report.ClassName());
        set("ReportName", report.GetReportName());
        set("PollDate", o.start);
        set("EcrDate", o.end);
        set("MachineNumber", o.firstMachine);
        set("ZCounter", o.lastMachine);
        set("MachineId", machineId);
        set("DataType", QString::number(o.firstStore));
        set("StoreNumber", o.lastStore);
        set("Data1", o.pollType.isEmpty() ? QStringLiteral("ALL") : o.pollType);
        set("Data2", o.area > 0 ? QString::number(o.area) : QStringLiteral("ALL"));
        set("Info3", -1);
        allPolls.post();
        const int pollId = allPolls.value(QStringLiteral("PollId")).toInt();
        const QString pollField = rows.schema().fields.empty() ? QStringLiteral("PollId")
                                                               : rows.schema().fields.front().name;
        for (qsizetype r = 0; r < sums.size(); ++r) {
            rows.append();
            rows.setValue(pollField, pollId);
            for (int i = 0; i < spec.columns.size(); ++i)
                rows.setValue(spec.columns[i].field, sums[r].value(i));
            rows.post();
            if (progress)
                progress->setPosition(int((r + 1) * 100 / sums.size()));
        }
        transaction.commit();
        return pollId;
    } catch (const platform::TableError& e) {
        throw std::runtime_error(e.message().toStdString());
    }
}

}  // namespace consolidation
