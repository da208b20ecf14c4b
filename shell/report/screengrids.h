#pragma once
// The grids of a screen, whole: a screen's print shows its picture, which holds only the rows
// and columns scrolled into view, and then every row and column of each grid on it, written
// out as the grid shows them (its column titles, its texts, a tick for a ticked box).
#include <QList>
#include <QSizeF>
#include <QStringList>

class QFont;
class QPaintDevice;
class QPainter;
class QPrinter;
class QWidget;

struct ScreenGrid {
    QStringList titles;          // the shown columns' titles
    QList<QStringList> rows;     // every row, the shown columns' texts
    // The shown columns that name a row (the table's key; else the first column): a row
    // whose columns run on over several pages carries them on each.
    QList<int> keyColumns;
};

// Every visible grid of `screen` whole (a grid that loads its rows as they scroll into view
// loads them all), in the order they stand on the screen.
QList<ScreenGrid> screenGrids(QWidget& screen);

// How a grid lies on pages of `room`: each column as wide as its widest text, the letters
// made smaller (never below kSmallestGridPoints) where that keeps every column across one
// page; a grid wider still runs on over pages of further columns at the full size, each page
// beginning with the key columns. A page of rows is followed by the pages of its further
// columns; a text wider than a page wraps within its column.
constexpr double kLargestGridPoints = 8;
constexpr double kSmallestGridPoints = 7;

struct ScreenGridPage {
    QList<int> columns;       // the grid's columns on this page, left to right
    qsizetype firstRow = 0;
    qsizetype rowCount = 0;
};

struct ScreenGridLayout {
    double points = kLargestGridPoints;
    QList<double> widths;      // per column of the grid
    double titleHeight = 0;
    QList<double> rowHeights;  // per row of the grid
    QList<ScreenGridPage> pages;
};

ScreenGridLayout layOutScreenGrid(const ScreenGrid& grid, QFont font, QPaintDevice* device, QSizeF room);

// Writes `grid` on the printer from the top of a new page on, as layOutScreenGrid lays it
// out: its titles at the top of every page.
void paintScreenGrid(QPainter& painter, QPrinter& printer, const ScreenGrid& grid);
