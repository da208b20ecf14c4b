#include "installer/installengine.h"

#include "platform/desktop/desktopentry.h"
#include "platform/drive/wholefile.h"
#include "platform/home/programfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

namespace installer {

namespace {

const QString kShareFolder = QStringLiteral("share/norvapoll");
const QString kMenuTemplates = QStringLiteral("share/norvapoll/menu");
const QString kIconFolder = QStringLiteral("share/icons/hicolor/scalable/apps");
const QString kDesktopEntry = QStringLiteral("vantrel-norva-polling.desktop");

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
    return files;
}

QString defaultDestination()
{
    return QDir::homePath() + QStringLiteral("/.local/opt/vantrel/norva");
}

QString destinationProblem(const QString& destination)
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
    if (info.isDir() && !QDir(destination).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        return QStringLiteral("\"%1\" is not empty. If Norva Polling is installed there, remove it with \"Norva "
                              "uninstall\" first, or choose a new folder.")
            .arg(destination);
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
    int done = 0;
    for (const QString& relative : files) {
        if (!copyFile(relative)) {
            rollBack();
            error = m_error;
            return false;
        }
        if (progress)
            progress(++done, files.size(), relative);
    }
    if (!writeEntries()) {
        rollBack();
        error = m_error;
        return false;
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
    if (!m_log.add(UninstallItem::File, target)) {
        m_error = QStringLiteral("The list of installed files cannot be written: %1").arg(m_log.errorString());
        return false;
    }
    QString why;
    if (!platform::copyWhole(source, target, &why)) {
        m_error = QStringLiteral("\"%1\" cannot be copied to \"%2\": %3").arg(source, target, why);
        return false;
    }
    return true;
}

bool InstallEngine::writeEntries()
{
    const QDir templates(QDir(m_target.destination).filePath(kMenuTemplates));
    const QStringList names = templates.entryList({QStringLiteral("*.desktop.in")}, QDir::Files, QDir::Name);
    if (!m_target.entries.applications.isEmpty() && !QDir().mkpath(m_target.entries.applications)) {
        m_error = QStringLiteral("The menu folder \"%1\" cannot be made.").arg(m_target.entries.applications);
        return false;
    }
    for (const QString& name : names) {
        QFile file(templates.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            m_error = QStringLiteral("\"%1\" cannot be read.").arg(file.fileName());
            return false;
        }
        const QByteArray text = menuEntryText(QString::fromUtf8(file.readAll()), m_target.destination).toUtf8();
        const QString entry = name.chopped(3);   // without ".in"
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
