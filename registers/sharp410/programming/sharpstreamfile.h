#pragma once
// A Sharp 410/420 RAM file whose table rows are numbered places in one image: row n's item
// of a fixed number of characters sits at (n - 1) x the item's size, a place no row holds
// gets the file's empty item (an inhibited key), and the image goes out cut into the RAM
// file's data blocks (990 characters a block for the files the register reads as a stream
// of characters, whole records for the others). A save joins the blocks' payloads at the
// byte offsets they carry and splits the result per item; the item's place is its number.
//
// The whole image is made and every row checked before the header block is written, so a
// row the register cannot hold sends no byte. A save whose blocks leave a gap, stop short
// of a whole item, hold more items than the file has places or an item that is no item of
// the file fails, and the table stays as it was.
#include "registers/sharp410/programming/tecrprgsharp410.h"

class SharpStreamFile : public tEcrPrgSharp410 {
public:
    void EncodeBlock(QByteArray& block, int& blockNo, platform::Table& dataSet, int& length) override;
    void DecodeBlock(platform::Table& dataSet, const QByteArray& block) override;
    void EndDecode(platform::Table& dataSet) override;
    // Item files whose record is the item (keyboard, direct keys of the first ROM) move one
    // record here; the numbers are the place's, which the caller gives.
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;
    void EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex) override;
    // A number, then what the item's own checks say.
    QString CheckRow(const RecordRow& row) const override;

    // The whole image of the table's rows (its cursor ends on the first row). Throws
    // sharp::SharpRangeError naming the row when one cannot be written.
    QByteArray Image(platform::Table& table);

protected:
    // The highest place: MaxRows, or as many items as a RAM file's 65,535 bytes hold.
    int MostPlaces() const;
    // The number lies in 1 to MostPlaces.
    std::optional<std::pair<qint64, qint64>> ColumnRange(QLatin1String column) const override;
    virtual int ItemChars() const = 0;
    virtual QLatin1String NumberColumn() const = 0;
    // What a place no row holds sends.
    virtual QByteArray EmptyItem() const = 0;
    // Why `row`'s values cannot be written as an item (its number checked already), or nothing.
    virtual QString CheckItem(const RecordRow& row) const = 0;
    // `row` as the item at `at` of `image` (already filled with '0'), and back. DecodeItem
    // gives a message when the characters are no item of the file (and leaves `row` then).
    virtual void EncodeItem(QByteArray& image, int at, const RecordRow& row) const = 0;
    virtual QString DecodeItem(RecordRow& row, const QByteArray& image, int at) const = 0;
    // What one item is called in messages ("key", "auto key").
    virtual QString ItemName() const = 0;
    // The places a send's image holds when the highest row is `highest`: up to that row, or a
    // file the register reads whole (a logo) every place.
    virtual int ImagePlaces(int highest) const { return highest; }

    int EncodeDataRecords(QByteArray& block, int offset, platform::Table& table, int maxCount) override;

private:
    QByteArray m_image;     // a send: what goes out; a save: what came in so far
    qsizetype m_sent = 0;   // a send: characters of m_image in blocks already
    bool m_saving = false;  // a save has read its header
};

namespace sharp410 {

// Whether `width` characters from `at` are decimal digits / hexadecimal digits.
bool IsDigits(const QByteArray& text, int at, int width);
bool IsHexDigits(const QByteArray& text, int at, int width);

} // namespace sharp410
