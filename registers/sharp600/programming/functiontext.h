#pragma once
// The register's texts of the Sharp 600 and 700, a numbered list of fixed-width texts each:
//
//   "Function Text" (file 162): the register's own text for each of its function codes ("NO
//       SALE", "SUBTOTAL" ...), a 10-byte record: the code (two bytes, big-endian) and eight
//       characters. A text's number is its place in the file; the default text of that number
//       is kept on the PC beside the register's and survives a save.
//   "Logo Text" (file 161): the receipt's logo lines, a line number (two digits) and 30
//       characters.
//   "VP Text" (file 170): the validation printer's lines, laid out as the logo.
//
// Each comes with its whole default table (264 function texts, 15 logo lines, 3 VP lines).
// A text holds one byte a character: "~" and "`" are the register's FD and FF, a character
// past Latin-1 is refused at a post, an import and a send, naming the row and field.
#include "registers/sharp600/programming/tecrprgsharp600.h"

#include <span>

// One function text of the default table: its number, the register's code and the text.
struct Sharp600FunctionTextDefault {
    int number = 0;
    quint16 label = 0;
    QString text;
};

// The 264 default function texts in number order.
const QList<Sharp600FunctionTextDefault>& Sharp600FunctionTextDefaults();

class tEcrPrgSharp600FunctionText : public tEcrPrgSharp600 {
public:
    const FileSpec* Spec() const override;
    // The whole default table: numbers 1 to 264, each with its code and text as both the
    // register's text and the default.
    void FillDefaults(platform::Table& table) override;
    // A received text keeps the default the PC had for its number, when it had one.
    void MergeSavedCopy(platform::Table& savedTable, platform::Table& table) override;

protected:
    // The number is the place in the file; the default text is that number's.
    void NumberReceivedRow(RecordRow& row, int place) const override;
};

class tEcrPrgSharp700FunctionText : public tEcrPrgSharp600FunctionText {
public:
    const FileSpec* Spec() const override;
    int Model() const override { return 3; }
};

// The logo and VP texts: a line number and a text of 30 characters.
class tEcrPrgSharp600TextLines : public tEcrPrgSharp600 {
public:
    void FillDefaults(platform::Table& table) override;

protected:
    // The default lines, line 1 first.
    virtual QStringList DefaultLines() const = 0;
};

class tEcrPrgSharp600LogoText : public tEcrPrgSharp600TextLines {
public:
    const FileSpec* Spec() const override;

protected:
    QStringList DefaultLines() const override;
};

class tEcrPrgSharp700LogoText : public tEcrPrgSharp600LogoText {
public:
    const FileSpec* Spec() const override;
    int Model() const override { return 3; }
};

class tEcrPrgSharp600VPText : public tEcrPrgSharp600TextLines {
public:
    const FileSpec* Spec() const override;

protected:
    QStringList DefaultLines() const override;
};

class tEcrPrgSharp700VPText : public tEcrPrgSharp600VPText {
public:
    const FileSpec* Spec() const override;
    int Model() const override { return 3; }
};

void RegisterSharp600FunctionTextClasses();
