/*
 * Holds the keys of one or two sections and carries out the editing operations on them. load()
 * turns the key list into placed keys, and writeBack() returns to zoom level 1 and turns the keys
 * into list entries again. Fonts are the point to watch: the clipboard and the recently-used list
 * keep base sizes, while placed keys carry sizes at the current zoom, so looks pass through
 * atZoom() on their way into a section. Removals go through removeKey(), which remembers the key
 * first. Cells are counted from 0 here, CellRange from 1.
 */
#include "shell/keyboard/keyboardlayout.h"

#include "platform/desktop/dialogservice.h"

#include <algorithm>
#include <limits>

using platform::MessageButton;

void showNoRoom()
{
    platform::messageBox(QStringLiteral("No room for this button here"), QStringLiteral("ERROR!"),
                         MessageButton::Ok);
}

KeyboardLayout::KeyboardLayout(const KeyboardMeasures& measures, const KeyboardGeometry& geometry)
    : m_measures(measures), m_geometry(geometry), m_recentBoard(geometry.cellWidth, geometry.cellHeight)
{
    for (int s = 0; s < measures.sectionCount(); ++s)
        m_sections.emplace_back(measures.cols(s), measures.rows(s), geometry.cellWidth, geometry.cellHeight);
    if (m_sections.size() == 2)
        m_sections[1].panel.moveLeft(m_sections[0].panel.right() + 1 + 2);
}

std::pair<int, QPoint> KeyboardLayout::positionCell(int position) const
{
    // With sections of 4 × 3 and 2 × 2, position 7 is column 7 / 3 = 2, row 1 of the first;
    // position 13 becomes 13 - 12 = 1, column 0, row 1 of the second. The position must lie below
    // positionCount(), which also keeps rows from being 0.
    int s = 0;
    const int first = m_measures.cols1 * m_measures.rows1;
    if (position >= first && sectionCount() == 2) {
        s = 1;
        position -= first;
    }
    const int rows = m_measures.rows(s);
    return {s, QPoint(position / rows, position % rows)};
}

void KeyboardLayout::load(const QList<TButtonProps*>& buttons)
{
    m_notPlaced.clear();
    // A list longer or shorter than the keyboard is accepted; surplus entries are not looked at.
    const int count = std::min<int>(int(buttons.size()), m_measures.positionCount());
    for (int k = 0; k < count; ++k) {
        const TButtonProps& entry = *buttons[k];
        if (entry.BtnType == int(KeySize::None))
            continue;
        QString bad;
        if (!isKeySize(entry.BtnType))
            bad = QStringLiteral("the key size %1").arg(entry.BtnType);
        else if (entry.FunctionIndex < std::numeric_limits<qint16>::min()
                 || entry.FunctionIndex > std::numeric_limits<qint16>::max())
            bad = QStringLiteral("the function index %1").arg(entry.FunctionIndex);
        if (!bad.isEmpty()) {
            platform::showMessage(
                QStringLiteral("Key position %1 holds %2, which no key can have; no key is placed there.")
                    .arg(k + 1)
                    .arg(bad));
            m_notPlaced.insert(k);
            continue;
        }
        const auto [s, cell] = positionCell(k);
        // Entries are placed in list order, so of two that overlap the earlier one keeps the
        // cells. The later one is refused with the box and noted, like an entry that was reported
        // above.
        if (!placeKey(s, cell, atZoom(entry)))
            m_notPlaced.insert(k);
    }
}

void KeyboardLayout::writeBack(const QList<TButtonProps*>& buttons)
{
    // Key fonts are scaled with the zoom and are copied into the entries below, so this must come
    // first: a font of 9 would otherwise go out as 36 from level 3.
    while (m_zoom > 1)
        zoomOut();
    // An earlier write-back leaves the flags set, and a key still marked would have no entry with
    // its looks.
    for (KeySection& section : m_sections)
        for (PepKey& key : section.keys())
            key.visited = false;
    const int count = std::min<int>(int(buttons.size()), m_measures.positionCount());
    for (int k = 0; k < count; ++k) {
        TButtonProps& entry = *buttons[k];
        const auto [s, cell] = positionCell(k);
        PepKey* key = section(s).keyAt(cell);
        // Positions run down the columns, so the first one that meets a key is its top-left cell.
        // A quad at position 0 of a section with 3 rows is met at 0, 1, 3 and 4, and position 0
        // gets the looks.
        if (key && !key->visited) {
            key->visited = true;
            entry.Title = key->caption;
            entry.BtnType = int(key->btnType);
            entry.FunctionIndex = key->functionIndex;
            entry.Color = key->color;
            entry.Font = key->font;
            entry.Picture = key->picture;
            entry.HasPicture = !key->picture.isNull();
        } else if (key) {
            entry.Title = QStringLiteral("second key");
            entry.BtnType = int(KeySize::None);
            entry.FunctionIndex = key->functionIndex;
            entry.LinkedFunction = key->functionIndex;
            entry.Color = kUnusedGrey;
            entry.HasPicture = false;
        } else if (!m_notPlaced.count(k)) {
            entry.Title = QStringLiteral("Unused");
            entry.BtnType = int(KeySize::None);
            entry.FunctionIndex = -1;
            entry.Color = kUnusedGrey;
            entry.HasPicture = false;
        }
    }
}

TButtonProps KeyboardLayout::atZoom(TButtonProps looks) const
{
    looks.Font.Size *= zoomFactor();
    return looks;
}

bool KeyboardLayout::noRoom() const
{
    showNoRoom();
    // The fixed false lets callers write "|| noRoom()" and return the result.
    return false;
}

int KeyboardLayout::placeKey(int s, QPoint cell, const TButtonProps& looks)
{
    const int id = section(s).place(cell, looks, zoomFactor());
    if (!id)
        noRoom();
    return id;
}

bool KeyboardLayout::resizeKey(int s, int id, KeySize size)
{
    return section(s).resize(id, size) || noRoom();
}

int KeyboardLayout::sectionOf(int id) const
{
    for (int s = 0; s < sectionCount(); ++s)
        if (section(s).key(id))
            return s;
    return -1;
}

bool KeyboardLayout::canMoveKey(int fromSection, int id, int toSection, QPoint cell) const
{
    // section() indexes without a check, so both numbers are tested before it is called.
    const auto valid = [this](int s) { return s >= 0 && s < sectionCount(); };
    if (!valid(fromSection) || !valid(toSection))
        return false;
    const PepKey* key = section(fromSection).key(id);
    if (!key)
        return false;
    const KeySection& target = section(toSection);
    // Passing the key's own id leaves it out of the collision test, so a dual key can shift by one
    // column onto a cell it already covers.
    return target.containsCell(cell) && target.fits(target.keyRect(cell, key->btnType), id);
}

bool KeyboardLayout::moveKey(int fromSection, int id, int toSection, QPoint cell)
{
    if (!canMoveKey(fromSection, id, toSection, cell))
        return false;
    // canMoveKey() has shown that the key exists, so the result of take() can be dereferenced. The
    // bounds are worked out anew in the target section; the id goes along.
    PepKey key = *section(fromSection).take(id);
    key.bounds = section(toSection).keyRect(cell, key.btnType);
    section(toSection).add(std::move(key));
    return true;
}

void KeyboardLayout::remember(const PepKey& key)
{
    m_recent.push_back(key.props());
    m_recentBoard.rebuild(m_recent);
}

void KeyboardLayout::removeKey(int s, int id)
{
    if (const PepKey* key = section(s).key(id)) {
        // Must come before take(), after which the pointer no longer stands for a key of the
        // section.
        remember(*key);
        section(s).take(id);
    }
}

void KeyboardLayout::deleteKey(int s, int id)
{
    removeKey(s, id);
}

void KeyboardLayout::copyKey(int s, int id)
{
    if (const PepKey* key = section(s).key(id))
        setClipboard(key->props());
}

void KeyboardLayout::setClipboard(const TButtonProps& key)
{
    m_clipboard = {key};
    m_clipboardWidth = 1;
    m_pasteEnabled = true;
}

void KeyboardLayout::pasteOnKey(int s, int id, bool special)
{
    const PepKey* key = section(s).key(id);
    if (!key)
        return;
    const QPoint cell = section(s).keyCell(*key);
    // Remembered before the paste overwrites it, and therefore also when the paste then finds no
    // room.
    remember(*key);
    paste(s, cell, special);
}

void KeyboardLayout::forEachPasted(QPoint start, const std::function<void(QPoint, const TButtonProps&)>& paste) const
{
    // Guards the division against a width of 0. With width 2, entry 3 lands one column right and
    // one row down from start. The callback gets references into the clipboard and must not change
    // it.
    const int width = std::max(1, m_clipboardWidth);
    for (int i = 0; i < int(m_clipboard.size()); ++i)
        if (m_clipboard[size_t(i)].Title != kNoKeyTitle)
            paste(start + QPoint(i % width, i / width), m_clipboard[size_t(i)]);
}

void KeyboardLayout::paste(int s, QPoint startCell, bool special)
{
    forEachPasted(startCell, [&](QPoint cell, const TButtonProps& entry) { pasteEntry(s, cell, entry, special); });
}

void KeyboardLayout::pasteEntry(int s, QPoint cell, const TButtonProps& entry, bool special)
{
    KeySection& target = section(s);
    // Cells of a block that hang over the edge are dropped without a box.
    if (!target.containsCell(cell))
        return;
    TButtonProps looks = atZoom(entry);
    if (special) {
        looks.Title.clear();
        looks.FunctionIndex = -1;
    }
    // The key found may start at another cell; it is changed where it stands. This also lets a
    // copied dual key, stored once for each of its cells, come out as one key: its second entry
    // meets the key that the first one placed.
    if (PepKey* key = target.keyAt(cell)) {
        const int id = key->id;
        if (!resizeKey(s, id, KeySize(entry.BtnType)))
            return;
        target.key(id)->setLooks(looks, zoomFactor(), !special);
        return;
    }
    placeKey(s, cell, looks);
}

bool KeyboardLayout::modifyKey(int s, int id, const TButtonProps& chosen, bool changed)
{
    // A refused resize returns before remembering, so neither the key nor the recently-used list
    // changes.
    if (!isKeySize(chosen.BtnType) || !resizeKey(s, id, KeySize(chosen.BtnType)))
        return false;
    PepKey* key = section(s).key(id);
    if (changed)
        remember(*key);
    key->setLooks(atZoom(chosen), zoomFactor(), true);
    return true;
}

void KeyboardLayout::fill(int s, int id, const CellRange& range, bool special)
{
    const PepKey* source = section(s).key(id);
    if (!source)
        return;
    // A copy, because the loop below adds and removes keys in the section that source points into.
    const PepKey model = *source;
    const QSize span = keyCellSpan(model.btnType);
    // Copies stand a key's width apart; a Triple Horizontal one starts at the third column.
    const int firstCol = range.colFrom - 1 + (model.btnType == KeySize::TripleHorizontal ? 2 : 0);
    // The range limits where copies start, not where they end. A triple over columns 1 to 6 starts
    // at 2 and 5, counted from 0.
    for (int row = range.rowFrom - 1; row <= range.rowTo - 1; row += span.height()) {
        for (int col = firstCol; col <= range.colTo - 1; col += span.width()) {
            KeySection& target = section(s);
            const QPoint cell(col, row);
            const PepKey* there = target.keyAt(cell);
            if (there && there->id == model.id)
                continue;
            TButtonProps looks = model.props();
            // props() gives the font at base size, but placeKey() expects it at the current zoom.
            looks.Font = model.font;
            if (special) {
                looks.Title = there ? there->caption : QString();
                looks.FunctionIndex = there ? there->functionIndex : -1;
            }
            // The old key must go before its cell is free for the copy; its title and function
            // were read above.
            if (there)
                removeKey(s, there->id);
            placeKey(s, cell, looks);
        }
    }
}

void KeyboardLayout::copyBlock(const CellRange& range)
{
    const KeySection& block = section(0);
    m_clipboard.clear();
    for (int row = range.rowFrom - 1; row <= range.rowTo - 1; ++row)
        for (int col = range.colFrom - 1; col <= range.colTo - 1; ++col) {
            // A key over several cells is stored once for each of them, which keeps the clipboard
            // a full rectangle.
            const PepKey* key = block.keyAt({col, row});
            TButtonProps entry;
            if (key)
                entry = key->props();
            else
                entry.Title = kNoKeyTitle;
            m_clipboard.push_back(entry);
        }
    m_clipboardWidth = range.colTo - range.colFrom + 1;
    m_pasteEnabled = true;
}

void KeyboardLayout::deleteBlock(const CellRange& range)
{
    // Going column by column sets the order in the recently-used list. A wide key goes whole at
    // the first of its cells and leaves the others empty, so it is remembered once.
    for (int col = range.colFrom - 1; col <= range.colTo - 1; ++col)
        for (int row = range.rowFrom - 1; row <= range.rowTo - 1; ++row)
            if (const PepKey* key = section(0).keyAt({col, row}))
                removeKey(0, key->id);
}

void KeyboardLayout::cutBlock(const CellRange& range)
{
    // The copy has to be taken while the keys are still there.
    copyBlock(range);
    deleteBlock(range);
}

bool KeyboardLayout::clearAll()
{
    if (platform::messageDlg(QStringLiteral("Are you sure you want to clear the entire keyboard?"),
                             platform::MessageKind::Confirmation, MessageButton::Yes | MessageButton::No)
        != MessageButton::Yes)
        return false;
    for (int s = 0; s < sectionCount(); ++s)
        while (!section(s).keys().empty())
            removeKey(s, section(s).keys().back().id);
    return true;
}

void KeyboardLayout::scaleAll(double factor)
{
    for (KeySection& s : m_sections)
        s.scale(factor);
}

bool KeyboardLayout::zoomIn()
{
    if (!canZoomIn())
        return false;
    // The factor is relative to the present size and must stay in step with m_zoom, from which
    // zoomFactor() is worked out. The recently-used board is not scaled.
    scaleAll(2);
    ++m_zoom;
    return true;
}

bool KeyboardLayout::zoomOut()
{
    if (!canZoomOut())
        return false;
    scaleAll(0.5);
    --m_zoom;
    return true;
}

void KeyboardLayout::pasteIntoRecentBoard(QPoint cell)
{
    KeySection& board = m_recentBoard.section();
    forEachPasted(cell, [&](QPoint at, const TButtonProps& entry) {
        if (!board.containsCell(at))
            return;
        // The entry joins the list even if the board has no room for it. The board is changed in
        // place here; the next remember() lays it out afresh from the list.
        m_recent.push_back(entry);
        if (PepKey* key = board.keyAt(at)) {
            const int id = key->id;
            // The board stays at level 1, so the base font is used as it is, with factor 1.
            if (board.resize(id, KeySize(entry.BtnType)))
                board.key(id)->setLooks(entry, 1, true);
            else
                showNoRoom();
        } else if (!board.place(at, entry, 1)) {
            showNoRoom();
        }
    });
}
