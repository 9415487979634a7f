/*
 * Compares two JSON values recursively. Integer pairs are settled first, since their two variant
 * alternatives may hold the same number; other pairs must share an alternative before their
 * contents are compared.
 */
#include "platform/json/equal.hpp"

#include <algorithm>
#include <utility>

namespace vornask::platform::json {
namespace {

bool is_integer(const Value& v) {
  return std::holds_alternative<std::int64_t>(v.v) || std::holds_alternative<std::uint64_t>(v.v);
}

bool integers_equal(const Value& a, const Value& b) {
  const auto key = [](const Value& v) -> std::pair<bool, std::uint64_t> {
    // The sign keeps wrapped negatives apart: -1 becomes {true, 18446744073709551615}, unequal to
    // that same number held unsigned.
    if (const auto* i = std::get_if<std::int64_t>(&v.v)) {
      return {*i < 0, static_cast<std::uint64_t>(*i)};
    }
    return {false, std::get<std::uint64_t>(v.v)};
  };
  return key(a) == key(b);
}

}  // namespace

bool equal(const Value& a, const Value& b) {
  if (is_integer(a) && is_integer(b)) {
    return integers_equal(a, b);
  }
  if (a.v.index() != b.v.index()) {
    return false;
  }
  return std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        const auto& y = std::get<T>(b.v);
        if constexpr (std::is_same_v<T, Array>) {
          return std::ranges::equal(x, y, equal);
        } else if constexpr (std::is_same_v<T, Object>) {
          // Both maps iterate in key order, so equal objects match pair by pair.
          return std::ranges::equal(x, y, [](const auto& p, const auto& q) {
            return p.first == q.first && equal(p.second, q.second);
          });
        } else {
          return x == y;
        }
      },
      a.v);
}

}  // namespace vornask::platform::json
