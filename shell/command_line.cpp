/*
 * Reads the add-in's parameters from the end: first an optional trailing "/C=" configuration, then
 * up to two switches. The remaining leading parameters, joined with single blanks, form the
 * project path. level records which switches were found, and Mode and VersionNumber interpret
 * them.
 */
#include "shell/command_line.h"

#include <charconv>

#include "common/ascii_text.h"

namespace kv::shell {
namespace {

// Callers pass upper-cased text, so "/view" or "/Profile" also match.
bool IsModeSwitch(const std::string& upper) {
  return upper == "/VIEW" || upper == "/CLEAN" || upper == "/PROFILE";
}

// Records `upper` when it is a switch; false when it is not one.
bool TakeSwitch(const std::string& upper, CommandLine& line) {
  if (IsModeSwitch(upper)) {
    line.modeSwitch = upper;
    return true;
  }
  // Any parameter beginning with "/D" is taken as the version switch; VersionNumber later rejects
  // one that holds no number.
  if (upper.starts_with("/D")) {
    line.versionSwitch = upper;
    return true;
  }
  return false;
}

}  // namespace

// For example, {"proj", "/D5", "/VIEW"}: n is 3, so nothing is set aside. "/VIEW" becomes the mode
// switch (n=2), "/D5" the version switch (n=1), the path is "proj", and the level is 3.
CommandLine ReadCommandLine(const std::vector<std::string>& params) {
  CommandLine line;
  std::size_t n = params.size();
  // With more than three parameters the last one is always set aside, whether
  // it names a configuration or not.
  if (n > 3) {
    const std::string& last = params[n - 1];
    --n;
    if (last.starts_with("/C=")) {
      line.configuration = last.substr(3);
      const std::string upper = ToUpperAscii(line.configuration);
      if (upper == "DEBUG") line.configuration = "Debug";
      else if (upper == "RELEASE") line.configuration = "Release";
    }
  }
  // The n > 2 and n > 1 limits keep at least the first parameter for the path.
  if (n > 2 && TakeSwitch(ToUpperAscii(params[n - 1]), line)) --n;
  if (n > 1 && TakeSwitch(ToUpperAscii(params[n - 1]), line)) --n;
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) line.projectPath += ' ';
    line.projectPath += params[i];
  }
  if (!line.versionSwitch.empty()) line.level = line.modeSwitch.empty() ? 2 : 3;
  return line;
}

// The whole text after "/D" must parse as an int: "/D12" gives 12, while "/D" alone or "/D12x"
// gives nothing.
std::optional<int> CommandLine::VersionNumber() const {
  if (versionSwitch.size() <= 2) return std::nullopt;
  int number = 0;
  const char* first = versionSwitch.data() + 2;
  const char* last = versionSwitch.data() + versionSwitch.size();
  auto [end, ec] = std::from_chars(first, last, number);
  if (ec != std::errc() || end != last) return std::nullopt;
  return number;
}

CommandLineMode CommandLine::Mode() const {
  if (level != 3) return CommandLineMode::None;
  if (modeSwitch == "/PROFILE") return CommandLineMode::Profile;
  if (modeSwitch == "/CLEAN") return CommandLineMode::Clean;
  if (modeSwitch == "/VIEW") return CommandLineMode::View;
  return CommandLineMode::None;
}

std::string CommandLine::Echo() const {
  // Two blanks follow the path, as in the header's example.
  std::string text = projectPath + "  " + versionSwitch + " " + modeSwitch;
  if (!configuration.empty()) text += " /C=" + configuration;
  return text;
}

}  // namespace kv::shell
