#include "common/ascii_text.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define KV_ASCII_TEXT_SSE2 1
#else
#define KV_ASCII_TEXT_SSE2 0
#endif

namespace kv {

#if KV_ASCII_TEXT_SSE2
namespace {

// Sixteen bytes upper-cased: a byte moved so that "a" lands on the lowest
// signed value is a lower-case letter when it stays below that value + 26.
__m128i UpperChunk(__m128i v) {
  const __m128i moved = _mm_add_epi8(v, _mm_set1_epi8(static_cast<char>(0x80 - 'a')));
  const __m128i lower = _mm_cmplt_epi8(moved, _mm_set1_epi8(static_cast<char>(0x80 + 26)));
  return _mm_sub_epi8(v, _mm_and_si128(lower, _mm_set1_epi8(0x20)));
}

}  // namespace
#endif

std::size_t FindPair(std::string_view text, char first, char second, std::size_t from) {
  const std::size_t n = text.size();
  if (n < 2 || from > n - 2) return std::string_view::npos;
  std::size_t i = from;
#if KV_ASCII_TEXT_SSE2
  const __m128i a = _mm_set1_epi8(first), b = _mm_set1_epi8(second);
  // The places [at, at + 16) whose pair is complete: bytes up to at + 16.
  auto places = [&](std::size_t at) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at + 1));
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(here, a), _mm_cmpeq_epi8(next, b))));
  };
  for (; i + 17 <= n; i += 16) {
    if (const unsigned m = places(i)) return i + static_cast<std::size_t>(std::countr_zero(m));
  }
  if (n >= 17) {
    // The last places again, without those before `i`.
    const std::size_t at = n - 17;
    const unsigned m = places(at) >> (i - at);
    return m ? i + static_cast<std::size_t>(std::countr_zero(m)) : std::string_view::npos;
  }
#endif
  for (; i + 1 < n; ++i) {
    if (text[i] == first && text[i + 1] == second) return i;
  }
  return std::string_view::npos;
}

void ToUpperAsciiInto(std::string_view text, char* out) {
  const std::size_t n = text.size();
#if KV_ASCII_TEXT_SSE2
  if (n >= 16) {
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), UpperChunk(v));
    }
    // The last bytes as the last sixteen: bytes done twice come out the same.
    if (i < n) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + n - 16));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n - 16), UpperChunk(v));
    }
    return;
  }
#endif
  for (std::size_t i = 0; i < n; ++i) out[i] = ToUpperAscii(text[i]);
}

}  // namespace kv
