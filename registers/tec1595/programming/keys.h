#pragma once
// The TEC 1595's small key and option tables:
//   "Function Key" (4 Q 1): ten programmable keys, each up to ten keyboard key positions (one
//     binary byte each, 0 an empty step).
//   "Key Status" (4 P s): eight switches of each of its 50 function keys.
//   "System Options" (4 P B): eight switches of each of its 50 system options; saved from the
//     register and shown, never sent.
// An entry's number is its place in the file. The register sends its 50 options in one
// block; a later block would go on numbering (51 ...) rather than start again at 1, which
// would give two rows one number and fail the save. An option number (which may be typed)
// past the 50 is refused.
#include "protocols/tec/tecfaces.h"

class tEcrPrgTEC1595FunctionKeys final : public tEcrPrgTEC1595 {
public:
    static constexpr int kKeys = 10;
    const FileSpec* Spec() const override;
    QByteArray CommandBytes() const override { return "4Q1"; }
    void FillDefaults(platform::Table& table) override;

protected:
    const char* PositionColumn() const override { return "KeyNumber"; }
    int ListLength() const override { return kKeys; }
};

class tEcrPrgTEC1595KeyStatus final : public tEcrPrgTEC1595 {
public:
    const FileSpec* Spec() const override;
    QByteArray CommandBytes() const override { return "4Ps"; }
    void FillDefaults(platform::Table& table) override;

protected:
    const char* PositionColumn() const override { return "KeyNumber"; }
};

class tEcrPrgTEC1595SystemOptions final : public tEcrPrgTEC1595 {
public:
    const FileSpec* Spec() const override;
    QByteArray CommandBytes() const override { return "4PB"; }
    void FillDefaults(platform::Table& table) override;

protected:
    const char* PositionColumn() const override { return "OptionNumber"; }
    int ListLength() const override { return 50; }
};
