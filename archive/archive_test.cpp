/*
 * Checks archiving and restoring, from name forms, masks and overwrite answers up to whole runs on
 * real tables in a temporary program folder. ArchiveBed gives each of those runs its folder, a
 * clock that stands still and a queue of dialog answers. A typical test makes tables, archives
 * them, changes the folder, queues the file choice and then the reply to the question, restores,
 * and compares rows, files and messages. Helpers write zips with entries the archiver would not
 * produce. Interrupted runs happen in a forked child, and the parent examines what is left on
 * disk.
 */
#include "archive/archivecatalog.h"
#include "archive/archivesettings.h"
#include "archive/namemask.h"
#include "archive/overwritestate.h"
#include "archive/restorestaging.h"
#include "archive/tdmarchive.h"
#include "archive/zipfile.h"
#include "platform/table/swapjournal.h"

#include "engine/commmachine.h"
#include "engine/folders.h"
#include "engine/machine.h"
#include "platform/desktop/scripteddialogs.h"
#include "platform/table/restructure.h"
#include "platform/table/table.h"
#include "platform/testing/scopedenv.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

using namespace archive;
using platform::MessageButton;

namespace {

const platform::TableSchema kSchema{
    {{"Id", platform::FieldType::Integer, 0, true}, {"Name", platform::FieldType::String, 40, false}},
    {{"", {"Id"}, platform::IndexOption::Primary, {}}}};

// Rows are numbered from 1 and named after the table, so Store holds 1:Store1, 2:Store2 and so on.
// It is meant for a table without rows, since a second call would offer the same keys again. A
// failed ASSERT leaves this helper but not the calling test.
void makeTable(const QString& folder, const QString& name, int rows)
{
    ASSERT_TRUE(platform::createOrRestructure(folder, name, kSchema).ok) << name.toStdString();
    platform::Table t(folder, name);
    t.open();
    for (int i = 1; i <= rows; ++i) {
        t.append();
        t.setValue("Id", i);
        t.setValue("Name", name + QString::number(i));
        t.post();
    }
}

// Turns each row into one string such as "1:Store1", so two states of a table can be compared with
// a single equality. An empty table gives an empty list. The table is closed on return, which
// matters because a restore refuses a table that is still open.
QStringList rowsOf(const QString& folder, const QString& name)
{
    platform::Table t(folder, name);
    t.open();
    QStringList rows;
    for (bool ok = t.first(); ok; ok = t.next())
        rows << t.value("Id").toString() + u':' + t.value("Name").toString();
    return rows;
}

// Makes the parent folders first, so a test can name a file in a folder that does not exist yet.
// An existing file is cut to the new bytes.
void writeFile(const QString& path, const QByteArray& bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The names are sorted, so a comparison does not depend on the order of the entries in the
// archive. Expected lists must be in sorted order too.
QStringList storedNames(const QString& zipPath)
{
    QStringList names;
    for (const ZipEntry& e : ZipReader(zipPath).entries())
        names << e.storedName;
    names.sort();
    return names;
}

// The order of the members matters: env reads home's path, service is built on dialogs and dm on
// clock, so each must come after what it uses. Destruction runs the other way, and the folder goes
// last.
struct ArchiveBed : ::testing::Test {
    QTemporaryDir home;
    platform::ScopedEnv env{"NORVAPOLL_HOME", home.path()};
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogService service{dialogs};
    // The time stands still until a test advances it, so the archives of one test share the stamp
    // 12_31_2004 3_45_10_PM.
    platform::FakeWallClock clock{QDateTime(QDate(2004, 12, 31), QTime(15, 45, 10))};
    TdmArchive dm{clock};

    // Notices outlive a single test. Without this, the test that expects exactly one of them could
    // count one from before.
    ArchiveBed() { platform::swapjournal::takeNotices(); }   // what earlier tests left untold

    QString data() const { return dataPath("Polling"); }
    QString reports() const { return reportPath("Polling"); }
    QString archiveFolder(const char* type) const { return archiveFolderFor(type); }

    // Queues one choice in the file dialog, to be called before the RestoreItem that uses it.
    // Replies to questions are queued separately through answerMessage.
    void answerArchive(const QString& path)
    {
        platform::FileDialogResult chosen;
        chosen.accepted = true;
        chosen.files = {path};
        dialogs.answerFile(chosen);
    }
};

// Kept in alphabetical order, which still holds with ".dat" added because a dot sorts before
// letters (Machine.dat before MachinePrgs.dat). The sorted list from storedNames can therefore be
// compared with it directly.
const char* const kSetupTables[] = {"Calendar", "CalendarItems", "Class", "Machine", "MachinePrgs", "Schedule",
                                    "ScheduleItems", "Script", "ScriptItems", "Security", "Store"};

}  // namespace

// Month, day and hour have no leading zero, while minutes and seconds have two digits. The hour
// runs from 1 to 12, so seven minutes past midnight becomes 12_07_09_AM.
TEST(ArchiveNames, FixedFormOfDateAndTime)
{
    EXPECT_EQ(archiveFileName("/a", "Setup", QDateTime(QDate(2004, 12, 31), QTime(15, 45, 10))),
              "/a/Setup12_31_2004 3_45_10_PM.zip");
    EXPECT_EQ(archiveFileName("/a", "Log", QDateTime(QDate(2026, 1, 5), QTime(0, 7, 9))),
              "/a/Log1_5_2026 12_07_09_AM.zip");
}

// Wider archives pass for narrower types, not the other way round: an AllFiles name is accepted
// for Setup and AllProgram, an AllProgram name for PLU but not for AllFiles. Ledgrin refuses an
// AllFiles name, and so does the type Other.
TEST(ArchiveNames, CheckArchiveNameLooksAtTheFileNameOnly)
{
    struct Case { const char* type; const char* path; bool accepted; };
    const Case cases[] = {
        {"Setup", "/x/Setup12_31_2004 3_45_10_PM.zip", true},
        {"Setup", "/x/AllFiles1_1_2020 1_00_00_AM.zip", true},
        {"Setup", "/x/setup1.zip", false},                    // case counts
        {"Setup", "/AllFiles/Reports1.zip", false},           // a folder's name passes nothing
        {"Reports", "/x/Reports1.zip", true},
        {"AllProgram", "/x/AllFiles2.zip", true},
        {"AllFiles", "/x/AllProgram2.zip", false},
        {"PLU", "/x/AllProgram2.zip", true},
        {"PLU", "/x/PLU2.zip", true},
        {"Ledgrin", "/x/AllFiles2.zip", false},
        {"Ledgrin", "/x/Ledgrin2.zip", true},
        {"Other", "/x/AllFiles2.zip", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckArchiveName(c.type, c.path), c.accepted) << c.type << " " << c.path;
}

// Case does not count, and the mask must cover the whole name, so "*.rtm" refuses x.rtmx. A final
// ".*" after a star also takes a name without a dot, as History shows, but "Machine.*" does not
// reach MachinePrgs.dat.
TEST(ArchiveNames, MasksMatchAsTheOldSystemsDid)
{
    struct Case { const char* name; const char* mask; bool match; };
    const Case cases[] = {
        {"History.dat", "History*.*", true},     {"historyitems.dat", "History*.*", true},
        {"History", "History*.*", true},         {"AHistory.dat", "History*.*", false},
        {"1.tEcrRptX.dat", "*tEcrRpt*.*", true}, {"Machine.dat", "Machine.*", true},
        {"MachinePrgs.dat", "Machine.*", false}, {"x.rtm", "*.rtm", true},
        {"x.rtmx", "*.rtm", false},              {"a.b", "?.b", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchesMask(c.name, c.mask), c.match) << c.name << " " << c.mask;
}

TEST(ArchiveOverwrite, SequencesOfAnswers)
{
    // A step without an answer says that no question may be asked for that file, because an
    // earlier reply already decides it.
    struct Step { const char* name; std::optional<MessageButton> answer; bool confirmed; };
    struct Case { const char* what; std::vector<Step> steps; int skipped; bool anyReplaced; };
    // Skipped counts files, not tables: No on A.dat also refuses A.idx, which makes 2. In the
    // third case B.dat, C.dat and C.idx make 3, and anyReplaced is true because A.dat went through
    // first.
    const Case cases[] = {
        {"No on a table refuses its other files without asking",
         {{"/d/A.dat", MessageButton::No, false}, {"/d/A.idx", {}, false}, {"/d/B.dat", MessageButton::Yes, true},
          {"/d/B.idx", {}, true}},
         2, true},
        {"Yes to All ends the questions",
         {{"/d/A.dat", MessageButton::YesToAll, true}, {"/d/B.dat", {}, true}, {"/d/C.dat", {}, true}}, 0, true},
        {"No to All refuses everything after",
         {{"/d/A.dat", MessageButton::Yes, true}, {"/d/B.dat", MessageButton::NoToAll, false},
          {"/d/C.dat", {}, false}, {"/d/C.idx", {}, false}},
         3, true},
        {"A closed box counts as No", {{"/d/A.dat", MessageButton::Cancel, false}, {"/d/A.blb", {}, false}}, 2, false},
    };
    for (const Case& c : cases) {
        // A fresh state for each case, since the replies it remembers would otherwise carry over
        // into the next sequence.
        OverwriteState state;
        state.begin(false);
        for (const Step& step : c.steps) {
            bool asked = false;
            const bool confirmed = state.confirm(step.name, [&](const QString& question) {
                asked = true;
                EXPECT_TRUE(question.startsWith(step.name)) << c.what;
                // If a question comes where none was expected, None is returned and the check of
                // asked below reports the step.
                return step.answer.value_or(MessageButton::None);
            });
            EXPECT_EQ(asked, step.answer.has_value()) << c.what << " " << step.name;
            EXPECT_EQ(confirmed, step.confirmed) << c.what << " " << step.name;
        }
        EXPECT_EQ(state.skippedCount(), c.skipped) << c.what;
        EXPECT_EQ(state.anyReplaced(), c.anyReplaced) << c.what;
    }
}

TEST_F(ArchiveBed, SetupArchiveHoldsTheElevenSetupTablesAndNothingElse)
{
    for (const char* table : kSetupTables)
        makeTable(data(), table, 2);
    makeTable(data(), "PollEvents", 1);
    // From here on come files that must stay out although they lie in the same folder: a hidden
    // file, a journal beside a real table, and a lock file.
    writeFile(data() + "/.hidden.dat");
    writeFile(data() + "/Machine.dat-journal");
    writeFile(data() + "/dbisam.lck");
    writeFile(data() + "/Store.sub/Store.dat");   // a folder a mask matches

    const ArchiveResult result = dm.ArchiveItem(SetupFiles);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    const QString expectedPath = data() + "/Archive Data/Setup12_31_2004 3_45_10_PM.zip";
    EXPECT_EQ(result.archivePath, expectedPath);
    EXPECT_EQ(dialogs.messageTexts().last(), "11 files have been saved to " + expectedPath);
    QStringList expected;
    for (const char* table : kSetupTables)
        expected << QStringLiteral("Data/%1.dat").arg(table);
    // An exact comparison, so it catches a missing table as well as one too many, such as
    // PollEvents.
    EXPECT_EQ(storedNames(expectedPath), expected);
    // Hidden entries are listed too, so a work folder left beside the finished archive would fail
    // here.
    EXPECT_EQ(QDir(archiveFolder("Setup")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Setup12_31_2004 3_45_10_PM.zip"});
}

// Having nothing to do is a success with a message of its own. The folder must hold no zip and no
// hidden leftovers; a folder that was not created lists as empty and passes as well.
TEST_F(ArchiveBed, NothingToArchiveWritesNoFile)
{
    const ArchiveResult result = dm.ArchiveItem(LedgrinFiles);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{"There were no files to archive."});
    EXPECT_TRUE(QDir(archiveFolder("Ledgrin")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

// In the hour a DST change repeats the clock names an archive as it named one an hour before
// (as it does twice in one second): the older archive is kept, the new one numbered.
TEST_F(ArchiveBed, AnArchiveNamedAgainByTheClockKeepsTheOlderOne)
{
    makeTable(data(), "Store", 1);
    ASSERT_TRUE(dm.ArchiveItem(SetupFiles).ok);
    makeTable(data(), "Machine", 1);
    // The clock has not moved, so this archive asks for the same name as the first. The extra
    // Machine table makes the two distinguishable by content.
    const ArchiveResult again = dm.ArchiveItem(SetupFiles);
    ASSERT_TRUE(again.ok) << again.message.toStdString();
    const QString folder = archiveFolder("Setup");
    EXPECT_EQ(again.archivePath, folder + "/Setup12_31_2004 3_45_10_PM (2).zip");
    EXPECT_EQ(storedNames(folder + "/Setup12_31_2004 3_45_10_PM.zip"), QStringList{"Data/Store.dat"});
    EXPECT_EQ(storedNames(again.archivePath), (QStringList{"Data/Machine.dat", "Data/Store.dat"}));
    EXPECT_TRUE(CheckArchiveName("Setup", again.archivePath)) << "offered for a restore like the rest";

    // With nothing to archive, neither goes.
    QFile::remove(data() + "/Store.dat");
    // With both tables gone the third run finds no files. It must neither write an empty archive
    // over an older one nor remove one.
    QFile::remove(data() + "/Machine.dat");
    ASSERT_TRUE(dm.ArchiveItem(SetupFiles).ok);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{"Setup12_31_2004 3_45_10_PM (2).zip", "Setup12_31_2004 3_45_10_PM.zip"}));
}

// By default an archive goes to "Archive Data" under the folder its type belongs to, and PLU
// shares the data folder's. Saved settings send the types to one chosen folder. dm exists before
// the settings are saved, so the last check also shows that they are looked up when archiving.
TEST_F(ArchiveBed, ArchiveFolderFollowsTheSettings)
{
    EXPECT_EQ(archiveFolder("Reports"), reports() + "/Archive Data");
    EXPECT_EQ(archiveFolder("Ledgrin"), exeFolder() + "/Ledgrin/Archive Data");
    EXPECT_EQ(archiveFolder("PLU"), data() + "/Archive Data");
    ArchiveSettings settings{1, home.path() + "/custom"};
    settings.save();
    EXPECT_EQ(archiveFolder("Reports"), home.path() + "/custom");
    makeTable(data(), "Store", 1);
    EXPECT_TRUE(dm.ArchiveItem(SetupFiles).ok);
    EXPECT_TRUE(QFile::exists(home.path() + "/custom/Setup12_31_2004 3_45_10_PM.zip"));
}

TEST_F(ArchiveBed, EachTypeRestoresWhatItArchived)
{
    // Each case names one table as a witness for the whole type: its rows are recorded, altered
    // and expected back.
    struct Case { ArchiveItem type; int restoreItem; QString folder; const char* table; };
    makeTable(data(), "Machine", 3);
    makeTable(data(), "7.tEcrPrgSharp410PLU", 4);
    makeTable(reports(), "AllPolls", 5);
    makeTable(reports(), "tEcrRptSharp410Daily", 6);
    QDir().mkpath(exeFolder() + "/Ledgrin");
    makeTable(exeFolder() + "/Ledgrin", "QBAccounts", 2);
    writeFile(exeFolder() + "/Templates/Sharp410Daily.rtm", "template");
    const Case cases[] = {
        {SetupFiles, RestoreSetup, data(), "Machine"},
        {ReportFiles, RestoreReports, reports(), "AllPolls"},
        {AllProgramFiles, RestoreAllProgram, data(), "7.tEcrPrgSharp410PLU"},
        {AllFiles, RestoreAllFiles, reports(), "tEcrRptSharp410Daily"},
        {LedgrinFiles, RestoreLedgrin, exeFolder() + "/Ledgrin", "QBAccounts"},
    };
    for (const Case& c : cases) {
        const QStringList before = rowsOf(c.folder, c.table);
        // One second further on, each archive gets a name of its own, even where types share a
        // folder.
        clock.advanceMs(1000);
        const ArchiveResult archived = dm.ArchiveItem(c.type);
        ASSERT_TRUE(archived.ok) << archived.message.toStdString();
        {
            // The inner block closes the table again before the restore, which would refuse it if
            // it were open.
            platform::Table t(c.folder, c.table);
            t.open();
            t.first();
            t.remove();
        }
        // Makes sure the table really changed. Otherwise a restore that did nothing would pass the
        // comparison below.
        ASSERT_NE(rowsOf(c.folder, c.table), before);
        answerArchive(archived.archivePath);
        // An item that replaces first asks a single question for the whole restore, so Yes is
        // enough. The others ask table by table, and Yes to All settles them at the first
        // question.
        if (restoreItems()[c.restoreItem].replaceFirst)
            dialogs.answerMessage(MessageButton::Yes);
        else
            dialogs.answerMessage(MessageButton::YesToAll);
        const ArchiveResult restored = dm.RestoreItem(c.restoreItem);
        ASSERT_TRUE(restored.ok) << c.table << ": " << restored.message.toStdString();
        ASSERT_FALSE(dialogs.fileDialogs.isEmpty());
        EXPECT_EQ(QDir(dialogs.fileDialogs.last().folder), QFileInfo(archived.archivePath).dir())
            << "the open dialog starts where the archive was written";
        EXPECT_EQ(rowsOf(c.folder, c.table), before) << c.table;
        // An unused answer would mean that the file dialog or the question never came up.
        EXPECT_TRUE(dialogs.allAnswersUsed()) << c.table;
    }
    // The word "template" is 8 bytes long, so the template has come through the AllFiles restore
    // whole.
    EXPECT_EQ(QFile(exeFolder() + "/Templates/Sharp410Daily.rtm").size(), 8);
}

// Replacing first removes report tables by mask, not by what the archive contains, so tEcrRptLater
// goes although the archive knows nothing of it. A table with the same kind of name in the data
// folder is outside the reach of a report restore. The count is 1 because just AllPolls was
// archived.
TEST_F(ArchiveBed, ReplaceFirstRemovesTablesTheArchiveLacksOnlyInItsOwnFolder)
{
    makeTable(reports(), "AllPolls", 2);
    const ArchiveResult archived = dm.ArchiveItem(ReportFiles);
    ASSERT_TRUE(archived.ok);
    makeTable(reports(), "tEcrRptLater", 1);   // a report table newer than the archive
    makeTable(data(), "tEcrRptInData", 1);    // not the restore's folder
    answerArchive(archived.archivePath);
    dialogs.answerMessage(MessageButton::Yes);
    const ArchiveResult restored = dm.RestoreItem(RestoreReports);
    ASSERT_TRUE(restored.ok) << restored.message.toStdString();
    EXPECT_EQ(restored.count, 1);
    EXPECT_EQ(dialogs.messageTexts().last(), "1 files have been extracted to: " + reports());
    EXPECT_FALSE(QFile::exists(reports() + "/tEcrRptLater.dat"));
    EXPECT_TRUE(QFile::exists(data() + "/tEcrRptInData.dat"));
}

TEST_F(ArchiveBed, RefusedTablesAreCountedAndLeftAlone)
{
    makeTable(data(), "Machine", 2);
    makeTable(data(), "Store", 2);
    const ArchiveResult archived = dm.ArchiveItem(SetupFiles);
    {
        // The third row sets the table apart from its archived copy: 3 rows afterwards mean it was
        // left alone, 2 would mean it was replaced.
        platform::Table machine(data(), "Machine");
        machine.open();
        machine.append();
        machine.setValue("Id", 3);
        machine.post();
    }
    answerArchive(archived.archivePath);
    dialogs.answerMessage(MessageButton::NoToAll);
    const ArchiveResult restored = dm.RestoreItem(RestoreSetup);
    EXPECT_EQ(restored.count, 0);
    EXPECT_EQ(dialogs.messageTexts().last(), "You have chosen not to restore any of your archived files.");
    EXPECT_EQ(rowsOf(data(), "Machine").size(), 3);
}

// The folder is called AllFiles but the file Log1.zip, so only a check of the bare file name
// refuses it. The content is no zip, so opening it would lead to a different message from the one
// expected.
TEST_F(ArchiveBed, WrongArchiveNameChangesNothing)
{
    makeTable(reports(), "AllPolls", 2);
    writeFile(home.path() + "/AllFiles/Log1.zip", "not read");
    answerArchive(home.path() + "/AllFiles/Log1.zip");
    dialogs.answerMessage(MessageButton::Yes);
    dm.RestoreItem(RestoreReports);
    EXPECT_EQ(dialogs.messageTexts().last(),
              "File name does not conform to specified naming conventions.  Please select another file.");
    EXPECT_EQ(rowsOf(reports(), "AllPolls").size(), 2);
}

// A zip keeps its directory at the end, so cutting the file in half loses it. Replace-first must
// find that out before it removes a table; done in the other order, both report tables would be
// lost.
TEST_F(ArchiveBed, TruncatedArchiveUnderReplaceFirstLeavesEveryTable)
{
    makeTable(reports(), "AllPolls", 50);
    makeTable(reports(), "tEcrRptA", 50);
    const ArchiveResult archived = dm.ArchiveItem(ReportFiles);
    QFile zip(archived.archivePath);
    ASSERT_TRUE(zip.resize(zip.size() / 2));
    answerArchive(archived.archivePath);
    dialogs.answerMessage(MessageButton::Yes);
    EXPECT_FALSE(dm.RestoreItem(RestoreReports).ok);
    EXPECT_EQ(dialogs.messages.last().kind, platform::MessageKind::Error);
    EXPECT_EQ(rowsOf(reports(), "AllPolls").size(), 50);
    EXPECT_EQ(rowsOf(reports(), "tEcrRptA").size(), 50);
}

namespace {

// A zip written by hand, for entries our own archives never hold.
void writeHostileZip(const QString& path, const std::vector<std::pair<const char*, QByteArray>>& files,
                     const char* linkName = nullptr)
{
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, bytes] : files) {
        // libzip frees the copy with free() once the archive is written; an empty entry has none.
        void* copy = bytes.isEmpty() ? nullptr : std::malloc(size_t(bytes.size()));
        if (copy)
            std::memcpy(copy, bytes.constData(), size_t(bytes.size()));
        // The last argument tells libzip whether it owns the buffer: 1 for the malloc copy, 0
        // where there is none.
        zip_source_t* s = zip_source_buffer(z, copy, zip_uint64_t(bytes.size()), copy ? 1 : 0);
        const zip_int64_t index = zip_file_add(z, name, s, 0);
        ASSERT_GE(index, 0) << name;
        // Stored entries hold their bytes unpacked, so the data really present can be compared
        // with the size understateSize writes into the headers.
        zip_set_file_compression(z, index, ZIP_CM_STORE, 0);
    }
    if (linkName) {
        // The content of a link entry is its target, here 11 characters. It is a string literal,
        // so libzip must not free it.
        zip_source_t* s = zip_source_buffer(z, "/etc/passwd", 11, 0);
        const zip_int64_t index = zip_file_add(z, linkName, s, 0);
        // Zip keeps the Unix mode in the upper 16 bits of the external attributes. Octal 0120000
        // is the type of a symbolic link and 0777 its permissions.
        zip_file_set_external_attributes(z, index, 0, ZIP_OPSYS_UNIX, (0120777u) << 16);
    }
    // libzip writes the file at zip_close, so this is where a failure to write would show.
    ASSERT_EQ(zip_close(z), 0);
}

// Makes the stored entry `name` (of `size` bytes) declare `declared` bytes in both headers.
void understateSize(const QString& path, const QByteArray& name, quint32 size, quint32 declared)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    // Checks the old value before it writes, so a wrong offset fails the test instead of damaging
    // some other field. The ASSERT leaves just the lambda.
    const auto patch = [&](qsizetype at) {
        ASSERT_EQ(qFromLittleEndian<quint32>(bytes.constData() + at), size);
        qToLittleEndian<quint32>(declared, bytes.data() + at);
    };
    // The uncompressed size lies 22 bytes into a local header and 24 bytes into a central one,
    // little-endian. indexOf finds the first header of each kind, so the entry to change must be
    // the first in the archive.
    const qsizetype local = bytes.indexOf(QByteArray("PK\x03\x04", 4));
    patch(local + 22);
    const qsizetype central = bytes.indexOf(QByteArray("PK\x01\x02", 4));
    ASSERT_EQ(bytes.mid(central + 46, name.size()), name);
    patch(central + 24);
    // The length has not changed, so writing from the start covers the old content completely.
    f.seek(0);
    f.write(bytes);
}

// Gives the entry `name` the Unix mode `mode` (type and permission bits) as the archive holds it.
void setUnixMode(const QString& path, const char* name, quint32 mode)
{
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), 0, &error);
    ASSERT_NE(z, nullptr);
    // Looks the entry up by its exact name and stops if it is absent, since a negative index must
    // not reach the call below.
    const zip_int64_t index = zip_name_locate(z, name, 0);
    ASSERT_GE(index, 0) << name;
    ASSERT_EQ(zip_file_set_external_attributes(z, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, mode << 16), 0);
    ASSERT_EQ(zip_close(z), 0);
}

// Renames every entry `from` to `to` (same length) in the bytes, where libzip would refuse it.
void renameInPlace(const QString& path, const QByteArray& from, const QByteArray& to)
{
    // Equal length keeps the offsets recorded in the zip valid. The name stands in both the local
    // header and the central directory, and replace() changes both; the checksum covers the
    // contents, not the name.
    ASSERT_EQ(from.size(), to.size());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    bytes.replace(from, to);
    f.seek(0);
    f.write(bytes);
}

// A database file that is no table of ours: SQLite's header and a table of its own.
QByteArray foreignDatabase(const QString& folder)
{
    const QString path = folder + "/foreign.db";
    {
        // Qt wants every handle to a connection gone before removeDatabase, hence the inner block.
        // The bytes are read after close(), when the database is complete on disk.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "foreign");
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
        QSqlQuery(db).exec("CREATE TABLE people (name TEXT)");
        QSqlQuery(db).exec("INSERT INTO people VALUES ('x')");
        db.close();
    }
    QSqlDatabase::removeDatabase("foreign");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

}  // namespace

TEST_F(ArchiveBed, HostileArchivesWriteNothingOutsideAndChangeNoTable)
{
    makeTable(data(), "Store", 3);
    const QString parent = QFileInfo(data()).absolutePath();
    const QStringList parentBefore = QDir(parent).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    // The zips lie outside the program folder, so they cannot disturb the listing of the data
    // folder's parent that is compared below.
    QTemporaryDir elsewhere;
    const QString traversal = elsewhere.path() + "/Setup1.zip";
    // Three ways to point out of the folder: a relative path, an absolute one, and one with
    // backslashes. The restore keeps the last part of each name, so the files arrive as x.txt,
    // y.txt and z.txt in the data folder.
    writeHostileZip(traversal, {{"../x.txt", "a"}, {"/etc/y.txt", "b"}, {"a\\..\\..\\z.txt", "c"}});
    answerArchive(traversal);
    const ArchiveResult restored = dm.RestoreItem(RestoreSetup);
    ASSERT_TRUE(restored.ok) << restored.message.toStdString();
    EXPECT_TRUE(QFile::exists(data() + "/x.txt"));
    EXPECT_TRUE(QFile::exists(data() + "/y.txt"));
    EXPECT_TRUE(QFile::exists(data() + "/z.txt"));
    EXPECT_EQ(QDir(parent).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), parentBefore);

    const QString link = elsewhere.path() + "/Setup2.zip";
    // The ordinary entry for Store is there to show that one refused entry stops the whole
    // restore: Store must keep its 3 rows.
    writeHostileZip(link, {{"Store.dat", "junk"}}, "Machine.dat");
    answerArchive(link);
    dialogs.answerMessage(MessageButton::YesToAll);
    EXPECT_FALSE(dm.RestoreItem(RestoreSetup).ok);
    EXPECT_TRUE(dialogs.messageTexts().last().contains("Machine.dat")) << dialogs.messageTexts().last().toStdString();
    EXPECT_EQ(rowsOf(data(), "Store").size(), 3);
    EXPECT_FALSE(QFile::exists(data() + "/Machine.dat"));

    const QString bomb = elsewhere.path() + "/Setup3.zip";
    writeHostileZip(bomb, {{"Big.txt", QByteArray(4000, 'b')}});
    // The headers now promise 10 bytes while 4000 follow. The restore must fail and leave neither
    // a partial Big.txt nor its work folder.
    understateSize(bomb, "Big.txt", 4000, 10);
    answerArchive(bomb);
    EXPECT_FALSE(dm.RestoreItem(RestoreSetup).ok);
    EXPECT_FALSE(QFile::exists(data() + "/Big.txt"));
    EXPECT_FALSE(QFileInfo::exists(data() + "/.restore-work"));
}

TEST_F(ArchiveBed, DamagedOrOpenTablesAreRefusedByName)
{
    makeTable(data(), "Store", 3);
    const ArchiveResult archived = dm.ArchiveItem(SetupFiles);
    {
        // Holding the table open in this block makes the restore refuse it. After the block it is
        // closed, so the second refusal has to come from the damaged content.
        platform::Table open(data(), "Store");
        open.open();
        answerArchive(archived.archivePath);
        dialogs.answerMessage(MessageButton::YesToAll);
        EXPECT_FALSE(dm.RestoreItem(RestoreSetup).ok);
        EXPECT_TRUE(dialogs.messageTexts().last().contains("Store.dat"));
    }
    const QString damaged = home.path() + "/Setup9.zip";
    // The length is given because the header ends in a zero byte, which belongs to its 16 bytes.
    // What follows is filler and no database page.
    QByteArray notATable("SQLite format 3\0", 16);
    notATable.append(QByteArray(200, '\x7f'));
    writeHostileZip(damaged, {{"Data/Store.dat", notATable}});
    answerArchive(damaged);
    dialogs.answerMessage(MessageButton::YesToAll);
    EXPECT_FALSE(dm.RestoreItem(RestoreSetup).ok);
    EXPECT_TRUE(dialogs.messageTexts().last().contains("Store.dat"));
    EXPECT_EQ(rowsOf(data(), "Store").size(), 3);
}

TEST_F(ArchiveBed, RestoreCutShortIsRolledBackByTheNextOne)
{
    makeTable(data(), "Store", 3);
    makeTable(data(), "Machine", 2);
    // As a restore killed while swapping leaves it: Store moved aside and the new one in,
    // Machine not moved yet, New brand new.
    const QString work = data() + "/.restore-work";
    // The work folder's "old" part holds the originals that were moved aside, and the manifest
    // lists what the restore was about to change.
    QDir().mkpath(work + "/old");
    ASSERT_TRUE(QFile::rename(data() + "/Store.dat", work + "/old/Store.dat"));
    writeFile(data() + "/Store.dat", "new store");
    writeFile(data() + "/New.dat", "new");
    // "=" marks a file that existed before and "+" one that is new. Undoing puts Store back from
    // "old", leaves Machine because no copy of it was moved aside, and deletes New.dat.
    writeFile(work + "/manifest", "=Store.dat\n=Machine.dat\n+New.dat");

    RestoreStaging staging({data()});
    staging.recoverLeftovers();
    // One notice for the whole folder, not one per file.
    EXPECT_EQ(platform::swapjournal::takeNotices().size(), 1);
    EXPECT_EQ(rowsOf(data(), "Store").size(), 3);
    EXPECT_EQ(rowsOf(data(), "Machine").size(), 2);
    EXPECT_FALSE(QFile::exists(data() + "/New.dat"));
    EXPECT_FALSE(QFileInfo::exists(work));
}

TEST_F(ArchiveBed, ArchiveKilledMidwayLosesNothingAndIsClearedNextTime)
{
    for (const char* table : kSetupTables)
        makeTable(data(), table, 20);
    // Uses the progress callback as the place to die. SIGKILL cannot be caught, so no destructor
    // or cleanup code runs in the child.
    struct KillAtSecond : ArchiveMeters {
        void item(int done, int) override
        {
            if (done == 2)
                ::kill(::getpid(), SIGKILL);
        }
        void total(int, int) override {}
    } killer;
    // The child works on the same folder on disk but on its own copy of memory. It ends with
    // _exit, because a normal exit would run the test program's teardown there as well.
    const pid_t child = fork();
    if (child == 0) {
        dm.ArchiveItem(SetupFiles, &killer);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // If the child ended by itself, the kill point was not reached and the checks below would
    // prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status));
    for (const char* table : kSetupTables)
        EXPECT_EQ(rowsOf(data(), table).size(), 20) << table;
    const QDir folder(archiveFolder("Setup"));
    // What is left is a hidden work folder and no zip under a final name, so nobody could take a
    // half-written archive for a finished one.
    EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{".archive-work"});

    EXPECT_TRUE(dm.ArchiveItem(SetupFiles).ok);
    // The next run clears the work folder and takes the plain name without " (2)", since the
    // killed run never claimed it.
    EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Setup12_31_2004 3_45_10_PM.zip"});
}

// Ids are the digits before the first dot and are sorted as text, so "12" comes before "7". Id 7
// has two files but is listed once, and 3 is missing because its only file is a saved copy. Id 5
// belongs to a Dept table, so it shows up where all programs are asked for and not in the PLU
// lists.
TEST_F(ArchiveBed, ProgramIdListsAreSortedUniqueAndSkipSavedCopies)
{
    writeFile(data() + "/7.tEcrPrgSharp410PLU.dat");
    writeFile(data() + "/7.tEcrPrgSharp410UPC.dat");
    writeFile(data() + "/12.tEcrPrgSharp410PLU.dat");
    writeFile(data() + "/3.tEcrPrgSharp410PLU.dat_Sav.dat");
    writeFile(data() + "/PLUNotes.txt");
    writeFile(data() + "/5.tEcrPrgSharp410Dept.dat");
    EXPECT_EQ(pluProgramIds(data()), (QStringList{"12", "7"}));

    const ArchiveResult archived = dm.ArchiveItem(AllProgramFiles);
    ASSERT_TRUE(archived.ok);
    EXPECT_EQ(archiveProgramIds(archived.archivePath, false), (QStringList{"12", "5", "7"}));
    EXPECT_EQ(archiveProgramIds(archived.archivePath, true), (QStringList{"12", "7"}));
}

TEST_F(ArchiveBed, AnythingButOurTableInATablesPlaceIsRefusedAndTheGoodTableStays)
{
    makeTable(data(), "Store", 3);
    QByteArray random(4096, '\0');
    // A fixed formula instead of a random source, so each run sees the same bytes. They begin 13,
    // 151, which is not how a SQLite file starts.
    for (int i = 0; i < random.size(); ++i)
        random[i] = char((i * 7919 + 13) % 251);
    QByteArray headerOnly("SQLite format 3\0", 16);
    headerOnly.append(QByteArray(200, '\x7f'));
    struct Case { const char* what; QByteArray bytes; };
    const Case cases[] = {
        {"random bytes", random},
        {"an empty file", QByteArray()},
        {"a database header and garbage", headerOnly},
        {"a database that is no table of ours", foreignDatabase(home.path())},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString zip = home.path() + QStringLiteral("/Setup%1.zip").arg(++n);
        // Notes.txt is a harmless entry beside the bad one. It must stay out too, because a
        // restore takes effect as a whole or not at all.
        writeHostileZip(zip, {{"Data/Store.dat", c.bytes}, {"Data/Notes.txt", "kept out"}});
        answerArchive(zip);
        dialogs.answerMessage(MessageButton::YesToAll);
        const ArchiveResult restored = dm.RestoreItem(RestoreSetup);
        EXPECT_FALSE(restored.ok) << c.what;
        EXPECT_EQ(dialogs.messages.last().kind, platform::MessageKind::Error) << c.what;
        EXPECT_TRUE(dialogs.messageTexts().last().contains("Store.dat")) << c.what;
        EXPECT_EQ(rowsOf(data(), "Store").size(), 3) << c.what;
        EXPECT_FALSE(QFile::exists(data() + "/Notes.txt")) << c.what;
        // Besides the message, each case must leave the folder as it was, or the next one would
        // start from leftovers.
        EXPECT_FALSE(QFileInfo::exists(data() + "/.restore-work")) << c.what;
        // The table, and the readme the data folder was made with.
        EXPECT_EQ(QDir(data()).entryList(QDir::Files), (QStringList{"Data_Readme.rtf", "Store.dat"})) << c.what;
    }
}

TEST_F(ArchiveBed, RestoreCutShortMidSwapIsUndoneAtTheNextStartAndSaidOnce)
{
    makeTable(data(), "Machine", 2);
    makeTable(data(), "Store", 3);
    const ArchiveResult archived = dm.ArchiveItem(SetupFiles);
    ASSERT_TRUE(archived.ok);
    // The archive lacks row 9, so finding it after the undo proves that the earlier tables came
    // back and not the archived ones.
    for (const char* table : {"Machine", "Store"}) {   // a row entered after the archive was made
        platform::Table t(data(), table);
        t.open();
        t.append();
        t.setValue("Id", 9);
        t.post();
    }
    const QStringList machineBefore = rowsOf(data(), "Machine");
    const QStringList storeBefore = rowsOf(data(), "Store");

    // Killed after the third move: one table replaced, the other moved aside and not yet back.
    int moves = 0;
    // The observer runs in the child after each move of a file. Two moves replace the first table,
    // and the third takes the second table away.
    dm.setMoveObserver([&moves] {
        if (++moves == 3)
            ::kill(::getpid(), SIGKILL);
    });
    // Both answers are queued before the fork, so the child inherits them in its copy of the
    // dialogs.
    answerArchive(archived.archivePath);
    dialogs.answerMessage(MessageButton::YesToAll);
    const pid_t child = fork();
    if (child == 0) {
        dm.RestoreItem(RestoreSetup);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    // The table and the readme the data folder was made with: nothing else yet.
    ASSERT_EQ(QDir(data()).entryList(QDir::Files).size(), 2) << "the kill came mid-swap";

    // Drops earlier messages, so the one counted below can come only from settling the restore.
    dialogs.messages.clear();
    // The text is both shown in a dialog and returned, and the two must agree. The second call
    // below finds nothing left to undo, so it returns an empty text and shows nothing.
    const QString told = settleCutShortRestores();   // as the program start does
    EXPECT_TRUE(told.contains("put back")) << told.toStdString();
    EXPECT_TRUE(told.contains(data())) << told.toStdString();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messageTexts().first(), told);
    EXPECT_EQ(rowsOf(data(), "Machine"), machineBefore);
    EXPECT_EQ(rowsOf(data(), "Store"), storeBefore);
    EXPECT_FALSE(QFileInfo::exists(data() + "/.restore-work"));
    EXPECT_TRUE(settleCutShortRestores().isEmpty());   // a mode switch later says nothing more
    EXPECT_EQ(dialogs.messages.size(), 1);
}

// A restore killed while it unpacked has moved nothing, but left copies of the archive's
// files (user passwords among them) in the data folder's work folder: the next start clears
// them without a word, and the tables are as they were. A restore running at that moment (a
// mode switch during it) keeps what it staged.
TEST_F(ArchiveBed, RestoreKilledWhileUnpackingLeavesNoCopiesPastTheNextStart)
{
    for (const char* table : kSetupTables)
        makeTable(data(), table, 20);
    const ArchiveResult archived = dm.ArchiveItem(SetupFiles);
    ASSERT_TRUE(archived.ok);
    {
        platform::Table machines(data(), "Machine");   // changed since: the restore would replace it
        machines.open();
        machines.append();
        machines.setValue("Id", 99);
        machines.post();
    }
    // The kill comes when the third item is reported, when two files are staged under "new" and no
    // table has been moved.
    struct KillAtThird : ArchiveMeters {
        void item(int done, int) override
        {
            if (done == 3)
                ::kill(::getpid(), SIGKILL);
        }
        void total(int, int) override {}
    } killer;
    answerArchive(archived.archivePath);
    dialogs.answerMessage(MessageButton::YesToAll);
    const pid_t child = fork();
    if (child == 0) {
        dm.RestoreItem(RestoreSetup, &killer);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const QString staged = data() + "/.restore-work/new";
    ASSERT_EQ(QDir(staged).entryList(QDir::Files).size(), 2) << "killed after two files were unpacked";

    dialogs.messages.clear();
    {
        // While this object lives an operation counts as running, so the staged files are not
        // taken for leftovers. The same call after the block does remove them.
        const ArchiveOperation running;
        EXPECT_TRUE(settleCutShortRestores().isEmpty());
        EXPECT_EQ(QDir(staged).entryList(QDir::Files).size(), 2);
    }
    EXPECT_TRUE(settleCutShortRestores().isEmpty());   // as the program start does
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(data() + "/.restore-work"));
    // The 20 original rows plus Id 99: the later entry has survived.
    EXPECT_EQ(rowsOf(data(), "Machine").size(), 21);
    EXPECT_EQ(rowsOf(data(), "Store").size(), 20);
}

// Three folders take part, each with its own masks, but clearing uses the first list in all of
// them. A newer data table therefore goes, while newer report tables and templates stay. The files
// that are in the archive come back in every folder.
TEST_F(ArchiveBed, ReplaceFirstClearsEveryFolderWithTheFirstMaskListOnly)
{
    makeTable(data(), "Machine", 2);
    makeTable(data(), "7.tEcrPrgSharp410PLU", 2);
    makeTable(reports(), "AllPolls", 2);
    writeFile(exeFolder() + "/Templates/Daily.rtm", "template");
    const ArchiveResult archived = dm.ArchiveItem(AllFiles);
    ASSERT_TRUE(archived.ok);
    makeTable(data(), "8.tEcrPrgSharp410PLU", 1);      // the first list names it: it goes
    makeTable(reports(), "tEcrRptSharp410Daily", 4);   // only the second list names it: it stays
    writeFile(exeFolder() + "/Templates/Weekly.rtm", "mine");   // only the third: it stays
    answerArchive(archived.archivePath);
    dialogs.answerMessage(MessageButton::Yes);
    const ArchiveResult restored = dm.RestoreItem(RestoreAllFiles);
    ASSERT_TRUE(restored.ok) << restored.message.toStdString();
    EXPECT_FALSE(QFile::exists(data() + "/8.tEcrPrgSharp410PLU.dat"));
    EXPECT_EQ(rowsOf(reports(), "tEcrRptSharp410Daily").size(), 4);
    EXPECT_TRUE(QFile::exists(exeFolder() + "/Templates/Weekly.rtm"));
    EXPECT_EQ(rowsOf(data(), "Machine").size(), 2);
    EXPECT_EQ(rowsOf(reports(), "AllPolls").size(), 2);
}

TEST(ArchiveNames, HugeNamesMatchInLinearTime)
{
    // A name a million characters long: work growing with its square would never end.
    const QString huge = QString(1'000'000, u'a');
    struct Case { QString name; const char* mask; bool match; };
    // The third mask is the hard one: with no "b" in the name, a matcher that tried every way of
    // placing the stars would go on almost without end before saying no. The last case repeats
    // that case does not count, on a long name.
    const Case cases[] = {
        {huge, "*tEcrRpt*.*", false},
        {huge + "tEcrRpt.dat", "*tEcrRpt*.*", true},
        {huge, "*a*a*a*b", false},
        {huge, "*?*", true},
        {"x" + huge + ".dat", "X*.DAT", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchesMask(c.name, c.mask), c.match) << c.mask;
}

// The name has 7 + 64000 + 4 = 64011 characters. That fits the 16-bit name length of a zip, but
// file systems commonly stop at 255. The message must still identify the entry by its beginning
// and stay under 400 characters, so it cannot quote the name in full.
TEST_F(ArchiveBed, AnEntryNameNoFolderCouldHoldIsRefusedByName)
{
    makeTable(reports(), "AllPolls", 2);
    const QByteArray name = "tEcrRpt" + QByteArray(64000, 'x') + ".dat";
    const QString zip = home.path() + "/Reports1.zip";
    writeHostileZip(zip, {{name.constData(), "x"}});
    answerArchive(zip);
    dialogs.answerMessage(MessageButton::Yes);
    EXPECT_FALSE(dm.RestoreItem(RestoreReports).ok);
    EXPECT_TRUE(dialogs.messageTexts().last().contains("tEcrRptxxxx")) << dialogs.messageTexts().last().left(200).toStdString();
    EXPECT_LT(dialogs.messageTexts().last().size(), 400);
    EXPECT_EQ(rowsOf(reports(), "AllPolls").size(), 2);
}

// The file type sits in the top bits of the mode, above the permissions. A mode without type bits
// passes as a plain file, since not every tool records one; a type other than a regular file is
// refused and the message names the entry.
TEST_F(ArchiveBed, EntryTypesAsOtherToolsStoreThem)
{
    struct Case { quint32 mode; bool restored; };
    const Case cases[] = {
        {0100644, true},   // a regular file
        {0644, true},      // permission bits only, no type: a plain file
        {0, true},         // nothing at all
        {0120777, false},  // a link
        {0010644, false},  // a pipe
        {0040755, false},  // a folder without the closing "/"
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString zip = home.path() + QStringLiteral("/Setup%1.zip").arg(++n);
        // A new file name for each case, so a file restored by an earlier case cannot satisfy a
        // later check.
        const QString file = QStringLiteral("Notes%1.txt").arg(n);
        writeHostileZip(zip, {{file.toUtf8().constData(), "notes"}});
        setUnixMode(zip, file.toUtf8().constData(), c.mode);
        answerArchive(zip);
        const ArchiveResult restored = dm.RestoreItem(RestoreSetup);
        // Octal output shows a failing mode as it is written in the table above.
        EXPECT_EQ(restored.ok, c.restored) << std::oct << c.mode << " " << restored.message.toStdString();
        EXPECT_EQ(QFile::exists(data() + "/" + file), c.restored) << std::oct << c.mode;
        if (!c.restored) {
            EXPECT_TRUE(restored.message.contains(file)) << restored.message.toStdString();
        }
    }
}

TEST_F(ArchiveBed, TwoEntriesOfOneNameAreRefusedNamingIt)
{
    makeTable(data(), "Store", 3);
    const QString zip = home.path() + "/Setup1.zip";
    // libzip refuses to add a second entry with the same name, so the twin is added as Nxtes.txt
    // and renamed in the bytes afterwards.
    writeHostileZip(zip, {{"Data/Notes.txt", "one"}, {"Data/Nxtes.txt", "two"}});
    renameInPlace(zip, "Data/Nxtes.txt", "Data/Notes.txt");
    answerArchive(zip);
    EXPECT_FALSE(dm.RestoreItem(RestoreSetup).ok);
    EXPECT_TRUE(dialogs.messageTexts().last().contains("two entries named Data/Notes.txt"))
        << dialogs.messageTexts().last().toStdString();
    // Neither twin is written: the restore does not choose between them.
    EXPECT_FALSE(QFile::exists(data() + "/Notes.txt"));
    EXPECT_EQ(rowsOf(data(), "Store").size(), 3);
}

TEST_F(ArchiveBed, AllFilesIntoADataFolderThatIsAlsoTheReportFolder)
{
    // Has to come before the tables are made, because reports() follows this setting. Data and
    // report tables then lie in one folder, and clearing for one kind must not cost the other its
    // restored tables.
    SetReportPath(data(), "Polling");
    ASSERT_EQ(reports(), data());
    makeTable(data(), "Store", 3);
    makeTable(data(), "AllPolls", 2);
    const ArchiveResult archived = dm.ArchiveItem(AllFiles);
    ASSERT_TRUE(archived.ok) << archived.message.toStdString();
    answerArchive(archived.archivePath);
    dialogs.answerMessage(MessageButton::Yes);
    const ArchiveResult restored = dm.RestoreItem(RestoreAllFiles);
    ASSERT_TRUE(restored.ok) << restored.message.toStdString();
    EXPECT_EQ(rowsOf(data(), "Store").size(), 3);
    EXPECT_EQ(rowsOf(data(), "AllPolls").size(), 2);
    EXPECT_FALSE(QFileInfo::exists(data() + "/.restore-work"));
}

// An "All Files" archive restored into a second program folder: the end message says what
// such a restore does not bring back (the history and the pending jobs, which the archive
// holds) and names the register lines that folder's INI does not map, the INI being in no
// archive. Into the folder it came from, whose INI maps them, only the history is said.
TEST_F(ArchiveBed, AnAllFilesRestoreSaysWhatItLeavesOutAndTheLinesToMapAgain)
{
    ASSERT_TRUE(tMachine::CreateTables(data()).isEmpty());
    {
        platform::Table machines(data(), "Machine");
        machines.open();
        // Four cases for the final message. TILL 1 and TILL 4 use named lines that need a mapping.
        // TILL 2 names a line too but talks over TCP/IP, and TILL 3 gives a device path, which
        // needs no mapping.
        const struct {
            const char* id;
            int commType;
            const char* port;
        } rows[] = {{"TILL 1", 0, "Till Line"}, {"TILL 2", kCommTcpIp, "Till Line"}, {"TILL 3", 0, "/dev/ttyS0"},
                    {"TILL 4", 1, "Back Office"}};
        for (const auto& r : rows) {
            machines.append();
            machines.setValue("MachineId", r.id);
            machines.setValue("CommType", r.commType);
            machines.setValue("CommPort", r.port);
            machines.post();
        }
    }
    makeTable(data(), "History", 2);
    // Both line names are mapped in this folder's INI, so the first restore has no line to report.
    writeFile(programIniPath(), "[SerialPorts]\r\nTill Line=/dev/pts/7\r\nBack Office=/dev/pts/8\r\n");
    const ArchiveResult archived = dm.ArchiveItem(AllFiles);
    ASSERT_TRUE(archived.ok) << archived.message.toStdString();
    ASSERT_TRUE(storedNames(archived.archivePath).join(' ').contains("History.dat")) << "the archive holds it";
    const QString history = "An \"All Files\" restore brings back no communications history and no pending jobs.";

    // Each call queues its own two answers, as a restore uses them up.
    const auto restore = [&] {
        answerArchive(archived.archivePath);
        dialogs.answerMessage(MessageButton::Yes);
        const ArchiveResult restored = dm.RestoreItem(RestoreAllFiles);
        EXPECT_TRUE(restored.ok) << restored.message.toStdString();
        return restored;
    };
    // This local hides the fixture's home folder: home.count is the number of files restored.
    const ArchiveResult home = restore();
    EXPECT_EQ(home.message, QString::number(home.count) + " files have been extracted to: " + data() + "\r\n\r\n" + history);

    QTemporaryDir second;
    // From here on data() and the INI path resolve into the second folder, which has no mappings.
    // The archive is still found because its path is absolute. Declared after second, so the
    // variable is reset before that folder is deleted.
    const platform::ScopedEnv secondHome{"NORVAPOLL_HOME", second.path()};
    const ArchiveResult elsewhere = restore();
    // Till Line is listed with TILL 1 alone although TILL 2 names it as well, because a TCP/IP
    // register does not use the line.
    EXPECT_EQ(elsewhere.message,
              QString::number(elsewhere.count) + " files have been extracted to: " + data() + "\r\n\r\n" + history +
                  "\r\nNo archive holds the program's settings: map each register line again in the \"SerialPorts\" "
                  "section of the program INI: Till Line (TILL 1), Back Office (TILL 4).");
    EXPECT_EQ(dialogs.messageTexts().last(), elsewhere.message);
    EXPECT_FALSE(QFile::exists(data() + "/History.dat")) << "left out, as said";
}
