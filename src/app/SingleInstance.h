#pragma once

#include <QObject>

class QLocalServer;

namespace kantorel {

// One editor per user: a second start hands its command line to the running
// editor over a local socket and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QObject* parent = nullptr);
    // True when a running editor took the command line (this one should end).
    bool handOverToRunning(const QString& commandLine);
    // Starts listening for later starts; false when the socket cannot be made.
    bool listen();

Q_SIGNALS:
    void received(const QString& text);

private:
    QLocalServer* m_server = nullptr;
};

} // namespace kantorel
