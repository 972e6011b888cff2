#include "project/source_kinds.h"

#include <initializer_list>

#include "common/ascii_text.h"

namespace kv {
namespace {

bool HasExtension(std::string_view name, std::initializer_list<std::string_view> extensions) {
  for (std::string_view ext : extensions) {
    // A bare ".pas" names no unit.
    if (name.size() > ext.size() && EqualsIgnoringAsciiCase(name.substr(name.size() - ext.size()), ext))
      return true;
  }
  return false;
}

}  // namespace

bool IsProgramSourceName(std::string_view name) { return HasExtension(name, {".dpr", ".lpr"}); }

bool IsUnitSourceName(std::string_view name) { return HasExtension(name, {".pas", ".pp", ".p"}); }

bool IsPackageSourceName(std::string_view name) { return HasExtension(name, {".dpk"}); }

bool IsPascalSourceName(std::string_view name) { return IsProgramSourceName(name) || IsUnitSourceName(name); }

bool IsFreePascalOnlyName(std::string_view name) { return HasExtension(name, {".lpr", ".pp", ".p", ".lpi"}); }

}  // namespace kv
