// The Sam4s 7000 option and one-record files against the simulated register over a
// pseudo-terminal: the register's record (written by hand in the simulator's fixture) is
// saved, and sent back the register's copy is what it held.
#include "registers/sam4s7000/programming/descriptorfiles.h"
#include "registers/sam4s7000/programming/printoption.h"
#include "registers/sam4s7000/programming/registeroptions.h"
#include "registers/sam4s7000/programming/sequencefiles.h"
#include "registers/sam4s7000/programming/timedactivation.h"

#include "registers/sam4s7000/testing/sam4ssimbed.h"

namespace sam4soptionfilesessiontest {

// Each test names a program class, its file number on the register and the columns to compare; the
// shared helper saves the register's records, sends them back and returns the saved rows. The
// expected rows are literal values, so a field that is misread but written back the same way still
// fails. Many of these files hold one record, expected as number 1, while others give a row for
// each place in a list.
class Sam4sOptionFileSessionTest : public Sam4sSimBed {};

}  // namespace sam4soptionfilesessiontest

using namespace sam4soptionfilesessiontest;

TEST_F(Sam4sOptionFileSessionTest, ThePrintOptionsAreSavedAndSentBackAsTheRegisterHeldThem)
{
    // Three different symbols and a mix of flags and small numbers are used, so that two columns
    // read in each other's place give a wrong row.
    EXPECT_EQ(savedAndSentBack<tEcrPrgSam4s7000PrintOption>(
                  11, {"Number", "Employee", "SlipPrinter", "DateFormat", "Auto", "BoldTotal", "Feed", "HomeSym",
                       "CurrSymbol1", "CurrSymbol2", "AfterPreamble", "MultiRcpts", "LantranRcpt", "PreLogoOnRcpt"}),
              (Rows{{1, true, true, 2, true, true, 3, "$", "E", "@", 2, true, 1, 1}}));
}

TEST_F(Sam4sOptionFileSessionTest, TheRegisterOptionsAreSavedAndSentBackAsTheRegisterHeldThem)
{
    // Net is the one false among true flags, which shows whether each flag is read from its own
    // place.
    EXPECT_EQ(savedAndSentBack<tEcrPrgSam4s7000ReportOption>(13, {"Number", "Items", "OpenChk", "Gross", "Net",
                                                                  "VoidMode", "ZDisplay"}),
              (Rows{{1, true, true, true, false, true, true}}));
}

TEST_F(Sam4sOptionFileSessionTest, TheReportPrintOptionsAreSavedNumberedOneAndSentBack)
{
    EXPECT_EQ(savedAndSentBack<tEcrPrgSam4s7000ReportPrintOption>(12, {"Number", "Financial", "PLU", "Employee",
                                                                       "Promo", "GrandTtl"}),
              (Rows{{1, true, true, false, true, false}}));
}

TEST_F(Sam4sOptionFileSessionTest, TheTimeKeepingOptionsAreSavedAndSentBack)
{
    // The tip has to keep its fraction: as a whole number, 12.5 would become 12.
    EXPECT_EQ(savedAndSentBack<tEcrPrgSam4s7000TKOption>(14, {"Number", "Out", "OverTime", "Hours", "Tip", "OTFactor"}),
              (Rows{{1, true, true, 40, 12.5, 2.0}}));
}

TEST_F(Sam4sOptionFileSessionTest, TheTrackingOptionsAreSavedAndSentBack)
{
    // The first and fourth of the numbered checks are compared with different values, so a wrong
    // step from one to the next is noticed. A limit of 0 is kept as it is.
    EXPECT_EQ(savedAndSentBack<tEcrPrgSam4s7000TrackingFileOption>(
                  8, {"Number", "GuestChk", "Recall", "Warn", "ResetChk1", "ResetChk2", "StartChk1", "Limit1",
                      "StartChk4", "Limit4"}),
              (Rows{{1, true, true, true, 2, 1, 1001, 9999, 1, 0}}));
}

TEST_F(Sam4sOptionFileSessionTest, TheTrainingOptionsAreSavedAndSentBack)
{
    EXPECT_EQ(savedAndSentBack<tEcrPrgSam4s7000TrainingOptions>(6, {"Number", "Receipt", "Training", "Password",
                                                                    "FileNum"}),
              (Rows{{1, true, true, 1234, 5}}));
}

TEST_F(Sam4sOptionFileSessionTest, TheValidationOptionsAreSavedAndSentBack)
{
    EXPECT_EQ(savedAndSentBack<tEcrPrgSam4s7000ValidOptions>(10, {"Number", "MultiValid", "Message", "Port",
                                                                  "RunningTtl"}),
              (Rows{{1, true, true, 2, true}}));
}

TEST_F(Sam4sOptionFileSessionTest, TheSystemDescriptorsAreSavedByPlaceAndSentBack)
{
    const Rows rows = savedAndSentBack<tEcrPrgSam4s7000SysDescription>(19, {"Number", "Description"});
    // The indexes below reach 52, so a shorter table must stop the test here.
    ASSERT_EQ(rows.size(), 53);
    // The number is the descriptor's place in the file, so index n always holds number n + 1.
    EXPECT_EQ(rows[0], (QVariantList{1, "SUN"}));
    EXPECT_EQ(rows[2], (QVariantList{3, "HELLO~"}));
    EXPECT_EQ(rows[51], (QVariantList{52, " "}));
    // The control codes must be stored unstripped. The space before ENT also ends the last escape;
    // without it, the E would be taken as another hex digit and change the character.
    EXPECT_EQ(rows[52], (QVariantList{53, QStringLiteral("\x18\x19\x1B\x18 ENT")}));
}

TEST_F(Sam4sOptionFileSessionTest, TheValidationMessageIsSavedAndSentBack)
{
    // An unused line is stored as one space and not as an empty string.
    EXPECT_EQ(savedAndSentBack<tEcrPrgSam4s7000ValidationMsg>(24, {"Number", "Justification", "Line1", "Line2",
                                                                   "Line3"}),
              (Rows{{1, 1, "THANK YOU", "PAID", " "}}));
}

TEST_F(Sam4sOptionFileSessionTest, TheStringReportsAreSavedAndSentBack)
{
    // The second entry has mode 0 but report number 5: a zero mode must not clear the number
    // beside it, nor end the list before the third entry.
    EXPECT_EQ(savedAndSentBack<tEcrPrgSam4s7000StringReport>(28, {"Number", "Description", "Mode01", "RptType01",
                                                                  "RptNum01", "Mode02", "RptNum02", "Mode03",
                                                                  "RptNum03", "Mode24"}),
              (Rows{{1, "END OF DAY", 1, 1, 1, 0, 5, 2, 12, 0}}));
}

TEST_F(Sam4sOptionFileSessionTest, TheSuperMacroIsSavedAndSentBack)
{
    // The order of the keys is what the macro means, so each number must stay with its own key
    // code.
    EXPECT_EQ(savedAndSentBack<tEcrPrgSam4s7000SuperMacro>(62, {"Number", "KeyCode"}),
              (Rows{{1, 31}, {2, 51}, {3, 9999}}));
}

TEST_F(Sam4sOptionFileSessionTest, TheTimedActivationsAreSavedAndSentBack)
{
    const QStringList days{"Number", "Time", "Enable", "Sun", "Mon", "Fri", "Sat"};
    // The second row is disabled, with its days still set and its time at midnight. It has to be
    // kept whole, not dropped or cleared.
    EXPECT_EQ(savedAndSentBack<tEcrPrgSam4s7000TAKeyboardLevel>(37, days),
              (Rows{{1, QTime(6, 30), true, false, true, true, false}, {2, QTime(0, 0), false, true, true, true, true}}));
}

TEST_F(Sam4sOptionFileSessionTest, TheTimedPriceLevelsAreSavedAndSentBack)
{
    // Friday and Saturday differ, so a day flag shifted by one place would be seen.
    EXPECT_EQ(savedAndSentBack<tEcrPrgSam4s7000TAPriceLevel>(38, {"Number", "Time", "Enable", "Fri", "Sat"}),
              (Rows{{1, QTime(17, 0), true, false, true}}));
}

TEST_F(Sam4sOptionFileSessionTest, TheTimedMacrosAreSavedAndSentBack)
{
    // This file adds a repeat interval to the time and the days, and 30 must not be mixed up with
    // the minutes of 9:15.
    EXPECT_EQ(savedAndSentBack<tEcrPrgSam4s7000TAMacro>(39, {"Number", "Time", "RepeatEvery", "Sun", "Enable"}),
              (Rows{{1, QTime(9, 15), 30, true, true}}));
}

TEST_F(Sam4sOptionFileSessionTest, TheTimedStringReportsAreSavedAndSentBack)
{
    // A repeat of 0 is a valid value here and comes back next to an enabled row.
    EXPECT_EQ(savedAndSentBack<tEcrPrgSam4s7000TAStringReport>(40, {"Number", "IRC", "Time", "RepeatEvery", "Sat",
                                                                    "Register", "Enable"}),
              (Rows{{1, true, QTime(23, 30), 0, true, 5, true}}));
}
