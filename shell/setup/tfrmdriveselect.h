#pragma once
// "Select Directory": a drive list (the mounted volumes), the folder tree of the chosen
// drive and "Make Folder". A drive without a medium is refused with "No disk in drive!" and
// the list goes back to the drive before it.

#include <QDialog>

class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QPushButton;
class QTreeView;
namespace platform { class VolumeProbe; }

class TfrmDriveSelect : public QDialog {
    Q_OBJECT
public:
    static const QString kFilesFound;   // "Disk with files found."
    static const QString kEmptyDisk;    // "Empty Disk Found."
    static const QString kNoDisk;       // "NO Disk in Drive"
    static const QString kNoDiskMessage;   // "No disk in drive!"

    // Opens on the drive and folder of `folder` (the first drive when none holds it).
    TfrmDriveSelect(QWidget* parent, const platform::VolumeProbe& volumes, const QString& folder);

    QComboBox* cboDrive;
    QTreeView* lstDir;
    QLineEdit* edtFolder;
    QPushButton* btnAdd;   // "Make Folder"

    // The probe's answer for the drive at `root`, as one of the three texts above.
    QString ProbeDrive(const QString& root) const;
    void FormShow(const QString& folder);
    void cboDriveChange(int index);
    void btnAddClick();

    // The folder tree's current folder (the drive's root when none is chosen).
    QString folder() const;
    QString driveRoot() const { return m_root; }

private:
    void showDrive(int index);
    void selectFolder(const QString& path);

    const platform::VolumeProbe& m_volumes;
    QFileSystemModel* m_model;
    QString m_root;
    int m_drive = -1;
    bool m_refused = false;
};
