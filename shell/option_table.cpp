/*
 * Holds one compile-time table with an entry per Option: up to three check-box copies (component,
 * English caption, tab), the profile.ini key and whether the write waits for the window's
 * creation. OptionTable hands out the whole table. EntryOf finds one entry by using the Option's
 * value as an index, which only works because the entries stand in the enum's order. A
 * compile-time check enforces that order, so a new Option needs its entry at the same place.
 */
#include "shell/option_table.h"

namespace kv::shell {
namespace {

using O = Option;
// An all-empty copy fills the unused slots. An option with one check box lists it first and puts
// two kNone after it; one with two copies puts one kNone last.
constexpr OptionCopy kNone{};

// Entries with an empty key (ShowLog, Trace, DelRes, DelHst, DelSys) write nothing to profile.ini.
// A caption may repeat on several tabs: Lib, for example, has a copy on each of Profiling,
// PostMortem and Clean.
constexpr std::array<OptionEntry, std::size_t(Option::Count)> kTable = {{
    {O::Ini, {{{"IniBut", "Initialization and Finalization", kTabProfiling}, kNone, kNone}}, "INITIALIZATION", true},
    {O::Local,
     {{{"LocalBut", "Local procedures", kTabProfiling}, {"LocalButPMR", "Local procedures", kTabPostMortem}, kNone}},
     "LOCAL", true},
    {O::AllDpr,
     {{{"AllDPRBut", "Program + DLL's / Mult. DLL's", kTabProfiling},
       {"AllDPRButPMR", "Program + DLL's / Mult. DLL's", kTabPostMortem},
       {"AllDPRButClean", "Program + DLL's / Mult. DLL's", kTabClean}}},
     "MULTIDLL", true},
    {O::Lib,
     {{{"LibBut", "Profile Library path", kTabProfiling},
       {"LibButPMR", "Process Library path", kTabPostMortem},
       {"LibButClean", "Process Library path", kTabClean}}},
     "LIBPATH", true},
    {O::Protect,
     {{{"ProfProtect", "Process write protected files", kTabProfiling},
       {"PMRProtect", "Process write protected files", kTabPostMortem},
       {"CleanProtect", "Process write protected source files", kTabClean}}},
     "WRPROTECT", true},
    {O::Assembler, {{{"AssemblerBut", "Assembler", kTabProfiling}, kNone, kNone}}, "ASSEMBLER", true},
    {O::Pack, {{{"PackBut", "Packages", kTabProfiling}, kNone, kNone}}, "PACKAGES", false},
    {O::PermOpt, {{{"PermOptBut", "Permit optim.", kTabProfiling}, kNone, kNone}}, "OPTIMIZE", false},
    {O::Inh, {{{"InhBut", "Count inherited calls for caller", kTabProfiling}, kNone, kNone}}, "INHERITED", false},
    {O::Deact, {{{"DeactBut", "Deact. methods consuming < 1µs", kTabProfiling}, kNone, kNone}}, "DEACTIVATE", false},
    {O::DeactDel, {{{"DeactDelBut", "and do not instrument in future", kTabProfiling}, kNone, kNone}}, "DEACTANDDEL", false},
    {O::Generate, {{{"GenerateBut", "Generate data for call graphs", kTabProfiling}, kNone, kNone}}, "CALLGRAPH", false},
    {O::MinMax, {{{"MinMaxRTBut", "Evaluate min. / max. runtimes", kTabProfiling}, kNone, kNone}}, "MINIMAX", false},
    {O::Thread,
     {{{"ThreadBut", "Testee contains threads", kTabProfiling},
       {"ThreadButP", "Testee contains threads", kTabPostMortem}, kNone}},
     "THREADS", false},
    {O::MainThread, {{{"MainThreadBut", "Main thread only", kTabProfiling}, kNone, kNone}}, "MAINTHREADONLY", false},
    {O::OnTop, {{{"OnTopBut", "Online operation window on top", kTabProfiling}, kNone, kNone}}, "ONTOP", false},
    {O::NoOnOp, {{{"NoOnOpBut", "No Online operation window", kTabProfiling}, kNone, kNone}}, "NOONOPWIN", false},
    {O::BackUp, {{{"BackUpBut", "Store a copy of result files", kTabProfiling}, kNone, kNone}}, "BACKUP", false},
    {O::KeepTime,
     {{{"KeepTimeBut", "Do not change file dates and archive attributes", kTabProfiling}, kNone, kNone}},
     "KEEPTIME", true},
    {O::ShowLog,
     {{{"LogBut", "Show log", kTabProfiling}, {"LogButR", "Show log", kTabPostMortem},
       {"LogButC", "Show log", kTabClean}}},
     "", false},
    // The post-mortem trace lines: every probe also writes its routine's start and end.
    {O::Trace, {{{"TraceBut", "Trace (write each start and end to the console)", kTabPostMortem}, kNone, kNone}}, "", false},
    // Post mortem: the stacks are written only for an exception that leaves the program's traced code.
    {O::Unhandled,
     {{{"UnhandledBut", "Only exceptions that are not handled", kTabPostMortem}, kNone, kNone}},
     "PMRUNHANDLED", false},
    {O::DelRes, {{{"DelResBut", "Delete measurement result files", kTabClean}, kNone, kNone}}, "", false},
    {O::DelHst, {{{"DelHstBut", "Delete measurement history files", kTabClean}, kNone, kNone}}, "", false},
    {O::DelSys, {{{"DelSysBut", "Delete proflst.asc and profile.ini", kTabClean}, kNone, kNone}}, "", false},
}};

// Fails at the first entry whose id differs from its position. If Pack and PermOpt were swapped,
// position 6 would hold PermOpt (value 7) and the check would return false.
constexpr bool InOrder() {
  for (std::size_t i = 0; i < kTable.size(); ++i)
    if (std::size_t(kTable[i].id) != i) return false;
  return true;
}
// Breaks the build instead of letting EntryOf return another option's entry at run time. A missing
// entry would be value-initialised with id Ini and fail here too.
static_assert(InOrder(), "the option table is indexed by Option");

}  // namespace

const std::array<OptionEntry, std::size_t(Option::Count)>& OptionTable() { return kTable; }
// No range check: id must be below Option::Count, since Count itself indexes past the end.
const OptionEntry& EntryOf(Option id) { return kTable[std::size_t(id)]; }

}  // namespace kv::shell
