/*
 * Supplies matching data and layout for a sales report. createTable() stores rows in a real table,
 * while reportTemplate() assembles bands from the small item builders and returns the layout as a
 * value. The two are tied together only by the field names Dept, Item and Amount, so a field
 * renamed in the schema must be renamed in the template too. A test can also run the template over
 * another source that has those fields.
 */
#pragma once
// A small grouped sales report for the tests and the bench: a table of (Dept, Item, Amount)
// rows and a template with a page header (title, "Page n of N"), a department group with a
// header and a footer sum, a detail line, a summary (grand total, row count) and a page
// footer ("Page n", page total). The paper is short (60 mm) so a few rows fill a page.

#include "platform/table/fielddef.h"
#include "platform/table/restructure.h"
#include "platform/table/table.h"
#include "platform/table/tablesession.h"
#include "shell/report/reporttemplate.h"

#include <QString>
#include <utility>
#include <vector>

namespace salesfixture {

// A row without its key, which createTable() assigns.
struct Sale {
    int dept;
    QString item;
    double amount;
};

inline platform::TableSchema schema()
{
    platform::TableSchema s;
    s.fields = {{"Id", platform::FieldType::Integer}, {"Dept", platform::FieldType::Integer},
                {"Item", platform::FieldType::String, 20}, {"Amount", platform::FieldType::Currency}};
    // The primary index is on Id alone, so departments, items and amounts may repeat from row to
    // row.
    s.indexes = {{"", {"Id"}, platform::IndexOption::Primary, {}}};
    return s;
}

// Creates "Sales" in `folder` holding `sales` in order.
inline void createTable(const QString& folder, const std::vector<Sale>& sales)
{
    // The table must exist with this schema before it can be opened below.
    platform::createOrRestructure(folder, QStringLiteral("Sales"), schema());
    platform::Table t(folder, QStringLiteral("Sales"));
    t.open();
    // All the rows are posted between one begin and one commit.
    t.session().begin();
    int id = 0;
    for (const Sale& s : sales) {
        t.append();
        // Incremented before use, so three sales get the Ids 1, 2 and 3 in the order given.
        t.setValue(QStringLiteral("Id"), ++id);
        t.setValue(QStringLiteral("Dept"), s.dept);
        t.setValue(QStringLiteral("Item"), s.item);
        t.setValue(QStringLiteral("Amount"), s.amount);
        t.post();
    }
    t.session().commit();
}

// The base of the other builders. Items sit at the top of their band and are 5 mm high, which fits
// the lowest band used here and holds 8 point letters, about 2.8 mm. The pipeline stays empty,
// meaning the report's main one.
inline ReportItem text(ItemKind kind, const QString& name, double x, double w, const QString& field = {},
                       const QString& format = {})
{
    ReportItem i;
    i.kind = kind;
    i.name = name;
    i.rect = QRectF(x, 0, w, 5);
    i.field = field;
    i.format = format;
    i.font.size = 8;
    return i;
}

inline ReportItem label(const QString& name, double x, double w, const QString& caption)
{
    ReportItem i = text(ItemKind::Label, name, x, w);
    i.text = caption;
    return i;
}

// An item at x = 60 ends at 90 mm, the right edge between the margins, so the totals line up under
// the amounts. With CalcReset::Group the group name stays empty, which means the group of the band
// the item is on.
inline ReportItem sum(const QString& name, double x, CalcReset reset, const QString& field = QStringLiteral("Amount"))
{
    ReportItem i = text(ItemKind::Calc, name, x, 30, field, QStringLiteral("#,##0.00"));
    i.function = CalcFunction::Sum;
    i.reset = reset;
    i.align = TextAlign::Right;
    return i;
}

inline ReportItem system(const QString& name, double x, SystemField what)
{
    ReportItem i = text(ItemKind::System, name, x, 40);
    i.system = what;
    return i;
}

// Sets present, which is false by default; a band not built here, such as the title band,
// therefore stays out of the report.
inline ReportBand band(BandKind kind, const QString& name, double height, QList<ReportItem> items)
{
    ReportBand b;
    b.kind = kind;
    b.name = name;
    b.present = true;
    b.height = height;
    b.items = std::move(items);
    return b;
}

inline ReportTemplate reportTemplate()
{
    ReportTemplate t;
    t.title = QStringLiteral("Sales");
    t.page.paperName = QStringLiteral("Custom");
    // Margins of 5 mm leave 90 x 50 mm. The page header (8) and footer (6) take 14 of the height,
    // leaving 36 mm, while a department of three rows needs 6 + 3 x 5 + 6 = 27. Changing a height
    // here moves the page breaks that tests count on.
    t.page.width = 100;
    t.page.height = 60;
    t.page.marginLeft = t.page.marginTop = t.page.marginRight = t.page.marginBottom = 5;
    t.pageHeader = band(BandKind::PageHeader, QStringLiteral("ppHeaderBand1"), 8,
                        {label(QStringLiteral("lblTitle"), 0, 40, QStringLiteral("Sales by Department")),
                         system(QStringLiteral("sysPages"), 50, SystemField::PageSetDesc)});
    ReportItem line;
    line.kind = ItemKind::Line;
    line.name = QStringLiteral("lnHeader");
    // No height makes it a horizontal rule, placed below the 5 mm texts and inside the 8 mm band.
    line.rect = QRectF(0, 7, 90, 0);
    t.pageHeader.items.append(line);

    ReportGroup dept;
    dept.name = QStringLiteral("grpDept");
    dept.field = QStringLiteral("Dept");
    dept.header = band(BandKind::GroupHeader, QStringLiteral("ppGroupHeaderBand1"), 6,
                       {label(QStringLiteral("lblDept"), 0, 20, QStringLiteral("Department")),
                        text(ItemKind::DBText, QStringLiteral("txtDept"), 20, 10, QStringLiteral("Dept"))});
    dept.footer = band(BandKind::GroupFooter, QStringLiteral("ppGroupFooterBand1"), 6,
                       {label(QStringLiteral("lblDeptTotal"), 0, 30, QStringLiteral("Department total")),
                        sum(QStringLiteral("calcDeptTotal"), 60, CalcReset::Group)});
    // The list takes a copy, so dept has to be complete by now.
    t.groups = {dept};
    t.detail = band(BandKind::Detail, QStringLiteral("ppDetailBand1"), 5,
                    {text(ItemKind::DBText, QStringLiteral("txtItem"), 5, 40, QStringLiteral("Item")),
                     text(ItemKind::DBText, QStringLiteral("txtAmount"), 60, 30, QStringLiteral("Amount"),
                          QStringLiteral("#,##0.00;(#,##0.00)"))});
    // Index 1 is txtAmount, so this depends on the order of the items above. Right alignment
    // matches the sums below it.
    t.detail.items[1].align = TextAlign::Right;
    // Starts as a sum and is turned into a row count. The format is cleared because two decimals
    // would print 8 rows as 8.00.
    ReportItem count = sum(QStringLiteral("calcCount"), 30, CalcReset::Report);
    count.function = CalcFunction::Count;
    count.format.clear();
    t.summary = band(BandKind::Summary, QStringLiteral("ppSummaryBand1"), 6,
                     {label(QStringLiteral("lblGrand"), 0, 20, QStringLiteral("Grand total")), count,
                      sum(QStringLiteral("calcGrandTotal"), 60, CalcReset::Report)});
    t.pageFooter = band(BandKind::PageFooter, QStringLiteral("ppFooterBand1"), 6,
                        {system(QStringLiteral("sysPageNo"), 0, SystemField::PageNoDesc),
                         sum(QStringLiteral("calcPageTotal"), 60, CalcReset::Page)});
    return t;
}

}  // namespace salesfixture
