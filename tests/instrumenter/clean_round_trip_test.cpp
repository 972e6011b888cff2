// Cleaning gives back what instrumenting took, byte for byte: every fixture
// source is instrumented (once, or twice without cleaning in between) and
// cleaned, in every kind of line ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>

#include "common/utf8_stream.h"
#include "common/whole_file.h"
#include "instrumenter/file_cleaning.h"
#include "instrumenter/file_instrumenter.h"
#include "stream_test_support.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using testing_support::MemoryRunLog;
using testing_support::ScratchDirTest;

const fs::path kDataDir = KV_TEST_DATA_DIR;

// Fixtures that an earlier version instrumented: they clean to their
// .expected.clean file (the lines that version split stay split).
bool InstrumentedBefore(const std::string& name) { return name.starts_with("older_"); }

class CleanRoundTrip : public ScratchDirTest {
 protected:
  void CopyFixtures() {
    for (const auto& entry : fs::directory_iterator(kDataDir)) {
      const std::string name = entry.path().filename().string();
      if (name.find(".expected") != std::string::npos || !entry.is_regular_file()) continue;
      fs::copy_file(entry.path(), dir_ / name, fs::copy_options::overwrite_existing);
    }
  }
  int Instrument(const std::string& path, bool postMortem) {
    InstrumentOptions options;
    options.localProcedures = true;
    options.initializationFinalization = true;
    options.keepFileDates = true;
    options.postMortem = postMortem;
    options.traceLines = postMortem;
    InstrumentRun run;
    run.stamp = 7;
    if (postMortem) run.routineCounter = 0;
    TUTF8Stream list("", 2);
    run.list = &list;
    MemoryRunLog log;
    return InstrumentFile(path, FileKindOf(path) == FileKind::Program, options, run, log);
  }
  // Every file of the scratch directory with its bytes.
  std::map<std::string, std::string> Files() {
    std::map<std::string, std::string> all;
    for (const std::string& name : Listing()) all[name] = Contents(PathOf(name));
    return all;
  }
  // Instruments `name` twice with profiling probes and twice with post-mortem
  // probes over them; each cleaning gives every file of the directory back.
  void ExpectRoundTrips(const std::string& name, const std::map<std::string, std::string>& clean) {
    const std::string path = PathOf(name);
    for (bool postMortem : {false, true}) {
      SCOPED_TRACE(postMortem ? "post mortem" : "profiling");
      for (int times = 1; times <= 2; ++times) ASSERT_EQ(Instrument(path, postMortem), kFileDone);
      EXPECT_NE(Contents(path), clean.at(name)) << "not instrumented";
      InstrumentOptions options;
      MemoryRunLog log;
      ASSERT_EQ(CleanFile(path, options, log), kFileDone);
      EXPECT_EQ(Files(), clean);
    }
  }
};

class CleanFixtures : public CleanRoundTrip, public ::testing::WithParamInterface<std::string> {};

TEST_P(CleanFixtures, CleaningGivesTheBytesBack) {
  CopyFixtures();
  const std::string name = GetParam();
  auto clean = Files();
  if (InstrumentedBefore(name)) {
    std::string expected;
    const fs::path file = name;
    ASSERT_EQ(ReadWholeFile((kDataDir / (file.stem().string() + ".expected.clean" +
                                         file.extension().string())).string(),
                            expected),
              0);
    InstrumentOptions options;
    MemoryRunLog log;
    ASSERT_EQ(CleanFile(PathOf(name), options, log), kFileDone);
    EXPECT_EQ(Contents(PathOf(name)), expected);
    clean[name] = expected;
  }
  ExpectRoundTrips(name, clean);
}

// Fixtures that instrumenting refuses on purpose: they stay as they are.
const std::vector<std::string> kRefused = {"nested_too_deep.pas", "not_a_unit.pas",
                                           "profile_end_missing.pas"};

TEST_F(CleanRoundTrip, RefusedFixturesStayAsTheyAre) {
  CopyFixtures();
  for (const std::string& name : kRefused) {
    const std::string path = PathOf(name);
    const std::string before = Contents(path);
    EXPECT_NE(Instrument(path, false), kFileDone) << name;
    EXPECT_EQ(Contents(path), before) << name;
  }
}

std::vector<std::string> Sources() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kDataDir)) {
    const std::string name = entry.path().filename().string();
    const std::string ext = entry.path().extension().string();
    if (name.find(".expected") != std::string::npos) continue;
    if (std::find(kRefused.begin(), kRefused.end(), name) != kRefused.end()) continue;
    if (ext == ".pas" || ext == ".dpr" || ext == ".dpk") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string Name(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, CleanFixtures, ::testing::ValuesIn(Sources()), Name);

// One fixture in every kind of line ends: LF, CR LF, CR, mixed within the
// file, and each without a final line break; with a UTF-8 mark and in UTF-16.
// Instrumented lines keep their own ends, added lines take the first line's.
std::string WithLineEnds(const std::string& lfText, const std::vector<std::string>& ends, bool finalBreak) {
  std::string out;
  std::size_t line = 0;
  for (std::size_t p = 0; p < lfText.size();) {
    const std::size_t lf = lfText.find('\n', p);
    out += lfText.substr(p, lf - p);
    if (lf == std::string::npos) break;
    p = lf + 1;
    if (p < lfText.size() || finalBreak) out += ends[line++ % ends.size()];
  }
  return out;
}

std::string Utf16Le(const std::string& ascii) {
  std::string out = "\xFF\xFE";
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

TEST_F(CleanRoundTrip, EveryKindOfLineEndsComesBack) {
  for (const std::string fixture : {"split_shapes.dpr", "init_final.pas"}) {
    std::string lfText;
    ASSERT_EQ(ReadWholeFile((kDataDir / fixture).string(), lfText), 0);
    const std::vector<std::vector<std::string>> kinds = {
        {"\n"}, {"\r\n"}, {"\r"}, {"\n", "\r\n", "\r", "\r\n"}, {"\r\n", "\n", "\n"}};
    for (const auto& ends : kinds) {
      for (bool finalBreak : {true, false}) {
        for (int encoding = 0; encoding < 3; ++encoding) {
          std::string text = WithLineEnds(lfText, ends, finalBreak);
          if (encoding == 1) text = "\xEF\xBB\xBF" + text;
          if (encoding == 2) text = Utf16Le(text);
          SCOPED_TRACE(fixture + ": ends " + std::to_string(&ends - kinds.data()) +
                       (finalBreak ? "" : ", no final break") + ", encoding " + std::to_string(encoding));
          fs::remove_all(dir_);
          fs::create_directories(dir_);
          const std::string path = Put(fixture, text);
          ASSERT_EQ(Instrument(path, false), kFileDone);
          const std::string instrumented = Contents(path);
          // A file of one kind of line ends gets no other kind.
          if (ends.size() == 1 && encoding != 2) {
            for (const char* other : {"\n", "\r\n", "\r"}) {
              if (ends[0] == other) continue;
              std::string probe = instrumented;
              if (ends[0] == "\r\n") probe = std::regex_replace(probe, std::regex("\r\n"), "");
              EXPECT_EQ(probe.find(other), std::string::npos) << "found " << (other[0] == '\r' ? "CR" : "LF");
            }
          }
          EXPECT_EQ(instrumented.back() == '\n' || instrumented.back() == '\r' ||
                        (encoding == 2 && (instrumented[instrumented.size() - 2] == '\n' ||
                                           instrumented[instrumented.size() - 2] == '\r')),
                    finalBreak);
          ExpectRoundTrips(fixture, {{fixture, text}});
        }
      }
    }
  }
}

}  // namespace
}  // namespace kv
