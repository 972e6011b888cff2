// Post-mortem review: only the call stack of routine numbers per thread is
// kept; the first fatal error writes every thread's stack to the .pmr file
// once and stops the program. With the option "only exceptions that are not
// handled", an exception's stack is kept from its raise and written only when
// it leaves the thread's outermost traced routine (or reaches the last-chance
// handler); one that the program catches on its way leaves no trace.
#include "runtime/post_mortem.h"

#include <signal.h>

#include <atomic>
#include <exception>
#include <string>

#include "common/utf8_encode.h"
#include "common/utf8_stream.h"
#include "common/whole_file.h"
#include "runtime/decimal_text.h"
#include "runtime/executable_path.h"
#include "runtime/export_guard.h"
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

// The stack of a thread at the raise of the exception that is on its way out
// (unhandled-only mode). Its frames keep the recursion counter they had then.
struct KeptFrame {
  std::int32_t Number;
  std::uint16_t Level;
};

struct KeptException {
  const void* Object = nullptr;
  bool Held = false;
  std::int32_t Depth = 0;  // frames 1 to Depth of the raise
  // Where the exception was last seen: the depth and the top routine's
  // recursion counter; an exception on its way out only gets shallower.
  std::int32_t SeenDepth = 0;
  std::uint16_t SeenLevel = 0;
  std::string Text;
};

KeptException kept[kSlotCount];
KeptFrame keptFrames[kSlotCount][kFramesPerSlot];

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

// The frames the trace shows for a slot: its live stack, or for the thread
// whose kept exception is written, the stack at the raise.
struct TraceStack {
  std::int32_t Depth;
  const KeptFrame* Kept;  // nullptr: the live stack

  std::int32_t NumberAt(int slot, std::int32_t k) const {
    return Kept != nullptr ? Kept[k].Number : gFrames[slot][k].Number;
  }
  std::uint16_t LevelAt(int slot, std::int32_t k) const {
    if (Kept != nullptr) return Kept[k].Level;
    const std::int32_t n = gFrames[slot][k].Number;
    return n >= 0 && n < kRoutineCount ? gLevels[slot][n] : 0;
  }
};

TraceStack StackOf(int slot, int keptSlot) {
  if (slot == keptSlot) return TraceStack{kept[slot].Depth, keptFrames[slot]};
  const std::int32_t depth = gSlots[slot].Depth < kFramesPerSlot ? gSlots[slot].Depth : kFramesPerSlot - 1;
  return TraceStack{depth, nullptr};
}

std::string TraceText(int keptSlot) {
  const std::uint32_t self = CurrentThreadId();
  bool otherThreads = false;
  for (int s = 1; s < kSlotCount; ++s) otherThreads = otherThreads || gSlots[s].ThreadId != 0;
  std::string out = "Post Mortem Review\r\n";
  bool anyStack = false;
  for (int s = 0; s < kSlotCount; ++s) {
    const ThreadSlot& slot = gSlots[s];
    if (slot.ThreadId == 0) continue;
    const TraceStack stack = StackOf(s, keptSlot);
    const std::int32_t depth = stack.Depth;
    if (depth > 0 && otherThreads) {
      out += " Thread no = " + DecimalText(s);
      if (slot.ThreadId == self) out += ", This is the aborting thread";
      out += "\r\n";
    }
    out += "\r\n";
    if (depth <= 0) continue;
    anyStack = true;
    out += " Call stack :\r\n";
    for (std::int32_t k = 1; k <= depth; ++k) {
      out += "   " + NameOf(stack.NumberAt(s, k));
      const std::uint16_t level = stack.LevelAt(s, k);
      if (level >= 2) out += " (Called " + DecimalText(level) + " times)";
      out += "\r\n";
    }
    out += "\r\n Exception " + exceptionText + " in :\r\n";
    out += "   " + NameOf(stack.NumberAt(s, depth)) + "\r\n\r\n";
  }
  if (!anyStack) out += "No traced procedure active\r\n";
  out += "\r\n";
  return out;
}

enum class Context { Normal, SignalHandler };

// The slot of the calling thread, or -1; takes no lock and claims nothing.
std::int32_t OwnPostMortemSlot() {
  if (!gOptions.Threads) return 0;
  const std::uint32_t id = CurrentThreadId();
  for (std::int32_t i = 0; i < kSlotCount && gSlots[i].ThreadId != 0; ++i)
    if (gSlots[i].ThreadId == id) return i;
  return -1;
}

// Whether the thread's stack is still where its kept exception was last
// seen or further out on the same frames: the exception may be the one
// that reaches the last-chance handler. A program that caught it has gone on
// into other routines since.
bool KeptExceptionOnItsWay(std::int32_t s) {
  const KeptException& k = kept[s];
  const std::int32_t depth = gSlots[s].Depth;
  if (!k.Held || depth > k.SeenDepth) return false;
  for (std::int32_t i = 1; i <= depth; ++i)
    if (keptFrames[s][i].Number != gFrames[s][i].Number) return false;
  return true;
}

// The calling thread's slot when its kept exception is on its way out, else -1.
int KeptSlotOfThisThread() {
  const std::int32_t s = OwnPostMortemSlot();
  return s >= 0 && KeptExceptionOnItsWay(s) ? s : -1;
}

void WriteTraceAndStop(Context context, int keptSlot) {
  SetActivationWord(0);
  if (traceWritten.exchange(true)) return;
  RestorePreviousHandlers();
  if (keptSlot >= 0) exceptionText = kept[keptSlot].Text;
  TUTF8Stream pmr(ResultBaseName() + ".pmr", 1, true);
  if (pmr.IOResult != 0) return;
  pmr.Write(TraceText(keptSlot));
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
  WriteTraceAndStop(Context::Normal, KeptSlotOfThisThread());
  std::abort();
}

void OnFatalSignal(int signal) {
  WriteTraceAndStop(Context::SignalHandler, KeptSlotOfThisThread());
  // Nothing written: the restored handler takes the signal.
  ::raise(signal);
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

// Keeps the stack of a newly raised exception, or follows one on its way
// out; true when it now leaves the thread's outermost traced routine. An
// exception is the same one on its way out when it is the same object, seen
// further out, on a stack that is still the kept one's lower part (an object
// of a caught exception may come back at the same address).
bool FollowException(std::int32_t s, const void* object, std::string_view className, std::string_view text) {
  KeptException& k = kept[s];
  KeptFrame* frames = keptFrames[s];
  const std::int32_t depth = gSlots[s].Depth < kMaxDepth ? gSlots[s].Depth : kMaxDepth;
  const std::int32_t top = gFrames[s][depth].Number;
  const std::uint16_t level = depth > 0 && top >= 0 && top < kRoutineCount ? gLevels[s][top] : 0;
  bool same = k.Held && k.Object == object &&
              (depth < k.SeenDepth || (depth == k.SeenDepth && level < k.SeenLevel));
  for (std::int32_t i = 1; same && i <= depth; ++i) same = frames[i].Number == gFrames[s][i].Number;
  if (!same) {
    k.Object = object;
    k.Held = true;
    k.Depth = depth;
    for (std::int32_t i = 1; i <= depth; ++i) {
      const std::int32_t n = gFrames[s][i].Number;
      frames[i] = KeptFrame{n, n >= 0 && n < kRoutineCount ? gLevels[s][n] : std::uint16_t{0}};
    }
    k.Text.assign(className);
    if (!className.empty()) k.Text += ": ";
    k.Text += text;
  }
  k.SeenDepth = depth;
  k.SeenLevel = level;
  return depth <= 1 && level <= 1;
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
  for (KeptException& k : kept) k = KeptException{};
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
    // Every slot taken: this thread runs untraced.
    if (s < 0) return;
  }
  ThreadSlot& slot = gSlots[s];
  std::int32_t d = slot.Depth;
  // Direct recursion shares its frame.
  if (gFrames[s][d].Number != n) d += 1;
  // No frame left: the call runs untraced, the trace shows the frames below.
  if (d > kMaxDepth || slot.Overflow > 0) {
    slot.Overflow += 1;
    return;
  }
  gLevels[s][n] += 1;
  CallFrame& frame = gFrames[s][d];
  // A frame's Level counts the activations sharing it (direct recursion), so
  // that an exit pops exactly the frame its entry pushed, also when the same
  // routine is open further down (indirect recursion).
  frame.Level = d == slot.Depth ? static_cast<std::uint16_t>(frame.Level + 1) : 1;
  slot.Depth = d;
  frame.Number = n;
  if (d > slot.HighWater) slot.HighWater = d;
}

void PomoExit(std::uint32_t number) {
  if (!gOptions.PostMortem) return;
  const std::int32_t n = static_cast<std::int32_t>(number & 0xFFFF);
  if (n >= kRoutineCount) return;
  const std::int32_t s = OwnPostMortemSlot();
  if (s < 0) return;
  ThreadSlot& slot = gSlots[s];
  if (slot.Overflow > 0) {
    slot.Overflow -= 1;
    return;
  }
  if (slot.Depth == 0) return;
  std::uint16_t& level = gLevels[s][n];
  if (level > 0) level -= 1;
  CallFrame& top = gFrames[s][slot.Depth];
  if (top.Number != n) {
    // An exit that does not fit the stack leaves it unusable: empty it.
    slot.Depth = 0;
  } else if (top.Level <= 1) {
    slot.Depth -= 1;
  } else {
    top.Level -= 1;
  }
}

void PomoExceStr(const char16_t* text) {
  GuardedExport([&] {
    exceptionText = Utf16ToUtf8(text);
    WriteTraceAndStop(Context::Normal, -1);
  });
}

void PomoExceRaised(const void* object, const char16_t* className, const char16_t* text) {
  // Unmeasured, nothing was traced: the exception goes on as without the probe.
  if (RunsUnmeasured()) return;
  GuardedExport([&] {
    if (!gOptions.UnhandledOnly) {
      exceptionText = Utf16ToUtf8(text);
      WriteTraceAndStop(Context::Normal, -1);
      return;
    }
    const std::int32_t s = OwnPostMortemSlot();
    if (s < 0) return;
    if (FollowException(s, object, Utf16ToUtf8(className), Utf16ToUtf8(text)))
      WriteTraceAndStop(Context::Normal, s);
  });
}

}  // extern "C"
