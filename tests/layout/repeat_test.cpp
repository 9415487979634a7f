#include <gtest/gtest.h>

#include "support.hpp"

namespace vornask::layout {
namespace {

using testing::Fixture;
using testing::texts;

TEST(ArrayElements, TheBoundArrayOrADiagnostic) {
  const struct {
    const char* key;
    const char* label;
    std::optional<std::size_t> count;
    std::vector<std::string> diagnostics;
  } cases[] = {
      {"cards", "repeat", 2, {}},
      {"order.lines", "table", 1, {}},
      {"empty", "repeat_flow", 0, {}},
      {"absent", "repeat", std::nullopt, {"missing_data: params do not contain repeat data `absent`"}},
      {"order.none", "repeat_flow", std::nullopt,
       {"missing_data: params do not contain repeat_flow data `order.none`"}},
      {"name", "table", std::nullopt, {"not_an_array: `name` is not an array"}},
      {"order", "repeat", std::nullopt, {"not_an_array: `order` is not an array"}},
  };
  for (const auto& c : cases) {
    Fixture f({.params_json = R"({"cards": [{"name": "a"}, {"name": "b"}], "empty": [], "name": "x",
                                  "order": {"lines": [1]}})"});
    const auto elements = f.ctx.array_elements(c.key, c.label);
    EXPECT_EQ(elements.has_value(), c.count.has_value()) << c.key;
    if (elements && c.count) {
      EXPECT_EQ(elements->size(), *c.count) << c.key;
    }
    EXPECT_EQ(texts(f.ctx.diagnostics), c.diagnostics) << c.key;
    // Something that is not an array refuses the document; a missing key warns.
    EXPECT_EQ(f.ctx.diagnostics.has_errors(), !c.diagnostics.empty() && c.diagnostics[0].starts_with("not_an"));
  }
}

}  // namespace
}  // namespace vornask::layout
