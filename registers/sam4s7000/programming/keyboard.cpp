/*
 * Turns the register's list of two-byte key codes into keyboard table rows on a save, and the rows
 * back into codes on a send. DecodeBlock checks a block and loads the titles and kept looks once a
 * save; decodeLevels then counts positions, puts in the feed rows and lays the kept look over what
 * DecodeRecord derived from the code. EncodeBlock walks the table and asks placeFault about a row
 * before going on. m_level carries the level from one block to the next, so blocks must arrive in
 * order from block 1. The 7040 differs through virtual methods and its own FileSpec.
 */
#include "registers/sam4s7000/programming/keyboard.h"

#include "engine/ecrerrors.h"
#include "engine/keylookcolumns.h"
#include "engine/shippeddefaults.h"
#include "engine/shippedfiles.h"
#include "platform/table/table.h"
#include "platform/table/tablefiles.h"
#include "registers/sam4s7000/programming/namelist.h"

#include <QtEndian>

namespace {

// KeyCode alone has a place in the register's record, two bytes at offset 0; the other columns
// live on the PC. The order here fixes the places named in KeyboardColumnAt.
constexpr FieldSpec kKeyboardFields[] = {
    field::PcOnly("KeyNumber", FieldType::Integer),
    field::PcOnly("Number", FieldType::Integer),
    field::PcOnly("Level", FieldType::Integer),
    field::Hex("KeyCode", 0, 2),
    NORVA_KEY_LOOK_FIELDS("FontStrikeout"),
};
// The columns' places in a row of the layout above, and those of the kept columns in order.
enum KeyboardColumnAt {
    // These follow the order of kKeyboardFields, so a column moved there and not here would make
    // DecodeRecord write into a neighbour's place. The four style columns must also stay side by
    // side, since DecodeRecord clears them in one loop from kFontBoldAt to kFontStrikeoutAt.
    kKeyNumberAt, kNumberAt, kLevelAt, kKeyCodeAt, kBtnTypeAt, kTitleAt, kColorAt, kFontNameAt, kFontColorAt,
    kFontSizeAt, kFontBoldAt, kFontItalicAt, kFontUnderlineAt, kFontStrikeoutAt, kPictureAt,
};
// Entry i is the row place of name i in kKeyboardKeptColumns, so the two lists have to change
// together. Their order is not the row's: FontSize is entry 1 here and FontColor entry 2, while
// the row has FontColor at 8 and FontSize at 9.
constexpr int kKeptAt[] = {kFontNameAt, kFontSizeAt,  kFontColorAt, kFontBoldAt, kFontItalicAt, kFontUnderlineAt,
                           kFontStrikeoutAt, kBtnTypeAt, kColorAt, kPictureAt, kTitleAt};
constexpr IndexSpec kKeyboardIndexes[] = {{"", "KeyNumber", IndexOption::Primary}};
// KeyCode is not among these, so a save's codes stand while the titles and looks come back from
// the PC.
constexpr const char* kKeyboardKeptColumns =
    "FontName;FontSize;FontColor;FontBold;FontItalic;FontUnderline;FontStrikeout;BtnType;Color;Picture;Title";

// Both models' keyboards: the same file, each in a table of its own class.
constexpr FileSpec keyboardSpec(const char* className)
{
    // The layout's 2 is the record size in bytes, which makes a full block 632 x 2 = 1264 bytes of
    // codes. File number 16 is the hex 10 that EncodeBlock puts in the third header byte.
    return {.className = className,
            .prgName = "Keyboard",
            .layout = {kKeyboardFields, kKeyboardIndexes, 2},
            .recordsPerBlock = tEcrPrgSam4s7000Keyboard::kCodesPerBlock,
            .fileNumber = 16,
            .keepSavedCopy = true,
            .defaultsPerRecord = false,
            .mergeColumns = kKeyboardKeptColumns};
}
constexpr FileSpec kKeyboard = keyboardSpec("tEcrPrgSam4s7000Keyboard");
constexpr FileSpec k7040Keyboard = keyboardSpec("tEcrPrgSam4s7040Keyboard");

// A name's place in the expanded list is its function code, and an entry with a count takes that
// many codes in a row: the first entry covers 1 to 9, so "0" is code 10 and "00" code 11. An entry
// added, dropped or given another count shifts the names of the codes after it.
constexpr NameRun kKeyFunctionNames[] = {
    {"", 9}, {"0"}, {"00"}, {"000"}, {"ADD CHECK"}, {"BACKSPACE"}, {"BOLD"}, {"CANCEL"}, {"CAPS"}, {"CASH"},
    {"TIP DECLARE"}, {"FUTURE USE"}, {"CHECK"}, {"CHECK CASH"}, {"CHECK ENDRSE"}, {"CLEAR"}, {"CONTINUE"},
    {"CURR. CONV ", 5}, {"CURSOR DOWN"}, {"CURSOR LEFT"}, {"CURSOR RIGHT"}, {"CURSOR UP"}, {"DEC"}, {"DEL"},
    {"DONE"}, {"DRIVE THRU"}, {"EAT IN"}, {"EMPLOYEE"}, {"EMPLOYEE ", 10}, {"ENTER"}, {"ERR CORRECT"},
    {"FD/S SHIFT"}, {"FD/S SUBTTL"}, {"FD/S TEND"}, {"GUEST COUNT"}, {"HOLD ORD/ITM"}, {"INACTIVE"},
    {"KEYBD LVL ", 5}, {"LIST CHECK ", 4}, {"MACRO OFF"}, {"MACRO P"}, {"MACRO PAUSE"}, {"MACRO R"}, {"MACRO S"},
    {"MACRO SET"}, {"MACRO VOID"}, {"MACRO X"}, {"MACRO Z"}, {"MACRO ", 40}, {"MACRO #"}, {"MDSE RETURN"},
    {"MISC TEND ", 16}, {"MISC TEND #"}, {"MODIFIER ", 10}, {"NEXT RECORD"}, {"#/NS"}, {"P/BAL"}, {"PAGE DOWN"},
    {"PAGE UP"}, {"PAID OUT ", 5}, {"PAID RECALL"}, {"% ", 10}, {"PLU"}, {"PREV RECORD"}, {"PRICE INQ."},
    {"PRICE LVL ", 20}, {"PRINT"}, {"PRINT CHECK"}, {"PRINT HOLD"}, {"PROMO"}, {"PRINT SCREEN"}, {"QUIT"},
    {"RCPT ON/OFF"}, {"RECALL CHK ", 4}, {"RECD ACCT ", 5}, {"RECEIPT"}, {"REPEAT"}, {"SCALE"}, {"SEAT #"},
    {"SHIFT"}, {"SPLIT ITEM"}, {"SPLIT PAYMNT"}, {"STOCK INQ."}, {"STORE CHK ", 4}, {"SUBTOTAL"}, {"TABLE 1"},
    {"TABLE 2"}, {"TABLE 3"}, {"TABLE 5"}, {"TAKE OUT"}, {"TAX EXEMPT"}, {"TAX SHIFT ", 6}, {"TIME IN/OUT"},
    {"TIP ", 3}, {"TRNSFR CHK ", 4}, {"TRAY SUBTTL"}, {"VALID"}, {"VOID ITEM"}, {"WASTE"}, {"WLU"}, {"X/TIME"},
    {"YES/NO"}, {"PARK ORDER"}, {"SERVE ORDER"}, {"KP ROUTING"}, {"Split Check"}, {"Alpha Text"},
    {"Not Found PLU"}, {"NEXT DOLLAR"}, {"PRINT ALL"},
};

bool keyCodeIn(int code, int first, int last) { return code >= first && code <= last; }

// The lowest byte is red: kKeyOrange, 0x66B3FF, is red FF, green B3 and blue 66.
constexpr quint32 kKeyGrey = 0xCFCFCF, kKeyRed = 0x5151FF, kKeyBlue = 0xFF9224, kKeyOrange = 0x66B3FF, kKeyDarkBlue = 0xE10000,
                  kKeyGreen = 0x00A800, kKeyPink = 0x8080FF, kKeyWhite = 0xFFFFFF;

const QString kKeyFont = QStringLiteral("Verdana");
constexpr int kKeyFontSize = 8;

}  // namespace

const FileSpec* tEcrPrgSam4s7000Keyboard::Spec() const { return &kKeyboard; }
const FileSpec* tEcrPrgSam4s7040Keyboard::Spec() const { return &k7040Keyboard; }

QString tEcrPrgSam4s7000Keyboard::KeyFunctionName(int code)
{
    // Expanded at the first call and kept. Place 0 is passed over, so a code indexes the list
    // without a shift. The null string for other codes matters to DecodeRecord, which then leaves
    // the title unset.
    static const std::vector<QString> names = ExpandNames(kKeyFunctionNames);
    return code >= 1 && code < int(names.size()) ? names[size_t(code)] : QString();
}

int tEcrPrgSam4s7000Keyboard::RegisterKeyOf(int position) const
{
    if (position <= 1 || position == JournalFeedPosition() || position > kPositions)
        return 0;
    // One feed key lies before the positions up to the journal feed and two before those after it.
    // With the journal feed at 11, position 10 is key 9, position 12 is key 10 and position 160 is
    // key 158.
    return position < JournalFeedPosition() ? position - 1 : position - 2;
}

quint32 tEcrPrgSam4s7000Keyboard::ColourOf(int code) const
{
    // The ranges below do not overlap, so their order is free, and together they cover 1 to 218
    // without a gap. Higher codes that no range names, such as 222 or 253, fall through to dark
    // blue at the end, as do unknown codes like 65535.
    if (code == 0)
        return NoFunctionColour();
    if (keyCodeIn(code, 1, 12) || code == 35)
        return kKeyGrey;
    if (keyCodeIn(code, 13, 17) || keyCodeIn(code, 24, 30) || code == 36 || code == 52 || code == 118 || keyCodeIn(code, 169, 189) ||
        code == 241 || code == 242)
        return kKeyRed;
    if (keyCodeIn(code, 18, 23) || keyCodeIn(code, 59, 117) || keyCodeIn(code, 119, 135) || code == 218)
        return kKeyBlue;
    if (keyCodeIn(code, 31, 34) || code == 37 || code == 51 || keyCodeIn(code, 148, 150) || code == 244 || code == 245)
        return kKeyOrange;
    if (keyCodeIn(code, 38, 50) || keyCodeIn(code, 56, 58))
        return kKeyDarkBlue;
    if (keyCodeIn(code, 53, 55) || code == 147 || code == 196 || code == 206 || keyCodeIn(code, 224, 230))
        return kKeyGreen;
    if (keyCodeIn(code, 136, 146) || keyCodeIn(code, 151, 168) || keyCodeIn(code, 190, 195) || keyCodeIn(code, 197, 205) || keyCodeIn(code, 207, 217))
        return kKeyPink;
    if (code == kNlu || code == kWlu)
        return kKeyWhite;
    return kKeyDarkBlue;
}

quint32 tEcrPrgSam4s7000Keyboard::FontColourOn(quint32 colour)
{
    // The two dark key colours get white text, the others black (0). A key without a function thus
    // has white text on the 7000, where it is dark blue, and black on the 7040, where it is white.
    return colour == kKeyDarkBlue || colour == kKeyRed ? kKeyWhite : 0;
}

QString tEcrPrgSam4s7000Keyboard::DefaultKeyboardFile() const
{
    return QStringLiteral("Sam4s7000DefaultKeyboard.txt");
}

QString tEcrPrgSam4s7040Keyboard::DefaultKeyboardFile() const
{
    return QStringLiteral("Sam4s7040DefaultKeyboard.txt");
}

QString tEcrPrgSam4s7000Keyboard::DefaultKeyboardError() const
{
    return QStringLiteral("There was an error accessing the Sam4s 7000 Default \r\nKeyboard Template. Please save the "
                          "keyboard from the register.\r\n%1")
        .arg(shippedTemplate(DefaultKeyboardFile()));
}

QString tEcrPrgSam4s7040Keyboard::DefaultKeyboardError() const
{
    // Overridden for the model named in the text; the path alone would already follow the virtual
    // DefaultKeyboardFile().
    return QStringLiteral("There was an error accessing the Sam4s 7040 Default \r\nKeyboard Template. Please save the "
                          "keyboard from the register.\r\n%1")
        .arg(shippedTemplate(DefaultKeyboardFile()));
}

void tEcrPrgSam4s7000Keyboard::FillDefaults(platform::Table& table)
{
    // File name and message both come from virtual methods, so the 7040 gets its own template
    // without overriding this.
    ImportShippedDefaults(*this, table, DefaultKeyboardFile(), DefaultKeyboardError());
}

// The function key texts read once for the whole save, not once a key.
void tEcrPrgSam4s7000Keyboard::OpenLookupTable()
{
    if (m_functionKeys)
        return;
    // Made before the table is looked for, so a failed try leaves an empty map rather than none:
    // later calls return at once, and titleOf finds nothing in it and uses the built-in names.
    m_functionKeys.emplace();
    std::unique_ptr<platform::Table> keys;
    try {
        keys = Machine().OpenExistingPrgTable(QStringLiteral("Function Keys"),
                                              QStringLiteral("tEcrPrgSam4s7000FunctionKeys"));
    } catch (const std::exception&) {
        return;   // no machine or no function keys table: the functions' own names
    }
    if (!keys)
        return;
    // A KeyNum that occurs twice keeps the Description of the later row, as insert replaces the
    // earlier one.
    for (bool more = keys->first(); more; more = keys->next())
        m_functionKeys->insert(keys->value(QStringLiteral("KeyNum")).toInt(),
                               keys->value(QStringLiteral("Description")).toString());
}

void tEcrPrgSam4s7000Keyboard::CloseLookupTable()
{
    m_functionKeys.reset();
}

QString tEcrPrgSam4s7000Keyboard::titleOf(int code, int position) const
{
    // Lookup keys are numbered through the whole keyboard, not within a level: level 5, position
    // 12 on the 7000 is (5 - 1) x 158 + 10 = 642. This reads m_level, so the level must be set
    // before a key is decoded.
    if (code == kNlu || code == kWlu)
        return QStringLiteral("%1 %2")
            .arg(code == kNlu ? QLatin1String("NLU") : QLatin1String("WLU"))
            .arg((m_level - 1) * kRegisterKeys + RegisterKeyOf(position));
    // Code 0 passes this check, so a Function Keys row numbered 0 can title the keys without a
    // function. When there is no such row, KeyFunctionName(0) gives a null title.
    if (code < 0 || code > 253)
        return {};
    if (m_functionKeys) {
        const auto found = m_functionKeys->constFind(code);
        if (found != m_functionKeys->constEnd())
            return *found;
    }
    return KeyFunctionName(code);
}

// Hands over the kept values by their index in kKeyboardKeptColumns; the caller maps the index to
// a column name or to a row place. A key the PC did not have leaves the row as its code made it,
// while a kept null is handed over like another value.
template <class Set>
void tEcrPrgSam4s7000Keyboard::giveBackKept(int key, Set set) const
{
    const auto found = m_kept.constFind(key);
    if (found == m_kept.constEnd())
        return;
    for (int i = 0; i < found->size(); ++i)
        set(i, found->at(i));
}

// Read once for the block rather than looked up key by key.
void tEcrPrgSam4s7000Keyboard::loadKept(const QString& folder, const QString& savedTable)
{
    platform::Table table(folder, savedTable);
    table.open();
    std::vector<platform::Table::Field> kept;
    // The values are stored in the order of this list, which is the order giveBackKept's callers
    // count on. The fields are looked up before the loop, once for the whole table.
    for (const QString& column : ColumnList(kKeyboardKeptColumns))
        kept.push_back(table.field(column));
    const platform::Table::Field keyNumber = table.field(QStringLiteral("KeyNumber"));
    for (bool more = table.first(); more; more = table.next()) {
        QVariantList values;
        values.reserve(qsizetype(kept.size()));
        for (const platform::Table::Field& column : kept)
            values << table.value(column);
        m_kept.insert(table.value(keyNumber).toInt(), values);
    }
}

void tEcrPrgSam4s7000Keyboard::appendFeedRow(platform::Table& table, int level, int position, int code) const
{
    table.append();
    table.setValue(QStringLiteral("KeyNumber"), (level - 1) * kPositions + position);
    table.setValue(QStringLiteral("Number"), position);
    table.setValue(QStringLiteral("Level"), level);
    table.setValue(QStringLiteral("KeyCode"), code);
    table.setValue(QStringLiteral("Title"),
                   code == kReceiptFeed ? QStringLiteral("RECT FEED") : QStringLiteral("DETL FEED"));
    table.setValue(QStringLiteral("Color"), qint64(kFeedColour));
    table.setValue(QStringLiteral("FontName"), kKeyFont);
    table.setValue(QStringLiteral("FontSize"), kKeyFontSize);
    table.setValue(QStringLiteral("FontColor"), 0);
    static const QStringList kept = ColumnList(kKeyboardKeptColumns);
    // Comes after the defaults above so that the PC's title and look replace them. The key number
    // must be the one written to KeyNumber, since m_kept is keyed by it.
    giveBackKept((level - 1) * kPositions + position,
                 [&table](int i, const QVariant& value) { table.setValue(kept[i], value); });
    table.post();
}

void tEcrPrgSam4s7000Keyboard::DecodeBlock(platform::Table& dataSet, const QByteArray& block)
{
    if (BlockNo < GetFirstDataBlock() || BlockNo > GetLastDataBlock())
        return;
    // every block begins a level; the count is checked before any row of the block is added
    const int count = CheckRecordCount(BlockLength - kReceivedOverhead - GetBlockOverhead(), GetRecordSize(),
                                       kCodesPerBlock);
    // each level takes 158 codes; codes past the fifth level would be keys the register lacks
    const int level = BlockNo == 1 ? 1 : m_level + 1;
    // Works out the last level the block would reach before m_level is touched. After a first
    // block of four levels, 158 codes give 5 + 157 / 158 = 5 and pass; 159 give 5 + 158 / 158 = 6
    // and are refused. An empty block reaches no level and is let through.
    if (const QString fault = count > 0 ? pastLastLevel(level + (count - 1) / kRegisterKeys) : QString();
        !fault.isEmpty()) {
        endSave();
        throw ERecMismatch(QStringLiteral("%1: block %2 holds %3").arg(GetPrgName()).arg(BlockNo).arg(fault));
    }
    // The function key texts and the saved copy are read once a save, at its first block, and
    // let go at its end or at a failure.
    if (BlockNo == 1)
        endSave();
    try {
        // A save without a "_Sav" table beside the data has nothing to give back: m_kept stays
        // empty and the keys take the look of their codes.
        if (!m_saveRead) {
            OpenLookupTable();
            const QString saved = dataSet.name() + QStringLiteral("_Sav");
            if (platform::tablefiles::exists(dataSet.folder(), saved))
                loadKept(dataSet.folder(), saved);
            m_saveRead = true;
        }
        decodeLevels(dataSet, block, count);
    } catch (...) {
        endSave();
        throw;
    }
}

void tEcrPrgSam4s7000Keyboard::EndDecode(platform::Table& dataSet)
{
    tEcrPrgSam4s7000::EndDecode(dataSet);
    endSave();
}

void tEcrPrgSam4s7000Keyboard::endSave()
{
    // m_level is not put back here; decodeLevels sets it to 1 at the next block 1.
    CloseLookupTable();
    m_kept.clear();
    m_saveRead = false;
}

void tEcrPrgSam4s7000Keyboard::decodeLevels(platform::Table& dataSet, const QByteArray& block, int count)
{
    // Between blocks m_level is the level the last block ended in, so even a short block is
    // followed by a fresh level.
    m_level = BlockNo == 1 ? 1 : m_level + 1;
    int position = 0;
    for (int r = 0; r < count; ++r) {
        if (position < kPositions) {
            ++position;
        } else {
            ++m_level;
            position = 1;
        }
        // A feed row is written when the code after it turns up, not on its own. Ten codes on the
        // 7000 therefore give twelve rows: the receipt feed, nine keys at 2 to 10, the journal
        // feed at 11 and the tenth key at 12. A block of nine codes ends without a journal feed
        // row.
        if (position == 1) {
            appendFeedRow(dataSet, m_level, position, kReceiptFeed);
            position = 2;
        }
        if (position == JournalFeedPosition()) {
            appendFeedRow(dataSet, m_level, position, kJournalFeed);
            ++position;
        }
        RecordRow row = NewRow();
        // Counted from r, the code's index, and not from position, which also counts the feed rows
        // that have no bytes in the block.
        int offset = kReceivedHead + 2 * r;
        DecodeRecord(row, block, offset, position);
        // the PC's title and look of a key it had win over the register's code's
        giveBackKept(row.at(kKeyNumberAt).toInt(), [&row](int i, const QVariant& value) { row[kKeptAt[i]] = value; });
        AppendRow(dataSet, row);
    }
}

void tEcrPrgSam4s7000Keyboard::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int position)
{
    const int key = (m_level - 1) * kPositions + position;
    m_rowKey = key;
    // Fills KeyCode from the buffer; the colours and title below are derived from it, so this has
    // to run first. m_rowKey is set before it so that RowNumber already answers for this key.
    tEcrPrgSam4s::DecodeRecord(row, buffer, offset, position);
    const int code = int(row.at(kKeyCodeAt).toLongLong());
    const quint32 colour = ColourOf(code);
    row[kKeyNumberAt] = key;
    row[kNumberAt] = position;
    row[kLevelAt] = m_level;
    row[kBtnTypeAt] = 0;
    row[kColorAt] = qint64(colour);
    row[kFontNameAt] = kKeyFont;
    row[kFontSizeAt] = kKeyFontSize;
    row[kFontColorAt] = qint64(FontColourOn(colour));
    for (int style = kFontBoldAt; style <= kFontStrikeoutAt; ++style)
        row[style] = false;
    // A null title leaves the column unset, as for code 254.
    if (const QString title = titleOf(code, position); !title.isNull())
        row[kTitleAt] = title;
}

// The register places its codes by their order alone: a feed key's position holding a
// register key, a feed code anywhere else, or a register key missing before this one would
// put every later key of the keyboard under another key.
QString tEcrPrgSam4s7000Keyboard::pastLastLevel(int level)
{
    return level > kLevels ? QStringLiteral("key codes past level %1, the register's last").arg(kLevels) : QString();
}

QString tEcrPrgSam4s7000Keyboard::placeFault(int key, qint64 code)
{
    // Keys below 1 get position 0, which matches no feed key, and are refused just below. For the
    // others the position wraps after 160: key 161 is position 1 of level 2.
    const int position = key >= 1 ? (key - 1) % kPositions + 1 : 0;
    const int feed = position == 1 ? kReceiptFeed : position == JournalFeedPosition() ? kJournalFeed : 0;
    if (key < 1)
        return QStringLiteral("KeyNumber: %1 is no key position").arg(key);
    // a save refuses the same keys
    if (const QString fault = pastLastLevel((key - 1) / kPositions + 1); !fault.isEmpty())
        return QStringLiteral("KeyNumber: %1 is one of the %2").arg(key).arg(fault);
    if (feed != 0 && code != feed)
        return QStringLiteral("KeyCode: position %1 is the %2 feed key, code %3, not %4")
            .arg(position)
            .arg(feed == kReceiptFeed ? QLatin1String("receipt") : QLatin1String("journal"))
            .arg(feed)
            .arg(code);
    if (feed == 0 && (code == kReceiptFeed || code == kJournalFeed))
        return QStringLiteral("KeyCode: %1 is a feed key's code, position %2 is no feed key").arg(code).arg(position);
    // Feed rows return before the order check, as they send no code: a missing feed row is not
    // reported and m_nextKey stays where it was.
    if (feed != 0)
        return {};
    // m_nextKey may point at a feed position, which no register key can fill, so those are stepped
    // over: after key 10 it is 11 and the key expected on the 7000 is 12. A repeated or misplaced
    // key fails here too, since it differs from the expected one.
    int expected = m_nextKey;
    while (RegisterKeyOf((expected - 1) % kPositions + 1) == 0)
        ++expected;
    if (key != expected)
        return QStringLiteral("KeyNumber %1 is missing").arg(expected);
    return {};
}

void tEcrPrgSam4s7000Keyboard::EncodeBlock(QByteArray& block, int& blockNo, platform::Table& dataSet, int& length)
{
    // Block number 0 marks the start of a send: the table is rewound and the key order starts
    // over. Later calls go on from the row where the last one stopped, so the cursor must not be
    // moved in between.
    if (blockNo == 0) {
        dataSet.first();
        m_nextKey = 1;
    }
    // A length of 0 with blockNo unchanged means no rows are left.
    if (dataSet.eof()) {
        length = 0;
        return;
    }
    const platform::Table::Field code = dataSet.field(QStringLiteral("KeyCode"));
    const platform::Table::Field keyNumber = dataSet.field(QStringLiteral("KeyNumber"));
    int n = 0;
    // n counts codes written, not rows read, so 632 codes take in the 640 rows of four levels. A
    // table of feed rows alone leaves n at 0 and yields a block that is just the header.
    while (!dataSet.eof() && n < kCodesPerBlock) {
        const qint64 value = dataSet.value(code).toLongLong();
        m_rowKey = dataSet.value(keyNumber).toInt();
        if (const QString fault = placeFault(m_rowKey, value); !fault.isEmpty())
            throw sam4s::RangeError(QStringLiteral("Got Exception Converting Data, Aborting: %1, row %2, %3")
                                        .arg(GetPrgName())
                                        .arg(m_rowKey)
                                        .arg(fault));
        if (value != kReceiptFeed && value != kJournalFeed) {
            int offset = kSentHeader + 2 * n;
            EncodeRecord(block, ReadRow(dataSet), offset, n);
            ++n;
            m_nextKey = m_rowKey + 1;
        }
        dataSet.next();
    }
    ++blockNo;
    length = kSentHeader + 2 * n;
    // the register takes fixed header values here, whatever the block holds
    const bool first = blockNo == 1;
    qToLittleEndian<quint16>(first ? 1 : 0, block.data());
    block[2] = char(GetFileNumber());
    qToLittleEndian<quint16>(first ? 0 : 4, block.data() + 3);
    qToLittleEndian<quint16>(first ? 3 : 4, block.data() + 5);
}
