/*
 * Gives each test a freshly built main window over a program that is installed once for the whole
 * suite. Tests act on it through the mode list and the navigation bar's model, then ask for the
 * screen that came up as the type they expect. Dialogs and file choosers are answered by the
 * answer helpers, which have to be called before the step that opens the box.
 */
#pragma once
// The QuickBooks mode as a user reaches it: the main window shown, its mode list, the mode's
// navigation bar (pages pressed, items clicked), the screen shown, and the boxes and dialogs
// answered from scripts.
#include "quickbooks/ui/tfrmpwordmaint.h"
#include "quickbooks/ui/tpassworddlg.h"
#include "quickbooks/ui/tqbapp.h"

#include "engine/testing/ecrtestbed.h"
#include "platform/desktop/navbarmodel.h"
#include "shell/screenhost.h"
#include "shell/startup/startup.h"
#include "shell/tfrmmainmenu.h"
#include "shell/tmainapp.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class QbModeTest : public EcrTestBed {
protected:
    static void SetUpTestSuite() { installProgram(); }

    void SetUp() override
    {
        EcrTestBed::SetUp();
        form = std::make_unique<TfrmMainMenu>(programOptions(nullptr));
        ASSERT_FALSE(form->terminateRequested());
        form->show();
    }
    void TearDown() override
    {
        // The window goes before the base class takes down the bed it was built on.
        form.reset();
        EcrTestBed::TearDown();
    }

    void choose(TMainApp::Mode mode)
    {
        QComboBox* modes = form->modeList();
        // QComboBox sends activated only for a user's choice, not for setCurrentIndex, so the
        // signal is emitted by hand.
        modes->setCurrentIndex(mode);
        emit modes->activated(mode);
    }
    platform::NavBarModel& bar() { return form->navBarModel(); }
    void press(const char* page) { bar().pressButton(bar().indexOf(page)); }
    void click(const char* page, int item) { bar().clickItem(bar().indexOf(page), item); }
    QStringList items(const char* page)
    {
        QStringList texts;
        for (const platform::NavItem& item : bar().page(bar().indexOf(page)).items)
            texts << item.text;
        return texts;
    }
    // Gives null when the current screen is of another type or there is none, so callers test the
    // result.
    template <typename T>
    T* shown() { return qobject_cast<T*>(form->screenHost().current()); }

    // The password screen, reached as a user does, with both edits typed in and the button clicked.
    void setPassword(const QString& first, const QString& second)
    {
        click("Security", 0);
        auto* screen = shown<TfrmPwordMaint>();
        // A failed ASSERT here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(screen);
        EXPECT_TRUE(screen->edtPassword1->text().isEmpty());
        QTest::keyClicks(screen->edtPassword1, first);
        QTest::keyClicks(screen->edtPassword2, second);
        QTest::mouseClick(screen->btnUpdate, Qt::LeftButton);
    }

    void answerPassword(const QString& text, int result = QDialog::Accepted)
    {
        dialogs.answerDialog([text, result](QDialog& dialog) {
            // The cast is unchecked: the dialog this answers must be a TPasswordDlg.
            QTest::keyClicks(static_cast<TPasswordDlg&>(dialog).Password, text);
            return result;
        });
    }

    QString writeList(const QByteArray& bytes)
    {
        // The counter is raised first, so a test's files are export1.iif, export2.iif and so on.
        const QString path = home.filePath(QStringLiteral("export%1.iif").arg(++m_files));
        WriteWholeFile(path, bytes);
        return path;
    }
    void answerFile(const QString& path)
    {
        platform::FileDialogResult chosen;
        // An empty path plays the user cancelling the file dialog.
        chosen.accepted = !path.isEmpty();
        if (!path.isEmpty())
            chosen.files = {path};
        dialogs.answerFile(chosen);
    }

    std::unique_ptr<TfrmMainMenu> form;
    int m_files = 0;
};
