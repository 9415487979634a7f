// The failure of one item as users meet it: read in the body, where the
// tracked path stops at sections.body, and re-read from the generic tree,
// as parsing does to name the failing item. Both must give one message.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/model/reading.hpp"

namespace vornask::core::template_::testing {

inline void expect_item_fails(std::string_view item, const std::string& message) {
  SCOPED_TRACE(item);
  EXPECT_EQ(read_fails(in_body(item)), (Failure{message, "sections.body"}));
  auto tree = read_tree_item(item);
  ASSERT_FALSE(tree);
  EXPECT_EQ(tree.error().message(), message);
}

}  // namespace vornask::core::template_::testing
