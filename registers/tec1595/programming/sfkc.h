#pragma once
// "SFKC Table" (4 P A): the TEC 1595's keyboard, one byte a key position holding the function
// code of the key there (0 none, 1 to 60 department n, 61 to 205 the function keys, codes of
// 240 and more read as 255, the numeric pad). The register knows only the codes; the PC adds
// each key's legend and key-cap look for the keyboard layout.
//
// A receive names each key from its code (a department key by the department's text in the
// machine's department table, "Dept n" when it has none; a function key by its name) and
// colours it by the code's group, then gives back the legend and look the PC kept for every
// key position it already had, so a key moved in the register keeps its cap (its code always
// comes from the register). A key's number is its place in the file; a send writes each key
// at its own position, code 0 where the table has no row. A new table takes the shipped
// default keyboard "TEC1595RaisedDefaultKeyboard.txt", adding only the keys it lacks; a
// missing or broken template leaves the table as it was.
#include "protocols/tec/tecfaces.h"

#include <memory>

class tEcrPrgTEC1595SFKC final : public tEcrPrgTEC1595 {
public:
    static constexpr int kPositions = 255;   // one reply block holds the whole keyboard
    static constexpr int kNumPad = 255;

    tEcrPrgTEC1595SFKC();
    ~tEcrPrgTEC1595SFKC() override;
    const FileSpec* Spec() const override;
    QByteArray CommandBytes() const override { return "4PA"; }
    void FillDefaults(platform::Table& table) override;
    // The department table, open while a block is decoded.
    void OpenLookupTable() override;
    void CloseLookupTable() override;
    // With the department table and the saved copy open, each key is named and given back
    // what the PC kept as it is decoded, one write a key.
    void DecodeBlock(platform::Table& dataSet, const QByteArray& block) override;
    // Done as each key was decoded.
    void MergeSavedCopy(platform::Table&, platform::Table&) override {}

    // The name of function code 61 to 205 ("RF" ... "vacant"); empty for any other code.
    static QString KeyName(int code);
    // Key-cap and legend colours (red + 256 x green + 65536 x blue) of a received code.
    struct Look {
        int color;
        int fontColor;
    };
    static Look LookOf(int code);
    // The shipped default keyboards, "TEC1595RaisedDefaultKeyboard.txt" (90 keys) and
    // "TEC1595FlatDefaultKeyboard.txt" (120), and what is said when one cannot be read.
    static QString DefaultKeyboardFile(bool raised);
    static QString DefaultKeyboardError();

protected:
    const char* PositionColumn() const override { return "KeyNumber"; }
    int ListLength() const override { return kPositions; }
    // Legend, colours and font from the code.
    void ReceivedRow(RecordRow& row) override;

private:
    QString departmentName(int code) const;
    std::unique_ptr<platform::Table> m_departments;
    std::unique_ptr<platform::Table> m_saved;   // the table as it was before this save
};
