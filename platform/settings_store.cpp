#include "platform/settings_store.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/home_directory.h"

namespace kv {
namespace {

constexpr std::string_view kSection = "Zantrovel64";

std::optional<int> WholeNumber(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The INI reader trims values and drops one pair of enclosing quotes; a value
// that would lose something that way is written inside quotes of its own.
std::string StoredForm(std::string_view value) {
  if (value.empty()) return {};
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  const bool quotedAlready = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                             value.back() == value.front();
  if (blank(value.front()) || blank(value.back()) || quotedAlready)
    return "\"" + std::string(value) + "\"";
  return std::string(value);
}

// Like the registry key, the directory appears with the first write; it holds
// the user's settings only, so nobody else may look in.
int CreateDirectories(const std::string& dir) {
  for (std::size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
    const std::string prefix = dir.substr(0, slash);
    if (!prefix.empty() && ::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    if (slash == std::string::npos) return 0;
  }
}

}  // namespace

SettingsStore::SettingsStore(std::string path) : file_(std::move(path)) {}

std::string SettingsStore::DefaultPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // Relative values are invalid and ignored.
  std::string base = config && config[0] == '/' ? config : HomeDirectory() + "/.config";
  return base + "/Zantrovel64/settings.ini";
}

std::string SettingsStore::ReadString(std::string_view name, std::string_view fallback) const {
  file_.Reload();
  std::string value = file_.ReadString(kSection, name, "");
  return value.empty() ? std::string(fallback) : value;
}

int SettingsStore::ReadInteger(std::string_view name, int fallback) const {
  return ReadOptionalInteger(name).value_or(fallback);
}

std::optional<int> SettingsStore::ReadOptionalInteger(std::string_view name) const {
  return WholeNumber(ReadString(name, ""));
}

std::string SettingsStore::Read(const TextSetting& setting) const {
  return ReadString(setting.name, setting.fallback);
}

int SettingsStore::Read(const NumberSetting& setting) const {
  return ReadInteger(setting.name, setting.fallback);
}

int SettingsStore::WriteString(std::string_view name, std::string_view value) {
  const std::string& path = file_.Path();
  const std::size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0)
    if (int err = CreateDirectories(path.substr(0, slash)); err != 0) return err;
  // Another process may have written since our last look.
  file_.Reload();
  return file_.WriteString(kSection, name, StoredForm(value));
}

int SettingsStore::WriteInteger(std::string_view name, int value) {
  return WriteString(name, std::to_string(value));
}

int SettingsStore::Write(const TextSetting& setting, std::string_view value) {
  return WriteString(setting.name, value);
}

int SettingsStore::Write(const NumberSetting& setting, int value) {
  return WriteInteger(setting.name, value);
}

int SettingsStore::WriteFlag(const NumberSetting& setting, bool on) {
  return WriteString(setting.name, on ? "1" : "0");
}

}  // namespace kv
