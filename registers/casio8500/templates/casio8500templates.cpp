// The Casio 8500's report templates as the program ships them ("Templates/"), each with its
// "Cons" form for consolidated polls.
#include "shell/report/defaulttemplates.h"
#include "shell/report/pollreportcolumns.h"
#include "shell/report/templatecatalog.h"

namespace {

using DefaultTemplates::addPollReport;
using DefaultTemplates::Column;
using DefaultTemplates::textColumn;

// Read once during static initialization and shared by the summed money columns, the unsummed
// totalizer amount and the level amounts, so all of them print alike.
const QString kMoney = DefaultTemplates::moneyFormat();

// Goes through summedColumn, so the column gets a total; an amount that must not be added up is
// built as a plain Column instead.
Column money(const char* field, const char* title, double width = 26)
{
    return DefaultTemplates::summedColumn(field, title, width, kMoney);
}

// The format shows up to four decimals and drops trailing zeros, so 12.5 is not padded to 12.5000.
Column quantity()
{
    return DefaultTemplates::summedColumn("Quantity", "Quantity", 22, QStringLiteral("#,##0.####"));
}

// For codes and record numbers: aligned like figures but built as text columns, without a sum.
Column right(const char* field, const char* title, double width)
{
    return textColumn(field, title, width, TextAlign::Right);
}

// The PLU lines: the sales, waste, refunds and promotions (the amounts at price levels 2 to
// 8 are kept in the table and exported, not printed).
QList<Column> pluColumns()
{
    return {right("PLUCode", "PLU Code", 18),          textColumn("Description", "Description", 40),
            money("Amount", "Amount"),                 quantity(),
            money("WasteAmount", "Waste", 20),         money("RefundAmount", "Refund", 20),
            money("PromoAmount", "Promo", 20)};
}

// The PLU lines with their amounts at price levels 2 to 8 under each line, where its print
// window (TfrmEcrRptCasio8500PLU) places the levels that sold.
ReportTemplate pluWithLevels(bool consolidated)
{
    // Positions are in millimetres and follow the widths in pluColumns(): 18 is the PLU Code
    // width, 58 is 18 + 40 (code and description), and 26 is the Amount width. Change them
    // together, or the level amounts no longer line up with the Amount column.
    constexpr double kInch = 25.4, kCaptionX = 18, kAmountX = 58, kAmountWidth = 26, kRuleWidth = 70;
    ReportTemplate t = DefaultTemplates::pollReport(QStringLiteral("PLU"), pluColumns(), consolidated);
    QList<ReportItem>& items = t.detail.items;
    // Captions start hidden and share one top, 0.25 inch (6.35 mm); the name is the handle by
    // which one can be found and shown later.
    const auto label = [&](const QString& name, double x, const QString& text) {
        ReportItem i;
        i.kind = ItemKind::Label;
        i.name = name;
        i.rect = QRectF(x, 0.25 * kInch, kAmountWidth, 4.5);
        i.text = text;
        i.visible = false;
        items.append(i);
    };
    // A rectangle of zero height gives a horizontal line. The top is passed in inches, so 0.4
    // becomes 10.16 mm.
    const auto rule = [&](const QString& name, double top) {
        ReportItem i;
        i.kind = ItemKind::Line;
        i.name = name;
        i.rect = QRectF(kCaptionX, top * kInch, kRuleWidth, 0);
        items.append(i);
    };
    label(QStringLiteral("ppLabel15"), kCaptionX, QStringLiteral("Level"));
    label(QStringLiteral("ppLabel22"), kAmountX, QStringLiteral("Amount"));
    rule(QStringLiteral("ppLine3"), 0.4);
    // The level number ties the names to the table: level 3 gives lblLevel3 and edtAmount3, the
    // latter bound to field Amount3.
    for (int level = 2; level <= 8; ++level) {
        label(QStringLiteral("lblLevel%1").arg(level), kCaptionX, QStringLiteral("Level %1").arg(level));
        ReportItem amount;
        amount.kind = ItemKind::DBText;
        amount.name = QStringLiteral("edtAmount%1").arg(level);
        amount.field = QStringLiteral("Amount%1").arg(level);
        amount.format = kMoney;
        amount.align = TextAlign::Right;
        // All seven amounts start hidden at the same spot, so they would overprint if shown
        // without being moved.
        amount.rect = QRectF(kAmountX, 0.45 * kInch, kAmountWidth, 4.5);
        amount.visible = false;
        items.append(amount);
    }
    rule(QStringLiteral("ppLine6"), 0.22);
    // The band ends at 6.35 mm, just where the hidden captions begin, so by default a PLU takes
    // only its own line.
    t.detail.height = 0.25 * kInch;
    return t;
}

}  // namespace

void RegisterCasioTemplates(TemplateCatalog& catalog)
{
    const Column description = textColumn("Description", "Description", 45);
    addPollReport(catalog, "Casio8500Dept.rtm", "Department",
                  {right("DeptNumber", "Dept", 15), description, money("Amount", "Amount", 32), quantity(),
                   Column(QStringLiteral("Stock"), QStringLiteral("Stock"), 20, QStringLiteral("#,##0.00"), TextAlign::Right)});
    // The fixed totalizers count unlike things (gross, net, cash, charge ...): no total line.
    addPollReport(catalog, "Casio8500FixedTotalizer.rtm", "Fixed Totalizer",
                  {right("RecNumber", "No.", 15), description,
                   Column(QStringLiteral("Amount"), QStringLiteral("Amount"), 32, kMoney, TextAlign::Right),
                   Column(QStringLiteral("Quantity"), QStringLiteral("Quantity"), 22, QStringLiteral("#,##0.####"),
                          TextAlign::Right)});
    addPollReport(catalog, "Casio8500Group.rtm", "Group",
                  {right("GroupNumber", "Group", 15), description, money("Amount", "Amount", 32), quantity()});
    // Registered as a function taking the consolidated flag, because a column list alone could not
    // carry the extra level items.
    catalog.add(QStringLiteral("Casio8500PLU.rtm"), pluWithLevels, true);
    QList<Column> byDept = pluColumns();
    // Both inserts go to position 0, so the later one ends up first: DeptNumber, DeptName, then
    // the PLU columns.
    byDept.insert(0, textColumn("DeptName", "Department", 30));
    byDept.insert(0, right("DeptNumber", "Dept", 12));
    addPollReport(catalog, "Casio8500PLUByDept.rtm", "PLU By Department", byDept);
}
