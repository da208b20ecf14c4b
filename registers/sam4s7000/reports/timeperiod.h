#pragma once
// "Time Period" (report file 191) and its seven variants, each of its own file and table:
// "Time Period Drive Thru" (199), "Eat In" (197), "Take Out" (198), "Track 1" to "Track 4"
// (200 to 203). A record is one period of one counter (the items sold, as read) and one
// total (in hundredths); period = place in the block + 1, described "<Start>-<End>" from the
// "Time Period" file ("Undefined" without its row). The last record of every data block is
// not stored. Rows are posted without the ".err" file: a refused one (a period repeated when
// a reading spans two blocks) fails the poll with nothing kept.
#include "registers/sam4s7000/reports/prglookup.h"
#include "registers/sam4s7000/reports/tecrrptsam4s7000.h"

class tEcrRptSam4s7000TimePeriod : public tEcrRptSam4s7000 {
public:
    const ReportSpec* Spec() const override;
    void OpenLookupTables() override;
    void ProcessBlock(platform::Table& table, const QByteArray& block) override;
    void ParseRecord(platform::Table& table, const QByteArray& data, int index, int& offset) override;

private:
    Sam4sPrgLookup m_periods{"Time Period", "tEcrPrgSam4s7000TP", {QStringLiteral("Start"), QStringLiteral("End")}};
};

#define NORVA_SAM4S_TIME_PERIOD_VARIANT(Suffix)                        \
    class tEcrRptSam4s7000TimePeriod##Suffix : public tEcrRptSam4s7000TimePeriod { \
    public:                                                            \
        const ReportSpec* Spec() const override;                       \
    };
NORVA_SAM4S_TIME_PERIOD_VARIANT(DT)
NORVA_SAM4S_TIME_PERIOD_VARIANT(EatIn)
NORVA_SAM4S_TIME_PERIOD_VARIANT(TakeOut)
NORVA_SAM4S_TIME_PERIOD_VARIANT(Track1)
NORVA_SAM4S_TIME_PERIOD_VARIANT(Track2)
NORVA_SAM4S_TIME_PERIOD_VARIANT(Track3)
NORVA_SAM4S_TIME_PERIOD_VARIANT(Track4)
#undef NORVA_SAM4S_TIME_PERIOD_VARIANT
