// The Report Files archive of 100,000 polls and as many report rows, written and restored,
// against what cannot be avoided underneath: SQLite reading every row of both tables and
// libzip writing (or reading back) the same files.
#include "archive/tdmarchive.h"
#include "archive/zipfile.h"

#include "engine/folders.h"
#include "platform/desktop/scripteddialogs.h"
#include "platform/table/restructure.h"
#include "platform/table/table.h"
#include "platform/table/tablesession.h"
#include "platform/testing/benchsize.h"
#include "platform/testing/benchtimer.h"
#include "platform/testing/rawsqlite.h"
#include "platform/testing/scopedenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Both tables get this many rows, which is why the report line prints kRows twice.
const int kRows = platform::benchSize(100000, 2000);
const int kManyEntries = platform::benchSize(10000, 200);
const int kManyFiles = platform::benchSize(5000, 100);

// Tables as the program keeps them, written through the table layer in one transaction.
void fillTable(const QString& folder, const QString& name, const QStringList& texts)
{
    platform::TableSchema schema;
    schema.fields.push_back({QStringLiteral("Id"), platform::FieldType::Integer, 0, true});
    // The longest text written, "ReportName of row 100000", has 24 characters, so it fits the
    // width of 40.
    for (const QString& text : texts)
        schema.fields.push_back({text, platform::FieldType::String, 40, false});
    schema.indexes.push_back({QString(), {QStringLiteral("Id")}, platform::IndexOption::Primary, {}});
    platform::createOrRestructure(folder, name, schema);
    platform::Table table(folder, name);
    table.open();
    // Outside a transaction SQLite commits each insert on its own, which would make filling the
    // tables far slower. The rows count as kept once commit() has run after the loop.
    platform::Transaction transaction(table.session());
    for (int i = 1; i <= kRows; ++i) {
        table.append();
        table.setValue(QStringLiteral("Id"), i);
        for (const QString& text : texts)
            table.setValue(text, QStringLiteral("%1 of row %2").arg(text).arg(i));
        table.post();
    }
    transaction.commit();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Declared ahead of what uses it: locals go in reverse order, so the folder is deleted after
    // the environment setting and the dialogs are gone.
    QTemporaryDir home;
    platform::ScopedEnv env{"NORVAPOLL_HOME", home.path()};
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogService service{dialogs};
    const QString reports = reportPath(QStringLiteral("Polling"));
    // The same two files the program archives and restores here, so both sides of the comparison
    // handle the same bytes.
    const QStringList files{reports + QStringLiteral("/AllPolls.dat"), reports + QStringLiteral("/tEcrRptBench.dat")};
    fillTable(reports, QStringLiteral("AllPolls"), {QStringLiteral("ReportName"), QStringLiteral("MachineId")});
    fillTable(reports, QStringLiteral("tEcrRptBench"), {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});

    archive::TdmArchive dm;
    QString archivePath;
    // Each run overwrites archivePath, so the restore further down reads the archive of the latest
    // run.
    const double ours = platform::medianMillis(3, [&] {
        archivePath = dm.ArchiveItem(archive::ReportFiles).archivePath;
    });
    const QString rawZip = home.path() + QStringLiteral("/raw.zip");
    const double raw = platform::medianMillis(3, [&] {
        for (const QString& file : files)
            platform::rawReadEveryValue(file, QStringLiteral("rowid"));
        archive::ZipWriter writer(rawZip);
        for (const QString& file : files)
            writer.addFile(file, QFileInfo(file).fileName());
        writer.close();
    });
    std::printf("archive Report Files, %d polls and %d report rows: %.0f ms; SQLite read + libzip write %.0f ms: "
                "%.2fx (goal <= 2x)\n", kRows, kRows, ours, raw, ours / raw);

    // The answers are queued inside the timed block because each run uses up one file choice and
    // one Yes. Queued once outside, they would not last for the second run.
    const double oursRestore = platform::medianMillis(3, [&] {
        platform::FileDialogResult chosen;
        chosen.accepted = true;
        chosen.files = {archivePath};
        dialogs.answerFile(chosen);
        dialogs.answerMessage(platform::MessageButton::Yes);
        const archive::ArchiveResult result = dm.RestoreItem(archive::RestoreReports);
        // Two is AllPolls.dat plus tEcrRptBench.dat. Without this line a restore that gave up
        // early would just look fast.
        if (result.count != 2)
            std::printf("restore failed: %s\n", qPrintable(result.message));
    });
    const QString rawOut = home.path() + QStringLiteral("/raw");
    QDir().mkpath(rawOut);
    const double rawRestore = platform::medianMillis(3, [&] {
        // The reader is opened within the timed block, so reading the archive's directory counts
        // on this side as well.
        const archive::ZipReader reader(rawZip);
        for (const archive::ZipEntry& entry : reader.entries()) {
            reader.extract(entry, rawOut + u'/' + entry.storedName);
            platform::rawReadEveryValue(rawOut + u'/' + entry.storedName, QStringLiteral("rowid"));
        }
    });
    std::printf("restore Report Files: %.0f ms; libzip read + SQLite read %.0f ms: %.2fx (goal <= 2x)\n", oursRestore,
                rawRestore, oursRestore / rawRestore);

    // Many small entries into a folder of many files: each folder is to be read once, not
    // once for every entry.
    const QString data = dataPath(QStringLiteral("Polling"));
    // The unnamed QFile creates an empty file and closes it at the end of the statement. The names
    // differ from the notes', so the restore has none of these to replace.
    for (int i = 0; i < kManyFiles; ++i)
        QFile(data + QStringLiteral("/other%1.txt").arg(i)).open(QIODevice::WriteOnly);
    const QString notes = home.path() + QStringLiteral("/notes");
    QDir().mkpath(notes);
    const QString manyZip = home.path() + QStringLiteral("/Setup many.zip");
    {
        archive::ZipWriter writer(manyZip);
        for (int i = 0; i < kManyEntries; ++i) {
            const QString note = notes + QStringLiteral("/note%1.txt").arg(i);
            QFile file(note);
            file.open(QIODevice::WriteOnly);
            file.write("note");
            file.close();
            // Entries under "Data/" land in the data folder, the one just filled with the other
            // files.
            writer.addFile(note, QStringLiteral("Data/note%1.txt").arg(i));
        }
        writer.close();
    }
    // Timed once: a second run would find the notes already there and measure replacing them
    // instead of adding them.
    const double oursMany = platform::medianMillis(1, [&] {
        platform::FileDialogResult chosen;
        chosen.accepted = true;
        chosen.files = {manyZip};
        dialogs.answerFile(chosen);
        dialogs.answerMessage(platform::MessageButton::YesToAll);
        const archive::ArchiveResult result = dm.RestoreItem(archive::RestoreSetup);
        // Every note has its own name, so a complete restore counts exactly kManyEntries files.
        if (result.count != kManyEntries)
            std::printf("restore failed: %s\n", qPrintable(result.message));
    });
    const QString rawMany = home.path() + QStringLiteral("/rawmany");
    QDir().mkpath(rawMany);
    const double rawManyMs = platform::medianMillis(1, [&] {
        const archive::ZipReader reader(manyZip);
        // fileName() drops the "Data/" part, so no subfolder has to be made under rawmany.
        for (const archive::ZipEntry& entry : reader.entries())
            reader.extract(entry, rawMany + u'/' + QFileInfo(entry.storedName).fileName());
    });
    std::printf("restore %d entries into a folder of %d files: %.0f ms; libzip extract %.0f ms: %.2fx\n", kManyEntries,
                kManyFiles, oursMany, rawManyMs, oursMany / rawManyMs);
    // The ratios and failures are printed for a reader. The exit code is 0 whatever they say.
    return 0;
}
