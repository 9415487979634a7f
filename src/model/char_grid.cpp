/*
 * Reads a character grid item from YAML through two nested record tables: the inner one covers the
 * grid's counts and lengths, the outer one the item with its content, writing options and style.
 * The inner table stands first because the outer one uses it as the reader for `grid`. Lengths are
 * stored as lengths, not points.
 */
#include "model/char_grid.hpp"

#include "model/read_fields.hpp"
#include "platform/yaml/record.hpp"
#include "geometry/readers.hpp"
#include "style/readers.hpp"
#include "model/readers.hpp"

namespace vornask::model {
namespace {

namespace yaml = platform::yaml;

// The counts are read as written, without a bound: nothing is sized by them
// here, and layout clamps the sheet to its cell cap.
constexpr auto char_grid_spec = yaml::record<CharGridSpec>(
    "CharGridSpec", yaml::required("charsPerLine", &CharGridSpec::chars_per_line, yaml::usize),
    yaml::required("lines", &CharGridSpec::lines, yaml::usize),
    yaml::optional("cellSize", &CharGridSpec::cell_size, geometry::read_length),
    yaml::optional("lineGap", &CharGridSpec::line_gap, geometry::read_length),
    yaml::optional("charGap", &CharGridSpec::char_gap, geometry::read_length));

// `grid` is required, and so are its two counts, while the writing mode, kinsoku, markup and ruby
// size stay empty optionals when omitted, so unset remains distinct from a written value such as
// `none`.
constexpr auto char_grid_item = yaml::record<CharGridItem>(
    "CharGridItem", id<CharGridItem>(), visible<CharGridItem>(), box<CharGridItem>(),
    text<CharGridItem>(), data<CharGridItem>(), bindings<CharGridItem>(),
    yaml::required("grid", &CharGridItem::grid, char_grid_spec),
    yaml::optional("writingMode", &CharGridItem::writing_mode, style::read_writing_mode),
    yaml::optional("kinsoku", &CharGridItem::kinsoku, keywords<KinsokuMode>(kinsoku_mode_keywords)),
    yaml::optional("markup", &CharGridItem::markup, keywords<Markup>(markup_keywords)),
    yaml::optional("rubySize", &CharGridItem::ruby_size, geometry::read_length),
    style_names<CharGridItem>(), style<CharGridItem>());

}  // namespace

yaml::Result<CharGridItem> read_char_grid_item(yaml::Input in) { return char_grid_item(in); }

}  // namespace vornask::model
