#include "common/line_split.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define KV_LINE_SPLIT_SSE2 1
#else
#define KV_LINE_SPLIT_SSE2 0
#endif

namespace kv {
namespace {

#if KV_LINE_SPLIT_SSE2
// Where the first CR or LF at or after `from` is (or data.size()): both kinds
// are looked for in the same sixteen bytes, so a line is gone over once.
std::size_t FindLineEnd(std::string_view data, std::size_t from) {
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
  auto ends = [&](std::size_t at) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data.data() + at));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))));
  };
  const std::size_t n = data.size();
  std::size_t i = from;
  for (; i + 16 <= n; i += 16) {
    if (const unsigned m = ends(i)) return i + static_cast<std::size_t>(std::countr_zero(m));
  }
  if (i < n && n >= 16) {
    // The last sixteen bytes, without those before `i`.
    const unsigned m = ends(n - 16) >> (i - (n - 16));
    return m ? i + static_cast<std::size_t>(std::countr_zero(m)) : n;
  }
  for (; i < n; ++i) {
    if (data[i] == '\r' || data[i] == '\n') return i;
  }
  return n;
}
#else
std::size_t FindLineEnd(std::string_view data, std::size_t from) {
  // Searches for LF and CR, chunk by chunk: each search stays within the
  // chunk, so a file using only one kind of line end is not searched to its
  // end for the other kind on every line.
  constexpr std::size_t kChunk = 512;
  const char* begin = data.data() + from;
  const std::size_t left = data.size() - from;
  for (std::size_t at = 0; at < left; at += kChunk) {
    const std::size_t n = std::min(kChunk, left - at);
    const void* lf = std::memchr(begin + at, '\n', n);
    const std::size_t upTo = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - (begin + at)) : n;
    const void* cr = std::memchr(begin + at, '\r', upTo);
    if (cr) return from + static_cast<std::size_t>(static_cast<const char*>(cr) - begin);
    if (lf) return from + at + upTo;
  }
  return data.size();
}
#endif

}  // namespace

std::string_view NextLine(std::string_view data, std::size_t& pos) {
  const std::size_t end = FindLineEnd(data, pos);
  std::string_view line = data.substr(pos, end - pos);
  pos = end;
  if (pos < data.size()) {
    // A CR takes a following LF with it; a lone CR or LF ends the line alone.
    if (data[pos++] == '\r' && pos < data.size() && data[pos] == '\n') ++pos;
  }
  return line;
}

}  // namespace kv
