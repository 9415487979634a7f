/*
 * Pins the exact JSON text that to_json gives for a list of diagnostics. Items keep their list
 * order while the keys inside an object are sorted, and an unset path or origin or an empty args
 * map leaves its key out. Most cases reset origin, so that the expected text does not depend on
 * where the call stands.
 */
#include "diagnostics/json.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using vornask::diagnostics::Diagnostic;
using Code = vornask::diagnostics::DiagnosticCode;

std::string one(Diagnostic d) {
  vornask::diagnostics::Diagnostics list;
  list.push(std::move(d));
  return vornask::diagnostics::to_json(list);
}

TEST(DiagnosticsJson, EmptyList) { EXPECT_EQ(vornask::diagnostics::to_json(vornask::diagnostics::Diagnostics{}), R"({"items":[]})"); }

TEST(DiagnosticsJson, KeysInByteOrder) {
  // The origin holds the line of the new_ call, so this line must stay directly above it.
  const std::string origin = "tests/diagnostics/json_test.cpp:" + std::to_string(__LINE__ + 1);
  const Diagnostic d = Diagnostic::new_(Code::section_overflow);
  const std::string msg = "item is taller than the flow region and will overflow the page";
  EXPECT_EQ(one(d), R"({"items":[{"category":"layout","code":"section_overflow","message":")" + msg +
                        R"(","origin":")" + origin + R"(","severity":"warning"}]})");

  Diagnostic at = Diagnostic(d).with_path("sections.body");
  at.origin.reset();
  EXPECT_EQ(one(at), R"({"items":[{"category":"layout","code":"section_overflow","message":")" + msg +
                         R"(","path":"sections.body","severity":"warning"}]})");

  Diagnostic args = Diagnostic::new_(Code::too_many_spans).arg("max", 256).arg("count", 0).arg("key", "k");
  args.origin.reset();
  // emplace puts values straight into the map and bypasses arg, which would turn NaN into 0. This
  // way NaN reaches the writer and comes out as null. Numbers are written as doubles, so count is
  // 0.0 here but plain 0 in the message.
  args.args.emplace("flag", vornask::diagnostics::ArgValue::boolean(false));
  args.args.emplace("nan", vornask::diagnostics::ArgValue::number(std::nan("")));
  args.args.emplace("half", vornask::diagnostics::ArgValue::number(10.5));
  EXPECT_EQ(one(args),
            R"({"items":[{"args":{"count":0.0,"flag":false,"half":10.5,"key":"k","max":256.0,"nan":null},)"
            R"("category":"limits","code":"too_many_spans",)"
            R"("message":"item lists 0 spans (over the 256 cap); only the first 256 render","severity":"warning"}]})");
}

TEST(DiagnosticsJson, ItemsInListOrderAndEscapes) {
  vornask::diagnostics::Diagnostics list;
  Diagnostic a = Diagnostic::new_(Code::length_out_of_range).arg("value", 64).arg("max", 1e16);
  a.origin.reset();
  list.push(a);
  // with_path keeps control characters, so the writer has to escape them. It also does not fill
  // {path} in the message, which only args do.
  Diagnostic b = Diagnostic::new_(Code::parse_error).with_path("a\tb\"c\x1b");
  b.origin.reset();
  list.push(b);
  EXPECT_EQ(vornask::diagnostics::to_json(list),
            R"({"items":[{"args":{"max":1e+16,"value":64.0},"category":"layout","code":"length_out_of_range",)"
            "\"message\":\"resolved length 64pt exceeds \u00b110000000000000000pt; value dropped\","
            R"("severity":"warning"},)"
            R"({"category":"parse","code":"parse_error","message":"failed to parse {what} at `{path}`: {detail}",)"
            R"("path":"a\tb\"c\u001b","severity":"error"}]})");
}

}  // namespace
