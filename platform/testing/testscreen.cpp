// Linked into a test program by norva_test_screen() (cmake/NorvaTests.cmake): its windows
// open on one offscreen screen of 1280 x 800, the smallest the program is made for, instead
// of the platform's default, so its tests can hold a window to the screen's free area.
// Set before main: the test main and CTest only ask for the plain offscreen platform.
#include <QByteArray>
#include <QtGlobal>

namespace {

const bool kScreenChosen = [] {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + NORVA_TEST_SCREEN_CONFIG);
    return true;
}();

}  // namespace
