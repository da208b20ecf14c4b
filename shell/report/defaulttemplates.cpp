#include "shell/report/defaulttemplates.h"

#include <algorithm>
#include <utility>

namespace DefaultTemplates {

QString moneyFormat()
{
    return QStringLiteral("$#,##0.00;($#,##0.00)");
}

namespace {

constexpr double kLine = 5;        // mm per text line at 9 pt
constexpr double kColumnGap = 2;   // mm kept free at the right of every column

// A column's text box: narrower than the column by the gap, so a right-aligned value never
// runs into the value of the next column ("1" and "12/1/2026" would read "112/1/2026").
double boxWidth(const Column& c)
{
    return std::max(1.0, c.width - kColumnGap);
}

ReportItem textItem(ItemKind kind, const QString& name, double x, double y, double w, const QString& text = {})
{
    ReportItem i;
    i.kind = kind;
    i.name = name;
    i.rect = QRectF(x, y, w, kLine);
    i.text = text;
    i.font.size = 9;
    return i;
}

ReportItem ruleAt(const QString& name, double y, double width)
{
    ReportItem i;
    i.kind = ItemKind::Line;
    i.name = name;
    i.rect = QRectF(0, y, width, 0);
    i.penWidth = 0.3;
    return i;
}

ReportBand band(BandKind kind, const QString& name, double height)
{
    ReportBand b;
    b.kind = kind;
    b.name = name;
    b.present = true;
    b.height = height;
    return b;
}

double contentWidth(const ReportTemplate& t)
{
    return t.page.width - t.page.marginLeft - t.page.marginRight;
}

// Columns wider together than the page turn the paper: they print across it.
void fitPage(ReportTemplate& t, const QList<Column>& columns)
{
    double width = 0;
    for (const Column& c : columns)
        width += c.width;
    if (width > contentWidth(t) && !t.page.landscape())
        std::swap(t.page.width, t.page.height);
}

// Title and print date, then `extra` lines, then the column titles and a rule.
void addHeader(ReportTemplate& t, const QString& title, const QList<Column>& columns, const QList<ReportItem>& extra,
               double extraHeight)
{
    const double width = contentWidth(t);
    t.pageHeader = band(BandKind::PageHeader, QStringLiteral("ppHeaderBand1"), 0);
    ReportItem caption = textItem(ItemKind::Label, QStringLiteral("lblTitle"), 0, 0, width * 0.7, title);
    caption.font.size = 12;
    caption.font.bold = true;
    caption.rect.setHeight(7);
    ReportItem date = textItem(ItemKind::System, QStringLiteral("sysDate"), width * 0.7, 0, width * 0.3);
    date.system = SystemField::DateTime;
    date.align = TextAlign::Right;
    t.pageHeader.items = {caption, date};
    t.pageHeader.items.append(extra);
    double y = 9 + extraHeight;
    double x = 0;
    for (const Column& c : columns) {
        ReportItem head = textItem(ItemKind::Label, QStringLiteral("lbl") + c.field, x, y, boxWidth(c), c.title);
        head.font.bold = true;
        head.align = c.align;
        t.pageHeader.items.append(head);
        x += c.width;
    }
    t.pageHeader.items.append(ruleAt(QStringLiteral("lnHeader"), y + kLine + 0.5, width));
    t.pageHeader.height = y + kLine + 2;
}

// The item printing column `c`'s value at `x`: its text, or its check box.
ReportItem valueItem(const Column& c, const QString& name, double x)
{
    ReportItem value = textItem(c.checkBox ? ItemKind::CheckBox : ItemKind::DBText, name, x, 0, boxWidth(c));
    value.field = c.field;
    value.format = c.format;
    value.align = c.align;
    return value;
}

void addDetail(ReportTemplate& t, const QList<Column>& columns)
{
    t.detail = band(BandKind::Detail, QStringLiteral("ppDetailBand1"), kLine);
    double x = 0;
    for (const Column& c : columns) {
        t.detail.items.append(valueItem(c, QStringLiteral("txt") + c.field, x));
        x += c.width;
    }
}

void addFooter(ReportTemplate& t)
{
    t.pageFooter = band(BandKind::PageFooter, QStringLiteral("ppFooterBand1"), 8);
    ReportItem pages = textItem(ItemKind::System, QStringLiteral("sysPages"), 0, 2, contentWidth(t));
    pages.system = SystemField::PageSetDesc;
    pages.align = TextAlign::Center;
    t.pageFooter.items = {pages};
}

// A field of the poll's AllPolls row shown under the title, after its caption.
struct PollField {
    const char* caption;
    const char* field;
    const char* format;
};

constexpr const char* kPollDateFormat = "M/d/yyyy h:mm AP";

// One stored poll: its machine, store, poll date and Z counter.
const QList<PollField>& singlePollFields()
{
    static const QList<PollField> fields{{"Machine:", "MachineId", ""},
                                         {"Store:", "StoreNumber", ""},
                                         {"Poll Date:", "PollDate", kPollDateFormat},
                                         {"Z Counter:", "ZCounter", ""}};
    return fields;
}

// One stored poll as the register tells of it: the machine's name and number, store, the
// register's date and the poll date, Z counter, area, type and, with `range`, the registers
// read.
QList<PollField> registerPollFields(bool range)
{
    QList<PollField> fields{{"Machine ID:", "MachineId", ""},
                            {"Store Number:", "StoreNumber", ""},
                            {"Machine Number:", "MachineNumber", ""},
                            {"ECR Date:", "EcrDate", kPollDateFormat},
                            {"Polled Date:", "PollDate", kPollDateFormat},
                            {"Z Counter:", "ZCounter", ""},
                            {"Area:", "PollArea", ""},
                            {"Type:", "PollType", ""}};
    if (range)
        fields.append({"Register Range:", "Data2", ""});
    return fields;
}

// A consolidated poll: the first and last poll date summed, the machines and the number of
// polls, the store range, type and area chosen. Its MachineId, PollDate and ZCounter name
// the machine it was started from, the start of the range and the last machine of the
// range: no one poll's, so none of them is shown.
const QList<PollField>& consolidatedPollFields()
{
    static const QList<PollField> fields{{"From:", "FromDate", kPollDateFormat},
                                         {"To:", "ToDate", kPollDateFormat},
                                         {"Machines:", "Data3", ""},
                                         {"Polls:", "Info1", ""},
                                         {"From Store:", "DataType", ""},
                                         {"To Store:", "StoreNumber", ""},
                                         {"Poll Type:", "Data1", ""},
                                         {"Area:", "Data2", ""}};
    return fields;
}

// The captions and values of `fields` from "DBPipeline1", two to a line under the title.
QList<ReportItem> pollFieldItems(const QList<PollField>& fields, double width)
{
    // room for the longest caption ("Register Range:") at 9 pt
    double captionWidth = 22;
    for (const PollField& f : fields)
        if (qstrlen(f.caption) > 12)
            captionWidth = 30;
    QList<ReportItem> items;
    for (int i = 0; i < fields.size(); ++i) {
        const double x = (i % 2) * width / 2;
        const double y = 9 + (i / 2) * kLine;
        const QString field = QString::fromLatin1(fields[i].field);
        items.append(textItem(ItemKind::Label, QStringLiteral("lblPoll") + field, x, y, captionWidth,
                              QString::fromLatin1(fields[i].caption)));
        ReportItem value = textItem(ItemKind::DBText, QStringLiteral("txtPoll") + field, x + captionWidth, y,
                                    width / 2 - captionWidth - 2);
        value.pipeline = QStringLiteral("DBPipeline1");
        value.field = field;
        value.format = QString::fromLatin1(fields[i].format);
        items.append(value);
    }
    return items;
}

}  // namespace

ReportTemplate listing(const QString& title, const QList<Column>& columns)
{
    ReportTemplate t;
    t.title = title;
    fitPage(t, columns);
    addHeader(t, title, columns, {}, 0);
    addDetail(t, columns);
    addFooter(t);
    return t;
}

ReportSubReport subReport(const QString& name, const QString& pipeline, const QList<Column>& columns, double indent,
                          const QString& prefix)
{
    ReportSubReport sub;
    sub.name = name;
    sub.pipeline = pipeline;
    sub.header = band(BandKind::GroupHeader, name + QStringLiteral("Header"), kLine + 1);
    sub.detail = band(BandKind::Detail, name + QStringLiteral("Detail"), kLine);
    double x = indent;
    for (const Column& c : columns) {
        ReportItem title = textItem(ItemKind::Label, prefix + QStringLiteral("Title") + c.field, x, 0, boxWidth(c), c.title);
        title.font.bold = true;
        title.align = c.align;
        sub.header.items.append(title);
        sub.detail.items.append(valueItem(c, prefix + c.field, x));
        x += c.width;
    }
    return sub;
}

void fromLookup(ReportTemplate& t, const QString& placeholder, const QString& field)
{
    for (ReportItem& item : t.detail.items)
        if (item.field == placeholder) {
            item.field = field;
            item.pipeline = QStringLiteral("DBPipeline2");
        }
}

ReportTemplate pollReport(const QString& title, const QList<Column>& columns, bool consolidated, PollHeader header)
{
    ReportTemplate t;
    t.title = consolidated ? QStringLiteral("Consolidated ") + title : title;
    fitPage(t, columns);
    const double width = contentWidth(t);
    const QList<PollField> fields = consolidated                     ? consolidatedPollFields()
                                    : header == PollHeader::Short    ? singlePollFields()
                                                                     : registerPollFields(header == PollHeader::Register);
    const QList<ReportItem> extra = pollFieldItems(fields, width);
    const double lines = double((fields.size() + 1) / 2);
    addHeader(t, t.title, columns, extra, lines * kLine + 2);
    addDetail(t, columns);

    // Lines of unlike kinds sum to nothing: no total line then.
    if (std::none_of(columns.begin(), columns.end(), [](const Column& c) { return c.sum; })) {
        addFooter(t);
        return t;
    }
    t.summary = band(BandKind::Summary, QStringLiteral("ppSummaryBand1"), kLine + 3);
    t.summary.items.append(ruleAt(QStringLiteral("lnTotal"), 1, width));
    double x = 0;
    bool captioned = false;
    for (const Column& c : columns) {
        if (c.sum) {
            ReportItem total = textItem(ItemKind::Calc, QStringLiteral("calcTotal") + c.field, x, 2, boxWidth(c));
            total.field = c.field;
            total.format = c.format;
            total.align = c.align;
            total.font.bold = true;
            t.summary.items.append(total);
        } else if (!captioned) {
            ReportItem caption = textItem(ItemKind::Label, QStringLiteral("lblTotal"), x, 2, boxWidth(c),
                                          QStringLiteral("Total"));
            caption.font.bold = true;
            t.summary.items.append(caption);
            captioned = true;
        }
        x += c.width;
    }
    addFooter(t);
    return t;
}

ReportTemplate transactionReport(const QString& title, const QList<Column>& columns, bool consolidated)
{
    ReportTemplate t = pollReport(title, columns, consolidated);
    ReportItem grandTotal;
    const QStringList named{QStringLiteral("Description"), QStringLiteral("Amount"), QStringLiteral("Quantity")};
    for (ReportItem& item : t.detail.items) {
        const qsizetype i = named.indexOf(item.field);
        if (i < 0)
            continue;
        item.name = QStringLiteral("ppDBText%1").arg(i + 1);
        if (i == 1)
            grandTotal = item;
    }
    grandTotal.kind = ItemKind::Calc;
    grandTotal.name = QStringLiteral("vGTAmount");
    grandTotal.field.clear();
    grandTotal.function = CalcFunction::None;
    grandTotal.reset = CalcReset::Report;
    grandTotal.visible = false;
    t.detail.items.append(grandTotal);
    return t;
}

}  // namespace DefaultTemplates
