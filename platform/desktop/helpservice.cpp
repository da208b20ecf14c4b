/*
 * Finds the HTML page for a help keyword and has the installed launcher open it. showTopic gets
 * the path from pageFor, which searches the folder that pagesFolder builds from the base folder
 * and the current help file. Paths are worked out on each call, so a changed setting counts from
 * the next lookup. A failure ends in a message box, at once or when the launcher's verdict
 * arrives.
 */
#include "platform/desktop/helpservice.h"

#include "platform/desktop/dialogservice.h"
#include "platform/desktop/launcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace platform {

const QString HelpService::kMainHelpFile = QStringLiteral("Norva HELP FILE.HLP");

namespace {

const QLatin1String kHelpFolder("help");
const QLatin1String kContentsPage("index");

// The page of `name` in `folder`, matched without regard to case.
QString findPage(const QString& folder, const QString& name)
{
    // Comparing against the folder's listing finds "Maintain.html" for "maintain" on a
    // case-sensitive file system too.
    const QString wanted = name + QLatin1String(".html");
    const QStringList pages = QDir(folder).entryList({QStringLiteral("*.html")}, QDir::Files);
    for (const QString& page : pages) {
        if (page.compare(wanted, Qt::CaseInsensitive) == 0)
            return QDir(folder).filePath(page);
    }
    return {};
}

} // namespace

HelpService::HelpService() : m_helpFile(kMainHelpFile) {}

QString HelpService::baseFolder() const
{
    // applicationDirPath needs the application object; before there is one, the empty path is
    // returned.
    if (m_baseFolder.isEmpty() && QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return m_baseFolder;
}

QString HelpService::pagesFolder() const
{
    const QString root = QDir(baseFolder()).filePath(kHelpFolder);
    if (m_helpFile.isEmpty() || m_helpFile.compare(kMainHelpFile, Qt::CaseInsensitive) == 0)
        return root;
    // Only the last suffix goes: "a.b.hlp" gives the sub-folder "a.b".
    return QDir(root).filePath(QFileInfo(m_helpFile).completeBaseName());
}

QString HelpService::pageFor(const QString& keyword) const
{
    static const QRegularExpression safeKeyword(QStringLiteral("^[A-Za-z0-9_-]+$"));
    // A refused keyword, such as "../index" or an empty one, does not fall back to the contents
    // page.
    if (!safeKeyword.match(keyword).hasMatch())
        return {};
    const QString folder = pagesFolder();
    const QString page = findPage(folder, keyword);
    return page.isEmpty() ? findPage(folder, kContentsPage) : page;
}

bool HelpService::showTopic(const QString& keyword, std::function<void(bool opened)> done) const
{
    const QString page = pageFor(keyword);
    if (page.isEmpty()) {
        showMessage(QStringLiteral("No help page was found for \"%1\" in %2.").arg(keyword, QDir::toNativeSeparators(pagesFolder())));
        if (done)
            done(false);
        return false;
    }
    // No browser to show it: the user can still open the page by hand.
    const auto notOpened = [page] {
        showMessage(QStringLiteral("The help page could not be opened: no web browser was found on this computer.\n"
                                   "Open this file in a browser to read it:\n%1")
                        .arg(QDir::toNativeSeparators(page)));
    };
    // The callback holds copies of the path and `done`, because it may run after showTopic has
    // returned.
    const bool handed = launcher().openUrl(QUrl::fromLocalFile(page), [notOpened, done](bool opened) {
        if (!opened)
            notOpened();
        if (done)
            done(opened);
    });
    // After a false return the launcher never calls the callback, so the message and `done` still
    // come just once.
    if (!handed) {
        notOpened();
        if (done)
            done(false);
    }
    return handed;
}

HelpService& helpService()
{
    static HelpService service;
    return service;
}

} // namespace platform
