#pragma once
// "Srv Parameters" (RAM file 193) of the Sharp 600 and 700: the register's system options in
// one record of 62 bytes (tax system, rounding, printing, keyboard, the in-line role, the
// journal), kept as the one row of its table. Saved from the register; both encoders exist
// but no job sends it. Options are bits, inverted bits, values of a few bits, values with a
// base added ("IRBaudRate" 6 travels as code 8) and four codes that carry two or three
// options at once (tax methods, stamp and logo, GLU/PBLU, tax presentation); "RecordNumTLog"
// travels as two decimal digits over serial lines and as one byte over TCP/IP.
// "BroadcastComm" is the PC's own: the serial module reads it before a send.
#include "registers/sharp600/programming/tecrprgsharp600.h"

class tEcrPrgSharp600SrvParameters : public tEcrPrgSharp600 {
public:
    const FileSpec* Spec() const override;
    int RAMFileExtraBytes() const override { return 2; }
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;
    void EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex) override;
    // The combined codes' values and RecordNumTLog 0 to 99, then the declared fields.
    QString CheckRow(const RecordRow& row) const override;
    // The one default row, when the table is empty (the Sharp 700's: LCDFormat and FoodStamp 0).
    void FillDefaults(platform::Table& table) override;
    // The values an option that is a list holds, with what each means ("text<TAB>value"
    // lines, the register's order); nullptr for the options that are not lists.
    static const char* ChoicesOf(QLatin1StringView column);
    // The tax methods the register's one tax-method code carries back as they were sent:
    // the Tax3Method values with Tax4Method `tax4` (with VAT, "Add on Tax" comes back as "Tax
    // on Base"), and the Tax1_2Method values with `tax4` and `tax3` (both, or the one the
    // code fixes).
    static QList<int> Tax3MethodsKept(int tax4);
    static QList<int> Tax12MethodsKept(int tax4, int tax3);
};

class tEcrPrgSharp700SrvParameters : public tEcrPrgSharp600SrvParameters {
public:
    const FileSpec* Spec() const override;
    int Model() const override { return 3; }
};

void RegisterSharp600SrvParameterClasses();
