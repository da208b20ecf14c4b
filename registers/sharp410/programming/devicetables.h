#pragma once
// The device settings of the second ROM, one record each:
//   "Barcode Reader Table" (RAM file 219): the barcode reader port's data bits, parity, stop
//       bits and baud rate, each a two-digit code (8 characters).
//   "Kitchen Printer Table" (RAM file 241): for kitchen printers 1 and 2 what they print
//       (flag bits), their printer model, the printer that backs each up and its name (12
//       characters, blank-padded on the register), and what the chit prints (66 characters).
// A code outside its list, or a name longer than 12 characters, is refused at post, import
// and send.
#include "registers/sharp410/programming/tecrprgsharp410.h"

class tEcrPrgSharp410BarcodeTable : public tEcrPrgSharp410 {
public:
    const FileSpec* Spec() const override;
    int MaxRows() const override { return 1; }
    // One row: 7 data bits, odd parity, 1 stop bit, 4800 baud.
    void FillDefaults(platform::Table& table) override;

protected:
    // A code lies in its setting's list.
    std::optional<std::pair<qint64, qint64>> ColumnRange(QLatin1String column) const override;
};

class tEcrPrgSharp420BarcodeTable : public tEcrPrgSharp410BarcodeTable {
public:
    const FileSpec* Spec() const override;
};

class tEcrPrgSharp410KitchenPrinter : public tEcrPrgSharp410 {
public:
    const FileSpec* Spec() const override;
    int MaxRows() const override { return 1; }
    // One row: nothing printed, printers 0, no backup, no names.
    void FillDefaults(platform::Table& table) override;

protected:
    // A printer or backup code lies in its list.
    std::optional<std::pair<qint64, qint64>> ColumnRange(QLatin1String column) const override;
};

class tEcrPrgSharp420KitchenPrinter : public tEcrPrgSharp410KitchenPrinter {
public:
    const FileSpec* Spec() const override;
};

// The codes each setting takes (its captions on the screens, in code order).
namespace sharp410 {
struct CodeChoice {
    const char* column;
    QStringList captions;
};
const QList<CodeChoice>& BarcodeChoices();
const QList<CodeChoice>& KitchenPrinterChoices();
} // namespace sharp410

void RegisterSharp410DeviceTableClasses();
