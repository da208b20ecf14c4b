#pragma once
// A TEC 1595 for sessions in tests until the TEC 1595 model exists: maker 3, model 0, reached
// over TCP/IP, whose module is TdmCommTec1595, with one file of the register's shape (group
// names, "4P4": 12 bytes, 39 a reply block, up to 99 entries; its name starts as a TEC file's,
// so the TEC family sends it to the terminals a job chooses).
#include "engine/testing/testcommmodule.h"
#include "protocols/tec/tecfaces.h"

class tEcrPrgTEC1595TestGroup : public tEcrPrgTEC1595 {
public:
    const FileSpec* Spec() const override;
    QByteArray CommandBytes() const override { return "4P4"; }
    int RecordsInSentBlock(int) const override { return perBlock; }
    int perBlock = 39;   // records a sent block holds
    int entries = 99;    // entries the register holds

protected:
    const char* PositionColumn() const override { return "Number"; }
    int ListLength() const override { return entries; }
};

// A report of the register's record shape ("A", the financial report's letter): type,
// number, amount and count of each 16-byte record. It keeps the terminal value each pass
// handed its AllPolls row (the report base names the terminal by it in Data2).
class tEcrRptTecTestA : public tEcrRptTEC1595 {
public:
    const ReportSpec* Spec() const override;
    char GetReportCode() const override { return 'A'; }
    void CreatePollRecord(const QString& ecrClass, const QString& machineId, int storeNumber, int machineNumber,
                          int familyValue) override;
    QList<int> passValues;
};

// The same records under the cashier report's letter "D", read per floating cashier.
class tEcrRptTecTestD : public tEcrRptTecTestA {
public:
    const ReportSpec* Spec() const override;
    char GetReportCode() const override { return 'D'; }
};

// "Link-PLU" of the register's shape: 7-byte records, 67 a reply block, 64 a sent block while
// a send runs (TecSendingFlag), 99 entries.
class tEcrPrgTEC1595TestLinkPlu : public tEcrPrgTEC1595 {
public:
    const FileSpec* Spec() const override;
    QByteArray CommandBytes() const override { return "4Pu"; }
    int RecordsInSentBlock(int blockNo) const override;

protected:
    const char* PositionColumn() const override { return "Number"; }
    int ListLength() const override { return 99; }
};

class tEcrTec1595TestModel : public tEcrTestCommModel {
public:
    using tEcrTestCommModel::tEcrTestCommModel;
    TdmCommBase* CreateCommModule(QObject* owner, bool useTcpIp) override;
    bool SupportsTcpIp() const override { return true; }
    // File 0: the group names, 1: Link-PLU; report 0: "A", 1: "D".
    std::unique_ptr<tEcrPrg> CreateProgram(int index) const override;
    std::unique_ptr<tEcrRpt> CreateReport(int index) const override;
};

// A reply of the register to a report request as the module stores it: the 48-byte head
// (`mark` at 19, at 30-31 the bytes after byte 31), the records, then `extra` bytes more.
QByteArray TecReportReply(const QList<QByteArray>& records, char mark = 'E', int extra = 0);

// Registers tEcrTec1595TestModel as model 0 of maker 3 and the file class by name.
void RegisterTec1595TestFamily();

// Machine `machineId` of `folder` as a TEC 1595 (maker 3, model 0, ROM version
// `romVersion`) reached over TCP/IP at 127.0.0.1 and `port`.
void SetTecTcpMachine(const QString& folder, const QString& machineId, quint16 port, int romVersion = 0);
