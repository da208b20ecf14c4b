#pragma once
// The test programs' second way to run: on an X server of their own with a window manager,
// real input and real message boxes (see docs/developing.md). NORVA_TEST_DESKTOP asks for it,
// naming the window manager ("openbox", or "none" for a bare server).

#include "platform/testing/desktop/xserversession.h"

#include <QString>

namespace platform::testing {

// The window manager the run asked for; empty when it runs offscreen.
QString askedWindowManager();

// Before the application: starts the X server and the window manager and chooses Qt's X
// platform. False, with `error`, when they do not come up.
bool startRealDesktop(XServerSession& session, QString& error);

// Once the application exists: input through the server, every scripted message box shown
// as a real window and answered by a key.
bool useRealDesktop(QString& error);

// Before the application goes: input and boxes back to the offscreen kind.
void leaveRealDesktop();

} // namespace platform::testing
