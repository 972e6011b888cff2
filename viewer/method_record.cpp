#include "viewer/method_record.h"

namespace kv {

std::string AsciiUpper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::string MakeNameKey(const std::string& unit, const std::string& klass,
                        const std::string& method) {
  std::string key = AsciiUpper(unit);
  if (key.size() < 40) key.resize(40, ' ');
  key += AsciiUpper(klass);
  if (key.size() < 80) key.resize(80, ' ');
  key += AsciiUpper(method);
  return key;
}

}  // namespace kv
