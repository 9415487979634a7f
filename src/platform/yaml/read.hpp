// The reading engine over the generic tree: one `Input` type carries a node
// and the path it is read on, and every reader is a callable
//
//     Result<T> reader(yaml::Input in);
//
// so the same reader serves both paths; the differences come from the
// layer's primitives (text, keywords, records, lists, ...), never from the
// readers built on them.
//
// The paths (`Source`); a tag below is one the layer gives no meaning
// (Node::tagged: a local or a verbatim tag).
//   - stream: the path-tracked reading of a document from its root
//     (`read_stream`). Untagged scalars are text where text is wanted (a
//     plain 5 is the text "5"), a record or list may be an empty value, a
//     keyword may be a tag, and every failure gets a path and a
//     position (Frame, below).
//   - buffer: content captured from the stream (`capture`, `read_buffered`,
//     and the tagged and untagged choices do it). Scalars are typed (only a
//     String is text), records also take their sequence form, a keyword also
//     takes a single-key mapping, a tag anywhere in the captured node
//     fails the capture, a whole-number `type` tag selects a kind by index.
//     Failures have no path or position of their own.
//   - tree: a node of the generic tree read directly (`read_tree`, the
//     parsing locator, merged locale packs). As buffer, except that a `type`
//     tag must be text and that a tag is refused only at a node that
//     is read: content that a record skips is never looked at. Tagged and
//     untagged choices and keywords read their whole node, so they refuse a
//     tag anywhere in it, as the buffer does.
//
// Placing failures on the stream. Each node entered on the stream is a
// Frame (kept on the C++ stack while its value is read). A failure leaving a
// frame is placed at that frame's node (path and position) unless it was
// raised inside buffered content: such a failure skips the captured node
// and is placed at the nearest enclosing frame, the node whose read from the
// text was still under way. The tracked path is the innermost frame the
// failure left. Key failures (unknown or unreadable keys) are placed at the
// key: the mapping's path with the key's position; the tracker records the
// mapping's path followed by the key.
//
// Custom value readers are plain functions of Input. To read a node's
// children use for_each_element / for_each_entry (they keep the frames);
// to read a value as a buffered copy wrap the whole reader in
// read_buffered, so every failure inside it is placed like buffered ones.
#pragma once

#include <cstddef>
#include <concepts>
#include <cstdint>
#include <expected>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/yaml/error.hpp"
#include "platform/yaml/node.hpp"

namespace vornask::platform::yaml {

enum class Source : std::uint8_t { stream, buffer, tree };

class Input;

template <class R>
using value_of = typename std::invoke_result_t<const R&, Input>::value_type;

// A reader that can also fill a member of type M where it lies
// (`into(in, member)`), so a large record is not built aside and moved.
template <class R, class M>
concept reads_into = requires(const R& r, Input in, M& m) {
  { r.into(in, m) } -> std::same_as<std::expected<void, Error>>;
};

// One node entered on the stream, linked to the frame of its parent.
class Frame {
 public:
  enum class Step : std::uint8_t { root, key, index, keyword, unnamed };

  Frame(const Frame* parent, const Node& node, Step step, std::string_view key = {}, std::size_t index = 0)
      : parent_(parent), node_(&node), key_(key), index_(index), step_(step) {}
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

  const Node& node() const { return *node_; }
  // The spelled path: keys joined by ".", elements as [i], "?" for an
  // unnamed step; empty for the root.
  std::string path() const;
  // What a failure gets when it leaves this frame (see the header comment).
  void settle(Error& error) const;

 private:
  void spell(std::string& out) const;

  const Frame* parent_;
  const Node* node_;
  std::string_view key_;
  std::size_t index_;
  Step step_;
};

class Input {
 public:
  Input(const Node& node, Source source, const Frame* frame, bool captured)
      : node_(&node), frame_(frame), source_(source), captured_(captured || source == Source::buffer) {}

  const Node& node() const { return *node_; }
  Kind kind() const { return node_->kind(); }
  Source source() const { return source_; }
  bool on_stream() const { return source_ == Source::stream; }
  // Whether tags were already refused for this node and all below it
  // (always on the buffer path; on the tree once a reader captured it; never
  // on the stream).
  bool captured() const { return captured_; }
  // The frame of this node on the stream, null elsewhere.
  const Frame* frame() const { return frame_; }

  // Null by this path's rule: a Null node without a tag (on the stream
  // also only a plain one, so a quoted "null" is text everywhere).
  bool is_null() const;
  // An empty value (a key followed by nothing), which the stream takes as an
  // empty record, list or map.
  bool is_empty_value() const { return source_ == Source::stream && node_->empty_value(); }
  // The value found, as the primitives describe it: on the stream a local
  // tag is ignored (a tagged plain 5 is "integer `5`"), elsewhere a tagged
  // node is "enum". Readers that take "a node of any kind" call
  // describe(in.node()) instead, which names a tagged node "enum" always.
  std::string found() const;
  // "invalid type: {found()}, expected {expected}".
  Error invalid_type(std::string_view expected) const;

  // The same node read on the same path as captured content.
  Input as_captured() const { return Input(*node_, source_ == Source::stream ? Source::buffer : source_, nullptr, true); }
  // Another node read on this node's path and frame (a derived node such
  // as the rest of a tagged record).
  Input with_node(const Node& node) const { return Input(node, source_, frame_, captured_); }

 private:
  const Node* node_;
  const Frame* frame_;
  Source source_;
  bool captured_;
};

// ---- Entry points ----------------------------------------------------------

// Stream reading of a document's root, with path tracking.
template <class R>
Result<value_of<R>> read_stream(const Document& doc, const R& reader);
// Buffered reading of captured content (a node that holds no tag, or
// whose tags should be refused like captured ones).
template <class R>
Result<value_of<R>> read_buffer(const Node& node, const R& reader);
// Reading a node of the generic tree (the parsing locator's re-read).
template <class R>
Result<value_of<R>> read_tree(const Node& node, const R& reader);
// parse(text) followed by read_stream.
template <class R>
Result<value_of<R>> from_text(std::string_view text, const R& reader);

// ---- Capturing -------------------------------------------------------------

// The node as buffered content. Where the node is not yet captured, a local
// tag on it or below it (keys included) fails with enum_in_buffer; on the
// stream that failure is placed like any failure inside buffered content
// (the tracker records the captured node, the text the enclosing one).
Result<Input> capture(Input in);
// Reads a buffered copy of the node: capture, then `reader`. On the stream
// a failure of `reader` is placed at the nearest enclosing node read from
// the text (the captured node's own read has finished).
template <class R>
Result<value_of<R>> read_buffered(Input in, const R& reader);

// ---- Walking collections ---------------------------------------------------

class Element {
 public:
  Element(Input sequence, std::size_t index) : seq_(sequence), index_(index) {}
  std::size_t index() const { return index_; }
  const Node& node() const { return seq_.node().element(index_); }
  bool is_null() const { return seq_.with_node(node()).is_null(); }
  // Reads the element; on the stream in its own frame ([index]).
  template <class R>
  Result<value_of<R>> read(const R& reader) const;
  // Reads the element into `target` with a reader that reads into it.
  template <class R, class M>
  Result<void> read_into(const R& reader, M& target) const;

 private:
  Input seq_;
  std::size_t index_;
};

class Entry {
 public:
  Entry(Input mapping, std::size_t index) : map_(mapping), index_(index) {}
  std::size_t index() const { return index_; }
  const Node& key() const { return map_.node().key(index_); }
  const Node& value() const { return map_.node().value(index_); }
  // The key as text: on the stream any scalar's text; on the other paths a
  // String only (on the tree a tagged key is refused as enum input).
  // Otherwise "invalid type: {}, expected {expected}", placed at the key.
  Result<std::string_view> key_text(std::string_view expected = "a string") const;
  // Whether the value is null (as Element::is_null for an element).
  bool is_null() const { return map_.with_node(value()).is_null(); }
  // Reads the value; on the stream in its own frame (named by the key).
  template <class R>
  Result<value_of<R>> read(const R& reader) const;
  // Reads the value into `target` with a reader that reads into it.
  template <class R, class M>
  Result<void> read_into(const R& reader, M& target) const;
  // A failure about the key itself (on the stream: the mapping's path, the
  // key's position; the tracker records the mapping's path and the key).
  Error key_error(std::string message) const;

 private:
  Input map_;
  std::size_t index_;
};

// Calls f(const Element&) -> Result<void> for each element in order; stops
// at the first failure. Accepts a sequence, and on the stream an empty
// value; anything else fails with "invalid type: {}, expected {expected}".
template <class F>
Result<void> for_each_element(Input in, std::string_view expected, F&& f);
// Calls f(const Entry&) -> Result<void> for each entry in document order;
// stops at the first failure. Accepts a mapping, and on the stream an empty
// value; anything else fails with "invalid type: {}, expected {expected}".
template <class F>
Result<void> for_each_entry(Input in, std::string_view expected, F&& f);

// ---- Value readers ---------------------------------------------------------

// Text ("a string"). Stream: any scalar's text as written, whatever its
// kind or tag. Elsewhere: a String only ("invalid type: integer `5`,
// expected a string").
struct Text {
  Result<std::string> operator()(Input in) const;
};
inline constexpr Text text{};

// Text that refuses a null, which the stream would otherwise read as the
// text "~" or "null" (locale packs and font pack manifests).
struct TextValue {
  Result<std::string> operator()(Input in) const;
};
inline constexpr TextValue text_value{};

// A boolean ("a boolean"): the core schema's true/false spellings.
struct Boolean {
  Result<bool> operator()(Input in) const;
};
inline constexpr Boolean boolean{};

// Numbers of a fixed machine type, named in messages by `name`. Floats take
// any number; a whole type refuses a float ("invalid type: floating point
// `1.5`, expected usize") and a number out of its range ("invalid value:
// integer `-1`, expected usize"); anything else is a wrong kind.
template <class T>
struct Number {
  std::string_view name;
  Result<T> operator()(Input in) const;
};
inline constexpr Number<double> f64{"f64"};
inline constexpr Number<float> f32{"f32"};
inline constexpr Number<std::uint8_t> u8{"u8"};
inline constexpr Number<std::uint16_t> u16{"u16"};
inline constexpr Number<std::uint32_t> u32{"u32"};
inline constexpr Number<std::uint64_t> u64{"u64"};
inline constexpr Number<std::size_t> usize{"usize"};
inline constexpr Number<std::int8_t> i8{"i8"};
inline constexpr Number<std::int16_t> i16{"i16"};
inline constexpr Number<std::int32_t> i32{"i32"};
inline constexpr Number<std::int64_t> i64{"i64"};

// A list ("a sequence") of values read by `element`; the first failing
// element ends the read. On the stream an empty value is an empty list.
template <class R>
struct List {
  R element;
  Result<std::vector<value_of<R>>> operator()(Input in) const;
};
template <class R>
constexpr List<R> list(R element) {
  return {element};
}

// A map of text keys ("a map") to values read by `value`, held in ascending
// byte order of the keys. On the stream an empty value is an empty map and
// a key is any scalar's text; elsewhere a key must be a String. Two keys of
// one text fail with "duplicate field `{}`".
template <class R>
struct Map {
  R value;
  Result<std::map<std::string, value_of<R>>> operator()(Input in) const;
};
template <class R>
constexpr Map<R> map(R value) {
  return {value};
}

// Null (by the path's rule, Input::is_null) as none, anything else read by
// `inner`.
template <class R>
struct Option {
  R inner;
  Result<std::optional<value_of<R>>> operator()(Input in) const;
};
template <class R>
constexpr Option<R> option(R inner) {
  return {inner};
}

// A reader of T made from a function that fills a T where it lies. As a
// field's reader it fills a member that makes its T in place (an owning
// pointer or an optional: `emplace()`), so a large record is read straight
// into its final home. A failed read leaves such a member empty.
template <class T>
struct InPlace {
  Result<void> (*fill)(Input, T&);
  Result<T> operator()(Input in) const {
    Result<T> out(std::in_place);
    auto r = fill(in, *out);
    if (!r) out = fail(std::move(r.error()));
    return out;
  }
  template <class M>
    requires requires(M& m) {
      { m.emplace() } -> std::same_as<T&>;
    }
  Result<void> into(Input in, M& member) const {
    auto r = fill(in, member.emplace());
    if (!r) member = M();
    return r;
  }
};

// ===========================================================================
// Implementation of the templates above.

namespace detail {
Result<std::uint64_t> read_unsigned(Input in, std::uint64_t max, std::string_view name);
Result<std::int64_t> read_signed(Input in, std::int64_t min, std::int64_t max, std::string_view name);
Result<double> read_float(Input in, std::string_view name);
// Capture for the paths that need it (the tree, before its first capture),
// for readers that read the whole node.
Result<Input> ensure_captured(Input in);
// The node as a reader of its own kind sees it: on the tree before any
// capture, a tag on the node itself is refused, while its children are
// checked only when they are read in turn.
Result<Input> ensure_untagged(Input in);
// Marks a failure raised inside buffered content.
Error& from_buffer(Error& error, const Input& in);
// A collection ready to walk: captured where needed, and its number of
// elements or entries (0 for an empty value on the stream); a node of
// another kind fails with "invalid type: {}, expected {expected}".
struct Walk {
  Input input;
  std::size_t count;
};
Result<Walk> walkable(Input in, Kind kind, std::string_view expected);
}  // namespace detail

template <class R>
Result<value_of<R>> read_stream(const Document& doc, const R& reader) {
  Frame root(nullptr, doc.root(), Frame::Step::root);
  auto r = reader(Input(doc.root(), Source::stream, &root, false));
  if (!r) root.settle(r.error());
  return r;
}

template <class R>
Result<value_of<R>> read_buffer(const Node& node, const R& reader) {
  return reader(Input(node, Source::buffer, nullptr, true));
}

template <class R>
Result<value_of<R>> read_tree(const Node& node, const R& reader) {
  return reader(Input(node, Source::tree, nullptr, false));
}

template <class R>
Result<value_of<R>> from_text(std::string_view text, const R& reader) {
  auto doc = parse(text);
  if (!doc) return fail(std::move(doc.error()));
  return read_stream(*doc, reader);
}

template <class R>
Result<value_of<R>> read_buffered(Input in, const R& reader) {
  auto captured = capture(in);
  if (!captured) return fail(std::move(captured.error()));
  auto r = reader(*captured);
  if (!r) detail::from_buffer(r.error(), in);
  return r;
}

namespace detail {
// Reads a child of `parent`; on the stream in its own frame. One result and
// one return, so the value is read straight into the caller's result, which
// matters for items nested through these reads.
template <class R>
Result<value_of<R>> read_child(Input parent, const Node& n, Frame::Step step, std::string_view key, std::size_t index,
                               const R& reader) {
  const bool stream = parent.on_stream();
  Frame frame(parent.frame(), n, step, key, index);
  Result<value_of<R>> r = reader(stream ? Input(n, Source::stream, &frame, false) : parent.with_node(n));
  if (!r && stream) frame.settle(r.error());
  return r;
}
template <class R, class M>
Result<void> read_child_into(Input parent, const Node& n, Frame::Step step, std::string_view key, std::size_t index,
                             const R& reader, M& target) {
  const bool stream = parent.on_stream();
  Frame frame(parent.frame(), n, step, key, index);
  Result<void> r = reader.into(stream ? Input(n, Source::stream, &frame, false) : parent.with_node(n), target);
  if (!r && stream) frame.settle(r.error());
  return r;
}
}  // namespace detail

template <class R>
Result<value_of<R>> Element::read(const R& reader) const {
  return detail::read_child(seq_, node(), Frame::Step::index, {}, index_, reader);
}

template <class R>
Result<value_of<R>> Entry::read(const R& reader) const {
  const Node& k = key();
  return detail::read_child(map_, value(), k.is_scalar() ? Frame::Step::key : Frame::Step::unnamed, k.text(), 0,
                            reader);
}

template <class R, class M>
Result<void> Element::read_into(const R& reader, M& target) const {
  return detail::read_child_into(seq_, node(), Frame::Step::index, {}, index_, reader, target);
}

template <class R, class M>
Result<void> Entry::read_into(const R& reader, M& target) const {
  const Node& k = key();
  return detail::read_child_into(map_, value(), k.is_scalar() ? Frame::Step::key : Frame::Step::unnamed, k.text(), 0,
                                 reader, target);
}

namespace detail {
template <class Place, class F>
Result<void> walk_each(Input in, Kind kind, std::string_view expected, F& f) {
  auto walk = walkable(in, kind, expected);
  if (!walk) return fail(std::move(walk.error()));
  for (std::size_t i = 0; i < walk->count; ++i) {
    auto r = f(Place(walk->input, i));
    if (!r) return r;
  }
  return {};
}
}  // namespace detail

template <class F>
Result<void> for_each_element(Input in, std::string_view expected, F&& f) {
  return detail::walk_each<Element>(in, Kind::Sequence, expected, f);
}

template <class F>
Result<void> for_each_entry(Input in, std::string_view expected, F&& f) {
  return detail::walk_each<Entry>(in, Kind::Mapping, expected, f);
}

template <class T>
Result<T> Number<T>::operator()(Input in) const {
  if constexpr (std::is_floating_point_v<T>) {
    auto r = detail::read_float(in, name);
    if (!r) return fail(std::move(r.error()));
    return static_cast<T>(*r);
  } else if constexpr (std::is_unsigned_v<T>) {
    auto r = detail::read_unsigned(in, static_cast<std::uint64_t>(std::numeric_limits<T>::max()), name);
    if (!r) return fail(std::move(r.error()));
    return static_cast<T>(*r);
  } else {
    auto r = detail::read_signed(in, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), name);
    if (!r) return fail(std::move(r.error()));
    return static_cast<T>(*r);
  }
}

template <class R>
Result<std::vector<value_of<R>>> List<R>::operator()(Input in) const {
  std::vector<value_of<R>> out;
  // Bounded by the children written for this node (an alias names a node
  // already counted).
  if (in.kind() == Kind::Sequence) out.reserve(in.node().size());
  auto r = for_each_element(in, "a sequence", [&](const Element& e) -> Result<void> {
    auto v = e.read(element);
    if (!v) return fail(std::move(v.error()));
    out.push_back(std::move(*v));
    return {};
  });
  if (!r) return fail(std::move(r.error()));
  return out;
}

template <class R>
Result<std::map<std::string, value_of<R>>> Map<R>::operator()(Input in) const {
  std::map<std::string, value_of<R>> out;
  auto r = for_each_entry(in, "a map", [&](const Entry& e) -> Result<void> {
    auto k = e.key_text();
    if (!k) return fail(std::move(k.error()));
    // Keys distinct in the tree can share a text (1 and '1' on the stream).
    std::string key(*k);
    if (out.contains(key)) return fail(e.key_error(duplicate_field(key)));
    auto v = e.read(value);
    if (!v) return fail(std::move(v.error()));
    out.emplace(std::move(key), std::move(*v));
    return {};
  });
  if (!r) return fail(std::move(r.error()));
  return out;
}

template <class R>
Result<std::optional<value_of<R>>> Option<R>::operator()(Input in) const {
  if (in.is_null()) return std::optional<value_of<R>>{};
  auto v = inner(in);
  if (!v) return fail(std::move(v.error()));
  return std::optional<value_of<R>>(std::move(*v));
}

}  // namespace vornask::platform::yaml
