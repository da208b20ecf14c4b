#pragma once
// "Data Path": where the Polling data and reports are kept. OK stores a changed folder in
// the settings file and, for the data folder, prepares the machine, queue and history
// tables there; the caller then reopens the Polling mode's tables on it. A folder that
// cannot be created is refused with a message and nothing is stored.

#include <QDialog>

class QLineEdit;
class QToolButton;
namespace platform { class VolumeProbe; }

class TdlgDataPath : public QDialog {
    Q_OBJECT
public:
    // `volumes`: the drives the folder chooser offers (nullptr: the mounted volumes).
    explicit TdlgDataPath(QWidget* parent = nullptr, const platform::VolumeProbe* volumes = nullptr);

    QLineEdit* edtDataPath;
    QLineEdit* edtReportPath;
    QToolButton* btnBrowseDataPath;     // "..."
    QToolButton* btnBrowseReportPath;
    QToolButton* btnOpenDataPath;       // opens the folder in the file manager
    QToolButton* btnOpenReportPath;

    // The folders of "Polling" into the edits, remembered as the starting values; help
    // keyword "data_path". Runs when the dialog is made.
    void FormShow();
    // Stores what changed and closes with OK; stays open when a folder was refused.
    void btnOKClick();
    void btnBrowseDataPathClick();
    void btnBrowseReportPathClick();
    void btnOpenDataPathClick();
    void btnOpenReportPathClick();
    void btnHelpClick();

private:
    void browse(QLineEdit* edit);
    void moveData(const QString& folder);

    const platform::VolumeProbe* m_volumes;
    QString m_startData;
    QString m_startReport;
};

// Installs the dialog as the Polling mode's "Data Location".
void installDataLocation();
