#include "platform/yaml/choice.hpp"

#include "platform/yaml/record.hpp"

namespace vornask::platform::yaml::detail {

namespace {

Result<std::size_t> match(std::string_view name, std::span<const std::string_view> names) {
  const std::size_t i = find_key(names, name);
  if (i == names.size()) return fail(unknown_variant(name, names));
  return i;
}

std::string_view collection_word(const Node& n) { return n.kind() == Kind::Mapping ? "map" : "sequence"; }

// A keyword named by a tag: its node must be empty. Failures are
// placed at the key followed by the keyword.
Result<void> check_unit(Input in, std::string_view keyword) {
  const Node& n = in.node();
  Error e("");
  if (n.is_scalar()) {
    // A tagged scalar resolves as an untagged one, so only a plain null
    // spelling is Null here.
    if (n.kind() == Kind::Null) return {};
    e = Error(invalid_value(describe_string(n.text()), "null"));
  } else {
    e = Error(invalid_type(collection_word(n), "unit"));
  }
  Frame frame(in.frame(), n, Frame::Step::keyword, keyword);
  frame.settle(e);
  return fail(std::move(e));
}

Result<std::size_t> read_tag(Input in, std::span<const std::string_view> names) {
  auto ready = ensure_captured(in);
  if (!ready) return fail(std::move(ready.error()));
  const Node& n = ready->node();
  constexpr std::string_view expected = "variant identifier";
  if (ready->on_stream()) {
    if (n.is_scalar()) return match(n.text(), names);
    return fail(invalid_type(collection_word(n), expected));
  }
  if (n.kind() == Kind::String) return match(n.text(), names);
  if (ready->source() == Source::buffer && n.kind() == Kind::UInt) {
    if (n.unsigned_value() < names.size()) return static_cast<std::size_t>(n.unsigned_value());
    return fail(invalid_value(ready->found(), "variant index 0 <= i < " + std::to_string(names.size())));
  }
  return fail(ready->invalid_type(expected));
}

// Captures one part of a tagged record on a path that is not captured yet.
// The part is checked in the record's own frame: the whole record is the
// buffered node, so a refusal is placed like any failure inside it.
Result<void> capture_part(Input record, const Node& part) {
  auto c = capture(record.with_node(part));
  if (!c) return fail(std::move(c.error()));
  return {};
}

}  // namespace

Result<std::size_t> read_keyword(Input in, std::span<const std::string_view> names) {
  const Node& n = in.node();
  if (in.on_stream()) {
    if (n.tagged()) {
      auto index = match(n.tag_name(), names);
      if (!index) return index;
      auto unit = check_unit(in, n.tag_name());
      if (!unit) return fail(std::move(unit.error()));
      return index;
    }
    if (n.is_scalar()) return match(n.text(), names);
    return fail(invalid_type(collection_word(n), "a YAML tag starting with '!'"));
  }
  auto ready = ensure_captured(in);
  if (!ready) return fail(std::move(ready.error()));
  if (n.kind() == Kind::String) return match(n.text(), names);
  if (n.kind() == Kind::Mapping) {
    if (n.size() != 1) return fail(invalid_value("map", "map with a single key"));
    const Node& key = n.key(0);
    if (key.kind() != Kind::String) return fail(invalid_type(describe(key), "variant identifier"));
    auto index = match(key.text(), names);
    if (!index) return index;
    const Node& value = n.value(0);
    if (value.kind() == Kind::Null || (value.kind() == Kind::Mapping && value.size() == 0)) return index;
    return fail(invalid_type(describe(value), "unit"));
  }
  return fail(ready->invalid_type("string or map"));
}

Result<std::size_t> select_variant(Input in, std::string_view name, std::span<const std::string_view> names,
                                   std::string_view tag_key, Rest& rest) {
  // Spelt only for a refusal: every item passes through here.
  auto expected = [name] { return "internally tagged enum " + std::string(name); };
  // The tree reads the whole node as buffered content; only the stream
  // reads the tag where it stands and captures the rest entry by entry.
  auto ready = ensure_captured(in);
  if (!ready) return fail(std::move(ready.error()));
  in = *ready;
  const Node& n = in.node();
  const bool uncaptured = !in.captured();
  if (uncaptured && n.tagged()) return fail(invalid_type("enum", expected()));
  auto tag = [&](Input v) { return read_tag(v, names); };
  if (n.kind() == Kind::Mapping) {
    std::size_t found = n.size();
    std::size_t index = 0;
    for (std::size_t i = 0; i < n.size(); ++i) {
      Entry entry(in, i);
      const Node& key = entry.key();
      if (uncaptured) {
        if (auto r = capture_part(in, key); !r) return fail(std::move(r.error()));
      }
      if (key.kind() == Kind::String && key.text() == tag_key) {
        if (found != n.size()) return fail(duplicate_field(tag_key));
        found = i;
        auto r = entry.read(tag);
        if (!r) return fail(std::move(r.error()));
        index = *r;
      } else if (uncaptured) {
        if (auto r = capture_part(in, entry.value()); !r) return fail(std::move(r.error()));
      }
    }
    if (found == n.size()) return fail(missing_field(tag_key));
    rest.set_mapping_without(n, found);
    return index;
  }
  if (n.kind() == Kind::Sequence) {
    if (n.size() == 0) return fail(missing_field(tag_key));
    auto index = Element(in, 0).read(tag);
    if (!index) return index;
    for (std::size_t i = 1; uncaptured && i < n.size(); ++i) {
      if (auto r = capture_part(in, n.element(i)); !r) return fail(std::move(r.error()));
    }
    rest.set_sequence_tail(n);
    return index;
  }
  return fail(in.invalid_type(expected()));
}

}  // namespace vornask::platform::yaml::detail
