/*
 * Implements the failure object handed up through nested reads and the wording of its messages. A
 * failure starts open with only a message; it can be marked as coming from buffered content and is
 * finally placed, which gives it the path and mark that text() puts around the message. The
 * tracked path is kept apart from these, and the first one recorded stays. The free functions
 * depend only on their arguments: some turn nodes, strings and name lists into phrases, others
 * join such phrases into whole messages.
 */
#include "platform/yaml/error.hpp"

#include <charconv>
#include <cmath>

#include "platform/base/quote.hpp"
#include "platform/yaml/node.hpp"

namespace vornask::platform::yaml {

// The accessors dereference data_ unchecked. A moved-from error has no data, so it may only be
// assigned to or destroyed.
Error::Error(std::string message) : data_(std::make_unique<Data>()) { data_->message = std::move(message); }
Error::Error(const Error& other) : data_(std::make_unique<Data>(*other.data_)) {}
Error& Error::operator=(const Error& other) {
  // The new copy exists before the old data is released, so an allocation that throws leaves this
  // error as it was.
  if (this != &other) data_ = std::make_unique<Data>(*other.data_);
  return *this;
}
Error::~Error() = default;

std::string Error::text() const {
  std::string out;
  if (!data_->path.empty()) {
    out = data_->path;
    out += ": ";
  }
  out += data_->message;
  if (data_->mark.known()) {
    out += " at line ";
    out += std::to_string(data_->mark.line);
    out += " column ";
    out += std::to_string(data_->mark.column);
  }
  return out;
}

Error& Error::place(std::string path, Mark mark) {
  // Takes a copy, so it has to run before path is moved away below. An earlier tracked path
  // survives this, while path and mark are overwritten.
  track(path);
  data_->path = std::move(path);
  data_->mark = mark;
  data_->state = State::placed;
  return *this;
}

Error& Error::track(std::string path) {
  if (!data_->tracked_set) {
    data_->tracked = std::move(path);
    data_->tracked_set = true;
  }
  return *this;
}

Error& Error::from_buffer() {
  // A failure that is already placed keeps its state, so marking it on the way out cannot undo its
  // position.
  if (data_->state == State::open) data_->state = State::from_buffer;
  return *this;
}

void append_path_index(std::string& path, std::size_t index) {
  path += '[';
  path += std::to_string(index);
  path += ']';
}

void append_path_key(std::string& path, std::string_view key) {
  if (!path.empty()) path += '.';
  path += key;
}

std::string float_text(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char buf[512];
  // Fixed format without a precision gives the shortest digits that read back as the same value.
  // The longest doubles take fewer than 400 characters this way, so the buffer suffices. A whole
  // value such as 2 comes out without a point and gets ".0" below.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  std::string out(buf, ec == std::errc() ? end : buf);
  if (out.find('.') == std::string::npos) out += ".0";
  return out;
}

std::string quote(std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  auto code_escape = [&](unsigned c) {
    out += "\\u{";
    if (c >= 16) out += hex[c >> 4];
    out += hex[c & 15];
    out += '}';
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          code_escape(c);
        } else if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
          // C1 control characters (U+0080 to U+009F).
          code_escape(static_cast<unsigned char>(text[++i]));
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
  return out;
}

std::string describe_string(std::string_view text) { return "string " + quote(text); }

std::string describe(const Node& node, bool tag_as_enum) {
  if (tag_as_enum && node.tagged()) return "enum";
  switch (node.kind()) {
    case Kind::Null: return "unit value";
    case Kind::Bool: return node.boolean() ? "boolean `true`" : "boolean `false`";
    case Kind::UInt: return "integer `" + std::to_string(node.unsigned_value()) + "`";
    case Kind::NegInt: return "integer `" + std::to_string(node.negative_value()) + "`";
    case Kind::Float: return "floating point `" + float_text(node.float_value()) + "`";
    case Kind::String: return describe_string(node.text());
    case Kind::Sequence: return "sequence";
    case Kind::Mapping: return "map";
  }
  return "unit value";
}

std::string name_list(std::span<const std::string_view> names) {
  // The callers below test for an empty list first, since "expected " would otherwise have nothing
  // after it.
  if (names.empty()) return {};
  if (names.size() == 1) return platform::ticked(names[0]);
  if (names.size() == 2) return platform::ticked(names[0]) + " or " + platform::ticked(names[1]);
  std::string out = "one of ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i) out += ", ";
    out += platform::ticked(names[i]);
  }
  return out;
}

std::string missing_field(std::string_view key) { return "missing field `" + std::string(key) + "`"; }

std::string unknown_field(std::string_view key, std::span<const std::string_view> keys) {
  std::string out = "unknown field `" + std::string(key) + "`, ";
  return out + (keys.empty() ? "there are no fields" : "expected " + name_list(keys));
}

std::string duplicate_field(std::string_view key) { return "duplicate field `" + std::string(key) + "`"; }

std::string unknown_variant(std::string_view name, std::span<const std::string_view> names) {
  std::string out = "unknown variant `" + std::string(name) + "`, ";
  return out + (names.empty() ? "there are no variants" : "expected " + name_list(names));
}

std::string invalid_type(std::string_view found, std::string_view expected) {
  return "invalid type: " + std::string(found) + ", expected " + std::string(expected);
}

std::string invalid_value(std::string_view found, std::string_view expected) {
  return "invalid value: " + std::string(found) + ", expected " + std::string(expected);
}

std::string invalid_length(std::size_t count, std::string_view expected) {
  return "invalid length " + std::to_string(count) + ", expected " + std::string(expected);
}

std::string elements_in_sequence(std::size_t keys) {
  return std::to_string(keys) + (keys == 1 ? " element in sequence" : " elements in sequence");
}

std::string no_variant_matched(std::string_view name) {
  return "data did not match any variant of untagged enum " + std::string(name);
}

}  // namespace vornask::platform::yaml
