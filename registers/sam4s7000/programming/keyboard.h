#pragma once
// "Keyboard" (file 16): which function each key of each keyboard level performs. The
// register's file is a list of 2-byte key codes (binary, most significant byte first; 1 to
// 253 a function, 512 an NLU key, 768 a WLU key, 0 none), five levels of 158 keys, 632 codes a
// block. The table has a row per key position, 160 a level (KeyNumber = (Level - 1) x 160 +
// Number), with the key's title, colours, font and picture for the keyboard designer: two
// positions of every level are paper feed keys only the table has, the receipt feed at 1
// (code 9990) and the journal feed at 11 (9991; at 7 on the 7040).
//
// A send writes the codes in key order, feed keys left out, under fixed headers: the first
// block "01 00 10 00 00 03 00", every later one "00 00 10 04 00 04 00", whatever they hold.
// As the register places codes by their order alone, a send refuses before its first byte a
// feed position holding another code, a feed code elsewhere and a key missing before another;
// a key past level 5 too, as a save does.
// A save starts a new level at every block, adds the two feed rows of each level and gives
// every key the look of its code, its title from the machine's Function Keys table (else the
// function's own name, "NLU n" / "WLU n" for lookup keys), then gives back the title and look
// the PC kept for every key position it had, in the save's one transaction. A block whose
// codes run past level 5 fails the save: they would be keys the register does not have.
//
// Where the register's text leaves a choice or is plainly wrong, this file:
//   - names function 253 ("PRINT ALL") as every other function, not only those below 253;
//   - numbers NLU and WLU keys by the register key they are, n = (Level - 1) x 158 + k with
//     k = position - 1 before the journal feed key and position - 2 after it, on both models:
//     the older rules ("position - 3 from 21" for the 7000's NLUs, "position - 1 up to 10"
//     on the 7040) give two keys of a level the same number;
//   - lets no events run during a save: the save is one transaction.
// A default keyboard that is missing or cannot be read leaves the table as it was and says
// which file; a table that already has rows takes only the key positions it lacks.
#include "registers/sam4s7000/programming/tecrprgsam4s.h"

#include <QHash>
#include <memory>
#include <optional>

class tEcrPrgSam4s7000Keyboard : public tEcrPrgSam4s7000 {
public:
    static constexpr int kPositions = 160;      // a level's rows
    static constexpr int kRegisterKeys = 158;   // a level's codes in the register's file
    static constexpr int kLevels = 5;
    static constexpr int kCodesPerBlock = 632;
    static constexpr int kReceiptFeed = 9990;
    static constexpr int kJournalFeed = 9991;
    static constexpr int kNlu = 512;
    static constexpr int kWlu = 768;
    static constexpr quint32 kFeedColour = 0x00A800;

    const FileSpec* Spec() const override;
    // The shipped default keyboard (the key positions the table lacks).
    void FillDefaults(platform::Table& table) override;
    void OpenLookupTable() override;
    void CloseLookupTable() override;
    // Done as each key is decoded: one write a key.
    void MergeSavedCopy(platform::Table&, platform::Table&) override {}
    void DecodeBlock(platform::Table& dataSet, const QByteArray& block) override;
    void EndDecode(platform::Table& dataSet) override;
    void EncodeBlock(QByteArray& block, int& blockNo, platform::Table& dataSet, int& length) override;
    // One key code at `offset`; `position` is the key's position in the level being saved.
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int position) override;

    // The model's own quirks.
    virtual int JournalFeedPosition() const { return 11; }
    // The colour of a key without a function (code 0).
    virtual quint32 NoFunctionColour() const { return 0xE10000; }
    // "Sam4s7000DefaultKeyboard.txt" in "Templates".
    virtual QString DefaultKeyboardFile() const;
    // What a default keyboard that cannot be read says, naming the file.
    virtual QString DefaultKeyboardError() const;

    // The register key (1 to 158) position `position` of a level is; 0 for a feed key.
    int RegisterKeyOf(int position) const;
    // The default name of function `code` (1 to 253); empty for any other code.
    static QString KeyFunctionName(int code);
    // A received key's colour (0x00BBGGRR) by its code, and the title's colour for it.
    quint32 ColourOf(int code) const;
    static quint32 FontColourOn(quint32 colour);

protected:
    // The KeyNumber of the row being moved, for messages.
    int RowNumber(int) const override { return m_rowKey; }

private:
    // The block's `count` codes, a level a block, with the feed rows and the kept looks.
    void decodeLevels(platform::Table& dataSet, const QByteArray& block, int count);
    // Lets go of what the save read once (function key texts, the saved copy).
    void endSave();
    void appendFeedRow(platform::Table& table, int level, int position, int code) const;
    // What the PC kept for key `key` before this save, into `set` (column, value).
    template <class Set>
    void giveBackKept(int key, Set set) const;
    void loadKept(const QString& folder, const QString& savedTable);
    QString titleOf(int code, int position) const;
    // Why key `key` holding `code` cannot go out in its place; empty when it can.
    QString placeFault(int key, qint64 code);
    // "key codes past level 5, the register's last" when `level` is past the register's
    // levels, else nothing: what a save and a send both refuse.
    static QString pastLastLevel(int level);

    int m_level = 1;    // the level the save is at (a record read alone: level 1)
    int m_rowKey = 0;
    int m_nextKey = 1;   // the register key a send writes next
    std::optional<QHash<int, QString>> m_functionKeys;   // the machine's function key texts
    QHash<int, QVariantList> m_kept;   // the kept columns of the table before this save, by key
    bool m_saveRead = false;           // whether the save under way read the above
};

// The 7040's keyboard: the journal feed key at position 7 and keys without a function white;
// its own table beside the 7000's.
class tEcrPrgSam4s7040Keyboard : public tEcrPrgSam4s7000Keyboard {
public:
    const FileSpec* Spec() const override;
    int JournalFeedPosition() const override { return 7; }
    quint32 NoFunctionColour() const override { return 0xFFFFFF; }
    QString DefaultKeyboardFile() const override;
    QString DefaultKeyboardError() const override;
};
