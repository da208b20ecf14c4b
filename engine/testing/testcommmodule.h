#pragma once
// The test family's protocol module: the PC's side of the simple acknowledged protocol the
// register simulator's echo dialect speaks, so sessions and the communications window run
// end to end before any real family exists. It is written apart from the simulator on
// purpose: each side checks the other.
//
// Frame: STX, payload, ETX, one check byte (XOR of the payload and ETX). The register
// answers a frame with ACK (or NAK for a bad one); "GET <name>" with ACK, one frame per
// block, EOT; "PUT <name> <data>" with ACK; anything else with ACK and the frame echoed.
// Blocks travel as hexadecimal text, since their bytes may be STX or ETX.
//   log-on  "LOGON", good when the echo comes back
//   send    "PUT <class name> <block>" per work-file block
//   save    "GET <class name>" of the programming file; poll: "GET <class name>" of the report
// A request is repeated after a NAK (kMaxNaks times) or a time-out (kMaxTries in all), then
// the job fails. Steps trace "<Step> <PollState>-Msg_<PollMsg>" into the port log.
// A register that was only slow answers a request repeated after a time-out twice: the
// second ACK and echo of the log-on come while the next request waits for its answer. They
// are passed over ("d" in the log), the ACK before them included, so they fail no job.
#include "engine/commbase.h"
#include "engine/testing/testecr.h"

#include <optional>

class TdmCommTest : public TdmCommBase {
    Q_OBJECT

public:
    static constexpr char kStx = 0x02, kEtx = 0x03, kEot = 0x04, kAck = 0x06, kNak = 0x15;
    static constexpr int kReplyTicks = 36;    // two seconds for each answer
    static constexpr int kMaxTries = 3;       // sends of one request before a time-out fails it
    static constexpr int kMaxNaks = 3;        // refusals of one request before the job fails
    static constexpr quint16 kTcpPort = 6001;

    using TdmCommBase::TdmCommBase;

    void Create(tCommLog& logMemo, int spare, quint8 registerIndex, platform::Line& port, tCommMachine& machine,
                TCommResultEvent onResult, platform::TickClock& clock) override;
    void LogOn() override;
    void LogOff() override;
    void SendProgram(tCommItem& item) override;
    void GetProgram(tCommItem& item) override;
    void ReadReport(tCommItem& item) override;
    quint16 TcpPort() const override { return kTcpPort; }
    int LongestTimeoutTicks() const override { return kReplyTicks; }

    static QByteArray Frame(const QByteArray& payload);
    // The payload of a whole frame; none when it is no frame or its check fails.
    static std::optional<QByteArray> PayloadOf(const QByteArray& frame);

private:
    enum class Receiving { Program, Report };

    void logOnStep();
    void sendStep();
    void receiveStep();
    void trace(const char* step);
    void request(const QByteArray& payload);
    void repeat();
    void onRefused();
    void onTimeout();
    void onLineError();
    void startReceive(const QString& name);
    void storeBlock();
    void finishReceive();
    // Whether the block just in is the late echo of a request repeated after a time-out
    // (taken out of those still expected).
    bool takeLateEcho();

    QByteArray m_request;
    QByteArray m_payload;
    int m_tries = 0;
    int m_naks = 0;
    int m_timedOutSends = 0;           // of the request in hand, that may still be answered
    QList<QByteArray> m_lateEchoes;    // echoes still to come from such sends
    // a send
    QList<QByteArray> m_blocks;
    int m_next = 0;
    // a save or poll
    Receiving m_receiving = Receiving::Program;
    bool m_acknowledged = false;
    int m_received = 0;
};

// The test family's model with its protocol module.
class tEcrTestCommModel : public tEcrTestModel {
public:
    using tEcrTestModel::tEcrTestModel;
    TdmCommBase* CreateCommModule(QObject* owner, bool useTcpIp) override;
    bool SupportsTcpIp() const override { return true; }
};

class tEcrMaintTestCommModel final : public tEcrMaint<tEcrTestCommModel> {
public:
    using tEcrMaint::tEcrMaint;
    QString ClassName() const override { return QStringLiteral("tEcrMaintTestModel"); }
};

// RegisterTestFamily, with the models above in place of the plain ones (same names).
void RegisterTestCommFamily();
