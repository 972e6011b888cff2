/*
 * Runs one request and one reply over a non-blocking Unix stream socket. ExchangeLine fixes a
 * single deadline, and Connect, Send and its read loop all wait through WaitReady against that
 * same deadline. The time-out therefore bounds the whole exchange, not each step. Each helper
 * returns 0 or an errno value, and the first non-zero one becomes LineReply::error.
 */
#include "platform/local_socket_client.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/monotonic_clock.h"

namespace kv {
namespace {

// Waits until `fd` is ready for `events` or the deadline passes: 0 or errno.
int WaitReady(int fd, short events, std::int64_t deadline) {
  for (;;) {
    const std::int64_t left = deadline - MonotonicMs();
    // A poll that times out loops back here, so running out of time always ends as ETIMEDOUT.
    // After EINTR the remaining time is worked out again.
    if (left <= 0) return ETIMEDOUT;
    pollfd p{fd, events, 0};
    const int n = ::poll(&p, 1, static_cast<int>(left));
    if (n > 0) return 0;
    if (n < 0 && errno != EINTR) return errno;
  }
}

class Socket {
 public:
  // The socket is non-blocking, so no call waits past the deadline; close-on-exec keeps it out of
  // programs we start.
  Socket() : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {}
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

int Connect(int fd, const std::string& path, std::int64_t deadline) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path must also hold the terminating zero.
  if (path.size() >= sizeof address.sun_path) return ENAMETOOLONG;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return 0;
  // A full backlog: the peer may still accept within the time-out.
  if (errno != EINPROGRESS && errno != EAGAIN) return errno;
  if (const int err = WaitReady(fd, POLLOUT, deadline); err != 0) return err;
  int err = 0;
  socklen_t size = sizeof err;
  // Once POLLOUT is reported, the outcome of the pending connect is read from SO_ERROR, which is 0
  // on success.
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &size) != 0) return errno;
  return err;
}

int Send(int fd, std::string_view data, std::int64_t deadline) {
  while (!data.empty()) {
    // With MSG_NOSIGNAL, a peer that has closed gives an EPIPE result instead of a SIGPIPE.
    const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n > 0) {
      data.remove_prefix(static_cast<std::size_t>(n));
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      if (const int err = WaitReady(fd, POLLOUT, deadline); err != 0) return err;
    } else if (errno != EINTR) {
      return errno;
    }
  }
  return 0;
}

}  // namespace

LineReply ExchangeLine(const std::string& socketPath, std::string_view request, int timeoutMs,
                       std::size_t maxReplyBytes) {
  LineReply reply;
  const std::int64_t deadline = MonotonicMs() + timeoutMs;
  Socket socket;
  if (socket.fd() < 0) {
    reply.error = errno;
    return reply;
  }
  reply.error = Connect(socket.fd(), socketPath, deadline);
  if (reply.error == 0) reply.error = Send(socket.fd(), std::string(request) + '\n', deadline);
  std::string received;
  while (reply.error == 0) {
    if (const std::size_t end = received.find('\n'); end != std::string::npos) {
      // Bytes after the first LF are dropped, and so is a CR just before it.
      received.resize(end > 0 && received[end - 1] == '\r' ? end - 1 : end);
      reply.line = std::move(received);
      return reply;
    }
    // The size is checked before each read, so up to 512 bytes beyond maxReplyBytes can arrive,
    // and a line ending within them still succeeds.
    if (received.size() > maxReplyBytes) {
      reply.error = E2BIG;
      break;
    }
    char buffer[512];
    const ssize_t n = ::recv(socket.fd(), buffer, sizeof buffer, 0);
    if (n > 0) {
      received.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0) {
      // The peer closed before sending a whole line.
      reply.error = ECONNRESET;
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      reply.error = WaitReady(socket.fd(), POLLIN, deadline);
    } else if (errno != EINTR) {
      reply.error = errno;
    }
  }
  return reply;
}

}  // namespace kv
