#include "shell/report/screengrids.h"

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

constexpr double kLargestPoints = 8;
constexpr double kSmallestPoints = 4;
const QString kTick = QStringLiteral("\u2713");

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
    while (model->canFetchMore(QModelIndex()))
        model->fetchMore(QModelIndex());
    QList<int> columns;
    for (int c = 0; c < model->columnCount(); ++c)
        if (!view.isColumnHidden(c)) {
            columns << c;
            grid.titles << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        }
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList row;
        for (int c : columns)
            row << cellText(*model, model->index(r, c));
        grid.rows << row;
    }
    return grid;
}

}  // namespace

QList<ScreenGrid> screenGrids(QWidget& screen)
{
    QList<ScreenGrid> grids;
    for (QTableView* view : screen.findChildren<QTableView*>())
        if (view->isVisibleTo(&screen) && view->model())
            grids << gridOf(*view);
    return grids;
}

void paintScreenGrid(QPainter& painter, QPrinter& printer, const ScreenGrid& grid)
{
    const QRectF room = Report::fitOnPage(printer, printer.pageLayout().paintRectPixels(printer.resolution()).size());
    QFont font = painter.font();
    const auto widths = [&](double points) {
        font.setPointSizeF(points);
        const QFontMetricsF metrics(font, &printer);
        QList<double> w;
        for (const QString& title : grid.titles)
            w << metrics.horizontalAdvance(title + QStringLiteral("  "));
        for (const QStringList& row : grid.rows)
            for (qsizetype c = 0; c < row.size() && c < w.size(); ++c)
                w[c] = std::max(w[c], metrics.horizontalAdvance(row[c] + QStringLiteral("  ")));
        return w;
    };
    double points = kLargestPoints;
    QList<double> columnWidths = widths(points);
    const auto total = [&] { return std::accumulate(columnWidths.begin(), columnWidths.end(), 0.0); };
    while (total() > room.width() && points > kSmallestPoints) {
        points = std::max(kSmallestPoints, points * room.width() / total());
        columnWidths = widths(points);
    }
    font.setPointSizeF(points);
    const QFontMetricsF metrics(font, &printer);
    const double line = metrics.height() * 1.2;
    const auto writeRow = [&](const QStringList& texts, double top, bool bold) {
        QFont f = font;
        f.setBold(bold);
        painter.setFont(f);
        double x = room.left();
        for (qsizetype c = 0; c < texts.size() && c < columnWidths.size(); ++c) {
            const QRectF cell(x, top, std::min(columnWidths[c], room.right() - x), line);
            if (cell.width() > 0)
                painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, texts[c]);
            x += columnWidths[c];
        }
    };
    printer.newPage();
    double top = room.top();
    writeRow(grid.titles, top, true);
    top += line;
    for (const QStringList& row : grid.rows) {
        if (top + line > room.bottom()) {
            printer.newPage();
            top = room.top();
            writeRow(grid.titles, top, true);
            top += line;
        }
        writeRow(row, top, false);
        top += line;
    }
}
