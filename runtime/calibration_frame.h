#pragma once
#include <cstdint>

namespace kv {

// The measured clock replaced by the first nominal clock rate within 50 MHz.
std::int64_t NominalClockMhz(std::int64_t measured);

}  // namespace kv
