// Validation cases as tables: a template, its definitions and params (each
// text through its real parse entry), and the exact findings expected.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "parse/definitions/definitions.hpp"
#include "parse/params.hpp"
#include "parse/parse.hpp"
#include "validate/validate.hpp"

namespace vornask::validate::testing {

using diagnostics::Severity;

// One finding as a host sees it.
struct Finding {
  Severity severity;
  std::string code;
  std::optional<std::string> path;
  std::string message;
  friend bool operator==(const Finding&, const Finding&) = default;
};

inline void PrintTo(const Finding& f, std::ostream* os) {
  *os << "\n  " << (f.severity == Severity::error ? "E" : "W") << " " << f.code << " @"
      << (f.path ? *f.path : "<none>") << ": " << f.message;
}

inline Finding E(std::string code, std::string path, std::string message) {
  return {Severity::error, std::move(code), std::move(path), std::move(message)};
}
inline Finding W(std::string code, std::string path, std::string message) {
  return {Severity::warning, std::move(code), std::move(path), std::move(message)};
}
// A warning without a path.
inline Finding Wn(std::string code, std::string message) {
  return {Severity::warning, std::move(code), std::nullopt, std::move(message)};
}

struct Case {
  std::string name;
  std::string tmpl;
  std::optional<std::string> definitions;
  std::optional<std::string> params;
  std::vector<Finding> expected;
};

inline void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
inline std::string case_name(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

// Prefixes every line with `n` blanks.
inline std::string indent(std::string_view text, std::size_t n) {
  std::string out;
  bool at_line_start = true;
  for (const char c : text) {
    if (at_line_start) out.append(n, ' ');
    out += c;
    at_line_start = c == '\n';
  }
  if (!out.empty() && out.back() != '\n') out += '\n';
  return out;
}

// A template whose flow body holds `items` (a YAML sequence, one "- " entry
// per line); `rest` adds root keys.
inline std::string flow(std::string_view items, std::string_view rest = {}) {
  return std::string(rest) + "sections:\n  body:\n    type: flow\n    items:\n" + indent(items, 6);
}

// Definitions whose root declares `properties` (a YAML mapping).
inline std::string defs(std::string_view properties, std::string_view root = {}) {
  return "type: object\n" + std::string(root) + "properties:\n" + indent(properties, 2);
}

// The parsed text, or none when there is no text; a parse failure fails
// the test and sets `failed`.
template <class Parse>
auto parsed(const std::optional<std::string>& text, const char* what, Parse parse, bool& failed)
    -> std::optional<typename decltype(parse(std::string_view{}))::value_type> {
  if (!text) return std::nullopt;
  auto r = parse(*text);
  if (!r) {
    ADD_FAILURE() << what << ": " << r.error().to_string() << "\n" << *text;
    failed = true;
    return std::nullopt;
  }
  return std::move(*r);
}

inline std::vector<Finding> run(const Case& c) {
  bool failed = false;
  const auto d = parsed(c.definitions, "definitions", parse::parse_definitions, failed);
  const auto t = parsed(std::optional(c.tmpl), "template", parse::parse_template_checked, failed);
  const auto p = parsed(c.params, "params", parse::parse_params, failed);
  if (failed) return {};
  std::vector<Finding> out;
  for (const auto& diag : validate(d ? &*d : nullptr, *t, p ? &*p : nullptr).items) {
    out.push_back({diag.severity, std::string(diag.code.as_str()), diag.path, diag.message});
  }
  return out;
}

class Validation : public ::testing::TestWithParam<Case> {};

}  // namespace vornask::validate::testing
