/*
 * Prints the tables visible on a screen as text. screenGrids() copies each view into a plain grid,
 * layOutScreenGrid() chooses the letter size, column widths, row heights and page splits, and
 * paintScreenGrid() draws the result page by page. Once copied, columns are known by their
 * position in the grid, not in the model. Measuring and drawing have to use the same device, font,
 * gap and text flags, or texts would no longer fit the space reserved for them.
 */
#include "shell/report/screengrids.h"

#include "platform/desktop/gridroles.h"
#include "shell/report/report.h"

#include <QAbstractItemModel>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTableView>
#include <QWidget>
#include <algorithm>
#include <numeric>

namespace {

const QString kTick = QStringLiteral("\u2713");
// Measured in the current font, so the space between columns shrinks along with the letters.
const QString kGap = QStringLiteral("  ");
// A text wider than its page wraps anywhere: a long code or name has no spaces to wrap at.
constexpr int kCellFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere;

// Text wins over a check state. A cell with no text prints the tick only when fully checked;
// unchecked and partly checked cells stay blank.
QString cellText(const QAbstractItemModel& model, const QModelIndex& index)
{
    const QString text = model.data(index, Qt::DisplayRole).toString();
    if (!text.isEmpty())
        return text;
    const QVariant check = model.data(index, Qt::CheckStateRole);
    return check.isValid() && check.toInt() == Qt::Checked ? kTick : QString();
}

ScreenGrid gridOf(QTableView& view)
{
    ScreenGrid grid;
    QAbstractItemModel* model = view.model();
    // A model may load its rows in batches as the user scrolls; without this loop only the rows
    // loaded so far would be printed.
    while (model->canFetchMore(QModelIndex()))
        model->fetchMore(QModelIndex());
    QList<int> columns;
    for (int c = 0; c < model->columnCount(); ++c)
        if (!view.isColumnHidden(c)) {
            // The size before the append is the position this column is about to get. If model
            // column 0 is hidden and column 1 is a key, the key is recorded as 0.
            if (model->headerData(c, Qt::Horizontal, platform::KeyColumnRole).toBool())
                grid.keyColumns << int(columns.size());
            columns << c;
            grid.titles << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        }
    // With no key marked, the first visible column identifies the rows on the further pages.
    if (grid.keyColumns.isEmpty() && !columns.isEmpty())
        grid.keyColumns << 0;
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList row;
        for (int c : columns)
            row << cellText(*model, model->index(r, c));
        grid.rows << row;
    }
    return grid;
}

QFont sized(QFont font, double points, bool bold = false)
{
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

double sum(const QList<double>& widths)
{
    return std::accumulate(widths.begin(), widths.end(), 0.0);
}

// Each column as wide as its widest text (the titles bold, as they are written).
QList<double> naturalWidths(const ScreenGrid& grid, const QFont& font, double points, QPaintDevice* device)
{
    const QFontMetricsF titles(sized(font, points, true), device);
    const QFontMetricsF cells(sized(font, points), device);
    QList<double> widths;
    for (const QString& title : grid.titles)
        widths << titles.horizontalAdvance(title + kGap);
    // Cells beyond the last title have no column and are ignored.
    for (const QStringList& row : grid.rows)
        for (qsizetype c = 0; c < row.size() && c < widths.size(); ++c)
            widths[c] = std::max(widths[c], cells.horizontalAdvance(row[c] + kGap));
    return widths;
}

// The columns of each page across: the whole grid when it fits; else the key columns, then as
// many of the others as the page takes, each column no wider than what the keys leave.
QList<QList<int>> columnsAcross(const ScreenGrid& grid, QList<double>& widths, double room)
{
    QList<int> all(widths.size());
    std::iota(all.begin(), all.end(), 0);
    if (sum(widths) <= room)
        return {all};
    QList<int> keys;
    double keysWidth = 0;
    // Positions out of range are skipped, and so are repeats, which would count a key's width
    // twice.
    for (int k : grid.keyColumns)
        if (k >= 0 && k < widths.size() && !keys.contains(k)) {
            keys << k;
            keysWidth += widths[k];
        }
    if (keysWidth > room / 2) {   // keys that fill the page leave no room to repeat them
        keys.clear();
        keysWidth = 0;
    }
    QList<QList<int>> pages;
    QList<int> page = keys;
    double used = keysWidth;
    // With a room of 100, a key of 20 and other columns of 50, 40 and 90, the last is cut to 80.
    // The pages become key + 50, key + 40 and key + 80, since 70 + 40 and 60 + 80 both exceed 100.
    for (int c : all) {
        if (keys.contains(c))
            continue;
        widths[c] = std::min(widths[c], room - keysWidth);
        // A page must hold a column besides the keys before it can be closed, so no page repeats
        // the keys alone.
        if (page.size() > keys.size() && used + widths[c] > room) {
            pages << page;
            page = keys;
            used = keysWidth;
        }
        page << c;
        used += widths[c];
    }
    if (page.size() > keys.size() || pages.isEmpty())
        pages << page;
    return pages;
}

// The height of one line of `texts`: one line, or the most lines a wrapped column takes.
double lineHeight(const QStringList& texts, const QList<int>& wrapped, const QList<double>& widths,
                  const QFontMetricsF& metrics, double line)
{
    double height = line;
    // Columns that kept their natural width count as one line. For a wrapped text the usual line
    // spacing is added once: a box 30 high with letters 10 high and a line of 12 gives 32.
    for (int c : wrapped)
        if (c < texts.size())
            height = std::max(height, metrics.boundingRect(QRectF(0, 0, widths[c], 1e9), kCellFlags, texts[c]).height()
                                          + line - metrics.height());
    return height;
}

}  // namespace

QList<ScreenGrid> screenGrids(QWidget& screen)
{
    QList<ScreenGrid> grids;
    // Visibility is judged relative to the screen, so views on a hidden tab drop out even though
    // the screen itself need not be showing.
    for (QTableView* view : screen.findChildren<QTableView*>())
        if (view->isVisibleTo(&screen) && view->model())
            grids << gridOf(*view);
    return grids;
}

ScreenGridLayout layOutScreenGrid(const ScreenGrid& grid, QFont font, QPaintDevice* device, QSizeF room)
{
    ScreenGridLayout layout;
    layout.widths = naturalWidths(grid, font, layout.points, device);
    // Smaller letters, down to the floor, where that keeps every column on one page.
    QList<double> smaller = layout.widths;
    // Text width doesn't scale exactly with the letter size, so the estimate is repeated: 1200
    // wide in a room of 1000 turns 10 points into 8.33 and measures again. The layout changes only
    // when a size fits. If even the smallest is too wide, the starting size stays and the columns
    // are split over pages.
    for (double points = layout.points; sum(smaller) > room.width() && points > kSmallestGridPoints;) {
        points = std::max(kSmallestGridPoints, points * room.width() / sum(smaller));
        smaller = naturalWidths(grid, font, points, device);
        if (sum(smaller) <= room.width()) {
            layout.points = points;
            layout.widths = smaller;
        }
    }
    // Copied before columnsAcross() narrows the widths in place; the comparison below then finds
    // the columns that have to wrap.
    const QList<double> natural = layout.widths;
    const QList<QList<int>> across = columnsAcross(grid, layout.widths, room.width());
    QList<int> wrapped;
    for (int c = 0; c < natural.size(); ++c)
        if (layout.widths[c] < natural[c])
            wrapped << c;

    const QFontMetricsF cells(sized(font, layout.points), device);
    const double line = cells.height() * 1.2;
    // the text's own width inside its column, the gap left beside it
    QList<double> textWidths = layout.widths;
    // The lower limit of 1 keeps a column narrower than the gap from getting a zero or negative
    // width to wrap in.
    for (double& w : textWidths)
        w = std::max(1.0, w - cells.horizontalAdvance(kGap));
    layout.titleHeight = lineHeight(grid.titles, wrapped, textWidths,
                                    QFontMetricsF(sized(font, layout.points, true), device), line);
    for (const QStringList& row : grid.rows)
        layout.rowHeights << lineHeight(row, wrapped, textWidths, cells, line);

    // Each page of rows, then the pages of its further columns.
    const double rowsRoom = room.height() - layout.titleHeight;
    qsizetype first = 0;
    // Runs at least once, so a grid without rows still gets a page with its titles.
    do {
        qsizetype count = 0;
        for (double used = 0; first + count < grid.rows.size(); ++count) {
            used += layout.rowHeights[first + count];
            // With room for 100 and rows of 40, the third would reach 120 and moves to the next
            // page. The first row is taken whatever its height, as a row taller than the page
            // would otherwise stop the loop from advancing.
            if (used > rowsRoom && count > 0)
                break;
        }
        // Pages across come before pages down: the same rows are finished in all their columns
        // before the next rows begin.
        for (const QList<int>& columns : across)
            layout.pages << ScreenGridPage{columns, first, count};
        first += count;
    } while (first < grid.rows.size());
    return layout;
}

void paintScreenGrid(QPainter& painter, QPrinter& printer, const ScreenGrid& grid)
{
    const QRectF room = Report::fitOnPage(printer, printer.pageLayout().paintRectPixels(printer.resolution()).size());
    // The printer is the measuring device, so all sizes are in its pixels. The painter's font is
    // read before writeRow starts changing it.
    const ScreenGridLayout layout = layOutScreenGrid(grid, painter.font(), &printer, room.size());
    const QFont font = sized(painter.font(), layout.points);
    const QFontMetricsF metrics(font, &printer);
    const double gap = metrics.horizontalAdvance(kGap);
    // Half of the extra 20% of a line goes above the text: for letters 10 high, 1 above and 1
    // below.
    const double lead = (metrics.height() * 1.2 - metrics.height()) / 2;
    const auto writeRow = [&](const QStringList& texts, const QList<int>& columns, double top, double height, bool bold) {
        painter.setFont(sized(font, layout.points, bold));
        double x = room.left();
        for (int c : columns) {
            if (c < texts.size())
                painter.drawText(QRectF(x, top + lead, layout.widths[c] - gap, height - lead), kCellFlags, texts[c]);
            // Moves on even when the row has no text for this column, which keeps the later
            // columns in place.
            x += layout.widths[c];
        }
    };
    for (const ScreenGridPage& page : layout.pages) {
        // Called before the first page too, so each grid starts on a new page and what the caller
        // has already drawn keeps its own.
        printer.newPage();
        double top = room.top();
        writeRow(grid.titles, page.columns, top, layout.titleHeight, true);
        top += layout.titleHeight;
        for (qsizetype r = page.firstRow; r < page.firstRow + page.rowCount; ++r) {
            writeRow(grid.rows[r], page.columns, top, layout.rowHeights[r], false);
            top += layout.rowHeights[r];
        }
    }
}
