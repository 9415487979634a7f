/*
 * Runs template text and bindings against JSON params through a Ctx and compares both the resolved
 * strings and the diagnostics left behind. Each test builds one fixture and resolves several
 * inputs on it in turn. The diagnostics pile up in that shared context, so the closing list
 * depends on the order of the calls above it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "support.hpp"

namespace vornask::layout::text_checks {
namespace {

using testing::Fixture;
using testing::texts;

// Without a placeholder an absent key counts as missing data; even an empty placeholder counts as
// an answer and silences the report.
model::Binding bound(std::string key, std::optional<std::string> placeholder = std::nullopt,
                     std::optional<model::BindingScope> scope = std::nullopt) {
  return {std::move(key), std::nullopt, std::move(placeholder), scope};
}

std::unique_ptr<Fixture> content_fixture(std::string params) {
  return std::make_unique<Fixture>(testing::Inputs{.params_json = std::move(params)});
}

TEST(TextContent, InterpolationFillsKeysFromTheParamsWithTheirFormats) {
  auto f = content_fixture(R"({"n": 1234567, "s": "abc", "none": null, "customer": {"name": "Sato"}})");
  Ctx& ctx = f->ctx;
  // Names in the text are looked up here first: `who` reads customer.name, while `n` and `s` are
  // not declared and read the params directly.
  const model::BindingMap declared{
      {"who", bound("customer.name")},
      {"nobody", bound("customer.title", "(none)")},
      {"silent", bound("customer.title", "")},
  };
  const struct {
    const char* text;
    const char* out;
  } cases[] = {
      {"Total: {n} yen", "Total: 1,234,567 yen"},
      {"{{n}} is {n}", "{n}} is 1,234,567"},
      {"Dear {who}", "Dear Sato"},
      {"{nobody}/{silent}/{none}", "(none)//"},
      {"[{missing}]", "[]"},
      {"{n:bogus} {n:bogus}", "1,234,567 1,234,567"},
      {"{s:currency}", "abc"},
      {"{顧客}", "{顧客}"},
  };
  // `{{` yields one literal brace and the text after it is kept, so `{{n}}` becomes `{n}}`. A null
  // param prints as nothing without a report, and `{顧客}` is left as written.
  for (const auto& c : cases) EXPECT_EQ(ctx.resolve_content(c.text, nullptr, &declared), c.out) << c.text;
  // `bogus` is used twice but reported once, and both uses fall back to the default format.
  EXPECT_EQ(
      texts(ctx.diagnostics),
      (std::vector<std::string>{"missing_data: params do not contain `missing`",
                                "unknown_format_variant: `n`: format variant `bogus` is not defined; using the default",
                                "format_error: `s`: value is not a number"}));
}

TEST(TextContent, BindingsReadTheElementTheyAreInUnlessTheyAskForTheDocument) {
  auto f = content_fixture(R"({"name": "top", "tax": 10})");
  Ctx& ctx = f->ctx;
  const model::Binding missing = bound("absent");
  EXPECT_EQ(ctx.resolve_content({}, &missing, nullptr), std::nullopt);
  const model::Binding quiet = bound("absent", "");
  EXPECT_EQ(ctx.resolve_content({}, &quiet, nullptr), "");

  const auto element = std::make_shared<const parse::Value>(parse::parse_params(R"({"name": "row 1"})").value());
  // From here on plain names read the element and do not fall back to the document, so `{tax}` is
  // empty although the params hold 10.
  ctx.scope = Scope{.label_a = "lines", .label_b = "lines", .element = element, .index = 0};
  EXPECT_EQ(ctx.resolve_content("{name}, {tax}", nullptr, nullptr), "row 1, ");
  const model::BindingMap top{{"tax", bound("tax", std::nullopt, model::BindingScope::document)}};
  EXPECT_EQ(ctx.resolve_content("{name}, {tax}", nullptr, &top), "row 1, 10");

  const auto row = parse::parse_params(R"({"sku": "A-1"})").value();
  // A row passed in replaces the scope's element, and its label names it in the report. An absent
  // key gives an empty string here, where resolve_content gave nullopt.
  EXPECT_EQ(ctx.resolve_binding(bound("sku"), &row, "items"), "A-1");
  EXPECT_EQ(ctx.resolve_binding(bound("qty"), &row, "items"), "");
  EXPECT_EQ(texts(ctx.diagnostics),
            (std::vector<std::string>{"missing_data: params do not contain `absent`",
                                      "missing_data: params do not contain lines element `tax`",
                                      "missing_data: params do not contain items element `qty`"}));
}

}  // namespace
}  // namespace vornask::layout::text_checks
