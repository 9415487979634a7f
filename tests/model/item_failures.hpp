// The failure of one item as users meet it: read in the body, where the
// tracked path stops at sections.body, and re-read from the generic tree,
// as parsing does to name the failing item. Both must give one message.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "model/reading.hpp"

namespace vornask::model::testing {

// An item in flow style and the message it fails with.
struct ItemFailure {
  std::string item;
  std::string message;
};

inline void expect_item_fails(const ItemFailure& c) {
  SCOPED_TRACE(c.item);
  EXPECT_EQ(read_fails(in_body(c.item)), (Failure{c.message, "sections.body"}));
  auto tree = read_tree_item(c.item);
  ASSERT_FALSE(tree);
  EXPECT_EQ(tree.error().message(), c.message);
}

inline void expect_items_fail(std::span<const ItemFailure> cases) {
  for (const ItemFailure& c : cases) expect_item_fails(c);
}

}  // namespace vornask::model::testing
