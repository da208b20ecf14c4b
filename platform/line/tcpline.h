#pragma once
#include "platform/clock/tickclock.h"
#include "platform/line/line.h"

#include <QTcpSocket>

namespace platform {

class TickTimer;

// A TCP connection. open() connects and gives up after the connect time-out; a refused or
// timed-out connect is an openFailed(Unavailable, reason), reported once. The peer closing
// or resetting the connection is a hang-up. A socket has no modem signals and no format.
class TcpLine final : public Line {
    Q_OBJECT

public:
    static constexpr int kDefaultConnectTicks = 546; // 30 seconds

    TcpLine(QString host, quint16 port, int connectTimeoutTicks = kDefaultConnectTicks,
            TickClock& clock = SystemTickClock::instance(), QObject* parent = nullptr);
    // A connection already made, such as one a server accepted; the line takes the socket.
    explicit TcpLine(QTcpSocket* connected, QObject* parent = nullptr);
    ~TcpLine() override;

    QString name() const override;
    void open() override;
    void close() override;
    bool isOpen() const override;
    bool write(QByteArrayView bytes) override;
    qint64 pendingOutput() const override { return m_socket->bytesToWrite(); }

private:
    void wire();
    void onConnected();
    void onConnectTimeout();
    void onError(QAbstractSocket::SocketError error);
    void onDisconnected();
    void failOpen(const QString& reason);

    QString m_host;
    quint16 m_port = 0;
    int m_connectTicks = kDefaultConnectTicks;
    QTcpSocket* m_socket;
    std::unique_ptr<TickTimer> m_connectTimer;
    bool m_connecting = false;
    bool m_closing = false;
};

} // namespace platform
