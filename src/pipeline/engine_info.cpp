/*
 * Holds the engine's version and capability names as compile-time constants and writes them, with
 * the built-in locales, as JSON. EngineInfo only views its data: current() points it at constants
 * that last as long as the program, so copies of that result stay valid. to_json writes the fields
 * of the object it is called on, so one filled by hand must keep its texts alive until then.
 */
#include "pipeline/engine_info.hpp"

#include <array>

#include "pipeline/locale.hpp"
#include "platform/json/json.hpp"

namespace vornask::pipeline {

namespace {

constexpr std::string_view engine_version = "0.3.0";

// The length is written out and must change with the list. More names than it says fail to
// compile, but fewer compile quietly and leave empty names at the end, which to_json would then
// list as capabilities. The order here is the order callers see.
constexpr std::array<std::string_view, 158> capability_names = {
    "text", "rect", "line", "image", "container", "table", "repeat", "repeat_flow", "page_number", "qr_code",
    "list", "page_break", "ellipse", "checkbox", "text.mark", "checkbox.auto_size", "inspect.text_metrics",
    "inspect.boxes.all_items", "inspect.boxes.linked", "char_grid", "char_grid.markup.aozora", "text.ruby",
    "char_grid.containers", "repeat.breakBefore", "repeat.grid.gap", "repeat.cutMarks", "binding.scope",
    "table.column.cell", "binding.placeholder", "binding.declarations", "char_grid.textAlign",
    "char_grid.markup.aozora.page_break", "char_grid.markup.aozora.large",
    "char_grid.markup.aozora.placement", "inspect.text_metrics.vertical", "line.length", "item.visible",
    "line.anchor", "ellipse.anchor", "box.margin", "box.padding", "box.percent", "box.flex", "box.grid",
    "grid.fr", "box.minmax", "box.flexGrow", "box.alignItems.baseline", "image.fit.cover_none",
    "image.svg.gradient", "image.cells", "image.opacity", "margin.auto", "page.margin", "flow.box.optional",
    "page.size.presets", "length.physical", "length.em_rem", "style.fontSize.length",
    "style.letterSpacing.length", "flow.gap.length", "grid.auto", "box.flexBasis", "styles", "styleNames",
    "style.fontWeight", "style.fontStyle", "style.letterSpacing", "style.lineBreak",
    "style.lineBreak.strict_loose", "style.textSpacingTrim", "style.hangingPunctuation",
    "style.backgroundColor", "style.backgroundColor.box", "style.border", "style.textOverflow",
    "style.textOverflow.clip", "style.overflow", "style.verticalAlign", "style.textDecoration",
    "style.opacity", "style.writingMode", "style.textOrientation", "style.textCombineUpright",
    "style.textCombineUpright.all", "style.writingMode.surfaces", "template.version.scalar", "text.spans",
    "link.url", "table.column.width.length", "table.row.height", "table.style", "table.keepTogether",
    "table.boxes", "table.header.hidden_boxes", "table.row.conditionalStyles", "repeat.boxes",
    "style.border.sides", "style.borderStyle", "style.borderStyle.dashed_dotted", "style.borderRadius",
    "line.style", "grid.span", "table.headerGroups", "table.mergeEmptyCells", "table.header.visuallyHidden",
    "table.column.type", "table.box", "fonts.face.url", "locale.builtin", "format.wareki",
    "format.patterns.cldr", "format.currency.variants", "format.units.semantic", "template.defaults",
    "template.formats", "template.defaults.document", "template.document.metadata",
    "definitions.field.image", "style.writingMode.block_styles", "format.currency.coerce",
    "format.number.groupSizes", "table.headerGroups.style.fill", "table.header.style.verticalAlign",
    "table.style.verticalAlign", "format.catalog", "format.dated.declared_first", "format.catalog.dropsTime",
    "locale.facts", "style.textDecoration.combined", "render.pdf", "preview.png", "preview.raw",
    "preview.page", "inspect.boxes", "mcp.stdio", "mcp.inline_sources", "mcp.asset_policy", "mcp.examples",
    "mcp.formats", "mcp.reference", "wasm.bindings", "wasm.errors.typed", "wasm.fonts.subset",
    "wasm.fonts.faces", "wasm.render.pdf", "capi.abi", "capi.sign.external", "cli.report",
    "cli.sign.external", "cli.font.add", "diagnostics.args", "diagnostics.parse_error",
    "diagnostics.layout.path", "definitions.schema", "definitions.enum.labels", "style.shapes.unified",
    "diagnostics.deprecated_syntax",
};

// Builds a JSON array with one string for each item, in the given order; an empty span gives an
// empty array.
platform::json::Array texts(std::span<const std::string_view> items) {
  platform::json::Array out;
  out.reserve(items.size());
  for (std::string_view item : items) {
    out.emplace_back(item);
  }
  return out;
}

}  // namespace

// Filled by position, in the order the fields are declared. The last two are spans of the same
// type, so swapping them would compile and report locales as capabilities.
EngineInfo EngineInfo::current() { return EngineInfo{engine_version, capability_names, pipeline::builtin_locales}; }

std::string EngineInfo::to_json() const {
  // These insertions are not in byte order ("version" goes in first, "builtinLocales" last), so
  // the key order promised in the header has to come from the JSON library, not from the sequence
  // of these calls.
  platform::json::Object o;
  o.emplace("version", version);
  o.emplace("capabilities", texts(capabilities));
  o.emplace("builtinLocales", texts(builtin_locales));
  return platform::json::write(platform::json::Value(std::move(o)));
}

}  // namespace vornask::pipeline
