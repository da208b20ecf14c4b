// An entry's Exec line read back as a desktop reads it: the arguments written are the
// arguments read, whatever characters they hold.
#include "platform/desktop/desktopentry.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(DesktopEntryTest, AnExecValueReadsBackAsTheArgumentsWritten)
{
    const QStringList cases[] = {
        {"/opt/norva/bin/norvapoll"},
        {"xdg-open", "/home/ann/my apps/norva/share/norvapoll/help/index.html"},
        {"/usr/bin/env", "NORVAPOLL_HOME=/home/ann/Corner Shop", "/home/ann/bin dir/Chronova"},
        {"/odd \"$HOME\" `x` \\ 100% ;&|<>*?#()'~/bin/Chronova", "tab\there", "line\nbreak"},
    };
    for (const QStringList& arguments : cases) {
        const QString value = platform::desktopExecValue(arguments);
        EXPECT_EQ(platform::desktopExecArguments(value), arguments) << value.toStdString();
    }
}

// A key as a desktop reads it: blanks around "=" belong to neither side, a comment, a
// translation or another group's key is none of it, and of a key written twice the last holds,
// also where the group stands twice.
TEST(DesktopEntryTest, AKeyIsReadFromTheDesktopEntryGroupOnly)
{
    const QString text = "# a comment\n[Desktop Entry]\nType=Application\nName=Norva Polling\nExec=\"/a b/bin/norvapoll\"\n"
                         "TryExec=/a b/bin/norvapoll\n\n[Desktop Action Other]\nExec=/usr/bin/other\n";
    EXPECT_EQ(platform::desktopEntryKey(text, "Exec"), "\"/a b/bin/norvapoll\"");
    EXPECT_EQ(platform::desktopEntryKey(text, "TryExec"), "/a b/bin/norvapoll");
    EXPECT_EQ(platform::desktopEntryKey(text, "Path"), "");
    EXPECT_EQ(platform::desktopEntryKey("[Desktop Action Other]\nExec=/usr/bin/other\n", "Exec"), "");

    const struct {
        const char* what;
        QString text;
        QString exec;
    } cases[] = {
        {"blanks around \"=\"", "[Desktop Entry]\nExec = /opt/bin/Chronova --x\n", "/opt/bin/Chronova --x"},
        {"a tab before \"=\", blanks leading the line", "[Desktop Entry]\n  Exec\t=/opt/bin/Chronova\n", "/opt/bin/Chronova"},
        {"a comment naming the key", "[Desktop Entry]\n#Exec=/opt/bin/Chronova\n", ""},
        {"a translation only", "[Desktop Entry]\nExec[de]=/opt/bin/Chronova\n", ""},
        {"a longer key", "[Desktop Entry]\nExecute=/opt/bin/Chronova\n", ""},
        {"written twice", "[Desktop Entry]\nExec=/usr/bin/true\nExec = /opt/bin/Chronova\n", "/opt/bin/Chronova"},
        {"the group twice", "[Desktop Entry]\nExec=/usr/bin/true\n[Desktop Action A]\nExec=/a\n[Desktop Entry]\nExec=/b\n", "/b"},
        {"CR LF line ends", "[Desktop Entry]\r\nExec=/opt/bin/Chronova\r\n", "/opt/bin/Chronova"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::desktopEntryKey(c.text, "Exec"), c.exec) << c.what;
}

// The quoting of an Exec value as the format gives it and a desktop undoes it: the string
// type's escapes first ("\\\\" for one backslash inside quotes), then double quotes with "\"",
// "\`", "\$" and "\\" escaped, single quotes, and a backslash outside quotes.
TEST(DesktopEntryTest, AnExecValueIsPartedAsADesktopPartsIt)
{
    const struct {
        QString value;
        QStringList arguments;
    } cases[] = {
        {"\"/a b/bin/norvapoll\" --help-page=index", {"/a b/bin/norvapoll", "--help-page=index"}},
        {"sh -c \"echo \\\\\"hi\\\\\" \\\\$HOME\"", {"sh", "-c", "echo \"hi\" $HOME"}},
        {"\"a\\\\\\\\b\" \"c\\\\d\"", {"a\\b", "c\\d"}},
        {"sh -c 'exec \"/a b/x\"; $HOME'", {"sh", "-c", "exec \"/a b/x\"; $HOME"}},
        {"/a\\\\ b/x  100%%\\s", {"/a b/x", "100%"}},
        {"\\s/opt//bin/x", {"/opt//bin/x"}},
        {"sh -c \"exec \\$HOME/x \\d\"", {"sh", "-c", "exec $HOME/x \\d"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::desktopExecArguments(c.value), c.arguments) << c.value.toStdString();
}

// The paths an entry's command may start a program by, as spelt: its arguments that are
// paths or give a name one, a program relative to its working folder, and what a shell it
// starts would run, with "~" and "$HOME" read as the home folder. A hidden entry starts nothing.
TEST(DesktopEntryTest, TheProgramsAnEntryStartsAreFoundHoweverItsCommandSpellsThem)
{
    const QString home = QDir::homePath();
    const struct {
        const char* what;
        QString entry;
        QStringList paths;
    } cases[] = {
        {"a program by its path", "Exec=/opt/n/bin/Chronova", {"/opt/n/bin/Chronova"}},
        {"blanks around \"=\", \"//\" and \"..\"", "Exec = /opt//n/../n/bin/Chronova", {"/opt//n/../n/bin/Chronova"}},
        {"through env, with a folder given", "Exec=/usr/bin/env NORVAPOLL_HOME=/home/a/shop /opt/n/bin/Chronova",
         {"/usr/bin/env", "/home/a/shop", "/opt/n/bin/Chronova"}},
        {"a shell's delay line", "Exec=sh -c \"sleep 60; exec /opt/n/bin/Chronova\"", {"/opt/n/bin/Chronova"}},
        {"a shell's line through the home folder",
         "Exec=sh -c 'sleep 60 && ~/n/bin/Chronova || $HOME/m/bin/Chronova; ${HOME}/k/x'",
         {home + "/n/bin/Chronova", home + "/m/bin/Chronova", home + "/k/x"}},
        {"\"$HOME\" in double quotes, not in single ones",
         "Exec=sh -c \"\\\\\"\\\\$HOME/b\\\\\"; '\\\\$HOME/c'; \\\\$HOMEX/d\"", {home + "/b"}},
        {"a program in the working folder", "Path=/opt/n/bin\nExec=./Chronova", {"/opt/n/bin/./Chronova"}},
        {"a program in the home folder", "Exec=n/bin/Chronova", {home + "/n/bin/Chronova"}},
        {"a program found on the PATH", "Exec=Chronova", {}},
        {"the program's \"~\" read by no shell: a folder of that name", "Exec=~/n/bin/Chronova",
         {home + "/~/n/bin/Chronova"}},
        {"hidden", "Hidden=true\nExec=/opt/n/bin/Chronova", {}},
        {"hidden, then shown", "Hidden=true\nHidden=false\nExec=/opt/n/bin/Chronova", {"/opt/n/bin/Chronova"}},
        {"no command", "Path=/opt/n/bin", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::desktopEntryCommandPaths("[Desktop Entry]\nType=Application\n" + c.entry + "\n"), c.paths)
            << c.what;
}
