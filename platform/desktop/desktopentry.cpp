#include "platform/desktop/desktopentry.h"

#include <QDir>
#include <QRegularExpression>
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
    // As a desktop reads it: blanks around "=" are no part of the key or the value, a comment
    // or another group's line is none of the entry's, and where a key stands twice the last
    // one holds (a group that stands twice is read as one).
    bool inGroup = false;
    QString value;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (inGroup && !line.startsWith(QLatin1Char('#')) && equals > 0 && line.left(equals).trimmed() == key)
            value = line.mid(equals + 1).trimmed();
    }
    return value;
}

QString desktopEntryString(const QString& value)
{
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            text += c;
            continue;
        }
        const QChar next = value.at(++i);
        // Of another escape, which the format does not know, the backslash stays, as a
        // desktop reads it ("\$" within an Exec's quotes is for its quoting to undo).
        text += next == QLatin1Char('s') ? QStringLiteral(" ")
            : next == QLatin1Char('n')   ? QStringLiteral("\n")
            : next == QLatin1Char('t')   ? QStringLiteral("\t")
            : next == QLatin1Char('r')   ? QStringLiteral("\r")
            : next == QLatin1Char('\\')  ? QStringLiteral("\\")
                                         : QString(QLatin1Char('\\')) + next;
    }
    return text;
}

namespace {

// Where "$HOME" or "${HOME}" begins at `at` in `line`: how many characters it takes, else 0.
qsizetype homeVariableAt(const QString& line, qsizetype at)
{
    const QStringView rest = QStringView(line).mid(at);
    if (rest.startsWith(QLatin1String("${HOME}")))
        return 7;
    if (!rest.startsWith(QLatin1String("$HOME")))
        return 0;
    const bool longerName = rest.size() > 5 && (rest.at(5).isLetterOrNumber() || rest.at(5) == QLatin1Char('_'));
    return longerName ? 0 : 5;
}

// The words of `line` by a shell's rules, which the quoting of an Exec value follows: a word
// ends at a character of `parting` outside quotes; inside double quotes a backslash keeps the
// next character when it is one of the four the format escapes there, inside single quotes
// nothing is special, and outside quotes a backslash keeps the next character whatever it is.
// With a `home`, "~" at a word's start and "$HOME" outside single quotes are read as it, as a
// shell reads them.
QStringList wordsOf(const QString& line, const QString& parting, const QString& home = {})
{
    static const QString escapedInQuotes = QStringLiteral("\"`$\\");
    QStringList words;
    QString word;
    bool started = false;
    QChar quote;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        const qsizetype homeLength = home.isEmpty() || quote == QLatin1Char('\'') ? 0 : homeVariableAt(line, i);
        if (quote == QLatin1Char('\'')) {
            if (c == quote)
                quote = QChar();
            else
                word += c;
        } else if (homeLength > 0) {
            word += home;
            started = true;
            i += homeLength - 1;
        } else if (quote == QLatin1Char('"')) {
            if (c == quote)
                quote = QChar();
            else if (c == QLatin1Char('\\') && i + 1 < line.size() && escapedInQuotes.contains(line.at(i + 1)))
                word += line.at(++i);
            else
                word += c;
        } else if (parting.contains(c)) {
            if (started)
                words << word;
            word.clear();
            started = false;
        } else if (!home.isEmpty() && c == QLatin1Char('~') && !started
                   && (i + 1 == line.size() || line.at(i + 1) == QLatin1Char('/'))) {
            word += home;
            started = true;
        } else {
            started = true;
            if (c == QLatin1Char('"') || c == QLatin1Char('\''))
                quote = c;
            else if (c == QLatin1Char('\\') && i + 1 < line.size())
                word += line.at(++i);
            else
                word += c;
        }
    }
    if (started)
        words << word;
    return words;
}

} // namespace

QStringList desktopExecArguments(const QString& value)
{
    // The string type's escapes first, then the command line as the desktop parts it.
    QStringList arguments = wordsOf(desktopEntryString(value), QStringLiteral(" \t"));
    for (QString& argument : arguments)
        argument.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return arguments;
}

namespace {

// `word`, and the value it gives a name when it is an assignment ("NAME=value", as a shell and
// "/usr/bin/env" read it).
QStringList withAssignedValue(const QString& word)
{
    static const QRegularExpression assignment(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*=(.*)$"),
                                               QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = assignment.match(word);
    return match.hasMatch() ? QStringList{word, match.captured(1)} : QStringList{word};
}

} // namespace

QStringList desktopEntryCommandPaths(const QString& text)
{
    if (desktopEntryKey(text, QStringLiteral("Hidden")) == QLatin1String("true"))
        return {};
    const QStringList arguments = desktopExecArguments(desktopEntryKey(text, QStringLiteral("Exec")));
    if (arguments.isEmpty())
        return {};
    const QString home = QDir::homePath();
    QStringList paths;
    const auto add = [&paths](const QString& path) {
        if (QDir::isAbsolutePath(path) && !paths.contains(path))
            paths << path;
    };
    // The program a relative path names is looked for where it runs.
    const QString& program = arguments.first();
    if (!QDir::isAbsolutePath(program) && program.contains(QLatin1Char('/'))) {
        const QString workingFolder = desktopEntryString(desktopEntryKey(text, QStringLiteral("Path")));
        add(QDir(QDir::isAbsolutePath(workingFolder) ? workingFolder : home).filePath(program));
    }
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        for (const QString& path : withAssignedValue(arguments[i]))
            add(path);
        // An argument a shell may run ("-c" and its line): a word ends where one command parts
        // from the next too. The program itself is started as it stands, no shell reading it.
        if (i > 0)
            for (const QString& word : wordsOf(arguments[i], QStringLiteral(" \t\n;&|()`<>"), home))
                for (const QString& path : withAssignedValue(word))
                    add(path);
    }
    return paths;
}

} // namespace platform
