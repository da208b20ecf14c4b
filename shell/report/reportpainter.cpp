#include "shell/report/reportpainter.h"

#include "shell/report/reporterror.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QRawFont>
#include <mutex>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace ReportPainter {

namespace {

QRectF toDots(const QRectF& mm, double dx, double dy)
{
    return QRectF(mm.x() * dx, mm.y() * dy, mm.width() * dx, mm.height() * dy);
}

void drawShape(QPainter& painter, const DrawOp& op, const QRectF& box, double dx)
{
    QPen pen(op.color);
    pen.setWidthF(op.penWidth * dx);
    painter.setPen(op.penWidth > 0 ? pen : QPen(Qt::NoPen));
    painter.setBrush(op.fill.isValid() ? QBrush(op.fill) : QBrush(Qt::NoBrush));
    switch (op.kind) {
    case DrawOp::Kind::Line:
        painter.drawLine(box.topLeft(), box.bottomRight());
        break;
    case DrawOp::Kind::Rect:
        painter.drawRect(box);
        break;
    case DrawOp::Kind::RoundRect: {
        const double r = std::min(box.width(), box.height()) / 4;
        painter.drawRoundedRect(box, r, r);
        break;
    }
    case DrawOp::Kind::Ellipse:
        painter.drawEllipse(box);
        break;
    default:
        break;
    }
}

// A raw font of `font` at `pixelSize` dots per em, or an invalid one. The size stays
// fractional: rounded to whole dots (at a preview's few dots per millimetre) every text
// would come out up to a few per cent wider than it was measured.
QRawFont rawFontAt(const QFont& font, double pixelSize)
{
    QFont sized = font;
    sized.setPixelSize(std::max(1, qRound(pixelSize)));
    QRawFont raw = QRawFont::fromFont(sized);
    if (raw.isValid())
        raw.setPixelSize(pixelSize);
    return raw;
}

// The glyphs of `text` in `raw` and the advance of each, or nothing when the font lacks one
// of its characters (the full text drawing takes those from a fallback font).
bool glyphsOf(const QRawFont& raw, const QString& text, QList<quint32>& glyphs, QList<QPointF>& advances)
{
    glyphs = raw.glyphIndexesForString(text);
    if (glyphs.size() != text.size())
        return false;   // surrogate pairs and the like: let the shaper place them
    for (int i = 0; i < glyphs.size(); ++i)
        if (glyphs[i] == 0 && !text[i].isSpace())
            return false;
    advances = raw.advancesForGlyphIndexes(glyphs);
    return true;
}

// Draws `draw` (which paints a text `width` wide from x = 0 on the baseline) in `box`: a
// text wider than its box is drawn narrower to fill it, so a column never cuts a figure or
// a name; a narrower one is placed by the alignment.
template <class Draw>
void placeText(QPainter& painter, int flags, const QRectF& box, double width, double baseline, Draw draw)
{
    painter.save();
    if (width > box.width() && width > 0) {
        painter.translate(box.left(), baseline);
        painter.scale(box.width() / width, 1);
    } else {
        const double left = (flags & Qt::AlignRight)   ? box.right() - width
                          : (flags & Qt::AlignHCenter) ? box.center().x() - width / 2
                                                       : box.left();
        painter.translate(left, baseline);
    }
    draw();
    painter.restore();
}

// Draws the texts of one device. Single-line texts go out as runs of the font's own glyphs,
// placed by their advances: report texts are figures and names, and skipping the text
// shaper halves the cost of a long PDF. Wrapped texts, and texts with a character the font
// has no glyph for, are drawn as text.
class TextDrawer {
public:
    TextDrawer(const ReportDocument& doc, const QPaintDevice* device)
        : m_doc(doc), m_device(device), m_dpiY(device->logicalDpiY()), m_fonts(doc.fonts.size())
    {
    }

    void draw(QPainter& painter, const DrawOp& op, const QRectF& box)
    {
        if (op.text.isEmpty() || op.font < 0 || op.font >= m_doc.fonts.size())
            return;
        painter.setPen(op.color);
        if (!(op.flags & Qt::TextWordWrap) && drawRun(painter, op, box))
            return;
        if (op.font != m_currentFont) {
            painter.setFont(m_doc.fonts[op.font]);
            m_currentFont = op.font;
        }
        if (op.flags & Qt::TextWordWrap) {
            painter.drawText(box, op.flags, op.text);
            return;
        }
        const QFontMetricsF metrics(m_doc.fonts[op.font], m_device);
        const double baseline = box.center().y() + (metrics.ascent() - metrics.descent()) / 2;
        placeText(painter, op.flags, box, metrics.horizontalAdvance(op.text), baseline,
                  [&] { painter.drawText(QPointF(0, 0), op.text); });
    }

private:
    struct Font {
        bool loaded = false;
        QRawFont raw;
        bool underline = false;
    };

    const QRawFont* rawFont(int index)
    {
        Font& f = m_fonts[index];
        if (!f.loaded) {
            const QFont& font = m_doc.fonts[index];
            f.raw = rawFontAt(font, font.pointSizeF() * m_dpiY / 72.0);
            f.underline = font.underline();
            f.loaded = true;
        }
        return f.raw.isValid() ? &f.raw : nullptr;
    }

    bool drawRun(QPainter& painter, const DrawOp& op, const QRectF& box)
    {
        const QRawFont* raw = rawFont(op.font);
        QList<quint32> glyphs;
        QList<QPointF> advances;
        if (!raw || !glyphsOf(*raw, op.text, glyphs, advances))
            return false;
        QList<QPointF> positions;
        positions.reserve(glyphs.size());
        double width = 0;
        for (const QPointF& a : advances) {
            positions.append(QPointF(width, 0));
            width += a.x();
        }
        const double baseline = (op.flags & Qt::AlignTop) ? box.top() + raw->ascent()
                              : box.center().y() + (raw->ascent() - raw->descent()) / 2;
        QGlyphRun run;
        run.setRawFont(*raw);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        run.setUnderline(m_fonts[op.font].underline);
        placeText(painter, op.flags, box, width, baseline, [&] { painter.drawGlyphRun(QPointF(0, 0), run); });
        return true;
    }

    const ReportDocument& m_doc;
    const QPaintDevice* m_device;
    double m_dpiY;
    QList<Font> m_fonts;
    int m_currentFont = -1;
};

void drawImage(QPainter& painter, const QImage& image, const QRectF& box)
{
    if (image.isNull() || box.isEmpty())
        return;
    QSizeF size = image.size();
    size.scale(box.size(), Qt::KeepAspectRatio);
    const QRectF target(box.x() + (box.width() - size.width()) / 2, box.y() + (box.height() - size.height()) / 2,
                        size.width(), size.height());
    painter.drawImage(target, image);
}

// Qt's PDF and print engines compress every page through temporary buffers of several
// megabytes. With glibc's default thresholds each page maps them afresh (or grows and trims
// the heap), which costs more than drawing the page itself; letting the heap keep them makes
// long reports about three times faster to write. Set once for the program.
void keepLargeBuffersInHeap()
{
#ifdef __GLIBC__
    static std::once_flag once;
    std::call_once(once, [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    });
#endif
}

QPageLayout layoutFor(const ReportDocument& doc)
{
    const QSizeF paper = doc.paperSize;
    const bool landscape = paper.width() > paper.height();
    const QSizeF portrait = landscape ? paper.transposed() : paper;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

}  // namespace

namespace {

void paintWith(QPainter& painter, const ReportDocument& doc, int page, TextDrawer& texts)
{
    if (page < 0 || page >= doc.pageCount())
        return;
    const QPaintDevice* device = painter.device();
    const double dx = device->logicalDpiX() / 25.4;
    const double dy = device->logicalDpiY() / 25.4;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const DrawOp& op : doc.pages[page].ops) {
        const QRectF box = toDots(op.rect, dx, dy);
        switch (op.kind) {
        case DrawOp::Kind::Text:
            texts.draw(painter, op, box);
            break;
        case DrawOp::Kind::Image:
            drawImage(painter, doc.images.value(op.image), box);
            break;
        default:
            drawShape(painter, op, box, dx);
            break;
        }
    }
    painter.restore();
}

}  // namespace

void paintPage(QPainter& painter, const ReportDocument& doc, int page)
{
    TextDrawer texts(doc, painter.device());
    paintWith(painter, doc, page, texts);
}

void paintPages(QPagedPaintDevice& device, const ReportDocument& doc, int from, int to)
{
    if (to < 0 || to >= doc.pageCount())
        to = doc.pageCount() - 1;
    from = std::max(from, 0);
    keepLargeBuffersInHeap();
    device.setPageLayout(layoutFor(doc));
    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError(ReportError::Kind::Output, QStringLiteral("The report could not be sent to its output."));
    TextDrawer texts(doc, &device);
    for (int page = from; page <= to; ++page) {
        if (page > from && !device.newPage()) {
            painter.end();
            throw ReportError(ReportError::Kind::Output, QStringLiteral("The output refused a new page."));
        }
        paintWith(painter, doc, page, texts);
    }
    if (!painter.end())
        throw ReportError(ReportError::Kind::Output, QStringLiteral("The report could not be finished."));
}

void writePdf(const ReportDocument& doc, const QString& path)
{
    QPdfWriter writer(path);
    writer.setTitle(doc.title);
    writer.setCreator(QStringLiteral("norvapoll"));
    try {
        paintPages(writer, doc);
    } catch (const ReportError&) {
        throw ReportError(ReportError::Kind::Output, QStringLiteral("Cannot write \"%1\".").arg(path));
    }
}

double textWidth(const QFont& font, const QString& text)
{
    // Measured as a PDF draws it: the glyphs' advances at the font's size in millimetres,
    // 100 dots to the millimetre.
    constexpr double kDotsPerMm = 100;
    const QRawFont raw = rawFontAt(font, font.pointSizeF() * 25.4 / 72.0 * kDotsPerMm);
    QList<quint32> glyphs;
    QList<QPointF> advances;
    if (raw.isValid() && glyphsOf(raw, text, glyphs, advances)) {
        double width = 0;
        for (const QPointF& a : advances)
            width += a.x();
        return width / kDotsPerMm;
    }
    QFont sized = font;
    sized.setPixelSize(qRound(font.pointSizeF() * 25.4 / 72.0 * kDotsPerMm));
    return QFontMetricsF(sized).horizontalAdvance(text) / kDotsPerMm;
}

QImage renderPage(const ReportDocument& doc, int page, double dotsPerMm)
{
    const QSize size(qRound(doc.paperSize.width() * dotsPerMm), qRound(doc.paperSize.height() * dotsPerMm));
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, doc, page);
    return image;
}

}  // namespace ReportPainter
