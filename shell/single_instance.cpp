#include "shell/single_instance.h"

#include <QLocalServer>
#include <QLocalSocket>

#include "platform/runtime_directory.h"

namespace kv::shell {
namespace {

constexpr int kConnectMs = 1000;

// One line per request: "ARGS" + tab-separated arguments, or "MSG <n>".
QByteArray Request(const QString& text) { return text.toUtf8() + '\n'; }

}  // namespace

QString InstanceSocketPath() {
  // Beside the IDE add-in's socket and the result lock, so an add-in finds
  // both; never in a directory another user could write.
  const std::string dir = UserRuntimeDirectory();
  return dir.empty() ? QString() : QString::fromStdString(dir) + "/Zantrovel";
}

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : QObject(parent), path_(std::move(socketPath)), server_(new QLocalServer(this)) {
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, &SingleInstance::Accept);
}

SingleInstance::~SingleInstance() { server_->close(); }

bool SingleInstance::Listen() {
  // No private directory for the socket: the program runs, only without the
  // single-instance rule.
  if (path_.isEmpty()) return true;
  // Someone answers: another instance runs. (Listening first would replace
  // its socket: Qt removes an existing one.)
  QLocalSocket probe;
  probe.connectToServer(path_);
  if (probe.waitForConnected(kConnectMs)) return false;
  // Nobody answers: a killed instance may have left its socket behind.
  QLocalServer::removeServer(path_);
  return server_->listen(path_);
}

bool SingleInstance::SendArguments(const QString& socketPath, const QStringList& arguments) {
  QLocalSocket socket;
  socket.connectToServer(socketPath);
  if (!socket.waitForConnected(kConnectMs)) return false;
  QString request = "ARGS";
  for (const QString& argument : arguments) request += '\t' + argument;
  socket.write(Request(request));
  socket.waitForBytesWritten(kConnectMs);
  socket.disconnectFromServer();
  return true;
}

std::optional<int> SingleInstance::SendMessage(const QString& socketPath, int message, int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(socketPath);
  if (!socket.waitForConnected(kConnectMs)) return std::nullopt;
  socket.write(Request("MSG " + QString::number(message)));
  socket.waitForBytesWritten(kConnectMs);
  // The reply comes when the command is over; a run may take long.
  while (!socket.canReadLine()) {
    if (!socket.waitForReadyRead(timeoutMs)) {
      if (socket.state() != QLocalSocket::ConnectedState || timeoutMs >= 0) return std::nullopt;
    }
  }
  bool ok = false;
  const int code = QString::fromUtf8(socket.readLine()).trimmed().toInt(&ok);
  return ok ? std::optional<int>(code) : std::nullopt;
}

void SingleInstance::Accept() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
      waiting_.removeAll(socket);
      socket->deleteLater();
    });
    if (socket->canReadLine()) Read(socket);
  }
}

void SingleInstance::Read(QLocalSocket* socket) {
  while (socket->canReadLine()) {
    const QString line = QString::fromUtf8(socket->readLine()).chopped(1);
    if (line.startsWith("ARGS")) {
      QStringList arguments = line.mid(4).split('\t');
      if (!arguments.isEmpty()) arguments.removeFirst();  // the empty text before the first tab
      emit ArgumentsReceived(arguments);
    } else if (line.startsWith("MSG ")) {
      bool ok = false;
      const int message = line.mid(4).toInt(&ok);
      if (!ok) continue;
      // 1060 ends no command: the sender is answered at once.
      if (message == 1058 || message == 1059) waiting_.append(socket);
      else {
        socket->write("0\n");
        socket->flush();
      }
      emit MessageReceived(message);
    }
  }
}

void SingleInstance::Reply(int exitCode) {
  for (QLocalSocket* socket : waiting_) {
    socket->write(QByteArray::number(exitCode) + '\n');
    socket->flush();
    socket->waitForBytesWritten(kConnectMs);
  }
  waiting_.clear();
}

}  // namespace kv::shell
