// The Sharp TCP/IP module's line: the stream of frames, the conversations' runner, pauses
// and the connection. The jobs: sharptcpjobs.cpp.
#include "protocols/sharp/tdmcommsharptcpip.h"

#include "engine/commitem.h"
#include "engine/commmachine.h"
#include "platform/line/line.h"
#include "platform/clock/tickspeed.h"
#include "platform/line/ticktimer.h"

TdmCommSharpTcpIp::~TdmCommSharpTcpIp() = default;

void TdmCommSharpTcpIp::Create(tCommLog& logMemo, int spare, quint8 registerIndex, platform::Line& port,
                               tCommMachine& machine, TCommResultEvent onResult, platform::TickClock& clock)
{
    TdmCommSharpBase::Create(logMemo, spare, registerIndex, port, machine, std::move(onResult), clock);
    // Every byte goes to the frame assembler, which cuts by length: no packet matches single
    // bytes on a binary stream (an empty frame begins 00 04, and 0x04 is EOT).
    platform::PacketSpec stream;
    stream.chunks = true;
    stream.autoEnable = true;
    stream.maxLength = 65536;
    m_stream = AddPacket(stream, [this](const QByteArray& bytes) { onBytes(bytes); });
    m_pause = std::make_unique<platform::TickTimer>(clock);
    m_pause->setRepeating(false);
    connect(&port, &platform::Line::outputTaken, this, [this] {
        if (m_waitOutBuffer && Port->pendingOutput() <= kOutputBuffer - kOutputRoom)
            Dispatch([this] {
                // a cancelled job's burst stays where it was
                if (m_waitOutBuffer && m_burstJob == JobSerial() && AwaitingResult())
                    sendBurst();
            });
    });
}

void TdmCommSharpTcpIp::LogOn()
{
    trace(QStringLiteral("START_LOG_ON"));
    m_frames.clear();
    ReportResult(Port && Port->isOpen() ? CommResult::mpmSuccessful : CommResult::mpmFailed);
}

void TdmCommSharpTcpIp::StopPackets()
{
    TdmCommSharpBase::StopPackets();
    if (m_pause)
        m_pause->stop();
    m_waiting = false;
    m_waitOutBuffer = false;
    stopOpening();
}

// --- frames ---------------------------------------------------------------------------------------

void TdmCommSharpTcpIp::onBytes(const QByteArray& bytes)
{
    m_frames.push(bytes);
    while (const std::optional<sharp::tcp::FrameAssembler::Result> r = m_frames.next()) {
        if (!r->frame) {
            badFrame(r->fault);
            continue;
        }
        onFrame(*r->frame);
    }
}

void TdmCommSharpTcpIp::badFrame(const QString& fault)
{
    trace(QStringLiteral("Bad_Frame ") + fault);
    if (!AwaitingResult() || m_waiting)
        return;
    AddLog(fault);
    State = PollState::PollFailed;
    Msg = PollMsg::BadCrc;
    CallStep();
}

// The frame's type says which event the running conversation gets; the register's address
// octet and sequence are kept for the traces only.
void TdmCommSharpTcpIp::onFrame(const sharp::tcp::Frame& frame)
{
    using namespace sharp::tcp;
    RxSeq = frame.seq;
    RxType = frame.type;
    if (m_waiting) {
        trace(QStringLiteral("Frame_During_Pause %1").arg(frame.type, 2, 16, QLatin1Char('0')));
        return;
    }
    m_frame = frame;
    switch (frame.type) {
    case Ack: Msg = PollMsg::GotAck; break;
    case AckEnd: Msg = PollMsg::GotAckEnd; break;
    case NakEnd:
        ErrorCode = frame.code;
        Msg = PollMsg::GotNakEnd;
        break;
    case StatusReply: Msg = PollMsg::GotBlock; break;
    default:
        if (!isDataType(frame.type)) {
            trace(QStringLiteral("Unknown_Frame_Type %1").arg(frame.type, 2, 16, QLatin1Char('0')));
            return;
        }
        Msg = PollMsg::GotBlock;
        break;
    }
    CallStep();
}

void TdmCommSharpTcpIp::sendFrame(const QByteArray& frame)
{
    try {
        SendBytes(frame);
    } catch (const ECommLineError& e) {
        AddLog(QString::fromUtf8(e.what()));
        State = PollState::PollFailed;
    }
}

// A command goes with the current sequence number, which then moves on (modulo 255).
void TdmCommSharpTcpIp::sendCommand(const sharp::Request& request)
{
    AppendLog(QStringLiteral(">"));
    sendFrame(sharp::tcp::commandFrame(m_address, m_frameSeq, request));
    m_frameSeq = quint8((m_frameSeq + 1) % 255);
    if (!ended())
        StartBlockTimer(kBlockTicks);
}

void TdmCommSharpTcpIp::sendEmptyAck()
{
    sendFrame(sharp::tcp::emptyAck(m_address, m_frameSeq));
}

QString TdmCommSharpTcpIp::nakText() const
{
    switch (ErrorCode) {
    case 1: return QStringLiteral(" ECR Busy ");
    case 2: return QStringLiteral(" Unknown Error ");
    default: return QStringLiteral(" Error %1 ").arg(ErrorCode);
    }
}

// --- the connection and pauses --------------------------------------------------------------------

void TdmCommSharpTcpIp::withOpenLine(std::function<void()> then)
{
    stopOpening();
    if (Port->isOpen())
        return then();
    trace(QStringLiteral("Reconnecting"));
    const quint64 job = JobSerial();
    m_opened = connect(Port, &platform::Line::opened, this, [this, job, then = std::move(then)] {
        const std::function<void()> next = then;   // the connection goes, and its copy with it
        stopOpening();
        if (job == JobSerial())
            Dispatch(next);
    });
    m_openFailed = connect(Port, &platform::Line::openFailed, this, [this, job](platform::OpenFailure, const QString& why) {
        stopOpening();
        if (job != JobSerial())
            return;
        Dispatch([this, why] {
            noConnection();
            AddLog(why);
            CallStep();
        });
    });
    StartBlockTimer(kBlockTicks);   // a connection that neither comes nor fails times out
    Port->open();
}

// A connection given up (its job ended or timed out) no longer runs what waited for it.
void TdmCommSharpTcpIp::stopOpening()
{
    disconnect(std::exchange(m_opened, {}));
    disconnect(std::exchange(m_openFailed, {}));
}

// The register could not be reached again (refused, or no answer within the block timer).
void TdmCommSharpTcpIp::noConnection()
{
    stopOpening();
    AppendLog(QStringLiteral("Error connecting to Register"));
    State = PollState::PollFailed;
}

void TdmCommSharpTcpIp::pause(int ticks, std::function<void()> then)
{
    StopBlockTimer();
    m_waiting = true;
    emit activity();   // a prescribed pause is no silence of the register
    QObject::disconnect(m_pause.get(), nullptr, this, nullptr);
    const quint64 job = JobSerial();
    connect(m_pause.get(), &platform::TickTimer::timeout, this, [this, job, then = std::move(then)] {
        m_waiting = false;
        if (job == JobSerial())
            Dispatch(then);
    });
    m_pause->start(platform::pauseTicks(ticks));
}

// --- conversations --------------------------------------------------------------------------------

TdmCommSharpTcpIp::Conversation TdmCommSharpTcpIp::conversation(const char* label)
{
    auto c = std::make_shared<SharpTcpConversation>();
    c->label = label;
    return c;
}

void TdmCommSharpTcpIp::begin(const Conversation& c)
{
    m_conv = c;
    Step = [this, c] { run(c); };
    Msg = PollMsg::InitMsg;
    run(c);
}

// Every event of the running conversation: its row for the state and event acts, an event
// no row takes is unexpected (the timer that runs keeps running). A conversation that has
// come to its end runs its end once.
void TdmCommSharpTcpIp::run(const Conversation& c)
{
    if (c->over)
        return;
    trace(QLatin1String(c->label) + nameOf(State) + QStringLiteral("-Msg_") + nameOf(Msg));
    if (!ended()) {
        if (const tCommTransition* t = c->Find(State, Msg)) {
            const auto act = t->act;
            act();
        } else {
            UnexpectedMessage();
        }
    }
    if (ended() && m_conv == c && !c->over) {
        c->over = true;
        StopBlockTimer();
        if (c->ended)
            c->ended();
    }
}

bool TdmCommSharpTcpIp::startJob(tCommItem& item)
{
    PrgItem = &item;
    Skipped = false;
    m_waitOutBuffer = false;
    SentRecords = 0;
    ErrorCode = 0;
    m_frameSeq = 0;
    State = PollState::PollInit;
    Msg = PollMsg::InitMsg;
    const std::optional<quint8> address = sharp::tcp::addressOctet(CurMachine->PCAddress);
    if (!address) {
        // the frames carry it: nothing goes out without it
        FailJob(QStringLiteral("The PC address \"%1\" has no number after its last point").arg(CurMachine->PCAddress));
        return false;
    }
    m_address = *address;
    return true;
}

TdmCommBase* CreateSharpTcpIpCommModule(QObject* owner, std::shared_ptr<SharpModelTables> tables)
{
    auto* module = new TdmCommSharpTcpIp(owner);
    module->SetModelTables(std::move(tables));
    return module;
}
