#include "common/ascii_text.h"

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
