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
  // Loads the file when it exists; a missing file reads as empty. A file that
  // exists but cannot be read also reads as empty, and every write then fails
  // with that errno instead of replacing the file.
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
  // Key names of a section in file order; section names in file order (each
  // name once, as first spelt).
  std::vector<std::string> ReadSection(std::string_view section) const;
  std::vector<std::string> ReadSections() const;

  // Each write changes the file on disk at once (as the Windows functions do).
  // They return 0 or the errno value of the failed save; the file is unchanged then.
  // Names and values that could not be read back as written (a line break
  // anywhere, an empty name, '=' in a key, ']' in a section, a key starting
  // with '[', ';' or '#') give EINVAL. A new key goes to the end of its
  // section, a new section to the end of the file.
  int WriteString(std::string_view section, std::string_view key, std::string_view value);
  int WriteInteger(std::string_view section, std::string_view key, long long value);
  // Removes every line of the key in the section that reads see. Nothing to
  // remove leaves the file alone (a missing file is not created).
  int DeleteKey(std::string_view section, std::string_view key);
  // Removes every section of that name with all its lines.
  int EraseSection(std::string_view section);

 private:
  std::string path_;
  std::vector<std::string> lines_;  // the file's lines without line ends
  bool byteOrderMark_ = false;      // kept when the file is rewritten
  int loadError_ = 0;               // errno of an existing file that could not be read

  std::optional<std::size_t> FindSection(std::string_view section) const;
  std::size_t SectionEnd(std::size_t header) const;
  std::optional<std::size_t> FindKey(std::size_t header, std::string_view key) const;
  // The unquoted value of the key as reads see it.
  std::optional<std::string_view> Value(std::string_view section, std::string_view key) const;
  // Writes `lines` to disk and adopts them when that worked.
  int Commit(std::vector<std::string> lines);
};

}  // namespace kv
