#pragma once
// Builders for the two layouts most report forms start from: the listing of a table (the
// maintenance screens' print) and the report of one stored poll (its AllPolls row at the
// top, one line per report row, totals at the end). A family whose report needs more
// builds on the result or writes its own layout.

#include "shell/report/reporttemplate.h"

#include <QList>
#include <QString>

namespace DefaultTemplates {

struct Column {
    Column(QString f, QString t, double w = 30, QString fmt = {}, TextAlign a = TextAlign::Left, bool s = false)
        : field(std::move(f)), title(std::move(t)), width(w), format(std::move(fmt)), align(a), sum(s)
    {
    }
    QString field;
    QString title;
    double width = 30;           // mm
    QString format;              // display format of the values
    TextAlign align = TextAlign::Left;
    bool sum = false;            // poll reports: totalled in the summary
    bool checkBox = false;       // a box, ticked where the value is true, instead of its text
};

// Money as every family's prints write it: "$1,234.50", a refund or a negative total in
// brackets, "($1.25)", and nothing ever "$.00".
QString moneyFormat();

// What a single poll's print says of it under the title. Short: its machine, store, poll
// date and Z counter. Register: also the machine number, the register's own date, the area
// and type read and the registers read (Data2); RegisterWithoutRange: all that but the
// registers read. A consolidated print always says what it sums instead.
enum class PollHeader { Short, Register, RegisterWithoutRange };

// Letter paper (turned when the columns are wider together than it), 6.35 mm margins:
// the title and the print date, the column titles on every
// page, one line per row of "DBPipeline", "Page n of N" at the foot.
ReportTemplate listing(const QString& title, const QList<Column>& columns);

// As the listing, with what `header` says of the poll from "DBPipeline1" under the title,
// and the summed columns' totals at the end (none when no column sums). The consolidated
// form says so in its title and shows what it sums instead: the first and last poll date
// ("From:", "To:"), the machines and the number of polls, the store range, the poll type
// and area chosen (the AllPolls fields a consolidation writes, consolidation.h).
ReportTemplate pollReport(const QString& title, const QList<Column>& columns, bool consolidated = false,
                          PollHeader header = PollHeader::Short);

// The poll report of a transaction report over its columns, among them Description, Amount
// and Quantity (their detail items "ppDBText1" to "ppDBText3"), with the hidden
// variable "vGTAmount" over the amount: the print window's handlers show it on grand-total
// rows in place of the stored amount (vGTAmountCalc, ppDetailBand1BeforePrint).
ReportTemplate transactionReport(const QString& title, const QList<Column>& columns, bool consolidated = false);

// A sub-report over `pipeline` (a table the print links to the report's rows) laid out as
// `columns` from `indent` mm: their titles in its header, a line a row in its detail; the
// items are named `prefix` and the field ("<prefix>JobNum"), the bands `name` and "Header" /
// "Detail".
ReportSubReport subReport(const QString& name, const QString& pipeline, const QList<Column>& columns, double indent,
                          const QString& prefix);

// The detail items of `t` on the column `placeholder` print `field` of "DBPipeline2", the
// table the report's print links in (a name or price of the poll's machine), instead.
void fromLookup(ReportTemplate& t, const QString& placeholder, const QString& field);

}  // namespace DefaultTemplates
