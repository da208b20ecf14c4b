#include "installer/installengine.h"

#include "platform/desktop/desktopentry.h"
#include "platform/drive/filewrite.h"
#include "platform/drive/wholefile.h"
#include "platform/home/programfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace installer {

namespace {

const QString kShareFolder = QStringLiteral("share/norvapoll");
const QString kMenuTemplates = QStringLiteral("share/norvapoll/menu");
const QString kIconFolder = QStringLiteral("share/icons/hicolor/scalable/apps");
const QString kDesktopEntry = QStringLiteral("vantrel-norva-polling.desktop");
const QString kUninstaller = QStringLiteral("bin/uninstall");

bool sameOrInside(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

} // namespace

QStringList kitFiles(const QString& kit)
{
    QStringList files;
    const QDir root(kit);
    for (const QString& top : {QStringLiteral("bin"), QStringLiteral("share")}) {
        QDirIterator it(root.filePath(top), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString relative = root.relativeFilePath(it.next());
            if (relative == QLatin1String("bin/setup") || relative.startsWith(QLatin1String("share/applications/")))
                continue;
            files << relative;
        }
    }
    files.sort();
    if (files.removeOne(kUninstaller))
        files.prepend(kUninstaller);
    return files;
}

QString defaultDestination()
{
    return QDir::homePath() + QStringLiteral("/.local/opt/vantrel/norva");
}

QString destinationProblem(const QString& destination, const EntryFolders& entries)
{
    if (destination.trimmed().isEmpty() || !QDir::isAbsolutePath(destination))
        return QStringLiteral("Please enter the full path of the folder to install into.");
    if (destination.contains(QLatin1Char('\n')) || destination.contains(QLatin1Char('\t')))
        return QStringLiteral("The folder's name may not hold a line break or a tab.");
    const QString dest = platform::realPath(destination);
    const QString data = platform::realPath(platform::suiteDataFolder());
    if (sameOrInside(dest, data) || sameOrInside(data, dest))
        return QStringLiteral("\"%1\" holds your Norva data (\"%2\"): please choose another folder.").arg(destination, data);
    const QFileInfo info(destination);
    if (info.exists() && !info.isDir())
        return QStringLiteral("\"%1\" is a file: please choose a folder.").arg(destination);
    if (info.isDir() && !QDir(destination).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
        && !holdsOnlyListedItems(destination, entries))
        return QStringLiteral("\"%1\" is not empty. If Norva Polling is installed there, remove it with \"Norva "
                              "uninstall\" first, or choose a new folder.")
            .arg(destination);
    if (const QString other = otherInstallWithEntries(destination, entries); !other.isEmpty())
        return QStringLiteral("Norva Polling is installed for you in \"%1\" already, and its menu entries would be "
                              "replaced. Remove it with \"Norva uninstall\" first, or install into that folder again.")
            .arg(other);
    return {};
}

QString menuEntryText(const QString& templateText, const QString& destination)
{
    const QDir dest(destination);
    static const QRegularExpression token(QStringLiteral("@([^@\n]+)@"));
    QString text;
    qsizetype from = 0;
    for (auto it = token.globalMatch(templateText); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString target = match.captured(1);
        const QString path = target.contains(QLatin1Char('/')) ? dest.filePath(kShareFolder + QLatin1Char('/') + target)
                                                               : dest.filePath(QStringLiteral("bin/") + target);
        text += templateText.mid(from, match.capturedStart() - from) + platform::desktopExecValue({path});
        from = match.capturedEnd();
    }
    text += templateText.mid(from);
    static const QRegularExpression icon(QStringLiteral("^Icon=(.*)$"), QRegularExpression::MultilineOption);
    if (const QRegularExpressionMatch named = icon.match(text); named.hasMatch()) {
        const QString picture = dest.filePath(kIconFolder + QLatin1Char('/') + named.captured(1) + QStringLiteral(".svg"));
        if (QFileInfo(picture).isFile())
            text.replace(named.capturedStart(1), named.capturedLength(1), platform::desktopEntryValue(picture));
    }
    return text;
}

bool InstallEngine::run(QString& error)
{
    // Only an unpacked kit holds the shipped files in their install form; a build tree's "bin"
    // holds every test program as well.
    const bool isKit = QFileInfo(QDir(m_target.kit).filePath(kShareFolder)).isDir();
    const QStringList files = isKit ? kitFiles(m_target.kit) : QStringList();
    if (files.isEmpty()) {
        error = QStringLiteral("There is nothing to install in \"%1\".").arg(m_target.kit);
        return false;
    }
    if (const QString problem = destinationProblem(m_target.destination, m_target.entries); !problem.isEmpty()) {
        error = problem;
        return false;
    }
    if (!takeOver()) {
        error = m_error;
        return false;
    }
    QStringList missing;
    for (QFileInfo up(m_target.destination); !up.exists(); up.setFile(up.path()))
        missing.prepend(up.absoluteFilePath());
    if (!QDir().mkpath(m_target.destination) || !m_log.open(m_target.destination)) {
        error = QStringLiteral("\"%1\" cannot be made or written to.").arg(m_target.destination);
        for (auto it = missing.crbegin(); it != missing.crend(); ++it)
            QDir().rmdir(*it);
        return false;
    }
    // The folders made for it are listed first, so that removal takes them last (when empty).
    for (const QString& folder : missing)
        m_log.add(UninstallItem::Folder, QDir::cleanPath(folder));
    if (!copyFiles(files) || !writeEntries()) {
        rollBack();
        error = m_error;
        return false;
    }
    return true;
}

bool InstallEngine::takeOver()
{
    if (!QFileInfo::exists(QDir(m_target.destination).filePath(kUninstallLogName)))
        return true;
    // destinationProblem found nothing in the folder but what its list names. Chronova's
    // log-on entry stays: it starts the same program again once this install is done.
    // The folders above it that the earlier install made may hold other files of the user's
    // by now; only what stays inside it is in the way.
    const UninstallResult earlier = removeInstalled(m_target.destination, m_target.entries, LogOnEntries::Keep);
    const QString inside = QDir::cleanPath(m_target.destination) + QLatin1Char('/');
    const bool inTheWay = std::any_of(earlier.notRemoved.begin(), earlier.notRemoved.end(),
                                      [&inside](const QString& item) { return item.startsWith(inside); });
    if (earlier.refused || inTheWay) {
        m_error = QStringLiteral("The earlier install in \"%1\" cannot be removed. %2").arg(m_target.destination, earlier.message);
        return false;
    }
    m_tookOver = true;
    return true;
}

bool InstallEngine::copyFiles(const QStringList& files)
{
    int done = 0;
    for (const QString& relative : files) {
        if (!copyFile(relative))
            return false;
        if (progress)
            progress(++done, files.size(), relative);
        if (cancelled && cancelled()) {
            m_cancelled = true;
            m_error = QStringLiteral("The install was cancelled.");
            return false;
        }
    }
    return true;
}

bool InstallEngine::makeFolder(const QString& folder)
{
    if (QFileInfo(folder).isDir())
        return true;
    if (!makeFolder(QFileInfo(folder).path()))
        return false;
    if (!m_log.add(UninstallItem::Folder, folder) || !QDir().mkdir(folder)) {
        m_error = QStringLiteral("The folder \"%1\" cannot be made.").arg(folder);
        return false;
    }
    return true;
}

bool InstallEngine::copyFile(const QString& relative)
{
    const QString source = QDir(m_target.kit).filePath(relative);
    const QString target = QDir(m_target.destination).filePath(relative);
    if (!makeFolder(QFileInfo(target).path()))
        return false;
    QFile in(source);
    // Written in place: the folder is new, so no good file is replaced, and the list names the
    // file before it is begun, so a copy cut short is removed with the rest.
    QFile out(target);
    if (!m_log.add(UninstallItem::File, target)) {
        m_error = QStringLiteral("The list of installed files cannot be written: %1").arg(m_log.errorString());
        return false;
    }
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        m_error = QStringLiteral("\"%1\" cannot be copied to \"%2\": %3")
                      .arg(source, target, platform::failureReason(in.isOpen() ? static_cast<const QFileDevice&>(out) : in));
        return false;
    }
    QString why;
    while (!in.atEnd() && why.isEmpty()) {
        const QByteArray block = in.read(1 << 20);
        if (block.isEmpty() && !in.atEnd())
            why = platform::failureReason(in);
        else
            platform::writeAll(out, block, &why);
    }
    if (why.isEmpty() && !out.setPermissions(in.permissions()))
        why = platform::failureReason(out);
    if (!why.isEmpty()) {
        m_error = QStringLiteral("\"%1\" cannot be copied to \"%2\": %3").arg(source, target, why);
        return false;
    }
    return true;
}

// Listed as a folder of the install while it is not there: Chronova of this install makes it
// for its log-on entry, and an uninstall takes it away again when nothing else is in it.
void InstallEngine::listFolderAhead(const QString& folder)
{
    QStringList missing;
    for (QFileInfo up(folder); !folder.isEmpty() && !up.exists(); up.setFile(up.path()))
        missing.prepend(QDir::cleanPath(up.absoluteFilePath()));
    for (const QString& made : missing)
        m_log.add(UninstallItem::Folder, made);
}

bool InstallEngine::writeEntries()
{
    const QDir templates(QDir(m_target.destination).filePath(kMenuTemplates));
    if (!m_target.entries.applications.isEmpty() && !makeFolder(QDir::cleanPath(m_target.entries.applications)))
        return false;
    listFolderAhead(m_target.entries.autostart);
    for (const QString& entry : shippedEntryNames()) {
        QFile file(templates.filePath(entry + QStringLiteral(".in")));
        if (!file.open(QIODevice::ReadOnly)) {
            m_error = QStringLiteral("\"%1\" cannot be read.").arg(file.fileName());
            return false;
        }
        const QByteArray text = menuEntryText(QString::fromUtf8(file.readAll()), m_target.destination).toUtf8();
        if (!m_target.entries.applications.isEmpty()
            && !writeEntry(QDir(m_target.entries.applications).filePath(entry), text, false))
            return false;
        // The desktop carries the main program, as the start menu does, where there is a desktop.
        if (entry == kDesktopEntry && QFileInfo(m_target.entries.desktop).isDir()
            && !writeEntry(QDir(m_target.entries.desktop).filePath(entry), text, true))
            return false;
    }
    return true;
}

bool InstallEngine::writeEntry(const QString& path, const QByteArray& text, bool executable)
{
    platform::WholeFile file(path);
    // Launchers on the desktop run only when marked executable.
    const QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
        | QFileDevice::ReadOther
        | (executable ? QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther : QFileDevice::Permissions());
    if (!m_log.add(UninstallItem::Entry, path)) {
        m_error = QStringLiteral("The list of installed files cannot be written: %1").arg(m_log.errorString());
        return false;
    }
    if (!file.open() || !file.write(text) || !file.setPermissions(mode) || !file.commit()) {
        m_error = QStringLiteral("The entry \"%1\" cannot be written: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

void InstallEngine::rollBack()
{
    removeInstalled(m_target.destination, m_target.entries);
}

} // namespace installer
