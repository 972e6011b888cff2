#pragma once
// The processor clock is measured for a whole busy second at every program
// start. The result holds for as long as the machine runs on the same
// processor, so it is kept per boot and processor (boot id, model name, TSC
// flags) in the user's runtime directory; a later start checks it against a
// short measurement and measures fully only when the two disagree by more
// than 1 %.
#include <cstdint>
#include <optional>
#include <string>

namespace kv {

// Boot id, processor model name and its TSC flags, one line; empty when the
// system does not tell.
std::string ClockIdentity();

// ClockRate in the user's runtime directory; empty when there is none.
std::string ClockCachePath();

// The measured clock kept for `identity`, if the file holds one.
std::optional<std::int64_t> ReadCachedClockMhz(const std::string& path, const std::string& identity);

// Replaces the file whole (a new file renamed over it): a reader sees the
// old or the new one, never a part. False when it could not be written.
bool WriteCachedClockMhz(const std::string& path, const std::string& identity, std::int64_t mhz);

// The clock over about `windowMs` milliseconds of the tick count, divided by
// the time that really passed.
std::int64_t MeasureClockMhzQuickly(std::int64_t windowMs);

// The kept clock when a 20 ms measurement agrees with it within 1 %; else
// `measureFully()`, which is kept for the next start. Without an identity or
// a cache path every start measures fully.
std::int64_t CachedClockMhz(std::int64_t (*measureFully)(), const std::string& path, const std::string& identity);

}  // namespace kv
