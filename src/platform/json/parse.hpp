// Reading JSON input: the events of a text in document order, with the
// place the reader stands at, so that refusals found by the handler (an
// unknown key, a wrong kind of value) name a line and column like the
// parser's own errors do. Nothing is
// built here: the handler decides what to keep, and how deep it lets a value
// nest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace vornask::platform::json {

// A place in the text: line from 1; column = bytes from the start of the line
// up to and including the byte in question (0 before the first byte).
struct Position {
  std::size_t line = 1;
  std::size_t column = 0;
};

// The position just after the first `offset` bytes of `text`.
Position position_after(std::string_view text, std::size_t offset);

struct ReadError {
  std::string description;
  Position position;

  // "{description} at line {line} column {column}"
  std::string message() const;
};

class EventReader;

// The handler of one read. Every callback returns nothing to go on, or the
// error that stops the read (made with `error_here` or `error_at_next_token`).
class Events {
 public:
  using Outcome = std::optional<ReadError>;

  virtual ~Events() = default;

  virtual Outcome null_value() = 0;
  virtual Outcome boolean(bool value) = 0;
  // Whole numbers: negative ones arrive as `integer`, the others as
  // `unsigned_integer`; every other number as `number`.
  virtual Outcome integer(std::int64_t value) = 0;
  virtual Outcome unsigned_integer(std::uint64_t value) = 0;
  virtual Outcome number(double value) = 0;
  virtual Outcome string(std::string&& value) = 0;
  virtual Outcome begin_object() = 0;
  virtual Outcome key(std::string&& name) = 0;
  virtual Outcome end_object() = 0;
  virtual Outcome begin_array() = 0;
  virtual Outcome end_array() = 0;

 protected:
  // An error placed just after the last byte the reader consumed.
  ReadError error_here(std::string description) const;
  // An error placed on the first byte of what follows the last complete
  // value, past blanks and one separating comma.
  ReadError error_at_next_token(std::string description) const;

 private:
  friend class EventReader;
  const EventReader* reader_ = nullptr;
};

// Reads one JSON value from `text`, feeding `events`. After the value only
// blanks (space, tab, line feed, carriage return) may follow; anything else is
// refused as "trailing characters".
// The UTF-16 code unit that the four hex digits at the start of `digits`
// spell (the digits of a `\u` escape), or nothing.
std::optional<char32_t> escape_unit(std::string_view digits);

// The end of the run of bytes from `i` that a JSON string holds as they are
// and that need no look of their own: it stops at the first byte below 0x20,
// quote, backslash, or 0x7F and up (or at the end of `s`).
std::size_t plain_ascii_end(std::string_view s, std::size_t i);

// Strict JSON texts are read straight from the buffer; the others go through
// nlohmann's parser, which words syntax errors. Both give the same events at
// the same places.
std::expected<void, ReadError> read(std::string_view text, Events& events);
// The same read through nlohmann's parser alone.
std::expected<void, ReadError> read_with_parser(std::string_view text, Events& events);

}  // namespace vornask::platform::json
