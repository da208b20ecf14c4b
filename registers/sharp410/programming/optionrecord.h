#pragma once
// What the Sharp 410 option files (SRV parameters, preset options) share: each option is a
// declared field with its value in the default row, most of them flags in one byte (two
// characters) of the record, some True when their bit is clear.
#include "engine/ecrprg.h"

#include <array>
#include <limits>
#include <span>

namespace sharpoptions {

struct Option {
    FieldSpec field;
    int byDefault;   // Booleans: 1 for True
};

constexpr int kNoDefault = std::numeric_limits<int>::min();   // the default row leaves it empty

constexpr FieldSpec flag(const char* column, int at, int bit)
{
    return field::Flag(column, at, 2, bit);
}
constexpr FieldSpec cleared(const char* column, int at, int bit)   // True when the bit is clear
{
    return field::Flag(column, at, 2, bit).inverted();
}

template <size_t N>
constexpr std::array<FieldSpec, N> fieldsOf(const std::array<Option, N>& options)
{
    std::array<FieldSpec, N> fields{};
    for (size_t i = 0; i < N; ++i)
        fields[i] = options[i].field;
    return fields;
}

// A row of `prg`'s layout (whose fields are the first of `options`) holding the defaults.
inline RecordRow DefaultRow(const tEcrPrg& prg, std::span<const Option> options)
{
    RecordRow row = prg.NewRow();
    for (int i = 0; i < row.size(); ++i) {
        const Option& o = options[size_t(i)];
        if (o.field.column && o.byDefault != kNoDefault)
            row[i] = o.field.type == FieldType::Boolean ? QVariant(o.byDefault != 0) : QVariant(o.byDefault);
    }
    return row;
}

}  // namespace sharpoptions
