#pragma once
// "Transaction Text" (file 162): the register's 172 texts of transaction and report lines,
// one 20-character record each: the function code (4 hex digits, kept on the PC as its
// decimal value in text) and 8 characters of text. A record's place in the file is its
// number, which also picks its factory text from the built-in list. "Print On Report" is
// the PC's own and survives a save from the register.
#include "registers/sharp410/programming/tecrprgsharp410.h"

class tEcrPrgSharp410TransText : public tEcrPrgSharp410 {
public:
    static constexpr int kTexts = 172;
    // Fewer rows than this and the screen rebuilds the whole default table.
    static constexpr int kFewestRows = 99;

    struct Default {
        quint16 code;
        const char* text;
    };
    // The factory text of place `number` (1 to 172); nullptr outside.
    static const Default* DefaultOf(int number);

    const FileSpec* Spec() const override;
    // Replaces every row with the 172 factory rows, all or nothing.
    void FillDefaults(platform::Table& table) override;
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;
    QString CheckRow(const RecordRow& row) const override;

protected:
    int BlockDataBase() const override { return 990; }
    std::span<const qint16> Sections() const override;
};

class tEcrPrgSharp420TransText : public tEcrPrgSharp410TransText {
public:
    const FileSpec* Spec() const override;
};
