/*
 * Turns the department and markdown records of the Sharp 600 into three reports. The department
 * report fits its field offsets to the description width in FieldWidthBytes, then trims and scales
 * the decoded values. The group report reuses that decoding but adds each department into one row
 * per group, using lookups that StartPoll empties and the first record of a poll fills again. The
 * markdown report knows its key only from the block's position, so ProcessBlock sets m_key before
 * the records are decoded.
 */
#include "registers/sharp600/reports/dept.h"

#include "platform/table/table.h"

namespace {

// Declared for a description of 16 bytes; the header's field width 4 moves what follows it.
constexpr FieldSpec kDeptReportFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::Number("Department", 0, 1),
    field::Text("Description", 1, 16),
    field::Signed("Amount", 17, 5).cents(),
    field::Signed("Quantity", 22, 4).as(FieldType::Float),
    field::Hex("OIL", 26, 4).as(FieldType::Float),
};
constexpr IndexSpec kDeptReportIndexes[] = {{"", "PollId;Department", IndexOption::Primary}};
// The 30 bytes are 1 + 16 + 5 + 4 + 4. The layout has a name of its own because the group report
// decodes its records with it too.
constexpr RecordLayout kDeptLayout{kDeptReportFields, kDeptReportIndexes, 30};

// Areas X1/Z1 and X2/Z2, the four print choices, read and reset, retrieve choice, register list.
constexpr ReportSpec kDept{.className = "tEcrRptSharp600Dept",
                           .reportName = "Department",
                           .layout = kDeptLayout,
                           .keyFields = "Department;Description",
                           .displayFields = "Department;Description;Amount;Quantity;OIL",
                           .sumFields = "Amount;Quantity;OIL",
                           .graphFields = "Description;Amount",
                           .templateName = "Sharp600Dept.rtm",
                           .fileNumber = 1,
                           .options = tEcrRptSharp600::kSalesOptions,
                           .zeroSkipFields = "Amount;Quantity;OIL"};

// No column comes straight from a record, hence the record length of 0 in the spec below;
// StoreRecord fills them from a decoded department.
constexpr FieldSpec kGroupReportFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::PcOnly("DeptGroupNum", FieldType::Integer),
    field::PcOnly("Index", FieldType::Integer),
    field::PcOnly("DeptGroupName", FieldType::String, 32),
    field::PcOnly("Amount", FieldType::Currency),
    field::PcOnly("Quantity", FieldType::Float),
};
constexpr IndexSpec kGroupReportIndexes[] = {{"", "PollId;DeptGroupNum;Index", IndexOption::Primary}};

// `Index` is where the group first came in one poll: no key of a consolidation.
constexpr ReportSpec kDeptGrp{.className = "tEcrRptSharp600DeptGrp",
                              .reportName = "Department Group",
                              .layout = {kGroupReportFields, kGroupReportIndexes, 0},
                              .keyFields = "DeptGroupNum;DeptGroupName",
                              .displayFields = "DeptGroupNum;Index;DeptGroupName;Amount;Quantity",
                              .sumFields = "Amount;Quantity",
                              .graphFields = "DeptGroupName;Amount",
                              .templateName = "Sharp600DeptGrp.rtm",
                              .fileNumber = 1,
                              .options = 71139};

// The 9 bytes hold department, amount and quantity. MarkdownId and Description are not in the
// record and are set by DecodeRecord.
constexpr FieldSpec kMarkdownFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::PcOnly("MarkdownId", FieldType::Integer),
    field::Number("Department", 0, 1),
    field::PcOnly("Description", FieldType::String, 20),
    field::Signed("Amount", 1, 5).cents(),
    field::Signed("Quantity", 6, 3).as(FieldType::Float),
};
// MarkdownId is part of the key because the same department can come once under each markdown key.
constexpr IndexSpec kMarkdownIndexes[] = {{"", "PollId;MarkdownId;Department", IndexOption::Primary}};

constexpr ReportSpec kMarkdown{.className = "tEcrRptSharp600DeptMarkDown",
                               .reportName = "Dept. Markdown",
                               .layout = {kMarkdownFields, kMarkdownIndexes, 9},
                               .keyFields = "MarkdownId;Department;Description",
                               .displayFields = "MarkdownId;Department;Description;Amount;Quantity",
                               .sumFields = "Amount;Quantity",
                               .templateName = "Sharp600DeptMrkDwn.rtm",
                               .fileNumber = 2,
                               .options = 67043};

// Longest description kept, equal to the declared width of the column.
constexpr int kDescriptionColumn = 16;

}  // namespace

const ReportSpec* tEcrRptSharp600Dept::Spec() const { return &kDept; }
const ReportSpec* tEcrRptSharp600DeptGrp::Spec() const { return &kDeptGrp; }
const ReportSpec* tEcrRptSharp600DeptMarkDown::Spec() const { return &kMarkdown; }

void tEcrRptSharp600Dept::RecordFields(std::vector<FieldSpec>& fields) const
{
    // The fields are addressed by their position in kDeptReportFields, so a column added or moved
    // there has to be followed here. A width of 16 gives the declared offsets 17, 22 and 26; a
    // width of 12 gives 13, 18 and 22, and RecordBytes() then returns 26.
    const int w = FieldWidthBytes[4];
    fields[2].width = w;            // Description
    fields[3].offset = w + 1;       // Amount
    fields[4].offset = w + 6;       // Quantity
    fields[5].offset = w + 10;      // OIL: big-endian in binary, decimal digits in text
    if (!Binary())
        fields[5].codec = Codec::Number;
}

void tEcrRptSharp600Dept::DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index)
{
    tEcrRptSharp600::DecodeRecord(row, data, offset, index);
    // The header may announce a description wider than the column, so the text is cut to 16
    // characters.
    row.setValue("Description", row.value("Description").toString().left(kDescriptionColumn));
    // With fractions the quantity is in thousandths: 1500 becomes 1.5. The group report decodes
    // through here as well and so adds up scaled quantities.
    if (CountsFractions())
        row.setValue("Quantity", row.value("Quantity").toDouble() / 1000.0);
}

// --- Department Group --------------------------------------------------------------------------

const RecordLayout& tEcrRptSharp600DeptGrp::RecordDeclaration() const
{
    // The records on the line are those of the department report, while this report's own layout
    // describes only the summed table.
    return kDeptLayout;
}

void tEcrRptSharp600DeptGrp::StartPoll()
{
    // The row ids must not outlive the poll, or its departments would be added to rows of an
    // earlier one. Clearing the group lookups makes the next record read the tables again.
    tEcrRptSharp600Dept::StartPoll();
    m_groupsRead = false;
    m_groupOfDept.clear();
    m_groupNames.clear();
    m_rowOfGroup.clear();
}

void tEcrRptSharp600DeptGrp::readGroups()
{
    // Set ahead of the reading, so a table that cannot be opened is not tried again for each
    // record. Its lookup then stays empty and the fallbacks in StoreRecord apply.
    m_groupsRead = true;
    if (const auto depts = OpenModelTable("tEcrPrgSharp600Dept"))
        for (bool more = depts->first(); more; more = depts->next())
            m_groupOfDept.insert(depts->value(QStringLiteral("DeptNumber")).toInt(), depts->value(QStringLiteral("Group1")).toInt());
    // In this table DeptNumber holds the number of the group, the value that Group1 refers to.
    if (const auto groups = OpenModelTable("tEcrPrgSharp600DeptGroup"))
        for (bool more = groups->first(); more; more = groups->next())
            m_groupNames.insert(groups->value(QStringLiteral("DeptNumber")).toInt(), groups->value(QStringLiteral("Description")).toString());
}

void tEcrRptSharp600DeptGrp::StoreRecord(platform::Table& table, const QByteArray& block, int offset, int index, bool)
{
    if (!m_groupsRead)
        readGroups();
    // Decoded into a row of its own, since the report table has the columns of the groups and not
    // those of a department.
    RecordRow dept(kDeptLayout);
    DecodeRecord(dept, block, offset, index);
    const int number = dept.value("Department").toInt();
    const int group = m_groupOfDept.value(number, number);   // a department not in the table is its own group
    // Departments assigned to group 0 are left out of the report.
    if (group == 0)
        return;
    const QString name = m_groupNames.contains(group) ? m_groupNames.value(group) : UnnamedGroup(group);
    const double amount = dept.value("Amount").toDouble();
    const double quantity = dept.value("Quantity").toDouble();

    const auto row = m_rowOfGroup.constFind(group);
    // The first department of a group appends the row and later ones add to it: with 10.00 and
    // then 5.50 in group 2, one row ends at 15.50. If the remembered row can't be reached, a new
    // one is appended and takes its place in the lookup.
    if (row != m_rowOfGroup.constEnd() && table.gotoRowId(*row)) {
        table.edit();
        table.setValue(QStringLiteral("Amount"), table.value(QStringLiteral("Amount")).toDouble() + amount);
        table.setValue(QStringLiteral("Quantity"), table.value(QStringLiteral("Quantity")).toDouble() + quantity);
        table.post();
        return;
    }
    table.append();
    table.setValue(QStringLiteral("PollId"), PollId);
    table.setValue(QStringLiteral("DeptGroupNum"), group);
    // Position of the department that opened the group; those added later leave it unchanged.
    table.setValue(QStringLiteral("Index"), index);
    table.setValue(QStringLiteral("DeptGroupName"), name.left(32));
    table.setValue(QStringLiteral("Amount"), amount);
    table.setValue(QStringLiteral("Quantity"), quantity);
    // The row id is known only once the row is posted, so the lookup is filled last.
    m_rowOfGroup.insert(group, table.post());
}

// --- Dept. Markdown ----------------------------------------------------------------------------

QString tEcrRptSharp600DeptMarkDown::KeyText(int key)
{
    if (key >= 1 && key <= 5)
        return QStringLiteral("Item (-) %1").arg(key);
    // Keys 6 to 10 count from 1 again, so 7 gives "Item % 2". The lone percent sign stays, as
    // arg() replaces only a percent sign followed by a number.
    if (key >= 6 && key <= 10)
        return QStringLiteral("Item % %1").arg(key - 5);
    return {};
}

void tEcrRptSharp600DeptMarkDown::ProcessBlock(platform::Table& table, const QByteArray& block)
{
    // Block 1 is the header and goes to the base class in both modes. In binary, block 2 then
    // holds key 1 and block 11 key 10.
    if (Binary() || BlockCount == 1) {
        // Binary: every block after the header holds one key's records.
        m_key = BlockCount - 1;
        tEcrRptSharp600::ProcessBlock(table, block);
        return;
    }
    // Text: a header block ahead of each key's data block; the data blocks are the even ones.
    if (BlockCount % 2 != 0)
        return;
    // Block 2 gives key 1, block 4 key 2 and block 20 key 10.
    m_key = BlockCount / 2;
    PollLayout();
    const int size = GetRecordSize();
    // A block shorter than its frame counts as no records, and a rest too short for a whole record
    // is dropped. The first record starts at character 10 of the block.
    const int count = std::max(0, BlockLength - kTextBlockFrame) / size;
    for (int i = 0; i < count; ++i)
        StoreRecord(table, block, 10 + size * i, i, false);
}

void tEcrRptSharp600DeptMarkDown::DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index)
{
    tEcrRptSharp600::DecodeRecord(row, data, offset, index);
    // Relies on ProcessBlock having set m_key for this block, as the record itself does not name
    // its key.
    row.setValue("MarkdownId", m_key);
    row.setValue("Description", KeyText(m_key));
}
