#pragma once
#include <vector>

#include "viewer/ui/window_texts.h"

namespace kv::shell {

// Keys of the program that no window binds: the run's texts and messages.
std::vector<ui::TextKey> RunTextKeys();

}  // namespace kv::shell
