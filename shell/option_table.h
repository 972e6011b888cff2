#pragma once
// The main window's check-box options: their captions, the run-options key a
// click writes, and the copies on the other tabs that always hold the same
// state.
#include <array>
#include <string_view>

namespace kv::shell {

enum class Option {
  Ini, Local, AllDpr, Lib, Protect, Assembler, Pack, PermOpt, Inh, Deact, DeactDel, Generate,
  MinMax, Thread, MainThread, OnTop, NoOnOp, BackUp, KeepTime, ShowLog, Trace, Unhandled,
  DelRes, DelHst, DelSys, Count
};

enum Tab { kTabProfiling = 0, kTabPostMortem = 1, kTabClean = 2, kTabView = 3, kTabInfo = 4 };

struct OptionCopy {
  std::string_view component;  // also the language-file key of its caption
  std::string_view english;
  Tab tab;
};

struct OptionEntry {
  Option id;
  std::array<OptionCopy, 3> copies;  // unused copies have an empty component
  std::string_view key;              // in section PROFILER of profile.ini; empty: none
  // Writes only after the main window has finished its creation.
  bool afterCreation;
};

const std::array<OptionEntry, std::size_t(Option::Count)>& OptionTable();
const OptionEntry& EntryOf(Option id);

}  // namespace kv::shell
