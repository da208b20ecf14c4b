/*
 * Checks filter conversion, the unattended answer, and the path from the helper calls through the
 * slot to a service. The first two tests are tables over pure functions. The next two install a
 * scripted service for their own scope, queue answers before making calls, then compare what came
 * back with what was recorded. The last one needs the slot to be back on its silent service.
 */
#include "platform/desktop/dialogservice.h"

#include "platform/desktop/scripteddialogs.h"

#include <QDialog>
#include <gtest/gtest.h>

using platform::MessageButton;
using platform::MessageButtons;
using platform::MessageKind;
using platform::MessageRequest;

TEST(FileFilters, LegacyFormBecomesQtForm)
{
    struct Case {
        QString legacy;
        QStringList qt;
    };
    // Three parts give one pair, since index 2 has no successor and its name is dropped. An empty
    // string splits into one empty part, so the loop never runs.
    const Case cases[] = {
        {"Comma Delimited Excel File|*.csv|Comma Delimited Text File|*.txt",
         {"Comma Delimited Excel File (*.csv)", "Comma Delimited Text File (*.txt)"}},
        {"Pictures|*.bmp;*.ico|All files|*.*", {"Pictures (*.bmp *.ico)", "All files (*.*)"}},
        {"Odd|*.x|Name without pattern", {"Odd (*.x)"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::toQtFileFilters(c.legacy), c.qt) << c.legacy.toStdString();
}

TEST(MessageRequest, UnattendedAnswerIsTheDefaultElseTheFirstButton)
{
    struct Case {
        MessageButtons buttons;
        MessageButton defaultButton;
        MessageButton answer;
    };
    // Cancel|Retry is 0x22, so the scan stops at 0x2, Cancel. The empty set matches no bit and
    // falls through to Ok.
    const Case cases[] = {
        {MessageButton::Ok, MessageButton::None, MessageButton::Ok},
        {MessageButton::Yes | MessageButton::No, MessageButton::None, MessageButton::Yes},
        {MessageButton::Yes | MessageButton::No, MessageButton::No, MessageButton::No},
        {MessageButton::Cancel | MessageButton::Retry, MessageButton::None, MessageButton::Cancel},
        {MessageButtons(), MessageButton::None, MessageButton::Ok},
    };
    for (const Case& c : cases) {
        MessageRequest r;
        r.buttons = c.buttons;
        r.defaultButton = c.defaultButton;
        EXPECT_EQ(r.fallbackAnswer(), c.answer);
    }
}

TEST(DialogService, LegacyCallsReachTheInstalledServiceWithTheirTexts)
{
    platform::ScriptedDialogs dialogs;
    // Declared after `dialogs`, so it is destroyed first and the slot lets go of the script before
    // the script dies.
    platform::ScopedDialogService installed(dialogs);
    dialogs.answerMessage(MessageButton::Ok);   // answers go to the boxes in the order they come
    dialogs.answerMessage(MessageButton::No);

    platform::showMessage("Coming Soon...");
    const MessageButton answer = platform::messageDlg("Delete Records?", MessageKind::Confirmation,
                                                      MessageButton::Yes | MessageButton::No);
    // Two answers were queued and this is the third box, so Ok here comes from the request, not
    // the script.
    const MessageButton unscripted = platform::messageBox("Options Not OK", "Consolidate", MessageButton::Ok);

    EXPECT_EQ(answer, MessageButton::No);
    EXPECT_EQ(unscripted, MessageButton::Ok);
    EXPECT_EQ(dialogs.messageTexts(), (QStringList{"Coming Soon...", "Delete Records?", "Options Not OK"}));
    EXPECT_EQ(dialogs.messages.at(1).kind, MessageKind::Confirmation);
    EXPECT_EQ(dialogs.messages.at(2).caption, QStringLiteral("Consolidate"));
    EXPECT_TRUE(dialogs.allAnswersUsed());
}

TEST(DialogService, ScriptedDialogsAnswerInOrderThenCancel)
{
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogService installed(dialogs);
    dialogs.answerFile({true, {"/tmp/a.csv"}, 2});
    dialogs.answerFolder("/data");
    dialogs.answerColor(0x0000FFu);   // red, as stored: 0x00BBGGRR
    dialogs.answerDialog([](QDialog& d) {
        d.setObjectName("filled");
        return int(QDialog::Accepted);
    });

    auto& service = platform::dialogService();
    platform::FileDialogRequest save;
    save.title = "Export";
    save.filter = "Comma Delimited Excel File|*.csv|Comma Delimited Text File|*.txt";
    const auto file = service.saveFile(save);
    EXPECT_TRUE(file.accepted);
    EXPECT_EQ(file.file(), QStringLiteral("/tmp/a.csv"));
    EXPECT_EQ(file.filterIndex, 2);
    EXPECT_FALSE(service.openFile(save).accepted);   // nothing more scripted: cancelled
    // Saving and opening are recorded in one list, and the cancelled request counts too.
    EXPECT_EQ(dialogs.fileDialogs.size(), 2);
    EXPECT_EQ(dialogs.fileDialogs.first().title, QStringLiteral("Export"));

    EXPECT_EQ(service.chooseFolder("Data", "/"), std::optional<QString>("/data"));
    EXPECT_EQ(service.chooseFolder("Data", "/"), std::nullopt);
    // The initial colour differs from the scripted one, so handing the initial back would fail
    // here.
    EXPECT_EQ(service.chooseColor(0xFF0000u, "Colour"), std::optional<quint32>(0x0000FFu));

    QDialog password;
    password.setWindowTitle("Password");
    EXPECT_EQ(service.execDialog(password), int(QDialog::Accepted));
    EXPECT_EQ(password.objectName(), QStringLiteral("filled"));
    // The one scripted handler was used by the first run. The second is rejected, yet its title is
    // still recorded.
    EXPECT_EQ(service.execDialog(password), int(QDialog::Rejected));
    EXPECT_EQ(dialogs.dialogTitles, (QStringList{"Password", "Password"}));
}

TEST(DialogService, WithNothingInstalledNothingWaits)
{
    auto& silent = platform::dialogService();
    // Yes has the lower bit, so getting No shows that the default wins over the first button.
    EXPECT_EQ(platform::messageDlg("Delete?", MessageKind::Confirmation, MessageButton::Yes | MessageButton::No,
                                   MessageButton::No),
              MessageButton::No);
    EXPECT_FALSE(silent.openFile({}).accepted);
    QDialog d;
    // runDialog returns 0 without touching the dialog, so no window opens.
    EXPECT_EQ(silent.execDialog(d), int(QDialog::Rejected));
}
