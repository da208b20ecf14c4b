#pragma once
// The per-user install: copies the suite from the unpacked kit `setup` runs from into the
// folder the user chose, fills the menu entries for that folder into the user's applications
// folder (and puts "Norva Polling" on the desktop when there is one), and lists every item in
// "uninstall.log" (uninstalllog.h) before it is written. The uninstaller goes first, so that
// an install stopped at any point (a power cut, a log-out) can be removed by it, or taken
// over by the next install into the same folder. A failed or cancelled install removes what
// it wrote. The user's data folder is never touched.
#include "installer/uninstalllog.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace installer {

struct InstallTarget {
    QString kit;            // the unpacked kit: "bin/setup", "bin/norvapoll", "share/norvapoll", ...
    QString destination;    // where the suite goes
    EntryFolders entries;   // where the menu and desktop entries go
};

// Files of the kit the install copies, relative to it: all of "bin" but `setup` itself, and
// all of "share" but the package's own menu entries (which name the package's folders);
// "bin/uninstall" first, the rest sorted.
QStringList kitFiles(const QString& kit);

// The default destination: "~/.local/opt/vantrel/norva".
QString defaultDestination();

// Why `destination` cannot take the install, or empty: it must be an absolute path to a new or
// empty folder, or to one that holds nothing but what an earlier install there listed (which
// the install removes first), apart from the user's data folder; and no other install of the
// user's may have its entries in `entries`, as this install's would replace them.
QString destinationProblem(const QString& destination, const EntryFolders& entries);

// The text of a menu entry from its template: "@<program>@" becomes the quoted path of that
// program in "<destination>/bin", "@<path>@" (with a "/") that of the shipped file in
// "<destination>/share/norvapoll", and an Icon name the path of its picture when the install
// holds one.
QString menuEntryText(const QString& templateText, const QString& destination);

class InstallEngine {
public:
    explicit InstallEngine(InstallTarget target) : m_target(std::move(target)) {}

    // Called after each file with the count done, the count in all and the file's name.
    std::function<void(int, int, const QString&)> progress;
    // Asked after each file: true stops the install, which then removes what it wrote.
    std::function<bool()> cancelled;

    // True when all is in place; otherwise what was written is removed again and `error` says
    // why it failed.
    bool run(QString& error);
    // The folder held an earlier install (or what a stopped one left), removed before the copy.
    bool tookOver() const { return m_tookOver; }
    bool wasCancelled() const { return m_cancelled; }

private:
    bool takeOver();
    bool copyFiles(const QStringList& files);
    void listFolderAhead(const QString& folder);
    bool makeFolder(const QString& folder);
    bool copyFile(const QString& relative);
    bool writeEntries();
    bool writeEntry(const QString& path, const QByteArray& text, bool executable);
    void rollBack();

    InstallTarget m_target;
    UninstallLogWriter m_log;
    QString m_error;
    bool m_tookOver = false;
    bool m_cancelled = false;
};

} // namespace installer
