// The one fatal error of parsing a template, a definitions text or a params
// text, with its display sentence and its diagnostic form.
#pragma once

#include <cstdint>
#include <expected>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "diagnostics/diagnostic.hpp"
#include "diagnostics/echo.hpp"

namespace vornask::parse {

// The deepest failing item of a template and the key that makes it fail.
struct ItemFault {
  std::string path;
  std::optional<std::string> key;
  friend bool operator==(const ItemFault&, const ItemFault&) = default;
};


using diagnostics::Echo;

// Which input failed.
enum class What : std::uint8_t { template_, definitions, params };
std::string_view what_name(What what);

inline constexpr std::uint64_t input_cap = 16'777'216;
inline constexpr std::uint64_t max_container_depth = 32;

// A failed typed read as the parse layer hands it on: the spelled path of the
// failing node, the reader's message without path or position, and that
// position (0 and 0 when unknown).
struct ReadFailure {
  std::string path;
  std::string message;
  std::uint64_t line = 0;
  std::uint64_t column = 0;
};

struct CoreError {
  struct Yaml {
    Echo message;
    friend bool operator==(const Yaml&, const Yaml&) = default;
  };
  struct Json {
    Echo message;
    friend bool operator==(const Json&, const Json&) = default;
  };
  struct NonFinite {
    What what;
    friend bool operator==(const NonFinite&, const NonFinite&) = default;
  };
  struct TooLarge {
    What what;
    std::uint64_t size;
    std::uint64_t cap = input_cap;
    friend bool operator==(const TooLarge&, const TooLarge&) = default;
  };
  struct Located {
    Echo path;
    Echo detail;
    std::optional<Echo> key;
    What what;
    std::uint64_t line = 0;  // 0: no position
    std::uint64_t column = 0;
    friend bool operator==(const Located&, const Located&) = default;
  };
  struct TooDeep {
    Echo path;
    std::uint64_t max = max_container_depth;
    friend bool operator==(const TooDeep&, const TooDeep&) = default;
  };

  std::variant<Yaml, Json, NonFinite, TooLarge, Located, TooDeep> kind;

  static CoreError yaml(std::string_view message) { return {Yaml{Echo(message)}}; }
  static CoreError json(std::string_view message) { return {Json{Echo(message)}}; }
  static CoreError non_finite(What what) { return {NonFinite{what}}; }
  static CoreError too_large(What what, std::uint64_t size) { return {TooLarge{what, size, input_cap}}; }
  // A located error at a path the caller names, with no key and no position.
  static CoreError at(What what, std::string_view path, std::string_view detail);
  // The path of a too-deep item list; paths made only of section and item
  // steps are kept whole.
  static CoreError too_deep(std::string_view path);
  // From a failed typed read; an item fault replaces the reader's path and
  // drops its position.
  static CoreError located(What what, const ReadFailure& failure, const std::optional<ItemFault>& fault);

  // The display sentence.
  std::string to_string() const;
  diagnostics::Diagnostic to_diagnostic() const;

  friend bool operator==(const CoreError&, const CoreError&) = default;
};

std::ostream& operator<<(std::ostream& os, const CoreError& e);

// The result of a guard or check that either passes or ends the parse.
using Check = std::expected<void, CoreError>;

}  // namespace vornask::parse

namespace vornask::core {
using parse::CoreError;
}  // namespace vornask::core
