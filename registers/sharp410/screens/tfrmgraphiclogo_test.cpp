// The logo editor offscreen: opened from the Maintain page for either logo on either ROM, its
// note, drawing with either button, the picture stored as 140 lines on close and painted
// back on the next show, a bitmap opened (made black and white and cropped) and saved, and a
// file that is no picture refused with the logo unchanged.
#include "registers/sharp410/screens/tfrmgraphiclogo.h"

#include "registers/sharp410/programming/graphiclogo.h"
#include "registers/sharp410/testing/sharp410screenbed.h"

#include <QFile>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace graphiclogoscreentest {

class GraphicLogoScreenTest : public Sharp410ScreenBed {
protected:
    static bool black(const TfrmEcrPrgSharp410GraphicLogo& screen, int x, int y)
    {
        return (screen.imgPic->image.pixel(x, y) & 0xFFFFFF) == 0;
    }

    static void draw(TfrmEcrPrgSharp410GraphicLogo& screen, Qt::MouseButton button, QPoint from, QPoint to)
    {
        screen.imgPic->imgPicMouseDown(button, from);
        screen.imgPic->imgPicMouseMove(to);
        screen.imgPic->imgPicMouseUp();
    }

    Rows lines() { return rowsOf(*CurrentEcrPrg, {"Line", "Data"}); }
};

QByteArray lineDots(std::initializer_list<std::pair<int, int>> set)
{
    QByteArray data(36, '\0');
    for (const auto& [at, value] : set)
        data[at] = char(value);
    return data;
}

} // namespace graphiclogoscreentest

using namespace graphiclogoscreentest;

TEST_F(GraphicLogoScreenTest, DrawnDotsAreStoredOnCloseAndPaintedOnTheNextShow)
{
    auto screen = open<TfrmEcrPrgSharp410GraphicLogo>(0, 10, std::make_unique<tEcrPrgSharp410GraphicLogo1>());
    ASSERT_TRUE(screen);
    expectFitsTheWindow(*screen);
    ASSERT_EQ(screen->lblNote.size(), 5);
    EXPECT_EQ(screen->lblNote[0]->text(), "Note:  Any picture you import must be a bitmap. This picture will automatically");
    EXPECT_EQ(screen->lblNote[4]->text(), "to draw in black and the right mouse button to draw in white.");
    EXPECT_EQ(screen->btnImport->toolTip(), "Open Pic from File");
    EXPECT_EQ(screen->btnExport->toolTip(), "Save Pic to File");
    EXPECT_EQ(screen->imgPic->image.size(), QSize(288, 140));

    draw(*screen, Qt::LeftButton, {0, 0}, {7, 0});           // the first byte of line 1
    draw(*screen, Qt::RightButton, {4, 0}, {7, 0});          // its last four dots white again
    draw(*screen, Qt::LeftButton, {287, 139}, {287, 139});   // the bottom-right dot
    draw(*screen, Qt::MiddleButton, {100, 50}, {120, 50});   // no drawing
    EXPECT_FALSE(black(*screen, 110, 50));
    screen->close();

    const Rows stored = lines();
    ASSERT_EQ(stored.size(), 140) << "every line is written";
    EXPECT_EQ(stored[0], (QVariantList{1, lineDots({{0, 0xF0}})}));
    EXPECT_EQ(stored[49], (QVariantList{50, lineDots({})}));
    EXPECT_EQ(stored[139], (QVariantList{140, lineDots({{35, 0x01}})}));

    screen = open<TfrmEcrPrgSharp410GraphicLogo>(0, 10, std::make_unique<tEcrPrgSharp410GraphicLogo1>());
    ASSERT_TRUE(screen);
    EXPECT_TRUE(black(*screen, 3, 0));
    EXPECT_FALSE(black(*screen, 4, 0));
    EXPECT_TRUE(black(*screen, 287, 139));
    screen->close();
    EXPECT_EQ(lines(), stored) << "closed again unchanged";
}

// Drawn with the mouse at screen pixels: each dot is a 2 x 2 square, its odd pixels belong to
// it (not to the next dot), and a drag that leaves the picture stays on its edge.
TEST_F(GraphicLogoScreenTest, TheMouseDrawsOnTheDotUnderItAndStaysInsideThePicture)
{
    auto screen = open<TfrmEcrPrgSharp410GraphicLogo>(0, 10, std::make_unique<tEcrPrgSharp410GraphicLogo1>());
    ASSERT_TRUE(screen);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen->window()));
    LogoPicture* pic = screen->imgPic;
    auto drag = [pic](Qt::MouseButton button, QPoint from, QPoint to) {
        QTest::mousePress(pic, button, {}, from);
        QTest::mouseMove(pic, to);
        QTest::mouseRelease(pic, button, {}, to);
    };
    drag(Qt::LeftButton, {1, 1}, {41, 1});        // along the top row: dots 0..20 of line 1
    drag(Qt::LeftButton, {575, 279}, {700, 400});  // the bottom-right dot, dragged off the picture
    drag(Qt::LeftButton, {3, 21}, {-30, 21});      // line 11 from dot 1 to the left edge

    for (int x = 0; x <= 20; ++x)
        EXPECT_TRUE(black(*screen, x, 0)) << x;
    EXPECT_FALSE(black(*screen, 21, 0));
    for (int x = 0; x < 288; ++x)
        EXPECT_FALSE(black(*screen, x, 1)) << "line 2 stays white at " << x;
    EXPECT_TRUE(black(*screen, 287, 139));
    EXPECT_FALSE(black(*screen, 286, 139));
    EXPECT_FALSE(black(*screen, 287, 138));
    EXPECT_TRUE(black(*screen, 0, 10));
    EXPECT_TRUE(black(*screen, 1, 10));
    EXPECT_FALSE(black(*screen, 2, 10));
    screen->close();
    EXPECT_EQ(lines().value(0), (QVariantList{1, lineDots({{0, 0xFF}, {1, 0xFF}, {2, 0xF8}})}));
}

TEST_F(GraphicLogoScreenTest, ABitmapOpensBlackAndWhiteCroppedAndSaves)
{
    auto screen = open<TfrmEcrPrgSharp410GraphicLogo>(2, 13, std::make_unique<tEcrPrgSharp410GraphicLogo2>());
    ASSERT_TRUE(screen);
    // 300 x 150: dark grey at the top left, light grey beside it, black beyond the logo's edge
    QImage picture(300, 150, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setPixel(0, 0, qRgb(40, 40, 40));
    picture.setPixel(1, 0, qRgb(220, 220, 220));
    picture.setPixel(295, 145, qRgb(0, 0, 0));
    const QString file = dataFolder() + "/shop.bmp";
    ASSERT_TRUE(picture.save(file, "BMP"));
    box->dialogs.answerFile({true, {file}});
    screen->btnImport->click();
    EXPECT_TRUE(black(*screen, 0, 0));
    EXPECT_FALSE(black(*screen, 1, 0));
    EXPECT_EQ(screen->imgPic->image.size(), QSize(288, 140));

    const QString saved = dataFolder() + "/logo.bmp";
    box->dialogs.answerFile({true, {saved}});
    screen->btnExport->click();
    const QImage back(saved);
    ASSERT_EQ(back.size(), QSize(288, 140));
    EXPECT_EQ(back.pixel(0, 0) & 0xFFFFFF, 0u);

    // a file that is no picture: its reason, and the picture as it was
    const QString text = dataFolder() + "/notes.bmp";
    QFile notes(text);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a bitmap");
    notes.close();
    box->dialogs.answerFile({true, {text}});
    screen->btnImport->click();
    ASSERT_EQ(box->dialogs.messageTexts().size(), 1);
    EXPECT_TRUE(box->dialogs.messageTexts()[0].contains("is no picture")) << box->dialogs.messageTexts()[0].toStdString();
    EXPECT_TRUE(black(*screen, 0, 0));

    // a bitmap whose header claims 10000 x 10000 dots is refused before it is decoded
    QByteArray header = "BM";
    auto le32 = [&header](quint32 v) {
        for (int i = 0; i < 4; ++i)
            header += char((v >> (8 * i)) & 0xFF);
    };
    auto le16 = [&header](quint16 v) {
        header += char(v & 0xFF);
        header += char(v >> 8);
    };
    le32(62 + 1250 * 10000); le32(0); le32(62);                   // file size, reserved, bits at
    le32(40); le32(10000); le32(10000); le16(1); le16(1);          // info header: 1 bit a dot
    le32(0); le32(1250 * 10000); le32(2835); le32(2835); le32(2); le32(0);
    le32(0x00000000); le32(0x00FFFFFF);                             // the two colours
    const QString huge = dataFolder() + "/huge.bmp";
    QFile big(huge);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(header);
    big.close();
    box->dialogs.answerFile({true, {huge}});
    screen->btnImport->click();
    ASSERT_EQ(box->dialogs.messageTexts().size(), 2);
    EXPECT_TRUE(box->dialogs.messageTexts()[1].endsWith("is 10000 x 10000 dots, more than a logo picture may be"))
        << box->dialogs.messageTexts()[1].toStdString();
    EXPECT_TRUE(black(*screen, 0, 0));
    screen->close();
    EXPECT_EQ(lines().value(0), (QVariantList{1, lineDots({{0, 0x80}})}));
}
