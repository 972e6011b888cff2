#pragma once
// The user's runtime directory, where our sockets and the lock live:
// $XDG_RUNTIME_DIR, else a private zantrovel-<uid> directory in the temp
// directory ($TMPDIR, else /tmp).
#include <string>

namespace kv {

// Empty when there is none: the fallback directory exists but is not a
// private directory of ours (a link, another user's, or open to others).
std::string UserRuntimeDirectory();

// Whether `dir` is a real directory (not a link) owned by us that nobody else
// may write: only then may fixed file names in it be trusted.
bool IsPrivateDirectory(const std::string& dir);

}  // namespace kv
