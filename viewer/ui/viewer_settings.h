#pragma once
// What the viewer window keeps in the program's settings: its placement, the
// grid font and the switches of its hint windows. Plain C++ over the store;
// the window only applies and collects the values.
#include <optional>
#include <string>

#include "platform/settings_store.h"

namespace kv::ui {

struct ViewerPlacement {
  std::optional<int> left, top;  // empty: the window stays where it is
  int clientWidth = 0, clientHeight = 0;
};

struct ViewerSettings {
  std::string font;                // VIEWFONT
  ViewerPlacement placement;       // VIEWLEFT, VIEWTOP, VIEWWIDTH, VIEWHEIGHT
  bool timeStampWarning = true;    // TSWARN
  bool cacheHintSuppressed = false;  // CACHEWARNING
  bool hints = true;               // HINTS
};

// Where the call-graph window opens: its left and top (the viewer's when
// none is kept, 100 when neither is) and its client width.
struct CallGraphPlacement {
  int left = 100, top = 100;
  int clientWidth = setting::kCallWidth.fallback;
};

ViewerSettings ReadViewerSettings(const SettingsStore& store);
CallGraphPlacement ReadCallGraphPlacement(const SettingsStore& store);
// At every widening resize and when the call-graph window closes.
void WriteCallGraphPlacement(SettingsStore& store, int left, int top, int clientWidth);
ViewerPlacement ReadViewerPlacement(const SettingsStore& store);

// When the viewer closes.
void WriteViewerPlacement(SettingsStore& store, int left, int top, int clientWidth,
                          int clientHeight);
// "Don't show this message in the future" in the time-stamp warning.
void WriteTimeStampWarningOff(SettingsStore& store);
// When the program ends: the placement and the switches the user may have changed.
void WriteViewerSettingsAtEnd(SettingsStore& store, int left, int top, int clientWidth,
                              int clientHeight, bool cacheHintSuppressed, bool hints);

}  // namespace kv::ui
