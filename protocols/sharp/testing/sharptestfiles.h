#pragma once
// Small Sharp programming and report classes for tests, until the model classes exist.
// Both carry Sharp records: after the register's sequence digit a block's text is
//   <file hex, 2><block number, 4 digits>"0"<last-block mark "1"/"0">"/"<records>
// and the first block of a file is a header with no records. Records are "code,text;".
#include "protocols/sharp/sharpfaces.h"

#include <QByteArray>
#include <QList>
#include <QPair>

// Program file 0x2A: rows Code (integer) and Name (text), with the PC-only change marks
// DtModified and Changed that changes-only sends read. The table is opened (created
// first) when it is handed over closed.
class tEcrPrgSharpTestFile : public tEcrPrgSharp {
public:
    QString ClassName() const override { return QStringLiteral("tEcrPrgSharpTestFile"); }
    QString GetPrgName() const override { return QStringLiteral("Test File"); }
    quint8 GetFileNumber() const override { return 0x2A; }
    FieldDefs GetFieldDefs() const override;
    IndexDefs GetIndexDefs() const override;
    void PrgFlToTbl(tWorkFile& workFile, platform::Table& table) override;
    void TblToPrgFl(tWorkFile& workFile, platform::Table& table, bool newFile) override;

    int ReceivedBlockCount = -1;   // the block count of the last work file read

private:
    void openTable(platform::Table& table) const;
};

// "Test File Append": adds its rows to the register's Test File, read from that file's table.
class tEcrPrgSharpTestFileAppend : public tEcrPrgSharpTestFile {
public:
    QString ClassName() const override { return QStringLiteral("tEcrPrgSharpTestFileAppend"); }
    QString ParentClassName() const override { return QStringLiteral("tEcrPrgSharpTestFile"); }
    QString GetPrgName() const override { return QStringLiteral("Test File Append"); }
};

// "Test File Changes Only": the Test File's rows changed since it was last sent.
class tEcrPrgSharpTestFileChangesOnly : public tEcrPrgSharpTestFile {
public:
    QString ClassName() const override { return QStringLiteral("tEcrPrgSharpTestFileChangesOnly"); }
    QString ParentClassName() const override { return QStringLiteral("tEcrPrgSharpTestFile"); }
    QString GetPrgName() const override { return QStringLiteral("Test File Changes Only"); }
    PartialSend GetPartialSend() const override { return PartialSend::ChangesOnly; }
};

// Makes the three Test File classes known by class name (as a family does at start-up).
void RegisterSharpTestFiles();

// Report file 0x31 "Sharp Test": rows PollId, Code, Name.
class tEcrRptSharpTest : public tEcrRptSharp {
public:
    QString ClassName() const override { return QStringLiteral("tEcrRptSharpTest"); }
    QString GetReportName() const override { return QStringLiteral("Sharp Test"); }
    int GetFileNumber() const override { return 0x31; }
    int RequestParamLength() const override { return 4; }
    FieldDefs GetFieldDefs() const override;
    IndexDefs GetIndexDefs() const override;
    void ProcessBlock(platform::Table& table, const QByteArray& block) override;
};

// The texts (after the sequence digit) of a file holding `records`, header first.
QList<QByteArray> SharpTestBlocks(int fileNumber, const QList<QPair<int, QString>>& records, int perBlock = 2);
