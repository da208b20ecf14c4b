#pragma once
// "Direct Key" (file 213): what each of the register's 119 direct keys rings up: nothing, a
// department or up to three PLUs. A key is three slots of 6 digits on the first ROM (fixed
// records of 18 characters) and of 14 digits on the second (a stream, 42 characters a key);
// an empty slot is FF followed by zeros, a department slot FE followed by its number.
#include "registers/sharp410/programming/sharpstreamfile.h"

class tEcrPrgSharp410DirectKey : public SharpStreamFile {
public:
    static constexpr int kKeys = 119;

    const FileSpec* Spec() const override;
    int MaxRows() const override { return kKeys; }
    // Departments 1 to 20 on keys 1 to 20, PLUs 1 to 82 on keys 21 to 102, the rest
    // inhibited; when the table has no row.
    void FillDefaults(platform::Table& table) override;

protected:
    // Digits of one slot, and of a department number in a slot.
    virtual int SlotDigits() const { return 6; }
    virtual int DeptDigits() const { return 2; }
    int ItemChars() const override { return 3 * SlotDigits(); }
    QLatin1String NumberColumn() const override { return QLatin1String("Number"); }
    QByteArray EmptyItem() const override;
    QString CheckItem(const RecordRow& row) const override;
    // A key's number is a whole number of a slot's digits at most.
    std::optional<std::pair<qint64, qint64>> ColumnRange(QLatin1String column) const override;
    void EncodeItem(QByteArray& image, int at, const RecordRow& row) const override;
    QString DecodeItem(RecordRow& row, const QByteArray& image, int at) const override;
    QString ItemName() const override { return QStringLiteral("direct key"); }

private:
    QByteArray emptySlot() const;
};

class tEcrPrgSharp410DirectKey2A : public tEcrPrgSharp410DirectKey {
public:
    const FileSpec* Spec() const override;

protected:
    int BlockDataBase() const override { return 990; }
    int SlotDigits() const override { return 14; }
    int DeptDigits() const override { return 12; }
};

class tEcrPrgSharp420DirectKey : public tEcrPrgSharp410DirectKey {
public:
    const FileSpec* Spec() const override;
};

class tEcrPrgSharp420DirectKey2A : public tEcrPrgSharp410DirectKey2A {
public:
    const FileSpec* Spec() const override;
};
