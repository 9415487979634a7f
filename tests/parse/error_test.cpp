/*
 * Builds one CoreError of each kind through its factory functions and checks its two outward
 * forms: the sentence from to_string and the Diagnostic from to_diagnostic, with its code,
 * message, path and arguments. The two forms word the same fault differently, so each has its own
 * expected text. The last test looks inside the stored variant to see how quoted input is cleaned
 * and shortened before either form is made.
 */
#include "parse/error.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vornask::parse {
namespace {

using diagnostics::ArgValue;
using diagnostics::DiagnosticCode;

// Looks the argument up with find so that a missing one comes back as "<absent>" instead of
// throwing. Tests can then assert absence and content with the same comparison, and numbers are
// compared in their rendered form.
std::string text_arg(const diagnostics::Diagnostic& d, const std::string& name) {
  const auto it = d.args.find(name);
  if (it == d.args.end()) return "<absent>";
  return it->second.render();
}

TEST(CoreErrorDisplay, EveryKindHasItsSentence) {
  // The size case is one byte over the cap: 16 * 1024 * 1024 is 16777216, and 16777217 is reported
  // next to it.
  const struct {
    CoreError error;
    std::string text;
  } cases[] = {
      {CoreError::yaml("bad indent"), "failed to parse YAML/JSON: bad indent"},
      {CoreError::json("key must be a string"), "failed to parse JSON: key must be a string"},
      {CoreError::non_finite(What::params),
       "params contains non-finite numbers (NaN/Infinity), which are not allowed"},
      {CoreError::too_large(What::template_, 16777217),
       "template is 16777217 bytes, over the 16777216-byte input cap"},
      {CoreError::at(What::definitions, "type", "the definitions root must be `type: object` with `properties`"),
       "failed to parse definitions at `type`: the definitions root must be `type: object` with `properties`"},
      {CoreError::too_deep("sections.body.items[0].items[0]"),
       "template containers nest deeper than 32 levels at `sections.body.items[0].items[0]`"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.error.to_string(), c.text);
}

TEST(CoreErrorDiagnostic, CarriesTheArgumentsOfItsKind) {
  const auto yaml = CoreError::yaml("did not find expected key").to_diagnostic();
  EXPECT_EQ(yaml.code, DiagnosticCode::parse_error);
  // This kind knows neither which input it read nor where, so the message says "input" with empty
  // backticks while the path stays unset rather than becoming an empty string.
  EXPECT_EQ(yaml.message, "failed to parse input at ``: did not find expected key");
  EXPECT_FALSE(yaml.path.has_value());

  const auto big = CoreError::too_large(What::template_, 16777217).to_diagnostic();
  EXPECT_EQ(big.message, "failed to parse template at ``: 16777217 bytes, over the 16777216-byte cap");
  EXPECT_FALSE(big.path.has_value());

  const auto nan = CoreError::non_finite(What::template_).to_diagnostic();
  EXPECT_EQ(nan.code, DiagnosticCode::non_finite_number);
  EXPECT_EQ(text_arg(nan, "what"), "template");

  const auto deep = CoreError::too_deep("sections.body.items[0]").to_diagnostic();
  EXPECT_EQ(deep.code, DiagnosticCode::container_depth_exceeded);
  EXPECT_EQ(deep.message, "containers nest deeper than 32 levels");
  EXPECT_EQ(deep.path, "sections.body.items[0]");
  // Compared as an ArgValue, not as rendered text, so the argument must stay a number and not
  // become the string "32".
  EXPECT_EQ(deep.args.at("max"), ArgValue::number(32));
}

TEST(CoreErrorDiagnostic, LocatedKeepsKeyAndPositionOnlyWhenKnown) {
  const ReadFailure failure{"page.colour", "unknown field `colour`, expected one of `size`", 3, 5};
  const auto plain = CoreError::located(What::template_, failure, std::nullopt);
  EXPECT_EQ(plain.to_string(), "failed to parse template at `page.colour`: unknown field `colour`, expected one of `size`");
  const auto d = plain.to_diagnostic();
  EXPECT_EQ(d.path, "page.colour");
  EXPECT_EQ(text_arg(d, "line"), "3");
  EXPECT_EQ(text_arg(d, "column"), "5");
  EXPECT_EQ(text_arg(d, "key"), "<absent>");

  // The item fault puts its own path in place of page.colour and adds the key. The line and column
  // of the failure are dropped, while its detail text is kept.
  const auto item = CoreError::located(What::template_, failure,
                                       ItemFault{"sections.body.items[1].items[2]", "colour"});
  const auto di = item.to_diagnostic();
  EXPECT_EQ(di.path, "sections.body.items[1].items[2]");
  EXPECT_EQ(text_arg(di, "key"), "colour");
  EXPECT_EQ(text_arg(di, "line"), "<absent>");
  EXPECT_EQ(text_arg(di, "column"), "<absent>");
  EXPECT_EQ(text_arg(di, "detail"), "unknown field `colour`, expected one of `size`");
}

TEST(CoreErrorEcho, CleansAndClipsQuotedTexts) {
  const std::string long_key(250, 'k');
  // The escape byte 0x1b is removed but the printable "[31m" after it stays. The detail of 250
  // letters is cut to 200 and an ellipsis marks the cut.
  const auto e = CoreError::at(What::template_, "a\x1b[31m", long_key);
  const auto& located = std::get<CoreError::Located>(e.kind);
  EXPECT_EQ(located.path.text(), "a[31m");
  EXPECT_EQ(located.detail.text(), std::string(200, 'k') + "…");

  // Paths of section and item steps are shown whole; others are clipped.
  std::string deep = "sections.body";
  // Forty steps of 9 characters after the 13 of "sections.body" make 373, well over the 200 at
  // which other text is clipped.
  for (int i = 0; i < 40; ++i) deep += ".items[0]";
  EXPECT_EQ(std::get<CoreError::TooDeep>(CoreError::too_deep(deep).kind).path.text(), deep);
  std::string odd = "sections.body.items[0].spans" + std::string(300, 'x');
  // size() counts bytes, so the ellipsis adds its three UTF-8 bytes and the expected size is 203.
  // The step of "spans" and 300 letters is what makes this path subject to clipping.
  EXPECT_EQ(std::get<CoreError::TooDeep>(CoreError::too_deep(odd).kind).path.text().size(), 200 + std::string("…").size());
}

}  // namespace
}  // namespace vornask::parse
