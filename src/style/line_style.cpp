/*
 * Reads a LineStyle from YAML through one record of four optional keys; a key left out keeps its
 * field unset, which is what is_default() tests for.
 */
#include "style/line_style.hpp"

#include "platform/yaml/record.hpp"
#include "style/readers.hpp"

namespace vornask::style {
namespace {

namespace yaml = platform::yaml;

constexpr auto line_style = yaml::record<LineStyle>(
    "LineStyle", yaml::optional("width", &LineStyle::width, yaml::f64),
    yaml::optional("color", &LineStyle::color, yaml::text), yaml::optional("opacity", &LineStyle::opacity, yaml::f64),
    yaml::optional("style", &LineStyle::style, read_border_style_kind));

}  // namespace

yaml::Result<LineStyle> read_line_style(yaml::Input in) { return line_style(in); }

}  // namespace vornask::style
