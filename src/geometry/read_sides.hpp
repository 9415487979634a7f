// The per-side mapping shared by four-sided values (margins, padding, the
// page margin) and the border values: keys `top`, `right`, `bottom`, `left`
// only, each read by the caller's side reader, in document order.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/yaml/read.hpp"

namespace vornask::geometry {

namespace yaml = platform::yaml;

inline constexpr std::array<std::string_view, 4> side_keys{"top", "right", "bottom", "left"};

// Index of a side key, or 4.
std::size_t side_index(std::string_view key);

// Reads a mapping node's entries into four optional sides. A key that names
// no side fails at once with `unknown(entry, key)`, before its value is
// read; a side value is read with `side`, whose result (a V or an optional
// V) is stored. The caller has checked that the node is a mapping.
template <class V, class R, class U>
yaml::Result<std::array<std::optional<V>, 4>> read_per_side(yaml::Input in, const R& side, const U& unknown) {
  std::array<std::optional<V>, 4> out{};
  auto r = yaml::for_each_entry(in, "a map", [&](const yaml::Entry& entry) -> yaml::Result<void> {
    auto key = entry.key_text();
    if (!key) return yaml::fail(std::move(key.error()));
    const std::size_t i = side_index(*key);
    if (i == side_keys.size()) return yaml::fail(unknown(entry, *key));
    auto v = entry.read(side);
    if (!v) return yaml::fail(std::move(v.error()));
    out[i] = std::move(*v);
    return {};
  });
  if (!r) return yaml::fail(std::move(r.error()));
  return out;
}

}  // namespace vornask::geometry
