#pragma once

// A range of cells chosen in the block and fill dialogs: columns and rows counted from 1.
struct CellRange {
    int colFrom = 1, colTo = 1, rowFrom = 1, rowTo = 1;
};
