#pragma once
// setup as a user goes through it: buttons clicked, the folder typed, and acts in the middle of
// the copy as a user does who watches its bar (a click at "Cancel", the main window closed).
#include "installer/setup/setupdialogs.h"
#include "installer/setup/setupsequence.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace installer::testing {

inline void click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

// A new setup clicked through to the destination, `folder` typed and "Next >" pressed: the
// dialog it then shows (the destination's again when it refused the folder).
inline SetupDialog* setupInto(SetupSequence& setup, const QString& folder)
{
    setup.start();
    click(setup.current()->nextButton());   // welcome
    click(setup.current()->nextButton());   // readme
    auto* destination = qobject_cast<TSelectDestinationDlg*>(setup.current());
    if (!destination)
        return setup.current();
    destination->folderEdit()->clear();
    QTest::keyClicks(destination->folderEdit(), folder);
    click(destination->nextButton());
    return setup.current();
}

inline bool atTheFirstFile(int done, int) { return done >= 1; }
inline bool atTheLastFile(int done, int total) { return done == total; }

// `act`, once, when the copy of `setup` shows its bar at `when` (files done, files in all);
// the watch lives with `owner`.
inline void duringTheCopy(const SetupSequence& setup, QObject* owner, std::function<bool(int, int)> when,
                          std::function<void()> act)
{
    auto* watch = new QTimer(owner);
    watch->setInterval(0);
    QObject::connect(watch, &QTimer::timeout, watch, [&setup, watch, when, act] {
        const auto* copy = qobject_cast<TCopyFileDlg*>(setup.current());
        const auto* bar = copy ? copy->findChild<QProgressBar*>() : nullptr;
        if (!bar || bar->maximum() <= 0 || !when(bar->value(), bar->maximum()))
            return;
        watch->stop();
        watch->deleteLater();
        act();
    });
    watch->start();
}

} // namespace installer::testing
