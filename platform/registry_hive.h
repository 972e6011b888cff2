#pragma once
// One hive of the Windows registry as Wine keeps it: the text files
// system.reg (local machine) and user.reg (current user) of a Wine prefix.
// Read only; only string values (REG_SZ, REG_EXPAND_SZ as stored) are kept.
// A missing or unreadable file is an empty hive: nothing is installed.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

class RegistryHive {
 public:
  RegistryHive() = default;
  // Loads the file; a missing, unreadable or foreign file gives an empty hive.
  static RegistryHive Load(const std::string& path);
  // Parses the text of a .reg file; lines it does not understand are skipped.
  static RegistryHive Parse(std::string_view text);

  // Key paths are relative to the hive ("Software\Borland\Delphi\7.0") and,
  // like value names, compare without case. Values come as UTF-8.
  bool KeyExists(std::string_view key) const;
  std::optional<std::string> ReadString(std::string_view key, std::string_view name) const;

 private:
  // Upper-cased key path -> upper-cased value name -> value ("" names the default value).
  std::map<std::string, std::map<std::string, std::string>> keys_;
};

}  // namespace kv
