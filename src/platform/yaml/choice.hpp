// Choices: keyword enumerations, records selected by a `type` key, and
// untagged choices.
//
// Keywords (enums without data), names in declaration order; the value is
// the enumerator at the name's position:
//
//     enum class Repeat : std::uint8_t { every_page, first_page, except_first_page, last_page };
//     inline constexpr auto repeat_keywords =
//         yaml::keywords<Repeat>("every_page", "first_page", "except_first_page", "last_page");
//
//   stream: a scalar names the keyword by its text; a node with a tag
//     names it by the tag, and must then be empty (a plain empty or null
//     scalar; another scalar fails with "invalid value: string "x", expected
//     null", placed at the key followed by the keyword; a collection with
//     "invalid type: map, expected unit"); an untagged mapping or sequence
//     fails with "invalid type: map, expected a YAML tag starting with '!'".
//   elsewhere: a String names the keyword; a mapping of one entry names it
//     by its key, the value being null or an empty mapping (else "invalid
//     type: {}, expected unit"); another mapping fails with "invalid value:
//     map, expected map with a single key"; anything else with "invalid
//     type: {}, expected string or map".
//   unknown names fail with "unknown variant `{}`, expected {}". Null is not
//   absence here: wrap in yaml::option or use an optional record key.
//
// Records selected by a tag key ("internally tagged enum {name}"):
//
//     using Body = std::variant<FlowBody, AbsoluteBody>;
//     inline constexpr auto body = yaml::tagged<Body>("Body",
//         yaml::variant("flow", flow_body), yaml::variant("absolute", absolute_body));
//
//   A mapping (the `type` entry anywhere, a second one "duplicate field
//   `type`", none "missing field `type`") or a sequence (the tag first, then
//   the selected record's sequence form; empty: "missing field `type`").
//   The tag: on the stream any scalar's text; on the buffer a String, or a
//   whole number n selecting variant n ("invalid value: integer `{}`,
//   expected variant index 0 <= i < {count}"); on the tree a String only;
//   otherwise "invalid type: {}, expected variant identifier". A scalar or
//   null for the whole node: "invalid type: {}, expected internally tagged
//   enum {name}"; on the stream a node with a tag gives "enum" there.
//   The tree captures the whole node first, as the buffer has it. On the
//   stream the other entries are captured in document order; they are read
//   by the variant's reader as buffered content, so their failures are
//   placed at the enclosing node.
//   The value of a variant reader is converted to T (T(std::move(v))).
//
// Untagged choices ("data did not match any variant of untagged enum {name}"):
//
//     inline constexpr auto version = yaml::untagged<Version>("Version", yaml::f64, yaml::text);
//
//   The node is captured, then each alternative is read from the captured
//   node in order; the first that reads wins. When none does, only the
//   choice's message is reported, placed like any buffered failure.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>
#include <utility>

#include "platform/yaml/read.hpp"

namespace vornask::platform::yaml {

namespace detail {
Result<std::size_t> read_keyword(Input in, std::span<const std::string_view> names);

// The entries or elements of a tagged record after its tag.
class Rest {
 public:
  const Node& node() const { return mapping_ ? mapping_->node() : sequence_->node(); }
  void set_mapping_without(const Node& mapping, std::size_t skipped) { mapping_.emplace(mapping, skipped); }
  void set_sequence_tail(const Node& sequence) { sequence_.emplace(sequence, 1); }

 private:
  std::optional<MappingWithout> mapping_;
  std::optional<SequenceTail> sequence_;
};

// Reads the tag of a tagged record and captures the rest; gives the
// selected variant's index, with the rest in `rest`.
Result<std::size_t> select_variant(Input in, std::string_view name, std::span<const std::string_view> names,
                                   std::string_view tag_key, Rest& rest);
}  // namespace detail

template <class E, std::size_t N>
struct Keywords {
  std::array<std::string_view, N> names;

  Result<E> operator()(Input in) const {
    auto index = detail::read_keyword(in, names);
    if (!index) return fail(std::move(index.error()));
    return static_cast<E>(*index);
  }
};

template <class E, class... S>
constexpr Keywords<E, sizeof...(S)> keywords(S... names) {
  return {{std::string_view(names)...}};
}

template <class R>
struct Variant {
  std::string_view name;
  R reader;
};

template <class R>
constexpr Variant<R> variant(std::string_view name, R reader) {
  return {name, reader};
}

template <class T, class... V>
class Tagged {
 public:
  constexpr Tagged(std::string_view name, V... variants)
      : name_(name), variants_(variants...), names_{variants.name...} {}

  // The same choice selected by another key than `type`.
  constexpr Tagged with_tag_key(std::string_view key) const {
    Tagged t = *this;
    t.tag_key_ = key;
    return t;
  }

  // Items nest through their variants, so this frame stays small: the
  // selected variant is read through a table of functions, each holding only
  // its own result, and the value is built in place in the one result.
  Result<T> operator()(Input in) const {
    detail::Rest rest;
    auto index = detail::select_variant(in, name_, names_, tag_key_, rest);
    Result<T> out = index ? readers[*index](*this, in.with_node(rest.node()).as_captured())
                          : Result<T>(std::unexpect, std::move(index.error()));
    if (!out && index) detail::from_buffer(out.error(), in);
    return out;
  }

  std::string_view name() const { return name_; }

 private:
  template <std::size_t I>
  static Result<T> read_variant(const Tagged& self, Input body) {
    auto v = std::get<I>(self.variants_).reader(body);
    if (!v) return Result<T>(std::unexpect, std::move(v.error()));
    return Result<T>(std::in_place, std::move(*v));
  }

  using VariantReader = Result<T> (*)(const Tagged&, Input);
  static constexpr auto readers = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<VariantReader, sizeof...(V)>{&Tagged::read_variant<I>...};
  }(std::index_sequence_for<V...>{});

  std::string_view name_;
  std::tuple<V...> variants_;
  std::array<std::string_view, sizeof...(V)> names_;
  std::string_view tag_key_ = "type";
};

template <class T, class... V>
constexpr Tagged<T, V...> tagged(std::string_view name, V... variants) {
  return Tagged<T, V...>(name, variants...);
}

template <class T, class... A>
struct Untagged {
  std::string_view name;
  std::tuple<A...> alternatives;

  Result<T> operator()(Input in) const {
    auto captured = capture(in);
    if (!captured) return fail(std::move(captured.error()));
    std::optional<T> out;
    std::apply(
        [&](const auto&... alternative) {
          ((out ? void() : [&] {
            auto v = alternative(*captured);
            if (v) out.emplace(std::move(*v));
          }()), ...);
        },
        alternatives);
    if (out) return std::move(*out);
    Error e(no_variant_matched(name));
    detail::from_buffer(e, in);
    return fail(std::move(e));
  }
};

template <class T, class... A>
constexpr Untagged<T, A...> untagged(std::string_view name, A... alternatives) {
  return {name, {alternatives...}};
}

}  // namespace vornask::platform::yaml
