#pragma once
// Three small files beside the sales:
//   "Cash Drawer Option" (file 5)       one 37-byte record: the drawer switches, the cash
//                                       limit (cents, 4 bytes) and the open-drawer alarm time
//   "Detail Printer Routing" (file 49)  per register, detail printers 1 to 5, 32 a block: the
//                                       receipt routing's record under another file number
//   "Ingredient" (file 61)              what recipes are made of: a 12-character name and a
//                                       unit cost in thousandths (3 bytes), 86 a block
// The routing and the ingredients number their rows by place, never sent.
#include "registers/sam4s7000/programming/onerecordfile.h"
#include "registers/sam4s7000/programming/routing.h"

class tEcrPrgSam4s7000CashDrawer : public tEcrPrgSam4s7000OneRecord {
public:
    const FileSpec* Spec() const override;

protected:
    std::span<const Default> Defaults() const override;
    int DefaultNumber() const override { return 1; }
};

class tEcrPrgSam4s7000DetailPrinter : public tEcrPrgSam4s7000ReceiptRouting {
public:
    const FileSpec* Spec() const override;
};

class tEcrPrgSam4s7000Ingredient : public tEcrPrgSam4s7000 {
public:
    static constexpr int kDefaultIngredients = 25;
    const FileSpec* Spec() const override;
    const char* PlaceKey() const override { return "Number"; }
    // Ingredients 1 to 25 unnamed at no cost, into an empty table.
    void FillDefaults(platform::Table& table) override;
};
