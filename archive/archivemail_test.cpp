#include "archive/archivesettings.h"
#include "archive/mailhandoffs.h"
#include "archive/tdmarchive.h"
#include "archive/zipfile.h"

#include "engine/folders.h"
#include "platform/desktop/scripteddialogs.h"
#include "platform/mail/mailmessage.h"
#include "platform/mail/smtpclient.h"
#include "platform/table/restructure.h"
#include "platform/table/table.h"
#include "platform/desktop/launcher.h"
#include "platform/testing/scopedenv.h"
#include "platform/testing/standinprogram.h"
#include "platform/testing/startedprocesses.h"
#include "platform/testing/waitfor.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace archive;

namespace {

// Just enough of an SMTP server to take one message and keep what it was told.
class SmtpSink : public QObject {
public:
    // The sink lives on the test's own thread and works through its event loop. That suffices
    // because TdmArchive sends on a worker thread and keeps handling events meanwhile; a send that
    // blocked this thread would wait forever for the greeting.
    SmtpSink()
    {
        // No port is given, so the system picks a free one. port() reports it and MailBed::setUp
        // passes it to the archive object, which lets tests run side by side.
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            // There is one socket, one buffer and one state for the whole sink, so it serves one
            // connection at a time. rcptTo and data grow with each message, while mailFrom holds
            // the latest sender.
            socket = server.nextPendingConnection();
            socket->write("220 sink ready\r\n");
            connect(socket, &QTcpSocket::readyRead, this, [this] { serve(); });
        });
    }
    int port() const { return server.serverPort(); }

    QString mailFrom;
    QStringList rcptTo;
    QByteArray data;

private:
    void serve()
    {
        // TCP may deliver half a line or several at once. What arrives is collected, the loop
        // takes only lines that are complete, and the rest waits in the buffer for the next call.
        buffer += socket->readAll();
        for (qsizetype end; (end = buffer.indexOf("\r\n")) >= 0;) {
            const QByteArray line = buffer.left(end);
            if (inData) {
                // Lines leave the buffer whole, so it starts at the beginning of a line here, and
                // a lone dot there ends the message. A dot inside a line is plain data.
                if (buffer.startsWith(".\r\n")) {
                    inData = false;
                    buffer.remove(0, 3);
                    socket->write("250 queued\r\n");
                    continue;
                }
                data += line + "\r\n";
                buffer.remove(0, end + 2);
                continue;
            }
            buffer.remove(0, end + 2);
            const QByteArray verb = line.left(4).toUpper();
            if (verb == "EHLO" || verb == "HELO")
                socket->write("250 sink\r\n");
            else if (verb == "MAIL")
                mailFrom = QString::fromUtf8(line.mid(10)), socket->write("250 ok\r\n");
            else if (verb == "RCPT")
                rcptTo << QString::fromUtf8(line.mid(8)), socket->write("250 ok\r\n");
            else if (verb == "DATA")
                inData = true, socket->write("354 go on\r\n");
            else if (verb == "QUIT")
                socket->write("221 bye\r\n"), socket->disconnectFromHost();
            else
                socket->write("502 what\r\n");
        }
    }

    QTcpServer server;
    QTcpSocket* socket = nullptr;
    QByteArray buffer;
    bool inData = false;
};

// The attachment `name` of a message, decoded.
QByteArray attachment(const QByteArray& data, const QString& name)
{
    // Works on the raw message text: from the file name to the blank line that ends the part's
    // headers, then up to the next boundary. Base64 has no "-" in its alphabet, so "\r\n--" cannot
    // occur inside the content. The result is empty when no part bears the name.
    const qsizetype header = data.indexOf("filename=\"" + name.toUtf8() + "\"");
    if (header < 0)
        return {};
    const qsizetype start = data.indexOf("\r\n\r\n", header) + 4;
    const qsizetype end = data.indexOf("\r\n--", start);
    return QByteArray::fromBase64(data.mid(start, end - start).replace("\r\n", ""));
}

// Members are built in the order they are declared, and later ones use earlier ones: env needs the
// path of home, service needs dialogs, dm needs clock. The clock never moves by itself, so an
// archive made at 22:00:00 on 1 December 2026 has a name that ends in "12_1_2026 10_00_00_PM.zip".
struct MailBed : ::testing::Test {
    QTemporaryDir home;
    platform::ScopedEnv env{"NORVAPOLL_HOME", home.path()};
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogService service{dialogs};
    platform::FakeWallClock clock{QDateTime(QDate(2026, 12, 1), QTime(22, 0, 0))};
    TdmArchive dm{clock};
    SmtpSink sink;

    // "Current Default E-Mail Client" to mail to, and a poll list for "Report Files" to zip.
    void setUpMailProgramWithReportFiles()
    {
        // The AllPolls table lies in the Reports folder and fits the mask "AllPolls*.*" of Report
        // Files. Without a file to zip, MailItem would stop at "There were no files to email." and
        // never reach the mail program.
        setUp(MailSettings::MailClient, "boss@example.com", "");
        const platform::TableSchema plain{{{"Id", platform::FieldType::Integer, 0, true}},
                                          {{"", {"Id"}, platform::IndexOption::Primary, {}}}};
        ASSERT_TRUE(platform::createOrRestructure(reportPath("Polling"), "AllPolls", plain).ok);
    }
    void setUp(int type, const QString& to, const QString& cc)
    {
        // The settings go through the file because each send loads them anew; values set only in
        // memory would not be seen. Tests have to call this themselves: it is not the SetUp that
        // GoogleTest runs.
        MailSettings settings;
        settings.type = type;
        settings.smtp = "127.0.0.1";
        settings.from = "shop@example.com";
        settings.to = to;
        settings.cc = cc;
        settings.subject = "Nightly";
        settings.body = {"Tonight's archive.", "", "The shop"};
        settings.save();
        // The port is not part of the saved settings. A test that needs another one, as for a
        // refused connection, sets it after this call.
        dm.setSmtpPort(sink.port());
    }
};

}  // namespace

TEST(MailMessages, RecipientLinesAndBoxes)
{
    // The prefixes "cc:" and "bcc:" count in any case and are cut off. "CCX:f@x" has neither, so
    // the whole line becomes a To address.
    platform::MailMessage message;
    for (const char* line : {"CC:a@x", "cc:b@x", "Cc:c@x", "bcc:d@x", "BCC:e@x", "CCX:f@x", "g@x"})
        platform::addRecipientLine(message, line);
    EXPECT_EQ(message.cc, (QStringList{"a@x", "b@x", "c@x"}));
    EXPECT_EQ(message.bcc, (QStringList{"d@x", "e@x"}));
    EXPECT_EQ(message.to, (QStringList{"CCX:f@x", "g@x"}));
    // Both ";" and "," separate addresses, blanks around them go, and empty pieces are dropped:
    // five pieces here leave two addresses.
    EXPECT_EQ(platform::splitAddresses(" a@x ;b@y,, ;"), (QStringList{"a@x", "b@y"}));
    // Codes without a text of their own fall back to one that names the number, as 7 does; 18 and
    // 3 have theirs.
    EXPECT_EQ(platform::mapiErrorText(7), "Unknown Error Code: 7");
    EXPECT_EQ(platform::mapiErrorText(18), "Text too large.");
    EXPECT_EQ(platform::mapiErrorText(3), "Logon failure");
}

TEST(MailMessages, MailtoAddressesEncodeEveryPart)
{
    // The fields of a message stand in the order from, to, cc, bcc, subject, body. The To
    // addresses form the path of the link and keep their "@", while cc and bcc are query values
    // where it becomes "%40". Empty fields leave out their key, so the second case starts its
    // query with bcc. A line break in the body is kept as "%0D%0A", and the accented letter is
    // encoded as its two UTF-8 bytes.
    struct Case { platform::MailMessage message; const char* url; };
    const Case cases[] = {
        {{"", {"a@x.com", "b@y.com"}, {"c@z.com"}, {}, "Night & Day", "line 1\r\nline 2", "", ""},
         "mailto:a@x.com,b@y.com?cc=c%40z.com&subject=Night%20%26%20Day&body=line%201%0D%0Aline%202"},
        {{"", {}, {}, {"d@q.com"}, "Caf\u00e9 ?=", "", "", ""}, "mailto:?bcc=d%40q.com&subject=Caf%C3%A9%20%3F%3D"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::mailtoUrl(c.message).toString(QUrl::FullyEncoded).toStdString(), c.url);
}

TEST(MailMessages, LineBreaksInHeadersAreRefused)
{
    // invalidMessage returns a value when the message must not go out and nothing when it may. A
    // line break ends a header, so the rest of this subject would count as a Bcc header of its
    // own; in an address it would begin a new SMTP command.
    platform::MailMessage subject{"a@x", {"b@y"}, {}, {}, "Hi\r\nBcc: evil@z", "", "", ""};
    EXPECT_TRUE(platform::invalidMessage(subject).has_value());
    platform::MailMessage address{"a@x", {"b@y\r\nRCPT TO:<evil@z>"}, {}, {}, "Hi", "", "", ""};
    EXPECT_TRUE(platform::invalidMessage(address).has_value());
    // The ordinary message has to pass, otherwise a check that refuses everything would satisfy
    // this test.
    platform::MailMessage fine{"a@x", {"b@y"}, {"c@z"}, {}, "Hi", "", "", ""};
    EXPECT_FALSE(platform::invalidMessage(fine).has_value());
}

TEST(MailMessages, AddressesThatWouldAddSmtpParametersAreRefused)
{
    // An address is sent between angle brackets, and what follows the closing one is read as
    // parameters of the command. A blank, a tab or a bracket inside an address is therefore
    // refused for sender and recipient alike; only the last row, with two plain addresses, passes.
    struct Case { const char* from; const char* to; bool refused; };
    const Case cases[] = {
        {"shop@example.com> SIZE=1 BODY=8BITMIME", "b@y", true},
        {"shop@example.com SIZE=1", "b@y", true},
        {"<shop@example.com", "b@y", true},
        {"shop@example.com\tx", "b@y", true},
        {"shop@example.com", "b@y> NOTIFY=NEVER", true},
        {"shop@example.com", "b@y ORCPT=rfc822;x@z", true},
        {"shop@example.com", "b@y", false},
    };
    for (const Case& c : cases) {
        const platform::MailMessage message{c.from, {c.to}, {}, {}, "Hi", "", "", ""};
        EXPECT_EQ(platform::invalidMessage(message).has_value(), c.refused) << c.from << " " << c.to;
    }
}

TEST_F(MailBed, SmtpDeliversRecipientsSubjectBodyAndTheZipByteForByte)
{
    // Two recipients are separated by ";" and the Cc line ends in a stray comma. The comma must
    // not produce an empty recipient: the sink is to hear exactly three, To before Cc.
    setUp(MailSettings::Smtp, "boss@example.com; owner@example.com", "book@example.com,");
    const QString zip = home.path() + "/Reports1.zip";
    // 7 and 256 have no common factor, so the steps run through all 256 byte values, among them
    // zero, CR and LF, which would suffer if the file were treated as text.
    QByteArray bytes;
    for (int i = 0; i < 5000; ++i)
        bytes.append(char(i * 7 % 256));
    {
        // The block closes the file, and so writes out its last bytes, before the mail code reads
        // it.
        QFile f(zip);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString message;
    EXPECT_TRUE(dm.SendArchiveMail(zip, "Reports1.zip", &message));
    EXPECT_EQ(message, "Reports1.zip sent successful");
    EXPECT_EQ(sink.mailFrom, "<shop@example.com>");
    EXPECT_EQ(sink.rcptTo, (QStringList{"<boss@example.com>", "<owner@example.com>", "<book@example.com>"}));
    EXPECT_TRUE(sink.data.contains("To: boss@example.com, owner@example.com\r\n"));
    EXPECT_TRUE(sink.data.contains("Cc: book@example.com\r\n"));
    EXPECT_TRUE(sink.data.contains("Subject: Nightly Reports1.zip\r\n"));
    // The body is saved as separate lines and joined with CR LF, so the empty one in the middle
    // shows as two line breaks in a row.
    EXPECT_TRUE(sink.data.contains("Tonight's archive.\r\n\r\nThe shop"));
    EXPECT_EQ(attachment(sink.data, "Reports1.zip"), bytes);
    // A standard message: without these servers and filters drop or junk it.
    EXPECT_TRUE(QRegularExpression("\r\nDate: [A-Z][a-z]{2}, \\d{2} [A-Z][a-z]{2} \\d{4} \\d{2}:\\d{2}:\\d{2} [+-]\\d{4}\r\n")
                    .match(QString::fromLatin1(sink.data)).hasMatch());
    // The part after the "@" is the domain of the sender set in setUp, and 36 characters is the
    // length of a UUID without braces.
    EXPECT_TRUE(QRegularExpression("\r\nMessage-ID: <[0-9a-f-]{36}@example\\.com>\r\n")
                    .match(QString::fromLatin1(sink.data)).hasMatch());
}

TEST(MailMessages, TheDateHeaderIsInEnglishWithItsOffset)
{
    // The offset is written as hours and minutes: minus 12600 seconds is 3 hours 30 minutes, hence
    // "-0330". UTC is written as "+0000", and a day below 10 gets a leading zero, as in "04 Jul".
    const QDate day(2026, 12, 15);
    const QTime time(9, 5, 7);
    EXPECT_EQ(platform::mailDate(QDateTime(day, time, Qt::UTC)), "Tue, 15 Dec 2026 09:05:07 +0000");
    EXPECT_EQ(platform::mailDate(QDateTime(day, time, Qt::OffsetFromUTC, -(3 * 3600 + 30 * 60))),
              "Tue, 15 Dec 2026 09:05:07 -0330");
    EXPECT_EQ(platform::mailDate(QDateTime(QDate(2027, 7, 4), time, Qt::OffsetFromUTC, 2 * 3600)),
              "Sun, 04 Jul 2027 09:05:07 +0200");
}

TEST_F(MailBed, AMailedSetupArchiveCarriesNoPasswordAndIsRemoved)
{
    setUp(MailSettings::Smtp, "boss@example.com", "");
    // The table is named Security below because "Security.*" is among the masks of Setup Files, so
    // the archive picks it up.
    const platform::TableSchema users{{{"UserId", platform::FieldType::String, 10, true},
                                       {"Password", platform::FieldType::String, 15, false}},
                                      {{"", {"UserId"}, platform::IndexOption::Primary, {}}}};
    const QString data = dataPath("Polling");
    ASSERT_TRUE(platform::createOrRestructure(data, "Security", users).ok);
    {
        // The table object goes out of scope before the archive is made, so the row has been
        // stored and the table is no longer in use here.
        platform::Table t(data, "Security");
        t.open();
        t.append();
        t.setValue("UserId", "ANN");
        t.setValue("Password", "secret");
        t.post();
    }
    const ArchiveResult result = dm.MailItem(SetupFiles);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    const QString zipName = "Setup12_1_2026 10_00_00_PM.zip";
    EXPECT_EQ(result.message, zipName + " sent successful");
    // An archive made for an SMTP mail is only a means of sending: ZipForMail removes it after the
    // attempt, whether or not that succeeded.
    EXPECT_FALSE(QFile::exists(result.archivePath));
    // This covers only text that stands readable in the message. The zip travels as Base64, where
    // the word could not be recognised, so the steps below unpack what was received and look into
    // the table itself.
    EXPECT_FALSE(sink.data.contains("secret"));

    const QString received = home.path() + "/received.zip";
    {
        QFile f(received);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(attachment(sink.data, zipName));
    }
    const ZipReader reader(received);
    QTemporaryDir out;
    // The entry is stored under the name Security.dat so that the folder can be opened as one that
    // holds a table of that name.
    reader.extract(reader.entries().value(0), out.path() + "/Security.dat");
    platform::Table t(out.path(), "Security");
    t.open();
    ASSERT_TRUE(t.first());
    EXPECT_EQ(t.value("UserId").toString(), "ANN");
    EXPECT_TRUE(t.value("Password").isNull());
    // The password is blanked in the mailed copy alone. The shop's own table must keep it, or
    // mailing an archive would lock its users out.
    platform::Table original(data, "Security");
    original.open();
    original.first();
    EXPECT_EQ(original.value("Password").toString(), "secret");
}

TEST_F(MailBed, FailuresSayWhatWentWrong)
{
    setUp(MailSettings::Smtp, "boss@example.com", "");
    const QString zip = home.path() + "/Reports1.zip";
    // Opening for writing creates an empty file, and the temporary object closes it at the end of
    // the statement. That is enough for a send that has to find an archive.
    QFile(zip).open(QIODevice::WriteOnly);
    QTcpSocket closed;   // bound and never listening: refused, and no other test can listen there
    ASSERT_TRUE(closed.bind(QHostAddress::LocalHost));
    const int port = closed.localPort();
    dm.setSmtpPort(port);
    QString message;
    EXPECT_FALSE(dm.SendArchiveMail(zip, "Reports1.zip", &message));
    EXPECT_TRUE(message.startsWith("ERROR: ")) << message.toStdString();

    // No Ledgrin file exists here, so the operation ends before it sends anything, and the port
    // that refuses connections plays no part.
    EXPECT_EQ(dm.MailItem(LedgrinFiles).message, "There were no files to email.");

    // The type stays Smtp but the server name is empty. That counts as options not set up, so the
    // general text is told and no connection is tried.
    MailSettings noServer = MailSettings::load();
    noServer.smtp.clear();
    noServer.save();
    EXPECT_FALSE(dm.SendArchiveMail(zip, "Reports1.zip", &message));
    EXPECT_TRUE(message.startsWith("There was an error trying to e-mail the file(s)."));
}

TEST_F(MailBed, TheMailProgramGetsTheMessageAndTheZipStays)
{
    setUp(MailSettings::MailClient, "boss@example.com", "book@example.com");
    QList<platform::MailMessage> handed;
    // This client answers before it returns. The hand-off code must then hold the text back until
    // it also knows the way the message went, because WithAttachment and WithoutAttachment lead to
    // different words.
    dm.setMailClient([&](const platform::MailMessage& m, const platform::MailVerdict& taken) {
        handed << m;
        taken(platform::MailAnswer::given(true));
        return platform::MailHandOff::WithoutAttachment;
    });
    const platform::TableSchema plain{{{"Id", platform::FieldType::Integer, 0, true}},
                                      {{"", {"Id"}, platform::IndexOption::Primary, {}}}};
    ASSERT_TRUE(platform::createOrRestructure(reportPath("Polling"), "AllPolls", plain).ok);
    const ArchiveResult result = dm.MailItem(ReportFiles);
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed[0].to, QStringList{"boss@example.com"});
    EXPECT_EQ(handed[0].cc, QStringList{"book@example.com"});
    EXPECT_EQ(handed[0].subject, "Nightly Reports12_1_2026 10_00_00_PM.zip");
    // The message went without an attachment, so the user still needs the archive and the text has
    // to say where it lies. "sent successful" belongs to SMTP alone: a hand-off does not show that
    // the mail was sent.
    EXPECT_TRUE(QFile::exists(result.archivePath));
    EXPECT_TRUE(result.message.contains("handed to your mail program"));
    EXPECT_TRUE(result.message.contains(result.archivePath));
    EXPECT_FALSE(result.message.contains("sent successful"));
}

TEST_F(MailBed, BodyFileIsReadUpToItsEndMark)
{
    QFile body(MailSettings::bodyFilePath());
    ASSERT_TRUE(body.open(QIODevice::WriteOnly));
    body.write("one\n\ntwo\n!ENDEMAIL\nnot this\n");
    body.close();
    // Blank lines belong to the body, but the mark and what follows it do not.
    EXPECT_EQ(MailSettings::load().body, (QStringList{"one", "", "two"}));
    ASSERT_TRUE(body.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Without a mark the body runs to the end of the file, and a last line without a line end
    // still counts.
    body.write("no mark\nat all");
    body.close();
    EXPECT_EQ(MailSettings::load().body, (QStringList{"no mark", "at all"}));
}

TEST_F(MailBed, ASenderWithAnAngleBracketNeverReachesTheServer)
{
    setUp(MailSettings::Smtp, "boss@example.com", "");
    MailSettings settings = MailSettings::load();
    // This sender passes the test for empty options, so the send goes ahead and the message check
    // inside it has to stop it.
    settings.from = "shop@example.com> SIZE=1 BODY=8BITMIME";
    settings.save();
    const QString zip = home.path() + "/Reports1.zip";
    QFile(zip).open(QIODevice::WriteOnly);
    QString message;
    EXPECT_FALSE(dm.SendArchiveMail(zip, "Reports1.zip", &message));
    EXPECT_TRUE(message.startsWith("ERROR: The sender address")) << message.toStdString();
    // The sink heard no sender and no data: the refusal comes before the first command that
    // carries an address, not as an answer of the server.
    EXPECT_TRUE(sink.mailFrom.isEmpty());
    EXPECT_TRUE(sink.data.isEmpty());
}

TEST_F(MailBed, AMissingArchiveIsSentWithoutItAndTheUserIsTold)
{
    // The path is built but no file is made there. A missing archive does not stop the mail: the
    // send counts as successful, and the second line of the text tells what is lacking.
    const QString missing = home.path() + "/Reports1.zip";
    const QString notAttached = "The archive " + missing + " does not exist and was not attached.";
    setUp(MailSettings::Smtp, "boss@example.com", "");
    QString message;
    EXPECT_TRUE(dm.SendArchiveMail(missing, "Reports1.zip", &message));
    EXPECT_EQ(message, "Reports1.zip sent successful\r\n" + notAttached);
    EXPECT_TRUE(sink.data.contains("Subject: Nightly Reports1.zip\r\n"));
    EXPECT_FALSE(sink.data.contains("filename="));

    setUp(MailSettings::MailClient, "boss@example.com", "");
    dm.setMailClient([](const platform::MailMessage&, const platform::MailVerdict& taken) {
        taken(platform::MailAnswer::given(true));
        return platform::MailHandOff::WithoutAttachment;
    });
    EXPECT_TRUE(dm.SendArchiveMail(missing, "Reports1.zip", &message));
    // WithoutAttachment would normally lead to a request to attach the archive. With no file to
    // attach, the text ends in the notice that it does not exist.
    EXPECT_TRUE(message.endsWith(notAttached)) << message.toStdString();
}

TEST_F(MailBed, AMailProgramThatTakesTheAttachmentIsNotAskedToHaveItAttached)
{
    setUp(MailSettings::MailClient, "boss@example.com", "");
    dm.setMailClient([](const platform::MailMessage& m, const platform::MailVerdict& taken) {
        // The archive has to be complete on disk at the moment the mail program is called, since
        // it is handed over as a path.
        EXPECT_TRUE(QFile::exists(m.attachmentPath));
        taken(platform::MailAnswer::given(true));
        return platform::MailHandOff::WithAttachment;
    });
    const platform::TableSchema plain{{{"Id", platform::FieldType::Integer, 0, true}},
                                      {{"", {"Id"}, platform::IndexOption::Primary, {}}}};
    ASSERT_TRUE(platform::createOrRestructure(reportPath("Polling"), "AllPolls", plain).ok);
    const ArchiveResult result = dm.MailItem(ReportFiles);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.message, "The message for Reports12_1_2026 10_00_00_PM.zip was handed to your mail program with "
                              "the archive attached.");
    EXPECT_TRUE(QFile::exists(result.archivePath));   // the mail program reads it later
}

// The mail program's answer comes when the desktop's opener ends: nothing is told before it,
// and a refusal is told with the failure text and its cause, never as a success.
TEST_F(MailBed, TheMailProgramsAnswerIsToldWhenItComes)
{
    setUp(MailSettings::MailClient, "boss@example.com", "");
    const QString zip = home.path() + "/Setup1.zip";
    QFile(zip).open(QIODevice::WriteOnly);
    const QString failure = "There was an error trying to e-mail the file(s). Please make sure the e-mail options have "
                            "been properly set up.\r\nThe message was not taken by a mail program: xdg-email ended "
                            "with exit code 3, no mail program was found on this computer.";
    const QString why = "xdg-email ended with exit code 3, no mail program was found on this computer";
    struct Case {
        platform::MailAnswer answer;
        QString told;
    };
    // Each row is one way an answer can end: taken, refused with its cause, and lost. Lost is
    // worded apart from refused because nobody knows what became of the message, so the archive is
    // left to the user.
    const Case cases[] = {
        {platform::MailAnswer::given(true), "The message for Setup1.zip was handed to your mail program with the archive "
                                            "attached."},
        {platform::MailAnswer::given(false, why), failure},
        // xdg-email ended by a log-out: nothing refused the message, the archive is the user's.
        {platform::MailAnswer::lost(platform::xdgEmailStoppedText()),
         "The message for Setup1.zip, handed to your mail program, got no answer: xdg-email was stopped before it "
         "answered. The archive " + QDir::toNativeSeparators(zip) + " was kept: attach it to a message yourself, or "
         "delete it."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told.toStdString());
        // The client only keeps the callback and returns. The test thereby decides when the answer
        // comes, well after SendArchiveMail has ended.
        platform::MailVerdict answer;
        dm.setMailClient([&answer](const platform::MailMessage&, platform::MailVerdict verdict) {
            answer = std::move(verdict);
            return platform::MailHandOff::WithAttachment;
        });
        dialogs.messages.clear();
        // The starting text shows that the call really empties the message while the answer is
        // open, and does not just leave it alone.
        QString message = "not yet";
        // True means here that nothing has refused the message so far. A refusal that comes later
        // can no longer change this result; the user learns of it from the dialog.
        EXPECT_TRUE(dm.SendArchiveMail(zip, "Setup1.zip", &message));
        EXPECT_TRUE(message.isEmpty()) << message.toStdString();
        EXPECT_TRUE(dialogs.messages.isEmpty()) << "told before the mail program answered";
        ASSERT_TRUE(answer);
        answer(c.answer);
        EXPECT_EQ(dialogs.messageTexts(), QStringList{c.told});
    }

    // An answer that comes before the hand-off returns is the result too.
    dm.setMailClient([](const platform::MailMessage&, const platform::MailVerdict& verdict) {
        verdict(platform::MailAnswer::given(false, "xdg-email ended with exit code 3, no mail program was found on this computer"));
        return platform::MailHandOff::WithAttachment;
    });
    dialogs.messages.clear();
    QString message;
    // With the answer known before the call returns, the refusal reaches the return value and the
    // message as well, and the dialog still shows it just once.
    EXPECT_FALSE(dm.SendArchiveMail(zip, "Setup1.zip", &message));
    EXPECT_EQ(message, failure);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{failure});
}

// The mail program did not take the message (none on the desktop, or xdg-email ended 3 or 4):
// the archive made for it goes, at once or when the answer comes; one taken stays.
TEST_F(MailBed, AnArchiveNoMailProgramTookIsDeleted)
{
    setUp(MailSettings::MailClient, "boss@example.com", "");
    const platform::TableSchema plain{{{"Id", platform::FieldType::Integer, 0, true}},
                                      {{"", {"Id"}, platform::IndexOption::Primary, {}}}};
    ASSERT_TRUE(platform::createOrRestructure(reportPath("Polling"), "AllPolls", plain).ok);
    using platform::MailAnswer;
    struct Case {
        platform::MailHandOff handOff;
        MailAnswer answer;
        bool stays;
    };
    // Only a refusal deletes the archive, whichever way the message went. In the first row the
    // client itself refuses, so its answer is never called and the archive is gone when MailItem
    // returns. In the last row the answer is lost, which is no refusal, so the archive stays.
    const Case cases[] = {
        {platform::MailHandOff::Refused, MailAnswer::given(false), false},
        {platform::MailHandOff::WithAttachment, MailAnswer::given(false, "xdg-email ended with exit code 3"), false},
        {platform::MailHandOff::WithAttachment, MailAnswer::given(false, "xdg-email ended with exit code 4"), false},
        {platform::MailHandOff::WithoutAttachment, MailAnswer::given(false, "none was found on this computer"), false},
        {platform::MailHandOff::WithAttachment, MailAnswer::given(true), true},
        // Stopped before it answered (a log-out): whether a mail program took it is not known.
        {platform::MailHandOff::WithAttachment, MailAnswer::lost(platform::xdgEmailStoppedText()), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.why.toStdString());
        platform::MailVerdict answer;
        dm.setMailClient([&](const platform::MailMessage&, platform::MailVerdict verdict) {
            answer = std::move(verdict);
            return c.handOff;
        });
        const ArchiveResult result = dm.MailItem(ReportFiles);
        ASSERT_FALSE(result.archivePath.isEmpty());
        if (c.handOff != platform::MailHandOff::Refused) {
            // The mail program may still be about to read the archive, so it must not go before
            // the answer is known.
            EXPECT_TRUE(QFile::exists(result.archivePath)) << "gone before the answer";
            ASSERT_TRUE(answer);
            answer(c.answer);
        }
        EXPECT_EQ(QFile::exists(result.archivePath), c.stays);
        // The clock stands still, so each case makes an archive of the same name. Removing it
        // keeps one case from finding the file of the one before.
        QFile::remove(result.archivePath);
    }
}

namespace {

// The desktop's launcher, but a helper it runs waits for the file `release` before it starts,
// as a busy machine may keep a program from running for a while.
class HeldLauncher final : public platform::Launcher {
public:
    HeldLauncher(const QString& folder, const QString& release) : m_hold(folder + "/held-start")
    {
        // The script waits until the release file exists and then replaces itself with the command
        // in its arguments. Through exec the helper keeps the script's process id, and its exit
        // code reaches the launcher unchanged.
        EXPECT_TRUE(platform::testing::writeStandInProgram(
            folder, "held-start", QString("while [ ! -e '%1' ]; do sleep 0.05; done\nexec \"$@\"\n").arg(release)));
    }
    // Only helpers are held back; links and ordinary programs go straight to the desktop launcher.
    bool openUrl(const QUrl& url, Verdict verdict) override { return m_desktop.openUrl(url, std::move(verdict)); }
    bool startProgram(const QString& program, const QStringList& arguments, const QString& folder) override
    {
        return m_desktop.startProgram(program, arguments, folder);
    }
    bool runHelper(const QString& program, const QStringList& arguments, Ended ended) override
    {
        // The held script becomes the program that is run, and the real one moves to the front of
        // the arguments, where "$@" finds it together with its own.
        return m_desktop.runHelper(m_hold, QStringList{program} + arguments, std::move(ended));
    }

private:
    platform::DesktopLauncher m_desktop;
    QString m_hold;
};

}  // namespace

// The mail program answers after norvapoll was closed: a program hands the archive to a
// stand-in xdg-email and ends at once, as when its window is closed. Nobody is there to be
// told and the archive stays; the next start tells the answer: a refusal, whose archive is
// deleted then; a message taken, said nothing of (the archive stays for the mail program);
// an opener stopped before it answered (the session ended under it: the shell that waits for
// xdg-email killed, or xdg-email itself ended by a signal), the archive kept for the user.
// Starts before the answer tell nothing and keep the archive: while the shell that writes the
// answer is held before it starts (a busy machine), also once it made its pid file and has
// not written into it yet, and while xdg-email runs.
TEST_F(MailBed, AnAnswerThatComesAfterNorvapollWasClosedIsToldAtTheNextStart)
{
    setUpMailProgramWithReportFiles();
    QTemporaryDir bin;
    platform::ScopedEnv pathEnv("PATH", bin.path() + ":" + qEnvironmentVariable("PATH"));
    // Two files serve as signals: this one lets xdg-email answer, the one named in the next line
    // lets the held shell start. The blanks in their names are the reason the scripts quote them.
    const QString go = bin.filePath("answer now");
    const QString release = bin.filePath("start now");
    const QString zipName = "Reports12_1_2026 10_00_00_PM.zip";
    const QString start = "The message for " + zipName + ", handed to your mail program before norvapoll was last closed, ";
    const QString noAnswer = start + "got no answer: xdg-email was stopped before it answered. The archive %1 was kept: "
                                     "attach it to a message yourself, or delete it.";
    // The last two rows both end without a real answer: one kills the parent of xdg-email, the
    // shell that waits for it, the other ends xdg-email itself by a signal. Both have to be told
    // as no answer and keep the archive.
    struct Case {
        const char* what;
        const char* answer;   // what the stand-in does once told to answer
        bool stays;
        QString told;         // %1: the archive's path
    } cases[] = {
        {"refused", "exit 3", false,
         start + "was not taken by a mail program: xdg-email ended with exit code 3, no mail program was found on this "
                 "computer. The archive made for it was deleted."},
        {"taken", "exit 0", true, ""},
        {"shell stopped", "kill -9 $PPID; exit 0", true, noAnswer},
        {"xdg-email ended by a log-out", "kill -TERM $$", true, noAnswer},
    };
    const platform::testing::StartedProcesses started;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Signals left by the previous case would let the shell and xdg-email run through at once,
        // and the checks made before the answer would prove nothing.
        QFile::remove(go);
        QFile::remove(release);
        ASSERT_TRUE(platform::testing::writeStandInProgram(
            bin.path(), "xdg-email", QString("while [ ! -e '%1' ]; do sleep 0.05; done\n%2\n").arg(go, c.answer)));
        // The two processes share no memory after the fork, so the child leaves the path of its
        // archive in this file.
        const QString handed = home.filePath("handed.txt");
        // The child plays the run of norvapoll that is closed too early, and the parent plays the
        // next start. Since the hand-off is made in the child, the parent has none of its own
        // waiting and has to rely on the files alone.
        const pid_t child = ::fork();
        if (child == 0) {
            HeldLauncher held(bin.path(), release);
            platform::ScopedLauncher installed(held);
            dm.setMailClient([](const platform::MailMessage& message, platform::MailVerdict verdict) {
                return platform::openMailMessage(message, std::move(verdict));
            });
            const ArchiveResult result = dm.MailItem(ReportFiles);
            QFile out(handed);
            if (!result.ok || !out.open(QIODevice::WriteOnly))
                _exit(3);
            out.write(result.archivePath.toUtf8());
            out.close();
            _exit(0);   // norvapoll closed before the mail program answered
        }
        int status = 0;
        // Once the child has been waited for, the first run is really over and can no longer hear
        // an answer.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QFile file(handed);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString zip = QString::fromUtf8(file.readAll());
        ASSERT_TRUE(zip.endsWith("/" + zipName)) << qPrintable(zip);
        const QStringList notes = QDir(mailHandOffsFolder()).entryList({"*.mailing"}, QDir::Files);
        ASSERT_EQ(notes.size(), 1);
        // ".mailing" has 8 characters, so cutting them off leaves the stem that the note shares
        // with its answer file.
        const QString answerFile = mailHandOffsFolder() + "/" + notes[0].chopped(8) + ".answer";

        // Started again before the shell that waits for the answer has started: nothing to
        // tell yet, the archive waits. So too once the shell made its pid file and has not
        // written into it (that file stands in for it here).
        dialogs.messages.clear();
        // settleMailHandOffs returns the text it told, so an empty string means that nothing was
        // told.
        EXPECT_EQ(settleMailHandOffs(), "");
        QFile pid(answerFile + ".pid");
        ASSERT_TRUE(pid.open(QIODevice::WriteOnly));
        pid.close();
        EXPECT_EQ(settleMailHandOffs(), "");
        ASSERT_TRUE(pid.open(QIODevice::WriteOnly));
        pid.write("1");   // the start of a process id, without its line's end
        pid.close();
        EXPECT_EQ(settleMailHandOffs(), "");
        EXPECT_TRUE(QFile::exists(zip));

        // The shell starts and writes its pid; xdg-email waits: still nothing to tell.
        QFile(release).open(QIODevice::WriteOnly);
        // The line end is the sign that the process id has been written in full, which is why the
        // bare "1" above did not count.
        const auto pidWritten = [&] {
            QFile written(answerFile + ".pid");
            return written.open(QIODevice::ReadOnly) && written.readAll().endsWith('\n');
        };
        ASSERT_TRUE(platform::waitFor(pidWritten, 60000));
        // The shell is alive and has no answer yet, so the hand-off is still open and must not be
        // taken for a lost one.
        EXPECT_EQ(settleMailHandOffs(), "");
        EXPECT_TRUE(dialogs.messages.isEmpty());

        QFile(go).open(QIODevice::WriteOnly);
        // The time is taken from the note while it still exists, because settling removes it.
        // readMailAnswer gets it together with the archive's path to judge the answer file.
        const QDateTime handedAt = QFileInfo(mailHandOffsFolder() + "/" + notes[0]).lastModified().toUTC();
        ASSERT_TRUE(platform::waitFor(
            [&] { return platform::readMailAnswer(answerFile, zip, handedAt).state != platform::MailAnswer::Pending; },
            60000));
        EXPECT_TRUE(QFile::exists(zip)) << "nobody was there to delete it";
        // Only texts with a place for the path are filled in; the one for a message taken is empty
        // and stays so.
        const QString told = c.told.contains("%1") ? c.told.arg(QDir::toNativeSeparators(zip)) : c.told;
        EXPECT_EQ(settleMailHandOffs(), told);
        EXPECT_EQ(dialogs.messageTexts(), told.isEmpty() ? QStringList() : QStringList{told});
        EXPECT_EQ(QFile::exists(zip), c.stays);
        // With its only hand-off settled the folder itself is gone, so the second settling finds
        // nothing to tell.
        EXPECT_FALSE(QFileInfo::exists(mailHandOffsFolder()));
        EXPECT_EQ(settleMailHandOffs(), "") << "told once";
        QFile::remove(zip);
        // the shell that wrote the answer goes on a moment after it (its pid file removed):
        // it and xdg-email have ended before the next case, and none is left running
        ASSERT_EQ(started.waitForEnd(60000), "");
        // Collects children that have ended without waiting for others. waitpid gives 0 when none
        // has ended and -1 when there is none, and either ends the loop.
        while (::waitpid(-1, nullptr, WNOHANG) > 0) {
        }
    }
}

// While norvapoll runs, the answer is told when it comes and nothing is left for the next start:
// a refusal, whose archive goes; xdg-email ended by a signal (a log-out), which refused
// nothing: told in words, the archive kept.
TEST_F(MailBed, AnAnswerToldWhileNorvapollRunsLeavesNothingForTheNextStart)
{
    setUpMailProgramWithReportFiles();
    QTemporaryDir bin;
    platform::ScopedEnv pathEnv("PATH", bin.path() + ":" + qEnvironmentVariable("PATH"));
    dm.setMailClient([](const platform::MailMessage& message, platform::MailVerdict verdict) {
        return platform::openMailMessage(message, std::move(verdict));
    });
    const QString zipName = "Reports12_1_2026 10_00_00_PM.zip";
    struct Case {
        const char* xdgEmail;
        bool stays;
        QString told;   // its end; %1: the archive's path
    } cases[] = {
        {"exit 3\n", false,
         "The message was not taken by a mail program: xdg-email ended with exit code 3, no mail program was found on "
         "this computer."},
        {"kill -TERM $$\n", true,
         "The message for " + zipName + ", handed to your mail program, got no answer: xdg-email was stopped before it "
         "answered. The archive %1 was kept: attach it to a message yourself, or delete it."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdgEmail);
        ASSERT_TRUE(platform::testing::writeStandInProgram(bin.path(), "xdg-email", c.xdgEmail));
        dialogs.messages.clear();
        const ArchiveResult result = dm.MailItem(ReportFiles);
        // The answer reaches this run as an event, so the wait has to handle events; a plain sleep
        // would never see the dialog.
        ASSERT_TRUE(platform::waitFor([&] { return !dialogs.messages.isEmpty(); }, 60000));
        const QString told = c.told.contains("%1") ? c.told.arg(QDir::toNativeSeparators(result.archivePath)) : c.told;
        // Only the end is compared because a refusal begins with the general text about the e-mail
        // options.
        EXPECT_TRUE(dialogs.messageTexts().constLast().endsWith(told)) << qPrintable(dialogs.messageTexts().constLast());
        // A shell reports a program ended by a signal as 128 plus the signal's number, and SIGTERM
        // is 15. Such a code must not be shown as if xdg-email had refused with it.
        EXPECT_FALSE(dialogs.messageTexts().constLast().contains("exit code 143"));
        EXPECT_EQ(QFile::exists(result.archivePath), c.stays);
        EXPECT_FALSE(QFileInfo::exists(mailHandOffsFolder()));
        dialogs.messages.clear();
        // The answer has been told and its note dropped, so a later start must not tell it a
        // second time.
        EXPECT_EQ(settleMailHandOffs(), "");
        EXPECT_TRUE(dialogs.messages.isEmpty());
        QFile::remove(result.archivePath);
    }
}

// The mail program answers just as this run switches mode: the answer is written before the
// run has heard of it. The switch's settling leaves the hand-off to this run, which tells it
// once when it hears the answer.
TEST_F(MailBed, AnAnswerThisRunWaitsForIsToldOnceThoughASettlingComesFirst)
{
    setUpMailProgramWithReportFiles();
    QTemporaryDir bin;
    platform::ScopedEnv pathEnv("PATH", bin.path() + ":" + qEnvironmentVariable("PATH"));
    ASSERT_TRUE(platform::testing::writeStandInProgram(bin.path(), "xdg-email", "exit 3\n"));
    dm.setMailClient([](const platform::MailMessage& message, platform::MailVerdict verdict) {
        return platform::openMailMessage(message, std::move(verdict));
    });
    const ArchiveResult result = dm.MailItem(ReportFiles);
    const QStringList notes = QDir(mailHandOffsFolder()).entryList({"*.mailing"}, QDir::Files);
    // The note is still there although xdg-email may have ended already: it goes when this run
    // handles the answer, and no events have been handled since MailItem returned.
    ASSERT_EQ(notes.size(), 1);
    const QString answerFile = mailHandOffsFolder() + "/" + notes[0].chopped(8) + ".answer";
    // Waited for without handling this run's events, so that it has not heard the answer yet.
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(answerFile) && waited.elapsed() < 60000)
        QThread::msleep(10);
    ASSERT_TRUE(QFile::exists(answerFile));

    // The answer file is complete at this point, yet settling leaves it alone, since this run
    // still waits for it. Telling it here would show the refusal twice.
    EXPECT_EQ(settleMailHandOffs(), "");
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(QFile::exists(result.archivePath));

    // Now events are handled, the answer arrives by the usual way, and the archive is deleted with
    // it.
    ASSERT_TRUE(platform::waitFor([&] { return !dialogs.messages.isEmpty(); }, 60000));
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messageTexts().constFirst().endsWith(
        "The message was not taken by a mail program: xdg-email ended with exit code 3, no mail program was found on "
        "this computer."));
    EXPECT_FALSE(QFile::exists(result.archivePath));
    EXPECT_FALSE(QFileInfo::exists(mailHandOffsFolder()));
    EXPECT_EQ(settleMailHandOffs(), "");
    // The count is still 1 after the second settling, so neither way has repeated the message.
    EXPECT_EQ(dialogs.messages.size(), 1);
}
