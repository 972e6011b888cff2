/*
 * Drives a Pascal benchmark program through a per-variant directory under KV_BENCH_WORK_DIR. The
 * constructor empties and recreates that directory, Build copies the .dpr there and compiles it
 * with fpc, and InstallRuntime adds the three runtime libraries and the control files. Run then
 * starts the program with its output sent to files, and ReadFile returns any file from the
 * directory. Build must come before Run, since Run starts the binary that Build produced.
 */
#include "bench/pascal_runner.h"

#include <cstdlib>
#include <filesystem>

#include "common/whole_file.h"

namespace fs = std::filesystem;

namespace kv {
namespace {
std::string Quote(const std::string& s) { return "'" + s + "'"; }
}  // namespace

bool ToolAvailable(const std::string& tool) {
  // True when the shell's command -v finds the tool, judged by a zero exit status.
  return std::system(("command -v " + tool + " > /dev/null 2>&1").c_str()) == 0;
}

PascalRunner::PascalRunner(const std::string& program, const std::string& variant)
    : program_(program), dir_(std::string(KV_BENCH_WORK_DIR) + "/" + program + "-" + variant) {
  // Emptying the directory first means no build products or result files from an earlier run are
  // reused.
  fs::remove_all(dir_);
  fs::create_directories(fs::path(dir_) / "units");
}

bool PascalRunner::Build(const std::string& flags) {
  fs::copy_file(std::string(KV_BENCH_PASCAL_DIR) + "/" + program_ + ".dpr",
                fs::path(dir_) / (program_ + ".dpr"), fs::copy_options::overwrite_existing);
  const std::string command = "cd " + Quote(dir_) + " && fpc -Mdelphi " + flags + " -Fu" +
                              Quote(KV_PASCAL_DIR) + " -FUunits -o" + program_ + " " + program_ +
                              ".dpr > fpc.log 2>&1";
  return std::system(command.c_str()) == 0;
}

void PascalRunner::InstallRuntime(const std::string& iniKeys, const std::string& procedureList) {
  for (const char* lib : {KV_QUELMAR_PATH, KV_DORVANIC_PATH, KV_FLOOR_PATH})
    fs::copy_file(lib, fs::path(dir_) / fs::path(lib).filename(), fs::copy_options::overwrite_existing);
  // The iniKeys are appended under a [PROFILER] section header, so they should already be
  // CRLF-terminated key lines.
  WriteWholeFile(dir_ + "/profile.ini", "[PROFILER]\r\n" + iniKeys);
  WriteWholeFile(dir_ + "/proflst.asc", procedureList);
}

std::string PascalRunner::Run(const std::string& args, const std::string& prefix) const {
  const std::string command = "cd " + Quote(dir_) + " && " + prefix + " ./" + program_ + " " + args +
                              " > run.out 2> run.err";
  if (std::system(command.c_str()) != 0) return std::string();
  return ReadFile("run.out");
}

std::string PascalRunner::ReadFile(const std::string& name) const {
  std::string data;
  ReadWholeFile(dir_ + "/" + name, data);
  return data;
}

}  // namespace kv
