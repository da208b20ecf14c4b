// The names a refusal gives a grid's cells.
#include "shell/kit/numberreader.h"

#include <QHeaderView>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// A cell is named by its column's title and its row as the grid shows it: the number in the
// row's header, or where there is none the row's caption the user cannot change.
TEST(NumberReaderTest, ACellIsNamedAsTheGridShowsIt)
{
    QTableWidget numbered(3, 2);
    numbered.setHorizontalHeaderLabels({"Tax", "Break"});
    EXPECT_EQ(kit::cellName(&numbered, numbered.model()->index(1, 1)), "Break, row 2");

    QTableWidget captioned(2, 2);
    captioned.setHorizontalHeaderLabels({"Description", "Difference"});
    captioned.verticalHeader()->hide();
    for (int row = 0; row < 2; ++row) {
        auto* caption = new QTableWidgetItem(QStringLiteral("Actual Values(0%1)").arg(row + 1));
        caption->setFlags(Qt::ItemIsEnabled);
        captioned.setItem(row, 0, caption);
        captioned.setItem(row, 1, new QTableWidgetItem("0"));
    }
    EXPECT_EQ(kit::cellName(&captioned, captioned.model()->index(1, 1)), "Difference, Actual Values(02)");
}

}  // namespace
