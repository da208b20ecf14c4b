#pragma once
// Help pages: one HTML page per help keyword in the help folder the program ships ("help/"
// in the folder the program set with setBaseFolder, beside the executable by default;
// "<keyword>.html", the keyword's case does not matter), opened by the desktop's browser
// through the installed launcher. The legacy help files become folders: the main help file
// is the help folder itself, any other help file a sub-folder named after the file's base
// name ("Archive Help.HLP" -> "help/Archive Help/").
// A keyword with no page opens the folder's contents page "index.html".

#include <QString>

#include <functional>

namespace platform {

class HelpService {
public:
    static const QString kMainHelpFile;   // "Norva HELP FILE.HLP"

    HelpService();

    // The folder that holds the help folder (default, or when set empty: the executable's folder).
    QString baseFolder() const;
    void setBaseFolder(const QString& folder) { m_baseFolder = folder; }

    QString helpFile() const { return m_helpFile; }
    void setHelpFile(const QString& fileName) { m_helpFile = fileName; }

    // The main window's current help keyword; screens set it when they are shown.
    QString keyword() const { return m_keyword; }
    void setKeyword(const QString& keyword) { m_keyword = keyword; }

    // Folder of the current help file's pages.
    QString pagesFolder() const;
    // The page for `keyword`: its own page, else the contents page; empty when the folder
    // has neither or the keyword holds anything but letters, digits, "_" and "-".
    QString pageFor(const QString& keyword) const;
    // Opens the page for `keyword` in the desktop's browser without waiting for it; when there
    // is no page, or no browser opens it (which the desktop may find out seconds later), says
    // so in a message box, with the page's path for the second. False when it failed at once.
    // `done`, when given, is called once all is settled, after any message: true when a
    // browser took the page.
    bool showTopic(const QString& keyword, std::function<void(bool opened)> done = {}) const;

private:
    QString m_baseFolder;
    QString m_helpFile;
    QString m_keyword;
};

// The program's help (one per program).
HelpService& helpService();

} // namespace platform
