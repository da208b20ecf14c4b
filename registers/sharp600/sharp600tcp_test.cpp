// Sharp 600 and 700 machines on TCP/IP: whole sessions through the queue against the
// simulated register behind a localhost socket - the allocation saved, files sent and saved
// back equal, the skips - and one register reached on both lines: what one line sent, the
// other saves back.
#include "registers/sharp600/programming/dept.h"
#include "registers/sharp600/programming/fileallocation.h"
#include "registers/sharp600/programming/plu.h"
#include "registers/sharp600/programming/scaletare.h"
#include "registers/sharp600/programming/srvparams.h"
#include "registers/sharp/sharpfamily.h"
#include "registers/sharp600/testing/sharp600sessionbed.h"

#include "engine/commmachine.h"

// Has to be declared at global scope: inside the unnamed namespace below, the same line would
// declare a different function, local to this file, and the call in SetUp would not link.
void RegisterSharpFamily();

using namespace sharp600test;

namespace {

// The order of calls is the same in each test: start a register, which fills in port, then build a
// list with listFor, push jobs and run it. The jobs' statuses are then read from record, and their
// messages from sessionLog.
class Sharp600TcpTest : public Sharp600SessionBed {
protected:
    void TearDown() override
    {
        // The simulated register goes first, while everything the base fixture owns is still
        // alive, and only then does the base clean up.
        core.reset();
        Sharp600SessionBed::TearDown();
    }

    // A simulated register of `model` holding its allocation, listening on localhost.
    void startRegister(const Model& model)
    {
        startModel(model, sim::Fixture::load(QStringLiteral(SHARP600_FIXTURES "/sharp%1-alloc.txt").arg(model.name)));
        // Port 0 lets the system choose a free port, so runs cannot clash over a fixed one. The
        // number is kept because listFor writes it into the register's row, so listFor has to be
        // called after this.
        port = core->listenTcp(0);
    }

    // REG1 as `model`, entered as TCP/IP (or, with `serial`, on a new pseudo-terminal of
    // the same register).
    tCommList listFor(const Model& model, bool serial = false)
    {
        // GatewayAddress carries the TCP port number as text, not an address. The addresses and
        // port are written for a serial machine too; CommType is what tells the two lines apart.
        EXPECT_TRUE(setRegisterRow({{"Model", model.number},
                                    {"CommType", int(serial ? kCommDirect : kCommTcpIp)},
                                    {"PCAddress", "10.0.0.114"},
                                    {"RegAddress", "127.0.0.1"},
                                    {"GatewayAddress", QString::number(port)}}));
        tCommList list;
        // The machine is asked for only after the row is written, so that it is set up from the
        // model and line just chosen.
        list.Machine = machine();
        // The pseudo-terminal is opened on the same core that listens on TCP, so both lines reach
        // one register with one set of files. Each serial list gets a new terminal.
        if (serial)
            list.Machine->CommPort = core->openPty();
        return list;
    }

    // Replaces the PC's tares with `values`, each row being a tare number followed by its weight.
    // Nothing is sent. An empty `values` just clears the table, which the two-line test uses so
    // that rows found later must have come from the register.
    void setTares(tCommMachine& machine, const Model& m, const Rows& values)
    {
        auto table = OpenMachinePrgTable(machine, *tares(m));
        table->emptyTable();
        for (const QVariantList& v : values) {
            table->append();
            table->setValue("TareNumber", v[0]);
            table->setValue("Tare", v[1]);
            table->post();
        }
    }

    // Stays 0 until a register is started.
    quint16 port = 0;
};

TEST_F(Sharp600TcpTest, AllocationSavedThenTaresSentAndSavedBackEqual)
{
    for (const Model& m : kModels) {
        SCOPED_TRACE(m.name);
        startRegister(m);
        tCommList list = listFor(m);
        setTares(*list.Machine, m, {{1, 0.35}, {2, 1.2}});
        // The allocation is saved ahead of the tares in the same session, as a send relies on the
        // allocation to find the register's file.
        list.Items.push_back(saveJob(MakeSharpFileAlloc(m.number)));
        list.Items.push_back(sendJob(tares(m)));
        list.Items.push_back(saveJob(tares(m)));
        run(list);
        EXPECT_EQ(record.statuses, (QList<int>{kGood, kGood, kGood})) << sessionLog.toStdString();
        EXPECT_EQ(rows(*MakeSharpFileAlloc(m.number), {"FileNumber"}).size(), m.entries);
        // One command per job, in the order they were pushed: the allocation read, the tare file
        // written, and file B4 read back.
        EXPECT_EQ(dialect->commands(), (QStringList{"/90-00/", "/10-01/", "/20-00/B4/"}));
        // Looks at the register's own block, because the PC's table held these values before the
        // session and could not prove that they arrived. After the leading literal, each tare is a
        // two-digit number and four digits of hundredths: 1 at 0.35 becomes 010035, and 2 at 1.2
        // becomes 020120.
        EXPECT_EQ(core->fixture().blocks("file-B4").value(1), "00000201" "010035" "020120");
        EXPECT_EQ(rows(*tares(m), {"TareNumber", "Tare"}), (Rows{{1, 0.35}, {2, 1.2}}));
    }
}

// PLUs sent whole, a changes-only send right after finding nothing, an appended PLU merged by
// the register, and the file saved back; a file the allocation lacks is skipped.
TEST_F(Sharp600TcpTest, PlusSentInPartsAndSavedBack)
{
    for (const Model& m : kModels) {
        SCOPED_TRACE(m.name);
        startRegister(m);
        tables->define(false, 1, 0, m.number == 2 ? QList<int>{50} : QList<int>{}, {});
        tCommList list = listFor(m);
        // Makes a new program object on each call, since a job takes ownership of the one it is
        // given. The 700's class converts to the 600's pointer type, so callers need not care
        // which model they hold.
        const auto plu = [&m]() -> std::unique_ptr<tEcrPrgSharp600PLU> {
            return m.number == 3 ? std::make_unique<tEcrPrgSharp700PLU>() : std::make_unique<tEcrPrgSharp600PLU>();
        };
        {
            auto table = OpenMachinePrgTable(*list.Machine, *plu());
            table->emptyTable();
            for (const auto& [code, name] : {std::pair{7.0, "TEA"}, std::pair{8.0, "COFFEE"}}) {
                table->append();
                table->setValue("PLUCode", code);
                table->setValue("Type", 0);
                table->setValue("PluIndex", 1);
                table->setValue("Description", name);
                table->setValue("Price1", 1.5);
                table->post();
            }
        }
        list.Items.push_back(saveJob(MakeSharpFileAlloc(m.number)));
        list.Items.push_back(sendJob(plu()));
        // Has to follow the whole send in the same list: that send leaves no PLU changed, so this
        // job finds nothing and still ends with a good status. The explicit tEcrPrg pointer gives
        // both branches of the conditional one type.
        list.Items.push_back(sendJob(m.number == 3 ? std::unique_ptr<tEcrPrg>(std::make_unique<tEcrPrgSharp700PluChangesOnly>())
                                                   : std::make_unique<tEcrPrgSharp600PluChangesOnly>()));
        // Succeeds on both models, so the status alone cannot show the skip on the 700; the log is
        // checked for it below.
        list.Items.push_back(saveJob(m.number == 3 ? std::unique_ptr<tEcrPrg>(std::make_unique<tEcrPrgSharp700DynUPC>())
                                                   : std::make_unique<tEcrPrgSharp600DynUPC>()));
        run(list);
        // The parentheses matter: they make four copies of kGood, whereas braces would make a list
        // of the two values 4 and kGood.
        EXPECT_EQ(record.statuses, (QList<int>(4, kGood))) << sessionLog.toStdString();
        EXPECT_TRUE(sessionLog.contains("No Data for: PLU/UPC Changes Only")) << sessionLog.toStdString();
        // Comparing with the condition checks both ways: the message must be there on the 700 and
        // must be absent on the 600.
        EXPECT_EQ(sessionLog.contains("Dynamic UPC Not Allocated"), m.number == 3) << sessionLog.toStdString();
        // A changes-only job that had nothing to send must not leave a last-sent mark under its
        // own name.
        EXPECT_FALSE(CurSession->SessionMachine->GetLastSent("PLU/UPC Changes Only").isValid());

        {
            // The new PLU is entered through the machine of the session just run, which stays
            // reachable through CurSession after run returns.
            auto table = OpenMachinePrgTable(*CurSession->SessionMachine, *plu());
            table->append();
            table->setValue("PLUCode", 9.0);
            table->setValue("Type", 0);
            table->setValue("PluIndex", 3);
            table->setValue("Description", "MILK");
            table->setValue("Price1", 0.8);
            table->post();
        }
        // No allocation job this time: the one saved by the first session is still in the PC's
        // tables for this register.
        tCommList again = listFor(m);
        again.Items.push_back(sendJob(m.number == 3 ? std::unique_ptr<tEcrPrg>(std::make_unique<tEcrPrgSharp700PLUAppend>())
                                                    : std::make_unique<tEcrPrgSharp600PLUAppend>()));
        again.Items.push_back(saveJob(plu()));
        run(again);
        EXPECT_EQ(record.statuses, (QList<int>{kGood, kGood})) << sessionLog.toStdString();
        // An append goes out as 10-00, where a whole send uses 10-01.
        EXPECT_TRUE(dialect->commands().contains("/10-00/"));
        // Codes 7 and 8 still standing beside 9 show that the append did not leave the register
        // with the new PLU alone.
        EXPECT_EQ(rows(*plu(), {"PLUCode", "Description"}), (Rows{{7.0, "TEA"}, {8.0, "COFFEE"}, {9.0, "MILK"}}));
    }
}

// One register on two lines: tares sent over TCP/IP come back equal over the pseudo-terminal,
// and the other way round.
TEST_F(Sharp600TcpTest, WhatOneLineSentTheOtherSavesBack)
{
    const Model& m = kModels[0];
    // Started once, outside the loop, so that both passes and both lines work on the same register
    // and its files.
    startRegister(m);
    for (const bool sendSerial : {false, true}) {
        SCOPED_TRACE(sendSerial ? "serial, then TCP/IP" : "TCP/IP, then serial");
        // The second pass sends a different set, so tares left in the register by the first pass
        // cannot satisfy its comparison. It must end with tare 3 alone, which also shows that a
        // whole send replaces tares 1 and 2.
        const Rows sent = sendSerial ? Rows{{3, 2.5}} : Rows{{1, 0.35}, {2, 1.2}};
        tCommList send = listFor(m, sendSerial);
        setTares(*send.Machine, m, sent);
        send.Items.push_back(saveJob(MakeSharpFileAlloc(m.number)));
        send.Items.push_back(sendJob(tares(m)));
        run(send);
        ASSERT_EQ(record.statuses, (QList<int>{kGood, kGood})) << sessionLog.toStdString();
        // Empties the PC's table between send and save, so the rows compared at the end can only
        // have come over the other line.
        setTares(*CurSession->SessionMachine, m, {});
        // The negated flag picks the line not used for sending: with sendSerial false, the tares
        // went over TCP/IP and are saved over the pseudo-terminal.
        tCommList save = listFor(m, !sendSerial);
        save.Items.push_back(saveJob(tares(m)));
        run(save);
        ASSERT_EQ(record.statuses, QList<int>{kGood}) << sessionLog.toStdString();
        EXPECT_EQ(rows(*tares(m), {"TareNumber", "Tare"}), sent);
    }
}

// The Sharp 600 and 700 models themselves, entered as TCP/IP: the register's own allocation
// and options saved, its scale table sent and saved back, and on an in-line master with
// automatic download the program RJE of a PLU send with the status check after it.
class Sharp600TcpModelTest : public Sharp600TcpTest {
protected:
    // Calls CommTestBed's SetUp directly, bypassing that of Sharp600SessionBed, and registers the
    // two families itself. TearDown is still the inherited one.
    void SetUp() override
    {
        CommTestBed::SetUp();
        RegisterSharpFamily();
        RegisterSharp600Family();
    }

    void startPluRegister(const Model& model)
    {
        sim::Fixture fixture = sim::Fixture::load(QStringLiteral(SHARP600_FIXTURES "/sharp%1-alloc.txt").arg(model.name));
        // The allocation and the PLU contents are separate fixture files; both are joined into one
        // before the register starts, as the model takes over the whole fixture.
        fixture.add(sim::Fixture::load(QStringLiteral(SHARP600_FIXTURES "/sharp%1-plu.txt").arg(model.name)));
        startModel(model, std::move(fixture));
        port = core->listenTcp(0);
    }

    void startStoreRegister()
    {
        startModel(kModels[0], sim::Fixture::load(QStringLiteral(SHARP600_FIXTURES "/sharp600-store.txt")));
        port = core->listenTcp(0);
    }

    // Changes the PC's copy only. It works on the machine of the last session, so a list must have
    // been run before, and department 1 must already have been saved from the register. A failed
    // locate ends this helper, not the calling test.
    void renameDept1(const QString& name)
    {
        auto table = OpenMachinePrgTable(*CurSession->SessionMachine, tEcrPrgSharp600Dept());
        ASSERT_TRUE(table->locate({"DeptNumber"}, {1}));
        table->edit();
        table->setValue("Description", name);
        table->post();
    }

    tCommList sharpList(const Model& model, bool serial = false)
    {
        // The manufacturer is written before listFor runs, because listFor is what creates the
        // machine from the row.
        EXPECT_TRUE(setRegisterRow({{"Mfg", kSharpMfg}}));
        return listFor(model, serial);
    }
};

TEST_F(Sharp600TcpModelTest, AllocationsOptionsAndTaresThroughTheQueue)
{
    for (const Model& m : kModels) {
        SCOPED_TRACE(m.name);
        startPluRegister(m);
        tCommList list = sharpList(m);
        const auto tare = [&m]() -> std::unique_ptr<tEcrPrg> {
            return m.number == 3 ? std::unique_ptr<tEcrPrg>(std::make_unique<tEcrPrgSharp700ScaleTare>())
                                 : std::make_unique<tEcrPrgSharp600ScaleTare>();
        };
        {
            auto table = OpenMachinePrgTable(*list.Machine, *tare());
            table->emptyTable();
            for (const auto& [number, weight] : {std::pair{1, 0.35}, std::pair{2, 1.2}}) {
                table->append();
                table->setValue("TareNumber", number);
                table->setValue("Tare", weight);
                table->post();
            }
        }
        list.Items.push_back(saveJob(MakeSharpFileAlloc(m.number)));
        list.Items.push_back(saveJob(m.number == 3 ? std::unique_ptr<tEcrPrg>(std::make_unique<tEcrPrgSharp700SrvParameters>())
                                                   : std::make_unique<tEcrPrgSharp600SrvParameters>()));
        list.Items.push_back(sendJob(tare()));
        list.Items.push_back(saveJob(tare()));
        // On the 700 this job is skipped but still ends good, so five good statuses are expected
        // for both models.
        list.Items.push_back(saveJob(m.number == 3 ? std::unique_ptr<tEcrPrg>(std::make_unique<tEcrPrgSharp700DynUPC>())
                                                   : std::make_unique<tEcrPrgSharp600DynUPC>()));
        run(list);
        EXPECT_EQ(record.statuses, QList<int>(5, kGood)) << sessionLog.toStdString();
        EXPECT_EQ(rows(*MakeSharpFileAlloc(m.number), {"FileNumber"}).size(), m.entries);
        // Only the first two rows are compared, so further tares in the table do not matter.
        EXPECT_EQ(rows(*tare(), {"TareNumber", "Tare"}).mid(0, 2), (Rows{{1, 0.35}, {2, 1.2}}));
        EXPECT_EQ(sessionLog.contains("Dynamic UPC Not Allocated"), m.number == 3) << sessionLog.toStdString();
        const auto srv = m.number == 3 ? std::unique_ptr<tEcrPrg>(std::make_unique<tEcrPrgSharp700SrvParameters>())
                                       : std::make_unique<tEcrPrgSharp600SrvParameters>();
        EXPECT_EQ(rows(*srv, {"InLineSystem"}), (Rows{{m.number == 2}})) << "the 600 is an in-line master";
    }
}

TEST_F(Sharp600TcpModelTest, AnInLineMasterWithAutomaticDownloadGetsTheRje)
{
    const Model& m = kModels[0];
    startPluRegister(m);
    tCommList list = sharpList(m);
    list.Items.push_back(saveJob(MakeSharpFileAlloc(m.number)));
    list.Items.push_back(saveJob(std::make_unique<tEcrPrgSharp600SrvParameters>()));
    // Saves the register's PLUs so that the PC has something to send in the loop below.
    list.Items.push_back(saveJob(std::make_unique<tEcrPrgSharp600PLU>()));
    run(list);
    ASSERT_EQ(record.statuses, QList<int>(3, kGood)) << sessionLog.toStdString();
    {   // the master passes files on by itself
        // The flag is set in the PC's copy of the options and is not sent to the register; the
        // later sends act on that copy.
        auto srv = OpenMachinePrgTable(*CurSession->SessionMachine, tEcrPrgSharp600SrvParameters());
        srv->first();
        srv->edit();
        srv->setValue("AutomaticDownload", true);
        srv->post();
    }
    // taken, or refused: the register has the file either way, the refusal is only logged
    for (const char* refusal : {"0", "2"}) {
        SCOPED_TRACE(refusal);
        // setOption answers with an empty string when it accepts the option, so a mistyped name
        // stops the test here.
        ASSERT_EQ(dialect->setOption("rje", refusal), QString());
        tCommList send = sharpList(m);
        send.Items.push_back(sendJob(std::make_unique<tEcrPrgSharp600PLU>()));
        run(send);
        EXPECT_EQ(record.statuses, QList<int>{kGood}) << sessionLog.toStdString();
        const QStringList sent = dialect->commands();
        // Guards the slice on the next line, whose start would be negative with fewer than three
        // commands.
        ASSERT_GE(sent.size(), 3);
        // The end of the log shows the order: the PLU file goes out first, then the RJE naming
        // 4200, then the status check. The last two are the same whether the RJE is taken or
        // refused.
        EXPECT_EQ(sent.mid(sent.size() - 3), (QStringList{"/10-01/", "/31-00/4200////00/", "/99-00/"}));
        EXPECT_TRUE(sessionLog.contains("RJE")) << sessionLog.toStdString();
        // The QByteArray makes this a comparison of text; comparing the bare pointer with a
        // literal would compare addresses. With "0" the refusal must be absent from the log, with
        // "2" it must be present.
        EXPECT_EQ(sessionLog.contains("RJE Refused"), QByteArray(refusal) != "0") << sessionLog.toStdString();
        EXPECT_TRUE(sessionLog.contains("Status Check")) << sessionLog.toStdString();
    }
}

// Departments of an in-line master: sent over TCP/IP (with the RJE "31-00" and the status
// check once it downloads automatically) they come back equal over the pseudo-terminal, and
// sent there they come back equal over TCP/IP.
TEST_F(Sharp600TcpModelTest, DepartmentsSentOnOneLineComeBackOnTheOther)
{
    const Model& m = kModels[0];
    startStoreRegister();
    tCommList list = sharpList(m);
    list.Items.push_back(saveJob(MakeSharpFileAlloc(m.number)));
    list.Items.push_back(saveJob(std::make_unique<tEcrPrgSharp600SrvParameters>()));
    // Fills the PC's department table, which renameDept1 needs in order to find department 1.
    list.Items.push_back(saveJob(std::make_unique<tEcrPrgSharp600Dept>()));
    run(list);
    ASSERT_EQ(record.statuses, QList<int>(3, kGood)) << sessionLog.toStdString();
    {
        auto srv = OpenMachinePrgTable(*CurSession->SessionMachine, tEcrPrgSharp600SrvParameters());
        srv->first();
        srv->edit();
        srv->setValue("AutomaticDownload", true);
        srv->post();
    }
    for (const bool tcpFirst : {true, false}) {
        SCOPED_TRACE(tcpFirst ? "TCP/IP, then serial" : "serial, then TCP/IP");
        // Each pass has its own name, so the second cannot succeed on what the first left in the
        // register.
        const QString name = tcpFirst ? "SENT BY TCP" : "SENT BY PTY";
        renameDept1(name);
        // Read after the rename and before the send, so it holds exactly what should come back.
        const Rows sent = rows(tEcrPrgSharp600Dept(), {"DeptNumber", "Description", "Price1"});
        tCommList send = sharpList(m, !tcpFirst);
        send.Items.push_back(sendJob(std::make_unique<tEcrPrgSharp600Dept>()));
        run(send);
        ASSERT_EQ(record.statuses, QList<int>{kGood}) << sessionLog.toStdString();
        // The ending with 00 in the RJE is checked only for the TCP/IP send. The number is 4100
        // for departments, where the PLU send names 4200.
        if (tcpFirst) {
            EXPECT_EQ(dialect->commands().mid(dialect->commands().size() - 3),
                      (QStringList{"/10-01/", "/31-00/4100////00/", "/99-00/"}));
        }
        // Makes the PC differ from the register on purpose: a save that brought nothing back would
        // leave CHANGED HERE in department 1 and fail the comparison below.
        renameDept1("CHANGED HERE");
        // The second argument means serial, so passing tcpFirst unchanged saves over the
        // pseudo-terminal what was sent by TCP/IP, and the reverse on the second pass.
        tCommList save = sharpList(m, tcpFirst);
        save.Items.push_back(saveJob(std::make_unique<tEcrPrgSharp600Dept>()));
        run(save);
        ASSERT_EQ(record.statuses, QList<int>{kGood}) << sessionLog.toStdString();
        EXPECT_EQ(rows(tEcrPrgSharp600Dept(), {"DeptNumber", "Description", "Price1"}), sent);
    }
}

} // namespace
