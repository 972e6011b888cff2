#pragma once
// INI files with the semantics of the Windows private-profile functions:
// section and key names compare case-insensitively (ASCII), values are trimmed
// and lose one pair of enclosing quotes, every other line (comments, blank
// lines, unknown text) is kept when the file is rewritten, and the file is
// created on the first write. Used by the runtime too: standard library only.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

class IniFile {
 public:
  // Loads the file when it exists; a missing file reads as empty.
  explicit IniFile(std::string path);

  const std::string& Path() const { return path_; }
  // Reads the file again (another writer may have changed it).
  void Reload();

  // The value, or `def` when the section or key is missing.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view def) const;
  // Leading decimal integer of the value (optional sign); `def` when the key is
  // missing or its value is empty; 0 when the value does not start with a number.
  long long ReadInteger(std::string_view section, std::string_view key,
                        long long def) const;
  bool SectionExists(std::string_view section) const;
  bool KeyExists(std::string_view section, std::string_view key) const;
  // Key names of a section in file order; section names in file order.
  std::vector<std::string> ReadSection(std::string_view section) const;
  std::vector<std::string> ReadSections() const;

  // Each write changes the file on disk at once (as the Windows functions do).
  // They return 0 or the errno value of the failed save; the file is unchanged then.
  int WriteString(std::string_view section, std::string_view key, std::string_view value);
  int WriteInteger(std::string_view section, std::string_view key, long long value);
  int DeleteKey(std::string_view section, std::string_view key);
  int EraseSection(std::string_view section);

 private:
  std::string path_;
  std::vector<std::string> lines_;  // the file's lines without line ends
  int Save() const;
};

}  // namespace kv
