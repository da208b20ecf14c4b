#include "quickbooks/autotransferfile.h"

#include "platform/drive/wholefile.h"
#include "quickbooks/qbtables.h"

#include <QFile>
#include <QStringList>

namespace qb {

QString autoTransferFilePath()
{
    return moduleFolder() + QLatin1Char('/') + QLatin1String(kAutoTransferFile);
}

std::optional<AutoTransferSettings> readAutoTransferSettings(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    while (lines.size() < 3)
        lines << QString();
    AutoTransferSettings settings;
    settings.outputFile = lines[0];
    settings.xReports = lines[1] == QLatin1String("X");
    settings.area = lines[2].trimmed().toInt();
    return settings;
}

bool writeAutoTransferSettings(const AutoTransferSettings& settings, const QString& path)
{
    const QString text = settings.outputFile + QLatin1String("\r\n") + settings.pollType() + QLatin1String("\r\n") +
                         QString::number(settings.area) + QLatin1String("\r\n");
    platform::WholeFile file(path);
    return file.open() && file.write(text.toUtf8()) && file.commit();
}

}  // namespace qb
