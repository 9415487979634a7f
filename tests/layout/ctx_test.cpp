/*
 * Checks the state that a layout run carries in Ctx: which item path a diagnostic receives, how a
 * trial measurement is rolled back, and the values a new context starts from. The tests push
 * diagnostics by hand and compare the recorded paths once the items are closed again. Calls come
 * in pairs: the value returned by enter_item or begin_measure goes back to the matching leave_item
 * or end_measure, innermost first.
 */
#include "layout/engine/ctx.hpp"

#include <gtest/gtest.h>

#include "support.hpp"

namespace vornask::layout {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;
using testing::Fixture;

void warn(Ctx& ctx) { ctx.diagnostics.push(Diagnostic::new_(DiagnosticCode::percent_of_auto)); }

std::vector<std::optional<std::string>> paths(const Ctx& ctx) {
  std::vector<std::optional<std::string>> out;
  for (const auto& d : ctx.diagnostics.items) out.push_back(d.path);
  return out;
}

// Two pushes happen inside nested items and one after the inner item is closed, so the last
// expected path is the shorter one again.
TEST(ItemPath, TheInnermostOpenItemGivesEachDiagnosticItsPath) {
  Fixture f;
  Ctx& ctx = f.ctx;
  warn(ctx);  // outside every item: keeps no path
  const auto body = ctx.enter_item("sections.body");
  const auto item = ctx.enter_item("items[4]");
  warn(ctx);
  const auto card = ctx.enter_item("item");
  warn(ctx);
  // A path set by hand wins over the open item's path.
  ctx.diagnostics.push(Diagnostic::new_(DiagnosticCode::percent_of_auto).with_path("elsewhere"));
  EXPECT_EQ(ctx.item_path(), "sections.body.items[4].item");
  ctx.leave_item(card);
  warn(ctx);
  ctx.leave_item(item);
  ctx.leave_item(body);
  EXPECT_TRUE(ctx.path.empty());
  EXPECT_EQ(paths(ctx), (std::vector<std::optional<std::string>>{
                            std::nullopt, "sections.body.items[4]", "sections.body.items[4].item", "elsewhere",
                            "sections.body.items[4]"}));
}

TEST(ItemPath, LeavingWithNothingOpenChangesNothing) {
  Fixture f;
  warn(f.ctx);
  f.ctx.leave_item(0);
  EXPECT_EQ(paths(f.ctx), (std::vector<std::optional<std::string>>{std::nullopt}));
}

TEST(Measure, ATrialLeavesNoTrace) {
  Fixture f;
  Ctx& ctx = f.ctx;
  warn(ctx);
  ctx.anchors.push_back(PendingAnchor{.path = "kept"});
  // first() returns true when a key is new and also records it, so this line sets up state as well
  // as checking it.
  ASSERT_TRUE(ctx.warned_families.first("Serif"));
  ctx.reflow_budget = 100;

  const auto outer = ctx.begin_measure();
  warn(ctx);
  ctx.anchors.push_back(PendingAnchor{.path = "trial"});
  EXPECT_TRUE(ctx.warned_families.first("Sans"));
  // Keys recorded before the trial still count inside it.
  EXPECT_FALSE(ctx.warned_families.first("Serif"));
  EXPECT_TRUE(ctx.warned_formats.first("format_error:total"));
  const auto inner = ctx.begin_measure();
  EXPECT_TRUE(ctx.warned_row_conditions.first("row_condition_value_not_bool:t.row.conditionalStyles[0]"));
  warn(ctx);
  ctx.end_measure(inner);
  // The inner rollback drops one of three diagnostics and keeps the outer trial's own, so nested
  // trials undo only what came after their own begin.
  EXPECT_EQ(ctx.diagnostics.items.size(), 2u);
  EXPECT_EQ(ctx.warned_row_conditions.size(), 0u);
  EXPECT_TRUE(ctx.warned_formats.contains("format_error:total"));
  ctx.reflow_budget -= 7;
  ctx.end_measure(outer);

  EXPECT_EQ(ctx.diagnostics.items.size(), 1u);
  ASSERT_EQ(ctx.anchors.size(), 1u);
  EXPECT_EQ(ctx.anchors[0].path, "kept");
  EXPECT_TRUE(ctx.warned_families.contains("Serif"));
  EXPECT_FALSE(ctx.warned_families.contains("Sans"));
  EXPECT_FALSE(ctx.warned_formats.contains("format_error:total"));
  EXPECT_EQ(ctx.reflow_budget, 93u);  // spent budget stays spent
  // What the trial took back may be warned again.
  EXPECT_TRUE(ctx.warned_families.first("Sans"));
}

TEST(Ctx, StartsFromTheRootStyleAndEmptyState) {
  Fixture f({.template_yaml = std::string(testing::empty_template) + "defaults:\n  style:\n    fontSize: 12\n"});
  const Ctx& ctx = f.ctx;
  EXPECT_EQ(ctx.style.font_size, 12);
  EXPECT_EQ(ctx.style.root_font_size, 12);
  EXPECT_EQ(ctx.reflow_budget, 10'000u);
  EXPECT_FALSE(ctx.scope || ctx.block_chrome || ctx.budget_exhausted || ctx.in_flow);
  EXPECT_EQ(ctx.page_margin, (std::array<double, 4>{0, 0, 0, 0}));
  // Without a font size in the template defaults, the root size is 10.
  EXPECT_EQ(Fixture().ctx.style.root_font_size, 10);
}

}  // namespace
}  // namespace vornask::layout
