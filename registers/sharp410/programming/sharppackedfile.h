#pragma once
// A Sharp 410/420 file whose whole table is one record of numbered places: the row numbered
// n fills the place at (n - 1) x the place's characters, a place no row holds goes out as
// the block is filled ("0"), never as a copy of another row, and a save gives one row for
// each place. The number lies in 1 to the count of places.
#include "registers/sharp410/programming/tecrprgsharp410.h"

class SharpPackedFile : public tEcrPrgSharp410 {
public:
    int GetRecordSize() const override { return Places() * PlaceChars(); }
    // Also: no number.
    QString CheckRow(const RecordRow& row) const override;

protected:
    // The number lies in 1 to Places.
    std::optional<std::pair<qint64, qint64>> ColumnRange(QLatin1String column) const override;
    virtual int Places() const = 0;
    // Characters a place takes (the declared layout's size).
    int PlaceChars() const;
    virtual QLatin1String NumberColumn() const = 0;
    // A place's row as a save leaves it, before it is stored (the number set).
    virtual void AfterDecodePlace(RecordRow&) const {}

    int EncodeDataRecords(QByteArray& block, int offset, platform::Table& table, int maxCount) override;
    void DecodeDataRecords(platform::Table& table, const QByteArray& block, int offset, int count) override;
};
