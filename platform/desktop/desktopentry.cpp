#include "platform/desktop/desktopentry.h"

#include <QDir>
#include <algorithm>

namespace platform {

namespace {
QString xdgFolder(const char* variable, const QString& fallback)
{
    const QString named = qEnvironmentVariable(variable);
    return named.isEmpty() ? QDir::homePath() + fallback : named;
}
} // namespace

QString userAutostartFolder()
{
    return xdgFolder("XDG_CONFIG_HOME", QStringLiteral("/.config")) + QStringLiteral("/autostart");
}

QString userApplicationsFolder()
{
    return xdgFolder("XDG_DATA_HOME", QStringLiteral("/.local/share")) + QStringLiteral("/applications");
}

QString desktopEntryValue(QString value)
{
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    value.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    value.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return value;
}

QString desktopExecArgument(const QString& argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString quoted = argument;
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    if (std::none_of(argument.begin(), argument.end(), [](QChar c) { return reserved.contains(c); }))
        return quoted;
    QString escaped;
    for (const QChar c : quoted) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString desktopExecValue(const QStringList& arguments)
{
    QStringList quoted;
    for (const QString& argument : arguments)
        quoted << desktopExecArgument(argument);
    return desktopEntryValue(quoted.join(QLatin1Char(' ')));
}

QString desktopEntryKey(const QString& text, const QString& key)
{
    bool inGroup = false;
    const QString prefix = key + QLatin1Char('=');
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inGroup = line == QLatin1String("[Desktop Entry]");
        else if (inGroup && line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    return {};
}

QStringList desktopExecArguments(const QString& value)
{
    // The string type first: "\s", "\n", "\t", "\r" and "\\".
    QString line;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            line += c;
            continue;
        }
        const QChar next = value.at(++i);
        line += next == QLatin1Char('s') ? QChar(QLatin1Char(' '))
            : next == QLatin1Char('n')   ? QChar(QLatin1Char('\n'))
            : next == QLatin1Char('t')   ? QChar(QLatin1Char('\t'))
            : next == QLatin1Char('r')   ? QChar(QLatin1Char('\r'))
                                         : next;
    }
    // Then the command line: blanks part the arguments outside double quotes; inside them a
    // backslash keeps the next character.
    QStringList arguments;
    QString argument;
    bool started = false;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == QLatin1Char('"'))
                quoted = false;
            else if (c == QLatin1Char('\\') && i + 1 < line.size())
                argument += line.at(++i);
            else
                argument += c;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (started)
                arguments << argument.replace(QStringLiteral("%%"), QStringLiteral("%"));
            argument.clear();
            started = false;
        } else {
            started = true;
            if (c == QLatin1Char('"'))
                quoted = true;
            else
                argument += c;
        }
    }
    if (started)
        arguments << argument.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return arguments;
}

} // namespace platform
