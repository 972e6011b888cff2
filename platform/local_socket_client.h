#pragma once
// One request line sent to a local (Unix domain) socket and the one line it
// answers, all within a time-out: the caller never waits for a peer that
// hangs.
#include <cstddef>
#include <string>
#include <string_view>

namespace kv {

struct LineReply {
  // 0, or why there is no reply: ENOENT or ECONNREFUSED (nobody listens),
  // ETIMEDOUT (no full reply in time), ECONNRESET (closed before a full
  // line), E2BIG (a reply longer than allowed), ENAMETOOLONG (the path does
  // not fit a socket address), or the errno value of a failed call.
  int error = 0;
  std::string line;  // the reply without its line end (LF or CR LF)
};

// Connects to `socketPath`, sends `request` + LF, and reads one line back;
// `timeoutMs` bounds the whole exchange.
LineReply ExchangeLine(const std::string& socketPath, std::string_view request, int timeoutMs,
                       std::size_t maxReplyBytes = 4096);

}  // namespace kv
