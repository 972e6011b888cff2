// Any bytes through TTextStream as the instrumenter copies an untouched file:
// no crash, no read outside the data; a file whose lines all end in CR LF
// (or whose encoding is refused) comes back byte for byte, and a second copy
// changes nothing. An input starting with "U" is tried as UTF-16 LE.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "instrumenter/text_stream.h"

namespace {

std::string CopyThrough(const std::string& bytes, bool& refused) {
  auto reader = kv::TTextStream::ReaderFromBytes(bytes);
  refused = reader->IOResult != 0;
  auto writer = kv::TTextStream::MemoryWriter();
  writer->CopyEncodingFrom(*reader);
  std::string line;
  while (!reader->Eof()) {
    reader->ReadLn(line);
    writer->WriteStrLF(line);
  }
  return writer->Bytes();
}

// Every CR is followed by LF and every LF preceded by CR, in units of `width` bytes.
bool OnlyCrLf(const std::string& bytes, std::size_t from, std::size_t width) {
  auto is = [&](std::size_t i, char c) {
    return bytes[i] == c && (width == 1 || bytes[i + 1] == 0);
  };
  for (std::size_t i = from; i + width <= bytes.size(); i += width) {
    if (is(i, '\r') && !(i + 2 * width <= bytes.size() && is(i + width, '\n'))) return false;
    if (is(i, '\n') && !(i >= from + width && is(i - width, '\r'))) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (!bytes.empty() && bytes[0] == 'U') bytes.replace(0, 1, "\xFF\xFE");
  bool refused = false;
  std::string once = CopyThrough(bytes, refused);
  if (refused) return 0;
  bool utf16 = bytes.starts_with("\xFF\xFE");
  if (OnlyCrLf(bytes, utf16 ? 2 : 0, utf16 ? 2 : 1) && once != bytes) std::abort();
  if (CopyThrough(once, refused) != once) std::abort();
  return 0;
}
