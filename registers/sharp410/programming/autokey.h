#pragma once
// "Auto Key" (file 212): the register's five auto keys, each replaying up to 50 key strokes,
// as one stream of 200 characters a key: stroke n's key code as four hex digits at
// 4 x (n - 1), FFFF from the first empty stroke (0) on. "Description" is the PC's own and
// survives a save from the register.
#include "registers/sharp410/programming/sharpstreamfile.h"

class tEcrPrgSharp410AutoKey : public SharpStreamFile {
public:
    static constexpr int kKeys = 5;
    static constexpr int kStrokes = 50;

    const FileSpec* Spec() const override;
    int MaxRows() const override { return kKeys; }
    // Five auto keys without strokes, when the table has no row.
    void FillDefaults(platform::Table& table) override;

protected:
    int BlockDataBase() const override { return 990; }
    int ItemChars() const override { return 4 * kStrokes; }
    QLatin1String NumberColumn() const override { return QLatin1String("AutoKeyNumber"); }
    QByteArray EmptyItem() const override;
    QString CheckItem(const RecordRow& row) const override;
    // A stroke is a key code, 0 to 65535.
    std::optional<std::pair<qint64, qint64>> ColumnRange(QLatin1String column) const override;
    void EncodeItem(QByteArray& image, int at, const RecordRow& row) const override;
    QString DecodeItem(RecordRow& row, const QByteArray& image, int at) const override;
    QString ItemName() const override { return QStringLiteral("auto key"); }
};

class tEcrPrgSharp420AutoKey : public tEcrPrgSharp410AutoKey {
public:
    const FileSpec* Spec() const override;
};
