#pragma once
// The register's printed and shown texts beside the transaction texts:
//   "Message Text" (RAM file 220): the 99 operator messages ("ENTRY ERROR" ...), 12
//       characters each, read by the register as one stream of 24 characters a message (990
//       characters a block). An empty message goes out as one blank and NULs and comes back
//       empty; a message place no row holds goes out empty.
//   "Currency Descriptor Text" (RAM file 203, second ROM only): the symbols printed for the
//       domestic currency and EX1 to EX4, four characters each, blank-padded on the register
//       (so they come back with their blanks). EX5Curr is the PC's own: never sent, and a
//       save leaves it empty.
//   "Slip Logo Text" (RAM file 210): the six lines printed at the head of a slip, 24
//       characters each, the whole table one 288-character record, line n at 48 x (n - 1). A
//       line the table lacks goes out empty; a line comes back up to its first NUL.
// A text longer than the register's field or with a character it has no byte for is refused
// at post, import and send, never cut.
#include "registers/sharp410/programming/sharppackedfile.h"
#include "registers/sharp410/programming/sharpstreamfile.h"

class tEcrPrgSharp410MessageText : public SharpStreamFile {
public:
    static constexpr int kMessages = 99;

    const FileSpec* Spec() const override;
    int MaxRows() const override { return kMessages; }
    // The register's own 99 messages; those only the second ROM shows are empty on the first.
    void FillDefaults(platform::Table& table) override;

protected:
    int BlockDataBase() const override { return 990; }
    int ItemChars() const override { return 24; }
    QLatin1String NumberColumn() const override { return QLatin1String("Number"); }
    QByteArray EmptyItem() const override;
    QString CheckItem(const RecordRow& row) const override;
    void EncodeItem(QByteArray& image, int at, const RecordRow& row) const override;
    QString DecodeItem(RecordRow& row, const QByteArray& image, int at) const override;
    QString ItemName() const override { return QStringLiteral("message"); }
};

class tEcrPrgSharp420MessageText : public tEcrPrgSharp410MessageText {
public:
    const FileSpec* Spec() const override;
};

class tEcrPrgSharp410CurrencyText : public tEcrPrgSharp410 {
public:
    const FileSpec* Spec() const override;
    int MaxRows() const override { return 1; }
    // One row, every symbol "$".
    void FillDefaults(platform::Table& table) override;
};

class tEcrPrgSharp420CurrencyText : public tEcrPrgSharp410CurrencyText {
public:
    const FileSpec* Spec() const override;
};

class tEcrPrgSharp410SlipLogoText : public SharpPackedFile {
public:
    static constexpr int kLines = 6;

    const FileSpec* Spec() const override;
    int MaxRows() const override { return kLines; }
    // The six lines of the register's own slip head; line 3 names this file's model.
    void FillDefaults(platform::Table& table) override;

protected:
    int Places() const override { return kLines; }
    QLatin1String NumberColumn() const override { return QLatin1String("Number"); }
    // A line comes back up to its first NUL.
    void AfterDecodePlace(RecordRow& row) const override;
};

class tEcrPrgSharp420SlipLogoText : public tEcrPrgSharp410SlipLogoText {
public:
    const FileSpec* Spec() const override;
};

void RegisterSharp410TextClasses();
