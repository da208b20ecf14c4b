#pragma once
#include <QString>
#include <optional>

namespace platform::legacy {

// StrToInt as the Delphi files need it: an optional sign, then decimal digits or hex digits
// after "$" or "0x". Blanks around the number are allowed. Decimal text must fit a 32-bit
// Integer; hex up to $FFFFFFFF wraps into it as Delphi's Val does ($FFFFFFFF = -1).
// Anything else gives nothing, so callers fall back to their default (StrToIntDef).
std::optional<qint32> parseDelphiInteger(const QString& text);

} // namespace platform::legacy
