#include "viewer/name_order.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "viewer/method_record.h"
#include "viewer/shell_sort.h"

namespace kv {
namespace {

struct Name {
  std::string unit, klass, method;
};

// The order of the whole keys, each made in full and sorted as text.
std::vector<int32_t> OrderOfWholeKeys(const std::vector<Name>& names) {
  std::vector<std::string> keys;
  for (const Name& n : names) AppendNameKey(keys.emplace_back(), n.unit, n.klass, n.method);
  std::vector<int32_t> order(names.size());
  std::iota(order.begin(), order.end(), 0);
  ShellSortByKey(order, 0, static_cast<int>(order.size()) - 1,
                 [&](int32_t k) -> std::string_view { return keys[k]; });
  return order;
}

// Keys are compared through their class part where they can be; the order must
// be that of the whole keys: letter case, a blank or control character where
// the padding goes, equal keys, and names long enough to push the method out
// of the first 80 characters.
TEST(NameKeysTest, SameOrderAsTheWholeKeys) {
  const std::string longUnit(45, 'U'), longClass(50, 'c');
  const std::vector<std::vector<Name>> cases = {
      {{"b", "X", "m"}, {"a", "Y", "m"}, {"A", "x", "n"}, {"a", "---", "z"}, {"B", "x", "M"}},
      {{"ab", "", "m"}, {"ab\t", "", "m"}, {"ab ", "", "m"}, {"AB", "c", "d"}, {"ab", "C", "D"}},
      {{"u", "c", "same"}, {"U", "C", "SAME"}, {"u", "c", "same"}, {"u", "c", "sam"}},
      {{longUnit, "c", "m"}, {longUnit + "X", "c", "a"}, {"u", longClass, "m"},
       {"u", longClass + "d", "a"}, {"u", "c", "m"}, {longUnit, longClass, "z"}},
      // Methods compared several bytes at a time: differences on both sides of
      // an eight-byte boundary, one name the start of another, bytes above 127.
      {{"u", "c", "methodname_b"}, {"u", "c", "methodname_a"}, {"u", "c", "methodname"},
       {"u", "c", "methodna"}, {"u", "c", "methodn"}, {"u", "c", "methodnb"}, {"u", "c", ""},
       {"u", "c", "m\xC3\xA9thode"}, {"u", "c", "mzz"}, {"u", "c", "0123456789abcdefY"},
       {"u", "c", "0123456789abcdef"}, {"u", "c", "0123456789abcdefX"}, {"u", "c", "0123456789abcdeF"}},
  };
  for (const auto& names : cases) {
    NameKeys keys;
    for (const Name& n : names) keys.Add(n.unit, n.klass, n.method);
    EXPECT_EQ(keys.Order(), OrderOfWholeKeys(names)) << names.front().unit;
  }
}

}  // namespace
}  // namespace kv
