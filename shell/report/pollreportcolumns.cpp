/*
 * Builds the columns of poll report templates and enters whole reports in the catalog. Callers
 * assemble a column list from the helpers and hand it to addPollReport, which stores a function
 * that builds the template from that list when called.
 */
#include "shell/report/pollreportcolumns.h"

#include "shell/report/templatecatalog.h"

namespace DefaultTemplates {

Column textColumn(const char* field, const char* title, double width, TextAlign align)
{
    return Column(QString::fromLatin1(field), QString::fromLatin1(title), width, {}, align);
}

Column numberColumn(const char* field, const char* title, double width)
{
    return textColumn(field, title, width, TextAlign::Right);
}

QList<Column> tickColumns(const char* field, const char* title, int count, double width)
{
    QList<Column> columns;
    for (int n = 1; n <= count; ++n) {
        Column tick(QString::fromLatin1(field) + QString::number(n), QStringLiteral("%1 %2").arg(QLatin1String(title)).arg(n), width);
        tick.checkBox = true;
        columns << tick;
    }
    return columns;
}

Column summedColumn(const char* field, const char* title, double width, const QString& format)
{
    return Column(QString::fromLatin1(field), QString::fromLatin1(title), width, format, TextAlign::Right, true);
}

void addPollReport(TemplateCatalog& catalog, const char* fileName, const char* title, const QList<Column>& columns,
                   PollHeader header)
{
    // The list is copied into the stored function, so a temporary one is fine, but the title is
    // kept as a bare pointer and must outlive the entry, as a string literal does.
    catalog.add(
        QString::fromLatin1(fileName),
        [title, columns, header](bool consolidated) {
            return pollReport(QString::fromLatin1(title), columns, consolidated, header);
        },
        true);
}

}  // namespace DefaultTemplates
