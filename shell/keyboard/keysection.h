#pragma once
// One grid of key positions and the keys placed on it, in the designer's screen pixels:
// the placing rules (room test, keys end inside the grid), the key at a cell, and scaling.
// The designer's sections and the recently-used-keys window both lay keys out on one.

#include "shell/keyboard/buttonprops.h"

#include <QPoint>
#include <QRect>
#include <optional>
#include <utility>
#include <vector>

// One key on a section (a `TPepBtn` on screen).
struct PepKey {
    int id = 0;                  // unique in the program run; widgets find their key by it
    QString caption;             // also the key's hint
    KeySize btnType = KeySize::Single;
    qint16 functionIndex = -1;
    quint32 color = kClBtnFace;
    KeyFont font;                // at the current zoom level
    int baseFontSize = 8;        // the font size at zoom level 1
    QImage picture;
    QRect bounds;                // on the section, from the grid's top-left corner
    bool visited = false;        // used while writing the key list back

    // The key as a list entry, with its font at the base size.
    TButtonProps props() const;
    // Takes the looks of `looks`: colour, font (at the current zoom), picture; the title and
    // function too when `withTitle`.
    void setLooks(const TButtonProps& looks, int zoomFactor, bool withTitle);
};

int nextKeyId();

class KeySection {
public:
    KeySection(int cols, int rows, int cellWidth, int cellHeight);

    int cols() const { return m_cols; }
    int rows() const { return m_rows; }
    int cellWidth() const { return m_cellWidth; }
    int cellHeight() const { return m_cellHeight; }
    int line() const { return m_line; }
    int pitchX() const { return m_cellWidth + m_line; }
    int pitchY() const { return m_cellHeight + m_line; }
    int gridWidth() const { return m_cols * pitchX(); }
    int gridHeight() const { return m_rows * pitchY(); }
    bool containsCell(QPoint cell) const;

    // The section's panel on the form (position and size; scaled with the zoom).
    QRect panel;

    QPoint cellOrigin(QPoint cell) const { return {cell.x() * pitchX(), cell.y() * pitchY()}; }
    // The cell under a pixel of the grid (the pixel divided by the cell pitch).
    QPoint cellAt(QPoint pixel) const;
    QRect keyRect(QPoint cell, KeySize size) const;

    // The key must end inside the grid: right and bottom edges not beyond it.
    bool endsInside(const QRect& rect) const;
    // No other key (all but `exceptId`) answers at five points of `rect`: 5 pixels in from
    // each corner and from the middle of the top edge. With keys on cells these points reach
    // every cell a key of the five sizes covers.
    bool roomFor(const QRect& rect, int exceptId = 0) const;
    bool fits(const QRect& rect, int exceptId = 0) const { return endsInside(rect) && roomFor(rect, exceptId); }

    // The key covering a cell: the topmost whose bounds hold the point 2 pixels in from the
    // cell's top-left corner.
    const PepKey* keyAt(QPoint cell) const;
    PepKey* keyAt(QPoint cell);
    const PepKey* keyAtPixel(QPoint pixel) const;
    PepKey* key(int id);
    const PepKey* key(int id) const;
    QPoint keyCell(const PepKey& key) const { return cellAt(key.bounds.topLeft()); }

    const std::vector<PepKey>& keys() const { return m_keys; }
    std::vector<PepKey>& keys() { return m_keys; }
    // Adds in front of the others.
    PepKey& add(PepKey key);
    // Places a key at `cell` with the looks of `looks` (font at the current zoom, whose factor
    // gives the base font size) when it fits; gives its id, or 0.
    int place(QPoint cell, const TButtonProps& looks, int zoomFactor);
    // Gives key `id` another size when the new size fits where it stands.
    bool resize(int id, KeySize size);
    std::optional<PepKey> take(int id);
    void clear() { m_keys.clear(); }

    // Multiplies the cells, the grid line, the panel and every key's bounds and font size by
    // `factor`, each rounded half to even.
    void scale(double factor);

private:
    int m_cols;
    int m_rows;
    int m_cellWidth;
    int m_cellHeight;
    int m_line = 1;
    std::vector<PepKey> m_keys;   // the last is in front
};
