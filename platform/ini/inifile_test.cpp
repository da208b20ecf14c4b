#include "platform/ini/inifile.h"
#include "platform/ini/inifilelock.h"
#include "platform/testing/filesizelimit.h"
#include "platform/testing/stoppedwrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::FileSizeLimit;
using platform::IniError;
using platform::IniFile;

namespace {

class IniFileTest : public testing::Test {
protected:
    QString path() const { return m_dir.filePath("test.ini"); }
    QString temporary() const { return temporaryOf(path()); }
    static QString temporaryOf(const QString& file) { return QFileInfo(file).dir().filePath("." + QFileInfo(file).fileName() + ".norva-new"); }
    std::string folderHolds() const
    {
        return QDir(m_dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
            .join(' ')
            .toStdString();
    }

    void writeFile(const std::string& bytes) const
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), qint64(bytes.size()));
    }

    // std::string so that a failure prints the text with its escapes.
    std::string readFile() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }

    QTemporaryDir m_dir;
};

const std::string kLegacyFile = "[Zeta]\r\n"
                               "b=2\r\n"
                               "a=1\r\n"
                               "\r\n"
                               "[DATE: 12/13/2026 - SCHEDULEID: 3]\r\n"
                               "Path=C:\\POLL\\DATA\r\n"
                               "\r\n"
                               "[alpha]\r\n"
                               "z=26\r\n";

} // namespace

TEST_F(IniFileTest, RoundTripKeepsTheFileAsWritten)
{
    writeFile(kLegacyFile);
    IniFile(path()).save();
    EXPECT_EQ(readFile(), kLegacyFile);
}

TEST_F(IniFileTest, UpdatesKeepOrderAndAppendNewEntries)
{
    writeFile(kLegacyFile);
    {
        IniFile ini(path());
        ini.writeString("zeta", " A ", "one"); // matched without regard to case and blanks
        ini.writeString("Zeta", "c", "3");
        ini.writeString("New", "k", "v");
        EXPECT_EQ(ini.sections(),
                  QStringList({"Zeta", "DATE: 12/13/2026 - SCHEDULEID: 3", "alpha", "New"}));
        EXPECT_EQ(ini.keys("ZETA"), QStringList({"b", "a", "c"}));
    } // saved by the destructor

    EXPECT_EQ(readFile(), "[Zeta]\r\nb=2\r\na=one\r\nc=3\r\n\r\n"
                          "[DATE: 12/13/2026 - SCHEDULEID: 3]\r\nPath=C:\\POLL\\DATA\r\n\r\n"
                          "[alpha]\r\nz=26\r\n\r\n"
                          "[New]\r\nk=v\r\n");
    const IniFile reread(path());
    EXPECT_EQ(reread.readString("date: 12/13/2026 - scheduleid: 3", "PATH"), "C:\\POLL\\DATA");
}

TEST_F(IniFileTest, LayoutIsKept)
{
    const struct {
        std::string before;
        std::string after;
    } cases[] = {
        {"[S]\nk=1\n", "[S]\nk=2\n"},
        {"[A]\r\nk=1\r\n[S]\r\nk=1\r\n", "[A]\r\nk=1\r\n[S]\r\nk=2\r\n"},
        {"[A]\n\n[S]\nk=1\n", "[A]\n\n[S]\nk=2\n"},
        {"[S]\r\nk=1\r\n", "[S]\r\nk=2\r\n"},
        {"\xEF\xBB\xBF[S]\r\nk=1\r\n", "\xEF\xBB\xBF[S]\r\nk=2\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        writeFile(c.before);
        IniFile ini(path());
        ini.writeInteger("S", "k", 2);
        ini.save();
        EXPECT_EQ(readFile(), c.after);
    }
}

TEST_F(IniFileTest, MissingFileIsEmptyAndNewFilesGetCrLf)
{
    {
        IniFile ini(path());
        EXPECT_TRUE(ini.sections().isEmpty());
        EXPECT_EQ(ini.readString("S", "k", "none"), "none");
        ini.writeBool("S", "on", true);
        ini.writeBool("S", "off", false);
        ini.writeFloat("S", "f", 4.5);
        ini.writeString("T", "k", "v");
    }
    EXPECT_EQ(readFile(), "[S]\r\non=1\r\noff=0\r\nf=4.5\r\n[T]\r\nk=v\r\n");
    EXPECT_FALSE(QFileInfo(path()).permissions() & (QFile::ReadOther | QFile::WriteOther));
}

TEST_F(IniFileTest, TypedReadsFollowDelphi)
{
    writeFile("[S]\nint=42\nhex=$1F\nbad=12abc\nempty=\none=1\nzero=0\nminus=-1\n"
              "TrueText=TRUE\nfalseText=false\nyes=yes\nfloat=4.5\nstrFloat= 4.63683541666667E+0004\n");
    const IniFile ini(path());
    EXPECT_EQ(ini.readInteger("S", "int", -1), 42);
    EXPECT_EQ(ini.readInteger("S", "hex", -1), 31);
    EXPECT_EQ(ini.readInteger("S", "bad", -1), -1);
    EXPECT_EQ(ini.readInteger("S", "empty", -1), -1);
    EXPECT_EQ(ini.readInteger("S", "missing", -1), -1);

    const struct {
        const char* key;
        bool whenFalse; // read with fallback false
        bool whenTrue;  // read with fallback true
    } bools[] = {
        {"one", true, true},        {"zero", false, false},     {"minus", true, true},
        {"TrueText", true, true},   {"falseText", false, false}, {"yes", false, true},
        {"empty", false, true},     {"missing", false, true},
    };
    for (const auto& b : bools) {
        SCOPED_TRACE(b.key);
        EXPECT_EQ(ini.readBool("S", b.key, false), b.whenFalse);
        EXPECT_EQ(ini.readBool("S", b.key, true), b.whenTrue);
    }

    EXPECT_EQ(ini.readFloat("S", "float", 0), 4.5);
    EXPECT_EQ(ini.readFloat("S", "strFloat", 0), 46368.3541666667);
    EXPECT_EQ(ini.readFloat("S", "bad", 7.25), 7.25);
}

TEST_F(IniFileTest, EditsSectionsAndKeys)
{
    writeFile(kLegacyFile);
    IniFile ini(path());
    EXPECT_TRUE(ini.sectionExists("ALPHA"));
    EXPECT_TRUE(ini.keyExists("zeta", "B"));
    EXPECT_EQ(ini.readSectionValues("Zeta"),
              (QList<QPair<QString, QString>>{{"b", "2"}, {"a", "1"}}));

    ini.deleteKey("Zeta", "b");
    ini.eraseSection("alpha");
    EXPECT_FALSE(ini.keyExists("Zeta", "b"));
    EXPECT_FALSE(ini.sectionExists("alpha"));
    EXPECT_EQ(ini.keys("Zeta"), QStringList{"a"});
    ini.deleteKey("Zeta", "a");
    EXPECT_TRUE(ini.sectionExists("Zeta")); // as TIniFile.DeleteKey: the section stays
}

TEST_F(IniFileTest, RefusedTextLeavesTheFileUnchanged)
{
    writeFile(kLegacyFile);
    const struct {
        QString section;
        QString key;
        QString value;
        const char* named; // the message must name the bad text
    } cases[] = {
        {"A]B", "k", "v", "A]B"},
        {"", "k", "v", "empty"},
        {"  ", "k", "v", "empty"},
        {"A\r\nB", "k", "v", "A\\r\\nB"},
        {"Zeta\n", "k", "v", "Zeta\\n"},
        {"Zeta", "k=1", "v", "k=1"},
        {"Zeta", "[k", "v", "[k"},
        {"Zeta", ";k", "v", ";k"},
        {"Zeta", "#k", "v", "#k"},
        {"Zeta", " ", "v", "empty"},
        {"Zeta", "a\n", "v", "a\\n"},
        {"Zeta", "a", "line1\nline2", "line1\\nline2"},
        {"Zeta", "a", "v\r", "v\\r"},
        {"Zeta", "a", QString::fromLatin1("x\0y", 3), "x\\0y"},
        {"Zeta", "\v\f", "v", "\\x0b\\x0c"}, // read back as a blank line, not a key
        {"Zeta", "a\x1b", "v", "a\\x1b"},
        {"Ze\fta", "k", "v", "Ze\\x0cta"},
    };
    {
        IniFile ini(path());
        for (const auto& c : cases) {
            SCOPED_TRACE(c.named);
            try {
                ini.writeString(c.section, c.key, c.value);
                ADD_FAILURE() << "not refused";
            } catch (const IniError& e) {
                EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
            }
        }
        EXPECT_FALSE(ini.isDirty());
    }
    EXPECT_EQ(readFile(), kLegacyFile);
}

TEST_F(IniFileTest, FailedSaveKeepsTheOldFile)
{
    writeFile(kLegacyFile);
    {
        FileSizeLimit limit(1024);
        IniFile ini(path());
        ini.writeString("Zeta", "a", QString(4096, u'x'));
        try {
            ini.save();
            ADD_FAILURE() << "saved past the limit";
        } catch (const IniError& e) {
            EXPECT_TRUE(std::string(e.what()).ends_with(": File too large")) << e.what();
        }
    } // the destructor's save fails the same way
    EXPECT_EQ(readFile(), kLegacyFile);
    EXPECT_EQ(QFileInfo(path()).dir().entryList(QDir::Files), QStringList{"test.ini"});
}

TEST_F(IniFileTest, UnreadableFileIsAnErrorNotAnEmptyFile)
{
    // A folder where the file should be: it exists but cannot be read, whoever runs this.
    ASSERT_TRUE(QDir().mkpath(path()));
    EXPECT_THROW(IniFile{path()}, IniError);
}
// Names in Latin-1 (older programs) are found as they are listed, and updated in place.
TEST_F(IniFileTest, Latin1NamesAreLookedUpAsListed)
{
    writeFile("[Caf\xE9]\r\nK\xE9y=1\r\n");
    {
        IniFile ini(path());
        ASSERT_EQ(ini.sections(), QStringList{"Caf\u00e9"});
        const QString key = ini.keys("Caf\u00e9").value(0);
        EXPECT_EQ(key, "K\u00e9y");
        EXPECT_TRUE(ini.keyExists("caf\u00e9", key) || ini.keyExists("Caf\u00e9", key));
        EXPECT_EQ(ini.readString("Caf\u00e9", key), "1");
        ini.writeString("Caf\u00e9", key, "2");
        ini.writeString("Caf\u00e9", "New", "3");
        EXPECT_EQ(ini.keys("Caf\u00e9"), (QStringList{"K\u00e9y", "New"}));
        ini.save();
    }
    EXPECT_EQ(readFile(), "[Caf\xE9]\r\nK\xE9y=2\r\nNew=3\r\n");
}

// Text the parser cannot place stays where it stood, however often the file is saved.
TEST_F(IniFileTest, UnknownLinesAreKeptAsTheyStand)
{
    struct Case {
        std::string original;
        std::string unknown;
    };
    const Case cases[] = {
        {"[A\rB]\r\nk=1\r\n[C]\r\nx=2\r\n", "[A\rB]\r\n"},              // a header holding a line break
        {"[A]\r\nk=1\r\n\xEF\xBB\xBF[B]\r\nx=2\r\n", "\xEF\xBB\xBF[B]\r\n"},   // a signature inside the file
        {"[A]\r\nk=1\r\nno equals sign\r\nx=2\r\n", "no equals sign\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.original);
        writeFile(c.original);
        std::string saved;
        for (int round = 0; round < 3; ++round) {
            IniFile ini(path());
            const QString section = ini.sections().last();
            EXPECT_EQ(ini.readString(section, "x"), "2");
            ini.writeString(section, "k", QString::number(round));
            ini.save();
            if (round > 0) {
                EXPECT_EQ(readFile().size(), saved.size());   // no line gained at a save
            }
            saved = readFile();
        }
        const size_t at = saved.find(c.unknown);
        ASSERT_NE(at, std::string::npos) << saved;
        EXPECT_LT(at, saved.find("x=2"));   // the key stays behind it for other readers
    }
}

// What the program did not write stays as it was, byte for byte, whether the file is only
// loaded and saved or one key of it is changed.
TEST_F(IniFileTest, LinesTheProgramDidNotChangeStayByteForByte)
{
    const struct {
        std::string before;
        std::string after; // once S/K is written "2"
    } cases[] = {
        // the kept fuzz inputs (fuzz/corpus/inifile/inifile-*)
        {"[S]\r\nK=1\r\n; last comment\r\n", "[S]\r\nK=2\r\n; last comment\r\n"},
        {"[S]\r\n;\x01 note 4b3d32\r\nK=1\r\n", "[S]\r\n;\x01 note 4b3d32\r\nK=2\r\n"},
        {";\x01", ";\x01\r\n[S]\r\nK=2\r\n"},
        // after the last key: a line without "=", an unfinished header, blank lines
        {"[S]\nK=1\nno equals\n[T\n\n", "[S]\nK=2\nno equals\n[T\n\n"},
        {"[S]\r\nK=1", "[S]\r\nK=2"},
        {"[S]\r\nJ=1", "[S]\r\nJ=1\r\nK=2\r\n"},
        // blanks around "=", a key or section named twice, mixed line ends, comments
        {"[S]\r\n  K = 1 \r\nK=3\r\n", "[S]\r\nK=2\r\nK=3\r\n"},
        {"[S]\nJ = 1\n# hash\n[T]\nx=1\n[s]\nL=1\n", "[S]\nJ = 1\nK=2\n# hash\n[T]\nx=1\n[s]\nL=1\n"},
        {"[S]\nJ=1\n[s]\nK=1\n", "[S]\nJ=1\n[s]\nK=2\n"},
        {"; head\r\n[S]\nK=1\r\n\r\n; tail", "; head\r\n[S]\nK=2\r\n\r\n; tail"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        writeFile(c.before);
        IniFile(path()).save();
        EXPECT_EQ(readFile(), c.before);

        IniFile ini(path());
        ini.writeString("S", "K", "2");
        ini.save();
        EXPECT_EQ(readFile(), c.after);
        EXPECT_EQ(IniFile(path()).readString("S", "K"), "2");
    }
}

// A section or key named twice reads as the Windows profile functions read it: the first
// key of a name wins, and a delete or erase leaves no later one showing through.
TEST_F(IniFileTest, NamesWrittenTwiceReadAsOne)
{
    writeFile("[S]\r\nK=1\r\nK=2\r\n[T]\r\nx=1\r\n[s]\r\nJ=3\r\nK=4\r\n");
    IniFile ini(path());
    EXPECT_EQ(ini.sections(), QStringList({"S", "T"}));
    EXPECT_EQ(ini.readSectionValues("S"), (QList<QPair<QString, QString>>{{"K", "1"}, {"J", "3"}}));
    ini.deleteKey("S", "K");
    EXPECT_FALSE(ini.keyExists("S", "K"));
    ini.eraseSection("s");
    EXPECT_FALSE(ini.sectionExists("S"));
    ini.save();
    EXPECT_EQ(readFile(), "[T]\r\nx=1\r\n");
}

// A save goes through a temporary of one name beside the file, under the file's lock. Stopped
// (a kill, a log-out) before the temporary takes the file's name, it leaves the file as it was;
// the next save, or removeStoppedIniSave as setup and the uninstall call it, removes the
// temporary and the lock the stopped save held. While a live program holds the lock the
// temporary is its save's, and stays.
TEST_F(IniFileTest, WhatAStoppedSaveLeftIsRemovedByTheNextOne)
{
    const auto stoppedSave = [&] {
        writeFile(kLegacyFile);
        ASSERT_TRUE(platform::testing::runStoppedAt(platform::WriteStep::Whole, [&] {
            IniFile ini(path());
            ini.writeString("Zeta", "a", "new");
            ini.save();
        }));
        ASSERT_EQ(readFile(), kLegacyFile);
        ASSERT_EQ(folderHolds(), ".test.ini.norva-new test.ini test.ini.lock");
    };

    stoppedSave();
    {
        const platform::IniFileLock live(path(), 0);   // taken over from the stopped save
        ASSERT_TRUE(live.locked());
        platform::removeStoppedIniSave(path());
        EXPECT_TRUE(QFileInfo::exists(temporary()));
    }
    platform::removeStoppedIniSave(path());
    EXPECT_EQ(folderHolds(), "test.ini");
    EXPECT_EQ(readFile(), kLegacyFile);

    stoppedSave();
    {
        IniFile ini(path());
        ini.writeString("Zeta", "a", "newer");
        ini.save();
    }
    EXPECT_EQ(folderHolds(), "test.ini");
    EXPECT_EQ(IniFile(path()).readString("Zeta", "a"), "newer");
}

// Each save holds the file's lock while its temporary is written; one made while its caller
// holds the lock (a read, change and save) goes on under that. A link at the file's name stays,
// and the file it leads to takes the new text. What stands at the temporary's name that no save
// leaves (a folder) is named, and the file stays as it was until it is gone.
TEST_F(IniFileTest, ASaveIsMadeUnderTheFilesLock)
{
    static QString locked;
    static int wholeWithTheLockHeld = 0;
    locked = path();
    wholeWithTheLockHeld = 0;
    platform::setWriteStepHook([](platform::WriteStep step) {
        if (step == platform::WriteStep::Whole && !platform::IniFileLock(locked, 0).locked())
            ++wholeWithTheLockHeld;
    });
    IniFile ini(path());
    ini.writeString("S", "k", "1");
    ini.save();
    platform::updateIniFile(path(), [](IniFile& held) { held.writeString("S", "k", "2"); }, 0);
    platform::setWriteStepHook(nullptr);
    EXPECT_EQ(wholeWithTheLockHeld, 2);
    EXPECT_EQ(readFile(), "[S]\r\nk=2\r\n");

    ASSERT_TRUE(QDir().mkpath(m_dir.filePath("elsewhere")));
    QFile::remove(path());
    const QString linked = m_dir.filePath("elsewhere/settings.ini");
    writeFile("[S]\r\nk=1\r\n");
    ASSERT_TRUE(QFile::rename(path(), linked));
    ASSERT_TRUE(QFile::link(linked, path()));
    ini.writeString("S", "k", "3");
    ini.save();
    EXPECT_TRUE(QFileInfo(path()).isSymLink());
    EXPECT_EQ(readFile(), "[S]\r\nk=3\r\n");
    EXPECT_EQ(QDir(m_dir.filePath("elsewhere")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(' '),
              "settings.ini");

    ASSERT_TRUE(QDir().mkpath(temporaryOf(linked)));
    ini.writeString("S", "k", "4");
    try {
        ini.save();
        ADD_FAILURE() << "saved through a folder";
    } catch (const IniError& e) {
        EXPECT_EQ(std::string(e.what()),
                  ("Cannot write " + path() + ": \"" + temporaryOf(linked) + "\" stands where \"" + linked
                   + "\" is written before it takes its name (a folder). Only a write stopped before its end leaves "
                     "something there: move it elsewhere or delete it, then try again.")
                      .toStdString());
    }
    EXPECT_EQ(readFile(), "[S]\r\nk=3\r\n");
    ASSERT_TRUE(QDir(temporaryOf(linked)).removeRecursively());
    ini.save();
    EXPECT_EQ(readFile(), "[S]\r\nk=4\r\n");
}
