/*
 * Turns YAML nodes into numbers, strings and booleans, and attaches a path and a position to the
 * failures. The readers pass their input through `ensure_untagged` first, which refuses tags in
 * uncaptured tree input and leaves other input as it is, and then test the resolved kind. A
 * mismatch fails with what was found against what was expected, usually still without a position;
 * `Frame::settle` supplies that from the chain of frames. Text and keys are read more loosely on
 * the stream, where a scalar of whatever kind counts as text.
 */
#include "platform/yaml/read.hpp"

namespace vornask::platform::yaml {

namespace {

void append_step(std::string& out, Frame::Step step, std::string_view key, std::size_t index) {
  switch (step) {
    case Frame::Step::root: break;
    case Frame::Step::index: append_path_index(out, index); break;
    case Frame::Step::key:
    case Frame::Step::keyword: append_path_key(out, key); break;
    // A key that is not a scalar has no text to show, so the path gets "?" in its place.
    case Frame::Step::unnamed: append_path_key(out, "?"); break;
  }
}

std::string frame_path(const Frame* frame) { return frame ? frame->path() : std::string(); }

}  // namespace

// Recurses to the parent before adding its own step, so the path reads from the root down.
void Frame::spell(std::string& out) const {
  if (parent_) parent_->spell(out);
  append_step(out, step_, key_, index_);
}

std::string Frame::path() const {
  std::string out;
  spell(out);
  return out;
}

// An open error is placed at this frame's node. One from a buffer only gets its path tracked here
// and becomes open, so the next frame to settle it supplies the position. A placed one is only
// tracked.
void Frame::settle(Error& error) const {
  switch (error.data_->state) {
    case Error::State::placed: error.track(path()); break;
    case Error::State::from_buffer:
      error.track(path());
      error.data_->state = Error::State::open;
      break;
    case Error::State::open: error.place(path(), node_->mark()); break;
  }
}

// On the stream the style counts too: a quoted scalar that !!null resolved to Null is not null
// there, but is elsewhere. A tagged null such as !x ~ is null nowhere.
bool Input::is_null() const {
  return node_->kind() == Kind::Null && !node_->tagged() && (source_ != Source::stream || node_->plain());
}

std::string Input::found() const { return describe(*node_, source_ != Source::stream); }

Error Input::invalid_type(std::string_view expected) const { return Error(yaml::invalid_type(found(), expected)); }

// Refuses a tag at whatever depth with one test, since has_tag_below() covers the whole subtree.
// Input already captured returns at once.
Result<Input> capture(Input in) {
  if (in.captured()) return in;
  if (in.node().has_tag_below()) {
    // Refused as content of the buffer, so placed like any failure inside it.
    Error e{std::string(enum_in_buffer)};
    return fail(std::move(detail::from_buffer(e, in)));
  }
  return in.as_captured();
}

namespace detail {

Result<Input> ensure_captured(Input in) {
  if (in.source() == Source::tree && !in.captured()) return capture(in);
  return in;
}

// A scalar is its own whole subtree, so it can be captured outright. A collection is checked for
// its own tag only; its children stay uncaptured and must be checked when they are read.
Result<Input> ensure_untagged(Input in) {
  if (in.source() != Source::tree || in.captured()) return in;
  if (in.node().is_scalar()) return capture(in);
  if (in.node().tagged()) return fail(std::string(enum_in_buffer));
  return in;
}

Result<Walk> walkable(Input in, Kind kind, std::string_view expected) {
  auto ready = ensure_untagged(in);
  if (!ready) return fail(std::move(ready.error()));
  // Tested before the kind, so a key followed by nothing reads as a collection of 0 entries,
  // whether a sequence or a mapping is wanted.
  if (ready->is_empty_value()) return Walk{*ready, 0};
  if (ready->kind() != kind) return fail(ready->invalid_type(expected));
  return Walk{*ready, ready->node().size()};
}

Error& from_buffer(Error& error, const Input& in) {
  if (in.on_stream()) error.from_buffer();
  return error;
}

Result<std::uint64_t> read_unsigned(Input in, std::uint64_t max, std::string_view name) {
  auto ready = ensure_untagged(in);
  if (!ready) return fail(std::move(ready.error()));
  const Node& n = ready->node();
  if (n.kind() == Kind::UInt && n.unsigned_value() <= max) return n.unsigned_value();
  // With max 255, both 300 and -1 are integers out of range and give an invalid value; 1.5, or a
  // whole number too big for 64 bits, is a Float and gives an invalid type.
  if (n.kind() == Kind::UInt || n.kind() == Kind::NegInt) return fail(invalid_value(ready->found(), name));
  return fail(ready->invalid_type(name));
}

Result<std::int64_t> read_signed(Input in, std::int64_t min, std::int64_t max, std::string_view name) {
  auto ready = ensure_untagged(in);
  if (!ready) return fail(std::move(ready.error()));
  const Node& n = ready->node();
  // `max` must not be negative, as the cast would turn it into a huge bound. Non-negative numbers
  // are always UInt, so `min` is checked only for NegInt: with -128 to 127, 200 fails here and
  // -129 on the next test.
  if (n.kind() == Kind::UInt && n.unsigned_value() <= static_cast<std::uint64_t>(max))
    return static_cast<std::int64_t>(n.unsigned_value());
  if (n.kind() == Kind::NegInt && n.negative_value() >= min) return n.negative_value();
  if (n.kind() == Kind::UInt || n.kind() == Kind::NegInt) return fail(invalid_value(ready->found(), name));
  return fail(ready->invalid_type(name));
}

Result<double> read_float(Input in, std::string_view name) {
  auto ready = ensure_untagged(in);
  if (!ready) return fail(std::move(ready.error()));
  // Integers are accepted too, so 3 reads as 3.0; those beyond 2^53 may be rounded.
  if (ready->node().is_number()) return ready->node().number();
  return fail(ready->invalid_type(name));
}

}  // namespace detail

// On the stream the key 5 gives "5"; elsewhere only a String key will do. The view points into the
// node's text, so it must not outlive the document.
Result<std::string_view> Entry::key_text(std::string_view expected) const {
  const Node& k = key();
  if (map_.source() == Source::tree && !map_.captured() && k.has_tag_below()) return fail(std::string(enum_in_buffer));
  if (map_.on_stream() ? k.is_scalar() : k.kind() == Kind::String) return k.text();
  return fail(key_error(yaml::invalid_type(describe(k, !map_.on_stream()), expected)));
}

Error Entry::key_error(std::string message) const {
  Error e(std::move(message));
  if (map_.on_stream()) {
    const std::string path = frame_path(map_.frame());
    std::string tracked = path;
    const Node& k = key();
    // The tracked path includes the key itself, while the error is placed at the path of the
    // mapping with the key's own mark.
    append_step(tracked, k.is_scalar() ? Frame::Step::key : Frame::Step::unnamed, k.text(), 0);
    e.track(std::move(tracked));
    e.place(path, k.mark());
  }
  return e;
}

Result<std::string> Text::operator()(Input in) const {
  auto ready = detail::ensure_untagged(in);
  if (!ready) return fail(std::move(ready.error()));
  const Node& n = ready->node();
  // A plain 5 or true on the stream gives its text as written; off the stream the same node is an
  // invalid type.
  if (ready->on_stream() ? n.is_scalar() : n.kind() == Kind::String) return std::string(n.text());
  return fail(ready->invalid_type("a string"));
}

Result<std::string> TextValue::operator()(Input in) const {
  // Must come before the text read, which on the stream would accept ~ as the string "~". A quoted
  // "" is a String and still passes.
  if (in.is_null()) {
    return fail(in.invalid_type("a string"));
  }
  return text(in);
}

Result<bool> Boolean::operator()(Input in) const {
  auto ready = detail::ensure_untagged(in);
  if (!ready) return fail(std::move(ready.error()));
  // Goes by the resolved kind, so yes, 1 and a quoted "true" are refused.
  if (ready->kind() == Kind::Bool) return ready->node().boolean();
  return fail(ready->invalid_type("a boolean"));
}

}  // namespace vornask::platform::yaml
