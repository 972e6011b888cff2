// Fuzzes the line cleaner and the UTF-8 line file with arbitrary bytes. The
// first byte picks the target (even: cleaner, odd: line file); the checks are
// the invariants every caller relies on.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/utf8_stream.h"
#include "instrumenter/conditional_evaluator.h"
#include "instrumenter/line_cleaner.h"
#include "instrumenter/text_stream.h"
#include "project/compiler_switch_table.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// Lines written and read back through the in-memory UTF-8 line file.
void FuzzUtf8Stream(std::string_view bytes) {
  kv::TUTF8Stream stream("", 2);
  stream.Write(bytes);
  stream.Reset();
  std::string line;
  std::size_t total = 0;
  while (!stream.Eof()) {
    stream.ReadLn(line);
    total += line.size();
    Check(total <= bytes.size());
  }
  char c;
  Check(!stream.ReadChar(c) && stream.IOResult == 2);
}

// The cleaned line keeps the line's length; include names stay inside it.
void FuzzCleaner(std::string bytes) {
  auto reader = kv::TTextStream::ReaderFromBytes(std::move(bytes), "fuzz.pas");
  if (reader->IOResult != 0) return;
  kv::ConditionalEvaluator evaluator;
  evaluator.StartFile("DEBUG;MSWINDOWS, UNICODE", kv::ResetSwitchStates());
  kv::LineCleaner full, plain;
  full.StartFile();
  plain.StartFile();
  std::string line, cleaned;
  while (!reader->Eof()) {
    reader->ReadLn(line);
    std::size_t include = full.CleanFull(line, evaluator, cleaned);
    Check(cleaned.size() == line.size());
    if (include != std::string::npos) {
      Check(include <= line.size());
      Check(kv::IncludeName(line, include).size() <= line.size());
    }
    include = plain.CleanPlain(line, cleaned);
    Check(cleaned.size() == line.size());
    if (include != std::string::npos) Check(include <= line.size());
    Check(evaluator.Depth() >= 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 2 == 0) {
    FuzzCleaner(std::move(bytes));
  } else {
    FuzzUtf8Stream(bytes);
  }
  return 0;
}
