#pragma once
// The keyboard layout at the register keyboard's real size: the mapping from the designer's
// pixels (zoom level 1) to a printer's, with the register's gaps put back between the keys,
// and the painting of one page per section.

#include <QRect>
#include <QString>
#include <functional>
#include <vector>

class KeyboardLayout;
class QPainter;
class QPrinter;
struct PepKey;

class KeyboardPrintMapping {
public:
    KeyboardPrintMapping(const KeyboardLayout& layout, int dpiX, int dpiY);

    struct Key {
        QRect rect;
        const PepKey* key;
    };
    struct Section {
        std::vector<Key> keys;
        std::vector<QRect> emptyCells;   // cells holding no key
        QRect frame;                     // around all cells, the margin outside them
    };
    Section section(int s) const;

    // A designer pixel at zoom level 1 on the printer, with the gaps of the cell (col, row).
    QPoint map(QPoint pixel, QPoint cell) const;

private:
    int round(double v) const;

    const KeyboardLayout& m_layout;
    int m_dpiX;
    int m_dpiY;
};

// Paints every section on a page of its own (`newPage` starts the next; false aborts), with
// the outlines, empty cells and section frames in black when `grids`. An error is the text.
QString paintKeyboard(const KeyboardLayout& layout, QPainter& painter, bool grids,
                      const std::function<bool()>& newPage);

// Prints the layout on `printer` (already set up by the print dialog). An error aborts the
// job and comes back as its text; nothing is thrown.
QString printKeyboard(const KeyboardLayout& layout, QPrinter& printer, bool grids);
