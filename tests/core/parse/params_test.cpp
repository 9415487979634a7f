/*
 * Checks how resolve_path walks a dotted path from object to object, and that it gives null when a
 * step finds no member or meets a value that is not an object.
 */
#include "core/parse/params.hpp"

#include <gtest/gtest.h>

namespace vornask::core::params {
namespace {

using platform::json::Array;
using platform::json::Object;

TEST(ResolvePath, FollowsObjectMembersOnly) {
  const Value root = Object{
      {"customer", Object{{"name", "X"}}},
      {"lines", Array{Object{{"qty", 1}}}},
      {"", "empty key"},
      {"a", Object{{"", Object{{"b", true}}}}},
  };
  const Value* name = resolve_path(root, "customer.name");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(std::get<std::string>(name->v), "X");
  const Value* customer = resolve_path(root, "customer");
  ASSERT_NE(customer, nullptr);
  EXPECT_TRUE(std::holds_alternative<Object>(customer->v));
  EXPECT_EQ(resolve_path(root, "customer.name.first"), nullptr);
  EXPECT_EQ(resolve_path(root, "lines.0"), nullptr);
  EXPECT_EQ(resolve_path(root, "Customer"), nullptr);
  // An empty path is one empty step, so it finds the member named "" and not the root.
  const Value* empty = resolve_path(root, "");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(std::get<std::string>(empty->v), "empty key");
  // a..b has an empty middle step.
  const Value* middle = resolve_path(root, "a..b");
  ASSERT_NE(middle, nullptr);
  EXPECT_EQ(std::get<bool>(middle->v), true);
  // An array root has no members, so the text "0" is no index into it.
  EXPECT_EQ(resolve_path(Value(Array{Value(1)}), "0"), nullptr);
}

}  // namespace
}  // namespace vornask::core::params
