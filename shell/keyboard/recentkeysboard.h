#pragma once
// The keys of the "Clipboard For Recently Used Keys" window: a 13 × 7 grid of the designer's
// cell size on which the recently used keys are laid out, newest first.

#include "shell/keyboard/keysection.h"

#include <vector>

class RecentKeysBoard {
public:
    static constexpr int kCols = 13;
    static constexpr int kRows = 7;

    RecentKeysBoard(int cellWidth, int cellHeight) : m_section(kCols, kRows, cellWidth, cellHeight) {}

    KeySection& section() { return m_section; }
    const KeySection& section() const { return m_section; }

    // Lays `recent` out row by row from the top-left cell, the newest first; an entry that
    // does not fit at a cell is tried at the next one; what finds no cell is not shown.
    void rebuild(const std::vector<TButtonProps>& recent);

private:
    KeySection m_section;
};
