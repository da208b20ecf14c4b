// A second program at the same table files, for the table layer's tests. Every mode works on
// the test table "Code Integer, Name String(16), Price Currency, primary index on Code".
//
//   norva_table_peer open <folder> <name> [full]    brings the table to its definition and prints
//                                                    "ok <repaired> <recovered> <lost>" or
//                                                    "failed <message>"
//   norva_table_peer append <folder> <name> <from> <count>
//                                                    appends rows <from>.. in commits of 100; "done"
//   norva_table_peer lock <folder> <name>            prints "locked", then holds an exclusive lock
//   norva_table_peer hold <folder> <name> <code>     appends row <code> in a transaction, prints
//                                                    "writing", commits on a line from its input
//                                                    (or rolls back when the input ends), "committed"
//   norva_table_peer steps <folder> <name> <from> <batches>
//                                                    appends rows <from>.. in <batches> commits of
//                                                    100, each as hold does; "done" after the last
//
// Each mode ends by itself after a minute at the latest (hold: when its input ends), so a failed
// test leaves nothing running.
#include "platform/table/restructure.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "platform/table/tablefiles.h"
#include "platform/table/tablesession.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int kLifetimeMs = 60000;

platform::TableSchema testSchema()
{
    using platform::FieldType;
    platform::TableSchema s;
    s.fields = {{QStringLiteral("Code"), FieldType::Integer}, {QStringLiteral("Name"), FieldType::String, 16},
                {QStringLiteral("Price"), FieldType::Currency}};
    s.indexes = {{QString(), {QStringLiteral("Code")}, platform::IndexOption::Primary, {}}};
    return s;
}

void say(const QString& line)
{
    std::printf("%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

int open(const QString& folder, const QString& name, bool full)
{
    const auto r = platform::createOrRestructure(folder, name, testSchema(),
                                                 full ? platform::OpeningCheck::Full : platform::OpeningCheck::Cheap);
    say(r.ok ? QStringLiteral("ok %1 %2 %3").arg(int(r.repaired)).arg(r.rowsRecovered).arg(r.rowsLost)
             : QStringLiteral("failed %1").arg(r.message));
    return r.ok ? 0 : 1;
}

// Row `code`, its values following from the code as the tests check them.
void appendRow(platform::Table& t, int code)
{
    t.append();
    t.setValue(QStringLiteral("Code"), code);
    t.setValue(QStringLiteral("Name"), QStringLiteral("Item %1").arg(code));
    t.setValue(QStringLiteral("Price"), code * 1.25);
    t.post();
}

int append(const QString& folder, const QString& name, int from, int count)
{
    platform::Table t(folder, name);
    t.open();
    for (int i = from; i < from + count;) {
        t.session().begin();
        for (const int end = std::min(i + 100, from + count); i < end; ++i)
            appendRow(t, i);
        t.session().commit();
    }
    say(QStringLiteral("done"));
    return 0;
}

// Waits for a line from the input; false when the input ended.
bool awaitLine()
{
    char line[16];
    return std::fgets(line, sizeof line, stdin) != nullptr;
}

int steps(const QString& folder, const QString& name, int from, int batches)
{
    platform::Table t(folder, name);
    t.open();
    for (int batch = 0; batch < batches; ++batch) {
        t.session().begin();
        for (int i = from + batch * 100; i < from + (batch + 1) * 100; ++i)
            appendRow(t, i);
        say(QStringLiteral("writing"));
        if (!awaitLine())
            return 1;
        t.session().commit();
        say(QStringLiteral("committed"));
    }
    say(QStringLiteral("done"));
    return 0;
}

int hold(const QString& folder, const QString& name, int code)
{
    platform::Table t(folder, name);
    t.open();
    t.session().begin();
    t.append();
    t.setValue(QStringLiteral("Code"), code);
    t.post();
    say(QStringLiteral("writing"));
    if (!awaitLine())
        return 1;
    t.session().commit();
    say(QStringLiteral("committed"));
    return 0;
}

int usage()
{
    std::fprintf(stderr, "usage: norva_table_peer open|append|steps|hold|lock <folder> <name> ...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 3)
        return usage();
    const QString mode = args.at(0), folder = args.at(1), name = args.at(2);
    try {
        if (mode == QLatin1String("open"))
            return open(folder, name, args.size() > 3 && args.at(3) == QLatin1String("full"));
        if (mode == QLatin1String("append") && args.size() == 5)
            return append(folder, name, args.at(3).toInt(), args.at(4).toInt());
        if (mode == QLatin1String("steps") && args.size() == 5)
            return steps(folder, name, args.at(3).toInt(), args.at(4).toInt());
        if (mode == QLatin1String("hold") && args.size() == 4)
            return hold(folder, name, args.at(3).toInt());
        if (mode == QLatin1String("lock")) {
            platform::TableSession session;
            session.openMain(platform::tablefiles::filePath(folder, name));
            session.exec(QStringLiteral("BEGIN EXCLUSIVE"));
            say(QStringLiteral("locked"));
            QTimer::singleShot(kLifetimeMs, &app, &QCoreApplication::quit);
            return app.exec();
        }
    } catch (const platform::TableError& e) {
        say(QStringLiteral("failed %1").arg(e.message()));
        return 1;
    }
    return usage();
}
