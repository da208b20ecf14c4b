#pragma once
// A register's keyboard table laid out in the designer: the rows (one a key position, by
// "KeyNumber", the function's code in "KeyCode1", and the designer's own columns "BtnType",
// "Title", "Color", "FontName", "FontColor", "FontSize", "FontBold", "FontItalic",
// "FontUnderline", "FontStrikeout", "Picture" as PNG bytes) become the designer's key list
// and its answer goes back into them. Family keyboard screens give their function list, the
// number of key positions and the fixed cells of their keyboard.
//
// A key whose code the function list lacks (0, a function newer than the list) travels under
// an extra function "Code XXXX" added to the list, so it keeps its code wherever the designer
// puts it unless a function is chosen for it. A title cleared in the designer is stored as
// the character 1, so it is not filled with the function's name the next time.
#include "shell/keyboard/keyboardgeometry.h"
#include "shell/keyboard/buttonprops.h"

#include <memory>
#include <vector>

namespace platform { class Table; }

// A key's looks as keyboard tables keep them: "BtnType", "Color", "FontName", "FontColor",
// "FontSize", "FontBold", "FontItalic", "FontUnderline" and the strikeout column, which the
// Sharp 410's tables spell "FontStrikeOut" and the others "FontStrikeout" (both spellings
// are in stored tables, so the caller names its own). The table sits on the key's row
// (being edited, for the write).
void ReadKeyLooks(const platform::Table& table, TButtonProps& key, const QString& strikeOutColumn);
void WriteKeyLooks(platform::Table& table, const TButtonProps& key, const QString& strikeOutColumn);

class KeyboardTableLists {
public:
    // `functions`: the family's function list, `inhibit` the index of the entry a key without
    // a function gets.
    KeyboardTableLists(std::vector<TFunctionKey> functions, int inhibit);

    // One entry a key position 1..`positions` from the table's rows; a position without a row
    // is an empty cell; rows past the positions stay out of it.
    void readTable(const platform::Table& table, int positions);
    // A cell that is no key position ("Receipt", "Journal"), put into the list at `place`.
    void insertFixedCell(int place, const QString& title, quint32 colour);
    // Takes the fixed cell at `place` out again (after the designer has run).
    void removeCell(int place);
    // Runs the designer on the list (false, the list as it was, when it refuses it).
    bool design(const KeyboardMeasures& measures);
    // Entry i into the row of key i + 1, added when missing (the table open, no edit pending).
    void writeTable(platform::Table& table) const;

    const std::vector<std::unique_ptr<TFunctionKey>>& functions() const { return m_functions; }
    const std::vector<std::unique_ptr<TButtonProps>>& keys() const { return m_keys; }

private:
    int functionOf(int code);

    std::vector<std::unique_ptr<TFunctionKey>> m_functions;
    std::vector<std::unique_ptr<TButtonProps>> m_keys;
    int m_inhibit = -1;
    std::vector<int> m_unreadPictures;   // keys whose picture the designer could not be given
};
