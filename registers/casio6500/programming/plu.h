#pragma once
// The Casio 6500 PLU file, the one file the register gives the PC, and its "Append" and
// "Changes Only" entries (the same table, kept on the PC only).
//
// A received record is run-length packed bytes (FE n: n zero bytes), 45 once expanded:
// the description at 0 (16 characters), then packed BCD: LinkPLU at 23 (6 digits),
// UnitQuantity at 26 (4 digits), Price1 at 28 (8 digits, hundredths), Random at 32 (6
// digits). The count byte of a run is a digit character's value on this register, which
// agrees with the byte's own value up to 47 and with no run a 45-byte record needs; a longer
// run is refused, so a damaged block fails the save instead of shifting every record after.
//
// UnitQuantity is read over bytes 26-27 only: read over four bytes it would take the price's
// high digits (28-29) as its own. PLU n is the n-th record of the file. A receive gives
// the flags, printers, user groups, set menu link, HALO, double bon, colour and the added and
// deleted stamps back to the PLUs whose code comes back; every received PLU is stamped
// modified now, and "Changed" is cleared.
#include "registers/casio6500/programming/tecrprgcasio6500.h"

#include "engine/savedcolumns.h"

#include <QDateTime>
#include <memory>

class tEcrPrgCasio6500Plu : public tEcrPrgCasio6500 {
public:
    static constexpr int kRecordSize = 45;
    static constexpr int kLongestRun = 47;

    const FileSpec* Spec() const override;
    int GetRecordsPerBlock() const override { return 1000 / kRecordSize; }
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;
    // The record unpacked (for the checks of a row; the register takes no PLU from the PC).
    void EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex) override;
    QString CheckRow(const RecordRow& row) const override;

protected:
    // The record's numbers are packed BCD, two digits a byte (LinkPLU 0 to 999999, the price
    // 0.00 to 999999.99), not the characters of the family's other files.
    std::optional<std::pair<qint64, qint64>> RawNumberRange(const FieldSpec& f) const override;
    // The record's bytes: a zero byte.
    char BlankCharacter() const override { return '\0'; }
    // A packed record's length is known only once expanded: DecodeRecord completes it.
    QByteArray CutRecordRest(int) const override { return {}; }
    // Stamped modified and added at the receive's start, then given the PC's own columns
    // the saved copy kept for its code (the added stamp of a PLU seen before among them):
    // each row is written once, with no second pass over the table.
    void CompleteReceivedRow(platform::Table& dataSet, RecordRow& row) override;
    // Nothing left to do: every received row took its columns as it was stored.
    void MergeSavedCopy(platform::Table&, platform::Table&) override {}

private:
    QDateTime m_receivedAt;
    std::unique_ptr<SavedColumns> m_saved;
};

class tEcrPrgCasio6500PLUAppend final : public tEcrPrgCasio6500Plu {
public:
    const FileSpec* Spec() const override;
};

class tEcrPrgCasio6500PluChangesOnly final : public tEcrPrgCasio6500Plu {
public:
    const FileSpec* Spec() const override;
};
