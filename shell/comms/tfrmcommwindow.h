#pragma once
// The "Communications Window" a session shows while it talks to one machine: the running
// log, the line's lights (serial: TXD, RXD, CTS, DSR, DCD, ERROR; TCP/IP: TXD, RXD and the
// connection), and Cancel / Cancel All. It stays on top and offers no border icons: it
// closes when its session does. All its work is the engine's tCommWindow; this is its face.
#include "engine/commwindow.h"
#include "shell/comms/statuslight.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TfrmCommWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr auto kCaption = "Communications Window";

    explicit TfrmCommWindow(tCommWindow& window, QWidget* parent = nullptr);

    // From now on every communications window is shown with this form.
    static void install();

    QPlainTextEdit* mmoProgress = nullptr;
    QWidget* pnlSerialPort = nullptr;
    StatusLight* slTXD = nullptr;
    StatusLight* slRXD = nullptr;
    StatusLight* slCTS = nullptr;
    StatusLight* slDSR = nullptr;
    StatusLight* slDCD = nullptr;
    StatusLight* slERROR = nullptr;
    QWidget* pnlTcpIp = nullptr;
    StatusLight* slTCPIP_TXD = nullptr;
    StatusLight* slTcpIp_RXD = nullptr;
    QLabel* pnlConnected = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnCancelAll = nullptr;
    QPushButton* btnPrint = nullptr;

private:
    QWidget* buildSerialPanel();
    QWidget* buildTcpIpPanel();
    void follow();
    void showLastLine(const QString& line);
    void showSignals(platform::ModemSignals state);
    void showConnected(bool connected);

    tCommWindow& m_window;
};
