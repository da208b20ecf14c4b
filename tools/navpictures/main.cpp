// navpictures <picture folder> <program folder>: writes the navigation bar's Images table
//     into the program folder from the picture files ("<number> <description>.png").
// navpictures --draw <picture folder>: draws the pictures kept in the repository anew.
#include "imagestable.h"

#include <QGuiApplication>
#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    // Drawing needs no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        if (args.size() == 3 && args.at(1) == QLatin1String("--draw")) {
            const QStringList files = DrawNavPictures(args.at(2));
            std::printf("navpictures: %d pictures drawn in %s\n", int(files.size()), qPrintable(args.at(2)));
            return 0;
        }
        if (args.size() == 3 && !args.at(1).startsWith(QLatin1String("--"))) {
            const QStringList files = BuildImagesTable(args.at(1), args.at(2));
            std::printf("navpictures: Images table with %d pictures in %s\n", int(files.size()), qPrintable(args.at(2)));
            return 0;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "navpictures: %s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: navpictures <picture folder> <program folder>\n"
                         "       navpictures --draw <picture folder>\n");
    return 2;
}
