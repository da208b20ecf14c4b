#pragma once
// A small kit as `make package` unpacks it, for the installer's tests: the programs as
// stand-ins, a template, a help page, an icon, the real menu templates, the package's own menu
// entry and `setup` itself (the last two are never installed).
#include <QDir>
#include <QFile>
#include <QString>

namespace installer::testing {

inline void writeFile(const QString& path, const QByteArray& bytes, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

inline void makeFakeKit(const QString& kit)
{
    const QDir k(kit);
    for (const char* program : {"bin/norvapoll", "bin/Chronova", "bin/uninstall", "bin/setup"})
        writeFile(k.filePath(program), QByteArray("#!/bin/sh\n") + program + "\n", true);
    writeFile(k.filePath("share/norvapoll/Templates/Sharp410Dept.rtm"), "template");
    writeFile(k.filePath("share/norvapoll/Images.dat"), "pictures");
    writeFile(k.filePath("share/norvapoll/help/index.html"), "<html></html>");
    writeFile(k.filePath("share/icons/hicolor/scalable/apps/vantrel-norva-polling.svg"), "<svg/>");
    writeFile(k.filePath("share/applications/vantrel-norva-polling.desktop"), "Exec=/usr/bin/norvapoll\n");
    const QDir menu(QStringLiteral(NORVA_MENU_TEMPLATES));
    for (const QString& name : menu.entryList({"*.desktop.in"}, QDir::Files)) {
        QFile source(menu.filePath(name));
        source.open(QIODevice::ReadOnly);
        writeFile(k.filePath("share/norvapoll/menu/" + name), source.readAll());
    }
}

} // namespace installer::testing
