/*
 * Lets the user pick a port from the names mapped in the program settings and the serial devices
 * Qt finds. Choose builds the dialog, whose constructor fills the list from PortNames and
 * preselects the current port, and runs it through the dialog service. The answer is the text of
 * the list's current row, read once the dialog was accepted.
 */
#include "shell/setup/tdlgcommport.h"

#include "engine/folders.h"
#include "platform/desktop/dialogservice.h"
#include "platform/ini/inifile.h"
#include "platform/line/serialline.h"

#include <QDebug>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QSerialPortInfo>
#include <QVBoxLayout>

TdlgCommPort::TdlgCommPort(const QString& current, QWidget* parent) : QDialog(parent), lstPorts(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("Select Device"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Comm Port"), this));
    lstPorts->addItems(PortNames());
    const auto found = lstPorts->findItems(current, Qt::MatchExactly);
    if (!found.isEmpty())
        lstPorts->setCurrentItem(found.first());
    layout->addWidget(lstPorts);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(lstPorts, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    layout->addWidget(buttons);
}

QString TdlgCommPort::chosen() const
{
    const QListWidgetItem* item = lstPorts->currentItem();
    return item ? item->text() : QString();
}

QStringList TdlgCommPort::PortNames()
{
    QStringList names;
    QStringList mappedDevices;
    // Unreadable settings cost only the mapped names; the devices below are still offered.
    try {
        const platform::IniFile ini(programIniPath());
        for (const auto& [name, device] : ini.readSectionValues(QString::fromLatin1(platform::kSerialPortsSection))) {
            names << name;
            mappedDevices << device.trimmed();
        }
    } catch (const std::exception& e) {
        qWarning() << "Program settings unreadable, no mapped serial ports:" << e.what();
    }
    // A mapped device appears under its mapped name only: with "Till Line" set to /dev/ttyS0, the
    // list offers "Till Line" and leaves /dev/ttyS0 out.
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
        if (!mappedDevices.contains(port.systemLocation()) && !names.contains(port.systemLocation()))
            names << port.systemLocation();
    return names;
}

std::optional<QString> TdlgCommPort::Choose(const QString& current, QWidget* parent)
{
    TdlgCommPort dialog(current, parent);
    if (platform::dialogService().execDialog(dialog) != QDialog::Accepted || dialog.chosen().isEmpty())
        return std::nullopt;
    return dialog.chosen();
}
