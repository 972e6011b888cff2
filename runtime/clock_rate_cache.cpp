/*
 * Keeps the measured time-stamp counter rate in a small file of two lines: an identity line, then
 * the decimal MHz. ClockIdentity builds the key from the boot id and the first processor's model
 * and TSC flags, and ClockCachePath places the file beside the cross-process lock. CachedClockMhz
 * accepts the kept value only when a quick measurement confirms it. Otherwise it calls the full
 * measurement and writes the result back through a temporary file renamed over the old one.
 */
#include "runtime/clock_rate_cache.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/cross_process_lock.h"
#include "runtime/clock.h"

namespace kv {
namespace {

constexpr std::int64_t kQuickWindowMs = 20;

// At most `limit` bytes of a small system or cache file; no links followed.
std::string ReadSmallFile(const std::string& path, std::size_t limit) {
  // O_NOFOLLOW refuses a symbolic link as the last path component; a failed open yields empty
  // text.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return {};
  std::string text;
  char buffer[4096];
  while (text.size() < limit) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  // Reads whole 4096-byte chunks, so the text can pass `limit` before being cut back here.
  if (text.size() > limit) text.resize(limit);
  return text;
}

std::string_view FirstLine(std::string_view text) { return text.substr(0, text.find('\n')); }

// The value of the first "key<blanks>: value" line of /proc/cpuinfo.
std::string CpuInfoValue(std::string_view cpuinfo, std::string_view key) {
  std::size_t begin = 0;
  while (begin < cpuinfo.size()) {
    std::size_t end = cpuinfo.find('\n', begin);
    if (end == std::string_view::npos) end = cpuinfo.size();
    std::string_view line = cpuinfo.substr(begin, end - begin);
    begin = end + 1;
    // The key must start the line, and only blanks may sit between it and the colon: key "model"
    // skips "model name : x", because " name " is not blank.
    if (!line.starts_with(key)) continue;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view name = line.substr(key.size(), colon - key.size());
    if (name.find_first_not_of(" \t") != std::string_view::npos) continue;
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    return std::string(value);
  }
  return {};
}

}  // namespace

std::string ClockIdentity() {
  const std::string boot(FirstLine(ReadSmallFile("/proc/sys/kernel/random/boot_id", 256)));
  // The first processor's entry is enough: model and flags come before the
  // second one.
  const std::string cpuinfo = ReadSmallFile("/proc/cpuinfo", 64 * 1024);
  const std::string model = CpuInfoValue(cpuinfo, "model name");
  // Padding with spaces makes each flag match as a whole word, so " tsc " is not found inside "
  // constant_tsc ".
  const std::string flags = " " + CpuInfoValue(cpuinfo, "flags") + " ";
  // An empty identity makes reading and writing the cache refuse, so every start measures fully.
  if (boot.empty() || model.empty()) return {};
  std::string tsc;
  for (const char* flag : {"tsc", "constant_tsc", "nonstop_tsc", "tsc_known_freq"})
    if (flags.find(" " + std::string(flag) + " ") != std::string::npos) tsc += std::string(" ") + flag;
  // For example "B | M | tsc constant_tsc" for boot id B and model M.
  return boot + " | " + model + " |" + tsc;
}

std::string ClockCachePath() {
  // The directory of the results lock is the user's runtime directory.
  const std::string lock = CrossProcessLockPath();
  const std::size_t slash = lock.rfind('/');
  // Without a slash there is no directory, and the empty path disables the cache.
  if (slash == std::string::npos) return {};
  return lock.substr(0, slash + 1) + "ZantrovelClockRate";
}

std::optional<std::int64_t> ReadCachedClockMhz(const std::string& path, const std::string& identity) {
  if (path.empty() || identity.empty()) return std::nullopt;
  const std::string text = ReadSmallFile(path, 1024);
  const std::size_t newline = text.find('\n');
  // The identity must equal the whole first line.
  if (newline == std::string::npos || std::string_view(text).substr(0, newline) != identity) return std::nullopt;
  std::string_view number = FirstLine(std::string_view(text).substr(newline + 1));
  std::int64_t mhz = 0;
  auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), mhz);
  // The whole second line must be a positive decimal; anything else counts as no cached value.
  if (ec != std::errc() || end != number.data() + number.size() || mhz <= 0) return std::nullopt;
  return mhz;
}

bool WriteCachedClockMhz(const std::string& path, const std::string& identity, std::int64_t mhz) {
  // A newline in the identity would break the two-line format.
  if (path.empty() || identity.empty() || identity.find('\n') != std::string::npos) return false;
  // The process id keeps concurrent writers apart, and O_EXCL refuses a temporary file that
  // already exists.
  const std::string temp = path + "." + std::to_string(::getpid()) + ".new";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const std::string text = identity + "\n" + std::to_string(mhz) + "\n";
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  const bool closed = ::close(fd) == 0;
  // On any failure the temporary file is removed and the old cache file stays as it was.
  if (!written || !closed || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

std::int64_t MeasureClockMhzQuickly(std::int64_t windowMs) {
  const std::int64_t first = ReadTickCountMs();
  std::int64_t start = ReadTickCountMs();
  while (start == first) start = ReadTickCountMs();
  const std::int64_t c0 = ReadTimeStampCounter();
  std::int64_t now = start;
  while (now - start < windowMs) now = ReadTickCountMs();
  const std::int64_t c1 = ReadTimeStampCounter();
  // Cycles per millisecond divided by 1000 give MHz: 60,000,000 cycles over 20 ms is 3,000,000 per
  // ms, or 3000 MHz.
  return (c1 - c0) / (now - start) / 1000;
}

std::int64_t CachedClockMhz(std::int64_t (*measureFully)(), const std::string& path, const std::string& identity) {
  if (std::optional<std::int64_t> kept = ReadCachedClockMhz(path, identity)) {
    const std::int64_t quick = MeasureClockMhzQuickly(kQuickWindowMs);
    // Within 1 %: with 3000 kept, a quick 3025 gives 2500 ≤ 3000 and is accepted; 3031 gives 3100
    // and triggers a full measurement.
    if (std::llabs(quick - *kept) * 100 <= *kept) return *kept;
  }
  const std::int64_t measured = measureFully();
  // A non-positive result is not stored; a failed write is ignored, and the value is still
  // returned.
  if (measured > 0) WriteCachedClockMhz(path, identity, measured);
  return measured;
}

}  // namespace kv
