// norva-sim: a simulated register for demos and manual tests.
//   norva-sim --pty [--dialect echo] [--fixture FILE]... [faults]      prints "pty: /dev/pts/N"
//   norva-sim --tcp PORT [...]                                       prints "tcp: 127.0.0.1:PORT"
// --option NAME=VALUE sets one of the dialect's own options (may be repeated).
// Faults: --drop-after N, --silent-from N[:COUNT], --corrupt N[:OFFSET], --nak N, --split N (see
// faultplan.h). --model M [--rom R] picks the register the dialect plays; --modem CALLS puts
// a modem in front (modemfront.h). NORVAPOLL_TICK_SPEED scales the register's own timing.
#include "registers/families.h"
#include "tools/simulator/dialect.h"
#include "tools/simulator/simulatorcore.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QMap>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {

// "N" or "N:M" into two numbers; M keeps its value when absent.
bool parsePair(const QString& text, int& first, int& second)
{
    // An empty text still splits into one empty part, so parts[0] exists and fails as a number.
    // "3" sets first to 3 and leaves second alone, "3:2" sets both, and "3:" fails on its empty
    // second part, with first already written.
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() > 2)
        return false;
    bool ok = false;
    first = parts[0].toInt(&ok);
    if (ok && parts.size() == 2)
        second = parts[1].toInt(&ok);
    return ok;
}

// Ends the process with status 2 and does not return, so the code after a call can take the
// checked value as good. std::exit does not unwind main(), so its local objects are not destroyed.
void fail(const QString& message)
{
    std::fprintf(stderr, "norva-sim: %s\n", qPrintable(message));
    std::exit(2);
}

sim::FaultPlan faultPlan(const QCommandLineParser& parser)
{
    sim::FaultPlan plan;
    // Carried from option to option: after the first one that fails to parse, the later ones are
    // not read, and the single check at the end reports it. Options that are not given leave the
    // plan's defaults in place.
    bool ok = true;
    if (parser.isSet(QStringLiteral("drop-after")))
        plan.dropAfterReply = parser.value(QStringLiteral("drop-after")).toInt(&ok);
    if (ok && parser.isSet(QStringLiteral("silent-from")))
        ok = parsePair(parser.value(QStringLiteral("silent-from")), plan.silentFromReply, plan.silentReplies);
    if (ok && parser.isSet(QStringLiteral("corrupt")))
        ok = parsePair(parser.value(QStringLiteral("corrupt")), plan.corruptReply, plan.corruptOffset);
    if (ok && parser.isSet(QStringLiteral("nak")))
        plan.naks = parser.value(QStringLiteral("nak")).toInt(&ok);
    if (ok && parser.isSet(QStringLiteral("split")))
        plan.splitBytes = parser.value(QStringLiteral("split")).toInt(&ok);
    if (!ok)
        fail(QStringLiteral("fault options take numbers: N or N:M"));
    return plan;
}

// "busy,connect" into the modem's answers to each call.
QList<QByteArray> modemAnswers(const QString& calls)
{
    static const QMap<QString, QByteArray> words{{QStringLiteral("connect"), "CONNECT 9600"},
                                                 {QStringLiteral("busy"), "BUSY"},
                                                 {QStringLiteral("nocarrier"), "NO CARRIER"},
                                                 {QStringLiteral("none"), QByteArray()}};
    QList<QByteArray> answers;
    // A trailing comma gives an empty last word, which is refused like any other unknown word.
    for (const QString& word : calls.split(QLatin1Char(','))) {
        // Looked up with contains() because "none" is a known word whose answer is empty, so an
        // empty value could not tell it from a typing error.
        if (!words.contains(word.trimmed().toLower()))
            fail(QStringLiteral("--modem takes connect, busy, nocarrier or none, not \"%1\"").arg(word));
        answers << words.value(word.trimmed().toLower());
    }
    return answers;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Has to come before the loop over Dialects() that builds the help text, and before
    // CreateDialect() looks a name up.
    RegisterFamilyDialects();
    QCommandLineParser parser;
    QString dialectHelp = QStringLiteral("Protocol to speak:");
    for (const sim::DialectEntry& entry : sim::Dialects())
        dialectHelp += QStringLiteral(" %1 (%2)").arg(entry.name, entry.description);
    parser.setApplicationDescription(QStringLiteral("A simulated cash register on a pseudo-terminal or localhost TCP."));
    parser.addHelpOption();
    // Without a value name the option is a plain switch; with one it takes an argument, and the
    // name shows in the help.
    const auto option = [](const char* name, const char* help, const char* value = nullptr) {
        return value ? QCommandLineOption(QLatin1String(name), QLatin1String(help), QLatin1String(value))
                     : QCommandLineOption(QLatin1String(name), QLatin1String(help));
    };
    // Built outside the lambda because its help is put together at run time and it has a default
    // value, neither of which the lambda provides for.
    QCommandLineOption dialectOption(QStringLiteral("dialect"), dialectHelp, QStringLiteral("name"), QStringLiteral("echo"));
    parser.addOptions({
        option("pty", "Serve on a new pseudo-terminal."),
        option("tcp", "Serve on 127.0.0.1:<port> (0: any free port).", "port"),
        dialectOption,
        option("fixture", "Blocks the register holds ([name] then hex lines); may be repeated.", "file"),
        option("drop-after", "Drop the line after reply N.", "N"),
        option("silent-from", "Send nothing from reply N on (for COUNT replies).", "N[:COUNT]"),
        option("corrupt", "Change byte OFFSET of reply N.", "N[:OFFSET]"),
        option("nak", "Refuse the first N requests.", "N"),
        option("split", "Write every reply in pieces of N bytes.", "N"),
        option("model", "The register model the dialect plays (sharp: 410, 420, 600, 700).", "model"),
        option("rom", "Its ROM version (sharp 410/420: RCC1A, RCC2A).", "rom"),
        option("modem", "Answer through a modem: how it answers each call in turn, the last repeating "
                        "(connect, busy, nocarrier, none), e.g. busy,connect.", "calls"),
        option("option", "One of the dialect's own options, NAME=VALUE (sharp over TCP/IP: frames=whole|split|joined, "
                         "busy=N, status=N, rje=N; sharp serial: serial-rje=ack|eot|nak; tec: counter=own|echo, "
                         "consolidation=report|own); may be repeated.", "name=value"),
        option("verbose", "Log the traffic on standard error."),
    });
    // Prints the help or an error and ends the program by itself on --help or an unknown option,
    // so what follows sees only options that parsed.
    parser.process(app);
    // The two are equal when both are given or neither is, so this lets through exactly one of
    // them.
    if (parser.isSet(QStringLiteral("pty")) == parser.isSet(QStringLiteral("tcp")))
        fail(QStringLiteral("give either --pty or --tcp PORT"));

    std::unique_ptr<sim::Dialect> dialect = sim::CreateDialect(parser.value(QStringLiteral("dialect")));
    if (!dialect)
        fail(QStringLiteral("no dialect \"%1\"").arg(parser.value(QStringLiteral("dialect"))));
    // Called even when neither option is given. The dialect answers with the reason for a refusal,
    // and an empty text means it accepted.
    if (const QString why = dialect->setModel(parser.value(QStringLiteral("model")), parser.value(QStringLiteral("rom")));
        !why.isEmpty())
        fail(why);
    for (const QString& setting : parser.values(QStringLiteral("option"))) {
        // Only the first "=" separates, so "a=b=c" gives the option a the value "b=c". The test eq
        // <= 0 refuses both a missing "=" and an empty name, while "a=" passes with an empty
        // value.
        const qsizetype eq = setting.indexOf(QLatin1Char('='));
        if (eq <= 0)
            fail(QStringLiteral("--option takes NAME=VALUE, not \"%1\"").arg(setting));
        if (const QString why = dialect->setOption(setting.left(eq), setting.mid(eq + 1)); !why.isEmpty())
            fail(why);
    }
    sim::Fixture fixture;
    try {
        for (const QString& file : parser.values(QStringLiteral("fixture")))   // later files win a name
            fixture.add(sim::Fixture::load(file));
    } catch (const std::runtime_error& e) {
        fail(QString::fromLocal8Bit(e.what()));
    }

    // The dialect and the fixture are moved into the core and must not be used here afterwards,
    // which is why the model and the options are set before this. A bad fault option also ends the
    // program here, before a terminal or port is opened.
    sim::SimulatorCore core(std::move(dialect), std::move(fixture), faultPlan(parser));
    if (parser.isSet(QStringLiteral("modem")))
        core.setModem(modemAnswers(parser.value(QStringLiteral("modem"))));
    if (parser.isSet(QStringLiteral("verbose")))
        QObject::connect(&core, &sim::SimulatorCore::logLine,
                         [](const QString& line) { std::fprintf(stderr, "%s\n", qPrintable(line)); });
    try {
        if (parser.isSet(QStringLiteral("pty"))) {
            std::printf("pty: %s\n", qPrintable(core.openPty()));
            // A dropped line ends the pseudo-terminal; offer a new one so the demo goes on.
            QObject::connect(&core, &sim::SimulatorCore::connectionEnded, &core, [&core] {
                // Queued, so the new pseudo-terminal is opened from the event loop once the
                // handling of the ended connection has returned, not from inside its signal.
                QMetaObject::invokeMethod(&core, [&core] {
                    std::printf("pty: %s\n", qPrintable(core.openPty()));
                    std::fflush(stdout);
                }, Qt::QueuedConnection);
            });
        } else {
            bool ok = false;
            const int port = parser.value(QStringLiteral("tcp")).toInt(&ok);
            // The range is checked before the cast, since 65536 would wrap to 0 as a quint16 and
            // mean any free port. The port printed is the one listenTcp() returns, as 0 leaves the
            // choice to the system.
            if (!ok || port < 0 || port > 65535)
                fail(QStringLiteral("--tcp takes a port number"));
            std::printf("tcp: 127.0.0.1:%u\n", core.listenTcp(static_cast<quint16>(port)));
        }
    } catch (const std::runtime_error& e) {
        fail(QString::fromLocal8Bit(e.what()));
    }
    // Output to a pipe is buffered in blocks, so without the flush a script that waits for the
    // path or port would not see it while the event loop runs.
    std::fflush(stdout);
    return app.exec();
}
