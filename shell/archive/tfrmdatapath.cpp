/*
 * Lets the user choose between the default archive folders and one custom folder, and stores the
 * choice when the screen closes. FormShow loads the settings into the controls and must follow
 * construction, as the constructor leaves both options unchecked. Browse and Make Folder change
 * only the location box; closeEvent reads that box, creates the folder if needed and saves, or
 * keeps the screen open on failure.
 */
#include "shell/archive/tfrmdatapath.h"

#include "archive/archivesettings.h"
#include "platform/desktop/dialogservice.h"
#include "platform/ini/inierror.h"

#include <QCloseEvent>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

TfrmDataPath::TfrmDataPath(QWidget* parent)
    : TfrmBaseArchive(parent, QStringLiteral("Archive - Data Path"),
                      QStringLiteral("This allows you to select either the default path as the destination(s) for "
                                     "your Archived data, or you may select a custom data path."))
{
    // No archive operation runs on this screen, so it has no use for the bars.
    hideMeters();
    auto* group = new QGroupBox(QStringLiteral(" Archive Files To: "), this);
    group->setObjectName(QStringLiteral("rgpPathOption"));
    auto* options = new QVBoxLayout(group);
    m_default = new QRadioButton(QStringLiteral("Default Data Locations"), group);
    m_custom = new QRadioButton(QStringLiteral("Custom Data Locations"), group);
    options->addWidget(m_default);
    options->addWidget(m_custom);
    body()->addWidget(group);

    auto* form = new QFormLayout;
    edtLocation = new QLineEdit(this);
    edtLocation->setObjectName(QStringLiteral("edtLocation"));
    btnBrowse = new QPushButton(QStringLiteral("Browse for Folder"), this);
    btnBrowse->setToolTip(QStringLiteral("Browse For Folder"));
    auto* location = new QHBoxLayout;
    location->addWidget(edtLocation, 1);
    location->addWidget(btnBrowse);
    form->addRow(QStringLiteral("Custom Data Location"), location);
    edtFolder = new QLineEdit(this);
    edtFolder->setObjectName(QStringLiteral("edtFolder"));
    btnAdd = new QPushButton(QStringLiteral("Make Folder"), this);
    auto* make = new QHBoxLayout;
    make->addWidget(edtFolder, 1);
    make->addWidget(btnAdd);
    form->addRow(QString(), make);
    body()->addLayout(form);
    body()->addStretch();

    // One connection is enough for a change between the two options: they exclude each other, so
    // the default button toggles whichever way the user switches.
    connect(m_default, &QRadioButton::toggled, this, [this] { rgpPathOptionClick(); });
    connect(btnBrowse, &QPushButton::clicked, this, [this] { btnBrowseClick(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
}

// If loading fails, the message is shown and the controls are filled from a default-constructed
// ArchiveSettings.
void TfrmDataPath::FormShow()
{
    archive::ArchiveSettings settings;
    try {
        settings = archive::ArchiveSettings::load();
    } catch (const platform::IniError& e) {
        platform::showMessage(QString::fromStdString(e.what()));
    }
    (settings.pathType != 0 ? m_custom : m_default)->setChecked(true);
    edtLocation->setText(settings.path);
    // Needed on a new screen with a custom path: the default button was already unchecked, so
    // checking the custom one does not toggle it and no signal arrives.
    rgpPathOptionClick();
}

void TfrmDataPath::rgpPathOptionClick()
{
    const bool custom = m_custom->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(edtLocation), static_cast<QWidget*>(btnBrowse),
                       static_cast<QWidget*>(edtFolder), static_cast<QWidget*>(btnAdd)})
        w->setEnabled(custom);
}

// Starts from the folder in the box; when no folder is chosen, the box keeps its text.
void TfrmDataPath::btnBrowseClick()
{
    const std::optional<QString> folder =
        platform::dialogService().chooseFolder(QStringLiteral("Browse For Folder"), edtLocation->text());
    if (folder)
        edtLocation->setText(QDir::cleanPath(*folder));
}

void TfrmDataPath::btnAddClick()
{
    const QString name = edtFolder->text().trimmed();
    if (name.isEmpty())
        return;
    // The name is resolved against the location box: "C:/Arc" and "June" give "C:/Arc/June", while
    // an absolute name is taken as it stands. mkpath also creates missing parent folders and
    // succeeds if the folder already exists.
    const QString folder = QDir::cleanPath(QDir(edtLocation->text()).absoluteFilePath(name));
    if (!QDir().mkpath(folder)) {
        platform::showMessage(QStringLiteral("The folder %1 cannot be created.").arg(folder));
        return;
    }
    // The new folder becomes the custom location, so a second Make Folder goes inside it.
    edtLocation->setText(folder);
}

// With the custom option an empty path is refused, and the folder must exist or be created before
// anything is saved. With the default option the path is still stored but no folder is made, so a
// custom location typed earlier comes back when the option is switched. Ignoring the event is what
// keeps the screen open.
void TfrmDataPath::closeEvent(QCloseEvent* event)
{
    archive::ArchiveSettings settings;
    settings.pathType = m_custom->isChecked() ? 1 : 0;
    // What the user sees in the box is what is stored, made absolute so it means the same
    // folder whatever the working folder.
    settings.path = edtLocation->text().trimmed().isEmpty() ? QString() : QDir(edtLocation->text().trimmed()).absolutePath();
    if (settings.pathType != 0 && (settings.path.isEmpty() || !QDir().mkpath(settings.path))) {
        platform::showMessage(QStringLiteral("The folder \"%1\" cannot be created. Choose another custom data location.")
                                  .arg(settings.path));
        event->ignore();
        return;
    }
    // A failed save also keeps the screen, so the entries are not lost and the user can try again.
    try {
        settings.save();
    } catch (const platform::IniError& e) {
        platform::showMessage(QString::fromStdString(e.what()));
        event->ignore();
        return;
    }
    event->accept();
}
