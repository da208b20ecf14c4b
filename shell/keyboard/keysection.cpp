/*
 * Keeps the keys of one grid as pixel rectangles and works out from them which cells are taken;
 * there is no separate map of cells. Placing or resizing turns a cell and a size into a rectangle,
 * tests it against the grid and the other keys, and stores it on the key. Lookups go the other
 * way, from a pixel or cell to the key whose rectangle holds it. The order of the vector is the
 * stacking order. scale changes cell sizes and stored rectangles together, since each is measured
 * against the other.
 */
#include "shell/keyboard/keysection.h"

#include "platform/legacy/bankersround.h"
#include "shell/keyboard/keyboardgeometry.h"

#include <algorithm>
#include <atomic>

using platform::legacy::bankersRound;

TButtonProps PepKey::props() const
{
    TButtonProps p;
    p.BtnType = int(btnType);
    p.FunctionIndex = functionIndex;
    p.Title = caption;
    p.Color = color;
    p.Font = font;
    // The base size replaces the zoomed one, so the entry does not depend on the zoom level at
    // which it was taken.
    p.Font.Size = baseFontSize;
    p.Picture = picture;
    p.HasPicture = !picture.isNull();
    return p;
}

void PepKey::setLooks(const TButtonProps& looks, int zoomFactor, bool withTitle)
{
    if (withTitle) {
        caption = looks.Title;
        functionIndex = qint16(looks.FunctionIndex);
    }
    color = looks.Color;
    font = looks.Font;
    // Works back from the zoomed size: 24 at factor 3 gives 8, and a half goes to the even number,
    // so 5 at factor 2 gives 2. The factor must not be 0.
    baseFontSize = int(bankersRound(double(looks.Font.Size) / zoomFactor));
    picture = looks.HasPicture ? looks.Picture : QImage();
}

// Counting starts at 1 because 0 means "no key": add gives such a key an id, place returns 0 on
// failure, and roomFor with 0 leaves no key out.
int nextKeyId()
{
    static std::atomic<int> next{1};
    return next++;
}

KeySection::KeySection(int cols, int rows, int cellWidth, int cellHeight)
    : m_cols(cols), m_rows(rows), m_cellWidth(cellWidth), m_cellHeight(cellHeight)
{
    panel = QRect(QPoint(0, 0), KeyboardGeometry::panelSize(cols, rows, cellWidth, cellHeight));
}

bool KeySection::containsCell(QPoint cell) const
{
    return cell.x() >= 0 && cell.y() >= 0 && cell.x() < m_cols && cell.y() < m_rows;
}

QPoint KeySection::cellAt(QPoint pixel) const
{
    // Rounds down for negative pixels too, where plain division would round towards 0. With a
    // pitch of 34, pixel -1 gives cell -1 rather than 0, and -35 gives -2.
    auto div = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    return {div(pixel.x(), pitchX()), div(pixel.y(), pitchY())};
}

QRect KeySection::keyRect(QPoint cell, KeySize size) const
{
    return {cellOrigin(cell), keyPixelSize(size, m_cellWidth, m_cellHeight, m_line)};
}

bool KeySection::endsInside(const QRect& rect) const
{
    // Uses x plus width because QRect::right() is one pixel less. An edge exactly on the grid's
    // end still counts as inside.
    return rect.left() >= 0 && rect.top() >= 0 && rect.x() + rect.width() <= gridWidth()
        && rect.y() + rect.height() <= gridHeight();
}

bool KeySection::roomFor(const QRect& r, int exceptId) const
{
    const int left = r.x(), top = r.y(), width = r.width(), height = r.height();
    const QPoint probes[] = {
        {left + width - 5, top + 5},
        {left + 5, top + height - 5},
        {left + width - 5, top + height - 5},
        {left + 5, top + 5},
        {left + width / 2 - 5, top + 5},
    };
    return std::none_of(m_keys.begin(), m_keys.end(), [&](const PepKey& k) {
        return k.id != exceptId
            && std::any_of(std::begin(probes), std::end(probes), [&](QPoint p) { return k.bounds.contains(p); });
    });
}

const PepKey* KeySection::keyAtPixel(QPoint pixel) const
{
    // Runs from the back of the vector, where the front-most key is, so the visible one wins where
    // keys overlap.
    for (auto it = m_keys.rbegin(); it != m_keys.rend(); ++it)
        if (it->bounds.contains(pixel))
            return &*it;
    return nullptr;
}

const PepKey* KeySection::keyAt(QPoint cell) const
{
    return keyAtPixel(cellOrigin(cell) + QPoint(2, 2));
}

PepKey* KeySection::keyAt(QPoint cell)
{
    return const_cast<PepKey*>(std::as_const(*this).keyAt(cell));
}

const PepKey* KeySection::key(int id) const
{
    auto it = std::find_if(m_keys.begin(), m_keys.end(), [id](const PepKey& k) { return k.id == id; });
    return it == m_keys.end() ? nullptr : &*it;
}

PepKey* KeySection::key(int id)
{
    return const_cast<PepKey*>(std::as_const(*this).key(id));
}

// Does no fit test, unlike place. A key that already has an id keeps it, and the returned
// reference holds only until the vector next changes.
PepKey& KeySection::add(PepKey key)
{
    if (key.id == 0)
        key.id = nextKeyId();
    m_keys.push_back(std::move(key));
    return m_keys.back();
}

int KeySection::place(QPoint cell, const TButtonProps& looks, int zoomFactor)
{
    if (!isKeySize(looks.BtnType))
        return 0;
    const KeySize size = KeySize(looks.BtnType);
    const QRect rect = keyRect(cell, size);
    if (!fits(rect))
        return 0;
    PepKey key;
    key.btnType = size;
    key.bounds = rect;
    key.setLooks(looks, zoomFactor, true);
    return add(std::move(key)).id;
}

bool KeySection::resize(int id, KeySize size)
{
    PepKey* k = key(id);
    if (!k)
        return false;
    const QRect rect = keyRect(keyCell(*k), size);
    // The key's own id is left out of the room test, or its present bounds would block it. Nothing
    // is changed until the new size is known to fit.
    if (!fits(rect, id))
        return false;
    k->bounds = rect;
    k->btnType = size;
    return true;
}

// The key leaves with its id, so adding it again keeps its identity. Pointers to keys behind it no
// longer hold afterwards.
std::optional<PepKey> KeySection::take(int id)
{
    auto it = std::find_if(m_keys.begin(), m_keys.end(), [id](const PepKey& k) { return k.id == id; });
    if (it == m_keys.end())
        return std::nullopt;
    PepKey key = std::move(*it);
    m_keys.erase(it);
    return key;
}

void KeySection::scale(double factor)
{
    auto s = [factor](int v) { return int(bankersRound(v * factor)); };
    panel = QRect(panel.x() == 0 ? 0 : s(panel.x()), panel.y(), s(panel.width()), s(panel.height()));
    m_cellWidth = s(m_cellWidth);
    m_cellHeight = s(m_cellHeight);
    m_line = s(m_line);
    for (PepKey& k : m_keys) {
        k.bounds = QRect(s(k.bounds.x()), s(k.bounds.y()), s(k.bounds.width()), s(k.bounds.height()));
        // baseFontSize is left alone, so repeated zooming does not build up rounding errors in it.
        k.font.Size = s(k.font.Size);
    }
}
