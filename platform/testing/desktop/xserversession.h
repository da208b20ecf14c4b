#pragma once
// An X server of the test program's own (Xvfb on a display nobody else uses, a screen of
// 1920 x 1200: room for the tests' 1280 x 800 window with its frame; or of the size
// NORVA_TEST_SCREEN names) and a window manager on it, so that the screen tests see what a
// user's desktop does: windows placed and focused by the window manager, message boxes as
// real windows.
// Started before the application, stopped (both processes) when the object goes.

#include <QString>
#include <sys/types.h>

namespace platform::testing {

class XServerSession {
public:
    XServerSession() = default;
    ~XServerSession();
    XServerSession(const XServerSession&) = delete;
    XServerSession& operator=(const XServerSession&) = delete;

    // Starts the server and `windowManager` ("none": no window manager), then points DISPLAY
    // at it (and the session bus nowhere: the run has none). False, with `error` saying why,
    // when either does not come up.
    bool start(const QString& windowManager, QString& error);
    // The server's and the window manager's processes (0: none).
    pid_t server() const { return m_server; }
    pid_t windowManager() const { return m_windowManager; }

    // The X server and the window manager of the session that runs now; 0 when there is none.
    static pid_t runningServer();
    static pid_t runningWindowManager();

private:
    bool startServer(QString& error);
    bool startWindowManager(const QString& program, QString& error);

    pid_t m_server = 0;
    pid_t m_windowManager = 0;
    QString m_display;
};

} // namespace platform::testing
