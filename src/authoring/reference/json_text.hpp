// JSON for the authoring tools: a text read into a value tree (the catalog
// and anything shaped like it), member lookups that treat a member of the
// wrong kind as absent, and the indented text people read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json.hpp"
#include "platform/json/parse.hpp"

namespace vornask::authoring::reference {

namespace json = platform::json;

// Collections nested deeper than this are refused while reading.
inline constexpr std::size_t max_json_depth = 128;

// One JSON value from `text`: whole numbers stay whole (negative ones as
// int64, the others as uint64), other numbers are doubles; a key met twice
// keeps its last value.
std::expected<json::Value, json::ReadError> read_json(std::string_view text);

// The member `key` of an object; null for anything else or when absent.
const json::Value* member(const json::Value& value, std::string_view key);
// The value as an object, array or string; null when it is another kind.
const json::Object* as_object(const json::Value* value);
const json::Array* as_array(const json::Value* value);
const std::string* as_string(const json::Value* value);

// Indented JSON: two spaces per level, a line break after every opening
// bracket and between members, ": " between key and value, empty arrays and
// objects as [] and {}. Members come in the order they are written.
class IndentedWriter {
 public:
  void begin_object();
  void end_object();
  void begin_array();
  void end_array();
  // The next member's key (inside an object).
  void key(std::string_view name);
  // A whole value; objects of the tree in their key order.
  void value(const json::Value& v);

  const std::string& text() const { return out_; }
  std::string take() { return std::move(out_); }

 private:
  void before_value();
  void open(char bracket);
  void close(char bracket);
  void newline();

  std::string out_;
  // Per open collection: whether it has a member yet.
  std::vector<bool> filled_;
  bool after_key_ = false;
};

// The value as indented text with keys in byte order and a final line feed:
// the normal form of the committed catalog.
std::string write_indented(const json::Value& value);

}  // namespace vornask::authoring::reference
