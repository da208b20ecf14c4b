#include "registers/casio/casiofamily.h"

#include "platform/line/line.h"

void tCasioFamily::AdjustLineFormat(platform::LineFormat& format) const
{
    format.dataBits = 8;
    format.parity = platform::Parity::None;
}

void RegisterCasioFamily()
{
    EcrFamilies().add(std::make_unique<tCasioFamily>());
}
