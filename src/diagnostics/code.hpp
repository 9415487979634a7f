// The closed catalogue of diagnostic codes. A code fixes the wire name hosts
// see, the category, the severity and the message template, so a finding
// reads the same wherever it is raised. The rows live in codes.def.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string_view>

#include "diagnostics/category.hpp"
#include "diagnostics/deprecation.hpp"
#include "diagnostics/severity.hpp"

namespace vornask::diagnostics {

class DiagnosticCode {
 public:
  // The codes in catalogue order, for `switch (code.id())`.
  enum class Id : std::uint8_t {
#define VORNASK_DIAGNOSTIC(name, severity, category, text) name,
#include "diagnostics/codes.def"
#undef VORNASK_DIAGNOSTIC
  };

  static constexpr std::size_t count = 161;

  // One constant per code: `DiagnosticCode::missing_data`.
#define VORNASK_DIAGNOSTIC(name, severity, category, text) static const DiagnosticCode name;
#include "diagnostics/codes.def"
#undef VORNASK_DIAGNOSTIC

  constexpr explicit DiagnosticCode(Id id) : id_(id) {}

  constexpr Id id() const { return id_; }
  // The position in the catalogue, 0 to count - 1.
  constexpr std::size_t index() const { return static_cast<std::size_t>(id_); }

  // The snake_case wire name.
  std::string_view as_str() const;
  Category category() const;
  Severity severity() const;
  // The English message template with `{name}` placeholders.
  std::string_view template_() const;
  std::optional<Deprecation> deprecation() const;

  // The code whose wire name is exactly `name` (case-sensitive, untrimmed).
  static std::optional<DiagnosticCode> from_wire(std::string_view name);
  // Every code, in catalogue order.
  static std::span<const DiagnosticCode, count> all();

  friend constexpr bool operator==(DiagnosticCode, DiagnosticCode) = default;
  friend constexpr auto operator<=>(DiagnosticCode, DiagnosticCode) = default;
  // Byte-exact comparison with a wire name, in either order.
  friend bool operator==(DiagnosticCode c, std::string_view name) { return c.as_str() == name; }

 private:
  Id id_;
};

#define VORNASK_DIAGNOSTIC(name, severity, category, text) \
  inline constexpr DiagnosticCode DiagnosticCode::name{DiagnosticCode::Id::name};
#include "diagnostics/codes.def"
#undef VORNASK_DIAGNOSTIC

// Writes the wire name.
std::ostream& operator<<(std::ostream& os, DiagnosticCode c);

}  // namespace vornask::diagnostics
