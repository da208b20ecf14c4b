// The names the program offers for a print to a file or an export are made from the names of
// the reports, their templates and the programming files ("PLU/UPC", "Dept. Markdown"): made
// writable, each is one file in the folder offered, and a name that could be written already
// is offered as it stands.
#include "engine/ecrregistry.h"
#include "platform/drive/writablename.h"
#include "registers/families.h"
#include "shell/report/templatecatalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every name a print or an export of any family is offered under: the reports' names, the
// programming files' names and the titles of every template and its consolidated twin.
QStringList everyOfferedName()
{
    RegisterFamilies();
    QStringList names;
    for (const QString& name : EcrRptClasses().names())
        names << EcrRptClasses().create(name)->GetReportName();
    for (const QString& name : EcrPrgClasses().names())
        names << EcrPrgClasses().create(name)->GetPrgName();
    TemplateCatalog catalog;
    registerShellTemplates(catalog);
    RegisterFamilyTemplates(catalog);
    for (const TemplateCatalog::Entry& e : catalog.entries()) {
        names << e.build(false).title;
        if (e.withConsolidated)
            names << e.build(true).title;
    }
    names.removeAll(QString());
    names.removeDuplicates();
    return names;
}

}  // namespace

TEST(OfferedFileNames, EveryReportAndExportNameGivesAFileThatCanBeWritten)
{
    const QStringList names = everyOfferedName();
    ASSERT_TRUE(names.contains(QStringLiteral("PLU/UPC")));
    ASSERT_GT(names.size(), 100);
    QTemporaryDir dir;
    const QDir folder(dir.path());
    static const QRegularExpression unwritable(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]|^[. ]|[. ]$"));
    for (const QString& name : names) {
        const QString offered = platform::writableFileName(name);
        if (!name.contains(unwritable))
            EXPECT_EQ(offered, name);
        for (const char* suffix : {".pdf", ".txt"}) {
            const QString path = folder.filePath(offered + QLatin1String(suffix));
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly))
                << name.toStdString() << " -> " << path.toStdString() << ": " << file.errorString().toStdString();
            EXPECT_EQ(QFileInfo(path).absolutePath(), folder.absolutePath()) << name.toStdString();
        }
    }
    EXPECT_EQ(platform::writableFileName(QStringLiteral("PLU/UPC")), QStringLiteral("PLU_UPC"));
}
