#pragma once
// The symbols Free Pascal defines by itself, as the conditional evaluator
// needs them for a Free Pascal project: taken from the installed compiler
// (its version, target processor and system), not Delphi's VERxxx/MSWINDOWS.
#include <string>
#include <string_view>

namespace kv {

struct FreePascalTarget {
  std::string version;  // "3.2.2"; empty when no compiler answered
  std::string cpu;      // "x86_64"
  std::string os;       // "linux"
};

// How long one question to the compiler may take: a hanging fpc must not
// hang the reading of a project.
inline constexpr int kCompilerAnswerMs = 5000;

// Asks `compiler` (-iV, -iTP, -iTO); without an answer the version stays
// empty and processor and system are those this program was built for.
FreePascalTarget AskFreePascal(const std::string& compiler = "fpc");

// What is known before the compiler answers (or when it does not): no
// version, the processor and system this program was built for.
FreePascalTarget UnansweredFreePascalTarget();

// Which compiler binary a name finds in PATH, told apart by its file: an
// answer stays good while the identity is the same. An empty path: none found.
struct CompilerIdentity {
  std::string path;
  unsigned long long device = 0;
  unsigned long long inode = 0;
  long long modifiedNs = 0;
  bool operator==(const CompilerIdentity&) const = default;
};
CompilerIdentity IdentifyCompiler(const std::string& compiler = "fpc");

// The compiler modes a project may choose; the text as fpc's -M takes it
// (lower case), empty for an unknown name.
std::string CanonicalCompilerMode(std::string_view mode);

// Blank-separated symbols, ending with a blank like the Delphi base symbols:
// FPC, VER3 VER3_2 VER3_2_2, FPC_FULLVERSION=30202 (a number for $IF),
// FPC_VERSION/FPC_RELEASE/FPC_PATCH, the processor's (CPUX86_64 CPU64 ...),
// the system's (LINUX UNIX ...), the byte order's and the mode's (FPC_OBJFPC,
// FPC_DELPHI, FPC_TP; `mode` as CanonicalCompilerMode gives it).
std::string FreePascalBaseSymbols(const FreePascalTarget& target, std::string_view mode);

}  // namespace kv
