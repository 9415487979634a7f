// What an operation of the engine hands back: its output, or why it gave
// none. The C boundary turns a failure into a status and an error record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vornask::pipeline {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// The payloads of an operation that finished; the parts it does not produce
// stay empty.
struct Output {
  Bytes pdf;
  std::vector<Bytes> pages;
  std::string json;
  std::string diagnostics;
};

// The request text or one of its values was refused.
struct InvalidRequest {
  std::string message;
};
// A page index past the document's last page.
struct OutOfRange {
  std::size_t index;
  std::size_t count;
};
// A stage failed; the message is the stage error's display text. Step and
// kind words are string literals. A failed check of a verification keeps
// the whole report as `json`, handed out beside the error record.
struct StageFailure {
  std::string message;
  std::string_view step;
  std::string_view kind;
  std::string json = {};
};
// The document was refused; `diagnostics` is the diagnostics JSON of the list.
struct Refused {
  std::string diagnostics;
  std::string_view step;
};

using Failure = std::variant<InvalidRequest, OutOfRange, StageFailure, Refused>;
using Outcome = std::expected<Output, Failure>;

}  // namespace vornask::pipeline
