/*
 * Gives a parse failure its two outward forms: to_string makes one sentence, to_diagnostic makes a
 * coded diagnostic with arguments. Both visit the same variant with one overload per alternative,
 * so a newly added alternative does not compile until both visitors take it. The static builders
 * run earlier and settle what the error holds: text from the input is wrapped in Echo, and a
 * position is kept only where it still belongs to the path shown.
 */
#include "parse/error.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <ostream>

#include "diagnostics/render.hpp"

namespace vornask::parse {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;

std::string_view what_name(What what) {
  // Indexed by the enum's value, so the order must follow What, and a new enumerator needs its
  // entry here or the lookup runs past the array. The views returned point at static text and stay
  // valid.
  static constexpr std::array<std::string_view, 3> names = {"template", "definitions", "params"};
  return names[static_cast<std::size_t>(what)];
}

namespace {

// A part of a nesting path spelled only from section and item-list words,
// optionally indexed: such a path is safe to show unclipped.
bool structural_part(std::string_view part) {
  static constexpr std::array<std::string_view, 8> words = {"sections", "header", "body", "footer",
                                                            "items",    "columns", "cell", "item"};
  // For `items[3]` the word is `items` and the index text is `3]`. Without a bracket, substr takes
  // the whole part.
  const auto bracket = part.find('[');
  const std::string_view word = part.substr(0, bracket);
  if (std::find(words.begin(), words.end(), word) == words.end()) return false;
  if (bracket == std::string_view::npos) return true;
  const std::string_view index = part.substr(bracket + 1);
  // One digit and the bracket are the least allowed, so `items[]` is refused. `items[1][2]` fails
  // below, as its inner brackets are not digits.
  if (index.size() < 2 || index.back() != ']') return false;
  const std::string_view digits = index.substr(0, index.size() - 1);
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool structural_path(std::string_view path) {
  std::size_t start = 0;
  while (true) {
    const auto dot = path.find('.', start);
    // On the last part `dot` is npos, and the huge count is clamped by substr to the end of the
    // path. An empty path gives one empty part, which is no listed word, so it is not structural.
    if (!structural_part(path.substr(start, dot - start))) return false;
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

std::string text(const Echo& e) { return e.text(); }

}  // namespace

CoreError CoreError::at(What what, std::string_view path, std::string_view detail) {
  return {Located{Echo(path), Echo(detail), std::nullopt, what, 0, 0}};
}

CoreError CoreError::too_deep(std::string_view path) {
  // One foreign word, as in `body.foo`, is enough to send the whole path through the plain Echo.
  Echo shown = structural_path(path) ? Echo::clipped_to(path, std::numeric_limits<std::size_t>::max()) : Echo(path);
  return {TooDeep{std::move(shown), max_container_depth}};
}

CoreError CoreError::located(What what, const ReadFailure& failure,
                             const std::optional<ItemFault>& fault) {
  if (!fault) {
    return {Located{Echo(failure.path), Echo(failure.message), std::nullopt, what, failure.line, failure.column}};
  }
  std::optional<Echo> key;
  if (fault->key) key = Echo(*fault->key);
  // The message stays the reader's, but its line and column go with the path that was replaced.
  // The zeros make to_diagnostic leave both arguments out.
  return {Located{Echo(fault->path), Echo(failure.message), std::move(key), what, 0, 0}};
}

std::string CoreError::to_string() const {
  struct Display {
    std::string operator()(const Yaml& e) const { return "failed to parse YAML/JSON: " + text(e.message); }
    std::string operator()(const Json& e) const { return "failed to parse JSON: " + text(e.message); }
    std::string operator()(const NonFinite& e) const {
      return diagnostics::render(DiagnosticCode::non_finite_number.template_(), {{"what", what_name(e.what)}});
    }
    std::string operator()(const TooLarge& e) const {
      return std::string(what_name(e.what)) + " is " + std::to_string(e.size) + " bytes, over the " +
             std::to_string(e.cap) + "-byte input cap";
    }
    std::string operator()(const Located& e) const {
      return diagnostics::render(DiagnosticCode::parse_error.template_(),
                    {{"what", what_name(e.what)}, {"path", e.path.text()}, {"detail", e.detail.text()}});
    }
    std::string operator()(const TooDeep& e) const {
      return "template containers nest deeper than " + std::to_string(e.max) + " levels at `" + text(e.path) + "`";
    }
  };
  return std::visit(Display{}, kind);
}

Diagnostic CoreError::to_diagnostic() const {
  struct Form {
    Diagnostic parse_error(std::string_view what, std::string_view path, std::string_view detail) const {
      return Diagnostic::new_(DiagnosticCode::parse_error).arg("what", what).arg("path", path).arg("detail", detail);
    }
    // Yaml and Json errors hold neither a What nor a path, hence the fixed word "input" and the
    // empty path.
    Diagnostic operator()(const Yaml& e) const { return parse_error("input", "", e.message.text()); }
    Diagnostic operator()(const Json& e) const { return parse_error("input", "", e.message.text()); }
    Diagnostic operator()(const NonFinite& e) const {
      return Diagnostic::new_(DiagnosticCode::non_finite_number).arg("what", what_name(e.what));
    }
    Diagnostic operator()(const TooLarge& e) const {
      // The input's name is left out here because it travels as the separate `what` argument.
      const std::string detail =
          std::to_string(e.size) + " bytes, over the " + std::to_string(e.cap) + "-byte cap";
      return parse_error(what_name(e.what), "", detail);
    }
    Diagnostic operator()(const Located& e) const {
      Diagnostic d = parse_error(what_name(e.what), e.path.text(), e.detail.text());
      if (e.key) d = std::move(d).arg("key", e.key->text());
      // Line and column are tested separately, so a known line is still given when the column is
      // 0.
      if (e.line != 0) d = std::move(d).arg("line", e.line);
      if (e.column != 0) d = std::move(d).arg("column", e.column);
      return std::move(d).with_path(e.path.text());
    }
    Diagnostic operator()(const TooDeep& e) const {
      return Diagnostic::new_(DiagnosticCode::container_depth_exceeded).arg("max", e.max).with_path(e.path.text());
    }
  };
  return std::visit(Form{}, kind);
}

std::ostream& operator<<(std::ostream& os, const CoreError& e) { return os << e.to_string(); }

}  // namespace vornask::parse
