#include "shell/report/screengrids.h"

#include "platform/desktop/gridroles.h"

#include <QFontMetricsF>
#include <QPrinter>
#include <QSet>
#include <QStandardItemModel>
#include <QTableView>
#include <QWidget>
#include <gtest/gtest.h>

#include <numeric>

namespace {

// A grid of `columns` columns titled "Column n", `rows` rows of "r.c", column 0 the key.
ScreenGrid gridOf(int columns, int rows)
{
    ScreenGrid grid;
    for (int c = 0; c < columns; ++c)
        grid.titles << QStringLiteral("Column %1").arg(c + 1);
    for (int r = 0; r < rows; ++r) {
        QStringList row;
        for (int c = 0; c < columns; ++c)
            row << QStringLiteral("%1.%2").arg(r + 1).arg(c + 1);
        grid.rows << row;
    }
    grid.keyColumns = {0};
    return grid;
}

class ScreenGridLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        room = printer.pageLayout().paintRectPixels(printer.resolution()).size();
    }

    QPrinter printer{QPrinter::HighResolution};
    QSizeF room;
};

}  // namespace

// A grid that fits across one page stays one page wide, every column in its place; one
// wider than the page at the smallest readable letters runs on over pages of further
// columns, each beginning with the row's key, each column on one page only, and the rows of
// a page of rows on each of its pages across.
TEST_F(ScreenGridLayoutTest, ColumnsPastThePagesWidthRunOnOverFurtherPagesWithTheKey)
{
    const struct {
        const char* name;
        int columns, rows;
        int pagesAcross;   // 1: one page wide
    } cases[] = {
        {"narrow", 6, 40, 1},
        {"wide", 80, 40, 0},
        {"wide, many rows", 80, 400, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScreenGrid grid = gridOf(c.columns, c.rows);
        const ScreenGridLayout layout = layOutScreenGrid(grid, QFont(), &printer, room);
        ASSERT_FALSE(layout.pages.isEmpty());
        EXPECT_GE(layout.points, kSmallestGridPoints);
        QList<int> shown;
        QSet<qsizetype> firstRows;
        qsizetype across = 0;
        for (const ScreenGridPage& page : layout.pages) {
            double width = 0;
            for (int column : page.columns)
                width += layout.widths[column];
            EXPECT_LE(width, room.width());
            double height = layout.titleHeight;
            for (qsizetype r = page.firstRow; r < page.firstRow + page.rowCount; ++r)
                height += layout.rowHeights[r];
            EXPECT_LE(height, room.height());
            ASSERT_FALSE(page.columns.isEmpty());
            EXPECT_EQ(page.columns.first(), 0) << "each page begins with the key";
            if (page.firstRow == 0) {
                ++across;
                for (int column : page.columns)
                    if (column != 0 || shown.isEmpty())
                        shown << column;
            }
            firstRows << page.firstRow;
        }
        QList<int> every(c.columns);
        std::iota(every.begin(), every.end(), 0);
        EXPECT_EQ(shown, every) << "each column once, in the grid's order";
        if (c.pagesAcross == 1) {
            EXPECT_EQ(across, 1);
            EXPECT_EQ(layout.pages.size(), 1);
            EXPECT_EQ(layout.points, kLargestGridPoints);
        } else {
            EXPECT_GT(across, 1);
            EXPECT_EQ(layout.points, kLargestGridPoints) << "no smaller than it takes";
            EXPECT_EQ(layout.pages.size(), across * firstRows.size()) << "every page of rows has every page across";
        }
    }
}

// A grid that fits only at smaller letters gets them, down to the floor; a text wider than a
// page wraps within its column (its row grows), never cut at the page's edge.
TEST_F(ScreenGridLayoutTest, ACloseFitTakesSmallerLettersAndALongTextWraps)
{
    ScreenGrid grid = gridOf(1, 3);
    QFont largest;
    largest.setPointSizeF(kLargestGridPoints);
    // a text just wider than the page at the largest size
    grid.rows[0][0] = QString(int(room.width() / QFontMetricsF(largest, &printer).horizontalAdvance('M') * 1.05), 'M');
    ScreenGridLayout layout = layOutScreenGrid(grid, QFont(), &printer, room);
    EXPECT_LT(layout.points, kLargestGridPoints);
    EXPECT_GE(layout.points, kSmallestGridPoints);
    EXPECT_EQ(layout.pages.size(), 1);

    grid = gridOf(3, 3);
    grid.rows[1][2] = QString(2000, 'X');
    layout = layOutScreenGrid(grid, QFont(), &printer, room);
    EXPECT_EQ(layout.points, kLargestGridPoints);
    EXPECT_GT(layout.rowHeights[1], 3 * layout.rowHeights[0]) << "the long text wraps";
    for (const ScreenGridPage& page : layout.pages) {
        double width = 0;
        for (int column : page.columns)
            width += layout.widths[column];
        EXPECT_LE(width, room.width());
    }
}

// The key columns a grid's model names (its table's primary key) are the grid's keys; a
// model that names none gives its first shown column.
TEST(ScreenGridsTest, TheKeyColumnsAreTheOnesTheModelNames)
{
    class KeyedModel : public QStandardItemModel {
    public:
        using QStandardItemModel::QStandardItemModel;
        QVariant headerData(int section, Qt::Orientation orientation, int role) const override
        {
            if (role == platform::KeyColumnRole)
                return orientation == Qt::Horizontal && (section == 1 || section == 3);
            return QStandardItemModel::headerData(section, orientation, role);
        }
    };
    QWidget screen;
    KeyedModel keyed(2, 4);
    QStandardItemModel plain(2, 4);
    QTableView first(&screen), second(&screen);
    first.setModel(&keyed);
    first.setColumnHidden(0, true);
    second.setModel(&plain);
    second.setColumnHidden(0, true);
    const QList<ScreenGrid> grids = screenGrids(screen);
    ASSERT_EQ(grids.size(), 2);
    EXPECT_EQ(grids[0].keyColumns, (QList<int>{0, 2})) << "columns 1 and 3 of the model, 0 and 2 shown";
    EXPECT_EQ(grids[1].keyColumns, QList<int>{0});
}
