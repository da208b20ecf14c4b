#pragma once
// The archive mode ("Coffrel"): six pages in the navigation bar - Archive, Restore, Delete,
// Merge, Setup and EMail - whose buttons and items open the archive screens in the main
// window's client panel and run the archive operations.

#include "archive/tdmarchive.h"
#include "shell/tmainapp.h"

#include <QPointer>
#include <functional>

class QWidget;
class ScreenHost;
namespace platform {
class NavBarModel;
}

class TArchiveApp final : public TMainApp, public IModuleApp {
public:
    // Pictures of the Images table: row 11 + page index.
    static constexpr int kFirstPicture = 11;
    static const QStringList kArchiveItems;   // the Archive and EMail pages' items

    explicit TArchiveApp(ScreenHost& host);
    ~TArchiveApp() override;

    void BuildBar(platform::NavBarModel& bar) override;

    // Page buttons: each closes the screen shown (a screen that refuses keeps the page as it
    // is) and opens the page's own screen where it has one.
    void ArchiveClick();
    void RestoreClick();
    void DeleteClick();
    void MergeClick();
    void SetupClick();
    void EmailClick();

    archive::TdmArchive& dmArchive() { return m_dm; }

private:
    void archiveItemClick(int item);
    void restoreItemClick(int item);
    void setupItemClick(int item);
    void deleteItemClick(int item);
    void mergeItemClick(int item);
    void emailItemClick(int item);
    bool closeCurrent();
    // The screen shown when it is of the page's intro kind, or a new one of that kind.
    template <typename IntroScreen>
    IntroScreen* intro();
    QWidget* open(const std::function<QWidget*(QWidget*)>& make);

    ScreenHost& m_host;
    archive::TdmArchive m_dm;
    QPointer<platform::NavBarModel> m_bar;
};
