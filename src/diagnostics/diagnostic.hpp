// One finding (`Diagnostic`) and the ordered list every stage appends its
// findings to (`Diagnostics`).
//
//   out.push(Diagnostic::new_(DiagnosticCode::text_overflow)
//                .arg("content", content_pt)
//                .arg("avail", avail_pt)
//                .with_path(item_path));
#pragma once

#include <concepts>
#include <cstddef>
#include <iosfwd>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "diagnostics/arg.hpp"
#include "diagnostics/category.hpp"
#include "diagnostics/code.hpp"
#include "diagnostics/echo.hpp"
#include "diagnostics/severity.hpp"

namespace vornask::diagnostics {

struct Diagnostic {
  Severity severity;
  DiagnosticCode code;
  Category category;
  // The code's template rendered with `args`; kept current by `arg`.
  std::string message;
  // Document path of the node concerned; an empty path is a present path.
  std::optional<std::string> path;
  Args args;
  // "file:line" of the raising code, the file relative to the source root.
  std::optional<std::string> origin;

  // A finding of `code`, its origin the caller's position.
  static Diagnostic new_(DiagnosticCode code, std::source_location where = std::source_location::current());

  // Sets an argument (replacing one of the same name) and renders the
  // message again. Texts are cleaned and clipped to 200 characters without a
  // mark; a non-finite number is stored as 0; integers become numbers and a
  // bool becomes a boolean.
  Diagnostic arg(std::string_view name, std::string_view text) &&;
  Diagnostic arg(std::string_view name, double value) &&;
  template <std::integral I>
  Diagnostic arg(std::string_view name, I value) && {
    if constexpr (std::same_as<I, bool>) {
      return std::move(*this).put(name, ArgValue::boolean(value));
    } else {
      return std::move(*this).put(name, ArgValue::number(static_cast<double>(value)));
    }
  }

  Diagnostic with_path(std::string_view path) &&;

 private:
  Diagnostic put(std::string_view name, ArgValue value) &&;
};

// "severity[code] message", then " (at path)" when a path is set.
std::string to_string(const Diagnostic& d);
std::ostream& operator<<(std::ostream& os, const Diagnostic& d);

struct Diagnostics {
  std::vector<Diagnostic> items;

  void push(Diagnostic d) { items.push_back(std::move(d)); }
  // Moves every item of `other` to the end, in order.
  void extend(Diagnostics&& other);
  bool has_errors() const;
  // Gives `path` to every item from `start` on that has none.
  void set_missing_paths(std::size_t start, std::string_view path);
  // Keeps only the first item of each (code, path, message) triple.
  void dedup();
};

}  // namespace vornask::diagnostics
