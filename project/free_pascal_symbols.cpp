/*
 * Builds the list of symbols that Free Pascal predefines, from what the installed compiler
 * reports. AskFreePascal asks the compiler up to three questions, each under a time limit, and
 * keeps the first word of each answer. When an answer is missing it falls back to the processor
 * and system this program was built for. FreePascalBaseSymbols turns that target, plus a mode
 * taken from CanonicalCompilerMode, into one blank-separated string. IdentifyCompiler records the
 * found binary's device, inode and modification time, so a caller can tell whether an earlier
 * answer still applies.
 */
#include "project/free_pascal_symbols.h"

#include <sys/stat.h>

#include <charconv>
#include <optional>
#include <vector>

#include "common/ascii_text.h"
#include "platform/child_process.h"

namespace kv {
namespace {

// A missing answer and an all-blank answer both give empty, which callers read as no answer;
// "3.2.2\n" gives "3.2.2".
std::string FirstWord(const std::optional<std::string>& output) {
  if (!output) return {};
  std::string_view text = TrimBlanks(*output);
  std::size_t end = 0;
  while (end < text.size() && !IsBlankChar(text[end])) ++end;
  return std::string(text.substr(0, end));
}

// Reads at most three dot-separated numbers: "3.2.2" gives {3,2,2}, "3.3.1-rc" gives {3,3,1},
// "3.2rc1" gives {3,2}, and text that does not start with a digit gives an empty vector.
std::vector<int> VersionNumbers(std::string_view version) {
  std::vector<int> numbers;
  const char* p = version.data();
  const char* end = version.data() + version.size();
  while (p < end && numbers.size() < 3) {
    int n = 0;
    auto [next, ec] = std::from_chars(p, end, n);
    if (ec != std::errc()) break;
    numbers.push_back(n);
    p = next;
    // Only a dot lets parsing go on; any other character after a number ends the list.
    if (p < end && *p == '.') ++p;
    else break;
  }
  return numbers;
}

// Each result ends with a blank so the pieces can be joined directly. An unknown processor still
// gives its upper-cased CPU symbol ("riscv64" gives "CPURISCV64 ") but no word-size or byte-order
// symbols.
std::string CpuSymbols(std::string_view cpu) {
  if (cpu == "x86_64") return "CPUX86_64 CPUAMD64 CPUX64 CPU64 ENDIAN_LITTLE FPC_LITTLE_ENDIAN ";
  if (cpu == "i386") return "CPUI386 CPU386 CPUX86 CPU32 ENDIAN_LITTLE FPC_LITTLE_ENDIAN ";
  if (cpu == "aarch64") return "CPUAARCH64 CPU64 ENDIAN_LITTLE FPC_LITTLE_ENDIAN ";
  if (cpu == "arm") return "CPUARM CPU32 ENDIAN_LITTLE FPC_LITTLE_ENDIAN ";
  if (cpu == "powerpc64") return "CPUPOWERPC64 CPUPOWERPC CPU64 ENDIAN_BIG FPC_BIG_ENDIAN ";
  if (cpu.empty()) return {};
  return "CPU" + ToUpperAscii(cpu) + " ";
}

// An unknown system gives just its upper-cased name, so "openbsd" gives "OPENBSD ".
std::string OsSymbols(std::string_view os) {
  if (os == "linux") return "LINUX UNIX ";
  if (os == "freebsd") return "FREEBSD BSD UNIX ";
  if (os == "darwin") return "DARWIN BSD UNIX ";
  if (os == "win64") return "WIN64 WINDOWS MSWINDOWS ";
  if (os == "win32") return "WIN32 WINDOWS MSWINDOWS ";
  if (os.empty()) return {};
  return ToUpperAscii(os) + " ";
}

}  // namespace

FreePascalTarget AskFreePascal(const std::string& compiler) {
  FreePascalTarget target;
  // Processor and system are asked only after a version came back, so a missing or hanging
  // compiler costs at most one wait of kCompilerAnswerMs.
  target.version = FirstWord(CaptureOutput({compiler, "-iV"}, kCompilerAnswerMs));
  if (!target.version.empty()) {
    target.cpu = FirstWord(CaptureOutput({compiler, "-iTP"}, kCompilerAnswerMs));
    target.os = FirstWord(CaptureOutput({compiler, "-iTO"}, kCompilerAnswerMs));
  }
  // Each field is filled in on its own. A compiler that gave its version but no processor still
  // gets this build's processor; on a build for an unlisted processor the field stays empty.
  const FreePascalTarget own = UnansweredFreePascalTarget();
  if (target.cpu.empty()) target.cpu = own.cpu;
  if (target.os.empty()) target.os = own.os;
  return target;
}

FreePascalTarget UnansweredFreePascalTarget() {
  FreePascalTarget target;
#if defined(__x86_64__)
  target.cpu = "x86_64";
#elif defined(__aarch64__)
  target.cpu = "aarch64";
#endif
#if defined(__linux__)
  target.os = "linux";
#endif
  return target;
}

CompilerIdentity IdentifyCompiler(const std::string& compiler) {
  CompilerIdentity identity;
  identity.path = FindProgram(compiler);
  struct stat info {};
  // If the name is not found or stat fails, the numbers stay zero, so two such identities with the
  // same path compare equal.
  if (!identity.path.empty() && ::stat(identity.path.c_str(), &info) == 0) {
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    // Seconds and nanoseconds are joined into one count: 1 s and 5 ns give 1000000005.
    identity.modifiedNs = (long long)info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec;
  }
  return identity;
}

std::string CanonicalCompilerMode(std::string_view mode) {
  // Only ASCII case is folded, so "ObjFPC" gives "objfpc"; an empty or unlisted name gives empty.
  std::string lower(TrimBlanks(mode));
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  for (std::string_view known : {"delphi", "objfpc", "fpc", "tp", "macpas", "iso", "extendedpascal", "delphiunicode"})
    if (lower == known) return lower;
  return {};
}

std::string FreePascalBaseSymbols(const FreePascalTarget& target, std::string_view mode) {
  std::string symbols = "FPC ";
  const std::vector<int> v = VersionNumbers(target.version);
  if (!v.empty()) {
    std::string ver = "VER" + std::to_string(v[0]);
    symbols += ver + " ";
    for (std::size_t i = 1; i < v.size(); ++i) {
      ver += "_" + std::to_string(v[i]);
      symbols += ver + " ";
    }
    // Missing parts count as zero: "3.2" gives FPC_FULLVERSION=30200 and only VER3 VER3_2, while
    // "3.2.2" gives 30202.
    const int release = v.size() > 1 ? v[1] : 0;
    const int patch = v.size() > 2 ? v[2] : 0;
    symbols += "FPC_FULLVERSION=" + std::to_string(v[0] * 10000 + release * 100 + patch) + " ";
    symbols += "FPC_VERSION=" + std::to_string(v[0]) + " FPC_RELEASE=" + std::to_string(release) +
               " FPC_PATCH=" + std::to_string(patch) + " ";
  }
  symbols += CpuSymbols(target.cpu);
  symbols += OsSymbols(target.os);
  // The modes "fpc" and "extendedpascal", and an empty mode, add no mode symbol.
  if (mode == "delphi" || mode == "delphiunicode") symbols += "FPC_DELPHI ";
  else if (mode == "objfpc") symbols += "FPC_OBJFPC ";
  else if (mode == "tp") symbols += "FPC_TP ";
  else if (mode == "macpas") symbols += "FPC_MACPAS ";
  else if (mode == "iso") symbols += "FPC_ISO ";
  return symbols;
}

}  // namespace kv
