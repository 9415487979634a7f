#include "diagnostics/render.hpp"

namespace vornask::diagnostics {

std::string render(std::string_view tmpl, const Args& args) {
  std::string out;
  out.reserve(tmpl.size());
  std::string_view rest = tmpl;
  while (true) {
    const std::size_t open = rest.find('{');
    if (open == std::string_view::npos) break;
    out.append(rest.substr(0, open));
    const std::size_t close = rest.find('}', open + 1);
    if (close == std::string_view::npos) {
      rest.remove_prefix(open);
      break;
    }
    const std::string_view name = rest.substr(open + 1, close - open - 1);
    if (const auto it = args.find(name); it != args.end()) {
      out += it->second.render();
    } else {
      out.append(rest.substr(open, close - open + 1));
    }
    rest.remove_prefix(close + 1);
  }
  out.append(rest);
  return out;
}

}  // namespace vornask::diagnostics
