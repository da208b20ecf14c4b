/*
 * Carries window messages to the endpoint registered under a class name and caption. A post looks
 * first in the process-wide list of live endpoints and queues an event on the target object;
 * failing that, it encodes the message and writes it to the socket file whose path follows from
 * the program folder and the window's names. A listening endpoint gathers bytes per connection,
 * cuts them into messages and queues them the same way. The endpoint list and the kept connections
 * are shared without a lock, so all of this has to run on one thread.
 */
#include "platform/ipc/messageendpoint.h"

#include "platform/home/programfolder.h"
#include "platform/ipc/ipcfolder.h"
#include "platform/ipc/windowmessageevent.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

namespace platform {

namespace {

// Both waits block the calling thread. This one also bounds the probe in listen(), and so how long
// a retry can hold up the GUI.
constexpr int kConnectTimeoutMs = 250;
constexpr int kWriteTimeoutMs = 1000;

// Live endpoints of this process, newest last: a lookup finds the newest, as a window
// search finds the topmost window.
QList<MessageEndpoint*>& liveEndpoints()
{
    static QList<MessageEndpoint*> endpoints;
    return endpoints;
}

// Compares the whole id and does not ask whether the endpoint listens: one that could not get its
// socket still receives what this process posts.
MessageEndpoint* findLocal(const WindowId& id)
{
    const auto& endpoints = liveEndpoints();
    for (auto it = endpoints.rbegin(); it != endpoints.rend(); ++it) {
        if ((*it)->id() == id)
            return *it;
    }
    return nullptr;
}

// One connection per receiving window, kept between posts so that messages to one window
// leave in order over one stream. Lives with the application object.
class SenderSockets final : public QObject {
public:
    // Null while there is no application object. The QPointer clears itself when the application
    // deletes its child, so a later application object gets a new instance instead of a dangling
    // pointer.
    static SenderSockets* instance()
    {
        static QPointer<SenderSockets> sockets;
        if (!sockets && QCoreApplication::instance())
            sockets = new SenderSockets(QCoreApplication::instance());
        return sockets;
    }

    bool send(const QString& path, const QByteArray& frame)
    {
        // A kept connection may lead to a window that has gone, or to its predecessor when
        // the program was restarted: one fresh connection is tried after a failed write.
        for (int attempt = 0; attempt < 2; ++attempt) {
            QLocalSocket* socket = connection(path);
            // A connect that fails ends the post at once; only a failed write earns the second
            // round.
            if (!socket)
                return false;
            if (writeAll(socket, frame))
                return true;
            // Forgetting the socket makes connection() open a new one in the next round. The
            // receiver keeps a buffer for each connection, so a frame cut short on the old stream
            // is not joined to the one sent again.
            drop(path);
        }
        return false;
    }

private:
    using QObject::QObject;

    QLocalSocket* connection(const QString& path)
    {
        QLocalSocket* socket = m_sockets.value(path);
        if (socket && socket->state() == QLocalSocket::ConnectedState)
            return socket;
        drop(path);
        socket = new QLocalSocket(this);
        socket->connectToServer(path, QIODevice::WriteOnly);
        if (!socket->waitForConnected(kConnectTimeoutMs)) {
            delete socket;
            return nullptr;
        }
        m_sockets.insert(path, socket);
        return socket;
    }

    // True means the bytes have left this socket's buffer, not that the receiver has read them.
    // The time limit holds for each wait, not for the whole frame.
    static bool writeAll(QLocalSocket* socket, const QByteArray& frame)
    {
        if (socket->write(frame) != frame.size())
            return false;
        socket->flush();
        while (socket->bytesToWrite() > 0 && socket->state() == QLocalSocket::ConnectedState) {
            if (!socket->waitForBytesWritten(kWriteTimeoutMs))
                return false;
        }
        // The loop also ends when the peer disconnects, so the state has to be looked at again
        // before this counts as sent.
        return socket->state() == QLocalSocket::ConnectedState && socket->bytesToWrite() == 0;
    }

    void drop(const QString& path)
    {
        if (QLocalSocket* socket = m_sockets.take(path)) {
            socket->abort();
            socket->deleteLater();
        }
    }

    QHash<QString, QLocalSocket*> m_sockets;
};

bool postToSocket(const QString& path, const WindowMessage& message)
{
    SenderSockets* sockets = SenderSockets::instance();
    // Without a socket file the post ends here, before a kept connection is used or a connect is
    // tried.
    if (path.isEmpty() || !sockets || !QFileInfo::exists(path))
        return false;
    return sockets->send(path, wireframe::encode(message));
}

} // namespace

MessageEndpoint::MessageEndpoint(WindowId id, QObject* target, Reach reach)
    : QObject(target), m_id(std::move(id)), m_target(target)
{
    // Registered before listen(), so windows of this process can post here whether or not the
    // socket can be had. With Reach::ThisProgram listen() is never called: no problem text, no
    // retry timer.
    liveEndpoints().append(this);
    if (reach != Reach::OtherPrograms || listen())
        return;
    qWarning().noquote() << m_problem;
    m_retry = new QTimer(this);
    connect(m_retry, &QTimer::timeout, this, &MessageEndpoint::retryListen);
    m_retry->start(kRetryMs);
}

MessageEndpoint::~MessageEndpoint()
{
    // Off the list first, so that no later post finds an endpoint that is going away.
    liveEndpoints().removeAll(this);
    if (m_server)
        m_server->close();   // removes the socket file
}

bool MessageEndpoint::listening() const
{
    return m_server && m_server->isListening();
}

QString MessageEndpoint::socketPath(const WindowId& id)
{
    return socketPath(id, programFolderKey());
}

QString MessageEndpoint::socketPath(const WindowId& id, const QString& folderKey)
{
    const QString folder = ipcFolder();
    if (folder.isEmpty())
        return {};
    // The programs of one program folder talk to each other; those of another folder, run
    // side by side, listen under names of their own.
    return QDir(folder).filePath(ipcFileName(QStringLiteral("norva"), {folderKey, id.className, id.caption},
                                             QStringLiteral(".sock")));
}

// Run by the constructor and again by each retry. A failure leaves its reason in m_problem and
// m_server null; success clears the reason.
bool MessageEndpoint::listen()
{
    const QString name = QStringLiteral("%1 \"%2\"").arg(m_id.className, m_id.caption);
    const QString path = socketPath(m_id);
    if (path.isEmpty()) {
        m_problem = QStringLiteral("there is no private folder for the messages of %1 (see NORVAPOLL_IPC_DIR)").arg(name);
        return false;
    }
    // A socket file that answers belongs to a live program, which keeps its name (listening
    // would replace its file). One that answers nobody was left by a crash and is taken over.
    const QFileInfo existing(path);
    // exists() follows links and is false for a link that leads nowhere, yet such a link still
    // occupies the name; isSymLink() catches it.
    if (existing.exists() || existing.isSymLink()) {
        QLocalSocket probe;
        // The probe sends nothing and closes at the end of this block, so the program that answers
        // sees a connection without messages.
        probe.connectToServer(path);
        if (probe.waitForConnected(kConnectTimeoutMs)) {
            m_problem = QStringLiteral("another program already takes the messages of %1").arg(name);
            return false;
        }
        QLocalServer::removeServer(path);
    }
    auto* server = new QLocalServer(this);
    // Takes effect only when set before listen().
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path)) {
        m_problem = QStringLiteral("cannot take the messages of %1: %2").arg(name, server->errorString());
        delete server;
        return false;
    }
    connect(server, &QLocalServer::newConnection, this, &MessageEndpoint::acceptConnections);
    m_server = server;
    m_problem.clear();
    return true;
}

void MessageEndpoint::retryListen()
{
    // listen() overwrites m_problem when it fails. The old text is kept to tell a new reason,
    // which is reported, from the same one again, which is not.
    const QString before = m_problem;
    if (listen()) {
        m_retry->stop();
        qInfo().noquote() << "takes the messages of" << m_id.className << m_id.caption << "now";
        emit problemChanged(QString());
        return;
    }
    // Said once, not at every try.
    if (m_problem != before) {
        qWarning().noquote() << m_problem;
        emit problemChanged(m_problem);
    }
}

void MessageEndpoint::acceptConnections()
{
    // One signal may stand for several waiting connections, so all of them are taken.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        m_buffers.insert(socket, {});
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            // A sender may write and close at once; what is still unread has to be taken before
            // the buffer goes.
            readFrom(socket);
            m_buffers.remove(socket);
            socket->deleteLater();
        });
        // Bytes that came before readyRead was connected raise no signal here, so they are fetched
        // by hand.
        if (socket->bytesAvailable() > 0)
            readFrom(socket);
    }
}

void MessageEndpoint::readFrom(QLocalSocket* socket)
{
    auto it = m_buffers.find(socket);
    // The connection has been given up already: abort() below can bring the disconnected handler
    // back into this function.
    if (it == m_buffers.end())
        return;
    // A stream keeps no borders between messages: one read may bring several frames or part of
    // one, so the buffer lives on between reads.
    it->append(socket->readAll());
    QList<WindowMessage> messages;
    const bool good = wireframe::takeFrames(*it, messages);
    // Messages decoded ahead of the bad bytes are still delivered. deliver() only queues, so no
    // window code runs while `it` is in use.
    for (const WindowMessage& m : messages)
        deliver(m);
    if (!good) {
        qWarning().noquote() << "dropping a connection that sent something other than window messages to"
                             << m_id.className << m_id.caption;
        // Removed before abort(), so that a nested readFrom() finds no buffer and returns.
        m_buffers.remove(socket);
        socket->abort();
        socket->deleteLater();
    }
}

void MessageEndpoint::deliver(const WindowMessage& message)
{
    // The event queue owns the event from here on and deletes it. When the target is gone the
    // message is dropped.
    if (m_target)
        QCoreApplication::postEvent(m_target, new WindowMessageEvent(message));
}

bool MessageEndpoint::post(const WindowId& to, quint32 message, qint64 wParam, qint64 lParam)
{
    return post(to, WindowMessage{message, wParam, lParam});
}

bool MessageEndpoint::post(const WindowId& to, const WindowMessage& message)
{
    // A match in this process ends the search even when its target is gone; the message is not
    // then offered to another program.
    if (MessageEndpoint* local = findLocal(to)) {
        if (!local->m_target)
            return false;
        local->deliver(message);
        return true;
    }
    return postToSocket(socketPath(to), message);
}

bool MessageEndpoint::postToFolder(const QString& programFolder, const WindowId& to, const WindowMessage& message)
{
    const QString key = realPath(programFolder);
    // For our own folder post() is used, which also finds windows of this process. For another
    // folder only the socket is tried, since the endpoints in this process belong to our folder.
    if (key == programFolderKey())
        return post(to, message);
    return postToSocket(socketPath(to, key), message);
}

} // namespace platform
