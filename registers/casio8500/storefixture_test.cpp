// The simulator's Casio 8500 store, as a register would answer its saves, through every
// file class: received, and (where the file sends) sent and received again unchanged.
#include "registers/casio8500/programming/dept.h"
#include "registers/casio8500/programming/generalprogram.h"
#include "registers/casio8500/programming/namelists.h"
#include "registers/casio8500/programming/plu.h"
#include "registers/casio8500/programming/pulldown.h"
#include "registers/casio8500/programming/taxtable.h"
#include "registers/casio8500/programming/timekeeping.h"
#include "registers/casio8500/testing/casio8500files.h"

using namespace casio8500test;

// Adds nothing to EcrTestBed; it only gives this test a suite name of its own.
class Casio8500StoreFixture : public EcrTestBed {};

// Each file class is checked in two passes. The stored blocks are first received and compared with
// hand-written rows. Then, for a class that can send, the same blocks go into a table, the table
// is sent, and what was sent is received once more and must give the same rows.
TEST_F(Casio8500StoreFixture, EveryFileComesInAndGoesBackAsItCame)
{
    // Looked up below by a class's file code text; each entry holds the blocks of one file, ready
    // to be received.
    const auto files = ReadStoreFixture();
    tEcrPrgCasio8500Dept dept;
    tEcrPrgCasio8500GeneralProgram general;
    tEcrPrgCasio8500FixedTotalizer totalizer;
    tEcrPrgCasio8500Group group;
    tEcrPrgCasio8500OrderChar orderChar;
    tEcrPrgCasio8500ArrangeTable1 arrange;
    tEcrPrgCasio8500ArrangeTable2 arrange2;
    tEcrPrgCasio8500ArrangeTable3 arrange3;
    tEcrPrgCasio8500ArrangeTable4 arrange4;
    tEcrPrgCasio8500ArrangeTable5 arrange5;
    tEcrPrgCasio8500Plu plu;
    tEcrPrgCasio8500SubDept subDept;
    tEcrPrgCasio8500Employee employee;
    tEcrPrgCasio8500JobCode jobCode;
    tEcrPrgCasio8500Schedule schedule;
    tEcrPrgCasio8500TaxTable tax;
    tEcrPrgCasio8500PulldownGroup pulldown;
    // The pointer owns nothing: it refers to the file objects above, which live until the test
    // ends. The values of a row stand in the order of the column names, so a column added or moved
    // in one list must be added or moved in all rows too.
    struct Case { tEcrPrgCasio8500* prg; QStringList columns; Rows firstRows; };
    // Texts are expected with their padding: "DEPT 1" fills 16 characters with ten trailing
    // spaces, and a PLU's "TEA" fills 24 with twenty-one. An empty QVariant, as in shift 2 of the
    // schedule, stands for a field that comes in without a value, which is not the same as a time
    // of 0:00.
    const Case cases[] = {
        {&dept, {"DeptNumber", "Description", "Price1", "TaxStatus", "Group1"},
         {{1, "DEPT 1          ", 1.5, 3, 7}, {2, "PIZZA           ", 12.34, 12, 3}, {3, "SODA            ", 1.25, 1, 2}}},
        {&general, {"MachineNumber", "TaxSystem", "PMFollowsTax"}, {{1, 2, true}}},
        {&totalizer, {"RecNumber", "Description"}, {{1, "GROSS           "}, {2, "NET             "}}},
        {&group, {"GroupNumber", "Description"}, {{1, "FOOD            "}, {2, "DRINK           "}}},
        {&orderChar, {"RecNumber", "OrderChar"}, {{1, "NO ONION        "}, {2, "EXTRA HOT       "}}},
        {&arrange, {"Number", "StringLst"}, {{1, QString("COFFEE").leftJustified(24)}, {2, QString("TEA").leftJustified(24)}}},
        {&arrange2, {"Number", "StringLst"}, {{1, QString("MILK").leftJustified(24)}}},
        {&arrange3, {"Number", "StringLst"}, {{1, QString("JUICE").leftJustified(24)}, {2, QString("WATER").leftJustified(24)}}},
        {&arrange4, {"Number", "StringLst"}, {{1, QString("SOUP").leftJustified(24)}}},
        {&arrange5, {"Number", "StringLst"}, {{1, QString("CAKE").leftJustified(24)}, {2, QString("PIE").leftJustified(24)}}},
        {&plu, {"PLUCode", "Description", "Price1", "DeptNumber", "Group1", "SubDept", "TaxStatus", "ReceiptType"},
         {{1, QString("COFFEE").leftJustified(24), 1234.56, 3, 45, 12, 2, 3},
          {2, QString("TEA").leftJustified(24), 1.25, 3, 1, 0, 2, 0},
          {3, QString("SANDWICH").leftJustified(24), 4.5, 1, 2, 0, 3, 3}}},
        {&subDept, {"SubDeptNumber", "Description", "DeptNumber", "Group1", "Price1", "TaxStatus", "Hash", "ListLink4"},
         {{1, "BREAD           ", 1234, 99, 9999.99, 12, true, 300}, {2, "ROLLS           ", 1, 2, 0.75, 1, false, 0}}},
        {&employee, {"RecNumber", "EmployeeNumber", "Name", "EmployeeID", "MinorEmp", "IgnoreSchedule", "SpecifyJob",
                     "UseJCWindow", "Job1", "Job2", "ClerkNumber", "Work1"},
         {{1, 1, QString("ANNA").leftJustified(16), 1234567890, 1, 2, 10, 0, 1, 2, 1, 0},
          {2, 2, QString("BEN").leftJustified(16), 0, 0, 0, 0, 40, 3, 0, 2, 40}}},
        {&jobCode, {"RecNumber", "Description", "PayRate", "OvertimeRatio", "TipDeclare"},
         {{1, QString("COOK").leftJustified(16), 7.25, 1.5, true}, {2, QString("SERVER").leftJustified(16), 5.0, 2.0, false}}},
        {&schedule, {"RecNumber", "WeekDay", "Shift", "JobCode", "StartTime", "EndTime", "BreakTime", "GraceAfterSt",
                     "GraceAfterEnd"},
         {{1, 1, 1, 5, QTime(8, 30), QTime(17, 0), QTime(0, 30), 5, 0},
          {1, 1, 2, 0, QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
          {1, 1, 3, 12, QTime(12, 15), QTime(23, 59), QTime(0, 15), 2, 4}}},
        {&tax, {"Number", "Rate", "MaxTableAmount", "Rounding", "Type", "Singapore", "SumCyclic", "ActualValues4",
                "ActualValues5"},
         {{1, 8.25, 0, 1, 1, false, 0, 0, 0}, {2, 5.0, 0, 25, 2, true, 0, 0, 0}, {3, 0, 1.0, 3, 1, false, 100, 25, 0},
          {4, 0, 0, 0, 0, false, 0, 0, 0}, {5, 0, 0, 0, 0, false, 0, 0, 0}}},
        {&pulldown, {"PdNumber", "Description", "MinStayDown", "MaxStayDown"},
         {{1, "DRINKS          ", 2, 5}, {2, "HOT             ", 1, 3}}},
    };
    // Catches a file added to the store without a case here. The opposite, a case without a stored
    // file, is caught inside the loop.
    EXPECT_EQ(files.size(), std::size(cases));
    for (const Case& c : cases) {
        // The same checks run for all classes, so a failure message needs the class name to show
        // which one broke.
        SCOPED_TRACE(c.prg->ClassName().toStdString());
        // Must come before the at() calls, which need the code to be there. Being an ASSERT, it
        // ends the whole test, so the cases after a missing file are not run.
        ASSERT_TRUE(files.count(c.prg->GetFileCodeText()));
        const Rows received = receiveBlocks(*c.prg, dataFolder(), c.columns, files.at(c.prg->GetFileCodeText()));
        EXPECT_EQ(received, c.firstRows);
        // A class without the send capability is finished after the first pass.
        if (!(c.prg->GetCapabilities() & kCapSend))
            continue;
        // A new table for each case, so no rows of an earlier file can be sent along with this
        // one.
        auto table = FilePrgTable(*c.prg, dataFolder(), {}, {});
        ReceiveInto(*c.prg, *table, dataFolder() + "/store.wrk", files.at(c.prg->GetFileCodeText()));
        QList<QByteArray> sent = SendTable(*c.prg, *table, dataFolder() + "/store.wrk");
        // Guards the access to sent[0] on the next line.
        ASSERT_FALSE(sent.isEmpty());
        // Only the first sent block carries a lead, 18 bytes plus the file descriptor, that the
        // stored blocks lack; it is cut off so that both have the same form. With a descriptor of
        // 10 bytes, for example, the block is kept from byte 28 on.
        sent[0] = sent[0].mid(18 + c.prg->GetFileDescriptor().size());
        // Compared with the rows of the first pass rather than the written ones, so this check
        // speaks for the round trip alone even when the first comparison has failed.
        EXPECT_EQ(receiveBlocks(*c.prg, dataFolder(), c.columns, sent), received);
    }
}
