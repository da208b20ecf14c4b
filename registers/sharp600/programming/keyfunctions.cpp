/*
 * Expands a compact table of runs into one flat list of key functions and looks codes up in it.
 * build() walks kRuns in order, gives each function its codes and has named() put the number into
 * its names; table() runs this on first use and keeps the result. KeyFunctions() exposes that
 * list, and the two lookups search the same list by one code column each, so the span and the
 * pointers they hand out refer to shared data that is not rebuilt.
 */
#include "registers/sharp600/programming/keyfunctions.h"

#include <vector>

namespace sharp600 {
namespace {

// Runs of functions whose codes and the numbers in their names count up together; a name
// holds "%1" where the number goes, and an auto-key name of nullptr is the designer's.
struct Run {
    // One run becomes this many entries. {8, 0x2302, "AUTO %1", "AUTO  %1", 2} gives the codes
    // 2302 to 2309 with the numbers 2 to 9; a second run goes on at 230A with 10, because its
    // auto-key names have one blank before the number instead of two.
    int count;
    // Runs stand in the order of the lists, not of the codes: 130A comes before 1300 to 1304.
    // Sorting kRuns would change the order KeyFunctions() returns.
    int code;
    const char* designer;
    const char* autoKey = nullptr;
    // Independent of the code's low byte: the digit keys start at number 0 with code 0100, and
    // "P%1" starts at number 2 with code 1401.
    int first = 1;               // the first function's number
    // The designer's name is not affected: code 4D01 is "PLU MENU1" there and "PLU MENU 01" in the
    // auto-key list.
    bool twoDigitAuto = false;   // the auto-key name's number always has two digits
};

// clang-format off
constexpr Run kRuns[] = {
    {10, 0x0100, "%1 Key", "%1 KEY", 0},
    {1, 0x010A, "00 Key", "00 KEY"},
    {1, 0x010B, "000 Key", "000 KEY"},
    {1, 0x0200, "DECIMAL POINT"},
    {1, 0x0300, "CLEAR"},
    {1, 0x0400, "@/FOR"},
    {1, 0x0500, "SUBTOTAL", "SUB TOTAL"},
    {1, 0x0700, "CURSOR UP"},
    {1, 0x0701, "CURSOR DOWN"},
    {1, 0x0702, "CURSOR LEFT"},
    {1, 0x0703, "CURSOR RIGHT"},
    {1, 0x0800, "CANCEL"},
    {1, 0x0900, "ENTER"},
    {1, 0x0A01, "CA/AT"},
    {1, 0x0B00, "PAGE UP"},
    {1, 0x0B01, "PAGE DOWN"},
    {1, 0x0C00, "BACKSPACE", "BACK SPACE"},
    {1, 0x0D00, "DELETE"},
    {1, 0x0501, "MDSE SBTL"},
    {1, 0x0502, "TRAY SBTL"},
    {1, 0x0503, "GAS ST", "GAS. SBTL"},
    {1, 0x0E00, "#"},
    {1, 0x0F00, "NO SALE"},
    {1, 0x1000, "SCALE"},
    {1, 0x1100, "PLU/UPC", "PLU/SUB"},
    {1, 0x130A, "LEVEL SHIFT", "LEVEL#"},
    {5, 0x1300, "L%1"},
    {1, 0x140A, "PRICE SHIFT", "PRICE SHIFT#"},
    {1, 0x1400, "P1", "PRICE SHIFT"},
    {5, 0x1401, "P%1", "PRICE%1 SHIFT", 2},
    {4, 0x1500, "TAX%1 SHIFT"},
    {1, 0x1504, "FS SHIFT"},
    {3, 0x6200, "GD%1SFT", "GAS.DIS.%1 SHIFT"},
    {1, 0x1600, "PRINT", "VP"},
    {1, 0x1601, "BILL"},
    {1, 0x1602, "RCPT"},
    {1, 0x2D01, "CH TIP"},
    {1, 0x2D00, "CA TIP", "CASH TIP"},
    {1, 0x2D02, "TIP PD", "TIP PAID"},
    {1, 0x1700, "VOID"},
    {1, 0x1701, "I. VOID", "PAST VOID"},
    {1, 0x1702, "ST. VOID", "ST VOID"},
    {1, 0x1800, "REFUND"},
    {1, 0x1801, "RETURN"},
    {5, 0x1A01, "%%1"},
    {5, 0x1B01, "(-)%1"},
    {3, 0x6301, "GDSC%%1", "GAS.DIS.%%1"},
    {1, 0x1C00, "TAX"},
    {1, 0x2900, "COVER CNT", "COVER COUNT"},
    {1, 0x2301, "AUTO"},
    {8, 0x2302, "AUTO %1", "AUTO  %1", 2},
    {16, 0x230A, "AUTO %1", nullptr, 10},
    {4, 0x0A02, "CASH%1", "CASH %1", 2},
    {1, 0x1D01, "CHECK", "CHECK 1"},
    {4, 0x1D02, "CHECK%1", "CHECK %1", 2},
    {9, 0x1E01, "CH%1"},
    {4, 0x1F01, "CONV%1"},
    {1, 0x2400, "PBAL", "GLU/PBLU"},
    {1, 0x2401, "N.C."},
    {1, 0x2600, "SERVICE"},
    {1, 0x2601, "FINAL"},
    {1, 0x2A00, "DEPOSIT"},
    {1, 0x2A01, "DEPOSIT RFD", "DEPOSIT RF"},
    {1, 0x2B00, "BILL TRANS", "B.T."},
    {1, 0x3F00, "FS TEND"},
    {1, 0x2101, "RA"},
    {1, 0x2102, "RA2"},
    {1, 0x2201, "PO"},
    {1, 0x2202, "PO2"},
    {1, 0x3000, "SERVER #"},
    {3, 0x3401, "EAT IN%1", "EAT IN %1"},
    {1, 0x3500, "REMOTE PTR", "RP SEND"},
    {1, 0x3600, "GRT EX", "GRATUITY EXPMP"},
    {1, 0x3700, "OPEN TARE"},
    {1, 0x4000, "BALANCE"},
    {1, 0x3A00, "REPEAT"},
    {1, 0x1200, "AMOUNT", "AMT"},
    {1, 0x3800, "DEPT #"},
    {1, 0x3E00, "INQUIRE", "INQ"},
    {1, 0x3B00, "PRICE CHANGE"},
    {1, 0x3C00, "CUSTOMER"},
    {1, 0x6400, "BIRTHDAY"},
    {1, 0x2B01, "TRANS OUT"},
    {1, 0x2B02, "TRANS IN"},
    {1, 0x4100, "TABLE #", "PERSON#"},
    {1, 0x4200, "I. PAY", "I.PAY"},
    {1, 0x4400, "MISC", "F.MENU"},
    {1, 0x6100, "CA MENU"},
    {1, 0x4500, "CHK MENU"},
    {1, 0x4600, "CH MENU"},
    {1, 0x4700, "CNV MENU", "CNV MN"},
    {1, 0x6500, "VOID MENU"},
    {1, 0x6600, "REFUND SALES", "REFUND SALE"},
    {1, 0x4800, "RECEIPT ON/OFF", "RCP.SW"},
    {1, 0x2B03, "B.S.", "BILL SEPARATE"},
    {1, 0x5000, "WASTE", "WASTE MODE"},
    {1, 0x5100, "COND. NEXT", "CONDIMENT NEXT"},
    {1, 0x5E00, "NEXT $", "NEXT$"},
    {1, 0x5400, "EDIT TIP"},
    {1, 0x5A00, "REPEAT ROUND"},
    {1, 0x5700, "GLU RECALL", "OPNE GLU"},
    {5, 0x4E01, "MSG%1", "MESSAGE %1"},
    {1, 0x4F00, "MSG MENU", "MESSAGE MENU"},
    {50, 0x4D01, "PLU MENU%1", "PLU MENU %1", 1, true},
    {4, 0x6701, "MACRO%1"},
    {1, 0x6800, "UP SIZE", "UPSIZE"},
    {10, 0x6901, "CAPTURE%1"},
    {1, 0x6B00, "FNC MENU", "FNC.MN"},   // 6A00 in the auto-key list
};
// clang-format on

QString named(const char* pattern, int number, bool twoDigits)
{
    // With the number 3, "%%1" gives "%3" and "TAX%1 SHIFT" gives "TAX3 SHIFT". A pattern without
    // a place for the number, such as "CLEAR", comes back unchanged.
    QString name = QString::fromLatin1(pattern);
    // "%%1" stands for a literal "%" before the number
    const bool percent = name.contains(QLatin1String("%%1"));
    name.replace(QLatin1String("%%1"), QLatin1String("\x01"));
    const QString digits = twoDigits ? QString::number(number).rightJustified(2, QLatin1Char('0')) : QString::number(number);
    name.replace(QLatin1String("%1"), digits);
    if (percent)
        name.replace(QLatin1Char('\x01'), QLatin1Char('%') + digits);
    return name;
}

std::vector<KeyFunction> build()
{
    std::vector<KeyFunction> list;
    // This sets the capacity only. The length of the list comes from the counts in kRuns, so
    // kKeyFunctionCount has to be changed together with them.
    list.reserve(kKeyFunctionCount);
    for (const Run& run : kRuns)
        for (int i = 0; i < run.count; ++i) {
            const int number = run.first + i;
            const QString designer = named(run.designer, number, false);
            const QString autoKey = run.autoKey ? named(run.autoKey, number, run.twoDigitAuto) : designer;
            list.push_back({run.code + i, run.code + i, designer, autoKey});
        }
    // The entry is picked by its position, so the "FNC MENU" run has to stay the last one in
    // kRuns; a run added behind it would receive this code instead.
    list.back().autoKeyCode = 0x6A00;
    return list;
}

const std::vector<KeyFunction>& table()
{
    // A local static is built once, on the first call, even if several threads arrive together.
    // The vector is not changed afterwards, which keeps pointers to its elements valid.
    static const std::vector<KeyFunction> functions = build();
    return functions;
}

} // namespace

std::span<const KeyFunction> KeyFunctions()
{
    return table();
}

const KeyFunction* DesignerFunction(int code)
{
    // 6B00 is found here but not by AutoKeyFunction, and 6A00 the other way round. Direct keys and
    // FFFF are not in the table, so they give nullptr too.
    for (const KeyFunction& f : table())
        if (f.designerCode == code)
            return &f;
    return nullptr;
}

const KeyFunction* AutoKeyFunction(int code)
{
    for (const KeyFunction& f : table())
        if (f.autoKeyCode == code)
            return &f;
    return nullptr;
}

} // namespace sharp600
