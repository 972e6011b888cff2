#pragma once
// What an instrumenting run is told (the user's options and the project's
// conditions) and what it carries from file to file.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "instrumenter/probe_texts.h"
#include "instrumenter/procedure_list.h"
#include "project/compiler_switch_table.h"

namespace kv {

class TUTF8Stream;

// The assembler probes are 32-bit x86 code: x86-64 has no pushad/popad, and
// an asm body there may use the red zone or have no stack frame, so no probe
// can be put into it safely. The option is refused unless the target is 32-bit.
inline constexpr std::string_view kAssemblerNeeds32BitTarget =
    "--assembler writes 32-bit x86 probes (pushad/popad), which do not assemble for a 64-bit "
    "target such as this machine's; give --platform Win32 for a 32-bit target, or leave "
    "--assembler out (asm bodies are then copied unchanged)";

struct InstrumentOptions {
  bool localProcedures = false;             // "Local procedures"
  bool assembler = false;                   // "Assembler"
  bool initializationFinalization = false;  // "Initialization and Finalization"
  bool permitOptimisation = false;          // "Permit optim."
  bool keepFileDates = false;               // "Do not change file dates and"
  bool processWriteProtected = false;       // "Process write protected files"
  // Post-mortem probes instead of profiling probes.
  bool postMortem = false;
  // Post mortem only: every probe also writes a trace line to the console.
  bool traceLines = false;
  ClassLibrary classLibrary = ClassLibrary::Vcl;
  // Version code of the selected development environment; above 7 the
  // inserted header switches inlining off.
  int ideVersionCode = 0;
  std::string defines;
  SwitchStates switches = UnknownSwitchStates();
  // Searched for include files after the including file's own directory.
  std::vector<std::string> includeDirs;
};

// Numbers 1 to 65499 name instrumented routines.
inline constexpr int kMaxRoutineNumber = 65499;

struct InstrumentRun {
  std::uint16_t stamp = 0;
  int routineCounter = 2;
  bool countingDown = false;
  int instrumentedCount = 0;
  // Set until an Application.Run call is wrapped.
  bool consoleFlag = true;
  bool threadsUsed = false;
  // Activation marks of the procedure list an earlier run wrote.
  PreviousMarks previous;
  // The procedure-list writer; entries are appended here.
  TUTF8Stream* list = nullptr;
  int listLines = 0;
  // The uses clauses of the main program and of libraries, comments removed.
  std::string collectedUses;

  // Set when a routine got no number because the numbers ran out.
  bool numbersRanOut = false;

  bool PastNumberLimit() const { return routineCounter > kMaxRoutineNumber; }
};

}  // namespace kv
