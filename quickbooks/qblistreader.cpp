#include "quickbooks/qblistreader.h"

#include "quickbooks/cp1252.h"
#include "quickbooks/qbtables.h"

#include "platform/text/messagetext.h"
#include "platform/text/textlines.h"

#include <QBuffer>
#include <QIODevice>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>
#include <optional>

namespace qb {

namespace {

// A line in Windows-1252.
QString fromCp1252(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        text[i] = cp1252Char(static_cast<unsigned char>(bytes[i]));
    return text;
}

bool isUtf8(const QByteArray& line)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    [[maybe_unused]] const QString text = utf8.decode(line);
    return !utf8.hasError();
}

QString unquoted(const QString& field)
{
    if (field.size() < 2 || !field.startsWith(QLatin1Char('"')) || !field.endsWith(QLatin1Char('"')))
        return field;
    QString inner = field.mid(1, field.size() - 2);
    inner.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return inner;
}

// The fields of a line up to (not including) a field that starts with "!".
QStringList fieldsOf(const QString& line)
{
    QStringList fields;
    for (const QString& raw : line.split(QLatin1Char('\t'))) {
        if (raw.startsWith(QLatin1Char('!')))
            break;
        fields << unquoted(raw);
    }
    return fields;
}

// A list with its names seen so far, without regard to case.
class NameSet {
public:
    bool addNew(const QString& name)
    {
        const QString key = name.toCaseFolded();
        if (m_names.contains(key))
            return false;
        m_names.insert(key);
        return true;
    }

private:
    QSet<QString> m_names;
};

class Reader {
public:
    explicit Reader(int taxVendorColumn) : m_taxVendor(taxVendorColumn) {}

    std::optional<ListFileError> line(int number, const QStringList& fields);
    QbLists lists;

private:
    // Field `column` checked against the column it goes to; sets m_error when it does not fit.
    QString take(const QStringList& fields, int column, const FieldSpec& spec, const char* what);
    // A name not yet in its list (a repeat is counted); false also after an error.
    bool isNew(NameSet& seen, const QString& name);
    void addName(QStringList& list, NameSet& seen, const QString& name)
    {
        if (isNew(seen, name))
            list << name;
    }

    int m_taxVendor;
    int m_line = 0;
    std::optional<ListFileError> m_error;
    NameSet m_accounts, m_items, m_classes, m_customers, m_vendors, m_payItems, m_employees;
};

QString Reader::take(const QStringList& fields, int column, const FieldSpec& spec, const char* what)
{
    const QString value = fields.value(column);
    if (m_error)
        return value;
    if (column == 1 && value.trimmed().isEmpty()) {
        m_error = ListFileError{m_line, QStringLiteral("the %1 has no name").arg(QLatin1String(what))};
    } else if (spec.size > 0 && value.size() > spec.size) {
        m_error = ListFileError{m_line, QStringLiteral("the %1 \"%2\" is longer than the %3 characters %4 holds")
                                            .arg(QLatin1String(what), platform::startOf(value),
                                                 QString::number(spec.size), spec.name())};
    } else if (const QString lacking = cp1252Lacks(value); !lacking.isEmpty()) {
        // The IIF files written for QuickBooks are in Windows-1252: such a name could only
        // reach them changed.
        m_error = ListFileError{m_line, QStringLiteral("the %1 \"%2\" holds %3, which a QuickBooks file cannot hold")
                                            .arg(QLatin1String(what), platform::startOf(value), characterName(lacking))};
    }
    return value;
}

bool Reader::isNew(NameSet& seen, const QString& name)
{
    if (m_error)
        return false;
    if (!seen.addNew(name)) {
        ++lists.repeatsSkipped;
        return false;
    }
    return true;
}

std::optional<ListFileError> Reader::line(int number, const QStringList& fields)
{
    m_line = number;
    if (fields.isEmpty())
        return std::nullopt;
    const QString& keyword = fields.first();
    // Keywords are compared with case, as QuickBooks writes them.
    if (keyword == QLatin1String("ACCNT")) {
        const QString name = take(fields, 1, QBAccountsColumns::AcctName, "account");
        const QString type = take(fields, 4, QBAccountsColumns::AcctType, "account type");
        if (isNew(m_accounts, name))
            lists.accounts.append({name, type});
    } else if (keyword == QLatin1String("INVITEM")) {
        QbItem item;
        item.name = take(fields, 1, QBInvItemsColumns::ItemName, "item");
        item.type = take(fields, 4, QBInvItemsColumns::ItemType, "item type");
        item.incomeAcct = take(fields, 7, QBInvItemsColumns::IncomeAcct, "income account");
        item.price = take(fields, 12, QBInvItemsColumns::Price, "price");
        item.taxable = fields.value(14) != QLatin1String("N");
        item.taxVend = take(fields, m_taxVendor, QBInvItemsColumns::TaxVend, "tax vendor");
        if (isNew(m_items, item.name))
            lists.items.append(item);
    } else if (keyword == QLatin1String("CLASS")) {
        addName(lists.classes, m_classes, take(fields, 1, QBClassesColumns::ClassName, "class"));
    } else if (keyword == QLatin1String("CUST")) {
        addName(lists.customers, m_customers, take(fields, 1, QBCustomerColumns::CustName, "customer"));
    } else if (keyword == QLatin1String("VEND")) {
        addName(lists.vendors, m_vendors, take(fields, 1, QBVendorsColumns::VendorName, "vendor"));
    } else if (keyword == QLatin1String("PAYITEM")) {
        // Only hourly items can be booked from the registers' time keeping.
        if (fields.value(5) == QLatin1String("HOURLY"))
            addName(lists.payItems, m_payItems, take(fields, 1, QBPayItemsColumns::PayItemName, "pay item"));
    } else if (keyword == QLatin1String("EMP")) {
        addName(lists.employees, m_employees, take(fields, 1, QBEmployeeColumns::EmpName, "employee"));
    }
    return m_error;
}

}  // namespace

bool QbLists::isEmpty() const
{
    return accounts.isEmpty() && items.isEmpty() && classes.isEmpty() && customers.isEmpty() && vendors.isEmpty() &&
           payItems.isEmpty() && employees.isEmpty();
}

QString ListFileError::text() const
{
    return line > 0 ? QStringLiteral("Line %1: %2").arg(line).arg(reason) : reason;
}

int taxVendorColumn(int versionIndex)
{
    return versionIndex <= 1 ? 16 : 17;
}

namespace {

ListFileError tooLong(int line)
{
    return {line, QStringLiteral("the line is longer than %1 characters; this is not a QuickBooks list file")
                      .arg(kLongestListLine)};
}

ListFileError unreadable(const QString& why)
{
    return {0, QStringLiteral("The file cannot be read: %1").arg(why)};
}

// Whether `line` begins as a line of a list file does: a "!" header, a keyword (capital
// letters, as QuickBooks writes every one) standing alone or before a TAB, or nothing.
bool startsALine(const QString& line)
{
    const QString first = line.section(QLatin1Char('\t'), 0, 0);
    if (first.startsWith(QLatin1Char('!')) || line.isEmpty())
        return true;
    return !first.isEmpty() && std::all_of(first.cbegin(), first.cend(), [](QChar c) { return c >= u'A' && c <= u'Z'; });
}

// A CR that stands alone ends a line only in a file whose lines all end so, and only where
// what follows begins a line; anywhere else it is a line break inside a value, which no name
// may hold. `before` is the line that ended at it, `line` the one after it.
std::optional<ListFileError> strayCr(int number, const QString& before, const QString& line, bool lfEnds)
{
    if (!lfEnds && startsALine(line))
        return std::nullopt;
    const QString value = before.section(QLatin1Char('\t'), -1) + QLatin1Char('\r') + line.section(QLatin1Char('\t'), 0, 0);
    return ListFileError{number, QStringLiteral("the value \"%1\" holds a carriage return (\\r) that does not end the "
                                                "line; a name cannot hold a line break")
                                     .arg(platform::startOf(value))};
}

}  // namespace

std::variant<QbLists, ListFileError> readListFile(QIODevice& device, int taxVendorColumn)
{
    // UTF-8 when every line is (a file saved by a newer tool), else Windows-1252. A line end
    // is never part of a UTF-8 sequence, so the lines tell it as the whole file would.
    bool utf8 = true;
    bool lfEnds = false;
    {
        platform::TextLines lines(device, kLongestListLine);
        platform::TextLines::Status status;
        while ((status = lines.next()) == platform::TextLines::Line) {
            utf8 = utf8 && isUtf8(lines.line());
            lfEnds = lfEnds || lines.lineEnd() == platform::TextLines::CrLf || lines.lineEnd() == platform::TextLines::Lf;
        }
        if (status == platform::TextLines::TooLong)
            return tooLong(lines.number());
        if (status == platform::TextLines::ReadError)
            return unreadable(lines.errorString());
    }
    if (!device.seek(0))
        return unreadable(device.errorString());
    Reader reader(taxVendorColumn);
    platform::TextLines lines(device, kLongestListLine);
    platform::TextLines::Status status;
    QString before;
    bool afterLoneCr = false;
    while ((status = lines.next()) == platform::TextLines::Line) {
        const QByteArray& bytes = lines.line();
        QString line = utf8 ? QString::fromUtf8(bytes) : fromCp1252(bytes);
        if (utf8 && lines.number() == 1 && line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        if (afterLoneCr)
            if (auto error = strayCr(lines.number() - 1, before, line, lfEnds))
                return *error;
        if (line.contains(QChar(0)))
            return ListFileError{lines.number(), QStringLiteral("the line \"%1\" holds a NUL (\\0), so it is not text; "
                                                                "this is not a QuickBooks list file")
                                                     .arg(platform::startOf(line))};
        if (auto error = reader.line(lines.number(), fieldsOf(line)))
            return *error;
        before = line;
        afterLoneCr = lines.lineEnd() == platform::TextLines::LoneCr;
    }
    if (status == platform::TextLines::TooLong)
        return tooLong(lines.number());
    if (status == platform::TextLines::ReadError)
        return unreadable(lines.errorString());
    // Taking an empty result would empty every list: the wrong file chosen must change nothing.
    if (reader.lists.isEmpty() && reader.lists.repeatsSkipped == 0)
        return ListFileError{0, QStringLiteral("The file holds no QuickBooks lists (no ACCNT, INVITEM, CLASS, CUST, "
                                               "VEND, PAYITEM or EMP lines); nothing was imported.")};
    return std::move(reader.lists);
}

std::variant<QbLists, ListFileError> readListFile(const QByteArray& bytes, int taxVendorColumn)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return readListFile(buffer, taxVendorColumn);
}

}  // namespace qb
