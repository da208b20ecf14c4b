#pragma once
// The department totals of a Sharp 600 (register file 1) three ways:
//   "Department"        a row per department: number, description (the header's field
//                       width 4 wide), amount, quantity (thousandths when the register
//                       counts fractions) and the OIL count
//   "Department Group"  the same records summed into their groups (the department's Group1,
//                       named from the department-group table)
//   "Dept. Markdown"    file 2, the markdown totals of ten keys, a key a data block
#include "registers/sharp600/reports/tecrrptsharp600.h"

#include <QHash>

class tEcrRptSharp600Dept : public tEcrRptSharp600 {
public:
    const ReportSpec* Spec() const override;
    QString GetReportJobCode() const override { return QStringLiteral("10"); }
    int RecordBytes() const override { return FieldWidthBytes[4] + 14; }
    void DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index) override;

protected:
    void RecordFields(std::vector<FieldSpec>& fields) const override;
};

class tEcrRptSharp600DeptGrp : public tEcrRptSharp600Dept {
public:
    const ReportSpec* Spec() const override;
    QString GetReportJobCode() const override { return QStringLiteral("13"); }

    // The name of a group the department-group table lacks.
    static QString UnnamedGroup(int group) { return QStringLiteral("DPT GR-%1").arg(group); }

protected:
    const RecordLayout& RecordDeclaration() const override;
    void StartPoll() override;
    // Adds the department into its group's row of this poll.
    void StoreRecord(platform::Table& table, const QByteArray& block, int offset, int index, bool intoHeaderRow) override;

private:
    void readGroups();

    bool m_groupsRead = false;
    QHash<int, int> m_groupOfDept;
    QHash<int, QString> m_groupNames;
    QHash<int, qint64> m_rowOfGroup;   // this poll's rows
};

class tEcrRptSharp600DeptMarkDown : public tEcrRptSharp600 {
public:
    const ReportSpec* Spec() const override;
    QString GetReportJobCode() const override { return QStringLiteral("19"); }
    QString GetTableName() const override { return QStringLiteral("tEcrRptSharp600DeptMarkdown"); }
    // Over TCP/IP each of the ten keys comes as a header frame and a data frame: twenty
    // frames, of which the first header and the ten data frames are kept (keys 1 to 10).
    int ReadFrameCount() const override { return 20; }
    int RecordBytes() const override { return FieldWidthBytes[0] + 8; }
    void ProcessBlock(platform::Table& table, const QByteArray& block) override;
    void DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index) override;

    // "Item (-) 1" .. "Item (-) 5", "Item % 1" .. "Item % 5" for keys 1 to 10; else empty.
    static QString KeyText(int key);

private:
    int m_key = 0;
};
