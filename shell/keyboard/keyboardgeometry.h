#pragma once
// Screen geometry of the keyboard layout designer, from the register keyboard's measures:
// key cells, the two section panels, the form, and the gaps and margin of the printout.

#include "shell/keyboard/buttonprops.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

// The measures a keyboard screen passes in (inches, or centimetres when `metric`).
struct KeyboardMeasures {
    bool twoSections = false;
    int cols1 = 0, rows1 = 0, cols2 = 0, rows2 = 0;
    double keyWidth = 0, keyHeight = 0;   // one key position
    double gapX = 0, gapY = 0;            // between keys on the register
    double margin = 0;                    // around the printed layout
    bool metric = false;

    int sectionCount() const { return twoSections ? 2 : 1; }
    int cols(int section) const { return section == 0 ? cols1 : cols2; }
    int rows(int section) const { return section == 0 ? rows1 : rows2; }
    // One key list entry per position: section 1 then section 2.
    int positionCount() const;
};

struct KeyboardGeometry {
    int unit = 100;        // screen pixels per inch (100) or centimetre (39)
    int cellWidth = 0;     // key cell at zoom level 1
    int cellHeight = 0;
    int gapX = 0;          // gaps and margin in the same pixels, for printing
    int gapY = 0;
    int margin = 0;

    // The geometry of `measures`; an error names the value that cannot be shown (a cell
    // beyond 16-bit pixels, a measure that is not a number) and the geometry is empty.
    static std::optional<KeyboardGeometry> compute(const KeyboardMeasures& measures, QString* error);

    // A section's panel: a one-pixel line after every cell plus the border.
    static QSize panelSize(int cols, int rows, int cellWidth, int cellHeight);
    // The designer form around one or both sections.
    static QSize formSize(const KeyboardMeasures& measures, int cellWidth, int cellHeight);
};

// A key's width and height by size, over cells of `cellWidth` × `cellHeight` and grid lines of `line`.
QSize keyPixelSize(KeySize size, int cellWidth, int cellHeight, int line);
// How many columns and rows a key of `size` covers.
QSize keyCellSpan(KeySize size);
