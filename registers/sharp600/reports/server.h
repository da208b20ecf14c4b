#pragma once
// "Server" (file 82): the register's totals of every server in one list of label, amount and
// quantity records; a record labelled 0x1001 opens the next server's section. Servers are
// numbered by section and named from the machine's server table (the n-th row), labels from
// its function texts; rows keep the register's order (RecNum).
#include "registers/sharp600/reports/tecrrptsharp600.h"

#include <QHash>
#include <QStringList>

class tEcrRptSharp600Server : public tEcrRptSharp600 {
public:
    static constexpr int kNextServer = 0x1001;

    const ReportSpec* Spec() const override;
    QString GetReportJobCode() const override { return QStringLiteral("40"); }
    // A frame a server (file 81 holds the servers) after the header.
    int ReadFramesByAllocation() const override { return 81; }
    void DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index) override;

protected:
    void StartPoll() override;

private:
    void readNames();

    int m_server = 0;
    bool m_namesRead = false;
    QStringList m_serverNames;          // in server order
    QHash<int, QString> m_labelTexts;   // by function code; the first row of a code
};
