#pragma once
// Asking the development environment's add-in to open a source line: the
// add-in listens on the local socket "ZantrovelInterFace<n>" in the user's
// runtime directory and answers with the id of the window to bring to the
// front. docs/ide_interface.md describes the exchange for add-in authors.
#include <cstdint>
#include <string>

namespace kv {

// n of "ZantrovelInterFace<n>" from the stored IDE version (version code + 2):
// 0 when that is below 5 or equal to 8.
int IdeWindowNumber(int storedVersion);

// The add-in's socket for window number n; empty without a runtime directory.
std::string IdeSocketPath(int n);

// Where ZantrovelDotNet.GoTo and .Gone are exchanged: $TMP when it names a
// private directory of ours, else the user's runtime directory (a fixed name
// in a shared directory such as /tmp invites link attacks). Empty when
// neither exists.
std::string ExchangeDirectory();

inline constexpr const char* kGoToFileName = "ZantrovelDotNet.GoTo";
inline constexpr const char* kGoneFileName = "ZantrovelDotNet.Gone";

enum class IdeRequestStatus {
  answered,      // the add-in opened the source; windowId may still be 0
  notListening,  // no add-in for this window number (the IDE is not running)
  noAnswer,      // it accepted but did not answer in time
  failed,        // the request could not be made or the reply was not understood
};

struct IdeRequestResult {
  IdeRequestStatus status = IdeRequestStatus::failed;
  std::int64_t windowId = 0;  // 0: nothing to activate
  std::string message;        // what happened, in words
};

// Sends the navigation text to add-in n: for n > 7 through the exchange
// files and a key request, else in the request itself. `timeoutMs` bounds
// the connection and the wait for the reply.
IdeRequestResult RequestIdeNavigation(int n, const std::string& navigationText, int timeoutMs);

}  // namespace kv
