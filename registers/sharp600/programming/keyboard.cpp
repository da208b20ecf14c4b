/*
 * Turns the keyboard table into a file of bare 16-bit key codes and back. A record carries no key
 * number, so both directions count positions across blocks: m_nextKey while sending, m_received
 * while saving. Each counter is set back at a file's first block, before the base class works on
 * that block, and then runs on through the later ones. A send reads the table in key order and
 * fills gaps with inhibited keys; a save numbers each record, then gives it a look derived from
 * its code.
 */
#include "registers/sharp600/programming/keyboard.h"

#include "engine/ecrregistry.h"
#include "platform/table/table.h"
#include "platform/table/tablesession.h"
#include "registers/sharp/sharpkeylooks.h"
#include "registers/sharp600/programming/keyfunctions.h"

namespace {

// KeyCode1 alone makes up the two-byte record; the key number and the looks stay on the PC.
constexpr FieldSpec kKeyFields[] = {
    field::PcOnly("KeyNumber", FieldType::Integer).key(),
    field::Hex("KeyCode1", 0, 2),
    SHARP_KEY_LOOK_FIELDS("FontStrikeout"),
};
// EncodeDataRecords relies on this order: rows must come by rising key number for gaps and
// duplicates to show.
constexpr IndexSpec kKeyIndexes[] = {{"", "KeyNumber", IndexOption::Primary}};

// Both models share everything but the class name. The 746 here is the binary block size;
// GetRecordsPerBlock gives 248 over serial lines.
constexpr FileSpec keyboardSpec(const char* className)
{
    return {.className = className,
            .prgName = "Keyboard",
            .layout = {kKeyFields, kKeyIndexes, 2},
            .recordsPerBlock = 746,
            .fileNumber = 195,
            .capabilities = 55,
            .keepSavedCopy = true,
            .defaultsPerRecord = false};
}
constexpr FileSpec kKeyboard600 = keyboardSpec("tEcrPrgSharp600Keyboard");
constexpr FileSpec kKeyboard700 = keyboardSpec("tEcrPrgSharp700Keyboard");

const QString kKeyNumber = QStringLiteral("KeyNumber");
const QString kKeyCode = QStringLiteral("KeyCode1");

constexpr int kWhite = 0xFFFFFF;

// Colours are 0x00BBGGRR, so 0x66B3FF is red 255, green 179, blue 102: orange.
struct CodeColour {
    int colour;
    std::initializer_list<int> codes;
};

// Keys a cashier looks for first stand out by colour: digits grey, cursor and tax keys blue,
// cancelling keys red, ENTER orange, paging teal, amounts and tenders green.
const CodeColour kCodeColours[] = {
    {0xCFCFCF, {0x0100, 0x0101, 0x0102, 0x0103, 0x0104, 0x0105, 0x0106, 0x0107, 0x0108, 0x0109, 0x010A, 0x010B,
                0x0500, 0x0501, 0x0A01, 0x0F00, 0x1100, 0x4500, 0x4600, 0x5E00}},
    {0xFFA7A7, {0x0700, 0x0701, 0x0702, 0x0703, 0x1500, 0x1C00, 0x3E00}},
    {0x8080FF, {0x0800, 0x1700, 0x1800}},
    {0x66B3FF, {0x0900, 0x3B00, 0x4400}},
    {0x008080, {0x0B00, 0x0B01, 0x0E00, 0x1602}},
    {0x00A800, {0x1200, 0x1504, 0x3000, 0x3F00, 0x4700}},
};

// Dark key colours that take a white title.
constexpr int kDarkBlue = 0xE10000;
constexpr int kDarkRed = 0x5151FF;

} // namespace

const FileSpec* tEcrPrgSharp600Keyboard::Spec() const
{
    return &kKeyboard600;
}

const FileSpec* tEcrPrgSharp700Keyboard::Spec() const
{
    return &kKeyboard700;
}

QString tEcrPrgSharp600Keyboard::DefaultKeyboardError() const
{
    return QStringLiteral("There was an error accessing the Sharp %1 Default \r\nKeyboard Template. Please save the "
                          "keyboard from the register.")
        .arg(Model() == 3 ? 700 : 600);
}

int tEcrPrgSharp600Keyboard::CodeColor(int code)
{
    // The first group holding the code wins, so a code belongs in one group only.
    for (const CodeColour& c : kCodeColours)
        for (int k : c.codes)
            if (k == code)
                return c.colour;
    // 0 cannot mean "no colour" because it is black.
    return -1;
}

// Works on the row in place and needs KeyCode1 set already, since the colour follows from it.
void tEcrPrgSharp600Keyboard::ApplyReceivedLooks(RecordRow& row)
{
    if (row.value("FontName").toString().isEmpty())
        row.setValue("FontName", QStringLiteral("Arial"));
    // A null size reads as 0 too, so both become 8.
    if (row.value("FontSize").toInt() == 0)
        row.setValue("FontSize", 8);
    for (const char* style : {"FontBold", "FontItalic", "FontUnderline", "FontStrikeout"})
        if (row.value(style).isNull())
            row.setValue(style, false);
    row.setValue("BtnType", 0);
    if (row.value("Color").isNull())
        row.setValue("Color", kWhite);
    // A colour tied to the code replaces one the row already has; white stays for codes without
    // one.
    if (const int colour = CodeColor(row.value(kKeyCode).toInt()); colour >= 0)
        row.setValue("Color", colour);
    // Read back only now, because the title colour has to suit the final key colour.
    const int colour = row.value("Color").toInt();
    if (colour == kDarkBlue || colour == kDarkRed)
        row.setValue("FontColor", kWhite);
    else if (row.value("FontColor").isNull())
        row.setValue("FontColor", 0);
}

QString tEcrPrgSharp600Keyboard::CheckRow(const RecordRow& row) const
{
    bool ok = false;
    // Text that is no number, or a null, leaves ok false and is refused like a number out of
    // range. Key 32767 ends at byte 65534, which still fits 16 bits.
    const int key = row.value(kKeyNumber).toInt(&ok);
    if (!ok || key < 1 || key > kMaxKeyNumber)
        return QStringLiteral("KeyNumber %1 is no key position (1 to %2)").arg(row.value(kKeyNumber).toString()).arg(kMaxKeyNumber);
    return tEcrPrgSharp600::CheckRow(row);
}

// --- send: record k from key k, inhibited keys in the gaps --------------------------------------

void tEcrPrgSharp600Keyboard::EncodeBlock(QByteArray& block, int& blockNo, platform::Table& dataSet, int& length)
{
    // Without this a second send by the same object would go on from the last position and take
    // key 1 for a duplicate.
    if (blockNo == 0)
        m_nextKey = 1;
    tEcrPrgSharp600::EncodeBlock(block, blockNo, dataSet, length);
}

int tEcrPrgSharp600Keyboard::EncodeDataRecords(QByteArray& block, int offset, platform::Table& table, int maxCount)
{
    int count = 0;
    // Rows 1, 2 and 4 give four records: two codes, FFFF for key 3, then key 4's code. Nothing is
    // written for positions after the last row.
    while (count < maxCount && !table.eof()) {
        RecordRow row = ReadRow(table);
        if (const QString fault = CheckRow(row); !fault.isEmpty())
            RowError(count, fault);
        const int key = row.value(kKeyNumber).toInt();
        // With rows in key order, a number below the next position can only be one already sent.
        if (key < m_nextKey)
            RowError(count, QStringLiteral("KeyNumber %1 comes twice").arg(key));
        // The table is not moved on in a gap, so the same row is read again until its position
        // comes up. A block may therefore end inside a gap and the next one carries on there.
        if (key > m_nextKey) {
            row = NewRow();
            row.setValue(kKeyNumber, m_nextKey);
            row.setValue(kKeyCode, sharp600::kInhibitedKey);
        } else {
            table.next();
        }
        EncodeRecord(block, row, offset, count);
        ++m_nextKey;
        ++count;
    }
    return count;
}

// --- save: keys numbered through the whole file --------------------------------------------------

void tEcrPrgSharp600Keyboard::DecodeBlock(platform::Table& dataSet, const QByteArray& block)
{
    if (BlockNo == 1)
        m_received = 0;
    tEcrPrgSharp600::DecodeBlock(dataSet, block);
}

void tEcrPrgSharp600Keyboard::DecodeDataRecords(platform::Table& table, const QByteArray& block, int offset, int count)
{
    for (int i = 0; i < count; ++i) {
        RecordRow row = NewRow();
        DecodeRecord(row, block, offset, i);
        // Counts over the whole file: after a first block of 200 records, the next block starts
        // with key 201.
        row.setValue(kKeyNumber, ++m_received);
        ApplyReceivedLooks(row);
        AppendRow(table, row);
    }
}

void tEcrPrgSharp600Keyboard::CreateEmptyRecords(platform::Table& dataSet)
{
    // Committed only once every missing key is in.
    platform::Transaction transaction = dataSet.session().transaction();
    for (int key = 1; key <= KeyCount(); ++key) {
        // Keys already in the table keep their code and looks.
        if (dataSet.findKey({key}))
            continue;
        RecordRow row = NewRow();
        row.setValue(kKeyNumber, key);
        // Once the row exists, a send writes code 0 for this key and no longer the FFFF of a gap.
        row.setValue(kKeyCode, 0);
        ApplyReceivedLooks(row);
        AppendRow(dataSet, row);
    }
    transaction.commit();
}

void RegisterSharp600KeyboardClasses()
{
    EcrPrgClasses().add<tEcrPrgSharp600Keyboard>();
    EcrPrgClasses().add<tEcrPrgSharp700Keyboard>();
}
