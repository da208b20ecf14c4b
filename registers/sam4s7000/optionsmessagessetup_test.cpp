// The guide's steps for the option, message, journal, printer and routing files: a Sam4s
// 7000 entered on the machine setup screen, on the port the program settings map to the
// simulated register; the files checked in the communications selection, saved, then sent
// back, the journal offered for saving only.
#include "registers/sam4s7000/programming/ejournal.h"
#include "registers/sam4s7000/programming/printerdriver.h"
#include "registers/sam4s7000/programming/routing.h"

#include "registers/sam4s7000/testing/sam4ssetupbed.h"

namespace sam4soptionsmessagessetuptest {

// The twelve names as the selection lists them. The one list drives the menu check, the save and,
// with the journal taken out, the send, so a name added here also needs its file number in the
// loop at the end.
const QStringList kFiles{"General Function Option", "Check Endorsement Message", "Guest Check Message", "Error Message",
                         "Electronic Journal", "EJrnl/Detail Print Option", "Printer Driver Table", "KP Routing",
                         "KP Time Period", "KP/KV Option", "KV Routing", "Receipt Printer Routing"};

class Sam4sOptionsMessagesSetupTest : public Sam4sSetupBed {};

}  // namespace sam4soptionsmessagessetuptest

using namespace sam4soptionsmessagessetuptest;

TEST_F(Sam4sOptionsMessagesSetupTest, TheFilesAreSavedAndSentBackTheJournalSavedOnly)
{
    enterSam7();
    {
        // The inner scope destroys the selection form before the save run begins.
        TfrmCommSelection selection(nullptr, CommSelectionMode::Communicate);
        for (const QString& name : kFiles) {
            EXPECT_NE(jobItem(selection, "SAM 7", kSave, name), nullptr) << name.toStdString();
            // Compares two yes/no values: a send item must exist for the other eleven names and
            // must be missing for the journal, so an unexpected item fails as surely as a missing
            // one.
            EXPECT_EQ(jobItem(selection, "SAM 7", kSend, name) != nullptr, name != "Electronic Journal")
                << name.toStdString();
        }
    }
    run(kSave, kFiles);
    const tMachineContext sam7 = tMachineContext::Of("SAM 7");
    auto journal = sam7.OpenExistingPrgTable("Electronic Journal", "tEcrPrgSam4s7000EJ");
    // A fatal check, since the table pointer is dereferenced next.
    ASSERT_TRUE(journal) << historyLogs().toStdString();
    EXPECT_EQ(journal->recordCount(), 36);
    auto drivers = sam7.OpenExistingPrgTable("Printer Driver Table", "tEcrPrgSam4s7000PrinterDriver");
    ASSERT_TRUE(drivers);
    const Rows names = ReadRows(*drivers, {"Description"});
    ASSERT_EQ(names.size(), 21);
    EXPECT_EQ(names.first(), QVariantList{"SAMSUNG SRP-100"});
    EXPECT_EQ(names.last(), QVariantList{"GENERIC #5"});
    auto routes = sam7.OpenExistingPrgTable("KP Routing", "tEcrPrgSam4s7000KPRouting");
    ASSERT_TRUE(routes);
    EXPECT_EQ(routes->recordCount(), 80);

    QStringList sent = kFiles;
    sent.removeOne("Electronic Journal");
    run(kSend, sent);
    // The numbers of the eleven files sent, each of which names its blocks in the fixture, as
    // "sam4s-3" for 3.
    for (int file : {3, 25, 26, 20, 36, 43, 46, 18, 9, 47, 48}) {
        const QString name = QStringLiteral("sam4s-%1").arg(file);
        const QList<QByteArray> held = simulator->fixture().blocks(name);
        const QList<QByteArray> stored = simulator->fixture().stored(name);
        // The counts must agree first, because the loop indexes both lists by the blocks held.
        ASSERT_EQ(stored.size(), held.size()) << file << historyLogs().toStdString();
        // A stored block starts with two bytes that the held one lacks, so they are cut off before
        // the bytes are compared.
        for (int i = 0; i < held.size(); ++i)
            EXPECT_EQ(stored[i].mid(2).toHex(' '), held[i].toHex(' ')) << file << " block " << i;
    }
}
