// Numbers and dates as settings and register files hold them: what reads as a float is
// written so that it reads again, and rounding takes any count of places.
#include "fuzz/fuzztarget.h"
#include "platform/legacy/bankersround.h"
#include "platform/legacy/delphifloat.h"
#include "platform/legacy/delphiinteger.h"
#include "platform/legacy/shortdate.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace platform::legacy;
    const QByteArray raw = fuzz::bytes(data, size);
    for (const QString& text : {QString::fromUtf8(raw), QString::fromLatin1(raw)}) {
        parseDelphiInteger(text);
        parseDayListDate(text);
        if (const auto value = parseDelphiFloat(text)) {
            fuzz::require(parseDelphiFloat(delphiFloatText(*value)).has_value(), "FloatToStr text reads back");
            fuzz::require(parseDelphiFloat(delphiStrFloat(*value)).has_value(), "Str text reads back");
            int decimals = 0;
            if (raw.size() >= qsizetype(sizeof decimals))
                std::memcpy(&decimals, raw.constData(), sizeof decimals);
            const double rounded = roundTo(*value, decimals);
            fuzz::require(std::isfinite(rounded), "a rounded finite value stays finite");
            try {
                bankersRound(*value);
            } catch (const std::range_error&) {
            }
        }
    }
    return 0;
}
