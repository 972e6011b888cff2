#include "viewer/ide_navigation.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "common/ascii_text.h"
#include "common/line_reader.h"
#include "common/whole_file.h"
#include "platform/local_socket_client.h"
#include "platform/runtime_directory.h"
#include "viewer/field_cursor.h"

namespace kv {
namespace {

// The window message's key code and data, kept in the request so an add-in
// that forwards it to a window procedure has them.
constexpr const char* kKeyRequest = "KEYDOWN 43 43";
constexpr const char* kTextRequest = "COPYDATA ";

IdeRequestResult Result(IdeRequestStatus status, std::string message, std::int64_t windowId = 0) {
  return IdeRequestResult{status, windowId, std::move(message)};
}

// The first line of the reply file as a window id; 0 when it is missing or
// not a number (nothing is activated then).
std::int64_t ReadReplyFile(const std::string& path, std::string& problem) {
  LineFileReader file(path, 256, LineLimits{true, 256});
  std::string_view line;
  if (!file.Next(line)) {
    problem = std::string("the reply file ") + kGoneFileName + " could not be read: " +
              std::strerror(file.Error() != 0 ? file.Error() : ENODATA);
    return 0;
  }
  if (const std::optional<int64_t> id = ParseInt64(TrimBlanks(line))) return *id;
  problem = std::string("the reply file ") + kGoneFileName + " holds no window id";
  return 0;
}

}  // namespace

int IdeWindowNumber(int storedVersion) { return storedVersion < 5 || storedVersion == 8 ? 0 : storedVersion; }

std::string IdeSocketPath(int n) {
  const std::string dir = UserRuntimeDirectory();
  return dir.empty() ? dir : dir + "/ZantrovelInterFace" + std::to_string(n);
}

std::string ExchangeDirectory() {
  const char* tmp = std::getenv("TMP");
  if (tmp != nullptr && *tmp != '\0' && IsPrivateDirectory(tmp)) return tmp;
  return UserRuntimeDirectory();
}

IdeRequestResult RequestIdeNavigation(int n, const std::string& navigationText, int timeoutMs) {
  const std::string window = "ZantrovelInterFace" + std::to_string(n);
  const std::string socketPath = IdeSocketPath(n);
  if (socketPath.empty()) {
    return Result(IdeRequestStatus::failed, "There is no private runtime directory for the socket " + window);
  }
  const bool fileExchange = n > 7;
  std::string goTo, gone;
  if (fileExchange) {
    const std::string dir = ExchangeDirectory();
    if (dir.empty()) {
      return Result(IdeRequestStatus::failed, "There is no private directory for the exchange files");
    }
    goTo = dir + "/" + kGoToFileName;
    gone = dir + "/" + kGoneFileName;
    // Only an add-in that answers writes the request file: without one there
    // is nothing to leave behind.
    if (::access(socketPath.c_str(), F_OK) != 0) {
      return Result(IdeRequestStatus::notListening, "No development environment listens on " + window);
    }
    // A reply left by an earlier request must not pass for this one's.
    ::unlink(gone.c_str());
    // Replaced through a new file and a rename: a link planted under the
    // name is replaced, never followed.
    if (const int err = WriteWholeFile(goTo, navigationText + "\r\n"); err != 0) {
      return Result(IdeRequestStatus::failed, "Could not write " + goTo + ": " + std::strerror(err));
    }
  }
  const std::string request = fileExchange ? std::string(kKeyRequest) : kTextRequest + navigationText;
  const LineReply reply = ExchangeLine(socketPath, request, timeoutMs);
  const std::string ide = "The development environment (" + window + ")";
  switch (reply.error) {
    case 0:
      break;
    case ENOENT:
    case ECONNREFUSED:
      return Result(IdeRequestStatus::notListening, "No development environment listens on " + window);
    case ETIMEDOUT:
      return Result(IdeRequestStatus::noAnswer,
                    ide + " did not answer within " + std::to_string((timeoutMs + 999) / 1000) + " s");
    default:
      return Result(IdeRequestStatus::failed,
                    "The request to " + window + " failed: " + std::strerror(reply.error));
  }
  const std::optional<int64_t> result = ParseInt64(TrimBlanks(reply.line));
  if (!result) {
    return Result(IdeRequestStatus::failed, ide + " answered: " + reply.line);
  }
  const std::string opened = "Opened in the development environment";
  if (!fileExchange) return Result(IdeRequestStatus::answered, opened, *result);
  std::string problem;
  const std::int64_t windowId = ReadReplyFile(gone, problem);
  return Result(IdeRequestStatus::answered, problem.empty() ? opened : opened + "; " + problem, windowId);
}

}  // namespace kv
