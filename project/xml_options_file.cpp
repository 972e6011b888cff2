/*
 * Loads an options file. If stat fails, `exists` stays false and no error is set. A directory, a
 * read error or malformed XML set `exists` along with an error that starts with the path. Only
 * full success fills `root`.
 */
#include "project/xml_options_file.h"

#include <sys/stat.h>

#include <cstring>

#include "common/whole_file.h"

namespace kv {

XmlOptionsFile LoadXmlOptionsFile(const std::string& path) {
  XmlOptionsFile file;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return file;
  file.exists = true;
  if (S_ISDIR(info.st_mode)) {
    file.error = path + ": is a directory";
    return file;
  }
  std::string text;
  if (int err = ReadWholeFile(path, text); err != 0) {
    file.error = path + ": " + std::strerror(err);
    return file;
  }
  XmlParseResult parsed = ParseXml(text);
  if (!parsed.root) {
    file.error = path + ": " + parsed.error;
    return file;
  }
  file.root = std::move(parsed.root);
  return file;
}

}  // namespace kv
