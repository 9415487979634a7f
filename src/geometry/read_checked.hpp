// Value readers that read a written form with a binding-layer reader and
// then check it with a plain function returning std::expected<T, text>.
#pragma once

#include <expected>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "geometry/length.hpp"
#include "platform/yaml/choice.hpp"
#include "platform/yaml/read.hpp"

namespace vornask::geometry {

namespace yaml = platform::yaml;

// A check's refusal as a reading failure.
template <class T>
yaml::Result<T> lift(std::expected<T, std::string> r) {
  if (!r) return yaml::fail(std::move(r.error()));
  return std::move(*r);
}

// The same, with the accepted value turned into another by `f`.
template <class T, class F>
auto lift(std::expected<T, std::string> r, const F& f) -> yaml::Result<std::invoke_result_t<const F&, T>> {
  if (!r) return yaml::fail(std::move(r.error()));
  return f(std::move(*r));
}

// The untagged choice of a YAML number or a YAML string (the written forms
// of lengths, flex bases and grid tracks), named in its refusal.
constexpr auto number_or_text(std::string_view name) {
  return yaml::untagged<NumberOrText>(name, yaml::f64, yaml::text);
}

// Reads with `reader`, then passes the value to `check`.
template <class R, class F>
auto read_then(yaml::Input in, const R& reader, const F& check)
    -> yaml::Result<typename std::invoke_result_t<const F&, yaml::value_of<R>>::value_type> {
  auto written = reader(in);
  if (!written) return yaml::fail(std::move(written.error()));
  return lift(check(std::move(*written)));
}

}  // namespace vornask::geometry
