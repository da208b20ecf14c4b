/*
 * Turns a keyboard layout into printed pages. printKeyboard opens the painter and hands it to
 * paintKeyboard, which asks a KeyboardPrintMapping, built from the device's resolution, for one
 * section's rectangles at a time and has paintSection draw them. The mapping and its results only
 * refer to the layout and its keys, so the layout must stay alive and unchanged meanwhile. Errors
 * travel up as text; an empty string means success.
 */
#include "shell/keyboard/keyboardprint.h"

#include "platform/legacy/bankersround.h"
#include "platform/legacy/bgrcolor.h"
#include "shell/keyboard/keyboardlayout.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <exception>

using platform::legacy::bankersRound;
using platform::legacy::fromBgr;

KeyboardPrintMapping::KeyboardPrintMapping(const KeyboardLayout& layout, int dpiX, int dpiY)
    : m_layout(layout), m_dpiX(dpiX), m_dpiY(dpiY)
{
}

int KeyboardPrintMapping::round(double v) const
{
    return int(bankersRound(v));
}

QPoint KeyboardPrintMapping::map(QPoint p, QPoint cell) const
{
    const KeyboardGeometry& g = m_layout.geometry();
    // Pixels, margin and gap are rounded separately, so a gap has the same whole number of dots in
    // every column. With 300 dots an inch and margin and gap at 25, pixel 68 in column 2 gives 306
    // + 75 + 2 × 75 = 531.
    const int x = round(p.x() * 1.5 * m_dpiX / 100) + round(g.margin * double(m_dpiX) / 100)
                + round(g.gapX * double(m_dpiX) / 100) * cell.x();
    const int y = round(p.y() * 1.5 * m_dpiY / 100) + round(g.margin * double(m_dpiY) / 100)
                + round(g.gapY * double(m_dpiY) / 100) * cell.y();
    return {x, y};
}

KeyboardPrintMapping::Section KeyboardPrintMapping::section(int s) const
{
    const KeySection& section = m_layout.section(s);
    const KeyboardGeometry& g = m_layout.geometry();
    const int factor = m_layout.zoomFactor();
    const int cw = g.cellWidth, ch = g.cellHeight;
    // The gaps a key spans, in designer pixels.
    const int gapW = round(g.gapX / 1.5), gapH = round(g.gapY / 1.5);
    auto printed = [&](QPoint topLeft, QSize size) {
        const QPoint cell(topLeft.x() / (cw + 1), topLeft.y() / (ch + 1));
        const QPoint from = map(topLeft, cell);
        // The far corner keeps the cell of the top left one: the gaps inside a wide key are
        // already in its size and would otherwise count twice.
        const QPoint to = map(topLeft + QPoint(size.width(), size.height()), cell);
        // QRect's two-point form includes its second corner, hence one dot less.
        return QRect(from, to - QPoint(1, 1));
    };

    Section out;
    for (const PepKey& key : section.keys()) {
        const QSize span = keyCellSpan(key.btnType);
        const QSize size(span.width() * cw + (span.width() - 1) * (1 + gapW),
                         span.height() * ch + (span.height() - 1) * (1 + gapH));
        // Key bounds follow the current zoom; dividing by its factor brings them back to level 1,
        // which map expects.
        out.keys.push_back({printed(key.bounds.topLeft() / factor, size), &key});
    }
    for (int col = 0; col < section.cols(); ++col)
        for (int row = 0; row < section.rows(); ++row)
            if (!section.keyAt({col, row}))
                out.emptyCells.push_back(printed(QPoint(col * (cw + 1), row * (ch + 1)), QSize(cw, ch)));
    const int mx = round(g.margin * double(m_dpiX) / 100), my = round(g.margin * double(m_dpiY) / 100);
    const QRect last = printed(QPoint((section.cols() - 1) * (cw + 1), (section.rows() - 1) * (ch + 1)), QSize(cw, ch));
    const QPoint first = map({0, 0}, {0, 0}) - QPoint(mx, my);
    out.frame = QRect(first, last.bottomRight() + QPoint(mx, my));
    return out;
}

namespace {

void paintCaption(QPainter& painter, const PepKey& key, const QRect& rect)
{
    QFont font = key.font.toQFont();
    const int size = int(bankersRound(1.5 * key.baseFontSize));
    // Qt accepts only point sizes above zero.
    font.setPointSize(std::max(1, size));
    painter.setFont(font);
    painter.setPen(fromBgr(key.font.Color));
    // Measured on the painter's own device, so the wrapped height is in its dots; that height
    // picks one of the three placements below.
    const int height = QFontMetrics(font, painter.device())
                           .boundingRect(rect, Qt::TextWordWrap | Qt::AlignHCenter, key.caption)
                           .height();
    if (height < 80) {
        painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, key.caption);
    } else if (height >= 160) {
        painter.drawText(rect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, key.caption);
    } else {
        const int step = std::max(1, size);
        // With step 12 and a rectangle 148 high, 12 whole steps fit: 144 × 0.2 = 28.8, so the text
        // moves 29 dots down.
        const int down = int(bankersRound(step * (rect.height() / step) * 0.2));
        painter.drawText(rect.translated(0, down), Qt::AlignCenter | Qt::TextWordWrap, key.caption);
    }
}

void paintSection(QPainter& painter, const KeyboardPrintMapping::Section& section, bool grids)
{
    for (const auto& [rect, key] : section.keys) {
        const QColor colour = fromBgr(key->color);
        const QColor outline = grids ? QColor(Qt::black) : colour;
        if (!key->picture.isNull()) {
            painter.drawImage(rect, key->picture);
        } else {
            painter.setPen(outline);
            painter.setBrush(colour);
            painter.drawRect(rect);
            paintCaption(painter, *key, rect);
        }
        painter.setPen(outline);
        // Without this the second rectangle would be filled and cover the caption or picture just
        // drawn. The pen is set again because paintCaption changes it.
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect);
    }
    if (!grids)
        return;
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    for (const QRect& cell : section.emptyCells)
        painter.drawRect(cell);
    painter.drawRect(section.frame);
}

} // namespace

QString paintKeyboard(const KeyboardLayout& layout, QPainter& painter, bool grids,
                      const std::function<bool()>& newPage)
{
    QPaintDevice* device = painter.device();
    const KeyboardPrintMapping mapping(layout, device->logicalDpiX(), device->logicalDpiY());
    for (int s = 0; s < layout.sectionCount(); ++s) {
        // Beginning the painter already opened the first page, so only later sections ask for one.
        if (s > 0 && !newPage())
            return QStringLiteral("The printer could not start a new page.");
        paintSection(painter, mapping.section(s), grids);
    }
    return {};
}

QString printKeyboard(const KeyboardLayout& layout, QPrinter& printer, bool grids)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return QStringLiteral("the printer could not be started");
    QString error;
    try {
        error = paintKeyboard(layout, painter, grids, [&printer] { return printer.newPage(); });
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
    }
    if (!error.isEmpty()) {
        printer.abort();
        return error;
    }
    // Ended by hand because the painter's destructor would drop the result.
    if (!painter.end())
        return QStringLiteral("the printer did not finish the job");
    return {};
}
