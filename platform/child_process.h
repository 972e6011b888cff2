#pragma once
// Starting other programs (the compiler, the profiled program) without a
// shell: the arguments reach them as given, whatever characters they hold.
#include <optional>
#include <string>
#include <vector>

namespace kv {

// Runs `argv` (argv[0] searched in PATH) with stdin closed and stderr
// discarded; its standard output when it ended with exit code 0. With
// `timeoutMs` >= 0 a program still running after that long is killed and
// gives nothing: a hanging tool must not hang its caller.
std::optional<std::string> CaptureOutput(const std::vector<std::string>& argv, int timeoutMs = -1);

// The executable file `program` names: searched in PATH, or the path given
// when it holds a "/"; empty when there is none.
std::string FindProgram(const std::string& program);

// Whether `program` is an executable file in PATH (or the path given).
bool FindInPath(const std::string& program);

// Starts `argv` (argv[0] searched in PATH) as a program of its own that
// outlives us and is never waited for (an editor), stdin from /dev/null.
// Returns 0, or the errno value of the failed start (ENOENT: no such program).
int StartDetached(const std::vector<std::string>& argv);

// A started program sharing our terminal.
class ChildProcess {
 public:
  // Starts `argv` in `workingDir` (empty: ours), its standard output and
  // error going to `outputFd` when that is not negative. False when it could
  // not be started.
  bool Start(const std::vector<std::string>& argv, const std::string& workingDir = "", int outputFd = -1);
  // The process id while it runs, else -1.
  int Pid() const { return pid_; }
  // Sends a signal to the program; nothing once it has ended.
  void Signal(int signal) const;
  // Waits for the end: the exit code, or 128 + the signal that ended it (as
  // a shell reports it). -1 when it was never started.
  int Wait();
  bool Started() const { return pid_ > 0; }

 private:
  int pid_ = -1;
};

}  // namespace kv
