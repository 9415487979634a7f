// Reading failures and the fixed texts of the binding layer.
//
// A failure carries its message (the reader's own text) and, once a stream
// reader has placed it, the path and position of the node whose read from
// the text was under way, plus the tracked path (the deepest node entered).
// text() completes the message: "{path}: " in front (nothing at the root),
// " at line {} column {}" behind (nothing when the position is unknown).
//
// Failures raised inside buffered content have no path or position of
// their own; stream reading places them at the nearest enclosing node read
// from the text (see read.hpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace vornask::platform::yaml {

class Node;

// A position in the text, counted from 1; line 0 means unknown.
struct Mark {
  std::uint32_t line = 0;
  std::uint32_t column = 0;
  bool known() const { return line != 0; }
  friend bool operator==(const Mark&, const Mark&) = default;
};

class Error {
 public:
  explicit Error(std::string message);
  Error(const Error& other);
  Error(Error&&) noexcept = default;
  Error& operator=(const Error& other);
  Error& operator=(Error&&) noexcept = default;
  ~Error();

  // The reader's message alone ("missing field `body`").
  const std::string& message() const { return data_->message; }
  // The completed text: path prefix, message, position suffix.
  std::string text() const;

  // Path of the node the failure was placed at, spelled with "." between
  // keys and [i] for elements; empty at the root or when not placed.
  const std::string& path() const { return data_->path; }
  // Position of that node; unknown when not placed.
  Mark mark() const { return data_->mark; }
  std::uint32_t line() const { return data_->mark.line; }
  std::uint32_t column() const { return data_->mark.column; }
  // The path tracker's record: the deepest node entered on the stream when
  // the failure arose ("sections.body", "page.colour"), "." for the root.
  std::string tracked_path() const { return data_->tracked.empty() ? std::string(".") : data_->tracked; }

  // Whether the failure already has its path and position.
  bool placed() const { return data_->state == State::placed; }

  // Places the failure at a node: its path (empty for the root) and mark.
  // The tracked path is set to the same path unless already set.
  Error& place(std::string path, Mark mark);
  // Records the tracked path unless one is recorded already.
  Error& track(std::string path);
  // Marks a failure not yet placed as raised inside buffered content: the
  // captured node's frame passes it on to the enclosing one.
  Error& from_buffer();

 private:
  friend class Frame;
  // open: no place yet; from_buffer: raised inside buffered content, so the
  // node that was captured is skipped when placing; placed: final.
  enum class State : std::uint8_t { open, from_buffer, placed };
  struct Data {
    std::string message;
    std::string path;
    std::string tracked;
    Mark mark;
    State state = State::open;
    bool tracked_set = false;
  };

  // Held behind a pointer: results of nested reads carry an Error each, and
  // a small one keeps the stack of deeply nested reading small.
  std::unique_ptr<Data> data_;
};

template <class T>
using Result = std::expected<T, Error>;

// An error result, for `return yaml::fail("...")`.
inline std::unexpected<Error> fail(std::string message) { return std::unexpected(Error(std::move(message))); }
inline std::unexpected<Error> fail(Error error) { return std::unexpected(std::move(error)); }

// ---- Path spelling ----------------------------------------------------------
// Elements as "[i]", keys joined by "."; a key that is not a scalar is "?".
void append_path_index(std::string& path, std::size_t index);
void append_path_key(std::string& path, std::string_view key);

// ---- How a found node is described ("the value found") ------------------
// "unit value", "boolean `true`", "integer `5`", "floating point `2.0`",
// "string "a\"b"", "sequence", "map"; with tag_as_enum a tagged node
// (Node::tagged) is "enum". Strings escape quotes, backslashes and control
// characters (\n, \r, \t, \0, else \u{1b}); other text is kept as is.
std::string describe(const Node& node, bool tag_as_enum = true);
// The float form of the description: shortest round trip, never an
// exponent, always a decimal point ("2.0", "0.5", "1e20" as
// "100000000000000000000.0"); inf, -inf and NaN as such.
std::string float_text(double value);
// "string " and the quoted, escaped text.
std::string describe_string(std::string_view text);
// The text in double quotes with those escapes.
std::string quote(std::string_view text);

// ---- The name lists of messages ------------------------------------------
// One name "`a`", two "`a` or `b`", more "one of `a`, `b`, `c`".
std::string name_list(std::span<const std::string_view> names);

// ---- The fixed message texts ---------------------------------------------
std::string missing_field(std::string_view key);
// "unknown field `k`, expected ..." or "unknown field `k`, there are no fields".
std::string unknown_field(std::string_view key, std::span<const std::string_view> keys);
std::string duplicate_field(std::string_view key);
// "unknown variant `v`, expected ..." or "..., there are no variants".
std::string unknown_variant(std::string_view name, std::span<const std::string_view> names);
std::string invalid_type(std::string_view found, std::string_view expected);
std::string invalid_value(std::string_view found, std::string_view expected);
std::string invalid_length(std::size_t count, std::string_view expected);
// "{n} elements in sequence" ("1 element in sequence").
std::string elements_in_sequence(std::size_t keys);
// "data did not match any variant of untagged enum {name}".
std::string no_variant_matched(std::string_view name);
inline constexpr std::string_view enum_in_buffer = "untagged and internally tagged enums do not support enum input";
inline constexpr std::string_view recursion_limit = "recursion limit exceeded";
inline constexpr std::string_view alias_limit = "alias expansion limit exceeded";

}  // namespace vornask::platform::yaml
