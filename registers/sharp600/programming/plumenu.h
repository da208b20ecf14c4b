#pragma once
// "PLU Menu" (register file 171) of the Sharp 600 and 700: menus of up to fifteen entries,
// each empty, another menu (by its number) or a PLU (by its code), with a name of 16
// characters; four records a block. A record (122 bytes):
//
//   byte 0            the menu's number, 2 BCD digits
//   1 + 7(n - 1)      entry n's mark: FC for a menu, 00 for a PLU or an empty entry
//   2 + 7(n - 1)      entry n's code, 12 BCD digits (0 for an empty entry)
//   106               the name, 16 characters
//
// Read back, a mark of FC (which reads as 162 digit by digit) is a menu, any other mark with a
// code a PLU, and no code an empty entry. A number past 99, a code past twelve digits or an
// entry kind other than 0 (empty), 1 (menu) and 2 (PLU) is refused at a post, an import and a
// send, naming the row and the field.
//
// The menu screen lists a menu's entries in a table of its own ("<program>.tEcrPrgSharp600
// PLUMenuItems.dat" for both models), rebuilt from the menu rows each time it opens.
#include "registers/sharp600/programming/tecrprgsharp600.h"

class tEcrPrgSharp600PLUMenu : public tEcrPrgSharp600 {
public:
    static constexpr int kEntries = 15;
    static constexpr int kMenuMark = 0xFC;

    const FileSpec* Spec() const override;
    // Over TCP/IP the send is followed by this code, which has the register take the file.
    QString GetFileCodeText() const override { return QStringLiteral("4218"); }
    // A new menu: the number after the highest in the table, "Menu #<n>", every entry empty.
    void FillDefaults(platform::Table& table) override;
    QString CheckRow(const RecordRow& row) const override;
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;
    void EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex) override;

    // The screen's entry list: Number, ItemNum (1 to 15), Code, Type, Description.
    FieldDefs GetDetailFieldDefs() const override;
    IndexDefs GetDetailIndexDefs() const override;
    QString GetDetailTableName() override;
};

class tEcrPrgSharp700PLUMenu : public tEcrPrgSharp600PLUMenu {
public:
    const FileSpec* Spec() const override;
    int Model() const override { return 3; }
};

void RegisterSharp600PluMenuClasses();
