#pragma once
// The grids of a screen, whole: a screen's print shows its picture, which holds only the rows
// and columns scrolled into view, and then every row and column of each grid on it, written
// out as the grid shows them (its column titles, its texts, a tick for a ticked box).
#include <QList>
#include <QStringList>

class QPainter;
class QPrinter;
class QWidget;

struct ScreenGrid {
    QStringList titles;          // the shown columns' titles
    QList<QStringList> rows;     // every row, the shown columns' texts
};

// Every visible grid of `screen` whole (a grid that loads its rows as they scroll into view
// loads them all), in the order they stand on the screen.
QList<ScreenGrid> screenGrids(QWidget& screen);

// Writes `grid` on the printer from the top of a new page on: its titles at the top of every
// page, each column as wide as its widest text (the letters made smaller, down to a floor,
// till every column fits across the page).
void paintScreenGrid(QPainter& painter, QPrinter& printer, const ScreenGrid& grid);
