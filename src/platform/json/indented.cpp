/*
 * Builds indented JSON from a stream of begin, key, value and end calls. The filled_ stack gives
 * the indentation by its depth and the need for a comma by its top entry, while after_key_ keeps a
 * value on its key's line.
 */
#include "platform/json/indented.hpp"

namespace vornask::platform::json {

void IndentedWriter::newline() {
  out_ += '\n';
  out_.append(2 * filled_.size(), ' ');
}

void IndentedWriter::before_value() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (filled_.empty()) return;
  if (filled_.back()) out_ += ',';
  filled_.back() = true;
  newline();
}

void IndentedWriter::open(char bracket) {
  before_value();
  out_ += bracket;
  filled_.push_back(false);
}

void IndentedWriter::close(char bracket) {
  // Needs an open collection. Popping before the line break puts the bracket at the parent's
  // indentation; an empty collection skips the break and closes as [] or {}.
  const bool filled = filled_.back();
  filled_.pop_back();
  if (filled) newline();
  out_ += bracket;
}

void IndentedWriter::begin_object() { open('{'); }
void IndentedWriter::end_object() { close('}'); }
void IndentedWriter::begin_array() { open('['); }
void IndentedWriter::end_array() { close(']'); }

void IndentedWriter::key(std::string_view name) {
  before_value();
  append_quoted(out_, name);
  out_ += ": ";
  after_key_ = true;
}

void IndentedWriter::value(const Value& v) {
  if (const auto* array = std::get_if<Array>(&v.v)) {
    begin_array();
    for (const auto& element : *array) value(element);
    end_array();
  } else if (const auto* object = std::get_if<Object>(&v.v)) {
    begin_object();
    for (const auto& [name, member] : *object) {
      key(name);
      value(member);
    }
    end_object();
  } else {
    before_value();
    write_to(out_, v);
  }
}

}  // namespace vornask::platform::json
