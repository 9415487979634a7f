// One fragment of a text item's inline rich text.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/binding.hpp"
#include "model/link.hpp"
#include "model/owned.hpp"
#include "style/style.hpp"

namespace vornask::model {

struct Span {
  std::optional<std::string> text;
  Owned<Binding> data;  // drawn instead of `text` when set
  std::vector<std::string> style_names;
  Defaulted<style::Style> style;
  std::optional<Link> link;

  friend bool operator==(const Span&, const Span&) = default;
};
}  // namespace vornask::model
