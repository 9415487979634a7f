/*
 * Tables the outcome of a visibility predicate for a params value, with and without a literal to
 * compare against. Each case parses its JSON, resolves the path "v" and evaluates the value found
 * there.
 */
#include <gtest/gtest.h>

#include <string>

#include "layout/engine/visibility.hpp"
#include "parse/params.hpp"

namespace vornask::layout {
namespace {

using model::EqualsValue;
using O = PredicateOutcome;

struct PredicateCase {
  std::string params;  // the value at "v"; "{}" holds none
  std::optional<EqualsValue> equals;
  PredicateOutcome want;
};

// Without a literal only a boolean is accepted, and a missing value is simply no match. With a
// literal, an array matches if one element does. Failing that, a single element of a comparable
// type makes it no match: ["a", 1] against 3 is no match, but ["a", "b"] against 3 is a type
// mismatch. An empty array is no match.
TEST(Predicate, OutcomeByValueAndLiteral) {
  const std::vector<PredicateCase> cases = {
      {"{}", std::nullopt, O::no_match},
      {"{}", EqualsValue{"x"}, O::no_match},
      {R"({"v": true})", std::nullopt, O::match},
      {R"({"v": false})", std::nullopt, O::no_match},
      {R"({"v": "yes"})", std::nullopt, O::not_a_boolean},
      {R"({"v": null})", std::nullopt, O::not_a_boolean},
      {R"({"v": [true]})", std::nullopt, O::not_a_boolean},
      {R"({"v": true})", EqualsValue{true}, O::match},
      {R"({"v": "done"})", EqualsValue{"done"}, O::match},
      {R"({"v": "draft"})", EqualsValue{"done"}, O::no_match},
      {R"({"v": 3})", EqualsValue{"done"}, O::type_mismatch},
      {R"({"v": 2})", EqualsValue{std::uint64_t{2}}, O::match},
      {R"({"v": -2})", EqualsValue{std::int64_t{-2}}, O::match},
      {R"({"v": 2.0})", EqualsValue{std::uint64_t{2}}, O::no_match},  // a float never equals an integer
      {R"({"v": 2})", EqualsValue{"2"}, O::type_mismatch},
      {R"({"v": null})", EqualsValue{"x"}, O::type_mismatch},
      {R"({"v": {"a": 1}})", EqualsValue{"x"}, O::type_mismatch},
      {R"({"v": ["draft", "done"]})", EqualsValue{"done"}, O::match},
      {R"({"v": ["a", "b"]})", EqualsValue{"c"}, O::no_match},
      {R"({"v": []})", EqualsValue{"c"}, O::no_match},
      {R"({"v": ["a", "b"]})", EqualsValue{std::uint64_t{3}}, O::type_mismatch},
      {R"({"v": ["a", 1]})", EqualsValue{std::uint64_t{3}}, O::no_match},
  };
  for (const auto& c : cases) {
    const auto params = parse::parse_params(c.params);
    // This must stop the test on failure, because the parsed params are dereferenced next.
    ASSERT_TRUE(params) << c.params;
    const parse::Value* value = parse::resolve_path(*params, "v");
    // A null literal pointer selects the boolean form of the predicate.
    EXPECT_EQ(eval_predicate(value, c.equals ? &*c.equals : nullptr), c.want) << c.params;
  }
}

}  // namespace
}  // namespace vornask::layout
