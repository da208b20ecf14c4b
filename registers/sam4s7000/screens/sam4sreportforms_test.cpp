// The Sam4s 7000's own print windows, offscreen to PDF through the shipped templates over
// small hand-made tables, and its graph windows' series.
#include "registers/sam4s7000/screens/sam4sreportforms.h"

#include "engine/pollcontext.h"
#include "shell/polls/pollstestbed.h"
#include "shell/report/pollreportwindows.h"
#include "shell/report/templatecatalog.h"
#include "shell/report/displayformat.h"
#include "shell/report/tfrmbasegraph.h"

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QFontMetricsF>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QPieSeries>
#include <QTest>
#include <algorithm>

// Stores small polls by hand and checks what the Sam4s 7000 windows make of them, as printed text
// or as chart series. The fixture registers the report windows and writes the templates into the
// test's home folder before each test. A test then names a report by class and template,
// storedPoll creates its table and gives back the poll number, and that number goes into the
// PollContext for printing or for makeGraph. The report class name is the shared key: the poll is
// added under it and the graph window is looked up by it. The caption test needs no poll and
// measures the templates as built.
void RegisterSam4s7000Templates(TemplateCatalog& catalog);

namespace sam4sreportformstest {

using namespace pollstest;

// A stored report as the poll browser reaches it: the class its window is registered under,
// its table and its template.
class StoredSam4sReport : public tEcrRpt {
public:
    // Both names are copied into strings of the object's own, so the arguments need not outlive
    // the call. The class name must be one that RegisterSam4s7000ReportWindows knows if the
    // report's own window is to open.
    StoredSam4sReport(const char* className, const char* templateName)
        : m_class(QLatin1String(className)), m_template(QLatin1String(templateName))
    {
    }
    // The poll is stored under this name, so it has to match the class the window is registered
    // for, letter for letter.
    QString ClassName() const override { return m_class; }
    QString GetReportName() const override { return m_class; }
    QString GetTemplateName() const override { return m_template; }

private:
    QString m_class, m_template;
};

// Each test gets its own fixture object, so polls, tables and templates are set up afresh and no
// test leans on another's rows.
class Sam4sReportFormTest : public PollsTestBed {
protected:
    // The test bed's SetUp goes first because the templates are written below `home`. Windows and
    // templates must both be in place before a test prints or makes a graph.
    void SetUp() override
    {
        PollsTestBed::SetUp();
        RegisterSam4s7000ReportWindows();
        TemplateCatalog catalog;
        RegisterSam4s7000Templates(catalog);
        catalog.writeAll(home.filePath("Templates"));
    }

    // The printed lines of a new poll of `report` holding `rows`, blanks run together.
    QStringList printed(StoredSam4sReport& report, const QList<QPair<const char*, FieldType>>& columns,
                        const QList<QVariantList>& rows)
    {
        // Each call adds a poll of its own, so a test that has to change the poll's record before
        // printing can't use this helper and calls storedPoll itself.
        const int poll = storedPoll(report, columns, rows);
        QStringList lines;
        // Columns are set apart by varying runs of blanks in the printed text. simplified() trims
        // a line and makes each run one blank, so a row can be compared as "2 DEPOSIT $5.00 1"
        // wherever its columns stand; lines left empty are dropped.
        for (const QString& line : print(report, PollContext{poll, false, 0, 0}).split('\n'))
            if (const QString l = line.simplified(); !l.isEmpty())
                lines << l;
        return lines;
    }

    // A new poll of `report` whose table holds `rows` (PollId first, then `columns`).
    int storedPoll(StoredSam4sReport& report, const QList<QPair<const char*, FieldType>>& columns,
                   const QList<QVariantList>& rows)
    {
        // The table is made from `columns` for the report at hand. `rows` carry the values of
        // `columns` only, in the same order, since PollId is filled in here; at least one column
        // is needed, as the first is part of the key.
        PollSpec spec;
        const int poll = addPoll(spec, report.ClassName());
        FieldDefs defs;
        AddFieldDef(1, "PollId", FieldType::Integer, 0, false, defs);
        // PollId is field 1, so the columns are numbered from 2 on. Only strings are given a size,
        // 20 characters, which the descriptions in the tests have to fit.
        for (const auto& [name, type] : columns)
            AddFieldDef(defs.size() + 1, QLatin1String(name), type, type == FieldType::String ? 20 : 0, false, defs);
        IndexDefs indexes;
        // The primary key is PollId with the first column, for example "PollId;GroupNumber", so
        // the rows of one poll need different values in their first column.
        AddIndexDef(1, QString(), QStringLiteral("PollId;") + QLatin1String(columns[0].first), IndexOption::Primary, indexes);
        // An ASSERT can't be used here: it returns without a value, and this method returns the
        // poll number.
        EXPECT_TRUE(CreateOrRestructureTable(reportFolder(), defs, indexes, report.GetTableName()));
        platform::Table t(reportFolder(), report.GetTableName());
        t.open();
        // A row shorter than `columns` is allowed: value(i) gives an empty QVariant past its end,
        // where operator[] would be out of range.
        for (const QVariantList& row : rows) {
            t.append();
            t.setValue("PollId", poll);
            for (int i = 0; i < columns.size(); ++i)
                t.setValue(QLatin1String(columns[i].first), row.value(i));
            t.post();
        }
        t.close();
        return poll;
    }
};

}  // namespace sam4sreportformstest

using namespace sam4sreportformstest;

// Group, Custom and Time Keeping say under their title what the register read: the
// machine's name and number, store, the register's date and the poll date, Z counter, area,
// type and (not Time Keeping) the registers read.
TEST_F(Sam4sReportFormTest, TheGroupCustomAndTimeKeepingHeadersSayWhatTheRegisterRead)
{
    using Columns = QList<QPair<const char*, FieldType>>;
    // Group and Custom share these three columns; each puts its own number before them and its own
    // flag after them.
    const Columns amounts{{"Description", FieldType::String}, {"Amount", FieldType::Currency}, {"Quantity", FieldType::Float}};
    const struct {
        const char* className;
        const char* templateName;
        Columns columns;
        bool registerRange;
    } reports[] = {
        {"tEcrRptSam4s7000Group", "Sam4s7000Group.rtm",
         Columns{{"GroupNumber", FieldType::Integer}} + amounts + Columns{{"AddToTotal", FieldType::Boolean}}, true},
        {"tEcrRptSam4s7000Custom", "Sam4s7000Custom.rtm",
         Columns{{"CustomNumber", FieldType::Integer}} + amounts + Columns{{"Line", FieldType::Boolean}}, true},
        {"tEcrRptSam4s7000TimeKeeping", "Sam4s7000TimeKeeping.rtm",
         {{"Clerk", FieldType::Integer}, {"EmployeeName", FieldType::String}, {"Pay", FieldType::Currency},
          {"TipTotal", FieldType::Currency}, {"InOutCounter", FieldType::Integer}},
         false}};
    for (const auto& r : reports) {
        SCOPED_TRACE(r.className);
        StoredSam4sReport report(r.className, r.templateName);
        // The poll is stored without rows, so the header lines must print even when there is no
        // detail to list.
        const int poll = storedPoll(report, r.columns, {});
        platform::Table polls(reportFolder(), "AllPolls");
        polls.open();
        // These fields belong to the poll's record in AllPolls, not to the report's table, so they
        // are changed there, after the poll is added and before it is printed.
        ASSERT_TRUE(polls.findKey({poll}));
        polls.edit();
        // A time after noon shows that the header prints the twelve-hour clock: 23:05 comes out as
        // 11:05 PM.
        polls.setValue("EcrDate", QDateTime(QDate(2026, 11, 30), QTime(23, 5)));
        polls.setValue("ZCounter", 41);
        polls.setValue("Data2", "Master, Backup Master");
        polls.setValue("MachineNumber", 3);
        polls.post();
        polls.close();
        // The lines are gathered here rather than by printed(), which would store and print a
        // second poll without the values just set. Blank lines may stay, as the checks look for
        // whole lines.
        QStringList lines;
        for (const QString& line : print(report, PollContext{poll, false, 0, 0}).split('\n'))
            lines << line.simplified();
        const QString all = lines.join('\n');
        EXPECT_TRUE(lines.contains("Machine ID: REG1 Store Number: 1")) << all.toStdString();
        EXPECT_TRUE(lines.contains("Machine Number: 3 ECR Date: 11/30/2026 11:05 PM")) << all.toStdString();
        EXPECT_TRUE(lines.contains("Polled Date: 12/1/2026 10:00 AM Z Counter: 41")) << all.toStdString();
        EXPECT_TRUE(lines.contains("Area: 1 Type: Z")) << all.toStdString();
        // This is checked both ways: Data2 is filled for all three reports, yet the Time Keeping
        // print must not show it.
        EXPECT_EQ(lines.contains("Register Range: Master, Backup Master"), r.registerRange) << all.toStdString();
    }
}

TEST_F(Sam4sReportFormTest, TheGroupTotalAddsOnlyTheGroupsInTheTotal)
{
    // FOOD and DRINKS add to the total, DEPOSIT does not: 10.00 + 2.50 = 12.50 and 2 + 3 = 5. Were
    // DEPOSIT summed too, the line would read $17.50 and 6.
    StoredSam4sReport group("tEcrRptSam4s7000Group", "Sam4s7000Group.rtm");
    const QStringList lines = printed(group,
                                      {{"GroupNumber", FieldType::Integer}, {"Description", FieldType::String},
                                       {"Amount", FieldType::Currency}, {"Quantity", FieldType::Float},
                                       {"AddToTotal", FieldType::Boolean}},
                                      {{1, "FOOD", 10.0, 2.0, true}, {2, "DEPOSIT", 5.0, 1.0, false}, {3, "DRINKS", 2.5, 3.0, true}});
    const QString all = lines.join('\n');
    // "Add to Total" is a box, ticked or not, with no text
    EXPECT_TRUE(lines.contains("2 DEPOSIT $5.00 1")) << all.toStdString();
    EXPECT_FALSE(all.contains("True") || all.contains("False")) << all.toStdString();
    EXPECT_TRUE(lines.contains("Total $12.50 5")) << all.toStdString();
    // Printed text can't show a box, so its kind is checked in the template itself, both in the
    // plain and in the consolidated build.
    TemplateCatalog catalog;
    RegisterSam4s7000Templates(catalog);
    for (const TemplateCatalog::Entry& entry : catalog.entries())
        if (entry.fileName == "Sam4s7000Group.rtm")
            for (bool consolidated : {false, true}) {
                const ReportTemplate t = entry.build(consolidated);
                const ReportItem* box = t.item("txtAddToTotal");
                ASSERT_NE(box, nullptr);
                EXPECT_EQ(box->kind, ItemKind::CheckBox);
            }
}

TEST_F(Sam4sReportFormTest, ACustomSeparatorRowPrintsAsARuleAlone)
{
    StoredSam4sReport custom("tEcrRptSam4s7000Custom", "Sam4s7000Custom.rtm");
    // The separator row has a description and zero amounts on purpose: if the Line flag were
    // ignored, the text SEPARATOR would show up in the print.
    const QStringList lines = printed(custom,
                                      {{"CustomNumber", FieldType::Integer}, {"Description", FieldType::String},
                                       {"Amount", FieldType::Currency}, {"Quantity", FieldType::Float},
                                       {"Line", FieldType::Boolean}},
                                      {{1, "NET SALES", 35.0, 3.0, false}, {2, "SEPARATOR", 0.0, 0.0, true}});
    const QString all = lines.join('\n');
    EXPECT_TRUE(lines.contains("1 NET SALES $35.00 3")) << all.toStdString();
    EXPECT_FALSE(all.contains("SEPARATOR")) << all.toStdString();
}

TEST_F(Sam4sReportFormTest, ATimeKeepingJobNumberAboveSixPrintsBlank)
{
    // The cases lie on both sides of kLastJob: 6 is still printed and 7 is already blank. An empty
    // text stays empty. JobNumberText is static, so no window or poll is needed.
    const struct {
        const char* text;
        const char* shown;
    } jobs[] = {{"3", "3"}, {"6", "6"}, {"7", ""}, {"35", ""}, {"", ""}};
    for (const auto& job : jobs)
        EXPECT_EQ(TfrmEcrRptSam4s7000TimeKeeping::JobNumberText(QLatin1String(job.text)), QLatin1String(job.shown)) << job.text;
}

TEST_F(Sam4sReportFormTest, TheDailyGraphIsABarADayAndTheTimePeriodGraphAPie)
{
    StoredSam4sReport daily("tEcrRptSam4s7000Daily", "Sam4s7000Daily.rtm");
    // `days` holds the poll's number, not a count of days; `periods` below likewise.
    const int days = storedPoll(daily, {{"Day", FieldType::Integer}, {"Amount", FieldType::Currency}},
                                {{1, 12.5}, {2, 40.25}, {3, 7.0}});
    std::unique_ptr<TfrmBaseGraph> bars(PollReportWindows::makeGraph(daily, PollContext{days, false, 0, 0}));
    // The cast gives null both for no window and for a window of another class, so this one check
    // covers the two before `bars` is used.
    ASSERT_NE(dynamic_cast<TfrmEcrRptSam4s7000DailyGraph*>(bars.get()), nullptr);
    EXPECT_EQ(bars->chart()->title(), "Daily Net Sales");
    QList<double> heights;
    // Zero values are passed over, so the heights come out the same whether the days share one bar
    // set or each has its own set with zeros in the other days' places.
    for (QAbstractSeries* series : bars->chart()->series())
        if (auto* b = qobject_cast<QAbstractBarSeries*>(series))
            for (QBarSet* set : b->barSets())
                for (int i = 0; i < set->count(); ++i)
                    if (set->at(i) != 0)
                        heights << set->at(i);
    EXPECT_EQ(heights, (QList<double>{12.5, 40.25, 7.0}));
    // the legend, on the right, gives each day its amount
    QStringList legend;
    // Qt Charts gives a bar series one legend marker for each bar set, so a label for each day
    // needs a set for each day.
    for (QLegendMarker* m : bars->chart()->legend()->markers())
        legend << m->label();
    EXPECT_EQ(legend, (QStringList{"1  $12.50", "2  $40.25", "3  $7.00"}));
    EXPECT_EQ(bars->chart()->legend()->alignment(), Qt::AlignRight);
    EXPECT_TRUE(bars->chart()->legend()->isVisible());

    StoredSam4sReport eatIn("tEcrRptSam4s7000TimePeriodEatIn", "Sam4s7000TimePeriodEatIn.rtm");
    // Shares of 30 and 70 are both large enough to stay slices of their own, so the count below is
    // 2 and nothing is gathered under "Other".
    const int periods = storedPoll(eatIn, {{"TimePeriod", FieldType::Integer}, {"Description", FieldType::String},
                                           {"Amount", FieldType::Currency}},
                                   {{1, "08:00-09:00", 30.0}, {2, "09:00-10:00", 70.0}});
    std::unique_ptr<TfrmBaseGraph> pie(PollReportWindows::makeGraph(eatIn, PollContext{periods, false, 0, 0}));
    ASSERT_NE(dynamic_cast<TfrmEcrRptSam4s7000TimePeriodGraph*>(pie.get()), nullptr);
    EXPECT_EQ(pie->chart()->title(), "Time Period Sales");
    int slices = 0;
    for (QAbstractSeries* series : pie->chart()->series())
        if (auto* p = qobject_cast<QPieSeries*>(series))
            slices += p->count();
    EXPECT_EQ(slices, 2);
    EXPECT_EQ(pie->chart()->series().size(), 1) << "the bar series is kept inactive";
    // The window's own list keeps both series while the chart holds only the active one. The size
    // is asserted because the entry at index 1 is read next.
    ASSERT_EQ(pie->seriesList().size(), 2);
    const GraphSeries& inactive = pie->seriesList()[1];
    EXPECT_FALSE(inactive.active);
    EXPECT_EQ(inactive.kind, GraphSeries::Kind::Bar);
    EXPECT_TRUE(inactive.colorEach);
    EXPECT_EQ(inactive.labelField, "TimePeriod");
    EXPECT_EQ(inactive.valueField, "Amount");
}

// A month of days at the size the window opens at in a 1280 x 800 window: every bar's day
// on the axis as it is, and every day's legend entry inside the legend, none cut to "...".
TEST_F(Sam4sReportFormTest, EveryDayOfAMonthIsReadableOnTheAxisAndInTheLegend)
{
    StoredSam4sReport daily("tEcrRptSam4s7000Daily", "Sam4s7000Daily.rtm");
    QList<QVariantList> month;
    // The amounts run from 1025.50 to 1790.50, so every legend entry has a thousands separator and
    // two decimals, as in "$1,025.50", and takes up real width.
    for (int day = 1; day <= 31; ++day)
        month << QVariantList{day, 1000.0 + day * 25.5};
    const int poll = storedPoll(daily, {{"Day", FieldType::Integer}, {"Amount", FieldType::Currency}}, month);
    std::unique_ptr<TfrmBaseGraph> graph(PollReportWindows::makeGraph(daily, PollContext{poll, false, 0, 0}));
    ASSERT_NE(graph, nullptr);
    EXPECT_LE(graph->width(), 1280);
    EXPECT_LE(graph->height(), 800 - 40) << "room for the frame";
    graph->show();
    // Laid out and shrunk over several passes of the event loop: a slow machine (a sanitizer
    // build, a busy CI) takes longer than a quick one.
    const auto settled = [&] {
        // Nothing being cut is not enough by itself: a legend not yet filled has no cut entries
        // either, so all 31 entries must be there as well.
        return graph->cutTexts().axisLabels + graph->cutTexts().legendEntries == 0 &&
               graph->shownTexts().legendEntries.size() == 31;
    };
    // Waits at most 500 times 20 ms, about ten seconds, and stops as soon as the layout has
    // settled. If it never does, the test goes on and the checks below report which labels are
    // wrong.
    for (int wait = 0; wait < 500 && !settled(); ++wait)
        QTest::qWait(20);
    // Gives a layout pass still pending time to run before the texts are read once for all the
    // checks.
    QTest::qWait(50);
    const TfrmBaseGraph::ShownTexts shown = graph->shownTexts();
    QStringList days, entries;
    for (int day = 1; day <= 31; ++day) {
        days << QString::number(day);
        // the legend shows the day and its amount as one line of text, one blank between
        entries << QStringLiteral("%1 %2").arg(day).arg(DisplayFormat::formatFloat("$#,##0.00", 1000.0 + day * 25.5));
    }
    // contains() on the list compares whole labels, so day 1 is not taken as found because 11 is
    // on the axis.
    for (const QString& day : days)
        EXPECT_TRUE(shown.axisLabels.contains(day)) << day.toStdString() << " in " << shown.axisLabels.join('|').toStdString();
    QStringList legend = shown.legendEntries;
    // Both lists are sorted as text, which puts 10 before 2 in each alike. The comparison is then
    // free of the legend's order but still fails on a missing, doubled or altered entry.
    std::sort(legend.begin(), legend.end());
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(legend, entries);
    EXPECT_EQ(shown.legendEntriesOutside, 0);
    // A cut text may end in three dots or in the single ellipsis character, so both are looked
    // for.
    for (const QString& label : shown.axisLabels)
        EXPECT_FALSE(label.contains("...") || label.contains(QChar(0x2026))) << label.toStdString();
}

TEST_F(Sam4sReportFormTest, TheTimePeriodGraphLeavesOutPeriodsWithoutAnAmount)
{
    StoredSam4sReport track("tEcrRptSam4s7000TimePeriodTrack3", "Sam4s7000TimePeriodTrack3.rtm");
    // The three amounts are one above zero, one at zero and one below. Only the zero counts as no
    // amount: period 3 with -5.00 stays in the window's table.
    const int periods = storedPoll(track, {{"TimePeriod", FieldType::Integer}, {"Description", FieldType::String},
                                           {"Amount", FieldType::Currency}},
                                   {{1, "08:00-09:00", 30.0}, {2, "09:00-10:00", 0.0}, {3, "10:00-11:00", -5.0}});
    std::unique_ptr<TfrmBaseGraph> pie(PollReportWindows::makeGraph(track, PollContext{periods, true, 0, 0}));
    ASSERT_NE(pie, nullptr);
    EXPECT_EQ(pie->tblToUse->recordCount(), 2) << "periods 1 and 3";
}

// Every column caption of the Sam4s prints fits its column in full: a caption wider than its
// box prints cut at its left ("ustom Number") or runs into the next column.
TEST_F(Sam4sReportFormTest, EveryColumnCaptionFitsItsColumn)
{
    TemplateCatalog catalog;
    RegisterSam4s7000Templates(catalog);
    // 600 dots to the inch is about 23.62 dots to the millimetre, the factor that turns measured
    // widths back into the millimetres of the templates.
    constexpr double kDotsPerMm = 600 / 25.4;
    // Nothing is drawn on this image; it only lends its resolution to the font metrics. Without it
    // the text would be measured at the screen's resolution and the division by kDotsPerMm would
    // give wrong widths.
    QImage device(1, 1, QImage::Format_Mono);
    device.setDotsPerMeterX(int(kDotsPerMm * 1000));
    device.setDotsPerMeterY(int(kDotsPerMm * 1000));
    for (const TemplateCatalog::Entry& entry : catalog.entries())
        for (const bool consolidated : {false, true}) {
            const ReportTemplate t = entry.build(consolidated);
            for (const ReportBand* band : {&t.pageHeader, &t.titleBand})
                for (const ReportItem& item : band->items) {
                    // A column caption is recognised as a bold label other than the title, so a
                    // caption that is not bold would go unmeasured.
                    if (item.kind != ItemKind::Label || !item.font.bold || item.name == QLatin1String("lblTitle"))
                        continue;
                    QFont font(item.font.family);
                    font.setPointSizeF(item.font.size);
                    font.setBold(true);
                    // The width comes in dots and is divided into millimetres: a caption 472 dots
                    // wide needs 19.98 mm and fits a 20 mm box, one of 473 dots needs 20.02 mm and
                    // does not.
                    const double needed = QFontMetricsF(font, &device).horizontalAdvance(item.text) / kDotsPerMm;
                    EXPECT_LE(needed, item.rect.width())
                        << entry.fileName.toStdString() << (consolidated ? " (consolidated)" : "") << ": \""
                        << item.text.toStdString() << "\" needs " << needed << " mm";
                }
        }
}
