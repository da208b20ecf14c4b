#pragma once
// Window messages between windows of one program and between the programs of the suite.
//
// A window that takes messages creates an endpoint under its class name and caption; the
// endpoint hands each message to the window's QObject as a posted WindowMessageEvent. A
// sender looks the window up at the moment it posts (no handle is kept): a window of its own
// process first, else the program that listens under that name; when there is none the
// message goes nowhere. Posting never waits for the message to be handled.
//
// Between programs an endpoint listens on a local socket in ipcFolder() that only the same
// user can open, named after the program folder too: programs on one folder reach each other,
// never those on another. Messages from one sender to one window arrive in the order they were posted.
// Endpoints and posts belong to the GUI thread.
//
// An endpoint that cannot take its name (another live program listens under it, say a peer
// tool left running) tries again every few seconds until it can: a program that runs for days
// must not stay deaf because of what ran when it started.

#include "platform/ipc/windowmessage.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class QLocalServer;
class QLocalSocket;
class QTimer;

namespace platform {

class MessageEndpoint final : public QObject {
    Q_OBJECT
public:
    enum class Reach {
        ThisProgram,     // only windows of this process can post to it
        OtherPrograms,   // other programs of the same user can post to it too
    };

    // The endpoint is a child of `target` and goes away with it.
    MessageEndpoint(WindowId id, QObject* target, Reach reach = Reach::OtherPrograms);
    ~MessageEndpoint() override;

    static constexpr int kRetryMs = 2000;   // how often a name held by another program is tried again

    const WindowId& id() const { return m_id; }
    // False when no other program can reach it (another live program already listens under
    // the same name, or there is no private folder).
    bool listening() const;
    // Why other programs cannot reach it, for the user ("" when they can, or when it serves
    // this program only).
    QString problem() const { return m_problem; }

    // Posts to the window `to`. True when the message was handed to a window's queue.
    static bool post(const WindowId& to, quint32 message, qint64 wParam = 0, qint64 lParam = 0);
    static bool post(const WindowId& to, const WindowMessage& message);

    // Posts to the window `to` of the programs on the program folder `programFolder`, which
    // need not be this program's (the uninstaller closes the schedulers of the install it
    // removes, whatever folder each serves).
    static bool postToFolder(const QString& programFolder, const WindowId& to, const WindowMessage& message);

    // The socket file of a window's endpoint, on this program's folder or on `folderKey`
    // (a folder as programFolderKey() gives it).
    static QString socketPath(const WindowId& id);
    static QString socketPath(const WindowId& id, const QString& folderKey);

signals:
    // Other programs reach it now, or no longer, and why (`problem` empty when they do).
    void problemChanged(const QString& problem);

private:
    bool listen();
    void retryListen();
    void acceptConnections();
    void readFrom(QLocalSocket* socket);
    void deliver(const WindowMessage& message);

    WindowId m_id;
    QPointer<QObject> m_target;
    QLocalServer* m_server = nullptr;
    QHash<QLocalSocket*, QByteArray> m_buffers;
    QString m_problem;
    QTimer* m_retry = nullptr;   // set while another program holds the name
};

} // namespace platform
