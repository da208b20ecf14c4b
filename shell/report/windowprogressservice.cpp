#include "shell/report/windowprogressservice.h"

#include "shell/report/tfrmprocess.h"
#include "shell/report/tfrmprogress.h"

#include <QLabel>
#include <QProgressBar>
#include <algorithm>

namespace {

using Change = BusyWindow::Change;

// A step or a position moves the bar only when that moves it by a shown amount (a
// two-hundredth of its length): a work of 10,000 rows steps 10,000 times, and a repaint a step
// would cost more than the work.
class ProgressWindow : public IProgress {
public:
    ProgressWindow(const QString& caption, const QString& text, int maximum)
    {
        m_window.setWindowTitle(caption);
        m_window.lblProgress->setText(text);
        m_window.barProgress->setRange(0, std::max(0, maximum));
        m_window.showOnScreen();
    }
    void setText(const QString& text) override
    {
        m_window.lblProgress->setText(text);
        m_window.keepOnScreen(Change::Shown);
    }
    void setMaximum(int maximum) override
    {
        m_window.barProgress->setMaximum(std::max(0, maximum));
        m_position = std::min(m_position, m_window.barProgress->maximum());
        m_window.barProgress->setValue(m_position);
        m_window.keepOnScreen(Change::Shown);
    }
    void setPosition(int position) override
    {
        m_position = std::clamp(position, 0, m_window.barProgress->maximum());
        moveBar();
    }
    void step() override
    {
        m_position = std::min(m_position + 1, m_window.barProgress->maximum());
        moveBar();
    }

private:
    // The bar to the position when that shows (a work that sets its position a row paints
    // no more often than one that steps).
    void moveBar()
    {
        QProgressBar& bar = *m_window.barProgress;
        const bool moves = shown(m_position) != shown(bar.value());
        if (moves)
            bar.setValue(m_position);
        m_window.keepOnScreen(moves ? Change::Bar : Change::None);
    }

    int shown(int position) const
    {
        const int maximum = m_window.barProgress->maximum();
        return maximum > 0 ? int(qint64(position) * kShownSteps / maximum) : 0;
    }

    static constexpr int kShownSteps = 200;
    TfrmProgress m_window;
    int m_position = 0;
};

// The busy window has no bar to move: the text may change, the rest only stays on the screen.
class ProcessWindow : public IProgress {
public:
    explicit ProcessWindow(const QString& caption)
    {
        m_window.setWindowTitle(caption);
        m_window.showOnScreen();
    }
    void setText(const QString& text) override
    {
        m_window.lblMessage->setText(text);
        m_window.keepOnScreen(Change::Shown);
    }
    void setMaximum(int) override { m_window.keepOnScreen(Change::None); }
    void setPosition(int) override { m_window.keepOnScreen(Change::None); }
    void step() override { m_window.keepOnScreen(Change::None); }

private:
    TfrmProcess m_window;
};

}  // namespace

std::unique_ptr<IProgress> WindowProgressService::progress(const QString& caption, const QString& text, int maximum)
{
    return std::make_unique<ProgressWindow>(caption, text, maximum);
}

std::unique_ptr<IProgress> WindowProgressService::process(const QString& caption)
{
    return std::make_unique<ProcessWindow>(caption);
}

void installProgressWindows()
{
    static WindowProgressService service;
    setProgressService(&service);
}
