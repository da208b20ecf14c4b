// The demo as the README runs it: its own folder, or one it is given, that does not exist yet
// is made and filled with the simulator's polls, and the shop's program folder is left alone;
// one that cannot be made stops the demo with the reason, before any line is opened.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr int kRunMs = 60000;

struct DemoRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// `folder` given with --folder, or none: the demo's own.
DemoRun runDemo(const QString& folder, const QString& grab, const QString& shop, const QString& userData = {})
{
    QProcess demo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("NORVAPOLL_HOME", shop);
    if (!userData.isEmpty())
        env.insert("XDG_DATA_HOME", userData);
    // The speed-up shortens the pauses between the demo's three sessions, and with them every
    // reply time-out: at 20 (the README's) the test register's two seconds become 0.1 s, which
    // a loaded machine misses now and then (a late answer leaves the poll out of step and it
    // fails). At 2 each answer still has a second, the run stays about ten seconds.
    env.insert("NORVAPOLL_TICK_SPEED", "2");
    env.insert("NORVAPOLL_SKIP_DRIVE_CHECK", "1");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    demo.setProcessEnvironment(env);
    QStringList arguments{"--grab=" + grab};
    if (!folder.isEmpty())
        arguments << "--folder=" + folder;
    demo.start(QStringLiteral(NORVA_DEMO_POLLS), arguments);
    DemoRun run;
    if (!demo.waitForFinished(kRunMs)) {
        demo.kill();
        demo.waitForFinished();
        ADD_FAILURE() << "the demo did not end";
    }
    run.exitCode = demo.exitStatus() == QProcess::NormalExit ? demo.exitCode() : -1;
    run.out = QString::fromLocal8Bit(demo.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(demo.readAllStandardError());
    return run;
}

void checkFilled(const DemoRun& run, const QString& home, const QString& shot)
{
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("3 new polls stored")) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(QFile::exists(shot));
    const QString ini = QDir(home).entryList({"*.INI", "*.ini"}).value(0);
    ASSERT_FALSE(ini.isEmpty()) << "the program INI was written";
    QFile file(QDir(home).filePath(ini));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromLocal8Bit(file.readAll());
    const QString pty = run.out.section("polling the simulator on ", 1).section(' ', 0, 0).trimmed();
    EXPECT_TRUE(pty.startsWith("/dev/pts/")) << run.out.toStdString();
    EXPECT_TRUE(text.contains("COM1=" + pty)) << text.toStdString();
}

}  // namespace

TEST(DemoPolls, AMissingProgramFolderIsMadeAndFilled)
{
    QTemporaryDir dir;
    const QString home = dir.filePath("not/yet/there");
    const DemoRun run = runDemo(home, dir.filePath("shot.png"), dir.filePath("shop"));
    checkFilled(run, home, dir.filePath("shot.png"));
    EXPECT_FALSE(QFile::exists(dir.filePath("shop"))) << "the shop's program folder stays untouched";
}

// Without --folder the demo keeps to its own folder beside the suite folder, never the shop's
// NORVAPOLL_HOME: shown here by a demo folder that cannot be made, which stops it at once.
TEST(DemoPolls, AProgramFolderThatCannotBeMadeStopsWithTheReason)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const struct {
        const char* name;
        QString folder;
        QString userData;
        QString named;
    } cases[] = {
        {"a folder given", dir.filePath("blocker/home"), {}, dir.filePath("blocker/home")},
        {"its own folder", {}, dir.filePath("blocker/data"), dir.filePath("blocker/data/norva-demo")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DemoRun run = runDemo(c.folder, dir.filePath("shot.png"), dir.filePath("shop"), c.userData);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains("cannot make the program folder " + c.named)) << run.err.toStdString();
        EXPECT_FALSE(run.out.contains("polling")) << run.out.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath("shot.png")));
        EXPECT_FALSE(QFile::exists(dir.filePath("shop")));
    }
}
