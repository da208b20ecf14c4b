/*
 * Turns a keyboard's table rows into a list of key entries, lets the designer change them in
 * place, and puts them back into the rows. readTable fills the list and also notes the codes and
 * pictures it could not pass on as they are; codeOf and writeTable use those notes to keep such
 * data. List index i stands for position i + 1 in both directions, so cells put in just for the
 * designer have to come out before writeTable runs.
 */
#include "shell/keyboard/keyboardtable.h"

#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "platform/table/tablesession.h"
#include "shell/keyboard/showkeyboarddesigner.h"

#include <QBuffer>
#include <algorithm>

namespace {

const QString kKeyNumber = QStringLiteral("KeyNumber");
const QString kTitle = QStringLiteral("Title");
const QString kPicture = QStringLiteral("Picture");
const QString kStrikeOut = QStringLiteral("FontStrikeout");
const QChar kClearedTitle(1);

QByteArray bitmapOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// An empty cell, as the designer gives back a position without a key of its own.
TButtonProps emptyCell()
{
    TButtonProps cell;
    cell.Title = QStringLiteral("Unused");
    cell.Color = kUnusedGrey;
    return cell;
}

// Tells codeOf whether the user left a key as it was handed out. Pictures are compared only when
// both entries have one, so a leftover image in an entry without a picture makes no difference.
bool sameKey(const TButtonProps& a, const TButtonProps& b)
{
    return a.FunctionIndex == b.FunctionIndex && a.BtnType == b.BtnType && a.Title == b.Title && a.Color == b.Color
           && a.Font == b.Font && a.HasPicture == b.HasPicture && (!a.HasPicture || a.Picture == b.Picture);
}

} // namespace

// Title, function and picture are left to the caller, since they need fallbacks. A null column
// converts to 0, false or an empty string here.
void ReadKeyLooks(const platform::Table& table, TButtonProps& key)
{
    key.BtnType = table.value(QStringLiteral("BtnType")).toInt();
    key.Color = table.value(QStringLiteral("Color")).toUInt();
    key.Font.Name = table.value(QStringLiteral("FontName")).toString();
    key.Font.Size = table.value(QStringLiteral("FontSize")).toInt();
    key.Font.Color = table.value(QStringLiteral("FontColor")).toUInt();
    key.Font.Bold = table.value(QStringLiteral("FontBold")).toBool();
    key.Font.Italic = table.value(QStringLiteral("FontItalic")).toBool();
    key.Font.Underline = table.value(QStringLiteral("FontUnderline")).toBool();
    key.Font.StrikeOut = table.value(kStrikeOut).toBool();
}

void WriteKeyLooks(platform::Table& table, const TButtonProps& key)
{
    table.setValue(QStringLiteral("BtnType"), key.BtnType);
    // Widened to 64 bits so that a colour with its top bit set is not stored as a negative number.
    table.setValue(QStringLiteral("Color"), qint64(key.Color));
    table.setValue(QStringLiteral("FontName"), key.Font.Name);
    table.setValue(QStringLiteral("FontColor"), qint64(key.Font.Color));
    table.setValue(QStringLiteral("FontSize"), key.Font.Size);
    table.setValue(QStringLiteral("FontBold"), key.Font.Bold);
    table.setValue(QStringLiteral("FontItalic"), key.Font.Italic);
    table.setValue(QStringLiteral("FontUnderline"), key.Font.Underline);
    table.setValue(kStrikeOut, key.Font.StrikeOut);
}

KeyboardTableLists::KeyboardTableLists(std::vector<TFunctionKey> functions, int inhibit, KeyboardTableShape shape)
    : m_inhibit(inhibit), m_shape(std::move(shape))
{
    // Each function gets its own allocation, so its address stays the same when functionOf makes
    // the vector grow.
    for (TFunctionKey& f : functions)
        m_functions.push_back(std::make_unique<TFunctionKey>(std::move(f)));
}

// Gives the index of the first function with this code, so among duplicates the lowest index wins.
// With OwnFunction an unlisted code is added to the list once, and a later key with the same code
// finds that entry.
int KeyboardTableLists::functionOf(int code, int key)
{
    for (size_t i = 0; i < m_functions.size(); ++i)
        if (m_functions[i]->KeyNumber == code)
            return int(i);
    if (m_shape.unknownCode == KeyboardTableShape::UnknownCode::AsInhibit) {
        // The third member, the entry as handed out, is still blank here; readTable fills it once
        // the whole row is read.
        m_unknown.push_back({key, code, {}});
        return m_inhibit;
    }
    auto unknown = std::make_unique<TFunctionKey>();
    // Four hexadecimal digits padded with zeros, all in capitals: code 255 gives "CODE 00FF".
    unknown->Title = QStringLiteral("Code %1").arg(code, 4, 16, QLatin1Char('0')).toUpper();
    unknown->KeyNumber = code;
    m_functions.push_back(std::move(unknown));
    return int(m_functions.size()) - 1;
}

// The reverse of functionOf, with a strict order of precedence: the position's fixed code, then
// the kept code of an untouched unknown key, then the code of the chosen function. An index
// outside the function list counts as the inhibit function, which is why m_inhibit itself must be
// a valid index.
int KeyboardTableLists::codeOf(const TButtonProps& entry, int key) const
{
    const int function = entry.FunctionIndex >= 0 && size_t(entry.FunctionIndex) < m_functions.size()
                             ? entry.FunctionIndex
                             : m_inhibit;
    if (const auto fixed = m_shape.fixedCodes.constFind(key); fixed != m_shape.fixedCodes.constEnd())
        return *fixed;
    // All three conditions are needed: a key from another position, one given a real function, or
    // one changed in any look or title no longer gets the old code and falls through to the
    // function's.
    for (const UnknownKey& unknown : m_unknown)
        if (unknown.key == key && function == m_inhibit && sameKey(entry, unknown.handed))
            return unknown.code;
    const int code = m_functions[size_t(function)]->KeyNumber;
    // a fixed key's code anywhere else would stand for that key
    if (m_shape.fixedCodes.values().contains(code))
        return m_functions[size_t(m_inhibit)]->KeyNumber;
    return code;
}

void KeyboardTableLists::readTable(const platform::Table& source, int positions)
{
    // The notes belong to one reading and go with the old keys. m_functions is kept, so entries
    // added for unknown codes keep their indexes and are found again on the next reading.
    m_keys.clear();
    m_unreadPictures.clear();
    m_unknown.clear();
    // a cursor of its own: the screen's table stays where it is
    platform::Table table(source.folder(), source.name());
    table.open();
    for (int key = 1; key <= positions; ++key) {
        auto entry = std::make_unique<TButtonProps>(emptyCell());
        // With keyOffset 100, position 3 is looked up as "KeyNumber" 103. When there is no such
        // row the entry simply stays the empty cell.
        if (table.findKey({m_shape.keyOffset + key})) {
            // Comes before the title, because a null title is replaced by the name of the function
            // found here.
            entry->FunctionIndex = functionOf(table.value(m_shape.codeColumn).toInt(), key);
            const QVariant title = table.value(kTitle);
            // Three cases: null takes the function's name, the single character 1 becomes an empty
            // title, and other text is used as stored.
            entry->Title = title.isNull() ? m_functions[size_t(entry->FunctionIndex)]->Title : title.toString();
            if (entry->Title == kClearedTitle)
                entry->Title.clear();
            ReadKeyLooks(table, *entry);
            const QByteArray picture = table.value(kPicture).toByteArray();
            entry->HasPicture = !picture.isEmpty() && entry->Picture.loadFromData(picture);
            // Stored bytes that do not load are noted by position; otherwise writeTable would take
            // the key for one without a picture and clear the column.
            if (!picture.isEmpty() && !entry->HasPicture)
                m_unreadPictures.push_back(key);
            // functionOf has added a record for this key only if its code was unknown, so looking
            // at the last record is enough. The copy is taken after title, looks and picture are
            // set, as sameKey compares all of them.
            if (!m_unknown.empty() && m_unknown.back().key == key)
                m_unknown.back().handed = *entry;
        }
        m_keys.push_back(std::move(entry));
    }
}

// Moves every entry from `place` on up by one, while the notes on unknown codes and unread
// pictures keep their position numbers. `place` must lie between 0 and the list's size.
void KeyboardTableLists::insertFixedCell(int place, const QString& title, quint32 colour)
{
    auto cell = std::make_unique<TButtonProps>();
    cell->Title = title;
    cell->BtnType = int(KeySize::Single);
    cell->FunctionIndex = m_inhibit;
    cell->Color = colour;
    m_keys.insert(m_keys.begin() + place, std::move(cell));
}

// Finds the entry by position, so it belongs before any fixed cell is inserted. A position outside
// the list is ignored.
void KeyboardTableLists::setTitle(int position, const QString& title)
{
    if (position < 1 || size_t(position) > m_keys.size())
        return;
    m_keys[size_t(position - 1)]->Title = title;
    // The remembered copy changes too; otherwise codeOf would take the new title for a user's edit
    // and give up the key's unknown code.
    for (UnknownKey& unknown : m_unknown)
        if (unknown.key == position)
            unknown.handed.Title = title;
}

// `place` must be the index of an existing entry; the ones behind it move back to their own
// positions.
void KeyboardTableLists::removeCell(int place)
{
    m_keys.erase(m_keys.begin() + place);
}

// Hands the designer plain pointers while the lists here keep ownership, so changes land directly
// in m_keys and need no copying back.
bool KeyboardTableLists::design(const KeyboardMeasures& m)
{
    QList<TFunctionKey*> functions;
    for (const auto& f : m_functions)
        functions.append(f.get());
    QList<TButtonProps*> keys;
    if (m_shape.designerOrder.isEmpty()) {
        for (const auto& k : m_keys)
            keys.append(k.get());
    } else {
        // These are indexes into the list as it stands now, inserted fixed cells included. Indexes
        // outside it are skipped, which makes the designer's list shorter.
        for (int position : m_shape.designerOrder)
            if (position >= 0 && size_t(position) < m_keys.size())
                keys.append(m_keys[size_t(position)].get());
    }
    return ShowKeyboardDesigner(nullptr, m.twoSections, quint8(m.cols1), quint8(m.rows1), quint8(m.cols2),
                                quint8(m.rows2), m.keyWidth, m.keyHeight, m.gapX, m.gapY, m.margin, m.metric,
                                functions, keys, true, true);
}

void KeyboardTableLists::writeTable(platform::Table& table) const
{
    // a legend longer than the table keeps is refused before any key is written, naming the key
    const platform::FieldDef* titleField = table.schema().field(kTitle);
    // 0, for a missing field or one without a size, turns the length check off.
    const int longest = titleField ? titleField->size : 0;
    for (size_t i = 0; longest > 0 && i < m_keys.size(); ++i)
        if (m_keys[i]->Title.size() > longest)
            throw platform::TableError(platform::TableError::BadValue,
                                       QStringLiteral("Key %1: the legend \"%2\" is longer than the %3 characters the "
                                                      "keyboard keeps; nothing was written")
                                           .arg(i + 1)
                                           .arg(m_keys[i]->Title)
                                           .arg(longest),
                                       kTitle);
    // all keys or none: a failure halfway leaves the keyboard as it was
    platform::Transaction transaction = table.session().transaction();
    for (size_t i = 0; i < m_keys.size(); ++i) {
        const TButtonProps& entry = *m_keys[i];
        const int key = int(i) + 1;
        if (table.findKey({m_shape.keyOffset + key})) {
            table.edit();
        } else {
            table.append();
            // The key number is set before newRow runs and the common columns after it, so a
            // common column that newRow also sets ends up with the entry's value.
            table.setValue(kKeyNumber, m_shape.keyOffset + key);
            if (m_shape.newRow)
                m_shape.newRow(table, key);
        }
        // An empty title is stored as the marker character, because readTable would replace a null
        // one with the function's name.
        table.setValue(kTitle, entry.Title.isEmpty() ? QString(kClearedTitle) : entry.Title);
        table.setValue(m_shape.codeColumn, codeOf(entry, key));
        WriteKeyLooks(table, entry);
        // A picture is written as BMP and a key without one gets null, but a stored picture that
        // could not be loaded is not touched at all.
        if (entry.HasPicture)
            table.setValue(kPicture, bitmapOf(entry.Picture));
        else if (std::find(m_unreadPictures.begin(), m_unreadPictures.end(), key) == m_unreadPictures.end())
            table.setValue(kPicture, QVariant());
        table.post();
    }
    transaction.commit();
}
