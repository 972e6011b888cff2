/*
 * Converts between little-endian UTF-16 bytes and generalized UTF-8 text. Going in, surrogate
 * pairs are joined into one code point and a lone surrogate is encoded on its own. Going out,
 * DecodeWtf8 reads one sequence at a time, and each code point at or above 0x10000 is split back
 * into a surrogate pair.
 */
#include "instrumenter/utf16_text.h"

#include <cstdint>

#include "common/utf8_encode.h"

namespace kv {
namespace {

// Low byte first, as little-endian requires; every caller passes a value below 0x10000.
void AppendUnit(std::uint32_t unit, std::string& out) {
  out += static_cast<char>(unit & 0xFF);
  out += static_cast<char>(unit >> 8);
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Decodes one sequence at the start of `text`; surrogate code points are
// accepted. Returns its length, or 0 when the first byte starts no
// well-formed sequence.
std::size_t DecodeWtf8(std::string_view text, std::uint32_t& cp) {
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char c = at(0);
  if (c < 0x80) {
    cp = c;
    return 1;
  }
  std::size_t length;
  // The second-byte range excludes overlong forms (E0 needs A0..BF, F0 needs 90..BF) and points
  // above 0x10FFFF (F4 allows at most 8F); ED is not narrowed, so surrogates pass.
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    cp = c & 0x0F;
    if (c == 0xE0) low = 0xA0;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    cp = c & 0x07;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length || at(1) < low || at(1) > high) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if (!IsContinuation(at(i))) return 0;
    cp = (cp << 6) | (at(i) & 0x3F);
  }
  return length;
}

}  // namespace

void AppendUtf16LeAsWtf8(const char* bytes, std::size_t unitCount, std::string& out) {
  auto unitAt = [bytes](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[2 * i])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[2 * i + 1])) << 8;
  };
  for (std::size_t i = 0; i < unitCount; ++i) {
    std::uint32_t unit = unitAt(i);
    // E.g. D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < unitCount) {
      std::uint32_t next = unitAt(i + 1);
      if (next >= 0xDC00 && next <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
        ++i;
        continue;
      }
    }
    // Everything else, a lone surrogate included, is one code point.
    AppendUtf8(out, unit);
  }
}

void AppendWtf8AsUtf16Le(std::string_view text, std::string& out) {
  while (!text.empty()) {
    std::uint32_t cp = 0;
    std::size_t length = DecodeWtf8(text, cp);
    // Only the first byte is consumed, so each bad byte gives its own U+FFFD.
    if (length == 0) {
      cp = 0xFFFD;
      length = 1;
    }
    text.remove_prefix(length);
    if (cp < 0x10000) {
      AppendUnit(cp, out);
    } else {
      // E.g. 0x1F600 becomes 0xF600: high unit 0xD800 + 0x3D = 0xD83D, low unit 0xDC00 + 0x200 =
      // 0xDE00.
      cp -= 0x10000;
      AppendUnit(0xD800 + (cp >> 10), out);
      AppendUnit(0xDC00 + (cp & 0x3FF), out);
    }
  }
}

}  // namespace kv
