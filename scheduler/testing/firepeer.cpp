// A Chronova for the tests of a fire the system stops: the core and its window wired as the
// program wires them (ChronovaProcess), on a wall clock the test names; the test plays
// norvapoll. It reads the day, fires the item due at the given time
// and, at the given step of that fire, sends itself the given signal, as a log-out or a kill
// would. Without a signal it ends once the fire is done.
//
//   norva_chronova_fire_peer <wall time> <item time> <step: Due|RecordWhole|Recorded|Posted|Marked|none> <TERM|KILL>
//
// The times are ISO ("2004-03-14T09:55:00"); the program folder is NORVAPOLL_HOME's.
#include "platform/clock/wallclock.h"
#include "platform/home/programfolder.h"
#include "scheduler/chronovacore.h"
#include "scheduler/chronovaprocess.h"
#include "scheduler/tfrmchronovamain.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <csignal>
#include <cstdio>

namespace {

using Step = ChronovaCore::FireStep;

std::optional<Step> stopStep;
int stopSignal = SIGTERM;

std::optional<Step> stepNamed(const QString& name)
{
    const std::pair<const char*, Step> steps[] = {{"Due", Step::Due},           {"RecordWhole", Step::RecordWhole},
                                                  {"Recorded", Step::Recorded}, {"Posted", Step::Posted},
                                                  {"Marked", Step::Marked}};
    for (const auto& [text, step] : steps)
        if (name == QLatin1String(text))
            return step;
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QDateTime wall = QDateTime::fromString(args.value(1), Qt::ISODate);
    const QDateTime due = QDateTime::fromString(args.value(2), Qt::ISODate);
    if (args.size() != 5 || !wall.isValid() || !due.isValid()) {
        std::fputs("usage: norva_chronova_fire_peer <wall time> <item time> <step|none> <TERM|KILL>\n", stderr);
        return 2;
    }
    stopStep = stepNamed(args[3]);
    stopSignal = args[4] == QLatin1String("KILL") ? SIGKILL : SIGTERM;

    platform::FakeWallClock clock(wall);
    const QString folder = platform::programFolder();
    ChronovaCore core(clock, folder, QDir(folder).filePath(QStringLiteral("norvapoll")));
    TfrmChronovaMain window(core, false);
    window.show();
    const ChronovaProcess process(app, core);
    ChronovaCore::setFireStepHook([](Step step) {
        if (step == stopStep)
            std::raise(stopSignal);
        else if (!stopStep && step == Step::Marked)
            QTimer::singleShot(0, qApp, [] { QApplication::exit(0); });
    });
    core.DataDay = wall.date();
    core.LoadNextDayData();
    clock.set(due);
    core.CheckTimers();
    return app.exec();
}
