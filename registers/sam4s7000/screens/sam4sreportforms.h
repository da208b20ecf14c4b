#pragma once
// The Sam4s 7000 reports' own print and graph windows, where the plain ones would not do.
// Their templates keep the component names the handlers reach:
//
//   Custom        ppDetailBand1 with txtNumber, txtDescriptor, txtAmount, txtQuantity and the
//                 rule TheLine: a separator row (Line) prints as the rule alone
//   Group         ppVariable1 (amount) and ppVariable2 (quantity) in the summary: they add
//                 only the groups that add to the total (AddToTotal), so a group kept out
//                 of the total is listed but not summed
//   Time Keeping  under each clerk its jobs (JobInfo as "DBPipeline2") and, for a poll of the
//                 first area (X1/Z1) only, its time entries (EntryInfo as "DBPipeline3"),
//                 both linked on PollId;Clerk; with Zero Skip an entry that is "00:00" in and
//                 out is left out. ppDBText20, an entry's job number: blank above job 6 (a
//                 break entry's number carries its flag); txtEntryEntryBreak prints "Yes" for
//                 a break
//   PLU           txtPluPrice, a consolidated row's price from the PLU file linked in
//                 ("DBPipeline2"): the price of the row's own level (Price1 .. Price4)
//   Daily graph   "Daily Net Sales": a bar of its own colour a day, as high as its amount;
//                 the legend, on the right, gives each day its amount
//   Time period graph   "Time Period Sales": a pie of the periods' amounts by description,
//                 the small ones together as "Other"; periods without an amount are left out;
//                 beside it an inactive bar series, a bar a period (TimePeriod) in its own colour
#include "shell/report/tfrmbasegraph.h"
#include "shell/report/tfrmreportform.h"

class TfrmEcrRptSam4s7000Custom : public TfrmReportForm {
    Q_OBJECT
public:
    explicit TfrmEcrRptSam4s7000Custom(QObject* owner = nullptr);
};

class TfrmEcrRptSam4s7000Group : public TfrmReportForm {
    Q_OBJECT
public:
    explicit TfrmEcrRptSam4s7000Group(QObject* owner = nullptr);
};

class TfrmEcrRptSam4s7000PLU : public TfrmReportForm {
    Q_OBJECT
public:
    explicit TfrmEcrRptSam4s7000PLU(QObject* owner = nullptr);
};

class TfrmEcrRptSam4s7000TimeKeeping : public TfrmReportForm {
    Q_OBJECT
public:
    static constexpr int kLastJob = 6;
    explicit TfrmEcrRptSam4s7000TimeKeeping(QObject* owner = nullptr);
    ~TfrmEcrRptSam4s7000TimeKeeping() override;
    // The text an entry's job number prints as.
    static QString JobNumberText(const QString& text);
    // A job's hours as "h:mm": regular hours are kept in hours and hundredths (8.5), overtime
    // in hours and minutes written as one number (1.30); both print in the one unit their
    // titles say.
    static QString RegularHoursText(double hours);
    static QString OvertimeHoursText(double hoursAndMinutes);

protected:
    void bindLookup(const PollPrint& job) override;

private:
    std::unique_ptr<platform::Table> m_entries;
    std::unique_ptr<ReportDataSource> m_entrySource;
    AbsentDataSource m_noEntries;
};

class TfrmEcrRptSam4s7000DailyGraph : public TfrmBaseGraph {
    Q_OBJECT
public:
    explicit TfrmEcrRptSam4s7000DailyGraph(QWidget* parent = nullptr);
};

class TfrmEcrRptSam4s7000TimePeriodGraph : public TfrmBaseGraph {
    Q_OBJECT
public:
    explicit TfrmEcrRptSam4s7000TimePeriodGraph(QWidget* parent = nullptr);
};

// The windows by the report classes that open them (the time period graph for the time
// period report and its six variants).
void RegisterSam4s7000ReportWindows();
