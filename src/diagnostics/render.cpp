/*
 * Fills templates in one pass from left to right. Both public forms use the same scanner and
 * differ just in how they look up a name; a lookup that returns nothing keeps the placeholder,
 * while an empty text replaces it.
 */
#include "diagnostics/render.hpp"

#include <optional>

namespace vornask::diagnostics {

namespace {

// `value(name)` gives the text of a placeholder, or none to keep it as written.
template <class Value>
std::string fill(std::string_view tmpl, const Value& value) {
  std::string out;
  out.reserve(tmpl.size());
  std::string_view rest = tmpl;
  while (true) {
    const std::size_t open = rest.find('{');
    if (open == std::string_view::npos) break;
    out.append(rest.substr(0, open));
    // The name runs to the first closing brace, so "{a{b}" asks for "a{b" and never for "b".
    const std::size_t close = rest.find('}', open + 1);
    if (close == std::string_view::npos) {
      // The text before the brace is already written; cutting it here lets the final append add
      // the unclosed rest just once.
      rest.remove_prefix(open);
      break;
    }
    const std::string_view name = rest.substr(open + 1, close - open - 1);
    if (const std::optional<std::string> v = value(name)) {
      out += *v;
    } else {
      out.append(rest.substr(open, close - open + 1));
    }
    rest.remove_prefix(close + 1);
  }
  out.append(rest);
  return out;
}

}  // namespace

std::string render(std::string_view tmpl, const Args& args) {
  return fill(tmpl, [&](std::string_view name) -> std::optional<std::string> {
    if (const auto it = args.find(name); it != args.end()) return it->second.render();
    return std::nullopt;
  });
}

std::string render(std::string_view tmpl, std::initializer_list<NamedText> texts) {
  return fill(tmpl, [&](std::string_view name) -> std::optional<std::string> {
    // When a name is given twice, the first pair wins.
    for (const auto& [key, text] : texts) {
      if (key == name) return std::string(text);
    }
    return std::nullopt;
  });
}

}  // namespace vornask::diagnostics
