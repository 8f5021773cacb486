/*
 * Keeps one editor per user with a local socket. A later start tries handOverToRunning first: it
 * connects to the socket, writes its command line as encoded by encodeHandOver, and on success
 * should end. Only when no editor answers does it call listen. The listener collects each
 * connection's bytes until the peer disconnects, then decodes them and emits received once per
 * decoded text.
 */
#include "app/SingleInstance.h"

#include "store/Startup.h"

#include <QLocalServer>
#include <QLocalSocket>

namespace kantorel {

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

bool SingleInstance::handOverToRunning(const QString& commandLine)
{
    QLocalSocket socket;
    socket.connectToServer(instanceSocketName());
    // Half a second without a connection is taken to mean no editor is listening, and the caller
    // goes on to start its own.
    if (!socket.waitForConnected(500))
        return false;
    socket.write(encodeHandOver(commandLine));
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    // Only this user may connect.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // When the name cannot be listened on, it is removed and exactly one retry is made; a second
    // failure returns false.
    if (!m_server->listen(instanceSocketName())) {
        // A socket left behind by an editor that crashed.
        QLocalServer::removeServer(instanceSocketName());
        if (!m_server->listen(instanceSocketName()))
            return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = m_server->nextPendingConnection()) {
            // The buffer is shared by both lambdas, so data that arrives in several reads is kept
            // until the disconnect.
            auto buffer = std::make_shared<QByteArray>();
            connect(s, &QLocalSocket::readyRead, s, [s, buffer] { buffer->append(s->readAll()); });
            connect(s, &QLocalSocket::disconnected, this, [this, s, buffer] {
                // Bytes still pending at the disconnect are read here, before decoding, so none
                // are lost.
                buffer->append(s->readAll());
                for (const QString& text : decodeHandOver(*buffer))
                    Q_EMIT received(text);
                s->deleteLater();
            });
        }
    });
    return true;
}

} // namespace kantorel
