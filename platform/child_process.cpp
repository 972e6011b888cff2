/*
 * Starts external programs on POSIX in three ways. CaptureOutput returns a program's standard
 * output only if it exits with 0 within the time limit. StartDetached launches one through a
 * double fork so it outlives us and is never our child. ChildProcess starts one in a given
 * directory with its output sent to a descriptor, then signals and reaps it. WaitFor retries
 * waitpid across interrupts and reports a death by signal as 128 plus the signal number.
 */
#include "platform/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/monotonic_clock.h"

extern char** environ;

namespace kv {
namespace {

// The pointers point into argv's strings, so argv must outlive the result; the trailing null ends
// the list as exec requires.
std::vector<char*> ArgvOf(const std::vector<std::string>& argv) {
  std::vector<char*> result;
  for (const std::string& a : argv) result.push_back(const_cast<char*>(a.c_str()));
  result.push_back(nullptr);
  return result;
}

// In a forked child before exec: default dispositions for the program,
// whatever we chose for ourselves.
void RestoreDefaultSignals() {
  ::signal(SIGINT, SIG_DFL);
  ::signal(SIGTERM, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

int WaitFor(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

std::optional<std::string> CaptureOutput(const std::vector<std::string>& argv, int timeoutMs) {
  if (argv.empty()) return std::nullopt;
  int pipeFds[2];
  // O_CLOEXEC keeps the pipe out of other children; the dup2 onto descriptor 1 gives the program a
  // copy without the flag.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  ::posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  ::posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args = ArgvOf(argv);
  pid_t pid = -1;
  const int rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  std::string output;
  bool late = false;
  if (rc == 0) {
    const std::int64_t deadline = MonotonicMs() + timeoutMs;
    char buffer[4096];
    for (;;) {
      // A negative timeout waits without limit.
      if (timeoutMs >= 0) {
        const std::int64_t left = deadline - MonotonicMs();
        pollfd ready{pipeFds[0], POLLIN, 0};
        // Past the deadline poll is not called, and n of 0 marks the run late.
        const int n = left > 0 ? ::poll(&ready, 1, int(left)) : 0;
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
          late = n == 0;
          break;
        }
      }
      const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
      if (n > 0) {
        output.append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        break;
      }
    }
  }
  ::close(pipeFds[0]);
  // Killed before the wait, so WaitFor cannot hang on a late child.
  if (late) ::kill(pid, SIGKILL);
  // Any failure, nonzero exit or timeout discards the output read so far.
  if (rc != 0 || WaitFor(pid) != 0 || late) return std::nullopt;
  return output;
}

std::string FindProgram(const std::string& program) {
  if (program.empty()) return {};
  // A name holding a slash is checked as a path, not searched.
  if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0 ? program : std::string();
  const char* path = std::getenv("PATH");
  std::string list = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t begin = 0;
  while (begin <= list.size()) {
    std::size_t end = list.find(':', begin);
    if (end == std::string::npos) end = list.size();
    std::string dir = list.substr(begin, end - begin);
    // An empty entry means the current directory; e.g. "/bin::/usr/bin" tries ./program second,
    // and a trailing colon tries it last.
    if (dir.empty()) dir = ".";
    const std::string candidate = dir + "/" + program;
    struct stat info {};
    // Requiring a regular file skips directories, which also pass the execute check.
    if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
      return candidate;
    begin = end + 1;
  }
  return {};
}

bool FindInPath(const std::string& program) { return !FindProgram(program).empty(); }

int StartDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return EINVAL;
  std::vector<char*> args = ArgvOf(argv);
  // The program's exec failure comes back through this pipe; a successful
  // exec closes it.
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return errno;
  // Two forks: the program's parent ends at once, so it never becomes our
  // zombie. Only async-signal-safe calls after the fork.
  const pid_t pid = ::fork();
  if (pid < 0) {
    const int err = errno;
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    return err;
  }
  if (pid == 0) {
    ::setsid();
    const pid_t program = ::fork();
    // The middle process exits at once, so the WaitFor below returns promptly and the program is
    // reparented.
    if (program > 0) ::_exit(0);
    if (program == 0) {
      RestoreDefaultSignals();
      const int devNull = ::open("/dev/null", O_RDONLY);
      if (devNull >= 0) ::dup2(devNull, 0);
      ::execvp(args[0], args.data());
    }
    // Reached only when the second fork or the exec failed.
    const int err = errno;
    [[maybe_unused]] ssize_t written = ::write(pipeFds[1], &err, sizeof err);
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  // Reaps the middle process; its status is not used.
  WaitFor(pid);
  int err = 0;
  ssize_t n;
  do {
    n = ::read(pipeFds[0], &err, sizeof err);
  } while (n < 0 && errno == EINTR);
  ::close(pipeFds[0]);
  // A full int means fork or exec failed with that errno; end of file means the exec closed the
  // pipe, giving 0.
  return n == static_cast<ssize_t>(sizeof err) ? err : 0;
}

bool ChildProcess::Start(const std::vector<std::string>& argv, const std::string& workingDir, int outputFd) {
  // One child at a time: a started one must be waited for first.
  if (argv.empty() || pid_ > 0) return false;
  std::vector<char*> args = ArgvOf(argv);
  // A fork of our own: the child changes its directory before it starts the program.
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    RestoreDefaultSignals();
    // Both stdout and stderr go to outputFd; exit code 127 is then indistinguishable from a failed
    // exec.
    if (outputFd >= 0 && (::dup2(outputFd, 1) < 0 || ::dup2(outputFd, 2) < 0)) ::_exit(127);
    if (!workingDir.empty() && ::chdir(workingDir.c_str()) != 0) ::_exit(127);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  pid_ = pid;
  return true;
}

void ChildProcess::Signal(int signal) const {
  if (pid_ > 0) ::kill(pid_, signal);
}

int ChildProcess::Wait() {
  if (pid_ <= 0) return -1;
  const int code = WaitFor(pid_);
  // Reset so Signal cannot reach a reused pid and Start may run again.
  pid_ = -1;
  return code;
}

}  // namespace kv
