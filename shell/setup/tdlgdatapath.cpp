/*
 * Edits the Polling data and report folders and applies them on OK. FormShow, run from the
 * constructor, loads both stored paths as starting values; btnOKClick makes the typed ones
 * absolute, compares them with those values, creates the changed folders and only then stores
 * them. A changed data folder goes through moveData, which also updates PollingDataPath and
 * prepares the tables there. Browsing only fills an edit, so nothing is stored before OK.
 * installDataLocation hooks the dialog into the Polling screens.
 */
#include "shell/setup/tdlgdatapath.h"

#include "shell/setup/tfrmdriveselect.h"

#include "engine/folders.h"
#include "engine/machine.h"
#include "engine/pendingtables.h"
#include "platform/desktop/dialogservice.h"
#include "platform/desktop/helpservice.h"
#include "platform/desktop/launcher.h"
#include "platform/drive/volumeprobe.h"
#include "platform/ini/inierror.h"
#include "shell/polling/pollingscreens.h"
#include "shell/programstate.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

const QString kPolling = QStringLiteral("Polling");
const QString kHelpKeyword = QStringLiteral("data_path");

// The probe shared by dialogs made without their own. It is static because the dialog keeps a
// pointer to it.
const platform::VolumeProbe& mountedVolumes()
{
    static const platform::MountVolumeProbe probe;
    return probe;
}

QToolButton* toolButton(const QString& text, const QString& hint, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(hint);
    return button;
}

}  // namespace

// A probe passed in is not owned and must outlive the dialog, since browse uses it later.
TdlgDataPath::TdlgDataPath(QWidget* parent, const platform::VolumeProbe* volumes)
    : QDialog(parent), m_volumes(volumes ? volumes : &mountedVolumes())
{
    setWindowTitle(QStringLiteral("Data Path"));
    auto* grid = new QGridLayout(this);
    edtDataPath = new QLineEdit(this);
    edtReportPath = new QLineEdit(this);
    edtDataPath->setMinimumWidth(320);
    btnBrowseDataPath = toolButton(QStringLiteral("..."), QStringLiteral("Browse for a Data Directory"), this);
    btnBrowseReportPath = toolButton(QStringLiteral("..."), QStringLiteral("Browse for a Report Directory"), this);
    btnOpenDataPath = toolButton(QStringLiteral("Open"), QStringLiteral("View Current Data Directory"), this);
    btnOpenReportPath = toolButton(QStringLiteral("Open"), QStringLiteral("View Current Report Directory"), this);
    grid->addWidget(new QLabel(QStringLiteral("Data Path"), this), 0, 0);
    grid->addWidget(edtDataPath, 0, 1);
    grid->addWidget(btnBrowseDataPath, 0, 2);
    grid->addWidget(btnOpenDataPath, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Report Path"), this), 1, 0);
    grid->addWidget(edtReportPath, 1, 1);
    grid->addWidget(btnBrowseReportPath, 1, 2);
    grid->addWidget(btnOpenReportPath, 1, 3);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    grid->addWidget(buttons, 2, 0, 1, 4);

    connect(buttons, &QDialogButtonBox::accepted, this, [this] { btnOKClick(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] { btnHelpClick(); });
    connect(btnBrowseDataPath, &QToolButton::clicked, this, [this] { btnBrowseDataPathClick(); });
    connect(btnBrowseReportPath, &QToolButton::clicked, this, [this] { btnBrowseReportPathClick(); });
    connect(btnOpenDataPath, &QToolButton::clicked, this, [this] { btnOpenDataPathClick(); });
    connect(btnOpenReportPath, &QToolButton::clicked, this, [this] { btnOpenReportPathClick(); });
    FormShow();
}

// When dataPath throws, reportPath is not reached and both edits start empty; the message is shown
// and the dialog can still be used.
void TdlgDataPath::FormShow()
{
    try {
        m_startData = dataPath(kPolling);
        m_startReport = reportPath(kPolling);
    } catch (const platform::IniError& e) {
        platform::showMessage(QString::fromUtf8(e.what()));
    }
    edtDataPath->setText(m_startData);
    edtReportPath->setText(m_startReport);
    platform::helpService().setKeyword(kHelpKeyword);
}

void TdlgDataPath::btnOKClick()
{
    // A relative folder is taken in the program folder and kept absolute, so the next start
    // finds the same folder whatever its working folder.
    const QString data = absoluteFolder(edtDataPath->text());
    const QString report = absoluteFolder(edtReportPath->text());
    // Exact comparison: a folder typed in another case is another folder.
    const bool dataChanged = data != m_startData;
    const bool reportChanged = report != m_startReport;
    // Both folders must exist before either is stored: a folder that is not there would
    // leave every later start looking for tables in it.
    for (const auto& [changed, folder] : {std::pair{dataChanged, data}, std::pair{reportChanged, report}}) {
        // Only a changed folder is tested. mkpath also succeeds for a folder that already exists,
        // so an existing one passes. A refusal returns before accept(), which leaves the dialog
        // open with the typed text in place.
        if (changed && (folder.trimmed().isEmpty() || !QDir().mkpath(folder))) {
            platform::showMessage(QStringLiteral("The folder \"%1\" cannot be created. Please choose another one.")
                                      .arg(QDir::toNativeSeparators(folder)));
            return;
        }
    }
    try {
        // An unchanged data folder skips moveData, so a change of the report folder alone leaves
        // the machine tables open.
        if (dataChanged)
            moveData(data);
        if (reportChanged)
            SetReportPath(report, kPolling);
    } catch (const platform::IniError& e) {
        platform::showMessage(QString::fromUtf8(e.what()));
        return;
    }
    accept();
}

// The new folder is stored and gets the machine, queue and history tables; they are left
// closed there for their owners to open.
void TdlgDataPath::moveData(const QString& folder)
{
    // The setting is stored first: if that throws, the lines below do not run, and PollingDataPath
    // and the open tables stay with the old folder.
    SetDataPath(folder, kPolling);
    PollingDataPath = folder;
    // There may be no current machine; if there is one, it lets go of its tables before those in
    // the new folder are created.
    if (CurrentMachine)
        CurrentMachine->CloseTables();
    // Errors are gathered over both steps and then shown one by one. They do not stop btnOKClick
    // from closing the dialog with OK, as the folder is already stored.
    QStringList errors = tMachine::CreateTables(folder);
    CreatePendingTables(folder, nullptr, &errors);
    for (const QString& error : errors)
        platform::showMessage(error);
}

// The chooser starts at the folder now in the edit. Cancel or an empty choice leaves the edit as
// it was.
void TdlgDataPath::browse(QLineEdit* edit)
{
    TfrmDriveSelect chooser(this, *m_volumes, edit->text());
    if (platform::dialogService().execDialog(chooser) == QDialog::Accepted && !chooser.folder().isEmpty())
        edit->setText(QDir::toNativeSeparators(chooser.folder()));
}

void TdlgDataPath::btnBrowseDataPathClick()
{
    browse(edtDataPath);
}

void TdlgDataPath::btnBrowseReportPathClick()
{
    browse(edtReportPath);
}

void TdlgDataPath::btnOpenDataPathClick()
{
    // Opens the folder as typed, which may not be stored yet.
    platform::openFolder(edtDataPath->text());
}

void TdlgDataPath::btnOpenReportPathClick()
{
    platform::openFolder(edtReportPath->text());
}

void TdlgDataPath::btnHelpClick()
{
    platform::helpService().showTopic(kHelpKeyword);
}

void installDataLocation()
{
    // A new dialog is made for each call, so it reads the stored paths afresh. The result is true
    // only after OK.
    pollingScreens().dataLocation = [] {
        TdlgDataPath dialog(QApplication::activeWindow());
        return platform::dialogService().execDialog(dialog) == QDialog::Accepted;
    };
}
