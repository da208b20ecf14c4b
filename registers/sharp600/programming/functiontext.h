#pragma once
// "Function Text" (file 162) of the Sharp 600 and 700: the register's own text for each of its
// function codes ("NO SALE", "SUBTOTAL" ...), one 10-byte record each: the code (two bytes,
// big-endian) and eight characters. The number of a text is its place in the file, and the
// default text of that number is kept on the PC beside the register's.
//
// For now only the table: the server report names its function codes from a table saved
// earlier. The file is neither sent, saved nor shown (capabilities 0) until its screen, its
// default rows and its receive numbering exist.
#include "registers/sharp600/programming/tecrprgsharp600.h"

class tEcrPrgSharp600FunctionText : public tEcrPrgSharp600 {
public:
    const FileSpec* Spec() const override;
};

class tEcrPrgSharp700FunctionText : public tEcrPrgSharp600FunctionText {
public:
    const FileSpec* Spec() const override;
    int Model() const override { return 3; }
};

void RegisterSharp600FunctionTextClasses();
