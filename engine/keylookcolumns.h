#pragma once
// The columns a keyboard table keeps for the keyboard designer after the register's key
// code: the key's looks, which never travel to the register (shell/keyboard/keyboardtable.h
// reads and writes them). Columns match regardless of case, so `strikeOut` is only the
// spelling a new table is made with: "FontStrikeout" for a new file; the Sharp 410's stored
// tables were made "FontStrikeOut" and keep it, as a changed spelling would rebuild them.
#include "engine/recordlayout.h"

#define NORVA_KEY_LOOK_FIELDS(strikeOut)                                                                           \
    field::PcOnly("BtnType", FieldType::Integer), field::PcOnly("Title", FieldType::String, 50),                     \
        field::PcOnly("Color", FieldType::Integer), field::PcOnly("FontName", FieldType::String, 50),               \
        field::PcOnly("FontColor", FieldType::Integer), field::PcOnly("FontSize", FieldType::Integer),               \
        field::PcOnly("FontBold", FieldType::Boolean), field::PcOnly("FontItalic", FieldType::Boolean),              \
        field::PcOnly("FontUnderline", FieldType::Boolean), field::PcOnly(strikeOut, FieldType::Boolean),            \
        field::PcOnly("Picture", FieldType::Blob)
