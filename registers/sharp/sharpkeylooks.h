#pragma once
// The columns a Sharp keyboard table keeps for the keyboard designer after the register's
// key code: the key's looks, which never travel to the register. `strikeOut` names the
// strikeout column: the Sharp 410's tables spell it "FontStrikeOut", the Sharp 600's
// "FontStrikeout", and both spellings are in stored tables.
#include "engine/recordlayout.h"

#define SHARP_KEY_LOOK_FIELDS(strikeOut)                                                                           \
    field::PcOnly("BtnType", FieldType::Integer), field::PcOnly("Title", FieldType::String, 50),                     \
        field::PcOnly("Color", FieldType::Integer), field::PcOnly("FontName", FieldType::String, 50),               \
        field::PcOnly("FontColor", FieldType::Integer), field::PcOnly("FontSize", FieldType::Integer),               \
        field::PcOnly("FontBold", FieldType::Boolean), field::PcOnly("FontItalic", FieldType::Boolean),              \
        field::PcOnly("FontUnderline", FieldType::Boolean), field::PcOnly(strikeOut, FieldType::Boolean),            \
        field::PcOnly("Picture", FieldType::Blob)
