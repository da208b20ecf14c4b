#include "installer/uninstall/tfrmuninstall.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmUninstall::TfrmUninstall(const QString& installFolder, const QString& dataFolder, installer::EntryFolders entries,
                             QWidget* parent)
    : QDialog(parent), m_installFolder(installFolder), m_dataFolder(dataFolder), m_entries(std::move(entries))
{
    setWindowTitle(QStringLiteral("Norva uninstall"));
    m_text = new QLabel(QStringLiteral("Remove Norva Polling from \"%1\", with its menu entries?").arg(installFolder), this);
    m_text->setWordWrap(true);
    m_deleteData = new QCheckBox(
        QStringLiteral("Also delete my Norva data in \"%1\" (settings, polls, reports)").arg(dataFolder), this);
    m_deleteData->setEnabled(QFileInfo(dataFolder).isDir());
    m_remove = new QPushButton(QStringLiteral("Remove"), this);
    m_close = new QPushButton(QStringLiteral("Cancel"), this);
    m_remove->setDefault(true);
    connect(m_remove, &QPushButton::clicked, this, &TfrmUninstall::remove);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_remove);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_deleteData);
    layout->addLayout(buttons);
    resize(470, 180);
}

QString TfrmUninstall::resultText() const
{
    return m_text->text();
}

void TfrmUninstall::remove()
{
    const installer::UninstallResult result = installer::removeInstalled(m_installFolder, m_entries);
    QString text;
    if (result.refused) {
        text = result.message;
    } else {
        m_removed = true;
        text = result.message.isEmpty() ? QStringLiteral("Norva Polling has been removed.")
                                        : QStringLiteral("Norva Polling has been removed. ") + result.message;
        if (m_deleteData->isChecked()) {
            text += QDir(m_dataFolder).removeRecursively()
                ? QStringLiteral("\nYour data in \"%1\" has been deleted.").arg(m_dataFolder)
                : QStringLiteral("\nYour data in \"%1\" could not all be deleted.").arg(m_dataFolder);
        } else if (QFileInfo(m_dataFolder).isDir()) {
            text += QStringLiteral("\nYour data stays in \"%1\".").arg(m_dataFolder);
        }
    }
    m_text->setText(text);
    m_deleteData->hide();
    m_remove->hide();
    m_close->setText(QStringLiteral("Close"));
}
