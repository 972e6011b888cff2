/*
 * Builds Pascal programs with fpc in a directory per test, runs them and reads their results.
 * SetUp makes the directory, and CopySource records the program name from which Compile, Run and
 * Results form file names, so both must come first. Results keeps the lines of one run keyed by
 * routine number.
 */
#include "tests/e2e/pascal_program.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

#include "common/whole_file.h"

namespace fs = std::filesystem;

namespace kv {
namespace {

// Each field is closed by a semicolon, so text after the last one is dropped: "a;b;c" gives "a"
// and "b".
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  for (char c : line) {
    if (c == ';') {
      fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  return fields;
}

// A count at countIndex is followed by that many triples, whose first two fields are read as
// routine number and call count and whose third is skipped: count 2 at 16 reads numbers from 17
// and 20 and counts from 18 and 21.
std::map<int, long long> Entries(const std::vector<std::string>& f, std::size_t countIndex) {
  std::map<int, long long> entries;
  const int count = std::stoi(f.at(countIndex));
  for (int k = 0; k < count; ++k)
    entries[std::stoi(f.at(countIndex + 1 + 3 * k))] = std::stoll(f.at(countIndex + 2 + 3 * k));
  return entries;
}

std::string Quote(const std::string& s) { return "'" + s + "'"; }

}  // namespace

std::map<int, long long> ResultLine::Callers() const { return Entries(fields, 16); }

std::map<int, long long> ResultLine::Callees() const {
  // The callee list starts right after the caller list, whose count sits at 16: with 2 callers,
  // the callee count is at 17 + 3 * 2 = 23.
  return Entries(fields, 17 + 3 * static_cast<std::size_t>(std::stoi(fields.at(16))));
}

void PascalProgram::SetUp() {
  if (std::system("command -v fpc > /dev/null 2>&1") != 0) {
    // A machine without fpc must not pass these tests unseen.
    const char* allow = std::getenv("KORVANTIS_ALLOW_NO_FPC");
    if (allow != nullptr && std::string_view(allow) == "1") GTEST_SKIP() << "fpc is not installed";
    FAIL() << "fpc is not installed (KORVANTIS_ALLOW_NO_FPC=1 skips these tests)";
  }
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The folder joins suite and test names, so each test starts empty; the units subfolder receives
  // fpc's compiled units through -FU.
  dir_ = fs::path(KV_E2E_WORK_DIR) / (std::string(info->test_suite_name()) + "." + info->name());
  fs::remove_all(dir_);
  fs::create_directories(dir_ / "units");
}

void PascalProgram::CopySource(const std::string& name) {
  name_ = name;
  fs::copy_file(fs::path(KV_TEST_DATA_DIR) / (name + ".dpr"), dir_ / (name + ".dpr"));
}

bool PascalProgram::Compile(const std::string& fpcOptions) {
  const std::string command = "cd " + Quote(dir_.string()) + " && fpc -Mdelphi " + fpcOptions +
                              " -Fu" + Quote(KV_PASCAL_DIR) + " -FUunits -o" + name_ + " " + name_ +
                              ".dpr > fpc.log 2>&1";
  return std::system(command.c_str()) == 0;
}

bool PascalProgram::Build(const std::string& name, bool profile) {
  CopySource(name);
  const bool built = Compile(profile ? "-dPROFILE" : "");
  EXPECT_TRUE(built) << Read("fpc.log");
  return built;
}

void PascalProgram::InstallLibraries() {
  fs::copy_file(KV_QUELMAR_PATH, dir_ / "libquelmar64.so", fs::copy_options::overwrite_existing);
  fs::copy_file(KV_DORVANIC_PATH, dir_ / "libdorvanic64.so", fs::copy_options::overwrite_existing);
}

void PascalProgram::WriteControlFiles(const std::string& iniKeys, const std::string& list) {
  WriteRunOptions(iniKeys);
  ASSERT_EQ(WriteWholeFile((dir_ / "proflst.asc").string(), list), 0);
}

void PascalProgram::WriteRunOptions(const std::string& iniKeys) {
  ASSERT_EQ(WriteWholeFile((dir_ / "profile.ini").string(), "[PROFILER]\r\n" + iniKeys), 0);
}

RunResult PascalProgram::Run(int timeoutSeconds, const std::string& arguments) {
  const std::string command = "cd " + Quote(dir_.string()) + " && timeout " +
                              std::to_string(timeoutSeconds) + " ./" + name_ + " " + arguments +
                              " > run.out 2> run.err";
  const int status = std::system(command.c_str());
  RunResult result;
  // A run ended by a signal gives -1; when timeout stops the program, timeout's own exit status is
  // what is seen.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = Read("run.out");
  result.err = Read("run.err");
  return result;
}

std::string PascalProgram::Read(const std::string& fileName) const {
  std::string data;
  // A file that cannot be read yields an empty string; the error code is not looked at.
  ReadWholeFile((dir_ / fileName).string(), data);
  return data;
}

bool PascalProgram::Exists(const std::string& fileName) const { return fs::exists(dir_ / fileName); }

std::map<int, ResultLine> PascalProgram::Results(int run) const {
  std::map<int, ResultLine> lines;
  std::istringstream in(Read(name_ + ".txt"));
  std::string line;
  while (std::getline(in, line)) {
    // A CR left by CR LF line ends is dropped before splitting, so the last field is not spoiled.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ResultLine parsed{Split(line)};
    const std::string& runField = parsed.fields.at(0);
    // Lines of other runs are skipped; field 0 holds the run and field 15 the routine number, each
    // read after a leading plus, and a later line with the same number replaces an earlier one.
    if (std::stoi(runField.substr(runField[0] == '+' ? 1 : 0)) != run) continue;
    const std::string& number = parsed.fields.at(15);
    lines[std::stoi(number.substr(number[0] == '+' ? 1 : 0))] = parsed;
  }
  return lines;
}

}  // namespace kv
