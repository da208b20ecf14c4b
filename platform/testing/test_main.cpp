// Shared main for every test executable. Tests of code with widgets get a QApplication
// (offscreen); the rest get a QCoreApplication, so code meant to run headless cannot lean on a
// widget application. Neither exists while CTest only lists the tests (no display then).
#ifdef NORVA_TEST_WIDGETS
#include "platform/testing/desktop/desktopmotion.h"
#include "platform/testing/desktop/realdesktop.h"

#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif
#include "platform/table/tablesession.h"
#include "platform/testing/outsidewatch.h"
#include "platform/testing/processtree.h"

#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A test leaves no process running: each one still running as the tests end but the `kept`
// ones (the desktop's X server and window manager, ended after the application) is ended and
// named, and fails the run.
bool nothingLeftRunning(std::vector<pid_t> kept)
{
    kept.push_back(platform::testing::OutsideWatch::pid());
    const std::string left = platform::testing::endProcessesLeft(kept);
    if (left.empty())
        return true;
    std::fprintf(stderr, "the tests left processes running, now ended:%s\n", left.c_str());
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // Each line out as it is written, not when a buffer fills: CTest kills a test past its
    // time limit, and what the program had not written out would be lost with it.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
#ifdef NORVA_TEST_FONTCONFIG
    // Text is measured in the faces a fresh PC with our dependencies has, never in whatever
    // else this one holds (cmake/NorvaTestFonts.cmake); a FONTCONFIG_FILE given wins (CTest
    // gives every test program the same, norva_test_environment). The window manager of a
    // desktop run reads the same, its cache made with the build: no start writes a cache, so
    // none sleeps on another program's lock of it. Set here too for a test program run by hand.
    if (qEnvironmentVariableIsEmpty("FONTCONFIG_FILE"))
        qputenv("FONTCONFIG_FILE", NORVA_TEST_FONTCONFIG);
#endif
#ifdef NORVA_TEST_WIDGETS
    // Screen tests on an X server of their own with a window manager, real input and real
    // message boxes, when the run asks for it (docs/developing.md).
    const bool realDesktop = !platform::testing::askedWindowManager().isEmpty();
    const int stoppedMs = realDesktop ? platform::testing::DesktopMotion::stoppedProgramMs() : 0;
#else
    const int stoppedMs = 0;
#endif
    // Whatever the tests start is ended however the program ends, by its outside watch (which
    // ends a desktop run stopped whole too), before any thread or process of its own starts.
    const platform::testing::OutsideWatch watch(stoppedMs);
#ifdef NORVA_TEST_WIDGETS
    platform::testing::XServerSession desktop;
    QString desktopError;
    if (realDesktop && !platform::testing::startRealDesktop(desktop, desktopError)) {
        std::fprintf(stderr, "no real desktop for the tests: %s\n", qPrintable(desktopError));
        return 1;
    }
#endif
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Window messages of a test that names no folder of its own stay within this program
    // (and the programs it starts): never the user's shared folder, where a second test
    // program running at the same time, or a real norvapoll, listens under the same names.
    QTemporaryDir ipcFolder;
    if (qEnvironmentVariableIsEmpty("NORVAPOLL_IPC_DIR") && ipcFolder.isValid())
        qputenv("NORVAPOLL_IPC_DIR", ipcFolder.filePath(QStringLiteral("ipc")).toUtf8());
    // Nor does a test that names no program folder of its own use the user's data folder,
    // where his shop's files live: the default program folder lies in this run's own folder.
    QTemporaryDir dataFolder;
    if (dataFolder.isValid())
        qputenv("XDG_DATA_HOME", dataFolder.filePath(QStringLiteral("data")).toUtf8());
    TestApplication app(argc, argv);
    // The tables tests make lie in temporary folders: a commit need not wait for the disk
    // there, and a run of many tests beside each other does not wait on each other's syncs.
    platform::setCommitsWaitForTheDisk(false);
#ifdef NORVA_TEST_WIDGETS
    if (realDesktop && !platform::testing::useRealDesktop(desktopError)) {
        std::fprintf(stderr, "no real desktop for the tests: %s\n", qPrintable(desktopError));
        platform::testing::leaveRealDesktop();
        return 1;
    }
    const int failed = RUN_ALL_TESTS();
    if (realDesktop)
        platform::testing::leaveRealDesktop();
    if (!nothingLeftRunning({desktop.server(), desktop.windowManager()}))
        return 1;
#else
    const int failed = RUN_ALL_TESTS();
    if (!nothingLeftRunning({}))
        return 1;
#endif
    return failed;
}
