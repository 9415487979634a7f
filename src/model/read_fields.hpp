// Building blocks of the item records' key declarations: the keys that many
// records share, declared once, and the adapters the records need.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "model/binding.hpp"
#include "model/link.hpp"
#include "model/owned.hpp"
#include "model/visibility.hpp"
#include "geometry/box_model.hpp"
#include "style/style.hpp"
#include "platform/yaml/choice.hpp"
#include "platform/yaml/read.hpp"
#include "platform/yaml/record.hpp"
#include "geometry/readers.hpp"
#include "style/readers.hpp"
#include "model/readers.hpp"

namespace vornask::model {

namespace yaml = platform::yaml;

// A keyword reader over a keyword table of the model.
template <class E, std::size_t N>
constexpr yaml::Keywords<E, N> keywords(const std::array<std::string_view, N>& names) {
  return {names};
}

// Reads with `inner` and moves the record behind an owning pointer.
// A reader that fills in place allocates the record first and reads into it.
template <class R>
struct Boxed {
  R inner;
  yaml::Result<Owned<yaml::value_of<R>>> operator()(yaml::Input in) const {
    using T = yaml::value_of<R>;
    if constexpr (yaml::reads_into<R, Owned<T>>) {
      yaml::Result<Owned<T>> out(std::in_place);
      auto r = inner.into(in, *out);
      if (!r) out = yaml::fail(std::move(r.error()));
      return out;
    } else {
      auto v = inner(in);
      if (!v) return yaml::fail(std::move(v.error()));
      return Owned<T>(std::move(*v));
    }
  }
};
template <class R>
constexpr Boxed<R> boxed(R inner) {
  return {inner};
}

inline constexpr auto text_list = yaml::list(yaml::text);

// The two keys every item kind begins with.
template <class T>
constexpr auto id() {
  return yaml::optional("id", &T::id, yaml::text);
}
template <class T>
constexpr auto visible() {
  return yaml::optional("visible", &T::visible, read_visible_binding);
}

template <class T>
constexpr auto box() {
  return yaml::optional("box", &T::box, yaml::InPlace<geometry::OptBox>{geometry::read_opt_box_into});
}
template <class T>
constexpr auto text() {
  return yaml::optional("text", &T::text, yaml::text);
}
template <class T>
constexpr auto data() {
  return yaml::optional("data", &T::data, read_binding);
}
template <class T>
constexpr auto bindings() {
  return yaml::defaulted("bindings", &T::bindings, read_binding_map);
}
template <class T>
constexpr auto style_names() {
  return yaml::defaulted("styleNames", &T::style_names, text_list);
}
template <class T>
constexpr auto style() {
  return yaml::defaulted("style", &T::style, yaml::InPlace<style::Style>{style::read_style_into});
}
template <class T>
constexpr auto link() {
  return yaml::optional("link", &T::link, read_link);
}

}  // namespace vornask::model
