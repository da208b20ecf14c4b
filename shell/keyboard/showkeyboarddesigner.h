#pragma once
// The keyboard layout designer's entry: every register family's keyboard screen builds the
// function list and one key list entry per key position, calls this, and writes its keyboard
// table from the entries when it returns.

#include "shell/keyboard/buttonprops.h"

#include <QList>

// Opens the designer modally on `buttons` and rewrites every entry when it closes (see
// KeyboardLayout::writeBack). Positions run down each column, section 1 then section 2; the
// list must hold exactly one entry per position. The caller owns both lists and their
// entries; the designer creates and removes none.
//
// `owner` and the last flag are not used; `columnOrder` must be true, the only numbering there
// is. Gives false, with a message naming the value, and opens nothing when the measures give
// key cells that cannot be shown or the key list does not match the positions; the list is
// then left as it was.
bool ShowKeyboardDesigner(void* owner, bool twoSections, quint8 cols1, quint8 rows1, quint8 cols2, quint8 rows2,
                          double keyWidth, double keyHeight, double gapX, double gapY, double margin, bool metric,
                          const QList<TFunctionKey*>& functionKeys, const QList<TButtonProps*>& buttons,
                          bool columnOrder, bool unused);
