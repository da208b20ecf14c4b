/*
 * Checks the printed keyboard at three levels: the rectangles the mapping computes, the shapes
 * painted on a recording device, and the text of a real PDF. The recording device stands in for a
 * printer at 300 dots an inch; its engine writes each call it keeps into the device's lists,
 * stamped for rectangles with the page number that the newPage callback advances. Expected
 * positions are spelled out as pixels + margin + gaps, so a failure shows which part moved.
 */
#include "shell/keyboard/keyboardprint.h"

#include "platform/desktop/scripteddialogs.h"
#include "shell/keyboard/keyboardtestkit.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <array>
#include <map>

using namespace keyboardtest;

namespace {

// A paint device of 300 dots an inch that keeps every rectangle drawn on it (with the pen and
// brush colours) and every text, page by page.
class RecordingDevice : public QPaintDevice {
public:
    struct Shape {
        QRect rect;
        QColor pen;
        QColor brush;   // invalid: not filled
        int page;
    };
    std::vector<Shape> rects;
    QStringList texts;
    int page = 0;

    // The engine keeps a plain pointer to this device and writes into its lists, so both live and
    // die together.
    RecordingDevice() : m_engine(this) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return 3000;
        case PdmHeight: return 3000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 300;
        case PdmDepth: return 32;
        case PdmWidthMM:
        // 3000 dots at 300 an inch are 10 inches, or 254 mm; size and resolution have to agree.
        case PdmHeightMM: return 254;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        // Claiming all features keeps QPainter from emulating some of them, which could turn a
        // plain rectangle into other calls.
        explicit Engine(RecordingDevice* device) : QPaintEngine(AllFeatures), m_device(device) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        // Nothing to track here: drawRects reads pen and brush from the painter at the moment of
        // drawing.
        void updateState(const QPaintEngineState&) override {}
        Type type() const override { return User; }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF& r, const QImage&, const QRectF&, Qt::ImageConversionFlags) override
        {
            m_device->texts.append(QStringLiteral("<image %1,%2>").arg(r.x()).arg(r.y()));
        }
        void drawRects(const QRect* rects, int count) override
        {
            for (int i = 0; i < count; ++i) {
                const QBrush b = painter()->brush();
                // An unfilled rectangle gets an invalid colour, which is how the tests tell a
                // frame from a filled key.
                m_device->rects.push_back({rects[i], painter()->pen().color(),
                                           b.style() == Qt::NoBrush ? QColor() : b.color(), m_device->page});
            }
        }
        // Text arrives in laid-out pieces, so a caption broken over lines would be several
        // entries. The one-word captions of the samples stay whole.
        void drawTextItem(const QPointF&, const QTextItem& item) override { m_device->texts.append(item.text()); }
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}

    private:
        RecordingDevice* m_device;
    };
    mutable Engine m_engine;
};

// x, y, right and bottom (exclusive) of a rectangle.
std::array<int, 4> edges(const QRect& r)
{
    // Adding the width gives the exclusive edge; QRect::right() would be one less.
    return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

struct PrintTest : testing::Test {
    // Declared before the service that refers to it, so it is still alive when that one is
    // destroyed.
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogService installed{dialogs};
};

// Half-inch keys, quarter-inch gaps and margin on a 4 × 4 grid: at 300 dots an inch a designer
// pixel x of column c lands at [4.5 x] + 75 + 75 c.
KeyboardLayout sampleLayout()
{
    KeyboardLayout l = layout(measures(4, 4));
    TButtonProps single = looks(KeySize::Single, "ONE");
    single.Color = 0x0000FF;   // red
    l.placeKey(0, {0, 0}, single);
    // Covers columns 2 and 3 of row 0; the quad key below takes columns 0 and 1 of rows 2 and 3.
    l.placeKey(0, {2, 0}, looks(KeySize::DualHorizontal, "TWO"));
    l.placeKey(0, {0, 2}, looks(KeySize::Quad, "FOUR"));
    return l;
}

} // namespace

TEST_F(PrintTest, KeysLandAtRealSizeWithTheGapsBetween)
{
    // Zooming the designer must not move anything on paper, so both levels share one set of
    // expected values.
    for (int zoom : {1, 3}) {
        SCOPED_TRACE(zoom);
        KeyboardLayout l = sampleLayout();
        while (l.zoomLevel() < zoom)
            l.zoomIn();
        const KeyboardPrintMapping mapping(l, 300, 300);
        const auto printed = mapping.section(0);
        // Keyed by caption, so the order in which the section lists its keys doesn't matter.
        std::map<QString, std::array<int, 4>> got;
        for (const auto& k : printed.keys)
            got[k.key->caption] = edges(k.rect);
        // Single: 33 pixels -> [148.5] = 148. Dual horizontal at x = 68, 84 wide (2 cells, the
        // line and [25 / 1.5] = 17 of gap): [4.5 × 152] = 684. Quad the same both ways, at row 2.
        const std::map<QString, std::array<int, 4>> expected = {
            {"ONE", {75, 75, 223, 223}},
            {"TWO", {306 + 75 + 150, 75, 684 + 75 + 150, 223}},
            {"FOUR", {75, 306 + 75 + 150, 378 + 75, 684 + 75 + 150}},
        };
        EXPECT_EQ(got, expected);
        // 16 cells, 2 + 4 + 1 of them under keys.
        EXPECT_EQ(printed.emptyCells.size(), 9u);
        // Empty cells are listed column by column, so the first is column 0, row 1. It starts at
        // pixel 34, 4.5 × 34 = 153, and ends at pixel 67, where 301.5 rounds to the even 302.
        EXPECT_EQ(edges(printed.emptyCells.front()), (std::array<int, 4>{75, 153 + 75 + 75, 223, 302 + 75 + 75}));
        // From the margin's outer edge to the last cell's far side plus the margin.
        EXPECT_EQ(edges(printed.frame), (std::array<int, 4>{0, 0, 608 + 75 + 225 + 75, 608 + 75 + 225 + 75}));
    }
}

TEST_F(PrintTest, GridsDecideTheOutlinesEmptyCellsAndFrame)
{
    for (bool grids : {true, false}) {
        SCOPED_TRACE(grids);
        const KeyboardLayout l = sampleLayout();
        RecordingDevice device;
        QPainter painter(&device);
        EXPECT_TRUE(paintKeyboard(l, painter, grids, [] { return true; }).isEmpty());
        painter.end();

        int filled = 0, framed = 0, blackFrames = 0;
        for (const auto& shape : device.rects) {
            if (shape.brush.isValid()) {
                ++filled;
                continue;
            }
            ++framed;
            // Without grids a frame takes its key's own colour, so a black key would be counted
            // here as well.
            if (shape.pen == QColor(Qt::black))
                ++blackFrames;
        }
        EXPECT_EQ(filled, 3);   // each key filled once with its colour
        // Each key framed again; with grids also the 9 empty cells and the section.
        EXPECT_EQ(framed, grids ? 3 + 9 + 1 : 3);
        EXPECT_EQ(blackFrames, grids ? 13 : 0);
        // Frames were recorded with an invalid brush, so this finds the filled rectangle of the
        // red key, not its outline.
        const auto red = std::find_if(device.rects.begin(), device.rects.end(),
                                      [](const auto& s) { return s.brush == QColor(Qt::red); });
        // Has to stop the test here, since the next line dereferences the iterator.
        ASSERT_NE(red, device.rects.end());
        EXPECT_EQ(red->pen, grids ? QColor(Qt::black) : QColor(Qt::red));
        EXPECT_TRUE(device.texts.contains("ONE"));
        EXPECT_TRUE(device.texts.contains("FOUR"));
    }
}

TEST_F(PrintTest, EachSectionHasAPageAndAFailedPageAbortsThePrint)
{
    KeyboardLayout l = layout(measures(2, 2, 3, 1));
    l.placeKey(0, {0, 0}, looks(KeySize::Single, "A"));
    l.placeKey(1, {1, 0}, looks(KeySize::DualHorizontal, "B"));
    RecordingDevice device;
    QPainter painter(&device);
    // The callback counts pages from 0. Two sections call it once, which leaves the device on page
    // 1.
    EXPECT_TRUE(paintKeyboard(l, painter, true, [&device] { return ++device.page, true; }).isEmpty());
    EXPECT_EQ(device.page, 1);
    int onSecond = 0;
    for (const auto& shape : device.rects)
        onSecond += shape.page == 1;
    EXPECT_EQ(onSecond, 2 + 1 + 1);   // B filled and framed, one empty cell, the frame

    RecordingDevice failing;
    QPainter other(&failing);
    // The first section is painted before the callback is asked, so the error comes at the step to
    // the second.
    EXPECT_EQ(paintKeyboard(l, other, true, [] { return false; }), "The printer could not start a new page.");
}

TEST_F(PrintTest, APdfHoldsOnePagePerSection)
{
    ASSERT_FALSE(QStandardPaths::findExecutable("pdftotext").isEmpty()) << "poppler-utils is not installed";
    KeyboardLayout l = layout(measures(2, 5, 12, 6));
    l.placeKey(0, {0, 0}, looks(KeySize::Single, "CASH"));
    l.placeKey(1, {3, 2}, looks(KeySize::Quad, "TOTAL"));
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("keyboard.pdf"));
    EXPECT_EQ(printKeyboard(l, printer, true), QString());

    auto pageText = [&](int page) {
        // The same number as first and last page limits the output to that page, and the final
        // dash sends it to standard output.
        QProcess p;
        p.start("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), dir.filePath("keyboard.pdf"), "-"});
        // A timeout isn't reported by itself; the missing text then fails the checks below.
        p.waitForFinished(20000);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    EXPECT_TRUE(pageText(1).contains("CASH"));
    // An empty result would pass this check too, so it counts only together with the one before
    // it.
    EXPECT_FALSE(pageText(1).contains("TOTAL"));
    EXPECT_TRUE(pageText(2).contains("TOTAL"));
}
