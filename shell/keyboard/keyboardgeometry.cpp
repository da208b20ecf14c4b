/*
 * Turns the measures of a keyboard into whole pixels and derives from them the sizes of panels,
 * form and keys. compute() comes first, since it is the step that checks ranges; the size
 * functions are plain arithmetic on the cell size they are given and check nothing. They can
 * therefore be called with the cells of a zoomed section as well as with those of level 1.
 */
#include "shell/keyboard/keyboardgeometry.h"

#include "platform/legacy/bankersround.h"

#include <cmath>
#include <limits>
#include <stdexcept>

using platform::legacy::bankersRound;

int KeyboardMeasures::positionCount() const
{
    // cols2 and rows2 are ignored without a second section, even when they are set.
    return cols1 * rows1 + (twoSections ? cols2 * rows2 : 0);
}

namespace {

// value × unit / divisor, rounded half to even; empty when it is not a finite number.
std::optional<qint64> pixels(double value, int unit, double divisor)
{
    try {
        return bankersRound(value * unit / divisor);
    } catch (const std::range_error&) {
        return std::nullopt;
    }
}

} // namespace

std::optional<KeyboardGeometry> KeyboardGeometry::compute(const KeyboardMeasures& m, QString* error)
{
    constexpr qint64 kInt16 = std::numeric_limits<qint16>::max();
    constexpr qint64 kInt32 = std::numeric_limits<qint32>::max();
    // Each measure is written into this local copy through its target pointer, so a failure
    // halfway hands out no half-filled geometry.
    KeyboardGeometry g;
    g.unit = m.metric ? 39 : 100;
    const QString unitName = m.metric ? QStringLiteral("cm") : QStringLiteral("inch");
    struct Measure {
        const char* name;
        double value;
        double divisor;
        qint64 limit;
        int* target;
    };
    const Measure measures[] = {
        {"key width", m.keyWidth, 1.5, kInt16, &g.cellWidth},
        {"key height", m.keyHeight, 1.5, kInt16, &g.cellHeight},
        {"horizontal gap", m.gapX, 1.0, kInt32, &g.gapX},
        {"vertical gap", m.gapY, 1.0, kInt32, &g.gapY},
        {"margin", m.margin, 1.0, kInt32, &g.margin},
    };
    // The first measure out of range ends the loop, so the error names one value. For example, a
    // width of 491.52 inch gives 491.52 × 100 / 1.5 = 32768, one above the 16-bit limit.
    for (const Measure& measure : measures) {
        const auto p = pixels(measure.value, g.unit, measure.divisor);
        // Cells are held as 16-bit values and must be at least a pixel.
        const qint64 least = measure.limit == kInt16 ? 1 : -measure.limit - 1;
        if (!p || *p < least || *p > measure.limit) {
            // The caller may pass null when it needs no text.
            if (error)
                *error = QStringLiteral("The keyboard cannot be shown: the %1 of %2 %3 gives %4.")
                             .arg(QLatin1String(measure.name), QString::number(measure.value), unitName,
                                  p ? QStringLiteral("a key cell of %1 pixels").arg(*p)
                                    : QStringLiteral("no size that can be drawn"));
            return std::nullopt;
        }
        *measure.target = int(*p);
    }
    return g;
}

QSize KeyboardGeometry::panelSize(int cols, int rows, int cellWidth, int cellHeight)
{
    return {cols * (cellWidth + 1) + 3, rows * (cellHeight + 1) + 3};
}

QSize KeyboardGeometry::formSize(const KeyboardMeasures& m, int cellWidth, int cellHeight)
{
    if (!m.twoSections)
        return {m.cols1 * (cellWidth + 1) + 15, m.rows1 * (cellHeight + 1) + 60};
    // Two sections stand side by side: their columns add up, and the one with more rows sets the
    // height.
    return {(m.cols1 + m.cols2) * (cellWidth + 1) + 17, std::max(m.rows1, m.rows2) * (cellHeight + 1) + 60};
}

QSize keyCellSpan(KeySize size)
{
    switch (size) {
    case KeySize::DualHorizontal: return {2, 1};
    case KeySize::DualVertical: return {1, 2};
    case KeySize::Quad: return {2, 2};
    case KeySize::TripleHorizontal: return {3, 1};
    // Single and None both cover one cell.
    default: return {1, 1};
    }
}

QSize keyPixelSize(KeySize size, int cellWidth, int cellHeight, int line)
{
    const QSize span = keyCellSpan(size);
    // A key also covers the grid lines between its cells: two cells of 44 with a line of 1 give 2
    // × 44 + 1 = 89.
    return {span.width() * cellWidth + (span.width() - 1) * line,
            span.height() * cellHeight + (span.height() - 1) * line};
}
