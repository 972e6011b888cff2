#pragma once
// The user's home directory, where per-user files live when no variable
// points elsewhere.
#include <string>

namespace kv {

// $HOME, else the password database's entry for this user; empty when neither exists.
std::string HomeDirectory();

}  // namespace kv
