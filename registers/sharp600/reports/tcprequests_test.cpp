// The read and RJE requests of the Sharp 600's reports over TCP/IP, field for field as the
// register gets them.
#include "protocols/sharp/sharprequests.h"
#include "protocols/sharp/sharptcpframe.h"
#include "registers/sharp600/reports/daily.h"
#include "registers/sharp600/reports/dept.h"
#include "registers/sharp600/reports/server.h"

#include <gtest/gtest.h>

namespace {

QByteArray body(const sharp::Request& r)
{
    return sharp::tcp::commandFrame(0, 0, r).mid(6).chopped(1);
}

const sharp::RequestLine kAlone{.model = 2, .inLine = false, .registerIsZero = false, .selection = 0, .satellites = {}};

TEST(Sharp600TcpRequests, ReadsOfAStandAloneRegister)
{
    tEcrRptSharp600Dept dept;
    EXPECT_EQ(body(sharp::tcpReportRequest(dept, kAlone)), "/20-00/01///11000000000000000000/");
    dept.SetOption(ReportOption::AreaToPoll, 1);
    dept.SetOption(ReportOption::RetrievalType, 1);
    EXPECT_EQ(body(sharp::tcpReportRequest(dept, kAlone)), "/20-02/01///10800000000000000000/00800000000000000000/");

    // Daily Net: its own 12-character parameter padded, its file by the master's flag
    tEcrRptSharp600Daily daily;
    EXPECT_EQ(body(sharp::tcpReportRequest(daily, kAlone)), "/20-00/79///00100000000000000000/");
    daily.SetConsolidateFlag(1, 1);
    EXPECT_EQ(body(sharp::tcpReportRequest(daily, kAlone)), "/20-00/71///01000000000000000000/");
}

// "Server" is read from the register alone: no "1010" after a consolidation, and its RJE goes
// in mode 1, naming no satellites.
TEST(Sharp600TcpRequests, ServerIsReadAloneAndResetWithoutSatellites)
{
    const sharp::RequestLine inLine{.model = 2, .inLine = true, .registerIsZero = false, .selection = 1 << 3,
                                    .satellites = "000012"};
    tEcrRptSharp600Server server;
    server.SetConsolidateFlag(3, 1);
    server.SetOption(ReportOption::Mode, 1);
    EXPECT_EQ(sharp::tcpTerminalSet(server, inLine.selection), 0);
    EXPECT_EQ(body(sharp::tcpReportRequest(server, inLine)), "/20-00/52///11000000000000000000/");
    EXPECT_EQ(body(sharp::tcpReportRjeRequest(server, inLine)), "/32-01/1140////07/");

    tEcrRptSharp600Hourly hourly;
    hourly.SetConsolidateFlag(3, 1);
    EXPECT_EQ(body(sharp::tcpReportRequest(hourly, inLine)), "/20-00/61///10100000000000000000/");
    EXPECT_EQ(body(sharp::tcpReportRjeRequest(hourly, inLine)), "/32-00/1160///000012/07/");
}

// A register tells a read from a save by F4: a read's parameter holds only 0, 1 and 8, a
// save's field mask is empty (the Department, file 01 both ways) or holds another character.
TEST(Sharp600TcpRequests, AReadIsToldFromASaveByItsParameter)
{
    tEcrRptSharp600Dept dept;
    for (int area : {0, 1})
        for (int retrieval : {0, 1}) {
            dept.SetOption(ReportOption::AreaToPoll, area);
            dept.SetOption(ReportOption::RetrievalType, retrieval);
            EXPECT_TRUE(sharp::isTcpReportParameter(sharp::tcpReportRequest(dept, kAlone).fields.value(3)));
        }
    EXPECT_FALSE(sharp::isTcpReportParameter(""));
    EXPECT_FALSE(sharp::isTcpReportParameter("F4000800100000000000"));
}

}  // namespace
