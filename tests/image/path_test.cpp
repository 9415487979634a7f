/*
 * Checks the order in which a product of two Affine values acts: (1, 1) scaled to (2, 3) and then
 * moved lands on (12, 23), the reverse on (22, 63).
 */
#include "image/path.hpp"

#include <gtest/gtest.h>

namespace vornask::image {
namespace {

TEST(Affine, ProductAppliesTheRightFactorFirst) {
  const Affine translate{1, 0, 0, 1, 10, 20};
  const Affine scale{2, 0, 0, 3, 0, 0};
  const auto p = (translate * scale).apply(1, 1);  // scale, then translate
  EXPECT_DOUBLE_EQ(p.x, 12);
  EXPECT_DOUBLE_EQ(p.y, 23);
  const auto q = (scale * translate).apply(1, 1);  // translate, then scale
  EXPECT_DOUBLE_EQ(q.x, 22);
  EXPECT_DOUBLE_EQ(q.y, 63);
  EXPECT_EQ(Affine{} * translate, translate);
}

}  // namespace
}  // namespace vornask::image
