#pragma once
// A sandbox for the poll browser's tests: the register framework's sandbox (machines REG1..
// REG3 of the test family), the report windows installed, the test family's templates in
// "Templates", prints going to a PDF file, and helpers that store polls directly.
#include "engine/folders.h"
#include "engine/machine.h"
#include "engine/pollcontext.h"
#include "engine/tableschema.h"
#include "engine/testing/ecrtestbed.h"
#include "engine/testing/testrpt.h"
#include "shell/polls/consolidation.h"
#include "shell/report/defaulttemplates.h"
#include "shell/report/pollreportwindows.h"
#include "shell/report/report.h"
#include "shell/report/templatecatalog.h"
#include "shell/report/templatefile.h"

#include <QDir>
#include <QPrinter>
#include <QProcess>

namespace pollstest {

struct Row {
    int code;
    QVariant amount;
};

struct PollSpec {
    QString machineId = QStringLiteral("REG1");
    int machineNumber = 1;
    int storeNumber = 1;
    QDateTime pollDate = QDateTime(QDate(2026, 12, 1), QTime(10, 0));
    QString pollType = QStringLiteral("Z");
    int area = 1;
    QVariant info3 = {};
    QList<Row> rows = {};
};

inline QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The line of a printed report's `text` holding `label`, its runs of blanks made one; empty
// when no line holds it.
inline QString lineOf(const QString& text, const QString& label)
{
    for (const QString& line : text.split('\n'))
        if (line.contains(label))
            return line.simplified();
    return {};
}

// The machine range consolidateAll sums over.
inline constexpr int kAllMachinesFirst = 0, kAllMachinesLast = 9999;

// What is wrong with the header of a consolidated print `text` (of consolidateAll) of `polls`
// polls of the machines `machines` ("1, 2"), whose report's column titles make the line
// `columns` (runs of blanks made one); nothing when it says what it sums: "Consolidated" in
// its title, the first and last poll date, the machine range with the machines summed, the
// polls, the stores, type and area, no Z counter.
inline QStringList consolidatedHeaderFaults(const QString& text, const QString& machines, int polls, const QString& columns)
{
    QStringList faults;
    const auto expect = [&](bool ok, const QString& what) {
        if (!ok)
            faults << what;
    };
    expect(text.contains(QStringLiteral("Consolidated ")), QStringLiteral("no \"Consolidated\" title"));
    const QString dates = lineOf(text, QStringLiteral("From:"));
    expect(dates.startsWith(QStringLiteral("From: ")) && dates.contains(QStringLiteral(" To: ")),
           QStringLiteral("dates: ") + dates);
    expect(lineOf(text, QStringLiteral("Machines:"))
               == QStringLiteral("Machines: %1 to %2 (%3) Polls: %4").arg(kAllMachinesFirst).arg(kAllMachinesLast).arg(machines).arg(polls),
           QStringLiteral("machines: ") + lineOf(text, QStringLiteral("Machines:")));
    expect(lineOf(text, QStringLiteral("From Store:")).contains(QStringLiteral(" To Store: ")),
           QStringLiteral("stores: ") + lineOf(text, QStringLiteral("From Store:")));
    expect(lineOf(text, QStringLiteral("Poll Type:")).contains(QStringLiteral(" Area: ")),
           QStringLiteral("type and area: ") + lineOf(text, QStringLiteral("Poll Type:")));
    expect(!text.contains(QStringLiteral("Z Counter")), QStringLiteral("a Z counter"));
    bool titled = false;
    for (const QString& line : text.split(QLatin1Char('\n')))
        titled = titled || line.simplified().contains(columns);
    expect(titled, QStringLiteral("no line of the column titles ") + columns);
    return faults;
}

// Every stored poll of `rpt`'s class consolidated from machine `machineId`, as the poll
// browser does over all dates, machines and stores: their ids and the consolidated poll's
// (0 when there is none).
inline std::pair<QList<int>, int> consolidateAll(const QString& reportFolder, const tEcrRpt& rpt, const QString& machineId)
{
    consolidation::Options options;
    options.start = QDateTime(QDate(2000, 1, 1), QTime(0, 0));
    options.end = QDateTime::currentDateTime().addDays(1);
    options.firstMachine = kAllMachinesFirst;
    options.lastMachine = kAllMachinesLast;
    options.lastStore = 9999;
    options.pollType = QStringLiteral("ALL");
    const QList<int> ids = consolidation::selectPolls(reportFolder, rpt.ClassName(), options);
    return {ids, ids.isEmpty() ? 0 : consolidation::writeConsolidatedPoll(reportFolder, rpt, machineId, options, ids)};
}

// `rpt`'s print of `poll` to the PDF file `pdf` through the templates in the program
// folder, as its text.
inline QString printToPdf(tEcrRpt& rpt, const PollContext& poll, const QString& pdf)
{
    Report::setPrinterSetup([pdf](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
    });
    PollReportWindows windows;
    reportWindowsSlot().install(&windows);
    rpt.PrintReport(1, poll);
    reportWindowsSlot().install(nullptr);
    Report::setPrinterSetup({});
    return pdfText(pdf);
}

// `rpt`'s print of `poll` through the templates `registerTemplates` enters, written to the
// program folder's "Templates" as the program ships them, to a PDF there, as its text.
inline QString printThroughShippedTemplates(tEcrRpt& rpt, const PollContext& poll,
                                            void (*registerTemplates)(TemplateCatalog&))
{
    TemplateCatalog catalog;
    registerTemplates(catalog);
    catalog.writeAll(exeFolder() + "/Templates");
    return printToPdf(rpt, poll, exeFolder() + "/out.pdf");
}

class PollsTestBed : public EcrTestBed {
protected:
    void SetUp() override
    {
        EcrTestBed::SetUp();
        QDir().mkpath(reportFolder());
        QDir().mkpath(home.filePath("Templates"));
        ASSERT_TRUE(CreateOrRestructureTable(reportFolder(), tEcrAllPolls::FieldDefs(), tEcrAllPolls::IndexDefs(),
                                             "AllPolls"));
        tEcrRptTestSales sales;
        ASSERT_TRUE(CreateOrRestructureTable(reportFolder(), sales.GetFieldDefs(), sales.GetIndexDefs(),
                                             sales.GetTableName()));
        const QList<DefaultTemplates::Column> columns{{"Code", "Code", 30},
                                                      {"Amount", "Amount", 30, "", TextAlign::Right, true}};
        TemplateFile::save(home.filePath("Templates/TestSales.rtm"), DefaultTemplates::pollReport("Sales", columns));
        TemplateFile::save(home.filePath("Templates/ConsTestSales.rtm"),
                           DefaultTemplates::pollReport("Sales", columns, true));
        pdf = home.filePath("out.pdf");
        Report::setPrinterSetup([this](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
        });
        reportWindowsSlot().install(&windows);
    }

    void TearDown() override
    {
        reportWindowsSlot().install(nullptr);
        Report::setPrinterSetup({});
        EcrTestBed::TearDown();
    }

    // Stores a poll of the test family's "Sales" report; its PollId.
    int addPoll(const PollSpec& s, const QString& reportClass = QStringLiteral("tEcrRptTestSales"),
                const QString& reportName = QStringLiteral("Sales"))
    {
        platform::Table polls(reportFolder(), "AllPolls");
        polls.open();
        polls.append();
        polls.setValue("EcrRptClass", reportClass);
        polls.setValue("ReportName", reportName);
        polls.setValue("MachineId", s.machineId);
        polls.setValue("MachineNumber", s.machineNumber);
        polls.setValue("StoreNumber", s.storeNumber);
        polls.setValue("PollDate", s.pollDate);
        polls.setValue("EcrDate", s.pollDate);
        polls.setValue("PollType", s.pollType);
        polls.setValue("PollArea", s.area);
        polls.setValue("Info3", s.info3);
        polls.post();
        const int id = polls.value("PollId").toInt();
        if (!s.rows.isEmpty()) {
            platform::Table rows(reportFolder(), reportClass);
            rows.open();
            for (const Row& r : s.rows) {
                rows.append();
                rows.setValue("PollId", id);
                rows.setValue("Code", r.code);
                rows.setValue("Amount", r.amount);
                rows.post();
            }
        }
        return id;
    }

    // Stores a poll of `rpt` in the report's own table (made as the report declares it),
    // holding `rows` (values in the order of `columns`); its PollId.
    int storeRows(const tEcrRpt& rpt, const QStringList& columns, const QList<QVariantList>& rows,
                  const PollSpec& spec = {})
    {
        EXPECT_TRUE(CreateOrRestructureTable(reportFolder(), rpt.GetFieldDefs(), rpt.GetIndexDefs(), rpt.GetTableName()));
        const int id = addPoll(spec, rpt.ClassName(), rpt.GetReportName());
        platform::Table table(reportFolder(), rpt.GetTableName());
        table.open();
        for (const QVariantList& row : rows) {
            table.append();
            table.setValue("PollId", id);
            for (int i = 0; i < columns.size(); ++i)
                table.setValue(columns[i], row.value(i));
            table.post();
        }
        return id;
    }

    // `rpt`'s print of `poll` to the bed's PDF file, as its text.
    QString print(tEcrRpt& rpt, const PollContext& poll)
    {
        QFile::remove(pdf);
        rpt.PrintReport(1, poll);
        return pdfText(pdf);
    }

    // The rows of table `name` in the report folder whose PollId is `pollId`.
    int rowsOf(const QString& name, int pollId)
    {
        platform::Table t(reportFolder(), name);
        t.open();
        t.setFilter(platform::Filter::eq("PollId", pollId));
        return t.recordCount();
    }

    PollReportWindows windows;
    QString pdf;
};

}  // namespace pollstest
