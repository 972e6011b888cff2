/*
 * Maps an English table header to its translation in the ViewForm section through a fixed table of
 * thirteen headers. It keeps a trailing " *" mark and lets unknown headers through unchanged, and
 * it hands out the same keys so they can be listed for translation.
 */
#include "viewer/ui/header_texts.h"

#include <array>
#include <string_view>

#include "common/translate.h"

namespace kv::ui {

namespace {

constexpr std::string_view kSection = "ViewForm";
constexpr std::string_view kMark = " *";

struct Header {
  std::string_view english;
  std::string_view key;
};

constexpr std::array<Header, 13> kHeaders = {{
    {"Run", "HeadRun"},
    {"No", "HeadNo"},
    {"Unit", "HeadUnit"},
    {"Class", "HeadClass"},
    {"Method", "HeadMethod"},
    {"%", "HeadPercent"},
    {"Calls", "HeadCalls"},
    {"MinRT", "HeadMinRT"},
    {"Av. RT", "HeadAvRT"},
    {"MaxRT", "HeadMaxRT"},
    {"RT-Sum", "HeadRTSum"},
    {"Class-Sum", "HeadClassSum"},
    {"Unit-Sum", "HeadUnitSum"},
}};

}  // namespace

QString LocalisedHeader(const std::string& english) {
  // English shows the headers as they stand, "Max-RT *" of the Details table included.
  if (!ProgramTranslator().Translating()) return QString::fromStdString(english);
  std::string_view base = english;
  // The mark is taken off only when something comes before it, so " *" on its own stays untouched.
  const bool marked = base.size() > kMark.size() && base.substr(base.size() - kMark.size()) == kMark;
  if (marked) base.remove_suffix(kMark.size());
  // "Max-RT" shares MaxRT's key, so "Max-RT *" becomes the MaxRT translation followed by " *".
  if (base == "Max-RT") base = "MaxRT";
  for (const Header& h : kHeaders) {
    if (h.english != base) continue;
    return QString::fromStdString(Translate(kSection, h.key, h.english) + (marked ? std::string(kMark) : ""));
  }
  return QString::fromStdString(english);
}

std::vector<TextKey> HeaderTextKeys() {
  std::vector<TextKey> keys;
  for (const Header& h : kHeaders)
    keys.push_back({std::string(kSection), std::string(h.key), std::string(h.english)});
  return keys;
}

}  // namespace kv::ui
