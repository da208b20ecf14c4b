#pragma once
// The archive mode's screens: a heading, a word-wrapped text saying what the screen does and
// the two bars of the running operation, "Item Progress" and "Total Progress". While an
// operation runs the main window takes no input; the bars repaint without letting other
// events in, so nothing (a scheduler's message included) can change the mode under it.

#include "archive/tdmarchive.h"
#include "shell/screen.h"

#include <functional>

class QLabel;
class QProgressBar;
class QVBoxLayout;

// Runs `operation` with the main window `main` disabled, enabled again whatever happens.
void runWithMainWindowDisabled(QWidget* main, const std::function<void()>& operation);

class TfrmBaseArchive : public Screen, public archive::ArchiveMeters {
    Q_OBJECT
public:
    TfrmBaseArchive(QWidget* parent, const QString& heading, const QString& message);

    QString heading() const;
    QString message() const;

    void item(int done, int total) override;
    void total(int done, int total) override;

    // Runs an archive operation with the main window disabled, enabled again whatever happens.
    void runOperation(const std::function<void()>& operation);

protected:
    // Where a screen puts its own controls, between the text and the bars.
    QVBoxLayout* body() const { return m_body; }
    void hideMeters();

private:
    QLabel* lblCurrentProgram = nullptr;
    QLabel* lblMessage = nullptr;
    QVBoxLayout* m_body = nullptr;
    QWidget* m_meters = nullptr;
    QProgressBar* AbMeterItem = nullptr;
    QProgressBar* AbMeterTotal = nullptr;
};

// The Archive page's own screen.
class TfrmMainArchive final : public TfrmBaseArchive {
    Q_OBJECT
public:
    explicit TfrmMainArchive(QWidget* parent);
};

// The Restore page's own screen.
class TfrmMainRestore : public TfrmBaseArchive {
    Q_OBJECT
public:
    explicit TfrmMainRestore(QWidget* parent);

protected:
    TfrmMainRestore(QWidget* parent, const QString& heading, const QString& message);
};
