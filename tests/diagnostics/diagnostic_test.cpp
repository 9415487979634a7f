/*
 * Checks how a diagnostic is built, printed and collected. new_ starts from a code and takes its
 * severity, category and message template from it, arg stores a cleaned value and fills the
 * message, and with_path adds the location printed at the end. The list tests then run such
 * diagnostics through set_missing_paths, dedup and extend. A missing path and an empty path are
 * different states throughout, and the path helpers keep them apart.
 */
#include "diagnostics/diagnostic.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

#include "diagnostics/render.hpp"

namespace {

using vornask::diagnostics::ArgValue;
using vornask::diagnostics::Diagnostic;
using vornask::diagnostics::DiagnosticCode;
using vornask::diagnostics::Diagnostics;

TEST(ArgRender, Numbers) {
  struct Case {
    double value;
    const char* text;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // Numbers print with at most four decimals, no trailing zeros and no exponent. An input of -0.0
  // prints as 0, but -0.00001 becomes zero only through rounding and keeps its sign, giving -0. In
  // the exact ties, 0.03125 goes down to 0.0312 and 0.09375 up to 0.0938, so that the last digit
  // is even.
  const Case cases[] = {
      {3, "3"},
      {12.0, "12"},
      {-7, "-7"},
      {-0.0, "0"},
      {2.5, "2.5"},
      {-2.5, "-2.5"},
      {0.125, "0.125"},
      {1.0 / 3.0, "0.3333"},
      {123.45678, "123.4568"},
      {0.99999, "1"},
      {0.00001, "0"},
      {-0.00001, "-0"},
      {0.03125, "0.0312"},  // exact tie, to even
      {0.09375, "0.0938"},  // exact tie, to even
      {999999999999999.0, "999999999999999"},
      {1e15, "1000000000000000"},
      {1e15 + 0.5, "1000000000000000.5"},
      {2e20, "200000000000000000000"},
      {-2e20, "-200000000000000000000"},
      {std::nan(""), "NaN"},
      {inf, "inf"},
      {-inf, "-inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(ArgValue::number(c.value).render(), c.text) << c.text;
  EXPECT_EQ(ArgValue::number(1e300).render().size(), 301u);
}

TEST(ArgRender, TextAndBoolean) {
  EXPECT_EQ(ArgValue::boolean(true).render(), "true");
  EXPECT_EQ(ArgValue::boolean(false).render(), "false");
  EXPECT_EQ(ArgValue("plain").render(), "plain");
  EXPECT_EQ(ArgValue(std::string("a\nb\u202Ec")).render(), "abc");
  EXPECT_EQ(ArgValue::text(std::string(250, 'x')).render(), std::string(200, 'x'));
}

TEST(Render, Placeholders) {
  const vornask::diagnostics::Args args{
      {"a", ArgValue("A")},      {"a{b", ArgValue("AB")},     {"max", ArgValue::number(32)},
      {"x", ArgValue("{a}")},    {"Key", ArgValue("upper")},
  };
  struct Case {
    const char* tmpl;
    const char* out;
  };
  // A name runs from an opening brace to the next closing one, so {a{b} looks up the key a{b, and
  // {a}} gives A and a spare brace. Lookup is case-sensitive, and a placeholder without a matching
  // key or a closing brace stays as written.
  const Case cases[] = {
      {"no placeholders", "no placeholders"},
      {"{a} and {a}", "A and A"},
      {"{a{b}", "AB"},
      {"over {max}; first {max}", "over 32; first 32"},
      {"{x}", "{a}"},  // inserted values are not scanned again
      {"{key} {Key}", "{key} upper"},
      {"{missing} stays", "{missing} stays"},
      {"{}", "{}"},
      {"tail {abc", "tail {abc"},
      {"{a}}", "A}"},
      {"}{a}{", "}A{"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(vornask::diagnostics::render(c.tmpl, args), c.out) << c.tmpl;

  const vornask::diagnostics::Args empty_name{{"", ArgValue("E")}};
  EXPECT_EQ(vornask::diagnostics::render("[{}]", empty_name), "[E]");
}

TEST(Diagnostic, NewTakesEverythingFromTheCode) {
  // new_ records its caller's file and line, so this line must stay directly above the call.
  // Anything put between the two makes the origin check fail.
  const int line = __LINE__ + 1;
  const Diagnostic d = Diagnostic::new_(DiagnosticCode::text_overflow);
  EXPECT_EQ(d.code, DiagnosticCode::text_overflow);
  EXPECT_EQ(d.severity, vornask::diagnostics::Severity::warning);
  EXPECT_EQ(d.category, vornask::diagnostics::Category::layout);
  EXPECT_EQ(d.message, "text overflows the box height ({content}pt content vs {avail}pt available)");
  EXPECT_EQ(d.path, std::nullopt);
  EXPECT_TRUE(d.args.empty());
  EXPECT_EQ(d.origin, "tests/diagnostics/diagnostic_test.cpp:" + std::to_string(line));

  const Diagnostic e = Diagnostic::new_(DiagnosticCode::row_overflow);
  EXPECT_EQ(e.severity, vornask::diagnostics::Severity::error);
  EXPECT_EQ(e.category, vornask::diagnostics::Category::layout);
}

TEST(Diagnostic, ArgsRenderTheMessage) {
  const Diagnostic d = Diagnostic::new_(DiagnosticCode::text_overflow).arg("content", 12.0).arg("avail", 10.5);
  EXPECT_EQ(d.message, "text overflows the box height (12pt content vs 10.5pt available)");

  // Setting max twice replaces the stored value and fills the message from the template again.
  // Text already filled with 1 would have no {max} left to take 256.
  const Diagnostic twice = Diagnostic::new_(DiagnosticCode::too_many_spans)
                               .arg("count", std::size_t{300})
                               .arg("max", 1)
                               .arg("max", std::uint32_t{256});
  EXPECT_EQ(twice.message, "item lists 300 spans (over the 256 cap); only the first 256 render");
  EXPECT_EQ(twice.args.size(), 2u);
  EXPECT_EQ(twice.args.at("max"), ArgValue::number(256));
}

TEST(Diagnostic, ArgValuesAreCleaned) {
  // arg does the cleaning: text loses control characters and is cut at 200, and NaN becomes 0,
  // whereas ArgValue::number alone still renders NaN. nan, inf and flag have no placeholder in
  // this template, so they are stored without changing the message.
  const Diagnostic d = Diagnostic::new_(DiagnosticCode::invalid_color)
                           .arg("value", std::string(250, 'c'))
                           .arg("fallback", "using\nblack")
                           .arg("nan", std::nan(""))
                           .arg("inf", -std::numeric_limits<double>::infinity())
                           .arg("flag", true);
  EXPECT_EQ(d.args.at("value"), ArgValue(std::string(200, 'c')));
  EXPECT_EQ(d.args.at("fallback"), ArgValue("usingblack"));
  EXPECT_EQ(d.args.at("nan"), ArgValue::number(0.0));
  // signbit is needed because == treats -0.0 and 0.0 as equal and would miss a leftover minus
  // sign.
  EXPECT_FALSE(std::signbit(std::get<double>(d.args.at("inf").form())));
  EXPECT_EQ(d.args.at("flag"), ArgValue::boolean(true));
  EXPECT_EQ(d.message, "`" + std::string(200, 'c') + "` is not a #rrggbb color; usingblack");
}

TEST(Diagnostic, Display) {
  const Diagnostic d = Diagnostic::new_(DiagnosticCode::invalid_color).arg("value", "#12").arg("fallback", "using black");
  EXPECT_EQ(vornask::diagnostics::to_string(d), "warning[invalid_color] `#12` is not a #rrggbb color; using black");
  const Diagnostic at = Diagnostic(d).with_path("sections.body.items[0]");
  std::ostringstream os;
  os << at;
  EXPECT_EQ(os.str(), "warning[invalid_color] `#12` is not a #rrggbb color; using black (at sections.body.items[0])");
  // An empty path is still a path, so the suffix is printed around nothing.
  EXPECT_EQ(vornask::diagnostics::to_string(Diagnostic(d).with_path("")), vornask::diagnostics::to_string(d) + " (at )");
  EXPECT_EQ(Diagnostic(at).with_path("page").path, "page");
}

// A list of diagnostics with the given paths ("-" for none).
Diagnostics with_paths(std::initializer_list<const char*> paths) {
  Diagnostics list;
  for (const char* p : paths) {
    Diagnostic d = Diagnostic::new_(DiagnosticCode::missing_data);
    // string_view compares characters, where != on the bare pointers would compare addresses. An
    // empty string becomes an empty path, not a missing one.
    if (std::string_view(p) != "-") d = std::move(d).with_path(p);
    list.push(std::move(d));
  }
  return list;
}

std::string paths_of(const Diagnostics& list) {
  std::string out;
  for (const auto& d : list.items) out += (d.path ? "[" + *d.path + "]" : "-");
  return out;
}

TEST(Diagnostics, SetMissingPaths) {
  struct Case {
    std::size_t start;
    const char* after;
  };
  // The list starts as -[a]-[]-. From index start onwards only missing paths are filled: with 3,
  // index 2 stays -, index 3 keeps its empty path and index 4 becomes p. A start at or past the
  // end, such as 5 or 99, changes nothing.
  const Case cases[] = {
      {0, "[p][a][p][][p]"}, {1, "-[a][p][][p]"}, {2, "-[a][p][][p]"},
      {3, "-[a]-[][p]"},     {5, "-[a]-[]-"},     {99, "-[a]-[]-"},
  };
  for (const auto& c : cases) {
    Diagnostics list = with_paths({"-", "a", "-", "", "-"});
    list.set_missing_paths(c.start, "p");
    EXPECT_EQ(paths_of(list), c.after) << c.start;
  }
}

// Duplicates agree in code, path and message; args are not compared. A' is removed because x has
// no placeholder, which leaves its message equal to A's. Five entries become four, and the two
// args left on the first show that A itself was kept.
TEST(Diagnostics, DedupKeepsTheFirstOfEachTriple) {
  const auto make = [](DiagnosticCode code, const char* key) {
    return Diagnostic::new_(code).arg("key", key).arg("scope", "").with_path("p");
  };
  Diagnostics list;
  list.push(make(DiagnosticCode::missing_data, "a"));              // A
  list.push(make(DiagnosticCode::missing_data, "b"));              // B
  list.push(make(DiagnosticCode::missing_data, "a").arg("x", 1));  // A' (other args)
  list.push(make(DiagnosticCode::params_unknown_key, "a"));        // C: other code
  list.push(Diagnostic(list.items[0]).with_path("q"));             // other path
  list.dedup();
  ASSERT_EQ(list.items.size(), 4u);
  EXPECT_EQ(list.items[0].message, "params do not contain `a`");
  EXPECT_TRUE(list.items[0].args.size() == 2);
  EXPECT_EQ(list.items[1].message, "params do not contain `b`");
  EXPECT_EQ(list.items[2].code, DiagnosticCode::params_unknown_key);
  EXPECT_EQ(list.items[3].path, "q");

  Diagnostics paths = with_paths({"-", "", "-", ""});
  paths.dedup();
  EXPECT_EQ(paths_of(paths), "-[]");
}

TEST(Diagnostics, HasErrorsAndExtend) {
  Diagnostics list;
  EXPECT_FALSE(list.has_errors());
  list.push(Diagnostic::new_(DiagnosticCode::missing_data));
  EXPECT_FALSE(list.has_errors());

  Diagnostics other = with_paths({"x", "y"});
  other.push(Diagnostic::new_(DiagnosticCode::page_overflow).arg("max", 500));
  list.extend(std::move(other));
  // Reading other after the move is deliberate: extend must leave its source empty.
  EXPECT_TRUE(other.items.empty());
  EXPECT_EQ(paths_of(list), "-[x][y]-");
  EXPECT_TRUE(list.has_errors());
}

}  // namespace
