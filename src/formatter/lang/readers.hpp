// YAML readers of the locale pack and its nested records, and the helpers
// that let one reader serve both the text of a pack and a merged overlay.
#pragma once

#include <iterator>
#include <string_view>

#include "formatter/lang/lang.hpp"
#include "platform/yaml/yaml.hpp"

namespace vornask::formatter {

namespace yaml = platform::yaml;

// A map of text keys held with a transparent order.
template <class R>
struct TextMapOf {
  R value;
  yaml::Result<TextMap<yaml::value_of<R>>> operator()(yaml::Input in) const {
    auto read = yaml::map(value)(in);
    if (!read) return yaml::fail(std::move(read.error()));
    return TextMap<yaml::value_of<R>>(std::make_move_iterator(read->begin()), std::make_move_iterator(read->end()));
  }
};
template <class R>
constexpr TextMapOf<R> text_map(R value) {
  return {value};
}

// How a merged value reads where the text of a pack would differ: a null
// stands for an empty list, map or mapping (`empty`, "[]" or "{}"), and a
// record (`record` names it) is refused in sequence form.
template <class R>
struct MergedForm {
  R inner;
  std::string_view empty;
  std::string_view record;

  yaml::Result<yaml::value_of<R>> operator()(yaml::Input in) const {
    if (in.on_stream()) return inner(in);
    if (!record.empty() && in.kind() == yaml::Kind::Sequence) {
      return yaml::fail(in.invalid_type(yaml::detail::struct_description(record)));
    }
    if (!in.is_null()) return inner(in);
    auto blank = yaml::parse(empty);
    if (!blank) return yaml::fail(std::move(blank.error()));
    return inner(in.with_node(blank->root()));
  }
};
template <class R>
constexpr MergedForm<R> seq_value(R inner) {
  return {inner, "[]", {}};
}
template <class R>
constexpr MergedForm<R> map_value(R inner) {
  return {inner, "{}", {}};
}
template <class R>
constexpr MergedForm<R> record_value(std::string_view name, R inner) {
  return {inner, "{}", name};
}

// The whole pack record.
yaml::Result<LangPack> lang_pack(yaml::Input in);

}  // namespace vornask::formatter
