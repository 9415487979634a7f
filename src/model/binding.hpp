// The link from an item to one params value, and the scope keyword that all
// bindings and predicates share.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vornask::model {

// Which data a key is read from: the current table row, repeat cell or card
// (the top-level params outside one), or always the top-level params.
enum class BindingScope : std::uint8_t { element, document };
inline constexpr std::array<std::string_view, 2> binding_scope_keywords{"element", "document"};

struct Binding {
  std::string key;  // dotted path
  std::optional<std::string> format;
  // Drawn as written in place of a missing, null or empty value; an empty
  // text is distinct from an absent one.
  std::optional<std::string> placeholder;
  std::optional<BindingScope> scope;

  friend bool operator==(const Binding&, const Binding&) = default;
};

// An item's `bindings`: declaration name to binding, in byte order of names.
using BindingMap = std::map<std::string, Binding>;
}  // namespace vornask::model
