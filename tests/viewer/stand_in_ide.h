#pragma once
// A stand-in for the IDE add-in in the navigation tests: a local socket that
// takes one request line and answers as the test says.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace kv::testing {

// Listens on `path` (replacing a socket left there), takes one request line,
// and answers what `answer` returns for it; nothing: it keeps the connection
// open without a word until the client goes. The socket file stays when it
// ends, as a killed add-in leaves it.
class StandInIde {
 public:
  StandInIde(const std::string& path, std::function<std::optional<std::string>(const std::string&)> answer)
      : answer_(std::move(answer)) {
    ::unlink(path.c_str());
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    listening_ = ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                 ::listen(listener_, 1) == 0;
    thread_ = std::thread([this] { Serve(); });
  }
  ~StandInIde() {
    ::shutdown(listener_, SHUT_RDWR);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (connection_ >= 0) ::shutdown(connection_, SHUT_RDWR);
    }
    thread_.join();
    if (connection_ >= 0) ::close(connection_);
    ::close(listener_);
  }
  StandInIde(const StandInIde&) = delete;
  StandInIde& operator=(const StandInIde&) = delete;

  bool Listening() const { return listening_; }
  // The bytes received so far, line end included.
  std::string Request() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return request_;
  }

 private:
  void Serve() {
    const int connection = ::accept(listener_, nullptr, nullptr);
    if (connection < 0) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      connection_ = connection;
    }
    std::string line;
    char c;
    while (::read(connection, &c, 1) == 1) {
      line += c;
      if (c == '\n') break;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      request_ = line;
    }
    const std::optional<std::string> reply = answer_(line);
    if (!reply) {
      while (::read(connection, &c, 1) > 0) {
      }
      return;
    }
    [[maybe_unused]] ssize_t n = ::write(connection, reply->data(), reply->size());
  }

  std::function<std::optional<std::string>(const std::string&)> answer_;
  mutable std::mutex mutex_;
  std::string request_;
  int listener_ = -1;
  int connection_ = -1;
  bool listening_ = false;
  std::thread thread_;
};

}  // namespace kv::testing
