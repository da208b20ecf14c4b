/*
 * Turns clicks in the navigation bar into archive screens and operations. BuildBar fills the bar
 * from one table whose entries point at the member functions to call. A page button closes or
 * replaces the screen shown; an item click opens a screen of its own, or gets the page's intro
 * screen through intro() and runs a TdmArchive operation with that screen as its progress display.
 * The host may refuse to give up the current screen, so a handler goes on only once it has the
 * screen or the close it asked for. Opening or closing a screen also resets the shared
 * CurrentEcrPrg.
 */
#include "shell/archive/tarchiveapp.h"

#include "shell/archive/tfrmbasearchive.h"
#include "shell/archive/tfrmdatapath.h"
#include "shell/archive/tfrmemail.h"
#include "shell/archive/tfrmpluarchive.h"
#include "shell/archive/tfrmpollselection.h"
#include "shell/archive/tfrmprogramrestore.h"

#include "engine/ecrprg.h"
#include "engine/tdmpolling.h"
#include "platform/desktop/dialogservice.h"
#include "platform/desktop/launcher.h"
#include "platform/desktop/navbarmodel.h"
#include "platform/table/table.h"
#include "shell/kit/dbdatetimeedits.h"
#include "shell/screenhost.h"

#include <QCheckBox>

// One caption per archive type, in the order of archiveTypes(). The position of a caption is the
// item number that the click handlers compare with archive::PluFiles and pass to TdmArchive, so
// this order must not be changed on its own.
const QStringList TArchiveApp::kArchiveItems = [] {
    QStringList items;
    for (const archive::ArchiveType& type : archive::archiveTypes())
        items << QString::fromLatin1(type.caption);
    return items;
}();

namespace {

// Every page list of the mode: maroon, white bold text, light red under the mouse.
platform::NavLook archiveLook()
{
    // Colours hold red in the lowest byte: 0x000080 is the maroon and 0x8080FF the light red.
    platform::NavLook look;
    look.background = 0x000080;
    look.text = 0xFFFFFF;
    look.hotTrack = 0x8080FF;
    look.pointSize = 8;
    look.bold = true;
    return look;
}

// The page pictures; a row that is missing leaves its button bare.
QList<QByteArray> readPictures()
{
    // The row numbers run from kFirstPicture + 0 to kFirstPicture + 5, which is 11 to 16, in page
    // order.
    QList<int> numbers;
    for (int page = 0; page < 6; ++page)
        numbers << TArchiveApp::kFirstPicture + page;
    return TdmPolling::Pictures(numbers);
}

}  // namespace

TArchiveApp::TArchiveApp(ScreenHost& host) : m_host(host)
{
    m_dm.setMailClient([](const platform::MailMessage& message, platform::MailVerdict verdict) {
        return platform::openMailMessage(message, std::move(verdict));
    });
}

// The page callbacks capture this object, so the bar is emptied before they could outlive it.
// m_bar is a QPointer and reads as null when the bar was destroyed first.
TArchiveApp::~TArchiveApp()
{
    if (m_bar)
        m_bar->clear();
}

void TArchiveApp::BuildBar(platform::NavBarModel& bar)
{
    m_bar = &bar;
    bar.clear();
    const QList<QByteArray> pictures = readPictures();
    struct PageSpec {
        const char* caption;
        const char* name;
        void (TArchiveApp::*onButton)();
        QStringList items;
        void (TArchiveApp::*onItem)(int);
    };
    // The order of the rows sets both the order of the pages and which picture each one gets. The
    // position of a text in a row's items is the number its handler receives.
    const PageSpec pages[] = {
        {"Archive", "btnArchiveList", &TArchiveApp::ArchiveClick, kArchiveItems, &TArchiveApp::archiveItemClick},
        {"Restore", "btnRestoreList", &TArchiveApp::RestoreClick,
         [] {
             QStringList items;
             for (const archive::RestoreItem& item : archive::restoreItems())
                 items << QString::fromLatin1(item.caption);
             return items;
         }(),
         &TArchiveApp::restoreItemClick},
        {"Delete", "btnDeleteList", &TArchiveApp::DeleteClick,
         {QStringLiteral("Log Files"), QStringLiteral("All Report Files"), QStringLiteral("Select Report Files")},
         &TArchiveApp::deleteItemClick},
        {"Merge", "btnMergeList", &TArchiveApp::MergeClick, {QStringLiteral("AllPolls/Reports")},
         &TArchiveApp::mergeItemClick},
        {"Setup", "btnSetupList", &TArchiveApp::SetupClick,
         {QStringLiteral("Data Path"), QStringLiteral("Auto Run"), QStringLiteral("EMail")}, &TArchiveApp::setupItemClick},
        {"EMail", "btnEMailList", &TArchiveApp::EmailClick, kArchiveItems, &TArchiveApp::emailItemClick},
    };
    int index = 0;
    for (const PageSpec& spec : pages) {
        platform::NavPage page;
        page.caption = QString::fromLatin1(spec.caption);
        page.name = QString::fromLatin1(spec.name);
        // value() returns an empty array past the end of the list, so a short picture list does no
        // harm to the later pages.
        page.picture = pictures.value(index++);
        page.look = archiveLook();
        page.selectStyle = true;
        for (const QString& text : spec.items)
            page.items.append({text});
        page.onButton = [this, f = spec.onButton] { (this->*f)(); };
        // The callbacks run long after the local table is gone, so they hold copies of the member
        // pointers and no reference to the row.
        const auto onItem = spec.onItem;
        page.onItem = [this, onItem](int item, const QString&) {
            if (onItem)
                (this->*onItem)(item);
            else
                closeCurrent();
        };
        bar.addPage(page);
    }
}

// Returns false when the host keeps the current screen; CurrentEcrPrg is then left alone, because
// that screen is still in use.
bool TArchiveApp::closeCurrent()
{
    if (!m_host.closeCurrent())
        return false;
    CurrentEcrPrg.reset();
    return true;
}

// Returns null when the host opens nothing, and CurrentEcrPrg then stays as it was. The reset
// comes after the new screen is constructed but before a caller runs its FormShow, so a screen's
// constructor must not leave anything in CurrentEcrPrg that it needs later.
QWidget* TArchiveApp::open(const std::function<QWidget*(QWidget*)>& make)
{
    QWidget* screen = m_host.open(make);
    if (screen)
        CurrentEcrPrg.reset();
    return screen;
}

template <typename IntroScreen>
IntroScreen* TArchiveApp::intro()
{
    QWidget* current = m_host.current();
    // The class must match exactly. A qobject_cast would also accept a class derived from the
    // intro screen, and TfrmMainRestore is open to derivation.
    if (current && current->metaObject() == &IntroScreen::staticMetaObject)
        return static_cast<IntroScreen*>(current);
    return static_cast<IntroScreen*>(open([](QWidget* panel) { return new IntroScreen(panel); }));
}

void TArchiveApp::ArchiveClick()
{
    open([](QWidget* panel) { return new TfrmMainArchive(panel); });
}

void TArchiveApp::RestoreClick()
{
    open([](QWidget* panel) { return new TfrmMainRestore(panel); });
}

// This page has no screen of its own, so the button just leaves the client panel without one,
// unless the screen shown refuses to close.
void TArchiveApp::DeleteClick()
{
    closeCurrent();
}

void TArchiveApp::MergeClick()
{
    open([](QWidget* panel) { return new TfrmMerge(panel); });
}

void TArchiveApp::SetupClick()
{
    closeCurrent();
}

void TArchiveApp::EmailClick()
{
    open([](QWidget* panel) { return new TfrmMainEmail(panel); });
}

// The intro screen comes first even for the PLU item, which then replaces it. Choosing that item
// again therefore gives a new PLU screen with a freshly read id list.
void TArchiveApp::emailItemClick(int item)
{
    TfrmMainEmail* screen = intro<TfrmMainEmail>();
    if (!screen)
        return;
    if (item == archive::PluFiles) {
        if (auto* plu = static_cast<TfrmPLUEmail*>(open([this](QWidget* panel) { return new TfrmPLUEmail(panel, m_dm); })))
            plu->FormShow();
        return;
    }
    screen->runOperation([&] { m_dm.MailItem(item, screen); });
}

void TArchiveApp::archiveItemClick(int item)
{
    TfrmMainArchive* screen = intro<TfrmMainArchive>();
    if (!screen)
        return;
    if (item == archive::PluFiles) {
        auto* plu = static_cast<TfrmPLUArchive*>(open([this](QWidget* panel) { return new TfrmPLUArchive(panel, m_dm); }));
        if (plu)
            plu->FormShow();
        return;
    }
    // The screen serves twice here: it disables the main window around the operation and receives
    // the progress as the operation's meters.
    screen->runOperation([&] { m_dm.ArchiveItem(item, screen); });
}

// Two items need a choice from the user and open their own screens; the others run at once on the
// Restore intro screen.
void TArchiveApp::restoreItemClick(int item)
{
    TfrmMainRestore* screen = intro<TfrmMainRestore>();
    if (!screen)
        return;
    if (item == archive::RestoreSelectProgram) {
        open([this](QWidget* panel) { return new TfrmSelectRestore(panel, m_dm); });
        return;
    }
    if (item == archive::RestorePlu) {
        open([this](QWidget* panel) { return new TfrmPLURestore(panel, m_dm); });
        return;
    }
    screen->runOperation([&] { m_dm.RestoreItem(item, screen); });
}

// The current screen is closed first because closing a setup screen is what stores its settings.
// If it refuses, for example over a custom folder that cannot be made, the new item is dropped.
void TArchiveApp::setupItemClick(int item)
{
    if (!closeCurrent())
        return;
    if (item == 0) {
        if (auto* screen = static_cast<TfrmDataPath*>(open([](QWidget* panel) { return new TfrmDataPath(panel); })))
            screen->FormShow();
    } else if (item == 1) {
        platform::showMessage(QStringLiteral("Auto Run Coming Soon..."));
    } else if (auto* screen = static_cast<TfrmEmailSetup*>(open([](QWidget* panel) { return new TfrmEmailSetup(panel); }))) {
        screen->FormShow();
    }
}

// Item 2 opens a screen to pick reports; items 0 and 1 delete after one question. With item 1 the
// question speaks of "Report files". A screen that refuses to close stops everything before the
// question is asked.
void TArchiveApp::deleteItemClick(int item)
{
    if (!closeCurrent())
        return;
    if (item == 2) {
        open([this](QWidget* panel) { return new TfrmDeleteReports(panel, m_dm); });
        return;
    }
    const QString what = item == 0 ? QStringLiteral("Log") : QStringLiteral("Report");
    const QString question = QStringLiteral("This will delete ALL your current %1 files, click 'Yes' to \r\n"
                                            "continue or 'No' to cancel ")
                                 .arg(what);
    // An answer other than Yes, including closing the box, deletes nothing.
    if (platform::messageDlg(question, platform::MessageKind::Warning,
                             platform::MessageButton::Yes | platform::MessageButton::No) != platform::MessageButton::Yes)
        return;
    // Whole files go: nothing else may start meanwhile.
    runWithMainWindowDisabled(m_host.panel()->window(), [&] {
        if (item == 0)
            m_dm.DeleteLogFiles();
        else
            m_dm.DeleteReportFiles();
    });
}

// If the merge screen is not yet shown, it is opened and the merge runs straight away with the
// filters it starts with. The typed date is checked only while the date box is ticked, and a date
// that is not taken stops the merge.
void TArchiveApp::mergeItemClick(int)
{
    // The merge takes its filters from the merge screen; another screen shown gives way to it.
    TfrmMerge* screen = intro<TfrmMerge>();
    if (!screen || (screen->useDate()->isChecked() && !kit::typedDatesTaken({screen->beginDate()})))
        return;
    screen->runOperation([&] { m_dm.MergeReports(QString(), screen->selection(), screen); });
}
