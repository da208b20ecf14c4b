/*
 * Keeps a list of template builders by file name and turns it into files on request. Registration
 * only stores the builders; writeAll runs them, once for the plain template and once more for a
 * "Cons" twin where asked.
 */
#include "shell/report/templatecatalog.h"

#include "shell/report/defaulttemplates.h"
#include "shell/report/reporterror.h"
#include "shell/report/templatefile.h"

#include <QDir>

// A replacement takes over the old entry's position along with its new spelling, flag and builder,
// so the writing order stays stable. Ignoring case keeps two entries from sharing one file on a
// case-insensitive file system.
void TemplateCatalog::add(const QString& fileName, Builder build, bool withConsolidated)
{
    for (Entry& e : m_entries)
        if (e.fileName.compare(fileName, Qt::CaseInsensitive) == 0) {
            e = Entry{fileName, withConsolidated, std::move(build)};
            return;
        }
    m_entries.append(Entry{fileName, withConsolidated, std::move(build)});
}

QStringList TemplateCatalog::fileNames() const
{
    QStringList names;
    for (const Entry& e : m_entries) {
        names.append(e.fileName);
        if (e.withConsolidated)
            names.append(QStringLiteral("Cons") + e.fileName);
    }
    return names;
}

QStringList TemplateCatalog::writeAll(const QString& folder) const
{
    // mkpath also succeeds when the folder already exists, so a catalog can be written over an
    // earlier one.
    if (!QDir().mkpath(folder))
        throw ReportError(ReportError::Kind::Output, QStringLiteral("Cannot create \"%1\"").arg(folder));
    const QDir dir(folder);
    QStringList written;
    for (const Entry& e : m_entries) {
        TemplateFile::save(dir.filePath(e.fileName), e.build(false));
        written.append(dir.filePath(e.fileName));
        if (e.withConsolidated) {
            const QString cons = dir.filePath(QStringLiteral("Cons") + e.fileName);
            TemplateFile::save(cons, e.build(true));
            written.append(cons);
        }
    }
    return written;
}

void registerShellTemplates(TemplateCatalog& catalog)
{
    // The builder ignores its flag because the entry is registered without a twin and writeAll
    // therefore only passes false.
    catalog.add(QStringLiteral("tClassifications.rtm"), [](bool) {
        return DefaultTemplates::listing(QStringLiteral("Classifications"),
                                         {{QStringLiteral("ClassNumber"), QStringLiteral("Class Number"), 30, {},
                                           TextAlign::Right},
                                          {QStringLiteral("Description"), QStringLiteral("Description"), 80}});
    });
}
