#pragma once
// The keyboard layout designer without its widgets: one or two sections of keys, the zoom
// level, the clipboard and the recently-used list, and every editing operation. It reads the
// key list a keyboard screen passes in and writes it back. The "No room for this button here"
// box and the clear-all question go through the dialog service.

#include "shell/keyboard/buttonprops.h"
#include "shell/keyboard/cellrange.h"
#include "shell/keyboard/keyboardgeometry.h"
#include "shell/keyboard/keysection.h"
#include "shell/keyboard/recentkeysboard.h"

#include <QList>
#include <QRect>
#include <functional>
#include <set>
#include <vector>

// The title of a clipboard entry that stands for an empty cell of a copied block.
inline const QString kNoKeyTitle = QStringLiteral("There is No Key");

class KeyboardLayout {
public:
    KeyboardLayout(const KeyboardMeasures& measures, const KeyboardGeometry& geometry);

    const KeyboardMeasures& measures() const { return m_measures; }
    const KeyboardGeometry& geometry() const { return m_geometry; }
    int sectionCount() const { return int(m_sections.size()); }
    KeySection& section(int s) { return m_sections[size_t(s)]; }
    const KeySection& section(int s) const { return m_sections[size_t(s)]; }
    // Which section and cell a key list position stands for: down each column, section 1 first.
    std::pair<int, QPoint> positionCell(int position) const;

    // Places the keys of `buttons` (entries of size -1 place nothing). An entry that names a
    // function index or size the keys cannot hold is reported and placed not.
    void load(const QList<TButtonProps*>& buttons);
    // Brings the zoom back to level 1 and rewrites every entry from the keys (the first cell of
    // a key: its looks; a further cell: "second key"; an empty cell: "Unused"). An entry load
    // could not place comes back as it was while its cell stays empty: the designer never
    // turns what it cannot show into "Unused".
    void writeBack(const QList<TButtonProps*>& buttons);

    // Places a key at `cell` with the looks of `looks` (its font at the current zoom); when it
    // does not fit, the "No room" box. Gives the new key's id, or 0.
    int placeKey(int section, QPoint cell, const TButtonProps& looks);
    // Gives key `id` another size when it still fits where it stands; else the "No room" box.
    bool resizeKey(int section, int id, KeySize size);
    // Whether key `id` may be dropped with its top-left corner at `cell` of `toSection`.
    bool canMoveKey(int fromSection, int id, int toSection, QPoint cell) const;
    bool moveKey(int fromSection, int id, int toSection, QPoint cell);
    // Where key `id` is: its section, or -1.
    int sectionOf(int id) const;

    // Key popup and key dialog.
    void deleteKey(int section, int id);
    void copyKey(int section, int id);
    void pasteOnKey(int section, int id, bool special);
    void paste(int section, QPoint startCell, bool special);
    // The key dialog's choice for key `id`: its size first (nothing more when that fails),
    // then, when `changed`, the key is remembered, then it takes the new looks (font at base size).
    bool modifyKey(int section, int id, const TButtonProps& chosen, bool changed);
    void fill(int section, int id, const CellRange& range, bool special);

    // Block operations, on section 1.
    void copyBlock(const CellRange& range);
    void deleteBlock(const CellRange& range);
    void cutBlock(const CellRange& range);
    // Asks "Are you sure ..."; on Yes every key is remembered and removed.
    bool clearAll();

    // Zoom levels 1 to 3, each step twice the size of the one before.
    int zoomLevel() const { return m_zoom; }
    int zoomFactor() const { return 1 << (m_zoom - 1); }
    bool canZoomIn() const { return m_zoom < 3; }
    bool canZoomOut() const { return m_zoom > 1; }
    bool zoomIn();
    bool zoomOut();
    // The key popup's "&Paste": something was copied.
    bool pasteEnabled() const { return m_pasteEnabled; }

    const std::vector<TButtonProps>& clipboard() const { return m_clipboard; }
    int clipboardWidth() const { return m_clipboardWidth; }
    // The clipboard becomes one key (copied back from the recently-used-keys window).
    void setClipboard(const TButtonProps& key);
    const std::vector<TButtonProps>& recentlyUsed() const { return m_recent; }
    void remember(const PepKey& key);
    // The recently-used-keys window's keys, rebuilt after every remembering.
    RecentKeysBoard& recentBoard() { return m_recentBoard; }
    const RecentKeysBoard& recentBoard() const { return m_recentBoard; }
    // Pastes the clipboard into the recently-used-keys window at `cell`.
    void pasteIntoRecentBoard(QPoint cell);

    // `looks` with its font at the current zoom (looks.Font is at base size).
    TButtonProps atZoom(TButtonProps looks) const;

private:
    // Calls `paste` for every clipboard entry but the empty cells, at its cell: rows of the
    // clipboard's width from `start`.
    void forEachPasted(QPoint start, const std::function<void(QPoint, const TButtonProps&)>& paste) const;
    void pasteEntry(int section, QPoint cell, const TButtonProps& entry, bool special);
    void removeKey(int section, int id);
    void scaleAll(double factor);
    bool noRoom() const;

    KeyboardMeasures m_measures;
    KeyboardGeometry m_geometry;
    std::set<int> m_notPlaced;   // key list positions load reported and left as they were
    std::vector<KeySection> m_sections;
    int m_zoom = 1;
    std::vector<TButtonProps> m_clipboard;
    int m_clipboardWidth = 1;
    bool m_pasteEnabled = false;
    std::vector<TButtonProps> m_recent;
    RecentKeysBoard m_recentBoard;
};

// Shows the "ERROR!" box "No room for this button here".
void showNoRoom();
