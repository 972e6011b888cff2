#include "viewer/method_record.h"

#include <algorithm>

namespace kv {

namespace {

void AppendUpper(std::string& out, std::string_view text) {
  for (char c : text) out += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::string MakeNameKey(std::string_view unit, std::string_view klass, std::string_view method) {
  // Built in place: one allocation per key, a load makes one per method.
  std::string key;
  key.reserve(std::max<std::size_t>(unit.size(), 40) + klass.size() + 40 + method.size());
  AppendUpper(key, unit);
  if (key.size() < 40) key.resize(40, ' ');
  AppendUpper(key, klass);
  if (key.size() < 80) key.resize(80, ' ');
  AppendUpper(key, method);
  return key;
}

}  // namespace kv
