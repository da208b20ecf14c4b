#pragma once
#include <QString>
#include <optional>

namespace platform::legacy {

// FloatToStr (and TIniFile.WriteFloat): up to 15 significant digits, trailing zeros dropped,
// plain notation unless the decimal exponent leaves the range Delphi allows, then "1E15",
// "1.5E-7". Always a "." decimal point. NaN and infinities give "NAN", "INF", "-INF".
QString delphiFloatText(double value);

// Str(x) with no width: " 4.63683541666667E+0004", 23 characters, a blank or "-" first,
// 15 significant digits, exponent with sign and four digits. Non-finite values give the
// delphiFloatText form right-aligned in 23 characters.
QString delphiStrFloat(double value);

// Reads both forms above (and any plain decimal): blanks around the number are allowed,
// the decimal point must be "."; anything else, or a value out of double range, gives nothing.
std::optional<double> parseDelphiFloat(const QString& text);

} // namespace platform::legacy
