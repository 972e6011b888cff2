// Post-mortem review: only the call stack of routine numbers per thread is
// kept; the first fatal error writes every thread's stack to the .pmr file
// once and stops the program.
#include "runtime/post_mortem.h"

#include <signal.h>

#include <atomic>
#include <exception>
#include <string>

#include "common/utf8_stream.h"
#include "common/whole_file.h"
#include "runtime/executable_path.h"
#include "runtime/exports.h"
#include "runtime/fatal_stop.h"
#include "runtime/runtime_state.h"
#include "runtime/thread_identity.h"
#include "runtime/timing_core.h"

namespace kv {
namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

std::string exceptionText;
std::atomic<bool> traceWritten{false};
std::terminate_handler previousTerminate = nullptr;
struct sigaction previousActions[sizeof kFatalSignals / sizeof kFatalSignals[0]];
bool handlerInstalled = false;

void RestorePreviousHandlers() {
  if (!handlerInstalled) return;
  handlerInstalled = false;
  std::set_terminate(previousTerminate);
  for (std::size_t i = 0; i < sizeof kFatalSignals / sizeof kFatalSignals[0]; ++i)
    ::sigaction(kFatalSignals[i], &previousActions[i], nullptr);
}

const std::string& NameOf(std::int32_t number) {
  static const std::string noName = "Procedure has no name";
  return number >= 0 && number < kRoutineCount && !gNames[number].empty() ? gNames[number] : noName;
}

std::string TraceText() {
  const std::uint32_t self = CurrentThreadId();
  bool otherThreads = false;
  for (int s = 1; s < kSlotCount; ++s) otherThreads = otherThreads || gSlots[s].ThreadId != 0;
  std::string out = "Post Mortem Review\r\n";
  bool anyStack = false;
  for (int s = 0; s < kSlotCount; ++s) {
    const ThreadSlot& slot = gSlots[s];
    if (slot.ThreadId == 0) continue;
    const std::int32_t depth = slot.Depth < kFramesPerSlot ? slot.Depth : kFramesPerSlot - 1;
    if (depth > 0 && otherThreads) {
      out += " Thread no = " + std::to_string(s);
      if (slot.ThreadId == self) out += ", This is the aborting thread";
      out += "\r\n";
    }
    out += "\r\n";
    if (depth <= 0) continue;
    anyStack = true;
    out += " Call stack :\r\n";
    for (std::int32_t k = 1; k <= depth; ++k) {
      const std::int32_t n = gFrames[s][k].Number;
      out += "   " + NameOf(n);
      const std::uint16_t level = n >= 0 && n < kRoutineCount ? gLevels[s][n] : 0;
      if (level >= 2) out += " (Called " + std::to_string(level) + " times)";
      out += "\r\n";
    }
    out += "\r\n Exception " + exceptionText + " in :\r\n";
    out += "   " + NameOf(gFrames[s][depth].Number) + "\r\n\r\n";
  }
  if (!anyStack) out += "No traced procedure active\r\n";
  out += "\r\n";
  return out;
}

enum class Context { Normal, SignalHandler };

void WriteTraceAndStop(Context context) {
  SetActivationWord(0);
  if (traceWritten.exchange(true)) return;
  RestorePreviousHandlers();
  TUTF8Stream pmr(ResultBaseName() + ".pmr", 1, true);
  if (pmr.IOResult != 0) return;
  pmr.Write(TraceText());
  if (pmr.Save() != 0) return;
  ClearAllDepths();
  std::string message = "Stopping because of EXCEPTION\n\r";
  if (!exceptionText.empty()) message += exceptionText + "\n\r";
  ShowRuntimeMessage(message + "See " + ResultBaseName() + ".pmr");
  if (context == Context::SignalHandler) StopProgramFromSignal();
  StopProgram();
}

void OnTerminate() {
  // The text of an uncaught C++ exception, when there is one.
  if (std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& e) {
      if (exceptionText.empty()) exceptionText = e.what();
    } catch (...) {
    }
  }
  WriteTraceAndStop(Context::Normal);
  std::abort();
}

void OnFatalSignal(int signal) {
  WriteTraceAndStop(Context::SignalHandler);
  // Nothing written: the restored handler takes the signal.
  ::raise(signal);
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(const char16_t* text) {
  std::string out;
  if (text == nullptr) return out;
  for (const char16_t* p = text; *p != 0; ++p) {
    const char16_t c = *p;
    if (c >= 0xD800 && c <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (p[1] - 0xDC00));
      ++p;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      AppendUtf8(out, 0xFFFD);
    } else {
      AppendUtf8(out, c);
    }
  }
  return out;
}

std::int32_t PostMortemSlot(std::uint32_t id) {
  for (std::int32_t s = 0; s < kSlotCount; ++s) {
    if (gSlots[s].ThreadId == id || gSlots[s].ThreadId == 0) {
      gSlots[s].ThreadId = id;
      if (s > gTiming.HighestSlot) gTiming.HighestSlot = s;
      return s;
    }
  }
  return -1;
}

}  // namespace

void CreatePostMortemFile() {
  const std::string path = ResultBaseName() + ".pmr";
  if (WriteWholeFile(path, "\xEF\xBB\xBF") != 0) StopWithMessage("ERROR at file access " + path);
}

void InstallPostMortemHandler() {
  exceptionText.clear();
  traceWritten = false;
  previousTerminate = std::set_terminate(OnTerminate);
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < sizeof kFatalSignals / sizeof kFatalSignals[0]; ++i)
    ::sigaction(kFatalSignals[i], &action, &previousActions[i]);
  handlerInstalled = true;
}

}  // namespace kv

using namespace kv;

extern "C" {

void PomoEnter(std::uint32_t number) {
  if (!gOptions.PostMortem) return;
  const std::int32_t n = static_cast<std::int32_t>(number & 0xFFFF);
  if (n >= kRoutineCount) return;
  const ModeLock lock;
  std::int32_t s = 0;
  if (gOptions.Threads) {
    s = PostMortemSlot(CurrentThreadId());
    if (s < 0) {
      gLock.Unlock();
      StopWithMessage("Too many threads (Max. is 32)");
    }
  }
  ThreadSlot& slot = gSlots[s];
  std::int32_t d = slot.Depth;
  // Direct recursion shares its frame.
  if (gFrames[s][d].Number != n) d += 1;
  gLevels[s][n] += 1;
  if (d > kMaxDepth) {
    if (gOptions.Threads) gLock.Unlock();
    StopWithMessage("Stack overflow (Max. stackdepth is 16000)");
  }
  slot.Depth = d;
  gFrames[s][d].Number = n;
  if (d > slot.HighWater) slot.HighWater = d;
}

void PomoExit(std::uint32_t number) {
  if (!gOptions.PostMortem) return;
  const std::int32_t n = static_cast<std::int32_t>(number & 0xFFFF);
  if (n >= kRoutineCount) return;
  std::int32_t s = 0;
  if (gOptions.Threads) {
    const std::uint32_t id = CurrentThreadId();
    s = -1;
    for (std::int32_t i = 0; i < kSlotCount && gSlots[i].ThreadId != 0; ++i) {
      if (gSlots[i].ThreadId == id) {
        s = i;
        break;
      }
    }
    if (s < 0) return;
  }
  ThreadSlot& slot = gSlots[s];
  if (slot.Depth == 0) return;
  std::uint16_t& level = gLevels[s][n];
  const std::uint16_t before = level;
  level = before > 0 ? before - 1 : 0;
  if (before <= 1) {
    // An exit that does not fit the stack leaves it unusable: empty it.
    if (gFrames[s][slot.Depth].Number == n)
      slot.Depth -= 1;
    else
      slot.Depth = 0;
  }
}

void PomoExceStr(const char16_t* text) {
  exceptionText = Utf16ToUtf8(text);
  WriteTraceAndStop(Context::Normal);
}

}  // extern "C"
