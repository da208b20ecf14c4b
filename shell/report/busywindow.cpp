#include "shell/report/busywindow.h"

#include "platform/desktop/screenpaint.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace {

// Until the screen shows the window, each step of the work looks for it this often; once it
// is there, the window is painted again this often while nothing in it changes.
constexpr qint64 kLookAgainMs = 10;
constexpr qint64 kPaintAgainMs = 250;

}  // namespace

BusyWindow::BusyWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setMinimumWidth(320);
}

void BusyWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
}

BusyWindow::~BusyWindow()
{
    platform::dropInputSince(m_workBegan);
}

void BusyWindow::showOnScreen()
{
    if (!m_workBegan)
        m_workBegan = platform::serverTime();
    m_onScreen = platform::showOnScreen(this) || m_onScreen;
    m_sincePaint.start();
}

void BusyWindow::keepOnScreen(Change change)
{
    const qint64 since = m_sincePaint.isValid() ? m_sincePaint.elapsed() : kPaintAgainMs;
    const bool qtPaints = windowHandle() && windowHandle()->isExposed();
    bool now = false;
    switch (change) {
    case Change::Shown:
        now = true;
        break;
    case Change::Bar:
        now = !qtPaints || since >= kPaintAgainMs;
        break;
    case Change::None:
        now = since >= (m_onScreen ? kPaintAgainMs : kLookAgainMs);
        break;
    }
    if (now)
        paintNow();
}

void BusyWindow::paintNow()
{
    m_onScreen = platform::paintOnScreen(this) || m_onScreen;
    m_sincePaint.start();
}
