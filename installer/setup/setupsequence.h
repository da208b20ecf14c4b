#pragma once
// The install as the user goes through it: welcome, readme and destination dialogs in the
// order of their order numbers (back and forth with "< Previous" and "Next >"), then the copy
// with its progress, then the closing dialog of a good or a bad install. "Cancel" in any
// dialog before the copy ends the install with nothing written; during the copy it stops the
// copy, removes what was written and ends on the bad installation's dialog. Closing the main
// window is the Cancel of the dialog on show.
#include "installer/installengine.h"

#include <QObject>
#include <memory>
#include <vector>

class SetupDialog;
class TForm1;
class TSelectDestinationDlg;

class SetupSequence : public QObject {
    Q_OBJECT
public:
    // `kit`: the unpacked kit to install from; the entries go where `entries` says.
    SetupSequence(const QString& kit, installer::EntryFolders entries, TForm1* owner = nullptr);
    ~SetupSequence() override;

    void start();
    // Cancels the dialog on show, as its "Cancel" does.
    void cancel();
    // The dialog on show now (null once the sequence has ended).
    SetupDialog* current() const { return m_current; }

signals:
    // The last dialog was closed: `installed` when the install went well.
    void finished(bool installed);

private:
    void show(int index);
    void proceed();
    void install();
    void finish(bool good, const QString& text);
    // `text` followed by what the user is told of the folders stopped uninstalls left that
    // stay, once.
    QString withWhatStays(const QString& text);

    QString m_kit;
    installer::EntryFolders m_entries;
    TForm1* m_owner;
    std::vector<std::unique_ptr<SetupDialog>> m_before;
    TSelectDestinationDlg* m_destination = nullptr;
    std::unique_ptr<SetupDialog> m_after;
    SetupDialog* m_current = nullptr;
    int m_index = -1;
    QStringList m_leftByStoppedUninstalls;   // not told yet
};
