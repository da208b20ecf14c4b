// The Casio 6500 text files and small lookup tables: names and numbers, records worked out
// character by character at the edges of their fields, the register's default function
// texts, and the values the records cannot hold refused by name.
#include "registers/casio6500/programming/textfiles.h"

#include "engine/testing/recordgolden.h"
#include "registers/casio6500/testing/casio6500files.h"

namespace casio6500textfilestest {

// Fills a text with blanks up to the field's width. leftJustified does not cut by default, so a
// text longer than the width would stay long and shift whatever follows it in the record.
QByteArray padded(const char* text, int width)
{
    return QByteArray(text).leftJustified(width, ' ');
}

TEST(Casio6500TextFiles, NamesNumbersAndSizes)
{
    tEcrPrgCasio6500GeneralPGM functions;
    tEcrPrgCasio6500OnlinePassword logo;
    tEcrPrgCasio6500IOPrinter kp;
    tEcrPrgCasio6500PrinterDef groupTexts;
    tEcrPrgCasio6500ReceiptMessage menus;
    tEcrPrgCasio6500TermConnectTbl vp;
    tEcrPrgCasio6500ReportHeader tares;
    // After the name come the program number, the file number, the record length, the records per
    // block and the number of columns: the PLU menu's 32 are its number, its text and 15 pairs of
    // type and PLU.
    casio6500test::ExpectFileFacts({
        {functions, "Function Text", 12, 162, 20, 49, 4},
        {logo, "Logo Text", 19, 161, 62, 16, 2},
        {kp, "KP Message", 16, 186, 38, 26, 4},
        {groupTexts, "PLU Group Text", 26, 164, 18, 4, 2},
        {menus, "PLU Menu", 27, 171, 244, 4, 32},
        {vp, "VP Text", 7, 170, 62, 16, 2},
        {tares, "Scale Table", 28, 180, 6, 9, 3},
    });
    EXPECT_TRUE(vp.GetFieldDefs()[0].required) << "VPNumber";
}

TEST(Casio6500TextFiles, FunctionTextsAreNumberedByPlaceWithTheirDefaults)
{
    tEcrPrgCasio6500GeneralPGM functions;
    // These records are decoded at place 0, outside 1 to 264, so the expected Default is empty.
    ExpectGoldenRecords(functions, {
        {"a label and a full text", "0A1F" "SIXTEEN CHARS 16",
         {{"FunctionNumber", 0}, {"Label", 0x0A1F}, {"Description", "SIXTEEN CHARS 16"}, {"Default", QString()}}},
        {"the highest label, a short text", "FFFF" + padded("TAX", 16),
         {{"FunctionNumber", 0}, {"Label", 0xFFFF}, {"Description", QString::fromLatin1(padded("TAX", 16))}, {"Default", QString()}}},
    });
    // Most useful where plain and accented texts meet, such as 10 and 11, 64 and 65 or 110 and
    // 111: an entry too many or too few in the long table would shift the texts after it.
    const struct {
        int number;
        const char* text;
    } defaults[] = {
        {1, "`%`1"},        {5, "`%`5"},          {6, "`(`-`)`1"},  {10, "`(`-`)`5"}, {11, "CP PLU"},
        {27, "GAS(-)12"},   {64, "TX4 EXPT"},     {65, "`N`E`T"},   {68, "`N`E`T`3"}, {69, "HASH TTL"},
        {82, "`V`O`I`D"},   {105, "TIP PAID"},    {106, "`CASH"},   {110, "`CASH5"},  {111, "****CID"},
        {219, "BALANCE"},   {220, "`C`O`P`Y"},    {222, "`B`.`S`."}, {223, "SLIP PR."}, {250, "COMBO"},
        {251, "WASTE"},     {258, "NET TL"},      {259, "`T`B`L`#"}, {260, "SIGN-ON"}, {264, "NEW CODE"},
    };
    for (const auto& d : defaults)
        EXPECT_EQ(tEcrPrgCasio6500GeneralPGM::DefaultText(d.number), d.text) << d.number;
    // Shows that each null of the plain table has its accented text, and that a text fits the 8
    // characters of the Default column with its accents counted: "`T`B`L`#" takes all eight.
    for (int n = 1; n <= 264; ++n) {
        const QString text = tEcrPrgCasio6500GeneralPGM::DefaultText(n);
        EXPECT_TRUE(!text.isEmpty() && text.size() <= 8) << n << " " << text.toStdString();
    }
    EXPECT_TRUE(tEcrPrgCasio6500GeneralPGM::DefaultText(265).isEmpty());

    RecordRow row = functions.NewRow();
    int offset = 0;
    // The record's characters hold no 27; the number and its text can come only from the place
    // passed last.
    functions.DecodeRecord(row, "0001" + padded("", 16), offset, 27);
    EXPECT_EQ(row.value("FunctionNumber").toInt(), 27);
    EXPECT_EQ(row.value("Default").toString(), "GAS(-)12");
}

TEST(Casio6500TextFiles, TextRecords)
{
    tEcrPrgCasio6500OnlinePassword logo;
    const QByteArray sixty = "THANK YOU FOR SHOPPING WITH US - PLEASE COME AGAIN SOON 1234";
    // Guards the literal itself, so that a miscounted text is not taken for a fault in the record.
    ASSERT_EQ(sixty.size(), 60);
    ExpectGoldenRecords(logo, {
        {"sixty characters", "99" + sixty, {{"Number", 99}, {"Text", QString::fromLatin1(sixty)}}},
        {"a short text is padded", "01" + padded("THANK YOU", 60), {{"Number", 1}, {"Text", "THANK YOU"}},
         GoldenWay::EncodeOnly},
    });
    tEcrPrgCasio6500TermConnectTbl vp;
    // The two directions differ for a short text: encoding adds the blanks, decoding keeps them.
    // "SIGN" therefore comes back 60 characters wide, and each case runs one way only.
    ExpectGoldenRecords(vp, {
        {"a short text is padded", "05" + padded("SIGN", 60), {{"VPNumber", 5}, {"VPText", "SIGN"}}, GoldenWay::EncodeOnly},
        {"read as it stands", "00" + padded("SIGN", 60), {{"VPNumber", 0}, {"VPText", QString::fromLatin1(padded("SIGN", 60))}},
         GoldenWay::DecodeOnly},
    });
    tEcrPrgCasio6500IOPrinter kp;
    ExpectGoldenRecords(kp, {
        {"three numbers and a text", "01" "02" "99" + padded("NO ONIONS", 32),
         {{"MessageNumber", 1}, {"KPNumber", 2}, {"Location", 99}, {"MessageText", QString::fromLatin1(padded("NO ONIONS", 32))}}},
    });
    tEcrPrgCasio6500PrinterDef groupTexts;
    ExpectGoldenRecords(groupTexts, {
        {"sixteen characters", "12" "HOT DRINKS & TEA", {{"PluCode", 12}, {"Description", "HOT DRINKS & TEA"}}},
    });
}

TEST(Casio6500TextFiles, MenuEntriesAndTares)
{
    tEcrPrgCasio6500ReceiptMessage menus;
    ColumnValues menu{{"Number", 3}, {"Text", QString::fromLatin1(padded("LUNCH MENU", 32))}};
    // The first two entries hold the same PLU, so only their codes, "FC" and "00", tell them
    // apart; the last one fills all twelve digits.
    const QList<QPair<int, double>> entries{{1, 1234}, {2, 1234}, {0, 0}, {2, 999999999999.0}};
    for (int n = 1; n <= 15; ++n) {
        // Entries 5 to 15 are set to type 0 and PLU 0 explicitly, since decoding gives zeros for
        // them.
        const auto [type, plu] = n <= entries.size() ? entries[n - 1] : QPair<int, double>{0, 0};
        menu << QPair<QString, QVariant>{QStringLiteral("MenuType%1").arg(n), type}
             << QPair<QString, QVariant>{QStringLiteral("PLU%1").arg(n), plu};
    }
    // 2 characters of number, 4 entries of 14, 11 empty entries of 14 and 32 of text: 2 + 56 + 154
    // + 32 = 244.
    const QByteArray record = QByteArray("03") + "FC000000001234" + "00000000001234" + "00000000000000"
                              + "00999999999999" + QByteArray(11 * 14, '0') + padded("LUNCH MENU", 32);
    ASSERT_EQ(record.size(), 244);
    ExpectGoldenRecords(menus, {{"FC, a PLU, empty, the largest PLU", record, menu}});

    tEcrPrgCasio6500ReportHeader tares;
    ExpectGoldenRecords(tares, {
        {"a quarter", "07" "0025", {{"TareNumber", 7}, {"Tare", 0.25}}},
        {"the largest", "99" "9999", {{"TareNumber", 99}, {"Tare", 99.99}}},
    });
}

TEST(Casio6500TextFiles, ValuesTheRecordsCannotHoldAreRefusedByName)
{
    tEcrPrgCasio6500GeneralPGM functions;
    tEcrPrgCasio6500OnlinePassword logo;
    tEcrPrgCasio6500IOPrinter kp;
    tEcrPrgCasio6500ReceiptMessage menus;
    tEcrPrgCasio6500TermConnectTbl vp;
    tEcrPrgCasio6500ReportHeader tares;
    // Most values lie just past what their field holds: 0x10000 needs a fifth hex digit, 100 a
    // third digit, 1e12 a thirteenth, and a tare of 100.0 is 10000 hundredths, five digits for
    // four places. The euro sign lies outside Latin-1. PLU2 and PLU7 would fit their fields but
    // contradict their entry's type, which EncodeRecord refuses.
    casio6500test::ExpectRefusedByName({
        {functions, "Label", {{"Label", 0x10000}}},
        {functions, "Description", {{"Description", QString(QChar(0x20AC))}}},
        {logo, "Number", {{"Number", 100}}},
        {kp, "Location", {{"Location", 100}}},
        {vp, "VPNumber", {{"VPNumber", -1}}},
        {menus, "MenuType4", {{"MenuType4", 3}, {"PLU4", 1}}},
        {menus, "PLU2", {{"MenuType2", 0}, {"PLU2", 5}}},
        {menus, "PLU7", {{"MenuType7", 2}, {"PLU7", 0}}},
        {menus, "PLU15", {{"MenuType15", 2}, {"PLU15", 1e12}}},
        {tares, "Tare", {{"Tare", 100.0}}},
        {tares, "TareNumber", {{"TareNumber", 100}}},
    });
}

}  // namespace casio6500textfilestest
