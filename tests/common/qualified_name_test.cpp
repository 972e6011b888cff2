/*
 * Checks ClassDotOf: the index of the dot before the method name, or npos when there is none.
 */
#include "common/qualified_name.h"

#include <gtest/gtest.h>

#include <string_view>

namespace kv {
namespace {

TEST(QualifiedNameTest, ClassDotIsTheLastDotOutsideTypeParameterLists) {
  struct Case {
    std::string_view name;
    std::size_t dot;
  };
  constexpr std::size_t none = std::string_view::npos;
  // Dots inside angle brackets never count: in "TMap<K, TList<V.W>>.Put" the dot at 15 is two
  // levels deep, so 19 is chosen.
  const Case cases[] = {
      {"Run", none},
      {"TForm1.Button1Click", 6},
      {"TBase.TInner.Go", 12},
      {"TAVLTreeNode<TREE_CONSTRAINTS, TTree>.Successor", 37},
      {"TFoo.Bar<T>", 4},
      {"Echo<System.Integer>", none},
      {"TMap<K, TList<V.W>>.Put", 19},
      {"TOuter<T>.TInner.Go<U>", 16},
  };
  for (const Case& c : cases) EXPECT_EQ(ClassDotOf(c.name), c.dot) << c.name;
}

}  // namespace
}  // namespace kv
