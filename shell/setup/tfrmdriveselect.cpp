/*
 * Lets the user choose a folder by drive, and make a new one. The constructor lists the volumes,
 * has FormShow place the start folder and connects the drive list last, so the opening choice is
 * not probed for a medium. Later choices reach cboDriveChange, which probes the drive and then
 * either moves the tree with showDrive or puts the list back. m_drive and m_root describe the
 * drive the tree shows, which may differ from the list for the moment of a refusal.
 */
#include "shell/setup/tfrmdriveselect.h"

#include "platform/desktop/dialogservice.h"
#include "platform/drive/volumeprobe.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

const QString TfrmDriveSelect::kFilesFound = QStringLiteral("Disk with files found.");
const QString TfrmDriveSelect::kEmptyDisk = QStringLiteral("Empty Disk Found.");
const QString TfrmDriveSelect::kNoDisk = QStringLiteral("NO Disk in Drive");
const QString TfrmDriveSelect::kNoDiskMessage = QStringLiteral("No disk in drive!");

TfrmDriveSelect::TfrmDriveSelect(QWidget* parent, const platform::VolumeProbe& volumes, const QString& folder)
    : QDialog(parent), m_volumes(volumes), m_model(new QFileSystemModel(this))
{
    setWindowTitle(QStringLiteral("Select Directory"));
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    auto* layout = new QVBoxLayout(this);
    cboDrive = new QComboBox(this);
    lstDir = new QTreeView(this);
    lstDir->setModel(m_model);
    for (int column = 1; column < m_model->columnCount(); ++column)
        lstDir->hideColumn(column);
    lstDir->header()->hide();
    edtFolder = new QLineEdit(this);
    btnAdd = new QPushButton(QStringLiteral("Make Folder"), this);
    auto* make = new QHBoxLayout;
    make->addWidget(edtFolder);
    make->addWidget(btnAdd);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(cboDrive);
    layout->addWidget(lstDir, 1);
    layout->addLayout(make);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });

    for (const platform::Volume& v : m_volumes.volumes())
        cboDrive->addItem(v.name, v.root);
    FormShow(folder);
    connect(cboDrive, &QComboBox::currentIndexChanged, this, [this](int index) { cboDriveChange(index); });
}

QString TfrmDriveSelect::ProbeDrive(const QString& root) const
{
    switch (m_volumes.probe(root)) {
    case platform::MediumState::WithFiles: return kFilesFound;
    case platform::MediumState::Empty: return kEmptyDisk;
    case platform::MediumState::NoMedium: break;
    }
    // Also the answer for a state the switch does not name, so an unknown medium counts as no
    // disk.
    return kNoDisk;
}

// The drive that holds `folder` most closely (the longest root it starts with).
void TfrmDriveSelect::FormShow(const QString& folder)
{
    // QDir takes an empty `folder` as the working directory. That is enough to choose a drive, but
    // the check at the end keeps it from being selected in the tree.
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    int best = cboDrive->count() > 0 ? 0 : -1;
    int bestLength = -1;
    for (int i = 0; i < cboDrive->count(); ++i) {
        const QString root = QDir::cleanPath(cboDrive->itemData(i).toString());
        // The closing slash keeps "/media/a" from claiming "/media/ab". With the roots "/" and
        // "/media/usb", the path "/media/usb/x" lies under both, and the longer root wins.
        const bool holds = path == root || path.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
        if (holds && root.size() > bestLength) {
            best = i;
            bestLength = int(root.size());
        }
    }
    if (best < 0)
        return;
    cboDrive->setCurrentIndex(best);
    // Called directly because the list's signal is not connected yet during construction, and none
    // comes when the index stays the same.
    showDrive(best);
    if (!folder.isEmpty() && QDir(path).exists())
        selectFolder(path);
}

void TfrmDriveSelect::showDrive(int index)
{
    m_drive = index;
    m_root = cboDrive->itemData(index).toString();
    lstDir->setRootIndex(m_model->setRootPath(m_root));
    // Without this, folder() could still return a folder of the drive shown before.
    lstDir->setCurrentIndex(QModelIndex());
}

void TfrmDriveSelect::selectFolder(const QString& path)
{
    const QModelIndex index = m_model->index(path);
    if (!index.isValid())
        return;
    lstDir->setCurrentIndex(index);
    lstDir->scrollTo(index);
}

void TfrmDriveSelect::cboDriveChange(int index)
{
    // The list moving back after a refusal is no choice of the user's.
    if (m_refused) {
        m_refused = false;
        return;
    }
    if (index < 0)
        return;
    const QString answer = ProbeDrive(cboDrive->itemData(index).toString());
    if (answer == kFilesFound || answer == kEmptyDisk) {
        showDrive(index);
        return;
    }
    platform::showMessage(kNoDiskMessage);
    // Set before the index moves, as the signal calls this method again from inside
    // setCurrentIndex.
    m_refused = true;
    cboDrive->setCurrentIndex(m_drive);
    if (cboDrive->currentIndex() == index)   // nowhere to go back to: nothing will move
        m_refused = false;
}

void TfrmDriveSelect::btnAddClick()
{
    const QString name = edtFolder->text().trimmed();
    if (name.isEmpty())
        return;
    // The name may hold several levels: "a/b" makes both folders. cleanPath also removes the
    // double slash that arises when the current folder is "/".
    const QString path = QDir::cleanPath(folder() + QLatin1Char('/') + name);
    // mkpath succeeds for a folder that exists already, so typing its name just selects it.
    if (!QDir().mkpath(path)) {
        platform::showMessage(QStringLiteral("The folder \"%1\" cannot be created.").arg(QDir::toNativeSeparators(path)));
        return;
    }
    selectFolder(path);
}

QString TfrmDriveSelect::folder() const
{
    const QModelIndex current = lstDir->currentIndex();
    return current.isValid() ? m_model->filePath(current) : m_root;
}
