#pragma once
// The TEC 1595's texts the register prints or shows, each a numbered list whose entry is its
// place in the file: the comment lines of EFT slips (4 P y), the credit card names (4 P q),
// the display names (4 P n), the display messages (4 P z), the error messages (4 P G) and
// the financial report items (4 P J).
//
// Like the other lists (names.h) a send writes each row at its own entry, a blank record
// where no row holds one: the default display names and error messages have gaps (display
// name 14 "READ" is the register's entry 14, not its sixth), so closing the gaps would move
// every later text onto another entry's meaning.
//
// The financial report items: entries 1 to 97 each have a fixed meaning (their default name,
// "DefDescription"), a few of them and 98 to 109 are not used. "Code" numbers the used
// entries 1, 2, 3 ... in entry order (entry 97 is 92); the financial and cashier reports name
// their line n by the item whose code is n. An unused entry goes to the register as twelve
// zero bytes whatever its text, as the register keeps it.
#include "registers/tec1595/programming/names.h"

#include <span>

// A list whose default entries are given one by one (numbers may leave gaps).
class tEcrPrgTEC1595MessageList : public tEcrPrgTEC1595ListFile {
public:
    struct DefaultText {
        int number;
        const char* text;
    };
    // The default entries the table lacks (a table cut short keeps its rows), left on its
    // first row.
    void FillDefaults(platform::Table& table) override;

protected:
    virtual std::span<const DefaultText> Defaults() const = 0;
};

#define NORVA_TEC_MESSAGES(Name)                                         \
    class Name final : public tEcrPrgTEC1595MessageList {                \
    protected:                                                           \
        const TecListFile& List() const override;                        \
        std::span<const DefaultText> Defaults() const override;          \
    };
NORVA_TEC_MESSAGES(tEcrPrgTEC1595CommentMsg)
NORVA_TEC_MESSAGES(tEcrPrgTEC1595CreditCardName)
NORVA_TEC_MESSAGES(tEcrPrgTEC1595DisplayName)
NORVA_TEC_MESSAGES(tEcrPrgTEC1595DisplayMsg)
NORVA_TEC_MESSAGES(tEcrPrgTEC1595ErrorMsg)
#undef NORVA_TEC_MESSAGES

class tEcrPrgTEC1595FinancialMsg final : public tEcrPrgTEC1595ListFile {
public:
    static constexpr int kEntries = 109;
    static constexpr int kNamedEntries = 97;
    // The fixed name of entry `number` ("GT", "NET GT" ...), "Not Used" for an unused one.
    static QString DefaultName(int number);
    static bool IsUsed(int number);
    // The line code of entry `number`: its place among the used entries; 0 for an unused one.
    static int LineCode(int number);

    // The 109 entries, each with its default name as its text (entries 1 and 3 "~G~T" and
    // "~G~S", 6 and 13 "~N~S"); those the table lacks only.
    void FillDefaults(platform::Table& table) override;
    // The base's record; an unused entry's as twelve zero bytes.
    void EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex) override;

protected:
    const TecListFile& List() const override;
    int ListLength() const override { return kEntries; }
    // The entry's default name and line code.
    void ReceivedRow(RecordRow& row) override;
};
