// Indented JSON for people and tools that read it: two spaces per level, a
// line break after every opening bracket and between members, ": " between
// key and value, empty arrays and objects as [] and {}. Members come in the
// order they are written, so a record keeps its declared order; scalars are
// written as the compact writer writes them.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/json/json.hpp"

namespace vornask::platform::json {

class IndentedWriter {
 public:
  void begin_object();
  void end_object();
  void begin_array();
  void end_array();
  // The next member's key (inside an object).
  void key(std::string_view name);
  // A whole value; objects of a tree in their key order.
  void value(const Value& v);

  const std::string& text() const { return out_; }
  std::string take() { return std::move(out_); }

 private:
  void before_value();
  void open(char bracket);
  void close(char bracket);
  void newline();

  std::string out_;
  // Per open collection: whether it holds a member yet.
  std::vector<bool> filled_;
  bool after_key_ = false;
};

}  // namespace vornask::platform::json
