#pragma once
// The choice of a machine's comm port: the names the program INI's "SerialPorts" section
// maps to devices (the names the communications window resolves), then the serial devices
// of this computer. OK gives the chosen name, Cancel nothing.

#include <QDialog>
#include <optional>

class QListWidget;

class TdlgCommPort : public QDialog {
    Q_OBJECT
public:
    // `current`: the port the machine has now (chosen when listed).
    explicit TdlgCommPort(const QString& current, QWidget* parent = nullptr);

    QListWidget* lstPorts;
    QString chosen() const;

    // The names offered: the mapped names in file order, then the devices not mapped already.
    static QStringList PortNames();

    // Runs the dialog through the dialog service; nothing on Cancel or without a choice.
    static std::optional<QString> Choose(const QString& current, QWidget* parent = nullptr);
};
