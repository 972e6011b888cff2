// Any bytes through TTextStream as the instrumenter copies an untouched file:
// no crash, no read outside the data; every file (with whatever line ends)
// comes back byte for byte. An input starting with "U" is tried as UTF-16 LE.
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
    writer->WriteLine(line, reader->LastLineEnd());
  }
  return writer->Bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (!bytes.empty() && bytes[0] == 'U') bytes.replace(0, 1, "\xFF\xFE");
  bool refused = false;
  std::string once = CopyThrough(bytes, refused);
  if (refused) return 0;
  if (once != bytes) std::abort();
  return 0;
}
