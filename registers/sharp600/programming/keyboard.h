#pragma once
// "Keyboard" (RAM file 195) of the Sharp 600 and 700: which function sits on each key
// position. The register keeps one 16-bit key code a position (two bytes big-endian, four
// hex characters over serial lines), record k being key position k; the PC keeps beside it
// what the keyboard designer draws (title, button type, colours, font, picture), which a
// save from the register gives back by key number. A Sharp 600 has 82 key positions, a
// Sharp 700 142.
//
// Positions never shift: a send writes record k from the row numbered k and an inhibited
// key (FFFF) where the table has no row, and a save numbers the records by their place in
// the whole file, however many a block of the register held.
#include "registers/sharp600/programming/tecrprgsharp600.h"

class tEcrPrgSharp600Keyboard : public tEcrPrgSharp600 {
public:
    // The highest key number the block heads can address (two bytes a key, 16-bit offsets).
    static constexpr int kMaxKeyNumber = 32767;

    const FileSpec* Spec() const override;
    int RAMFileExtraBytes() const override { return Binary() ? 0 : 2; }
    int GetRecordsPerBlock() const override { return Binary() ? 746 : 248; }
    // The model's key positions: 82 (Sharp 600) or 142 (Sharp 700).
    virtual int KeyCount() const { return 82; }
    int GetRecordCount() const override { return KeyCount(); }
    // The default keyboard, shipped with the program in its "Templates" (shippedTemplate),
    // and what a user is told when it cannot be read.
    virtual QString DefaultKeyboardFile() const { return QStringLiteral("Sharp600DefaultKeyboard.txt"); }
    virtual QString DefaultKeyboardError() const;

    void DecodeBlock(platform::Table& dataSet, const QByteArray& block) override;
    void EncodeBlock(QByteArray& block, int& blockNo, platform::Table& dataSet, int& length) override;
    // A key number of 1 to kMaxKeyNumber, then the declared fields (a code up to FFFF).
    QString CheckRow(const RecordRow& row) const override;
    // The model's key positions the table lacks, each an empty key (code 0) in Arial 8 on white.
    void CreateEmptyRecords(platform::Table& dataSet) override;

    // What a received key looks like before the PC's own columns come back: Arial 8, plain,
    // an ordinary key, white or the colour of its code, and a title colour to read on it.
    static void ApplyReceivedLooks(RecordRow& row);
    // The colour (0x00BBGGRR) a received key of `code` gets, or -1 when its code has none.
    static int CodeColor(int code);

protected:
    int EncodeDataRecords(QByteArray& block, int offset, platform::Table& table, int maxCount) override;
    void DecodeDataRecords(platform::Table& table, const QByteArray& block, int offset, int count) override;

private:
    int m_nextKey = 1;    // send: the key position the next record is
    int m_received = 0;   // save: records of this file so far
};

class tEcrPrgSharp700Keyboard : public tEcrPrgSharp600Keyboard {
public:
    const FileSpec* Spec() const override;
    int Model() const override { return 3; }
    int KeyCount() const override { return 142; }
    QString DefaultKeyboardFile() const override { return QStringLiteral("Sharp700DefaultKeyboard.txt"); }
};

void RegisterSharp600KeyboardClasses();
