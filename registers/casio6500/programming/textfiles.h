#pragma once
// The Casio 6500's text files and small lookup tables, kept on the PC (listed on the Maintain
// page, never sent or saved), each with the register's record. The list entries are the
// register software's own ("General PGM" is the function-text file, "Online Password" the
// logo text: no password of the program).
//   Function Text   20 characters: a label (4 hex digits) and a 16-character text; numbered by
//                   place, each with the register's default text for its number (none past
//                   264).
//   Logo Text, VP Text   62 characters: a number and a 60-character text.
//   KP Message      38 characters: three numbers and a 32-character text.
//   PLU Group Text  18 characters: a code and a 16-character text.
//   PLU Menu        244 characters: the menu number, 15 entries (a type code, "FC" or "00",
//                   and a PLU of 12 digits), and a 32-character text.
//   Scale Table     6 characters: the tare number and the tare in hundredths.
// Every text column is as wide as the register's text, so a text comes back as it went and
// none is cut on the way.
#include "registers/casio6500/programming/tecrprgcasio6500.h"

class tEcrPrgCasio6500GeneralPGM final : public tEcrPrgCasio6500 {
public:
    static constexpr int kDefaultTexts = 264;

    const FileSpec* Spec() const override;
    // FunctionNumber := the record's place; Default := that function's default text.
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;
    // The register's default text of function `number` (1 to 264); empty past them.
    static QString DefaultText(int number);
};

class tEcrPrgCasio6500OnlinePassword final : public tEcrPrgCasio6500 {
public:
    const FileSpec* Spec() const override;
};

class tEcrPrgCasio6500IOPrinter final : public tEcrPrgCasio6500 {
public:
    const FileSpec* Spec() const override;
};

class tEcrPrgCasio6500PrinterDef final : public tEcrPrgCasio6500 {
public:
    const FileSpec* Spec() const override;
};

class tEcrPrgCasio6500ReceiptMessage final : public tEcrPrgCasio6500 {
public:
    static constexpr int kEntries = 15;
    const FileSpec* Spec() const override;
    // An entry's MenuType takes 0 to 2.
    std::optional<platform::NumberRule> TypedNumberRule(const QString& column) const override;
    // An empty entry (MenuType 0) is written as zeros, whatever its PLU column holds.
    void EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex) override;
};

class tEcrPrgCasio6500TermConnectTbl final : public tEcrPrgCasio6500 {
public:
    const FileSpec* Spec() const override;
};

class tEcrPrgCasio6500ReportHeader final : public tEcrPrgCasio6500 {
public:
    const FileSpec* Spec() const override;
};
