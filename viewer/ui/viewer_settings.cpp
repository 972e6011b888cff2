/*
 * Reads and writes, through a SettingsStore, where the viewer and call-graph windows are placed
 * and which of the viewer's switches are on. Reads fill the structs of viewer_settings.h, and
 * writes take plain numbers, so the window only collects values. The hint and cache-hint flags are
 * written back at the end; the time-stamp warning is only ever written as off.
 */
#include "viewer/ui/viewer_settings.h"

namespace kv::ui {

namespace {
// Window positions are read by these names, and the call-graph reader falls back from its own
// names to the viewer's.
constexpr std::string_view kViewLeft = "VIEWLEFT";
constexpr std::string_view kViewTop = "VIEWTOP";
constexpr std::string_view kCallLeft = "CALLLEFT";
constexpr std::string_view kCallTop = "CALLTOP";
constexpr int kDefaultCallPosition = 100;
}  // namespace

ViewerPlacement ReadViewerPlacement(const SettingsStore& store) {
  ViewerPlacement p;
  p.left = store.ReadOptionalInteger(kViewLeft);
  p.top = store.ReadOptionalInteger(kViewTop);
  p.clientWidth = store.Read(setting::kViewWidth);
  p.clientHeight = store.Read(setting::kViewHeight);
  return p;
}

ViewerSettings ReadViewerSettings(const SettingsStore& store) {
  ViewerSettings s;
  s.font = store.Read(setting::kViewFont);
  s.placement = ReadViewerPlacement(store);
  // Only a stored 1 turns a switch on; any other value reads as off, whatever the struct's
  // default.
  s.timeStampWarning = store.Read(setting::kTsWarn) == 1;
  s.cacheHintSuppressed = store.Read(setting::kCacheWarning) == 1;
  s.hints = store.Read(setting::kHints) == 1;
  return s;
}

CallGraphPlacement ReadCallGraphPlacement(const SettingsStore& store) {
  CallGraphPlacement p;
  // 0 stands for "not kept": the window opens where the viewer does.
  p.left = store.ReadInteger(kCallLeft, 0);
  // Each coordinate is taken from CALLLEFT if nonzero, else from VIEWLEFT, else 100, so a kept
  // position of exactly 0 is treated as none.
  if (p.left == 0) p.left = store.ReadInteger(kViewLeft, kDefaultCallPosition);
  p.top = store.ReadInteger(kCallTop, 0);
  if (p.top == 0) p.top = store.ReadInteger(kViewTop, kDefaultCallPosition);
  p.clientWidth = store.Read(setting::kCallWidth);
  return p;
}

void WriteCallGraphPlacement(SettingsStore& store, int left, int top, int clientWidth) {
  store.WriteInteger(kCallLeft, left);
  store.WriteInteger(kCallTop, top);
  store.Write(setting::kCallWidth, clientWidth);
}

void WriteViewerPlacement(SettingsStore& store, int left, int top, int clientWidth,
                          int clientHeight) {
  store.WriteInteger(kViewLeft, left);
  store.WriteInteger(kViewTop, top);
  store.Write(setting::kViewWidth, clientWidth);
  store.Write(setting::kViewHeight, clientHeight);
}

void WriteTimeStampWarningOff(SettingsStore& store) { store.WriteFlag(setting::kTsWarn, false); }

void WriteViewerSettingsAtEnd(SettingsStore& store, int left, int top, int clientWidth,
                              int clientHeight, bool cacheHintSuppressed, bool hints) {
  store.WriteFlag(setting::kCacheWarning, cacheHintSuppressed);
  store.WriteFlag(setting::kHints, hints);
  WriteViewerPlacement(store, left, top, clientWidth, clientHeight);
}

}  // namespace kv::ui
