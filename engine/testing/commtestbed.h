#pragma once
// A sandbox for tests of communications sessions: the register framework's sandbox (program
// folder, machines REG1..REG3 of the test family), the test family's protocol module
// registered, a fake clock, and an in-memory line whose host end every line request gets.
// Sessions started here are recorded: each finished job and the machine's message.
#include "engine/commitem.h"
#include "engine/commmachine.h"
#include "engine/commsession.h"
#include "engine/logfiles.h"
#include "engine/pendingtables.h"
#include "engine/testing/borrowedline.h"
#include "engine/testing/ecrtestbed.h"
#include "engine/testing/testcommmodule.h"
#include "engine/testing/testprg.h"
#include "engine/testing/testrpt.h"
#include "platform/clock/fakeclock.h"
#include "platform/line/memoryline.h"
#include "platform/line/ticktimer.h"

#include <QCoreApplication>
#include <QMap>
#include <stdexcept>

// What a session reported.
struct SessionRecord {
    QList<tCommItem*> items;           // in the order they were reported
    QList<int> statuses;               // their FinalStatus then
    QList<SessionMsg> machineMsgs;
    bool finished = false;

    TItemDoneEvent onItem()
    {
        return [this](tCommItem& item) {
            items << &item;
            statuses << item.FinalStatus;
        };
    }
    TMachineDoneEvent onMachine()
    {
        return [this](SessionMsg msg, tCommMachine&) { machineMsgs << msg; };
    }
};

// A modem on the device end of an in-memory line: "OK" to every command, and to the dial
// `dialAnswer` ("CONNECT 9600", "BUSY" ...; empty: no answer).
class AtResponder {
public:
    AtResponder(platform::Line& device, QByteArray dialAnswer) : m_device(device), m_dialAnswer(std::move(dialAnswer))
    {
        m_connection = QObject::connect(&device, &platform::Line::received,
                                        [this](const QByteArray& bytes) { onBytes(bytes); });
    }
    ~AtResponder() { QObject::disconnect(m_connection); }
    AtResponder(const AtResponder&) = delete;
    AtResponder& operator=(const AtResponder&) = delete;

private:
    void onBytes(const QByteArray& bytes)
    {
        if (m_connected)
            return;   // the line carries the register's data now
        m_pending += bytes;
        for (qsizetype end; (end = m_pending.indexOf('\r')) >= 0;) {
            const QByteArray command = m_pending.left(end).trimmed();
            m_pending.remove(0, end + 1);
            if (command.startsWith("ATD")) {
                if (!m_dialAnswer.isEmpty())
                    m_device.write("\r\n" + m_dialAnswer + "\r\n");
                m_connected = m_dialAnswer.startsWith("CONNECT");
            } else if (command.startsWith("AT")) {
                m_device.write("\r\nOK\r\n");
            }
        }
    }

    platform::Line& m_device;
    QByteArray m_dialAnswer;
    QByteArray m_pending;
    bool m_connected = false;
    QMetaObject::Connection m_connection;
};

// One job of a pending row: a file to send or save, or a report to poll, with the pending
// item's columns it stores (report options; "ConsolidateOpts" is "1" unless given, so no
// dialog asks).
struct QueuedJob {
    ActionType action;
    int classNumber;
    QVariantMap columns = {};
};

// A new pending row of machine `machineId` in `folder` (the next free number, returned)
// holding `jobs` in order; the pending tables are created first.
inline int QueueJobs(const QString& folder, const QString& machineId, const QList<QueuedJob>& jobs)
{
    if (!CreatePendingTables(folder))
        throw std::runtime_error("The pending tables cannot be made");
    platform::Table rows(folder, "Pending"), items(folder, "PendingItems");
    rows.open();
    items.open();
    const int number = rows.maxOf("PendingNumber").toInt() + 1;
    rows.append();
    rows.setValue("PendingNumber", number);
    rows.setValue("MachineId", machineId);
    rows.setValue("CurrentStatus", 0);
    rows.post();
    int priority = 0;
    for (const QueuedJob& job : jobs) {
        items.append();
        items.setValue("PendingNumber", number);
        items.setValue("PriorityNumber", ++priority);
        items.setValue("ClassNumber", job.classNumber);
        items.setValue("ActionType", int(job.action));
        items.setValue("CurrentStatus", 0);
        items.setValue("ConsolidateOpts", "1");
        for (auto it = job.columns.begin(); it != job.columns.end(); ++it)
            items.setValue(it.key(), it.value());
        items.post();
    }
    return number;
}

// What the history of `folder` says of a run: its status, its log and its items' statuses
// in their order.
struct HistoryRun {
    int status = -1;
    QString commLog;
    QList<int> itemStatuses;
};
// The latest run (an empty record when there is none).
inline HistoryRun LastHistoryRun(const QString& folder)
{
    platform::Table history(folder, "History"), items(folder, "HistoryItems");
    history.open();
    items.open();
    HistoryRun run;
    if (!history.last())
        return run;
    const QVariant id = history.value("HistoryId");
    run.status = history.value("Status").toInt();
    run.commLog = history.value("CommLog").toString();
    QMap<int, int> byItem;
    for (bool more = items.first(); more; more = items.next())
        if (items.value("HistoryId") == id)
            byItem[items.value("ItemId").toInt()] = items.value("Status").toInt();
    run.itemStatuses = byItem.values();
    return run;
}
// The only run (an empty record when the history holds none or more than one).
inline HistoryRun OnlyHistoryRun(const QString& folder)
{
    platform::Table history(folder, "History");
    history.open();
    return history.recordCount() == 1 ? LastHistoryRun(folder) : HistoryRun{};
}

class CommTestBed : public EcrTestBed {
protected:
    void SetUp() override
    {
        EcrTestBed::SetUp();
        RegisterTestCommFamily();
    }

    void TearDown() override
    {
        CurSession.reset();
        ClearSpacedJobKinds();
        EcrTestBed::TearDown();
    }

    // Every line request gets the host end of `pair`.
    CommLineFactory hostLines()
    {
        return [this](const CommLineRequest& request, platform::TickClock&) -> std::unique_ptr<platform::Line> {
            requests << request;
            return std::make_unique<BorrowedLine>(pair.host());
        };
    }

    tCommSetup setup() { return {hostLines(), &clock}; }

    // Machine `id` of the sandbox with its row's settings, on a direct line "COM1".
    std::unique_ptr<tCommMachine> machine(const QString& id = QStringLiteral("REG1"))
    {
        auto m = std::make_unique<tCommMachine>();
        m->SetMachineId(id);
        EXPECT_TRUE(m->LoadMachineRow());
        m->CommPort = QStringLiteral("COM1");
        return m;
    }

    static std::unique_ptr<tCommItem> sendJob(std::unique_ptr<tEcrPrg> prg)
    {
        auto item = std::make_unique<tCommItem>();
        item->ActionType = int(ActionType::SendProgram);
        item->Prg = std::move(prg);
        return item;
    }
    static std::unique_ptr<tCommItem> saveJob(std::unique_ptr<tEcrPrg> prg)
    {
        auto item = sendJob(std::move(prg));
        item->ActionType = int(ActionType::SaveProgram);
        return item;
    }
    static std::unique_ptr<tCommItem> pollJob()
    {
        auto item = std::make_unique<tCommItem>();
        item->ActionType = int(ActionType::PollRegister);
        item->Rpt = std::make_unique<tEcrRptTestSales>();
        item->TableName = item->Rpt->GetTableName();
        return item;
    }

    // Delivers what is in flight (line bytes, queued results) without moving the clock.
    void settle()
    {
        for (int round = 0; round < 20; ++round) {
            pair.flush();
            QCoreApplication::sendPostedEvents();
        }
    }
    void advance(int ticks) { platform::TickTimer::advance(clock, ticks); }

    // Starts a session on `list` with the sandbox's lines and clock.
    bool start(tCommList& list)
    {
        const bool started = DoComm(&list, record.onMachine(), record.onItem(), setup());
        if (CurSession)
            QObject::connect(CurSession.get(), &tCommSession::finished, [this] { record.finished = true; });
        return started;
    }

    // Moves the clock until the session is over (or `limit` ticks passed).
    void runToEnd(int limit = 2000)
    {
        for (int t = 0; t < limit && !record.finished; ++t)
            advance(1);
    }

    QString logText() const
    {
        return CurSession && CurSession->Window() ? CurSession->Window()->Log().text() : QString();
    }

    platform::FakeClock clock;
    platform::MemoryLinePair pair;
    QList<CommLineRequest> requests;
    SessionRecord record;
};

// The test family's protocol module on REG1's host line, holding one programming job of
// `prg`'s class, for the steps a send runs before its first byte (the PLU sale preparation).
class PrgJobTestBed : public CommTestBed {
protected:
    class Preparation : public TdmCommTest {
    public:
        using TdmCommTest::TdmCommTest;
        using TdmCommBase::SetTableToUse;
    };

    void startJob(std::unique_ptr<tEcrPrg> prg)
    {
        commMachine = machine();
        pair.host().open();
        pair.device().open();
        module.Create(log, 0, 0, pair.host(), *commMachine, [](int) {}, clock);
        job.Prg = std::move(prg);
        module.PrgItem = &job;
    }

    tCommLog log;
    std::unique_ptr<tCommMachine> commMachine;
    Preparation module;
    tCommItem job;
};
