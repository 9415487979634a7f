// Keyed records, declared once as data:
//
//     struct Band { std::optional<Repeat> repeat; std::optional<double> height;
//                   std::vector<Item> items; };
//
//     inline constexpr auto band = yaml::record<Band>("Band",
//         yaml::optional("repeat", &Band::repeat, repeat_keywords),
//         yaml::optional("height", &Band::height, yaml::f64),
//         yaml::defaulted("items", &Band::items, yaml::list(read_item)));
//
//     yaml::Result<Band> r = band(in);   // a record is a reader
//
// The key list (declaration order) gives the unknown-key message and the
// sequence form. The rules per key:
//   - required: an absent key fails with "missing field `{}`" (the first in
//     key order, checked after every entry was read); a value, null
//     included, goes to the reader.
//   - defaulted: an absent key leaves the member as the record's default
//     (its initializer); a value, null included, goes to the reader, whose
//     kind decides what null means (a list refuses it, and so on).
//   - optional: an absent key or a null value leaves the member as it was
//     initialized (none for std::optional, empty for a pointer); another
//     value goes to the reader, whose result is assigned to the member (so
//     an optional<U> member takes a reader of U).
//
// Reading, by path:
//   - a mapping: entries in document order; a key outside the list fails at
//     once with "unknown field `{}`, expected {}" (unless unknown keys are
//     ignored), a key met twice with "duplicate field `{}`", a failing value
//     ends the read; then missing required keys.
//   - on the stream also an empty value (no entries); anything else fails
//     with "invalid type: {}, expected struct {name}".
//   - elsewhere also a sequence (the sequence form): element i is the value
//     of key i; when it ends early, the first required key fails with
//     "invalid length {i}, expected struct {name} with {n} elements";
//     surplus elements fail with "invalid length {count}, expected {n}
//     elements in sequence". Null, scalars: "invalid type".
// A key is matched by its text (on the stream any scalar's text; elsewhere a
// String, else "invalid type: {}, expected field identifier").
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "platform/yaml/read.hpp"

namespace vornask::platform::yaml {

enum class Presence : std::uint8_t { required, defaulted, optional };

template <class T, class M, class R>
struct Field {
  using record_type = T;
  std::string_view key;
  M T::*member;
  R reader;
  Presence presence;
};

template <class T, class M, class R>
constexpr Field<T, M, R> required(std::string_view key, M T::*member, R reader) {
  return {key, member, reader, Presence::required};
}
template <class T, class M, class R>
constexpr Field<T, M, R> defaulted(std::string_view key, M T::*member, R reader) {
  return {key, member, reader, Presence::defaulted};
}
template <class T, class M, class R>
constexpr Field<T, M, R> optional(std::string_view key, M T::*member, R reader) {
  return {key, member, reader, Presence::optional};
}

namespace detail {
// Shared, non-template parts of the record reader.
struct RecordShape {
  std::string_view name;
  std::span<const std::string_view> keys;
  bool ignore_unknown;
};
std::string struct_description(std::string_view name);
std::string sequence_description(std::string_view name, std::size_t keys);
// Index of `key` in the list, or keys.size().
std::size_t find_key(std::span<const std::string_view> keys, std::string_view key);
// The key's index for a record entry, keys.size() for an ignored key, or the
// key's failure (unreadable, unknown).
Result<std::size_t> record_key(const RecordShape& shape, const Entry& entry);
}  // namespace detail

template <class T, class... F>
class Record {
 public:
  static constexpr std::size_t size = sizeof...(F);

  constexpr Record(std::string_view name, F... fields)
      : name_(name), fields_(fields...), keys_{fields.key...}, presences_{fields.presence...} {}

  Result<T> operator()(Input in) const;
  // Reads into `out`, which starts as the caller made it (a record already
  // on the heap is filled where it lies). On failure `out` holds what was
  // read so far and is for the caller to discard.
  Result<void> read_into(Input in, T& out) const;

  // The same record, skipping keys outside its list instead of refusing them.
  constexpr Record ignoring_unknown_keys() const {
    Record r = *this;
    r.ignore_unknown_ = true;
    return r;
  }

  std::string_view name() const { return name_; }
  std::span<const std::string_view> keys() const { return keys_; }
  // "struct {name}".
  std::string description() const { return detail::struct_description(name_); }

 private:
  // Items nest through records, so these frames stay small: the record is
  // built in place in the one result, and each field is read by its own
  // function from a table, so only the field being read holds its value.
  Result<void> read_mapping(Input in, T& out) const;
  Result<void> read_sequence(Input in, T& out) const;
  // Reads field I from an Entry or an Element; an optional field skips null.
  template <std::size_t I, class Place>
  static Result<void> read_at(const Record& self, T& out, const Place& place);
  template <class Place>
  using FieldReader = Result<void> (*)(const Record&, T&, const Place&);
  template <class Place>
  static constexpr auto field_readers = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<FieldReader<Place>, sizeof...(F)>{&Record::read_at<I, Place>...};
  }(std::index_sequence_for<F...>{});

  std::string_view name_;
  std::tuple<F...> fields_;
  std::array<std::string_view, sizeof...(F)> keys_;
  std::array<Presence, sizeof...(F)> presences_;
  bool ignore_unknown_ = false;
};

// A record of T; T is taken from the fields when not given.
template <class T = void, class... F>
constexpr auto record(std::string_view name, F... fields) {
  if constexpr (std::is_void_v<T>) {
    using U = typename std::tuple_element_t<0, std::tuple<F...>>::record_type;
    return Record<U, F...>(name, fields...);
  } else {
    return Record<T, F...>(name, fields...);
  }
}

// ===========================================================================

template <class T, class... F>
Result<T> Record<T, F...>::operator()(Input in) const {
  Result<T> out(std::in_place);
  auto r = read_into(in, *out);
  if (!r) out = fail(std::move(r.error()));
  return out;
}

template <class T, class... F>
Result<void> Record<T, F...>::read_into(Input in, T& out) const {
  auto ready = detail::ensure_untagged(in);
  if (!ready) return fail(std::move(ready.error()));
  in = *ready;
  if (!in.on_stream() && in.kind() == Kind::Sequence) return read_sequence(in, out);
  return read_mapping(in, out);
}

template <class T, class... F>
template <std::size_t I, class Place>
Result<void> Record<T, F...>::read_at(const Record& self, T& out, const Place& place) {
  const auto& field = std::get<I>(self.fields_);
  if (field.presence == Presence::optional && place.is_null()) return {};
  if constexpr (reads_into<decltype(field.reader), std::remove_cvref_t<decltype(out.*field.member)>>) {
    // The member is filled where it lies: no record built aside and moved.
    return place.read_into(field.reader, out.*field.member);
  } else {
    auto v = place.read(field.reader);
    if (!v) return fail(std::move(v.error()));
    out.*field.member = std::move(*v);
    return {};
  }
}

template <class T, class... F>
Result<void> Record<T, F...>::read_mapping(Input in, T& out) const {
  std::bitset<sizeof...(F) + 1> seen;
  const detail::RecordShape shape{name_, keys_, ignore_unknown_};
  auto r = for_each_entry(in, description(), [&](const Entry& entry) -> Result<void> {
    auto index = detail::record_key(shape, entry);
    if (!index) return fail(std::move(index.error()));
    if (*index == keys_.size()) return {};
    if (seen[*index]) return fail(duplicate_field(keys_[*index]));
    seen.set(*index);
    return field_readers<Entry>[*index](*this, out, entry);
  });
  if (!r) return r;
  for (std::size_t i = 0; i < size; ++i)
    if (presences_[i] == Presence::required && !seen[i]) return fail(missing_field(keys_[i]));
  return {};
}

template <class T, class... F>
Result<void> Record<T, F...>::read_sequence(Input in, T& out) const {
  const std::size_t count = in.node().size();
  for (std::size_t i = 0; i < size; ++i) {
    Result<void> r;
    if (i < count) {
      r = field_readers<Element>[i](*this, out, Element(in, i));
    } else if (presences_[i] == Presence::required) {
      r = fail(invalid_length(i, detail::sequence_description(name_, size)));
    }
    if (!r) return r;
  }
  if (count > size) return fail(invalid_length(count, elements_in_sequence(size)));
  return {};
}

}  // namespace vornask::platform::yaml
