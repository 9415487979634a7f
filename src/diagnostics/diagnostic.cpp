/*
 * Builds findings through a chain of calls on temporaries and manages the list that collects them.
 * A new finding copies severity, category and the raw template from its code; every argument then
 * passes through put, which stores it and renders the whole message again. Printing and
 * deduplication work on that rendered message, so arguments and path belong in place before either
 * is used.
 */
#include "diagnostics/diagnostic.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <unordered_set>

#include "diagnostics/render.hpp"

namespace vornask::diagnostics {
namespace {

// The source root, found from this file's own compiled path.
std::string_view source_root() {
  // Must match where this file lives. If it is moved or renamed, the root comes out empty and
  // origins keep the full compiled path. With a compiled path of
  // "/w/src/diagnostics/diagnostic.cpp" the root is "/w/", and "/w/src/a.cpp" is shown as
  // "src/a.cpp".
  constexpr std::string_view self_suffix = "src/diagnostics/diagnostic.cpp";
  const std::string_view self = std::source_location::current().file_name();
  return self.ends_with(self_suffix) ? self.substr(0, self.size() - self_suffix.size()) : std::string_view{};
}

std::string origin_of(const std::source_location& where) {
  std::string_view file = where.file_name();
  if (const auto root = source_root(); !root.empty() && file.starts_with(root)) file.remove_prefix(root.size());
  std::string out(file);
  out.push_back(':');
  out += std::to_string(where.line());
  return out;
}

struct Triple {
  DiagnosticCode code;
  std::optional<std::string> path;
  std::string message;
  friend bool operator==(const Triple&, const Triple&) = default;
};

struct TripleHash {
  std::size_t operator()(const Triple& t) const {
    std::size_t h = std::hash<std::string>{}(t.message);
    h = h * 31 + t.code.index();
    // Adding 1 sets an empty path apart from no path in the hash; equality still decides.
    h = h * 31 + (t.path ? std::hash<std::string>{}(*t.path) + 1 : 0);
    return h;
  }
};

}  // namespace

Diagnostic Diagnostic::new_(DiagnosticCode code, std::source_location where) {
  return Diagnostic{
      .severity = code.severity(),
      .code = code,
      .category = code.category(),
      .message = std::string(code.template_()),
      .path = std::nullopt,
      .args = {},
      .origin = origin_of(where),
  };
}

Diagnostic Diagnostic::put(std::string_view name, ArgValue value) && {
  if (const auto it = args.find(name); it != args.end()) {
    it->second = std::move(value);
  } else {
    args.emplace(std::string(name), std::move(value));
  }
  // Rendering starts from the template, not from the current message, where placeholders filled
  // earlier are gone and a replaced argument could no longer be put in.
  message = render(code.template_(), args);
  return std::move(*this);
}

Diagnostic Diagnostic::arg(std::string_view name, std::string_view text) && {
  return std::move(*this).put(name, ArgValue::text(text));
}

Diagnostic Diagnostic::arg(std::string_view name, double value) && {
  return std::move(*this).put(name, ArgValue::number(std::isfinite(value) ? value : 0.0));
}

Diagnostic Diagnostic::with_path(std::string_view p) && {
  path = std::string(p);
  return std::move(*this);
}

std::string to_string(const Diagnostic& d) {
  std::string out(as_str(d.severity));
  out.push_back('[');
  out += d.code.as_str();
  out += "] ";
  out += d.message;
  if (d.path) {
    out += " (at ";
    out += *d.path;
    out.push_back(')');
  }
  return out;
}

std::ostream& operator<<(std::ostream& os, const Diagnostic& d) { return os << to_string(d); }

void Diagnostics::extend(Diagnostics&& other) {
  items.insert(items.end(), std::make_move_iterator(other.items.begin()), std::make_move_iterator(other.items.end()));
  // Moving the elements leaves the source vector at its old size with emptied findings, so they
  // are removed here.
  other.items.clear();
}

bool Diagnostics::has_errors() const {
  return std::ranges::any_of(items, [](const Diagnostic& d) { return d.severity == Severity::error; });
}

void Diagnostics::set_missing_paths(std::size_t start, std::string_view p) {
  // A start equal to the list's size before some step limits the change to findings added since; a
  // start past the end changes nothing.
  for (std::size_t k = start; k < items.size(); ++k) {
    if (!items[k].path) items[k].path = std::string(p);
  }
}

void Diagnostics::dedup() {
  std::unordered_set<Triple, TripleHash> seen;
  // Severity, arguments and origin are not compared, so the same message raised from two places
  // collapses to the first, with its origin. The set is captured by reference so that copies of
  // the predicate share it.
  std::erase_if(items, [&seen](const Diagnostic& d) { return !seen.insert({d.code, d.path, d.message}).second; });
}

}  // namespace vornask::diagnostics
