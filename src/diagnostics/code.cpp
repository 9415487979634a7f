/*
 * Expands codes.def into compile-time tables and answers queries on a code by indexing them. The
 * list is expanded once into rows and once into code constants, in the same order as the header's
 * enumerators, so one index means the same code everywhere. Going from a wire name back to a code
 * uses a third table of indices sorted by name.
 */
#include "diagnostics/code.hpp"

#include <algorithm>
#include <array>
#include <ostream>

namespace vornask::diagnostics {
namespace {

struct Row {
  std::string_view wire;
  Severity severity;
  Category category;
  std::string_view text;
};

constexpr Row rows[] = {
#define VORNASK_DIAGNOSTIC(name, sev, cat, text) {#name, Severity::sev, Category::cat, text},
#include "diagnostics/codes.def"
#undef VORNASK_DIAGNOSTIC
};
// Ties the hand-written count in the header to the list: a row added to codes.def without raising
// count stops the build here.
static_assert(std::size(rows) == DiagnosticCode::count);

constexpr DiagnosticCode all_codes[] = {
#define VORNASK_DIAGNOSTIC(name, sev, cat, text) DiagnosticCode::name,
#include "diagnostics/codes.def"
#undef VORNASK_DIAGNOSTIC
};

// Code indices ordered by wire name, for a binary search in from_wire.
constexpr auto by_wire = [] {
  // Indices 0 to 160 fit in a byte; a catalogue of more than 256 codes needs a wider element type.
  std::array<std::uint8_t, DiagnosticCode::count> order{};
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<std::uint8_t>(k);
  std::sort(order.begin(), order.end(), [](std::uint8_t a, std::uint8_t b) { return rows[a].wire < rows[b].wire; });
  return order;
}();

constexpr Deprecation deprecated_in_0_3{"0.3.0", "0.4.0"};

}  // namespace

std::string_view DiagnosticCode::as_str() const { return rows[index()].wire; }
Category DiagnosticCode::category() const { return rows[index()].category; }
Severity DiagnosticCode::severity() const { return rows[index()].severity; }
std::string_view DiagnosticCode::template_() const { return rows[index()].text; }

// Deprecations are kept here and not in codes.def, so a code without a case below reports none.
std::optional<Deprecation> DiagnosticCode::deprecation() const {
  switch (id_) {
    case Id::grid_cell_overflow:
    case Id::horizontal_overflow:
    case Id::vertical_style_ignored:
      return deprecated_in_0_3;
    default:
      return std::nullopt;
  }
}

std::optional<DiagnosticCode> DiagnosticCode::from_wire(std::string_view name) {
  const auto it = std::lower_bound(by_wire.begin(), by_wire.end(), name,
                                   [](std::uint8_t k, std::string_view n) { return rows[k].wire < n; });
  // The search stops at the first name not less than the one sought, which may be a different
  // name, so equality is checked too.
  if (it == by_wire.end() || rows[*it].wire != name) return std::nullopt;
  return all_codes[*it];
}

std::span<const DiagnosticCode, DiagnosticCode::count> DiagnosticCode::all() { return std::span(all_codes); }

std::ostream& operator<<(std::ostream& os, DiagnosticCode c) { return os << c.as_str(); }

}  // namespace vornask::diagnostics
