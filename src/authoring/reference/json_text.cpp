/*
 * Builds a value tree from the events of the JSON reader, then offers lookups into that tree and
 * writes it back as text. `read_json` drives a `TreeBuilder`, whose stack holds the collections
 * still open. The lookups return pointers into the tree they are given, so the tree must outlive
 * them.
 */
#include "authoring/reference/json_text.hpp"

#include <utility>

#include "platform/json/indented.hpp"

namespace vornask::authoring::reference {

namespace {

// Builds the tree without recursion: open collections on a stack; an open
// object holds the key of the member being read.
class TreeBuilder final : public json::Events {
 public:
  json::Value take() { return std::move(root_); }

  Outcome null_value() override { return put(json::Value(nullptr)); }
  Outcome boolean(bool v) override { return put(json::Value(v)); }
  Outcome integer(std::int64_t v) override { return put(json::Value(v)); }
  Outcome unsigned_integer(std::uint64_t v) override { return put(json::Value(v)); }
  Outcome number(double v) override { return put(json::Value(v)); }
  Outcome string(std::string&& v) override { return put(json::Value(std::move(v))); }
  Outcome begin_object() override { return open(json::Value(json::Object{})); }
  Outcome key(std::string&& name) override {
    // The name waits in its own object's entry while the member is read, so keys of nested objects
    // cannot overwrite it.
    open_.back().key = std::move(name);
    return std::nullopt;
  }
  Outcome end_object() override { return close(); }
  Outcome begin_array() override { return open(json::Value(json::Array{})); }
  Outcome end_array() override { return close(); }

 private:
  struct Open {
    json::Value value;
    std::string key;  // of the member being read, in an object
  };

  Outcome open(json::Value collection) {
    // Checked before the push: with 128 collections open, the 129th is refused.
    if (open_.size() == max_json_depth) return error_here("nesting deeper than 128 levels");
    open_.push_back({std::move(collection), {}});
    return std::nullopt;
  }

  // Takes the finished collection off the stack first, so that `put` sees its parent on top, or an
  // empty stack when the outermost one closes.
  Outcome close() {
    json::Value done = std::move(open_.back().value);
    open_.pop_back();
    return put(std::move(done));
  }

  // For {"a":[1]}, 1 is appended to the open array, the closed array is stored under "a", and the
  // closed object becomes the root.
  Outcome put(json::Value v) {
    if (open_.empty()) {
      root_ = std::move(v);
      return std::nullopt;
    }
    Open& parent = open_.back();
    if (auto* array = std::get_if<json::Array>(&parent.value.v)) {
      array->push_back(std::move(v));
    } else {
      // Assigning lets a repeated key keep its last value: {"a":1,"a":2} ends with 2.
      std::get<json::Object>(parent.value.v).insert_or_assign(parent.key, std::move(v));
    }
    return std::nullopt;
  }

  std::vector<Open> open_;
  json::Value root_;
};

}  // namespace

std::expected<json::Value, json::ReadError> read_json(std::string_view text) {
  TreeBuilder builder;
  if (auto r = json::read(text, builder); !r) return std::unexpected(std::move(r.error()));
  return builder.take();
}

const json::Value* member(const json::Value& value, std::string_view key) {
  const auto* object = std::get_if<json::Object>(&value.v);
  if (object == nullptr) return nullptr;
  const auto it = object->find(key);
  return it == object->end() ? nullptr : &it->second;
}

// Accepts null so that it can wrap `member` directly, with an absent member and one of the wrong
// kind giving the same answer.
const json::Object* as_object(const json::Value* value) {
  return value != nullptr ? std::get_if<json::Object>(&value->v) : nullptr;
}

const json::Array* as_array(const json::Value* value) {
  return value != nullptr ? std::get_if<json::Array>(&value->v) : nullptr;
}

const std::string* as_string(const json::Value* value) {
  return value != nullptr ? std::get_if<std::string>(&value->v) : nullptr;
}

std::string write_indented(const json::Value& value) {
  json::IndentedWriter w;
  w.value(value);
  std::string out = w.take();
  out += '\n';
  return out;
}

}  // namespace vornask::authoring::reference
