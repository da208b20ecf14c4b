/*
 * Holds the standard names of the financial and employee report lines and builds the two message
 * files on them. A name's position in its list is its line number, so the order in which the
 * helper functions append decides which text belongs to which line. Receiving a record takes the
 * text from the bytes and looks the standard name up by place; inserting defaults writes the names
 * into the lines the table lacks. The two lists share long runs of names, so an edit to a shared
 * helper moves lines in both reports.
 */
#include "registers/sam4s7000/programming/reportmessages.h"

#include "platform/table/table.h"

#include <QSet>
#include <QStringList>

namespace {

// Description alone takes bytes of the record, 0 to 16, which is the whole record size of 17.
// Number and DefDescription stay on the PC.
constexpr FieldSpec kMessageFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::PcOnly("DefDescription", FieldType::String, 17),
    field::Text("Description", 0, 17),
};
constexpr IndexSpec kMessageIndexes[] = {{"", "Number", IndexOption::Primary}};
// With 76 lines a block, the 180 default lines go out as 76, 76 and 28.
constexpr FileSpec kFinancialMsg{.className = "tEcrPrgSam4s7000FinancialMsg",
                                 .prgName = "Financial Report Message",
                                 .layout = {kMessageFields, kMessageIndexes, 17},
                                 .recordsPerBlock = 76,
                                 .fileNumber = 21,
                                 .defaultsPerRecord = false};
// The 118 default lines take two blocks, 76 and 42.
constexpr FileSpec kEmployeeMsg{.className = "tEcrPrgSam4s7000EmployeeMsg",
                                .prgName = "Employee Report Message",
                                .layout = {kMessageFields, kMessageIndexes, 17},
                                .recordsPerBlock = 76,
                                .fileNumber = 22,
                                .group = "Employee",
                                .defaultsPerRecord = false};

// `from`..`to` numbered: "<prefix><n><suffix>".
void addRun(QStringList& names, const char* prefix, int from, int to, const char* suffix = "")
{
    // Both ends are included: "R/A " from 1 to 5 adds five names, "R/A 1" to "R/A 5".
    for (int n = from; n <= to; ++n)
        names << QLatin1String(prefix) + QString::number(n) + QLatin1String(suffix);
}

void addNames(QStringList& names, std::initializer_list<const char*> list)
{
    for (const char* name : list)
        names << QLatin1String(name);
}

// The lines both reports share, from "CREDIT TAX1" to "FOREIGN 5" and from "DRAWER1 TOTAL" to
// "WASTE"; each report puts its own lines around them.
void addCreditToForeign(QStringList& names)
{
    addRun(names, "CREDIT TAX", 1, 6);
    addNames(names, {"FOOD STMP CREDIT", "MDSE RETURN", "ERROR CORRECT", "PREVIOUS VOID", "TRANS VOID", "CANCEL",
                     "GROSS SALES", "CASH SALES", "CHECK SALES"});
    addRun(names, "R/A ", 1, 5);
    addRun(names, "P/O ", 1, 5);
    addNames(names, {"HASH TOTAL", "AUDACTION", "NO SALE/NON-ADD#", "CASH-IN-DRAWER", "CHECK-IN-DRAWER",
                     "FD/S-IN-DRAWER"});
    addRun(names, "MISC TEND ", 1, 16);
    addRun(names, "FOREIGN ", 1, 5);
    addRun(names, "DRAWER", 1, 3, " TOTAL");
    addNames(names, {"PROMO", "WASTE", "TRAINING TOTAL", "BAL FORWARD", "GUESTS", "PREVIOUS BALANCE", "CHECKS PAID",
                     "SERVICE", "TIP TOTAL"});
}

void addTaxes(QStringList& names)
{
    names << QStringLiteral("NON-TAX");
    addRun(names, "TAX", 1, 6, " SALES");
    addRun(names, "TAX", 1, 6);
    addRun(names, "XMPTAX", 1, 6, " SALES");
    addNames(names, {"EAT IN SALES", "TAKE OUT SALES", "DRIVE THRU SALES"});
    addRun(names, "% ", 1, 10);
}

const QStringList& financialNames()
{
    // The list is built once, on the first call, and later calls return a reference to the same
    // strings, so looking up a name for each record stays cheap.
    static const QStringList names = [] {
        QStringList n;
        for (int level = 1; level <= 20; ++level)
            n << QStringLiteral("+PLU LVL%1 TTL").arg(level) << QStringLiteral("-PLU LVL%1 TTL").arg(level);
        n << QStringLiteral("ADJST TTL");
        addTaxes(n);
        n << QStringLiteral("NET SALES");
        addCreditToForeign(n);
        addNames(n, {"CASH DEC AMT", "CHECK DEC AMT", "FD/S DEC AMT"});
        addRun(n, "MISC", 1, 16, " DEC AMT");
        addNames(n, {"COUPON SALES", "ROUND TTL", "M&M TTL", "TRANSFER TTL"});
        return n;
    }();
    return names;
}

const QStringList& employeeNames()
{
    static const QStringList names = [] {
        QStringList n{QStringLiteral("NET SALES")};
        addTaxes(n);
        addCreditToForeign(n);
        addNames(n, {"ROUND TTL", "M&M TTL", "TRANSFER IN", "TRANSFER OUT"});
        return n;
    }();
    return names;
}

QString nameAt(const QStringList& names, int line)
{
    return line >= 1 && line <= names.size() ? names[line - 1] : QString();
}

void insertMessages(platform::Table& table, int rows, const QStringList& names, const QString& defaultPast,
                    const QString& textPast)
{
    InsertMissingLines(table, rows, [&](int line) {
        // The lower end needs no check, because InsertMissingLines calls this with lines from 1
        // upwards.
        const bool named = line <= names.size();
        table.setValue(QStringLiteral("DefDescription"), named ? names[line - 1] : defaultPast);
        table.setValue(QStringLiteral("Description"), named ? names[line - 1] : textPast);
    });
}

}  // namespace

void InsertMissingLines(platform::Table& table, int rows, const std::function<void(int line)>& fill)
{
    // The numbers are gathered before the first append, since appending moves the table off the
    // row being read. The set also lets the rows stand in any order and collapses duplicates.
    QSet<int> held;
    for (bool more = table.first(); more; more = table.next())
        held.insert(table.value(QStringLiteral("Number")).toInt());
    for (int line = 1; line <= rows; ++line) {
        if (held.contains(line))
            continue;
        // `fill` runs between append and post with Number already set, so it should set columns of
        // the current row and leave the cursor alone.
        table.append();
        table.setValue(QStringLiteral("Number"), line);
        fill(line);
        table.post();
    }
}

QString Sam4sFinancialLineName(int line)
{
    return nameAt(financialNames(), line);
}

QString Sam4sEmployeeLineName(int line)
{
    return nameAt(employeeNames(), line);
}

void tEcrPrgSam4s7000ReportMsg::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex)
{
    // The base class decodes the text and moves `offset` past the record; the name is added to the
    // row afterwards, as no byte carries it.
    tEcrPrgSam4s7000::DecodeRecord(row, buffer, offset, recIndex);
    const QString name = StandardName(RowNumber(recIndex));
    row.setValue("DefDescription", name.isEmpty() ? QStringLiteral("Not Used") : name);
}

const FileSpec* tEcrPrgSam4s7000FinancialMsg::Spec() const
{
    return &kFinancialMsg;
}

void tEcrPrgSam4s7000FinancialMsg::FillDefaults(platform::Table& table)
{
    insertMessages(table, kDefaultRows, financialNames(), QStringLiteral("Not Used"), QStringLiteral("Not Used"));
}

const FileSpec* tEcrPrgSam4s7000EmployeeMsg::Spec() const
{
    return &kEmployeeMsg;
}

// Past the names the text is left null and the name is in capitals, unlike the "Not Used" that
// DecodeRecord sets. A default line sent and received back therefore changes its DefDescription.
void tEcrPrgSam4s7000EmployeeMsg::FillDefaults(platform::Table& table)
{
    insertMessages(table, kDefaultRows, employeeNames(), QStringLiteral("NOT USED"), QString());
}
