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

Column summedColumn(const char* field, const char* title, double width, const QString& format)
{
    return Column(QString::fromLatin1(field), QString::fromLatin1(title), width, format, TextAlign::Right, true);
}

void addPollReport(TemplateCatalog& catalog, const char* fileName, const char* title, const QList<Column>& columns,
                   PollHeader header)
{
    catalog.add(
        QString::fromLatin1(fileName),
        [title, columns, header](bool consolidated) {
            return pollReport(QString::fromLatin1(title), columns, consolidated, header);
        },
        true);
}

}  // namespace DefaultTemplates
