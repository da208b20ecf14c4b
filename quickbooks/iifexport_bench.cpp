// Writing the cash-sale IIF files of a year of daily PLU polls of ten registers (30 PLUs a
// poll, all mapped), against SQLite alone reading the same rows and writing a line of text
// each (goal: at most 3x). Five runs each, taken in turns; each side's best counts.
#include "quickbooks/qbcatalog.h"
#include "platform/testing/benchsize.h"
#include "quickbooks/qblistimport.h"
#include "quickbooks/qbmaptables.h"
#include "quickbooks/qbtables.h"
#include "quickbooks/qbwriters.h"

#include "engine/folders.h"
#include "engine/tableschema.h"
#include "platform/desktop/scripteddialogs.h"
#include "platform/table/table.h"
#include "platform/table/tablesession.h"
#include "platform/testing/benchtimer.h"
#include "platform/testing/scopedenv.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The first figure of each pair is the size the goal is stated for, the second a much smaller one.
const int kRegisters = platform::benchSize(10, 2);
const int kDays = platform::benchSize(365, 10);
const int kPlus = platform::benchSize(30, 5);
const int kRuns = platform::benchSize(5, 1);
const QString kReport = QStringLiteral("tEcrRptSam4s7000PLU");
const QString kProgram = QStringLiteral("tEcrPrgSam4s7000PLU");

constexpr FieldSpec kReportFields[] = {
    field::PcOnly("PollId", FieldType::Integer),  field::PcOnly("PLUCode", FieldType::Float),
    field::PcOnly("Level", FieldType::Integer),   field::PcOnly("Promo", FieldType::Float),
    field::PcOnly("Waste", FieldType::Float),     field::PcOnly("Amount", FieldType::Currency),
    field::PcOnly("Quantity", FieldType::Float),
};
// PollId leads the primary key, and a poll's rows are what both sides ask for.
constexpr IndexSpec kReportIndexes[] = {{"", "PollId;PLUCode;Level", IndexOption::Primary}};
constexpr RecordLayout kReportLayout{kReportFields, kReportIndexes};

QString machine(int r)
{
    return QStringLiteral("REG%1").arg(r);
}

// Builds one item list and one report table shared by the registers, then three map tables for
// each register. Poll ids run on from register to register: register r owns r * kDays + 1 to (r +
// 1) * kDays, so with 365 days REG1 has polls 366 to 730. writeOurs and writeRaw work out the ids
// by the same rule and must change along with it.
void makeTables()
{
    const QString module = qb::ensureModuleFolder();
    const QString reports = reportPath(QStringLiteral("Polling"));
    CreateOrRestructureTable(reports, kReportLayout.fieldDefs(), kReportLayout.indexDefs(), kReport);
    qb::QbListImport::createTables();
    auto session = std::make_shared<platform::TableSession>();
    platform::Table items(session, module, QStringLiteral("QBInvItems"));
    items.open();
    platform::Table report(session, reports, kReport);
    report.open();
    // Both tables use this session, so one transaction covers all inserts, 109,500 report rows at
    // full size. Without it SQLite would commit row by row, and the setup would take far longer.
    platform::Transaction transaction(*session);
    for (int p = 1; p <= kPlus; ++p) {
        items.append();
        // The map lines below name their items by this same text; the two must stay alike for a
        // PLU to find its income account.
        items.setValue(QStringLiteral("ItemName"), QStringLiteral("Item %1").arg(p));
        items.setValue(QStringLiteral("IncomeAcct"), QStringLiteral("Sales"));
        items.setValue(QStringLiteral("Taxable"), p % 2 == 0);
        items.post();
    }
    for (int poll = 1; poll <= kRegisters * kDays; ++poll)
        for (int p = 1; p <= kPlus; ++p) {
            report.append();
            report.setValue(QStringLiteral("PollId"), poll);
            report.setValue(QStringLiteral("PLUCode"), p);
            report.setValue(QStringLiteral("Level"), 1);
            report.setValue(QStringLiteral("Promo"), 0);
            // Every seventh PLU has waste, which costs an extra split line: with 30 PLUs that is
            // 7, 14, 21 and 28, so 34 splits a poll.
            report.setValue(QStringLiteral("Waste"), p % 7 == 0 ? 1 : 0);
            report.setValue(QStringLiteral("Amount"), 2.5 * p);
            // Quantities run from 1 to 5 and amounts are above 0, so every row gives a sales line
            // and no poll is refused for a negative total.
            report.setValue(QStringLiteral("Quantity"), p % 5 + 1);
            report.post();
        }
    // The rows must be committed before the timed runs, as writeRaw reads them through a
    // connection of its own.
    transaction.commit();
    for (int r = 0; r < kRegisters; ++r) {
        namespace M = qb::MapColumns;
        namespace L = qb::PluMapItemColumns;
        namespace S = qb::PluMapSettingsColumns;
        CreateOrRestructureTable(module, M::kLayout.fieldDefs(), M::kLayout.indexDefs(), qb::mapsTableName(machine(r), kProgram));
        CreateOrRestructureTable(module, L::kLayout.fieldDefs(), L::kLayout.indexDefs(), qb::mapItemsTableName(machine(r), kProgram));
        const qb::MapKind& kind = *qb::mapKind(qb::PluMap);
        CreateOrRestructureTable(module, S::kLayout.fieldDefs(), S::kLayout.indexDefs(),
                                 qb::mapSettingsTableName(machine(r), kProgram, kind));
        platform::Table maps(module, qb::mapsTableName(machine(r), kProgram));
        maps.open();
        maps.append();
        // The number 1 ties the map, its settings and its lines together across the three tables;
        // "Daily" is the name writeOurs asks for.
        maps.setValue(QStringLiteral("MapNum"), 1);
        maps.setValue(QStringLiteral("MapName"), QStringLiteral("Daily"));
        maps.post();
        platform::Table settings(module, qb::mapSettingsTableName(machine(r), kProgram, kind));
        settings.open();
        settings.append();
        settings.setValue(QStringLiteral("MapNum"), 1);
        settings.setValue(QStringLiteral("DepAcct"), QStringLiteral("Undeposited Funds"));
        settings.post();
        platform::Table lines(module, qb::mapItemsTableName(machine(r), kProgram));
        lines.open();
        for (int p = 1; p <= kPlus; ++p) {
            lines.append();
            lines.setValue(QStringLiteral("MapNum"), 1);
            lines.setValue(QStringLiteral("PLUCode"), p);
            lines.setValue(QStringLiteral("Description"), QStringLiteral("PLU %1").arg(p));
            lines.setValue(QStringLiteral("QBItem"), QStringLiteral("Item %1").arg(p));
            lines.post();
        }
    }
}

// Writes one file a register and stops at the first that cannot be committed. The writer is made
// once for each register and reused for all its days, so its setup is part of the measured time
// but is not repeated for every poll.
bool writeOurs(const QString& folder)
{
    for (int r = 0; r < kRegisters; ++r) {
        const qb::MapChoice map{qb::PluMap, machine(r), QStringLiteral("ER - 7000"), {}, QStringLiteral("Daily"), kProgram, {}};
        qb::IifFile file(folder + QStringLiteral("/%1.iif").arg(machine(r)));
        qb::MapWriter writer(map);
        for (int day = 0; day < kDays; ++day)
            file.append(writer.block({r * kDays + day + 1, QDateTime(QDate(2004, 1, 1).addDays(day), {})}));
        if (!file.commit(nullptr))
            return false;
    }
    return true;
}

// The yardstick: the same polls in the same order, also one file a register, but with no map, no
// item lookup and no totals, just a line of text for each row.
void writeRaw(const QString& folder)
{
    {
        // The inner block ends the life of the query and the connection object before
        // removeDatabase is called, since Qt warns about a connection still in use. Removing it
        // lets the next run add "raw" afresh.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(reportPath(QStringLiteral("Polling")) + QLatin1Char('/') + kReport + QStringLiteral(".dat"));
        db.open();
        QSqlQuery q(db);
        // Rows are read once from first to last, so Qt need not keep those already passed.
        q.setForwardOnly(true);
        // Prepared once and bound anew for each poll, so parsing the SQL does not weigh on the
        // yardstick.
        q.prepare(QStringLiteral("SELECT PLUCode, Quantity, Amount, Waste FROM data WHERE PollId = ? ORDER BY PLUCode"));
        for (int r = 0; r < kRegisters; ++r) {
            QFile out(folder + QStringLiteral("/raw%1.iif").arg(r));
            out.open(QIODevice::WriteOnly);
            for (int day = 0; day < kDays; ++day) {
                q.bindValue(0, r * kDays + day + 1);
                q.exec();
                QByteArray text;
                while (q.next())
                    text += QStringLiteral("SPL\t%1\tSales\t%2\tPLU Sales\t%3\r\n")
                                .arg(q.value(0).toString(), q.value(2).toString(), q.value(1).toString())
                                .toLatin1();
                out.write(text);
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    // Set before makeTables so that the tables are made under the temporary folder. That folder is
    // declared earlier and therefore removed only after the variable is restored.
    platform::ScopedEnv env{"NORVAPOLL_HOME", home.path()};
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogService service{dialogs};
    makeTables();
    bool ok = true;
    // writeOurs stands before "&& ok" so that it runs in every turn, even after a failure; the
    // other way round, later turns would be skipped and timed as almost nothing. Once false, ok
    // stays false.
    const auto [ours, raw] = platform::bestOfTurns(
        kRuns, [&] { ok = writeOurs(home.path()) && ok; }, [&] { writeRaw(home.path()); });
    // A missing file has size 0 too, so this also catches a run that reported success but left
    // nothing for the first register.
    if (!ok || QFile(home.filePath(QStringLiteral("REG0.iif"))).size() == 0) {
        std::printf("writing failed\n");
        return 1;
    }
    // The ratio is only printed, not enforced: 600 ms against 300 ms shows 2.00x, and a result
    // above 3x still ends with exit code 0.
    std::printf("IIF cash sales, %d registers x %d days x %d PLUs: %.0f ms; SQLite read and text %.0f ms: %.2fx (goal <= 3x)\n",
                kRegisters, kDays, kPlus, ours, raw, ours / raw);
    return 0;
}
