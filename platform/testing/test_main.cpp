// Shared main for every test executable. Tests of code with widgets get a QApplication
// (offscreen); the rest get a QCoreApplication, so code meant to run headless cannot lean on a
// widget application. Neither exists while CTest only lists the tests (no display then).
#ifdef NORVA_TEST_WIDGETS
#include "platform/testing/desktop/realdesktop.h"

#include <QApplication>
#include <cstdio>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
#ifdef NORVA_TEST_FONTCONFIG
    // Text is measured in the faces a fresh PC with our dependencies has, never in whatever
    // else this one holds (cmake/NorvaTestFonts.cmake); a FONTCONFIG_FILE given wins. The
    // window manager of a desktop run reads the same, its cache made with the build: no
    // start writes a cache, so none sleeps on another program's lock of it.
    if (qEnvironmentVariableIsEmpty("FONTCONFIG_FILE"))
        qputenv("FONTCONFIG_FILE", NORVA_TEST_FONTCONFIG);
#endif
#ifdef NORVA_TEST_WIDGETS
    // Screen tests on an X server of their own with a window manager, real input and real
    // message boxes, when the run asks for it (docs/developing.md).
    const bool realDesktop = !platform::testing::askedWindowManager().isEmpty();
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
#ifdef NORVA_TEST_WIDGETS
    if (realDesktop && !platform::testing::useRealDesktop(desktopError)) {
        std::fprintf(stderr, "no real desktop for the tests: %s\n", qPrintable(desktopError));
        platform::testing::leaveRealDesktop(desktop);
        return 1;
    }
    const int failed = RUN_ALL_TESTS();
    if (realDesktop && !platform::testing::leaveRealDesktop(desktop))
        return 1;
    return failed;
#else
    return RUN_ALL_TESTS();
#endif
}
