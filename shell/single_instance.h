#pragma once
// One program per user: the first start listens on the local socket
// "Zantrovel" in the user's runtime directory; a later start hands it its
// command line (the first raises its window) and ends; `korvantis --send N`
// hands it one of the add-in's messages 1058, 1059, 1060 and waits for the
// exit code that command ends with.
#include <QObject>
#include <QStringList>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace kv::shell {

// The socket's path: "Zantrovel" in the user's runtime directory
// (runtime_directory.h); empty when there is no private one.
QString InstanceSocketPath();

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  explicit SingleInstance(QString socketPath, QObject* parent = nullptr);
  ~SingleInstance() override;

  // Listens when no other instance answers; a socket left by a killed
  // instance is removed. False: another instance runs.
  bool Listen();

  // A later start: hands `arguments` to the running instance. False when
  // none answers.
  static bool SendArguments(const QString& socketPath, const QStringList& arguments);
  // `korvantis --send N`: the exit code of the command, or nothing when no
  // instance answers.
  static std::optional<int> SendMessage(const QString& socketPath, int message, int timeoutMs = -1);

  // Answers the sender of a message once its command is over.
  void Reply(int exitCode);

 signals:
  void ArgumentsReceived(const QStringList& arguments);
  void MessageReceived(int message);

 private:
  void Accept();
  void Read(QLocalSocket* socket);

  QString path_;
  QLocalServer* server_;
  QList<QLocalSocket*> waiting_;  // senders of messages waiting for the exit code
};

}  // namespace kv::shell
