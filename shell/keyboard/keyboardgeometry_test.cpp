/*
 * Checks the pixel arithmetic of the keyboard geometry with tables of cases: rounding in both
 * units, refused measures and their error texts, and the sizes of form, panels and keys. No window
 * or dialog is needed, because the code under test takes plain numbers and returns plain sizes.
 * Where sizes are spelled as products such as 12 * 34 + 3, the 34 is a cell of 33 pixels plus its
 * line.
 */
#include "shell/keyboard/keyboardgeometry.h"

#include <gtest/gtest.h>
#include <limits>

TEST(KeyboardGeometry, CellsRoundHalvesToEvenInEitherUnit)
{
    struct Case {
        bool metric;
        double width, height;
        int cellWidth, cellHeight;
    };
    const Case cases[] = {
        {true, 1.71, 1.4, 44, 36},     // 44.46 and 36.4
        {false, 0.5, 0.5, 33, 33},     // 33.33
        {true, 0.25, 0.75, 6, 20},     // 6.5 and 19.5: halves go to the even neighbour
        {false, 0.75, 1.0, 50, 67},    // 66.67
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << (c.metric ? " cm" : " in"));
        KeyboardMeasures m;
        m.metric = c.metric;
        m.keyWidth = c.width;
        m.keyHeight = c.height;
        // A quarter of a centimetre is 9.75 pixels as a gap but 6.5 as a key width, so a divisor
        // applied to the wrong measure shows up.
        m.gapX = m.gapY = 0.25;
        m.margin = 0.7;
        QString error;
        const auto g = KeyboardGeometry::compute(m, &error);
        // Stops the test here on failure, since the lines below dereference g.
        ASSERT_TRUE(g) << error.toStdString();
        EXPECT_EQ(g->unit, c.metric ? 39 : 100);
        EXPECT_EQ(g->cellWidth, c.cellWidth);
        EXPECT_EQ(g->cellHeight, c.cellHeight);
        // Gaps and margin are not divided by 1.5.
        EXPECT_EQ(g->gapX, c.metric ? 10 : 25);   // 9.75 -> 10, 25
        EXPECT_EQ(g->margin, c.metric ? 27 : 70); // 27.3 -> 27, 70
    }
}

TEST(KeyboardGeometry, CellsThatCannotBeShownAreNamed)
{
    struct Case {
        double width, height;
        const char* named;
    };
    // The cases cover a cell one pixel too large, a negative one, one that rounds down to 0 (0.001
    // × 100 / 1.5 = 0.07) and a value that is no number.
    const Case cases[] = {
        {491.52, 0.5, "key width of 491.52 inch gives a key cell of 32768 pixels"},
        {0.5, -400, "key height of -400 inch gives a key cell of -26667 pixels"},
        {0.5, 0.001, "key height of 0.001 inch gives a key cell of 0 pixels"},
        {std::numeric_limits<double>::quiet_NaN(), 0.5, "gives no size that can be drawn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        // Gaps and margin stay 0, which their wider range allows, so the key size alone causes the
        // refusal.
        KeyboardMeasures m;
        m.keyWidth = c.width;
        m.keyHeight = c.height;
        QString error;
        EXPECT_FALSE(KeyboardGeometry::compute(m, &error));
        EXPECT_TRUE(error.contains(QLatin1String(c.named))) << error.toStdString();
    }
    KeyboardMeasures largest;
    largest.keyWidth = 491.50;   // 32766.67 -> 32767, the largest cell there is
    largest.keyHeight = 0.5;
    // Passes null for the error text, which compute() must accept.
    EXPECT_TRUE(KeyboardGeometry::compute(largest, nullptr));
}

TEST(KeyboardGeometry, FormAndPanelsForOneAndTwoSections)
{
    struct Case {
        int cols1, rows1, cols2, rows2;
        QSize form, panel1, panel2;
    };
    // The second case has the taller section on the right (6 rows against 5), the third on the
    // left (10 against 4), so the form height must follow the larger in either place.
    const Case cases[] = {
        {12, 6, 0, 0, {12 * 34 + 15, 6 * 34 + 60}, {12 * 34 + 3, 6 * 34 + 3}, {}},
        {2, 5, 12, 6, {14 * 34 + 17, 6 * 34 + 60}, {2 * 34 + 3, 5 * 34 + 3}, {12 * 34 + 3, 6 * 34 + 3}},
        {8, 10, 8, 4, {16 * 34 + 17, 10 * 34 + 60}, {8 * 34 + 3, 10 * 34 + 3}, {8 * 34 + 3, 4 * 34 + 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cols1 << "x" << c.rows1 << " + " << c.cols2 << "x" << c.rows2);
        KeyboardMeasures m;
        m.twoSections = c.cols2 > 0;
        m.cols1 = c.cols1;
        m.rows1 = c.rows1;
        m.cols2 = c.cols2;
        m.rows2 = c.rows2;
        EXPECT_EQ(KeyboardGeometry::formSize(m, 33, 33), c.form);
        EXPECT_EQ(KeyboardGeometry::panelSize(c.cols1, c.rows1, 33, 33), c.panel1);
        if (m.twoSections) {
            EXPECT_EQ(KeyboardGeometry::panelSize(c.cols2, c.rows2, 33, 33), c.panel2);
        }
    }
}

TEST(KeyboardGeometry, EachKeySizeSpansItsCellsAndTheLinesBetween)
{
    struct Case {
        KeySize size;
        QSize at1, at3;   // cells 44 × 36 and a 1-pixel line; cells 176 × 144 and a 4-pixel line
    };
    // Every size at the third level is four times that at the first, lines included: a triple is 3
    // × 44 + 2 = 134, then 3 × 176 + 2 × 4 = 536.
    const Case cases[] = {
        {KeySize::Single, {44, 36}, {176, 144}},
        {KeySize::DualHorizontal, {89, 36}, {356, 144}},
        {KeySize::DualVertical, {44, 73}, {176, 292}},
        {KeySize::Quad, {89, 73}, {356, 292}},
        {KeySize::TripleHorizontal, {134, 36}, {536, 144}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.size));
        EXPECT_EQ(keyPixelSize(c.size, 44, 36, 1), c.at1);
        EXPECT_EQ(keyPixelSize(c.size, 176, 144, 4), c.at3);
    }
}
