// One fragment of a text item's inline rich text.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/model/binding.hpp"
#include "core/model/link.hpp"
#include "core/model/owned.hpp"
#include "core/style/style.hpp"
#include "platform/yaml/read.hpp"

namespace vornask::core::template_::spans {

struct Span {
  std::optional<std::string> text;
  Owned<binding::Binding> data;  // drawn instead of `text` when set
  std::vector<std::string> style_names;
  Defaulted<style::Style> style;
  std::optional<link::Link> link;

  friend bool operator==(const Span&, const Span&) = default;
};

platform::yaml::Result<Span> read_span(platform::yaml::Input in);

}  // namespace vornask::core::template_::spans
