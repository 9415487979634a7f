/*
 * Checks the exact text of the indented JSON writer and the float conversion that feeds it.
 * Streamed calls keep the order in which keys are given, while a finished tree is written with its
 * keys sorted.
 */
#include "platform/json/indented.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace json = vornask::platform::json;

namespace {

TEST(IndentedWriter, NestsWithTwoSpacesAndKeepsMemberOrder) {
  json::IndentedWriter w;
  w.begin_object();
  w.key("z");
  w.value(json::Value(1.0));
  w.key("a");
  w.begin_array();
  w.value(json::Value("x"));
  w.begin_object();
  w.end_object();
  w.begin_array();
  w.end_array();
  w.end_array();
  w.key("empty");
  w.begin_object();
  w.end_object();
  w.end_object();
  EXPECT_EQ(w.text(),
            "{\n"
            "  \"z\": 1.0,\n"
            "  \"a\": [\n"
            "    \"x\",\n"
            "    {},\n"
            "    []\n"
            "  ],\n"
            "  \"empty\": {}\n"
            "}");
}

TEST(IndentedWriter, TreeValuesAreWrittenIndented) {
  json::IndentedWriter w;
  // "b" is given first but "a" is written first: the order comes from json::Object.
  w.value(json::Value(json::Object{{"b", json::Array{json::Value(true), json::Value(nullptr)}}, {"a", 3}}));
  EXPECT_EQ(w.text(), "{\n  \"a\": 3,\n  \"b\": [\n    true,\n    null\n  ]\n}");
}

TEST(ShortestDouble, FloatsKeepTheirOwnDigits) {
  const struct {
    float in;
    const char* text;
  } cases[] = {
      {0.1f, "0.1"}, {1.0f, "1.0"}, {0.5f, "0.5"}, {0.3f, "0.3"}, {16777216.0f, "16777216.0"},
      {1e-7f, "1e-7"}, {3.4028235e38f, "3.4028235e+38"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(json::number_text(json::shortest_double(c.in)), c.text) << c.text;
    // Widening 0.1f directly would print 0.10000000149011612. The double nearest to the float's
    // shortest text prints as 0.1 and still narrows to the same float.
    EXPECT_EQ(static_cast<float>(json::shortest_double(c.in)), c.in) << c.text;
  }
  // NaN equals nothing, itself included, so it can't go in the table.
  EXPECT_TRUE(std::isnan(json::shortest_double(std::nanf(""))));
  EXPECT_EQ(json::shortest_double(std::numeric_limits<float>::infinity()), std::numeric_limits<double>::infinity());
}

}  // namespace
