#include "shell/keyboard/tpepbtn.h"

#include "shell/keyboard/keysection.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// The dark pixels of column `x` of `image` between `top` and `bottom` (the caption is black on
// a light key).
int darkPixels(const QImage& image, int x, int top, int bottom)
{
    int dark = 0;
    for (int y = top; y <= bottom; ++y)
        if (qGray(image.pixel(x, y)) < 128)
            ++dark;
    return dark;
}

}  // namespace

// A caption wider than its key at every size a legend is written in ("SUBTOTAL" on a narrow
// key of the Sam4s keyboard) is drawn whole, squeezed to the key: no letter runs past its
// edges, as "UBTOTAl" did. A caption that fits is drawn at its own size, as before.
TEST(TPepBtn, ACaptionWiderThanItsKeyIsDrawnWholeInsideIt)
{
    for (const int width : {30, 44, 90}) {
        SCOPED_TRACE(width);
        PepKey key;
        key.caption = QStringLiteral("SUBTOTAL");
        key.font.Name = QStringLiteral("Verdana");
        key.font.Size = 8;
        key.color = 0xFFFFFF;   // white
        TPepBtn button(1, nullptr);
        button.showKey(key);
        button.resize(width, 30);
        const QImage image = button.grab().toImage();
        const QRect inside = button.contentsRect();
        // the caption is there
        int dark = 0;
        for (int x = inside.left(); x <= inside.right(); ++x)
            dark += darkPixels(image, x, inside.top(), inside.bottom());
        EXPECT_GT(dark, 10);
        // and stays off both inner edges: a cut caption runs through them
        EXPECT_EQ(darkPixels(image, inside.left(), inside.top(), inside.bottom()), 0);
        EXPECT_EQ(darkPixels(image, inside.right(), inside.top(), inside.bottom()), 0);
    }
}
