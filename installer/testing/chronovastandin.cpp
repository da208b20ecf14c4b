// A stand-in for Chronova in the uninstall's tests: it takes the scheduler's window messages
// on its program folder, as Chronova does, and ends when asked to ("end your program") as
// Chronova does then: its log-on entry ("--entry <path>") goes when it is one Chronova wrote,
// and the calendar switch of its program folder is turned off. Started with "--deaf" it ignores the request as a hung
// scheduler would; with "--when <file>" it carries it out late, once that file is there.
#include "platform/desktop/schedulerentry.h"
#include "platform/ini/inierror.h"
#include "platform/ini/inifile.h"
#include "platform/ini/inifilelock.h"
#include "platform/ipc/messageendpoint.h"
#include "platform/ipc/schedulermessages.h"
#include "platform/ipc/windowmessageevent.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <cstdio>

namespace {

QString argumentAfter(const QString& name)
{
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 ? arguments.value(at + 1) : QString();
}

void endAsAsked()
{
    if (const QString entry = argumentAfter(QStringLiteral("--entry")); platform::isSchedulersEntryFile(entry))
        QFile::remove(entry);
    const QString folder = qEnvironmentVariable("NORVAPOLL_HOME");
    if (!folder.isEmpty() && QDir(folder).exists()) {
        try {
            platform::updateIniFile(QDir(folder).filePath(QStringLiteral("norvapoll.INI")), [](platform::IniFile& ini) {
                ini.writeBool(QStringLiteral("Calendar"), QStringLiteral("On"), false);
            });
        } catch (const platform::IniError&) {
        }
    }
    QCoreApplication::quit();
}

void endWhenThere(const QString& file)
{
    if (file.isEmpty() || QFile::exists(file))
        return endAsAsked();
    QTimer::singleShot(50, [file] { endWhenThere(file); });
}

class StandIn final : public QObject {
public:
    explicit StandIn(bool deaf, QString when) : m_deaf(deaf), m_when(std::move(when)) {}
    bool event(QEvent* e) override
    {
        if (e->type() != platform::WindowMessageEvent::eventType())
            return QObject::event(e);
        if (!m_deaf && static_cast<platform::WindowMessageEvent*>(e)->message().message == platform::scheduler::kCloseProgram)
            endWhenThere(m_when);
        return true;
    }

private:
    bool m_deaf;
    QString m_when;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    StandIn window(app.arguments().contains(QStringLiteral("--deaf")), argumentAfter(QStringLiteral("--when")));
    platform::MessageEndpoint endpoint(platform::scheduler::schedulerWindow(), &window);
    if (!endpoint.listening())
        return 2;
    // Tells the test it listens.
    std::puts("listening");
    std::fflush(stdout);
    return app.exec();
}
