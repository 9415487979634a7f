// The generic YAML value: one tree built from libyaml's events, shared by
// every reading path. Each node keeps what the readers above it need: its
// kind as resolved by the core schema, the scalar text as libyaml delivered
// it (quotes and escapes resolved), the scalar style, the tag, and the start
// position.
//
// Resolution of scalars (by `parse`):
//   - a plain scalar without a tag: empty, ~, null, Null, NULL give Null;
//     true/True/TRUE/false/False/FALSE give Bool; decimal digits with an
//     optional sign, 0x hex and 0o octal give UInt (0 and up) or NegInt;
//     the decimal float grammar (.5, 5., 1e3, 2.5E-3) and .inf/.nan in their
//     three spellings give Float; anything else is a String. Numbers with
//     leading zeros (0123) stay text. A whole number outside 64 bits becomes
//     a Float; a number whose float would be infinite (1e400) stays text.
//   - quoted, literal and folded scalars are always String;
//   - core tags decide for themselves: !!str gives String whatever the
//     style, !!int, !!float, !!bool and !!null resolve the text and refuse
//     one that does not fit ("invalid value: string "x", expected an
//     integer"); the other tags of the YAML namespace (!!binary) give String;
//   - a local tag (!name) or a global tag outside the YAML namespace (a
//     verbatim !<name>) is kept on the node and the node is resolved as if
//     it had no tag. Readers decide what a tag means (a keyword on the
//     stream, a refusal inside buffered content, an object in params).
//
// Aliases stand for the node they name: a parent holds the anchored node
// itself, so the tree is a DAG whose every walk sees the alias expanded.
// `parse` keeps that expansion bounded: aliases may add at most
// alias_budget_base plus alias_budget_per_node nodes per node written, and
// the depth seen through aliases counts against the nesting limit too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/yaml/error.hpp"

namespace vornask::platform::yaml {

enum class Kind : std::uint8_t { Null, Bool, UInt, NegInt, Float, String, Sequence, Mapping };

enum class ScalarStyle : std::uint8_t { Plain, SingleQuoted, DoubleQuoted, Literal, Folded };

// Collections nested deeper than this fail with "recursion limit exceeded".
inline constexpr std::size_t max_depth = 128;
// Nodes that aliases may add to the tree: the base, plus this many for each
// node written in the text. Real documents stay far below; a few KiB of
// nested aliases ("billion laughs") hit it at once.
inline constexpr std::uint64_t alias_budget_base = 1'000'000;
inline constexpr std::uint64_t alias_budget_per_node = 4;

class Node {
 public:
  // The resolved kind; a tag the layer gives no meaning does not change it
  // (see tagged()).
  Kind kind() const { return kind_; }
  bool is_collection() const { return kind_ == Kind::Sequence || kind_ == Kind::Mapping; }
  bool is_scalar() const { return !is_collection(); }

  // Typed content; each is meaningful for its kind only.
  bool boolean() const { return value_.b; }
  std::uint64_t unsigned_value() const { return value_.u; }  // UInt
  std::int64_t negative_value() const { return value_.i; }   // NegInt, always < 0
  double float_value() const { return value_.f; }           // Float
  // Any number (UInt, NegInt, Float) as a double; 0 for other kinds.
  double number() const;
  bool is_number() const { return kind_ == Kind::UInt || kind_ == Kind::NegInt || kind_ == Kind::Float; }

  // A scalar's text as the YAML layer delivers it (for every kind of
  // scalar: a plain 5 has the text "5"); empty for collections.
  std::string_view text() const { return is_scalar() ? std::string_view(text_, size_) : std::string_view{}; }
  ScalarStyle style() const { return style_; }
  bool plain() const { return style_ == ScalarStyle::Plain; }
  // A plain scalar with no text and no tag: a key followed by nothing.
  bool empty_value() const { return kind_ == Kind::Null && plain() && size_ == 0 && *tag_ == 0; }

  // The tag as libyaml resolved it: "!center" for a local tag, the name as
  // written for a verbatim one (!<money> gives "money"),
  // "tag:yaml.org,2002:str" for !!str; empty when the node has none.
  std::string_view tag() const { return tag_; }
  // Whether the node carries a tag that the layer gives no meaning: a local
  // tag (a "!" and a name) or a global tag outside the YAML namespace.
  bool tagged() const { return tagged_; }
  // Whether that tag is local, that is written with a leading "!".
  bool local_tag() const { return tagged_ && tag_[0] == '!'; }
  // The tag's name without one leading "!" ("center" for !center and for
  // !<center>); empty when the node is not tagged.
  std::string_view tag_name() const {
    return tagged_ ? tag().substr(tag_[0] == '!' ? 1 : 0) : std::string_view{};
  }
  // Whether this node or any node below it is tagged.
  bool has_tag_below() const { return tag_below_; }

  // Start of the node in the text, counted from 1; {0, 0} when unknown.
  Mark mark() const { return mark_; }

  // Number of elements (Sequence) or entries (Mapping); 0 for scalars.
  std::size_t size() const { return is_collection() ? size_ : 0; }
  const Node& element(std::size_t i) const { return *value_.children[i]; }
  const Node& key(std::size_t i) const { return *value_.children[2 * i]; }
  const Node& value(std::size_t i) const { return *value_.children[2 * i + 1]; }
  // The value of the first entry whose key is the string `key`.
  const Node* find(std::string_view key) const;

 private:
  friend class Builder;
  friend class MappingWithout;
  friend class SequenceTail;

  union Value {
    bool b;
    std::uint64_t u;
    std::int64_t i;
    double f;
    const Node* const* children;  // collections; a mapping holds key, value, key, value, ...
  };

  const char* text_ = "";
  const char* tag_ = "";  // NUL-terminated
  Value value_{.u = 0};
  Mark mark_;
  std::uint32_t size_ = 0;  // text bytes of a scalar, elements or entries of a collection
  Kind kind_ = Kind::Null;
  ScalarStyle style_ = ScalarStyle::Plain;
  bool tagged_ = false;
  bool tag_below_ = false;
};

// A plain untagged scalar's resolution (the rules above); only the field of
// its kind is meaningful.
struct Resolved {
  Kind kind = Kind::String;
  bool b = false;
  std::uint64_t u = 0;
  std::int64_t i = 0;
  double f = 0;
};
Resolved resolve_plain(std::string_view text);

// Deep equality of resolved values: kind, number or text, tag, and the
// children in order. Used for repeated mapping keys.
bool same_value(const Node& a, const Node& b);

// One parsed YAML text. Owns every node; nodes stay valid while the
// document lives (also when the document is moved).
class Document {
 public:
  Document(Document&&) noexcept;
  Document& operator=(Document&&) noexcept;
  ~Document();

  // The document's root. An empty text (no document at all) gives an empty
  // Null node with no position.
  const Node& root() const;
  // Nodes written in the text (aliases not counted).
  std::size_t node_count() const;
  // Nodes of the tree with every alias counted as the nodes it names.
  std::uint64_t expanded_count() const;

 private:
  friend class Builder;
  struct Storage;
  explicit Document(std::unique_ptr<Storage> storage);
  std::unique_ptr<Storage> storage_;
};

// The generic read: the whole text into a tree. Refuses, with a positioned
// `Error` (path prefix and " at line {} column {}" as for every failure):
// YAML syntax errors (libyaml's problem text), a text holding more than one
// document, collections nested deeper than max_depth ("recursion limit
// exceeded", raised as soon as the 129th level opens), a mapping holding the
// same key twice ("duplicate field `K`" for a text key K), aliases to unknown or still open anchors, alias expansion
// beyond the budget, and core-tagged scalars that do not fit their tag.
std::expected<Document, Error> parse(std::string_view text);

// A mapping made of another mapping's entries without one of them (the
// parsing locator re-reads an item without one key). Shares the entries'
// nodes with the original, which must outlive it.
class MappingWithout {
 public:
  MappingWithout(const Node& mapping, std::size_t skipped_entry);
  MappingWithout(const MappingWithout&) = delete;
  MappingWithout& operator=(const MappingWithout&) = delete;
  const Node& node() const { return node_; }

 private:
  std::vector<const Node*> children_;
  Node node_;
};

// A sequence of another sequence's elements from `first` on (the sequence
// form of a record after its tag element). Shares the elements' nodes.
class SequenceTail {
 public:
  SequenceTail(const Node& sequence, std::size_t first);
  SequenceTail(const SequenceTail&) = delete;
  SequenceTail& operator=(const SequenceTail&) = delete;
  const Node& node() const { return node_; }

 private:
  Node node_;
};

}  // namespace vornask::platform::yaml
