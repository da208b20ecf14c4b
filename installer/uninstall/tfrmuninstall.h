#pragma once
// The uninstaller's one window: asks before removing the per-user install it lies in, offers
// to delete the user's own data too (off unless ticked), then says what happened. The whole
// list is checked before anything is changed. The files of a running program are never taken
// away: Chronova of this install (which runs from every log-on) is asked to end, as
// norvapoll's calendar switch asks it, and the uninstall waits for it; a running norvapoll may
// hold unsaved work, so the user is asked to close it, and nothing is removed until then. An
// uninstall that stops once Chronova was asked (norvapoll started meanwhile, Chronova still
// running after the wait) puts the scheduler back as it was (schedulerstate.h), also for a
// Chronova that ends only later, while the window is open.
#include "installer/runningprograms.h"
#include "installer/schedulerstate.h"
#include "installer/setupscratch.h"
#include "installer/uninstalllog.h"

#include <QDialog>
#include <QElapsedTimer>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;

class TfrmUninstall : public QDialog {
    Q_OBJECT
public:
    // `installFolder`: the folder holding "uninstall.log"; `dataFolder`: the user's data folder.
    TfrmUninstall(const QString& installFolder, const QString& dataFolder, installer::EntryFolders entries,
                  QWidget* parent = nullptr);

    QCheckBox* deleteDataBox() const { return m_deleteData; }
    QPushButton* removeButton() const { return m_remove; }
    QPushButton* closeButton() const { return m_close; }
    QString resultText() const;
    // Where the words of the window are shown: scrolled when the screen has no room for them all.
    QScrollArea* textArea() const { return m_textArea; }
    QLabel* textLabel() const { return m_text; }
    bool removed() const { return m_removed; }

    // How long Chronova is given to end once asked.
    static constexpr int kChronovaCloseMs = 10000;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void remove();
    void waitForChronova(const QList<installer::RunningProgram>& asked);
    static bool norvapollRuns(const QList<installer::RunningProgram>& running);
    QString norvapollRunning() const;
    void removeNow();
    void refuse(const QString& text);
    QString putSchedulerBack(const QList<installer::RunningProgram>& asked);
    void watchLateChronova(QList<installer::RunningProgram> late, int attempt);
    void say(const QString& text);
    void fitToText();

    QString m_installFolder;
    QString m_dataFolder;
    installer::EntryFolders m_entries;
    QList<installer::UninstallItem> m_items;   // the list as checked before anything is changed
    QLabel* m_text;
    QScrollArea* m_textArea;
    QCheckBox* m_deleteData;
    QPushButton* m_remove;
    QPushButton* m_close;
    bool m_removed = false;
    std::unique_ptr<installer::InstallFolderLock> m_lock;   // held from the first check to the end
    QElapsedTimer m_asked;
    installer::SchedulerState m_scheduler;   // as it was before Chronova was asked to end
    int m_attempt = 0;                       // the clicks on "Remove": a watch of an earlier one ends
};
