#pragma once
// The look the progress and process windows share: a dialog-style window with a title but
// no buttons in its frame, above the other windows, centred on the screen when shown.
//
// The work such a window tells of runs on the window's thread, away from the event loop (a
// table write holds events off while it is open). So the window comes up on the screen before
// the work begins (showOnScreen), and the work keeps it painted there as it goes on
// (keepOnScreen): at once when what it shows changed, else now and then, in case another
// window went over it meanwhile.

#include <QDialog>
#include <QElapsedTimer>

#include <optional>

class BusyWindow : public QDialog {
    Q_OBJECT
public:
    explicit BusyWindow(QWidget* parent = nullptr);
    // What the user clicked or typed on the program's windows while the work ran is dropped,
    // not played now that it ends (platform::dropInputSince).
    ~BusyWindow() override;

    // Shown, and on the screen where events may be served first (platform::showOnScreen).
    void showOnScreen();
    enum class Change {
        Shown,   // what the window shows changed
        Bar,     // only its bar moved (the bar repaints itself where Qt knows the window exposed)
        None,    // nothing: the work went on
    };
    // Painted on the screen as `change` asks, serving no events.
    void keepOnScreen(Change change);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void paintNow();

    bool m_onScreen = false;   // painted on the screen at least once
    std::optional<quint32> m_workBegan;   // the X server's time as it was first shown
    QElapsedTimer m_sincePaint;
};
