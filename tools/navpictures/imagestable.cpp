/*
 * Draws the navigation bar's pictures as small PNG files and, separately, packs a folder of such
 * files into the Images table. The two public functions meet only in the file names:
 * DrawNavPictures writes "<number> <description>.png", and BuildImagesTable takes the number and
 * description back out of that name. The draw functions share one contract: they get a painter
 * with the ink pen already set and change pen or brush as they need. Failures found here leave
 * through fail() as std::runtime_error.
 */
#include "imagestable.h"

#include "engine/tdmpolling.h"
#include "platform/table/table.h"
#include "platform/table/tablefiles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace {

// Longer descriptions from file names are cut to this length, not refused.
constexpr int kDescriptionLength = 30;
// The draw functions use fixed coordinates for a 32 by 32 picture, so a new size here would not
// scale them.
constexpr int kSize = 32;

// Marked noreturn because callers carry on below it as if the failed condition were ruled out.
[[noreturn]] void fail(const QString& text)
{
    throw std::runtime_error(text.toStdString());
}

const QColor kInk(20, 40, 110);
const QColor kFill(120, 170, 230);
const QColor kAccent(240, 180, 60);

void drawPreferences(QPainter& p)
{
    for (int row = 0; row < 3; ++row) {
        const int y = 8 + row * 8;
        p.drawLine(5, y, 27, y);
        const int knob = 9 + row * 6;
        p.setBrush(row == 1 ? kAccent : kFill);
        p.drawEllipse(QPointF(knob, y), 3.5, 3.5);
    }
}

void drawMachineList(QPainter& p)
{
    p.setBrush(kFill);
    p.drawRect(6, 5, 20, 7);     // display
    p.drawRect(3, 13, 26, 15);   // body
    p.setBrush(kInk);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 4; ++col)
            p.drawRect(7 + col * 5, 17 + row * 5, 2, 2);
}

void drawCommunications(QPainter& p)
{
    // The head is drawn back from the tip: going right (5 to 27) d is -5, so its strokes end at x
    // 22; going left it is 5.
    const auto arrow = [&p](int y, int from, int to) {
        p.drawLine(from, y, to, y);
        const int d = to > from ? -5 : 5;
        p.drawLine(to, y, to + d, y - 4);
        p.drawLine(to, y, to + d, y + 4);
    };
    arrow(11, 5, 27);
    p.setPen(QPen(kAccent.darker(130), 2.5));
    arrow(21, 27, 5);
}

void drawMaintain(QPainter& p)
{
    p.setBrush(Qt::white);
    p.drawRect(5, 3, 17, 25);
    for (int y = 9; y <= 21; y += 4)
        p.drawLine(8, y, 18, y);
    p.setPen(QPen(kAccent.darker(130), 4, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(14, 26, 27, 10);
}

void drawSetup(QPainter& p)
{
    p.setBrush(kFill);
    for (int tooth = 0; tooth < 8; ++tooth) {
        // Save and restore undo the turn, or the rotations would add up from tooth to tooth.
        p.save();
        p.translate(16, 16);
        p.rotate(tooth * 45.0);
        p.drawRect(-2, -13, 4, 6);
        p.restore();
    }
    // Drawn after the teeth to cover their inner ends, which reach in to 7 from the centre while
    // the disc's radius is 8.5.
    p.drawEllipse(QPointF(16, 16), 8.5, 8.5);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16, 16), 3.5, 3.5);
}

void drawReports(QPainter& p)
{
    p.drawLine(4, 28, 28, 28);
    p.drawLine(4, 28, 4, 4);
    const int heights[] = {8, 15, 11, 20};
    for (int i = 0; i < 4; ++i) {
        p.setBrush(i % 2 ? kAccent : kFill);
        // The top is 27 less the height, so the bars share one foot: a height of 20 starts at y 7.
        p.drawRect(7 + i * 5, 27 - heights[i], 4, heights[i]);
    }
}

void drawMostRecent(QPainter& p)
{
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16, 16), 12, 12);
    for (int hour = 0; hour < 12; hour += 3) {
        // Hour marks run clockwise from the top, as y grows downwards: hour 3 gives a quarter turn
        // and the point (25.5, 16).
        const double a = hour * M_PI / 6;
        p.drawPoint(QPointF(16 + 9.5 * std::sin(a), 16 - 9.5 * std::cos(a)));
    }
    p.drawLine(16, 16, 16, 8);
    p.setPen(QPen(kAccent.darker(130), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(16, 16, 22, 19);
}

// The archive mode's pages: a box of files, taken out, crossed out, joined, set up and mailed.
void drawArchiveBox(QPainter& p)
{
    p.setBrush(Qt::white);
    p.drawRect(4, 12, 24, 16);
    p.drawLine(4, 12, 8, 5);
    p.drawLine(28, 12, 24, 5);
    p.drawLine(8, 5, 24, 5);
    p.drawLine(12, 18, 20, 18);
}

void drawArchive(QPainter& p)
{
    // The box is drawn first, with the caller's pen; the arrow then needs its own.
    drawArchiveBox(p);
    p.setPen(QPen(kAccent.darker(130), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(16, 1, 16, 10);
    p.drawLine(16, 10, 12, 6);
    p.drawLine(16, 10, 20, 6);
}

void drawRestore(QPainter& p)
{
    drawArchiveBox(p);
    p.setPen(QPen(kAccent.darker(130), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(16, 10, 16, 1);
    p.drawLine(16, 1, 12, 5);
    p.drawLine(16, 1, 20, 5);
}

void drawDelete(QPainter& p)
{
    p.setBrush(Qt::white);
    p.drawRect(8, 8, 16, 20);
    p.drawLine(5, 8, 27, 8);
    p.drawLine(13, 4, 19, 4);
    for (const int x : {12, 16, 20})
        p.drawLine(x, 12, x, 24);
}

void drawMerge(QPainter& p)
{
    p.drawLine(4, 6, 16, 16);
    p.drawLine(4, 26, 16, 16);
    p.drawLine(16, 16, 28, 16);
    p.drawLine(28, 16, 24, 12);
    p.drawLine(28, 16, 24, 20);
}

void drawMail(QPainter& p)
{
    p.setBrush(Qt::white);
    p.drawRect(3, 8, 26, 17);
    p.drawLine(3, 8, 16, 18);
    p.drawLine(29, 8, 16, 18);
}

// A padlock: the QuickBooks mode's Security page.
void drawSecurity(QPainter& p)
{
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree from three o'clock, anticlockwise, so this is
    // the upper half; it ends at y 12, where the two straight legs begin.
    p.drawArc(10, 4, 12, 16, 0, 180 * 16);
    p.drawLine(10, 12, 10, 15);
    p.drawLine(22, 12, 22, 15);
    p.setBrush(kAccent);
    p.drawRect(7, 15, 18, 13);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(16, 20.5), 2, 2);
    p.drawLine(16, 22, 16, 25);
}

struct Picture {
    int number;
    const char* description;
    std::function<void(QPainter&)> draw;
};

}  // namespace

// Each picture gets a fresh transparent image and painter, so pens and brushes set by one cannot
// leak into the next. Files of the same name are overwritten; a failed save throws and leaves the
// pictures already written in place.
QStringList DrawNavPictures(const QString& pictureFolder)
{
    if (!QDir().mkpath(pictureFolder))
        fail(QStringLiteral("cannot create %1").arg(pictureFolder));
    const Picture pictures[] = {
        {3, "Preferences", drawPreferences}, {4, "Machine List", drawMachineList}, {5, "Communications", drawCommunications},
        {6, "Maintain", drawMaintain},       {7, "Setup", drawSetup},              {8, "Reports", drawReports},
        {9, "Most Recent", drawMostRecent},  {10, "Security", drawSecurity},
        {11, "Archive", drawArchive},         {12, "Restore", drawRestore},         {13, "Delete", drawDelete},
        {14, "Merge", drawMerge},             {15, "Archive Setup", drawSetup},     {16, "EMail", drawMail},
    };
    QStringList written;
    for (const Picture& picture : pictures) {
        QImage image(kSize, kSize, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        picture.draw(painter);
        // The painter must be finished before the image is saved.
        painter.end();
        const QString file = QDir(pictureFolder).filePath(QStringLiteral("%1 %2.png").arg(picture.number).arg(picture.description));
        if (!image.save(file, "PNG"))
            fail(QStringLiteral("cannot write %1").arg(file));
        written << file;
    }
    return written;
}

// Works in two passes: the first reads and checks the files into rows, the second replaces the
// table and posts one record per row. The returned list names the files in the order read.
QStringList BuildImagesTable(const QString& pictureFolder, const QString& programFolder)
{
    // "11 Archive.png" gives 11 and "Archive"; a name without the leading digits and space does
    // not match. Case is ignored, so ".PNG" passes too.
    static const QRegularExpression pattern(QStringLiteral("^(\\d+) (.+)\\.png$"), QRegularExpression::CaseInsensitiveOption);
    const QDir pictures(pictureFolder);
    const QStringList files = pictures.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        fail(QStringLiteral("no pictures in %1").arg(pictureFolder));

    // Every picture is read before the table is touched, so a bad one leaves the old table.
    struct Row {
        int number;
        QByteArray data;
        QString description;
    };
    QList<Row> rows;
    QStringList used;
    for (const QString& name : files) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (!match.hasMatch())
            fail(QStringLiteral("%1: the name must be \"<number> <description>.png\"").arg(name));
        QFile file(pictures.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            fail(QStringLiteral("%1: %2").arg(file.fileName(), file.errorString()));
        const QByteArray data = file.readAll();
        // Decoding is only a test; the row keeps the file's own bytes, not the decoded image.
        if (QImage::fromData(data).isNull())
            fail(QStringLiteral("%1 is not a picture").arg(file.fileName()));
        rows.append({match.captured(1).toInt(), data, match.captured(2).left(kDescriptionLength)});
        used << file.fileName();
    }

    if (!QDir().mkpath(programFolder))
        fail(QStringLiteral("cannot create %1").arg(programFolder));
    // Rebuilt from nothing, so a picture taken out of the folder leaves the table too.
    if (platform::tablefiles::exists(programFolder, TdmPolling::kImagesTable)
        && !platform::tablefiles::remove(programFolder, TdmPolling::kImagesTable))
        fail(QStringLiteral("cannot replace the Images table in %1").arg(programFolder));
    if (!CreateOrRestructureTable(programFolder, TdmPolling::ImagesFieldDefs(), TdmPolling::ImagesIndexDefs(),
                                  TdmPolling::kImagesTable))
        fail(LastTableError());
    platform::Table table(programFolder, TdmPolling::kImagesTable);
    table.open();
    for (const Row& row : rows) {
        table.append();
        table.setValue(QStringLiteral("ImageNumber"), row.number);
        table.setValue(QStringLiteral("Image"), row.data);
        table.setValue(QStringLiteral("Description"), row.description);
        table.post();
    }
    return used;
}
