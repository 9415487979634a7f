// Why an operation did not produce its result, and how that reaches the host:
// a status code and an error record in a failed handle.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "capi/result.hpp"
#include "pipeline/outcome.hpp"

namespace vornask::capi {

// Argument names, kind words and step words are string literals.
struct Failure {
  struct NullArgument {
    std::string_view name;
  };
  struct InvalidUtf8 {
    std::string_view name;
  };
  using InvalidRequest = pipeline::InvalidRequest;
  struct TooLarge {
    std::string_view name;
    std::size_t length;
    std::size_t cap;
  };
  using OutOfRange = pipeline::OutOfRange;
  struct Panic {
    std::string message;
  };
  using Host = pipeline::StageFailure;
  using Document = pipeline::Refused;

  using Variant = std::variant<NullArgument, InvalidUtf8, InvalidRequest, TooLarge, OutOfRange, Panic, Host, Document>;

  Variant variant;

  template <class V>
    requires std::constructible_from<Variant, V&&>
  Failure(V&& v) : variant(std::forward<V>(v)) {}

  // The failure of an engine operation.
  static Failure of(pipeline::Failure failure);
  // A failure of a stage, whose message is the stage error's display text.
  static Failure host(std::string_view step, std::string_view kind, std::string message);
  // A refused document; `diagnostics` is the diagnostics JSON of the list.
  static Failure document(std::string_view step, std::string diagnostics);

  std::int32_t status() const;
  std::string_view kind() const;
  std::string_view step() const;
  std::string message() const;

  // The failed handle: the error record, the diagnostics text of a refused
  // document, and the JSON a stage kept (a verification report).
  VornaskResult into_result() &&;
};

}  // namespace vornask::capi
