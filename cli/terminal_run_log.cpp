#include "cli/terminal_run_log.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>
#include <ostream>

namespace kv::cli {
namespace {

volatile std::sig_atomic_t interrupted = 0;

void NoteInterrupt(int) { interrupted = 1; }

constexpr std::string_view kClearLine = "\r\x1b[K";

// File names come from the user's disk: a control character in one must not
// move the cursor or reach the terminal as an escape sequence.
std::string Printable(std::string_view line) {
  std::string out(line);
  for (char& c : out)
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) c = '?';
  return out;
}

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The line's end within `columns` characters ("..." + tail), so that it never
// wraps and "\r" can overwrite it; the end of a path says most.
std::string FitToColumns(const std::string& line, int columns) {
  std::size_t characters = 0;
  for (char c : line)
    if (!IsContinuationByte(c)) ++characters;
  const std::size_t room = columns > 4 ? static_cast<std::size_t>(columns) : 4;
  if (characters <= room) return line;
  std::size_t skip = characters - (room - 3);
  std::size_t pos = 0;
  for (; pos < line.size(); ++pos) {
    if (!IsContinuationByte(line[pos])) {
      if (skip == 0) break;
      --skip;
    }
  }
  return "..." + line.substr(pos);
}

}  // namespace

TerminalRunLog::TerminalRunLog(std::ostream& out, bool terminal, int width)
    : out_(out), terminal_(terminal), width_(width) {}

TerminalRunLog::~TerminalRunLog() { Settle(); }

void TerminalRunLog::Settle() {
  if (!holding_) return;
  if (terminal_) out_ << kClearLine;
  else out_ << held_ << '\n';
  holding_ = false;
  held_.clear();
  out_.flush();
}

void TerminalRunLog::Append(std::string_view line, bool isFileName) {
  Settle();
  held_ = Printable(line);
  if (isFileName) {
    holding_ = true;
    // One column stays free: a cursor in the last column would wrap on some terminals.
    if (terminal_) out_ << '\r' << FitToColumns(held_, width_ - 1) << "\x1b[K" << std::flush;
    return;
  }
  out_ << held_ << '\n' << std::flush;
  held_.clear();
}

void TerminalRunLog::RemoveLast() {
  // Only a file name can still be taken back; other lines have gone out.
  if (!holding_) return;
  if (terminal_) out_ << kClearLine << std::flush;
  holding_ = false;
  held_.clear();
}

void TerminalRunLog::RunFinished() { Settle(); }

bool TerminalRunLog::AbortRequested() const {
  return RunLog::AbortRequested() || interrupted != 0 || !out_.good();
}

void TerminalRunLog::StopOnInterrupt() {
  interrupted = 0;
  struct sigaction action {};
  action.sa_handler = NoteInterrupt;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
  // A reader that went away (korvantis-cli profile | head) makes the next
  // write fail instead of killing the program inside a file; the failed
  // output then stops the run.
  action.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &action, nullptr);
}

bool StdoutIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

int StdoutWidth() {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

}  // namespace kv::cli
