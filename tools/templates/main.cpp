// rtmgen <folder>: writes the default report templates into <folder> (the program's
// "Templates" folder). Each part of the program that opens templates registers its
// defaults here with one call.
#include "registers/families.h"
#include "shell/report/reporterror.h"
#include "shell/report/templatecatalog.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: rtmgen <templates folder>\n");
        return 2;
    }
    TemplateCatalog catalog;
    registerShellTemplates(catalog);
    RegisterFamilyTemplates(catalog);
    try {
        const QStringList written = catalog.writeAll(args.at(1));
        std::printf("rtmgen: %d templates in %s\n", int(written.size()), qPrintable(args.at(1)));
    } catch (const ReportError& e) {
        std::fprintf(stderr, "rtmgen: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
