/*
 * Files PLU sales records under the department that the machine's PLU programming gives the item.
 * Decoding starts with the plain PLU decoder, then DepartmentOf looks the code and type up in a
 * map that OpenLookupTables builds on first use and CloseLookupTables drops. The department is
 * therefore the one programmed when the map was filled, and the primary key puts it ahead of the
 * code.
 */
#include "registers/sharp410/reports/plubydept.h"

#include "platform/table/bulk.h"
#include "platform/table/table.h"

namespace {

constexpr FieldSpec kByDeptFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::PcOnly("DeptNumber", FieldType::Integer),
    field::Number("PLUCode", 0, 6).as(FieldType::Float),
    SHARP410_PLU_SALES_FIELDS(6),
};
constexpr FieldSpec kByDeptFields2A[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::PcOnly("DeptNumber", FieldType::Integer),
    field::PcOnly("PLUCode", FieldType::Float),
    SHARP410_PLU_SALES_FIELDS(14),
    field::PcOnly("Type", FieldType::Integer),
};
constexpr IndexSpec kByDeptIndexes[] = {{"", "PollId;DeptNumber;PLUCode", IndexOption::Primary}};
constexpr IndexSpec kByDeptIndexes2A[] = {{"", "PollId;DeptNumber;PLUCode;Type", IndexOption::Primary}};

// Areas X1/Z1 and X2/Z2, the four print choices, modes X and Z, the retrieve choice.
constexpr quint32 kByDeptOptions = 7651;

constexpr ReportSpec byDeptSpec(const char* className, bool secondRom)
{
    return {.className = className,
            .reportName = "PLU By Department",
            .layout = secondRom ? RecordLayout{kByDeptFields2A, kByDeptIndexes2A, 82} : RecordLayout{kByDeptFields, kByDeptIndexes, 74},
            .recordsPerBlock = secondRom ? 12 : 13,
            .keyFields = "DeptNumber;PLUCode;Description",
            .displayFields = "DeptNumber;PLUCode;Description;Amount;Quantity;L2Amount;L2Quantity",
            .sumFields = "Amount;Quantity;L2Amount;L2Quantity",
            .templateName = "Sharp410PLUbyDept.rtm",
            .fileNumber = 17,
            .options = kByDeptOptions,
            .zeroSkipFields = "L2Amount;L2Quantity;Amount;Quantity"};
}

constexpr ReportSpec kByDept = byDeptSpec("tEcrRptSharp410PLUByDept", false);
constexpr ReportSpec kByDept2A = byDeptSpec("tEcrRptSharp410PLUByDept2A", true);

}  // namespace

const ReportSpec* tEcrRptSharp410PLUByDept::Spec() const { return &kByDept; }
const ReportSpec* tEcrRptSharp410PLUByDept2A::Spec() const { return &kByDept2A; }

void tEcrRptSharp410PLUByDept::OpenLookupTables()
{
    if (m_departments)
        return;
    // Created before the table is opened: if that fails the map stays empty, every lookup gives 0
    // and the table is not tried again for each record.
    m_departments.emplace();
    const std::unique_ptr<platform::Table> plus = OpenLookupTable(QStringLiteral("PLU"), PluClass());
    if (!plus)
        return;
    // Whether codes are typed is read from the table itself. Type is asked for last, so item[2]
    // exists only when typed is true.
    const bool typed = plus->hasField(QStringLiteral("Type"));
    QStringList fields{QStringLiteral("PLUCode"), QStringLiteral("DeptNumber")};
    if (typed)
        fields << QStringLiteral("Type");
    const QList<QVariantList> items = platform::columnValues(*plus, fields);
    m_departments->reserve(items.size());
    // An untyped table is keyed with type 0, the same 0 the first ROM's DecodeRecord looks up. A
    // code listed twice keeps the later department.
    for (const QVariantList& item : items)
        m_departments->insert({qint64(item[0].toDouble()), typed ? item[2].toInt() : 0}, item[1].toInt());
}

int tEcrRptSharp410PLUByDept::DepartmentOf(qint64 code, int type)
{
    OpenLookupTables();
    return m_departments->value({code, type}, 0);
}

void tEcrRptSharp410PLUByDept::DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index)
{
    tEcrRptSharp410PLU::DecodeRecord(row, data, offset, index);
    row.setValue("DeptNumber", DepartmentOf(qint64(row.value("PLUCode").toDouble()), 0));
}

void tEcrRptSharp410PLUByDept2A::DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index)
{
    const int start = offset;
    // Calls the PLU decoder directly and skips the first ROM's department step, which would look
    // up PLUCode before the typed code is filled in.
    tEcrRptSharp410PLU::DecodeRecord(row, data, offset, index);
    const auto [code, type] = TypedCodeAt(data, start);
    row.setValue("PLUCode", double(code));
    row.setValue("Type", type);
    // In the tests 12345 is programmed with type 0 only, so the record of type 0 gets department 8
    // and the one of type 4 gets 0.
    row.setValue("DeptNumber", DepartmentOf(code, type));
}
