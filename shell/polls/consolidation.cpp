#include "shell/polls/consolidation.h"

#include "engine/ecrrpt.h"
#include "engine/pollnumbers.h"
#include "engine/progress.h"
#include "platform/table/bulk.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "platform/table/tablesession.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

using platform::Filter;
using platform::GroupedSum;

namespace consolidation {

namespace {

const QString kAllPolls = QStringLiteral("AllPolls");

bool isNumeric(FieldType t)
{
    return t == FieldType::Integer || t == FieldType::Word || t == FieldType::LargeInt || t == FieldType::Float ||
           t == FieldType::Currency;
}

bool isSerial(const platform::TableSchema& schema, const QString& field)
{
    const platform::FieldDef* f = schema.field(field);
    return f && f->type == FieldType::AutoInc;
}

bool listed(const QStringList& list, const QString& field)
{
    return list.contains(field, Qt::CaseInsensitive);
}

// The columns the sums group on: the report's keys that the table's primary index holds
// (or, without keys, that index's fields after the poll id). One result row per group is then
// one row per index key, so the rows written back never collide on the index; a key the
// index does not hold (a line's running number, a name) takes the latest poll's value
// instead of splitting a line into rows the table cannot keep apart.
QStringList groupsFor(const tEcrRpt& report, const platform::TableSchema& schema)
{
    const platform::IndexDef* primary = schema.index(QString());
    const QStringList indexed = primary ? primary->fields.mid(1) : QStringList();
    QStringList keys = report.KeyFields();
    if (keys.isEmpty())
        keys = indexed;
    // A row's own serial number (a record number the table counts) names no line of the
    // register: grouping on it would sum nothing.
    keys.removeIf([&schema](const QString& key) { return isSerial(schema, key); });
    QStringList groups;
    for (const QString& key : keys)
        if (listed(indexed, key))
            groups << key;
    return groups.isEmpty() ? keys : groups;
}

// The result's columns: the report's shown columns (with the keys), or, without such a
// list, every field after the poll id; keys group, summed or numeric columns add up.
QList<GroupedSum::Column> columnsFor(const tEcrRpt& report, const platform::TableSchema& schema)
{
    const QStringList groups = groupsFor(report, schema);
    QList<GroupedSum::Column> columns;
    // A serial number is the table's to give each row written.
    const auto add = [&](const platform::FieldDef& f, GroupedSum::Role role) {
        if (f.type == FieldType::AutoInc)
            return;
        for (const GroupedSum::Column& c : columns)
            if (c.field.compare(f.name, Qt::CaseInsensitive) == 0)
                return;
        columns << GroupedSum::Column{f.name, role};
    };
    for (const QString& key : groups)
        if (const platform::FieldDef* f = schema.field(key))
            add(*f, GroupedSum::Role::Group);
    for (const QString& key : report.KeyFields())
        if (const platform::FieldDef* f = schema.field(key))
            add(*f, GroupedSum::Role::Latest);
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

// What the consolidated poll's header says of the polls it sums: the first and the last
// poll date, and the machines: the range chosen, then the numbers of those whose polls were
// summed (or how many they are when the numbers do not fit the field).
struct Selection {
    QDateTime first, last;
    QString machines;
};

QString machineText(const Options& o, const QList<int>& polled)
{
    constexpr int kMachinesWidth = 32;   // Data3
    const QString range = o.firstMachine == o.lastMachine ? QString::number(o.firstMachine)
                                                          : QStringLiteral("%1 to %2").arg(o.firstMachine).arg(o.lastMachine);
    if (o.firstMachine == o.lastMachine)
        return range;
    QStringList numbers;
    for (int m : polled)
        numbers << QString::number(m);
    const QString listed = QStringLiteral("%1 (%2)").arg(range, numbers.join(QStringLiteral(", ")));
    if (listed.size() <= kMachinesWidth)
        return listed;
    return QStringLiteral("%1 (%2 machines)").arg(range).arg(polled.size());
}

Selection describe(platform::Table& allPolls, const QList<int>& polls, const Options& o)
{
    QVariantList ids;
    for (int id : polls)
        ids << id;
    Selection s;
    QList<int> machines;
    for (const QVariantList& row : platform::rowsByKey(allPolls, QStringLiteral("PollId"), ids,
                                                       {QStringLiteral("PollDate"), QStringLiteral("MachineNumber")})) {
        if (row.isEmpty())
            continue;
        const QDateTime date = row[0].toDateTime();
        if (date.isValid() && (!s.first.isValid() || date < s.first))
            s.first = date;
        if (date.isValid() && (!s.last.isValid() || date > s.last))
            s.last = date;
        if (!row[1].isNull() && !machines.contains(row[1].toInt()))
            machines << row[1].toInt();
    }
    std::sort(machines.begin(), machines.end());
    s.machines = machineText(o, machines);
    return s;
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

        const Selection summed = describe(allPolls, polls, o);
        platform::Transaction transaction = session->transaction();
        // The consolidated poll takes a number none of the report's rows holds.
        KeepPollNumbersAbove(allPolls, rows);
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
        set("FromDate", summed.first);
        set("ToDate", summed.last);
        set("Data3", summed.machines);
        set("Info1", int(polls.size()));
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
        report.DeriveConsolidatedRows(rows, pollId);
        transaction.commit();
        return pollId;
    } catch (const platform::TableError& e) {
        throw std::runtime_error(e.message().toStdString());
    }
}

}  // namespace consolidation
