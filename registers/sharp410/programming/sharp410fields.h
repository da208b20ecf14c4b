#pragma once
// Field codecs the Sharp 410 files share beyond the generic ones.
#include "engine/recordlayout.h"

#include <QDateTime>

namespace sharp410 {

// A text the register keeps blank-padded: written padded with blanks to the field's
// characters (a longer text cut), read as those characters up to the first NUL.
QVariant readBlankText(const QByteArray& buffer, int pos, const FieldSpec& field);
void writeBlankText(QByteArray& buffer, int pos, const FieldSpec& field, const QVariant& value);

constexpr FieldSpec BlankText(const char* column, int offset, int width, int size)
{
    return field::Hook(column, FieldType::String, offset, width, readBlankText, writeBlankText, size);
}

// A text the register keeps blank-padded and the PC keeps as the register answers it: written
// padded with blanks to the field's characters (a longer text is refused, not cut), read as
// all of them, the blanks included.
void writeFittedText(QByteArray& buffer, int pos, const FieldSpec& field, const QVariant& value);

constexpr FieldSpec PaddedText(const char* column, int offset, int width)
{
    return field::Hook(column, FieldType::String, offset, width, readBlankText, writeFittedText, width / 2);
}

// The zero date-time of the stored tables (1899-12-30 00:00).
QDateTime zeroDateTime();

}  // namespace sharp410
