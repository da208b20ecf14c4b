#pragma once
// A register's keyboard table laid out in the designer, for every family: the rows (one a key
// position, by "KeyNumber", the function's code in the family's code column, and the
// designer's own columns "BtnType", "Title", "Color", "FontName", "FontColor", "FontSize",
// "FontBold", "FontItalic", "FontUnderline", "FontStrikeout", "Picture") become the
// designer's key list and its answer goes back into them. Family keyboard screens give their
// function list, the number of key positions, the order the designer reads them in and the
// fixed cells of their keyboard.
//
// Columns match regardless of case, so "FontStrikeout" is also the Sharp 410's
// "FontStrikeOut": stored tables keep the spelling they were made with, a new table is
// declared "FontStrikeout" (keylookcolumns.h). A new picture is kept as a bitmap (BMP); a
// stored one is read in whatever format it is (bitmaps, and the PNGs kept for a while), and
// one the designer cannot show stays as stored unless a new one replaces it.
//
// A key whose code the function list lacks (0, a function newer than the list) keeps its code
// wherever the designer puts it unless a function is chosen for it: it travels under an extra
// function "Code XXXX" added to the list, or (UnknownCode::AsInhibit) reaches the designer as
// the inhibit function and keeps its code as long as the user leaves the key as it was. A
// title cleared in the designer is stored as the character 1, so it is not filled with the
// function's name the next time.
#include "shell/keyboard/keyboardgeometry.h"
#include "shell/keyboard/buttonprops.h"

#include <QList>
#include <QMap>
#include <functional>
#include <memory>
#include <vector>

namespace platform { class Table; }

// A key's looks as keyboard tables keep them: "BtnType", "Color", "FontName", "FontColor",
// "FontSize", "FontBold", "FontItalic", "FontUnderline" and "FontStrikeout". The table sits
// on the key's row (being edited, for the write).
void ReadKeyLooks(const platform::Table& table, TButtonProps& key);
void WriteKeyLooks(platform::Table& table, const TButtonProps& key);

// How a family's keyboard table differs.
struct KeyboardTableShape {
    enum class UnknownCode { OwnFunction, AsInhibit };

    QString codeColumn = QStringLiteral("KeyCode1");
    UnknownCode unknownCode = UnknownCode::OwnFunction;
    // The 0-based positions in the order the designer reads its key list; empty: as numbered.
    QList<int> designerOrder;
    // The "KeyNumber" of position 1 less one: a table holding several keyboard levels keys a
    // level's position p as keyOffset + p.
    int keyOffset = 0;
    // Positions whose code is fixed whatever the designer gives them (a paper feed key), by
    // position; such a code given to any other position becomes the inhibit function's.
    QMap<int, int> fixedCodes;
    // Sets the columns beside "KeyNumber" a row added for a missing position needs.
    std::function<void(platform::Table& table, int position)> newRow;
};

class KeyboardTableLists {
public:
    // `functions`: the family's function list, `inhibit` the index of the entry a key without
    // a function gets.
    KeyboardTableLists(std::vector<TFunctionKey> functions, int inhibit, KeyboardTableShape shape = {});

    // One entry a key position 1..`positions` from the table's rows; a position without a row
    // is an empty cell; rows past the positions stay out of it.
    void readTable(const platform::Table& table, int positions);
    // A cell that is no key position ("Receipt", "Journal"), put into the list at `place`.
    void insertFixedCell(int place, const QString& title, quint32 colour);
    // Gives key position `position` (1-based, read) the title `title` as if the table held
    // it (a numeric pad's digit, whatever the row says).
    void setTitle(int position, const QString& title);
    // Takes the fixed cell at `place` out again (after the designer has run).
    void removeCell(int place);
    // Runs the designer on the list, in the shape's order (false, the list as it was, when
    // it refuses it).
    bool design(const KeyboardMeasures& measures);
    // Entry i into the row of key i + 1, added when missing (the table open, no edit pending).
    // All or nothing: a legend longer than the table's "Title" column refuses the whole write
    // (platform::TableError naming the key) rather than being cut.
    void writeTable(platform::Table& table) const;

    const std::vector<std::unique_ptr<TFunctionKey>>& functions() const { return m_functions; }
    const std::vector<std::unique_ptr<TButtonProps>>& keys() const { return m_keys; }

private:
    // A key whose code the list lacks, as the designer was given it.
    struct UnknownKey {
        int key;
        int code;
        TButtonProps handed;
    };
    int functionOf(int code, int key);
    int codeOf(const TButtonProps& entry, int key) const;

    std::vector<std::unique_ptr<TFunctionKey>> m_functions;
    std::vector<std::unique_ptr<TButtonProps>> m_keys;
    int m_inhibit = -1;
    KeyboardTableShape m_shape;
    std::vector<int> m_unreadPictures;   // keys whose picture the designer could not be given
    std::vector<UnknownKey> m_unknown;   // UnknownCode::AsInhibit
};
