// The Sam4s 7000's report templates as the program ships them ("Templates/"), each with its
// "Cons" form for consolidated polls.
#include "shell/report/defaulttemplates.h"
#include "shell/report/pollreportcolumns.h"
#include "shell/report/templatecatalog.h"

#include <algorithm>

namespace {

using DefaultTemplates::Column;

// Builds the print layouts of the Sam4s 7000's polled reports and enters them in the template
// catalog by file name. The catalog receives a builder for each name, not a finished layout; a
// builder takes the consolidated flag, lists its columns and has DefaultTemplates::pollReport lay
// them out. Some builders then rename, retype or add items, because the print window works on
// those by name. A summed column gets a total and a plain one does not, so the choice between them
// decides what is added up. The builders share nothing but the constants below.
const QString kMoney = DefaultTemplates::moneyFormat();
// The decimals are optional digits here, whereas the hours format in the time keeping report
// always prints two.
const QString kCount = QStringLiteral("#,##0.##");

// Used by the group and custom reports. Time keeping passes a header kind of its own, and the
// other reports leave the argument out and take pollReport's default.
const auto kRegisterHeader = DefaultTemplates::PollHeader::Register;

// Groups: the totals are ppVariable1 and ppVariable2, which the print window adds up from
// the groups that add to the total only (a ticked box under "Add to Total").
ReportTemplate groupReport(bool consolidated)
{
    Column addToTotal = DefaultTemplates::textColumn("AddToTotal", "Add to Total", 22, TextAlign::Center);
    // Shows the field as a tick box instead of printing its value as text.
    addToTotal.checkBox = true;
    ReportTemplate t = DefaultTemplates::pollReport(
        QStringLiteral("Group Report"),
        {DefaultTemplates::textColumn("GroupNumber", "Group Number", 25, TextAlign::Right),
         DefaultTemplates::textColumn("Description", "Description", 45),
         DefaultTemplates::summedColumn("Amount", "Amount", 32, kMoney),
         DefaultTemplates::summedColumn("Quantity", "Quantity", 25, kCount), addToTotal},
        consolidated, kRegisterHeader);
    // The two summed columns have already produced calculated items in the summary, which would
    // add up every group. They are turned into plain variables here, so the print window can
    // supply totals of the groups that count.
    for (ReportItem& item : t.summary.items) {
        // Amount gives 1 and Quantity 2, the numbers in the names ppVariable1 and ppVariable2;
        // anything else gives 0 and is left alone. This has to be worked out before the field is
        // cleared below.
        const int variable = item.field == QLatin1String("Amount") ? 1 : item.field == QLatin1String("Quantity") ? 2 : 0;
        // The kind is tested as well as the field, so an item that is not a calculation keeps its
        // settings even if it carries one of these fields.
        if (item.kind != ItemKind::Calc || variable == 0)
            continue;
        item.name = QStringLiteral("ppVariable%1").arg(variable);
        // Without a field and a function the item no longer sums by itself. Leaving either in
        // place would set the template's own total against the one the print window writes.
        item.field.clear();
        item.function = CalcFunction::None;
        item.reset = CalcReset::Report;
    }
    return t;
}

// Custom lines: the detail texts as the print window names them, and the rule TheLine a
// separator row prints instead of them.
ReportTemplate customReport(bool consolidated)
{
    // Amount and Quantity are plain columns, so the custom lines get no total.
    ReportTemplate t = DefaultTemplates::pollReport(
        QStringLiteral("Custom"),
        {DefaultTemplates::textColumn("CustomNumber", "Custom Number", 28, TextAlign::Right),
         DefaultTemplates::textColumn("Description", "Descriptor", 55),
         Column(QStringLiteral("Amount"), QStringLiteral("Amount"), 32, kMoney, TextAlign::Right),
         Column(QStringLiteral("Quantity"), QStringLiteral("Quantity"), 25, kCount, TextAlign::Right)},
        consolidated, kRegisterHeader);
    // Pairs each data field with the item name the print window looks for. A name changed here has
    // to be changed there too.
    const std::pair<const char*, const char*> names[] = {
        {"CustomNumber", "txtNumber"}, {"Description", "txtDescriptor"}, {"Amount", "txtAmount"}, {"Quantity", "txtQuantity"}};
    double width = 0;
    // One pass does two jobs: it names the text items and finds the rightmost edge among them,
    // which becomes the length of the rule.
    for (ReportItem& item : t.detail.items) {
        for (const auto& [field, name] : names)
            if (item.field == QLatin1String(field))
                item.name = QLatin1String(name);
        width = std::max(width, item.rect.right());
    }
    ReportItem rule;
    rule.kind = ItemKind::Line;
    rule.name = QStringLiteral("TheLine");
    // Runs from the left edge to the end of the last column, at half the height of the detail
    // line.
    rule.rect = QRectF(0, t.detail.height / 2, width, 0.3);
    // Hidden at first, so ordinary rows print their texts; the print window shows it for a
    // separator row.
    rule.visible = false;
    // Appended after the loop, so the rule is neither renamed nor measured, and the list does not
    // change while it is being walked.
    t.detail.items.append(rule);
    return t;
}

// The financial totals of a reading, one line a total (the Financial report and the day shifts).
ReportTemplate totalsReport(const QString& title, bool consolidated)
{
    // Takes the title from the caller, so the Financial report and the four day shifts share one
    // layout. The field is still Quantity; just its caption reads "Count".
    return DefaultTemplates::pollReport(
        title,
        {DefaultTemplates::textColumn("TotalNum", "No.", 15, TextAlign::Right),
         DefaultTemplates::textColumn("Description", "Description", 55),
         Column(QStringLiteral("Amount"), QStringLiteral("Amount"), 35, kMoney, TextAlign::Right),
         Column(QStringLiteral("Quantity"), QStringLiteral("Count"), 25, kCount, TextAlign::Right)},
        consolidated);
}

// A PLU's sales a level a line, after the columns `leading` (the group of PLU by Group and its
// name from the Group file the print links in); consolidated, the PLU report adds each PLU's
// first price from the PLU file of the polls' machine the print links in.
ReportTemplate pluReport(const char* title, QList<Column> leading, bool consolidated, bool linkedPrice)
{
    // `leading` is a copy, so the caller's list stays as it was. The four summed columns must
    // remain the last ones, because the price column is placed by counting back from the end.
    leading << DefaultTemplates::textColumn("PLUCode", "PLU", 40, TextAlign::Right)
            << DefaultTemplates::textColumn("Level", "Lvl", 10, TextAlign::Right)
            << DefaultTemplates::textColumn("Description", "Description", 40)
            << DefaultTemplates::summedColumn("Promo", "Promo", 20, kCount)
            << DefaultTemplates::summedColumn("Waste", "Waste", 20, kCount)
            << DefaultTemplates::summedColumn("Amount", "Amount", 32, kMoney)
            << DefaultTemplates::summedColumn("Quantity", "Quantity", 22, kCount);
    // Puts the price between Description and Promo. With no leading columns there are 7, so it
    // goes in at 7 - 4 = 3, behind PLUCode, Level and Description. A further column after Promo
    // would need a larger number than 4.
    if (linkedPrice)
        leading.insert(leading.size() - 4, Column(QStringLiteral("PluPrice"), QStringLiteral("Price"), 25, kMoney,
                                                  TextAlign::Right));
    ReportTemplate t = DefaultTemplates::pollReport(QLatin1String(title), leading, consolidated);
    // Both lookups are set up for every PLU report, though none has both columns: PluPrice is in
    // the consolidated PLU report and GroupName in PLU by Group. The report uses names of its own
    // because the linked files call these fields Price1 and Description, and Description is
    // already the PLU's text here.
    DefaultTemplates::fromLookup(t, QStringLiteral("PluPrice"), QStringLiteral("Price1"));
    DefaultTemplates::fromLookup(t, QStringLiteral("GroupName"), QStringLiteral("Description"));
    return t;
}

// A clerk a line, under it the clerk's six jobs (the JobInfo table the print links as
// "DBPipeline2") and time entries (EntryInfo, "DBPipeline3"); the entries' job number is
// ppDBText20, which the print window blanks for a break entry's flag.
ReportTemplate timeKeepingReport(bool consolidated)
{
    // Pay and Tips are plain columns, so they are shown for each clerk and not added up over the
    // clerks.
    ReportTemplate t = DefaultTemplates::pollReport(
        QStringLiteral("Time Keeping"),
        {DefaultTemplates::textColumn("Clerk", "Clerk", 15, TextAlign::Right),
         DefaultTemplates::textColumn("EmployeeName", "Employee", 40),
         Column(QStringLiteral("Pay"), QStringLiteral("Pay"), 32, kMoney, TextAlign::Right),
         Column(QStringLiteral("TipTotal"), QStringLiteral("Tips"), 32, kMoney, TextAlign::Right),
         DefaultTemplates::textColumn("InOutCounter", "In/Out", 20, TextAlign::Right)},
        consolidated, DefaultTemplates::PollHeader::RegisterWithoutRange);
    // both in hours and minutes (the print window writes them "h:mm")
    const QString hours = QStringLiteral("#,##0.00");
    // The names of the subreport and its data link are what tie this block to the print window,
    // and they must stay in step with it. The first block reads the jobs and the second the
    // entries.
    t.subReports.append(DefaultTemplates::subReport(
        QStringLiteral("ppSubReport1"), QStringLiteral("DBPipeline2"),
        {DefaultTemplates::textColumn("JobNum", "Job Number", 22, TextAlign::Right),
         DefaultTemplates::textColumn("Job", "Job Description", 35),
         Column(QStringLiteral("RegJob"), QStringLiteral("Reg Job (h:mm)"), 30, hours, TextAlign::Right),
         Column(QStringLiteral("OTJob"), QStringLiteral("OT Job (h:mm)"), 30, hours, TextAlign::Right)},
        15, QStringLiteral("txtJob")));
    // Kept in a variable, unlike the first subreport, because one of its items has to be renamed
    // before it is added.
    ReportSubReport entries = DefaultTemplates::subReport(
        QStringLiteral("ppSubReport2"), QStringLiteral("DBPipeline3"),
        {DefaultTemplates::textColumn("EntryNum", "Entry Number", 25, TextAlign::Right),
         DefaultTemplates::textColumn("EntryIn", "Entry In", 20, TextAlign::Right),
         DefaultTemplates::textColumn("EntryOut", "Entry Out", 20, TextAlign::Right),
         DefaultTemplates::textColumn("JobNum", "Job Number", 22, TextAlign::Right),
         DefaultTemplates::textColumn("EntryBreak", "Entry Break", 22)},
        15, QStringLiteral("txtEntry"));
    // The jobs subreport has a JobNum column too, so the search is limited to the entries' detail
    // items. It has to come before the append, which stores a copy that later changes to `entries`
    // would not reach.
    for (ReportItem& item : entries.detail.items)
        if (item.field == QLatin1String("JobNum"))
            item.name = QStringLiteral("ppDBText20");
    t.subReports.append(entries);
    return t;
}

// The electronic journal as the register printed it, a line a row with its flag.
ReportTemplate journalReport(bool consolidated)
{
    return DefaultTemplates::pollReport(
        QStringLiteral("Electronic Journal"),
        {DefaultTemplates::textColumn("EJId", "Line", 15, TextAlign::Right),
         DefaultTemplates::textColumn("Description", "Journal", 75),
         DefaultTemplates::textColumn("EJFlag", "Flag", 20, TextAlign::Right)},
        consolidated);
}

// A group's sales in each product mix time period.
ReportTemplate productMixReport(bool consolidated)
{
    return DefaultTemplates::pollReport(
        QStringLiteral("Product Mix Group"),
        {DefaultTemplates::textColumn("ProdMixNumber", "Group", 15, TextAlign::Right),
         DefaultTemplates::textColumn("ProdMixDesc", "Description", 40),
         DefaultTemplates::textColumn("TimePeriod", "Period", 15, TextAlign::Right),
         DefaultTemplates::textColumn("TimeDesc", "Time", 40),
         DefaultTemplates::summedColumn("Amount", "Amount", 32, kMoney),
         DefaultTemplates::summedColumn("Quantity", "Quantity", 25, kCount)},
        consolidated);
}

// One row of totals a poll (the grand totals, the station's): no total line under it.
ReportTemplate totalsRowReport(const char* title, std::initializer_list<std::pair<const char*, const char*>> money,
                               bool consolidated)
{
    QList<Column> columns;
    for (const auto& [field, caption] : money) {
        // The end of the field name picks width and format: "NetQuantity" becomes a count 25 wide,
        // while "NetAmount" and "Gross" become money 32 wide. The test is case-sensitive, so a new
        // count field must end in exactly "Quantity".
        const bool count = QLatin1String(field).endsWith(QLatin1String("Quantity"));
        columns << Column(QLatin1String(field), QLatin1String(caption), count ? 25 : 32, count ? kCount : kMoney,
                          TextAlign::Right);
    }
    return DefaultTemplates::pollReport(QLatin1String(title), columns, consolidated);
}

}  // namespace

// Both functions are declared here and not through a header, so a change to their parameters has
// to be repeated by hand; a mismatch shows up only when linking.
void RegisterSam4s7000StaffListings(TemplateCatalog& catalog);
void RegisterSam4s7000PluListing(TemplateCatalog& catalog);

// The single entry point for this model's templates, with the staff and PLU listings registered
// along the way. The file name is the key a layout is found by, so renaming one here means
// changing the code that asks for it. The closing `true` marks a report that also has a
// consolidated form.
void RegisterSam4s7000Templates(TemplateCatalog& catalog)
{
    catalog.add(QStringLiteral("Sam4s7000EJ.rtm"), journalReport, true);
    catalog.add(QStringLiteral("Sam4s7000ProductMix.rtm"), productMixReport, true);
    catalog.add(
        QStringLiteral("Sam4s7000ProductProj.rtm"),
        [](bool consolidated) {
            return DefaultTemplates::pollReport(
                QStringLiteral("Product Projection"),
                {DefaultTemplates::textColumn("DayNumber", "Day", 15, TextAlign::Right),
                 DefaultTemplates::textColumn("ProdMixNumber", "Group", 15, TextAlign::Right),
                 DefaultTemplates::textColumn("TimePeriod", "Period", 15, TextAlign::Right),
                 DefaultTemplates::summedColumn("Quantity", "Quantity", 25, kCount)},
                consolidated);
        },
        true);
    catalog.add(
        QStringLiteral("Sam4s7000GrandTotal.rtm"),
        [](bool consolidated) {
            return totalsRowReport("Grand Total", {{"Gross", "Gross"}, {"Net", "Net"}, {"Negative", "Negative"}},
                                   consolidated);
        },
        true);
    catalog.add(
        QStringLiteral("Sam4s7000Station.rtm"),
        [](bool consolidated) {
            // Three counts and three amounts, told apart by the field names, make a line of 3 * 25
            // + 3 * 32 = 171.
            return totalsRowReport("Station Total",
                                   {{"NetQuantity", "Net Count"}, {"NetAmount", "Net"}, {"GrossQuantity", "Gross Count"},
                                    {"GrossAmount", "Gross"}, {"CouponQuantity", "Coupon Count"},
                                    {"CouponAmount", "Coupon"}},
                                   consolidated);
        },
        true);
    RegisterSam4s7000StaffListings(catalog);
    RegisterSam4s7000PluListing(catalog);
    catalog.add(QStringLiteral("Sam4s7000Group.rtm"), groupReport, true);
    catalog.add(QStringLiteral("Sam4s7000Custom.rtm"), customReport, true);
    // The financial totals count different things (sales, taxes, drawers, guests): no total line.
    catalog.add(QStringLiteral("Sam4s7000Financial.rtm"), [](bool consolidated) { return totalsReport("Financial", consolidated); },
                true);
    // The value "2" gives the file Sam4s7000DayShift2.rtm and the title "Day Shift 2". The lambda
    // copies the pointer, which stays valid after the loop because it points to a string literal;
    // a reference to `shift` would not.
    for (const char* shift : {"1", "2", "3", "4"})
        catalog.add(
            QStringLiteral("Sam4s7000DayShift%1.rtm").arg(QLatin1String(shift)),
            [shift](bool consolidated) { return totalsReport(QStringLiteral("Day Shift ") + QLatin1String(shift), consolidated); },
            true);
    catalog.add(
        QStringLiteral("Sam4s7000Daily.rtm"),
        [](bool consolidated) {
            // Here the amounts and counts are summed, unlike in the day shifts, as each row is the
            // same kind of figure for another day.
            return DefaultTemplates::pollReport(
                QStringLiteral("Daily"),
                {DefaultTemplates::textColumn("Day", "Day", 15, TextAlign::Right),
                 DefaultTemplates::summedColumn("Amount", "Amount", 35, kMoney),
                 DefaultTemplates::summedColumn("Quantity", "Count", 25, kCount)},
                consolidated);
        },
        true);
    catalog.add(
        QStringLiteral("Sam4s7000EmployeeGroups.rtm"),
        [](bool consolidated) {
            return DefaultTemplates::pollReport(
                QStringLiteral("Group by Employee"),
                {DefaultTemplates::textColumn("EmployeeID", "Emp.", 15, TextAlign::Right),
                 DefaultTemplates::textColumn("EmployeeName", "Employee", 40),
                 DefaultTemplates::textColumn("GroupNumber", "No.", 12, TextAlign::Right),
                 DefaultTemplates::textColumn("Description", "Group", 40),
                 DefaultTemplates::summedColumn("Amount", "Amount", 32, kMoney),
                 DefaultTemplates::summedColumn("Quantity", "Quantity", 25, kCount)},
                consolidated);
        },
        true);
    catalog.add(
        QStringLiteral("Sam4s7000TPGroups.rtm"),
        [](bool consolidated) {
            // Description holds the group's name in this report and TimeDesc the period's, whereas
            // the time period reports further down use Description for the period.
            return DefaultTemplates::pollReport(
                QStringLiteral("Group by Time Period"),
                {DefaultTemplates::textColumn("TimePeriod", "Period", 15, TextAlign::Right),
                 DefaultTemplates::textColumn("TimeDesc", "Time", 35),
                 DefaultTemplates::textColumn("GroupNumber", "No.", 12, TextAlign::Right),
                 DefaultTemplates::textColumn("Description", "Group", 45),
                 DefaultTemplates::summedColumn("Amount", "Amount", 32, kMoney),
                 DefaultTemplates::summedColumn("Quantity", "Quantity", 25, kCount)},
                consolidated);
        },
        true);
    // An employee's totals count different things, as the financial ones: no total line.
    catalog.add(
        QStringLiteral("Sam4s7000Employee.rtm"),
        [](bool consolidated) {
            // The employee is called Cashier and CashierName in this report's data, not EmployeeID
            // and EmployeeName as in Group by Employee, so the columns cannot simply be copied
            // from one to the other.
            return DefaultTemplates::pollReport(
                QStringLiteral("Employee"),
                {DefaultTemplates::textColumn("Cashier", "Emp.", 15, TextAlign::Right),
                 DefaultTemplates::textColumn("CashierName", "Employee", 40),
                 DefaultTemplates::textColumn("TotalNum", "No.", 12, TextAlign::Right),
                 DefaultTemplates::textColumn("Description", "Description", 45),
                 Column(QStringLiteral("Amount"), QStringLiteral("Amount"), 32, kMoney, TextAlign::Right),
                 Column(QStringLiteral("Quantity"), QStringLiteral("Count"), 25, kCount, TextAlign::Right)},
                consolidated);
        },
        true);
    // The flag is passed twice: the second one switches on the linked price, so the price column
    // appears in the consolidated form and not in the normal one.
    catalog.add(
        QStringLiteral("Sam4s7000PLU.rtm"),
        [](bool consolidated) { return pluReport("PLU", {}, consolidated, consolidated); }, true);
    catalog.add(
        QStringLiteral("Sam4s7000PLUByGroup.rtm"),
        [](bool consolidated) {
            // The group's number and name go in front of the PLU columns, and the price stays off
            // in both forms.
            return pluReport("PLU by Group",
                             {DefaultTemplates::textColumn("Number", "Group", 15, TextAlign::Right),
                              DefaultTemplates::textColumn("GroupName", "Name", 30)},
                             consolidated, false);
        },
        true);
    catalog.add(
        QStringLiteral("Sam4s7000PLUStock.rtm"),
        [](bool consolidated) {
            // The stock is a plain column, so counts of different articles are not added into one
            // total.
            return DefaultTemplates::pollReport(
                QStringLiteral("PLU Stock"),
                {DefaultTemplates::textColumn("PLUCode", "PLU", 40, TextAlign::Right),
                 DefaultTemplates::textColumn("Description", "Description", 45),
                 Column(QStringLiteral("StockCount"), QStringLiteral("Stock"), 30, kCount, TextAlign::Right)},
                consolidated);
        },
        true);
    // Each time period report prints its own name, so an Eat In print is told from the others.
    const std::pair<const char*, const char*> periods[] = {
        {"", "Time Period"},
        {"DT", "Time Period Drive Thru"},
        {"EatIn", "Time Period Eat In"},
        {"TakeOut", "Time Period Take Out"},
        {"Track1", "Time Period Track 1"},
        {"Track2", "Time Period Track 2"},
        {"Track3", "Time Period Track 3"},
        {"Track4", "Time Period Track 4"}};
    // An empty variant gives Sam4s7000TimePeriod.rtm and "EatIn" gives
    // Sam4s7000TimePeriodEatIn.rtm. The lambda holds a copy of the title pointer, so it does not
    // depend on the `periods` array, which is gone once this function returns.
    for (const auto& [variant, title] : periods)
        catalog.add(
            QStringLiteral("Sam4s7000TimePeriod%1.rtm").arg(QLatin1String(variant)),
            [title](bool consolidated) {
                return DefaultTemplates::pollReport(
                    QLatin1String(title),
                    {DefaultTemplates::textColumn("TimePeriod", "No.", 15, TextAlign::Right),
                     DefaultTemplates::textColumn("Description", "Period", 50),
                     DefaultTemplates::summedColumn("Amount", "Amount", 35, kMoney),
                     DefaultTemplates::summedColumn("Quantity", "Quantity", 25, kCount)},
                    consolidated);
            },
            true);
    catalog.add(QStringLiteral("Sam4s7000TimeKeeping.rtm"), timeKeepingReport, true);
}
