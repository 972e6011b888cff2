/*
 * Holds the main window's texts that are looked up by key when they are needed instead of being
 * bound to one control. T finds the key in a fixed table and asks texts_ for its translation,
 * passing the English default. DeclareTexts asks for every key once, so that all of them are known
 * to texts_ before the first one is used.
 */
#include "shell/main_window.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace kv::shell {
namespace {

// The main window's texts that are set as things change (not bound to one
// control), with their English defaults.
struct Text {
  std::string_view key;
  std::string_view english;
};
// Searched linearly by T; each key passed to T must appear here.
constexpr Text kTexts[] = {
    {"APIBut", "By API-call and / or online operation window"},
    {"APIBut2", "By API-call"},
    {"AutoBut", "At program start + by online operation window"},
    {"AutoBut2", "At program start"},
    {"BuildModeMissing", "The project has no such build mode; its active one is read instead of:"},
    {"FpcAsking", "Asking fpc for its version and target ..."},
    {"FpcNone", "fpc not found or not answering: no version symbols"},
    {"HistFilter", "History files"},
    {"LabPath", "Project:"},
    {"LabPath2", "Results:"},
    {"MsgBox11", "Nothing selected"},
    {"MsgBox12", "User guide not found:"},
    {"MsgBox17", "The change of this parameter resulted in "},
    {"MsgBox18", "change of directory settings. Executing"},
    {"MsgBox19", "your application now might produce wrong"},
    {"MsgBox20", "measurement results (or even no results)."},
    {"MsgBox21", "Please re-instrument and re-build it !!!"},
    {"MsgBoxRunning", "A run is active. Abort it in the log window first."},
    {"NoPro1Fpc", "Please define the symbol PROFILE (-dPROFILE) !"},
    {"NoPro3Fpc", "in the build mode's custom options, then save and compile!"},
    {"NoSelect", "No project selected ! !"},
    {"PackFpc", "For Delphi projects only: the packages of a Lazarus project are not processed"},
    {"PreparePro", "Instrument"},
    {"PreparePro2", "Instrument and select activ. meth."},
    {"ProjectDia", "Project files"},
    {"ResultDia", "Result files"},
    {"SelButton", "Select project"},
    {"SelButton2", "Select results"},
    {"SelHistTitle", "Select history file"},
    {"StatusBar", "Waiting"},
    {"StatusBar1", "Instrumenting ..."},
    {"StatusBar2", "Cleaning ..."},
    {"StatusBar4", "No resultfile selected"},
};

}  // namespace

QString TZantrovel::T(const char* key) const {
  // Comparing the string_view with the char pointer compares the characters, not the pointers.
  const auto* text = std::find_if(std::begin(kTexts), std::end(kTexts), [&](const Text& t) { return t.key == key; });
  Q_ASSERT(text != std::end(kTexts));
  return texts_.Get(std::string(text->key), std::string(text->english));
}

void TZantrovel::DeclareTexts() const {
  // The results are discarded; only the requests matter, so texts_ learns each key with its
  // default.
  for (const Text& t : kTexts) texts_.Get(std::string(t.key), std::string(t.english));
}

}  // namespace kv::shell
