#pragma once
// "PLU Sale" of every Sharp model: sales scheduled on the PC (a number, a name, begin and end
// date and time) and their items (a PLU with its regular and its sale price). Never sent or
// saved itself: before a whole or changes-only PLU send the running sales are put into the
// PLU table (TdmCommBase::ApplyPluSales), so a sale reaches the register with the first PLU
// send after its begin and ends with the first one after its end. The model's sale class
// declares PluSaleSpec and answers the items table from these declarations.
//
// NextPLUTemplateCode: the number of the next PLU template, one program-wide counter the
// template screens of every Sharp model set to the last code + 1 when shown and after a delete.
#include "engine/plusale.h"

#include <QDateTime>

namespace sharp {

inline constexpr const RecordLayout& kPluSaleItems = plusale::kItems;
using plusale::PluSaleSpec;

// "<program id of PLU Sale>.<class name>Items.dat" of `prg`'s machine.
inline QString PluSaleItemsTableName(const tEcrPrg& prg) { return plusale::ItemsTableName(prg); }

// The new sale row, which holds its number already: "Sale <n>", from `now` to this time
// tomorrow. Screens run it for a row they make; an import gives rows nothing.
void FillPluSaleDefaults(platform::Table& table, const QDateTime& now);

} // namespace sharp

extern int NextPLUTemplateCode;
