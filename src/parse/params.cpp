/*
 * Turns params text into one JSON value tree and looks values up in it by dotted path.
 * parse_params tries the direct read and falls back to parse_params_yaml, which reads a generic
 * tree, checks its numbers and converts it. In the conversion, untagged builds a node's value and
 * to_json wraps it if the node has a tag; they call each other down the tree.
 */
#include "parse/params.hpp"

#include <charconv>

#include "parse/direct_json.hpp"
#include "parse/parse.hpp"

namespace vornask::parse {

using platform::json::Array;
using platform::json::Object;
using platform::yaml::Kind;
using platform::yaml::Node;

namespace {

constexpr std::string_view key_not_string = "key must be a string";

std::expected<std::string, std::string> key_text(const Node& key) {
  // Comes before the kind is looked at, so even a tagged string is refused as a key, though a
  // tagged value is accepted.
  if (key.tagged()) return std::unexpected(std::string(key_not_string));
  switch (key.kind()) {
    case Kind::String: return std::string(key.text());
    case Kind::Bool: return std::string(key.boolean() ? "true" : "false");
    case Kind::UInt: return std::to_string(key.unsigned_value());
    case Kind::NegInt: return std::to_string(key.negative_value());
    case Kind::Float: {
      char buf[32];
      // Without a precision to_chars writes the shortest text that reads back as the same number,
      // so a float key 1.0 becomes "1"; 32 bytes are enough for that.
      const auto end = std::to_chars(buf, buf + sizeof buf, key.float_value()).ptr;
      return std::string(buf, end);
    }
    default: return std::unexpected(std::string(key_not_string));
  }
}

std::expected<Value, std::string> untagged(const Node& node) {
  switch (node.kind()) {
    case Kind::Null: return Value(nullptr);
    case Kind::Bool: return Value(node.boolean());
    case Kind::UInt: return Value(node.unsigned_value());
    case Kind::NegInt: return Value(node.negative_value());
    case Kind::Float: return Value(node.float_value());
    case Kind::String: return Value(node.text());
    case Kind::Sequence: {
      Array out;
      out.reserve(node.size());
      for (std::size_t i = 0; i < node.size(); ++i) {
        auto v = to_json(node.element(i));
        if (!v) return v;
        out.push_back(std::move(*v));
      }
      return Value(std::move(out));
    }
    case Kind::Mapping: {
      Object out;
      for (std::size_t i = 0; i < node.size(); ++i) {
        auto k = key_text(node.key(i));
        if (!k) return std::unexpected(std::move(k.error()));
        auto v = to_json(node.value(i));
        if (!v) return v;
        // Distinct YAML keys can share one text, as 1 and "1" do; the later one replaces the
        // value.
        out.insert_or_assign(std::move(*k), std::move(*v));
      }
      return Value(std::move(out));
    }
  }
  return Value(nullptr);
}

}  // namespace

std::expected<Value, std::string> to_json(const Node& node) {
  auto inner = untagged(node);
  if (!inner || !node.tagged()) return inner;
  Object wrapped;
  // Local and verbatim tags alike: !money and !<money> both give "!money".
  wrapped.emplace("!" + std::string(node.tag_name()), std::move(*inner));
  return Value(std::move(wrapped));
}

std::expected<Value, CoreError> parse_params(std::string_view text) {
  // A text over the cap skips the direct read, so parse_params_yaml alone answers for it.
  if (text.size() <= input_cap) {
    if (auto direct = read_direct_json(text)) return std::move(*direct);
  }
  return parse_params_yaml(text);
}

std::expected<Value, CoreError> parse_params_yaml(std::string_view text) {
  auto doc = read_generic(text, What::params);
  if (!doc) return std::unexpected(std::move(doc.error()));
  // Must come before the conversion, as JSON has no form for infinities or NaN.
  if (auto r = ensure_finite(doc->root(), What::params); !r) {
    return std::unexpected(std::move(r.error()));
  }
  auto value = to_json(doc->root());
  if (!value) return std::unexpected(CoreError::json(value.error()));
  return std::move(*value);
}

const Value* resolve_path(const Value& value, std::string_view path) {
  const Value* current = &value;
  std::size_t start = 0;
  while (true) {
    const auto dot = path.find('.', start);
    // For `a.b` the steps are "a", then "b" within its value. An empty path or step looks up a
    // member with an empty name, and a member whose own name holds a dot cannot be reached.
    const std::string_view step = path.substr(start, dot == std::string_view::npos ? path.npos : dot - start);
    const auto* object = std::get_if<Object>(&current->v);
    if (object == nullptr) return nullptr;
    const auto it = object->find(step);
    if (it == object->end()) return nullptr;
    current = &it->second;
    if (dot == std::string_view::npos) return current;
    start = dot + 1;
  }
}

}  // namespace vornask::parse
