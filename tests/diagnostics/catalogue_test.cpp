/*
 * Pins the public face of the diagnostic codes: the number, wire name, severity, category and
 * message template of each one, and the version rules that say when a deprecated code is due for
 * removal. The expected table is written out here and compared with DiagnosticCode::all(), so a
 * change to the catalogue has to be made in both places. The catalogue tests after that cover name
 * lookup, comparison with text and printing. The Deprecation tests go from the records on the
 * codes to the lenient version parser, the comparison of releases and the strict format check.
 */
#include "diagnostics/code.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

namespace {

using vornask::diagnostics::DiagnosticCode;
using vornask::diagnostics::Severity;

// One expected row. Its texts are plain literals and its number a plain value, so the table uses
// no name or enum from the code under test, and a change there cannot change the expectation along
// with it.
struct Row {
  // Position in DiagnosticCode::all() and also the value of index(). The rows run from 0 to 160
  // without a gap, so a new code goes at the end: put in the middle, it would shift every number
  // after it.
  std::size_t number;
  const char* wire;
  const char* severity;
  const char* category;
  // The message template before any value is put in, so {key} and the like are literal text here.
  // Where the wording depends wholly on the case, the template is just {detail}.
  const char* text;
};

// The catalogue as published, row by row.
const Row expected_rows[] = {
    {0, "parse_error", "error", "parse",
     "failed to parse {what} at `{path}`: {detail}"},
    {1, "non_finite_number", "error", "parse",
     "{what} contains non-finite numbers (NaN/Infinity), which are not allowed"},
    {2, "deprecated_syntax", "warning", "parse",
     "`{key}` written as {form} is deprecated since {since} and will be removed in {removed_in}; write {replacement} instead"},
    {3, "unknown_data_key", "error", "data",
     "data key `{key}` is not declared in {source}"},
    {4, "unknown_format", "error", "data",
     "format `{format}` is not declared for `{key}`"},
    {5, "missing_data", "warning", "data",
     "params do not contain {scope}`{key}`"},
    {6, "unused_binding", "warning", "data",
     "binding declaration `{name}` is not used by any interpolated text in this item"},
    {7, "binding_shadows_key", "warning", "data",
     "binding declaration `{name}` shadows a data key of the same name; the declaration wins"},
    {8, "invalid_binding_name", "warning", "data",
     "binding declaration `{name}` can never be referenced: an interpolation name accepts only A-Z a-z 0-9 _ ."},
    {9, "interpolation_key_charset", "warning", "data",
     "`{text}` prints literally: an interpolation key accepts only A-Z a-z 0-9 _ . — declare a name under `bindings` to bind this key"},
    {10, "not_an_array", "error", "data",
     "`{key}` is not an array"},
    {11, "empty_definitions", "warning", "data",
     "definitions declares no properties; every binding will be reported as an unknown key — check the top-level structure of the file"},
    {12, "image_source_conflict", "error", "data",
     "image items must set either `src` or `data`, not both"},
    {13, "image_source_missing", "error", "data",
     "image items need `src` or `data`"},
    {14, "column_content_conflict", "error", "data",
     "table columns render either `data` or `cell`, not both (`{key}` is inert on a `cell` column); `cell` wins"},
    {15, "column_content_missing", "error", "data",
     "table columns need `data` or `cell`"},
    {16, "empty_image_item", "warning", "data",
     "image item has neither `src` nor `data`"},
    {17, "empty_text_item", "warning", "data",
     "text item has neither `text` nor `data`"},
    {18, "empty_char_grid_item", "warning", "data",
     "char_grid item has neither `text` nor `data`"},
    {19, "empty_qr_code_item", "warning", "data",
     "qr_code has no content to encode"},
    {20, "ruby_markup_invalid", "warning", "data",
     "{detail}"},
    {21, "aozora_note_ignored", "warning", "data",
     "aozora note `{note}` is not one the engine acts on; it renders literally"},
    {22, "mark_content_conflict", "warning", "data",
     "checkbox sets both `checked` and `data`; `data` wins"},
    {23, "mark_binding_not_boolean", "warning", "data",
     "`{key}` is not a boolean field; a mark without `equals` expects one"},
    {24, "mark_equals_type_mismatch", "warning", "data",
     "`{key}` value type differs from `equals`; mark not drawn"},
    {25, "mark_equals_not_declared", "warning", "data",
     "`{key}` declares an `enum` that does not list this `equals` value; the mark can never be drawn"},
    {26, "mark_value_not_bool", "warning", "data",
     "`{key}` is not a boolean; mark not drawn"},
    {27, "row_condition_not_boolean", "warning", "data",
     "`{key}` is not a boolean field; a row condition without `equals` expects one"},
    {28, "row_condition_type_mismatch", "warning", "data",
     "`{key}` value type differs from `equals`; row style not applied"},
    {29, "row_condition_equals_not_declared", "warning", "data",
     "`{key}` declares an `enum` that does not list this `equals` value; the row style can never apply"},
    {30, "row_condition_value_not_bool", "warning", "data",
     "`{key}` is not a boolean; row style not applied"},
    {31, "row_condition_scope_ignored", "warning", "data",
     "`{key}`: `scope: document` has no effect on a row condition; the key is read from each row"},
    {32, "empty_link_url", "warning", "data",
     "link URL is empty; link dropped"},
    {33, "unsupported_link_scheme", "warning", "data",
     "link URL must be http/https/mailto/tel without control characters; link dropped"},
    {34, "document_metadata_control_chars", "warning", "data",
     "`document.{key}` contains control characters; it is not written to the PDF"},
    {35, "document_metadata_too_long", "warning", "data",
     "`document.{key}` is over {max} bytes; it is not written to the PDF"},
    {36, "invalid_document_language", "warning", "data",
     "`document.{key}` is not a language tag (only A-Z a-z 0-9 and `-`); it is not written to the PDF"},
    {37, "params_missing_required", "warning", "data",
     "params do not contain required key `{key}`"},
    {38, "params_type_mismatch", "warning", "data",
     "`{key}` expects {expected}, got {actual}"},
    {39, "params_out_of_range", "warning", "data",
     "`{key}` value {value} is {relation} {limit}"},
    {40, "params_length_out_of_range", "warning", "data",
     "`{key}` {kind} {count} is {relation} {limit}"},
    {41, "params_enum_mismatch", "warning", "data",
     "`{key}` value is not one of the declared `enum` values"},
    {42, "params_unknown_key", "warning", "data",
     "params key `{key}` is not declared in definitions"},
    {43, "definitions_format_ignored", "warning", "data",
     "`{key}`: format `{format}` does not apply to type `{type}`; treated as plain {type}"},
    {44, "definitions_enum_labels_ignored", "warning", "data",
     "`{key}`: `enum` value labels apply to plain text fields only; `{type}` values render unlabeled"},
    {45, "span_content_conflict", "warning", "style",
     "conflicting content keys on this item; {winner} takes precedence"},
    {46, "empty_span", "warning", "style",
     "span has neither `text` nor `data`"},
    {47, "empty_ruby_entry", "warning", "style",
     "ruby entry needs a non-empty `base` and `text`; entry skipped"},
    {48, "ruby_entry_too_long", "warning", "style",
     "ruby `base`/`text` is longer than {max} characters; entry skipped"},
    {49, "ignored_span_style", "warning", "style",
     "span style keys have no effect on spans: {keys}"},
    {50, "shape_style_ignored", "warning", "style",
     "style keys have no effect on a {item}: {keys}"},
    {51, "shape_border_sides_ignored", "warning", "style",
     "a {item} draws a uniform border; per-side values reduce to the top side"},
    {52, "undefined_style_name", "warning", "style",
     "styleName `{name}` is not defined in the `styles` registry"},
    {53, "invalid_color", "warning", "style",
     "`{value}` is not a #rrggbb color; {fallback}"},
    {54, "format_error", "warning", "format",
     "`{key}`: {detail}"},
    {55, "unknown_format_variant", "warning", "format",
     "`{key}`: {detail}"},
    {56, "unknown_currency", "warning", "format",
     "`{key}`: {detail}"},
    {57, "unknown_unit", "warning", "format",
     "`{key}`: {detail}"},
    {58, "format_pattern_ignored", "warning", "format",
     "inline pattern on `{key}` ignored; patterns apply only to date/datetime"},
    {59, "reserved_format_name", "error", "format",
     "`{name}` is a field type name and cannot name a format"},
    {60, "unknown_font_family", "warning", "font",
     "fontFamily `{family}` matches no loaded family or face id; using the default face"},
    {61, "missing_glyph", "warning", "font",
     "font `{font}` has no glyph for these characters, which render as blank boxes: {chars}"},
    {62, "missing_asset", "warning", "asset",
     "image asset `{key}` was not loaded; item skipped"},
    {63, "svg_unsupported", "warning", "asset",
     "image asset: {detail}"},
    {64, "invalid_image_asset", "error", "asset",
     "{detail}"},
    {65, "invalid_image_data", "warning", "asset",
     "{detail}"},
    {66, "dynamic_image_denied", "error", "asset",
     "the asset policy denies dynamic image content{scope}"},
    {67, "remote_asset_unsupported", "error", "asset",
     "remote image `{url}` is not fetched by the engine; bundle the file with the template instead"},
    {68, "assets_root_missing", "error", "asset",
     "no assets directory is configured; cannot resolve `{path}`"},
    {69, "asset_traversal", "error", "asset",
     "asset path `{path}` escapes the assets directory"},
    {70, "length_out_of_range", "warning", "layout",
     "resolved length {value}pt exceeds ±{max}pt; value dropped"},
    {71, "percent_of_auto", "warning", "layout",
     "`%` cannot resolve against an auto-height container; value dropped"},
    {72, "orientation_ignored", "warning", "layout",
     "`orientation: landscape` is ignored for a custom page size; express the orientation in the dimensions instead"},
    {73, "page_margin_too_large", "warning", "layout",
     "{axis} page margins ({a}pt + {b}pt) consume the page {dimension} {total}pt; using 0"},
    {74, "invalid_font_size", "warning", "layout",
     "fontSize {value} is not a positive finite number; using {default}"},
    {75, "font_size_out_of_range", "warning", "layout",
     "fontSize {value}pt exceeds the {max}pt cap; using {default}"},
    {76, "invalid_line_height", "warning", "layout",
     "lineHeight {value} is not a positive finite number; using {default}"},
    {77, "line_height_out_of_range", "warning", "layout",
     "lineHeight {value} exceeds the {max} cap; using {default}"},
    {78, "invalid_letter_spacing", "warning", "layout",
     "letterSpacing {value} is not a finite value within ±{max}pt; using 0"},
    {79, "invalid_border_width", "warning", "layout",
     "borderWidth {value} is not within 0..={max}pt; drawing no border"},
    {80, "invalid_line_width", "warning", "layout",
     "line width {value} is not within 0..={max}pt; using {default}"},
    {81, "invalid_border_radius", "warning", "layout",
     "borderRadius {value} did not resolve to a non-negative length; using {fallback}"},
    {82, "border_radius_ignored", "warning", "style",
     "borderRadius has no effect on {context}; drawing square corners"},
    {83, "invalid_opacity", "warning", "layout",
     "opacity {value} is not within 0..=1; drawing opaque"},
    {84, "invalid_column_width", "warning", "layout",
     "column width resolved to {value}pt; using 0"},
    {85, "invalid_cell_padding", "warning", "layout",
     "cellPadding {value} is negative; using 0"},
    {86, "invalid_row_height", "warning", "layout",
     "{what} height resolved to {value}pt; ignoring it"},
    {87, "invalid_cell_size", "warning", "layout",
     "char_grid cell size {value}pt is not positive and finite; item skipped"},
    {88, "invalid_flex_grow", "warning", "layout",
     "flexGrow must be a non-negative finite number; got {value}, using 0"},
    {89, "rect_missing_size", "warning", "layout",
     "rect items need box.w and box.h; item skipped"},
    {90, "image_missing_size", "warning", "layout",
     "image items need a positive box.w and box.h; item skipped"},
    {91, "qr_missing_size", "warning", "layout",
     "qr_code items need a positive box.w and box.h; item skipped"},
    {92, "qr_module_too_small", "warning", "layout",
     "qr modules are {module}pt (< {min}pt); the printed code may not scan"},
    {93, "mark_missing_size", "warning", "layout",
     "ellipse/checkbox items need a positive box.w and box.h; item skipped"},
    {94, "container_overflow", "warning", "layout",
     "container content ({content}pt) exceeds its content height ({avail}pt)"},
    {95, "grid_cell_overflow", "warning", "layout",
     "grid child ({child}pt) exceeds its {track}pt {extent}"},
    {96, "horizontal_overflow", "warning", "layout",
     "{detail}"},
    {97, "text_overflow", "warning", "layout",
     "text overflows the box height ({content}pt content vs {avail}pt available)"},
    {98, "char_grid_overflow", "warning", "layout",
     "char_grid content exceeds the single sheet ({cells} cells) available outside a flow body; {dropped} characters dropped"},
    {99, "ruby_overflow", "warning", "layout",
     "a ruby reading is longer than its base run even at the {min}pt floor and overflows it"},
    {100, "section_overflow", "warning", "layout",
     "item is taller than the flow region and will overflow the page"},
    {101, "span_overflow_unsupported", "warning", "layout",
     "textOverflow: shrink|ellipsis is not yet supported on span text; overflowing like visible"},
    {102, "table_too_wide", "warning", "layout",
     "table columns total {total}pt but the flow is {avail}pt wide"},
    {103, "row_overflow", "error", "layout",
     "table `{key}` overflows and autoPageBreak is disabled"},
    {104, "header_group_span_clamped", "warning", "layout",
     "headerGroups span more columns than the table has; extra groups dropped"},
    {105, "layout_key_on_leaf", "warning", "layout",
     "box layout keys (type/direction/gap/alignItems/justifyContent/columns/rows/columnGap/rowGap) lay out children and only apply to `container` boxes (and repeat cells); ignored here"},
    {106, "grid_key_ignored", "warning", "layout",
     "columns/rows/columnGap/rowGap require `box.type: grid`; ignored under flex layout"},
    {107, "table_pagination_key_ignored", "warning", "layout",
     "repeatHeader/autoPageBreak/keepTogether only act on a flow-body table; a table inside a container, an absolute body, or a band renders as one bounded block and ignores them"},
    {108, "ignored_column_key", "warning", "layout",
     "`fit` only applies to `type: image` columns; ignored"},
    {109, "span_outside_grid", "warning", "layout",
     "columnSpan/rowSpan only act inside a `box.type: grid` parent; ignored"},
    {110, "grid_fr_no_basis", "warning", "layout",
     "`fr` row tracks need a definite container height; sized as auto rows instead"},
    {111, "reflow_budget_exhausted", "warning", "layout",
     "too many nested re-flowing boxes (auto-height stretch rows, flexGrow columns, fr-over-auto grids); the innermost children keep their content size"},
    {112, "cut_marks_clipped", "warning", "layout",
     "cutMarks have no room outside the grid on the {sides} side(s) of the sheet; those ticks are omitted"},
    {113, "vertical_text_unsupported", "warning", "layout",
     "{feature} does not support vertical writing (writingMode: vertical_rl) in v1"},
    {114, "ruby_base_not_found", "warning", "layout",
     "ruby base `{base}` was not found in the drawn text; reading skipped"},
    {115, "vertical_style_ignored", "warning", "layout",
     "`{prop}` is ignored on a vertical (writingMode: vertical_rl) block"},
    {116, "page_number_in_body", "warning", "layout",
     "page_number items are only supported in header/footer bands"},
    {117, "page_number_in_container", "warning", "layout",
     "page_number items are only supported directly in header/footer bands; item skipped"},
    {118, "repeat_in_absolute_body", "warning", "layout",
     "repeat items require a flow body; item skipped"},
    {119, "repeat_in_band", "warning", "layout",
     "repeat items are not supported in header/footer bands; item skipped"},
    {120, "repeat_in_container", "warning", "layout",
     "repeat items are not supported inside containers or cells; item skipped"},
    {121, "repeat_flow_in_absolute_body", "warning", "layout",
     "repeat_flow items require a flow body; item skipped"},
    {122, "repeat_flow_in_band", "warning", "layout",
     "repeat_flow items are not supported in header/footer bands; item skipped"},
    {123, "repeat_flow_in_container", "warning", "layout",
     "repeat_flow items are not supported inside containers or cells; item skipped"},
    {124, "page_break_in_absolute_body", "warning", "layout",
     "page_break items require a flow body; item skipped"},
    {125, "page_break_in_band", "warning", "layout",
     "page_break items require a flow body; item skipped"},
    {126, "page_break_in_container", "warning", "layout",
     "page_break items require a flow body; item skipped"},
    {127, "table_in_cell", "warning", "layout",
     "tables inside a repeat or table cell are not supported yet; item skipped"},
    {128, "container_depth_exceeded", "error", "limits",
     "containers nest deeper than {max} levels"},
    {129, "page_overflow", "error", "limits",
     "layout exceeded {max} pages; output truncated"},
    {130, "too_many_spans", "warning", "limits",
     "item lists {count} spans (over the {max} cap); only the first {max} render"},
    {131, "too_many_ruby_entries", "warning", "limits",
     "item lists {count} ruby entries (over the {max} cap); only the first {max} apply"},
    {132, "too_many_styles", "warning", "limits",
     "the `styles` registry has {count} entries (over the {max} cap); check for generated bloat"},
    {133, "too_many_style_names", "warning", "limits",
     "item lists {count} styleNames (over the {max} cap); only the first {max} apply"},
    {134, "too_many_formats", "warning", "limits",
     "template defines {count} named formats (over the {max} cap); extra entries are ignored"},
    {135, "too_many_row_conditions", "warning", "limits",
     "table lists {count} row conditionalStyles (over the {max} cap); only the first {max} apply"},
    {136, "too_many_bindings", "warning", "limits",
     "item declares {count} bindings (over the {max} cap); check for generated bloat"},
    {137, "too_many_document_entries", "warning", "limits",
     "`document.{key}` lists {count} entries (over the {max} cap); only the first {max} are written"},
    {138, "link_url_too_long", "warning", "limits",
     "link URL exceeds {max} bytes; link dropped"},
    {139, "qr_content_too_long", "warning", "limits",
     "qr_code content is {bytes} bytes (over the {max} cap); item skipped"},
    {140, "char_grid_clamped", "warning", "limits",
     "grid {columns}×{lines} is outside 1..={max} cells per sheet; clamped to {clamped_columns}×{clamped_lines}"},
    {141, "char_grid_markup_clamped", "warning", "limits",
     "aozora note `{note}` asks for {value} where the grid allows at most {max}; clamped to {max}"},
    {142, "grid_span_clamped", "warning", "limits",
     "grid span {columns}×{rows} clamped to {clamped_columns}×{clamped_rows}"},
    {143, "grid_tracks_clamped", "warning", "limits",
     "{detail}"},
    {144, "imposition_grid_clamped", "warning", "limits",
     "grid {columns}×{rows} is over the {max} cells/page cap (or has a zero axis); clamped to {clamped_columns}×{clamped_rows}"},
    {145, "cell_image_assets_capped", "warning", "limits",
     "per-element cell images exceed the {max} cap; the rest are skipped"},
    {146, "sheet_overflow", "warning", "layout",
     "item reaches {over}pt past the right edge of the sheet and renders off-paper"},
    {147, "child_overflow", "warning", "layout",
     "child overflows its {avail}pt content box by {over}pt"},
    {148, "grid_column_overflow", "warning", "layout",
     "grid child ({child}pt) is wider than the {track}pt column run it spans ({span} tracks)"},
    {149, "flow_item_overflow", "warning", "layout",
     "item reaches {over}pt past the right edge of the {avail}pt flow region and renders off-sheet"},
    {150, "flex_row_overflow", "warning", "layout",
     "row children need {needed}pt but the content box is only {avail}pt wide; the row overflows"},
    {151, "vertical_text_overflow", "warning", "layout",
     "vertical text needs {columns} columns ({needed}pt) but the box is {avail}pt wide"},
    {152, "grid_row_overflow", "warning", "layout",
     "grid child ({child}pt) is taller than its {track}pt row track"},
    {153, "grid_span_overflow", "warning", "layout",
     "grid child ({child}pt) is taller than the {track}pt of the {span} rows it spans"},
    {154, "visible_not_boolean", "warning", "data",
     "`{key}` is not a boolean field; a `visible` binding without `equals` expects one"},
    {155, "visible_equals_not_declared", "warning", "data",
     "`{key}` declares an `enum` that does not list this `equals` value; the item can never be shown"},
    {156, "visible_type_mismatch", "warning", "data",
     "`{key}` value type differs from `equals`; item not shown"},
    {157, "visible_value_not_bool", "warning", "data",
     "`{key}` is not a boolean; item not shown"},
    {158, "anchor_unknown_target", "warning", "layout",
     "no item has `id: {item}`; the anchored item is not drawn"},
    {159, "anchor_cross_page", "warning", "layout",
     "the anchored endpoints land on different pages; the line is not drawn"},
    {160, "anchor_ambiguous_target", "warning", "layout",
     "`id: {item}` is placed more than once on this page; the anchored item uses the first placement"},
};

// Each row is checked in both directions: from the number to the properties of the code, and from
// the wire name back to the code. With as many rows as codes and each number used once, no code is
// left out.
TEST(Catalogue, EveryRowMatchesThePublishedTable) {
  // These two are ASSERT and not EXPECT because the loop indexes all() with the row numbers. A
  // catalogue shorter than the table would send row 160 past the end, so the test stops here
  // instead. They also catch a code added without a row, which the loop would not visit.
  ASSERT_EQ(std::size(expected_rows), DiagnosticCode::count);
  ASSERT_EQ(DiagnosticCode::all().size(), DiagnosticCode::count);
  for (const auto& row : expected_rows) {
    const DiagnosticCode code = DiagnosticCode::all()[row.number];
    SCOPED_TRACE(row.wire);
    EXPECT_EQ(code.index(), row.number);
    EXPECT_EQ(code.as_str(), row.wire);
    EXPECT_EQ(as_str(code.severity()), row.severity);
    EXPECT_EQ(as_str(code.category()), row.category);
    // The whole text has to match, including backticks, braces and signs beyond ASCII such as ±
    // and ×, so a placeholder renamed in the catalogue fails here.
    EXPECT_EQ(code.template_(), row.text);
    // The way back from the name. Two codes sharing a wire name would fail here, as from_wire can
    // give only one of them.
    EXPECT_EQ(DiagnosticCode::from_wire(row.wire), code);
  }
}

// Fixes by name which codes are errors, and by number how many are warnings. It reads all() and
// not the table above, so a severity changed by mistake in both the catalogue and the table is
// still caught here.
TEST(Catalogue, SeverityCountsAndErrorCodes) {
  std::string errors;
  std::size_t warnings = 0;
  for (const DiagnosticCode code : DiagnosticCode::all()) {
    if (code.severity() == Severity::error) {
      // Names are added in catalogue order, each with a space after it, so the expected text below
      // has the same order and ends in a space. With one string, the failure output shows an
      // added, lost or moved error at once.
      errors += std::string(code.as_str()) + " ";
    } else {
      // Guards the count: a severity that is neither error nor warning must not pass as a warning
      // without notice.
      EXPECT_EQ(code.severity(), Severity::warning) << code;
      ++warnings;
    }
  }
  EXPECT_EQ(errors,
            "parse_error non_finite_number unknown_data_key unknown_format not_an_array image_source_conflict "
            "image_source_missing column_content_conflict column_content_missing reserved_format_name "
            "invalid_image_asset dynamic_image_denied remote_asset_unsupported assets_root_missing asset_traversal "
            "row_overflow container_depth_exceeded page_overflow ");
  // 161 codes less the 18 errors named above. A new warning raises this number; a new error
  // changes the text above and leaves this alone.
  EXPECT_EQ(warnings, 143u);
}

// The bounds are tight: empty_span has 10 characters and row_condition_equals_not_declared has 33,
// underscores included. A shorter or longer name makes the test fail, and then the bound and the
// name of the test have to move with it.
TEST(Catalogue, WireNamesAreSnakeCaseOfTenToThirtyThreeLetters) {
  for (const DiagnosticCode code : DiagnosticCode::all()) {
    const std::string_view w = code.as_str();
    EXPECT_GE(w.size(), 10u) << w;
    EXPECT_LE(w.size(), 33u) << w;
    // npos means that no character outside the set was found. Capitals, hyphens and spaces fail,
    // and so do digits, so a name has to spell a number out.
    EXPECT_EQ(w.find_first_not_of("abcdefghijklmnopqrstuvwxyz_"), std::string_view::npos) << w;
  }
}

// Lookup must match the whole name and nothing near it. The two hits are the first and the last
// row of the table, numbers 0 and 160, where a search that misses one end would show.
TEST(Catalogue, FromWireIsExact) {
  EXPECT_EQ(DiagnosticCode::from_wire("parse_error"), DiagnosticCode::parse_error);
  EXPECT_EQ(DiagnosticCode::from_wire("anchor_ambiguous_target"), DiagnosticCode::anchor_ambiguous_target);
  // Near misses and texts outside the range of names: other case, a hyphen for the underscore, a
  // space at either end, one letter too many or too few. In alphabetical order "a" comes before
  // every wire name and "zzz" after, so a search in a sorted list would be tried beyond both ends.
  for (const char* name : {"", "PARSE_ERROR", "parse-error", "parse_error ", " parse_error", "parse_errors",
                           "parse_erro", "zzz", "a"}) {
    // An unknown name gives an empty optional and not some default code. The quotes in the message
    // make leading and trailing spaces visible.
    EXPECT_EQ(DiagnosticCode::from_wire(name), std::nullopt) << '"' << name << '"';
  }
}

// A code compares directly with its wire name, so callers need no as_str call. The match is on the
// full text: a longer name and another case are both unequal.
TEST(Catalogue, EqualityWithText) {
  const DiagnosticCode code = DiagnosticCode::parse_error;
  EXPECT_TRUE(code == "parse_error");
  // The text stands on the left here, so both orders of the operands have to compile and agree.
  EXPECT_TRUE("parse_error" == code);
  EXPECT_FALSE(code == "parse_errors");
  EXPECT_FALSE("Parse_error" == code);
  // The length of 12 takes in the NUL after the 11 characters of the name. Made from the bare
  // literal, the view would end before that NUL and equal the wire name; with the length given,
  // the extra character has to make the two unequal.
  EXPECT_FALSE(code == std::string_view("parse_error\0", 12));
  EXPECT_TRUE(code != "missing_data");
}

// Streaming a code gives its wire name, not its number or its message template. Other tests here
// lean on this when they add a code to a failure message with <<.
TEST(Catalogue, DisplayWritesTheWireName) {
  std::ostringstream os;
  os << DiagnosticCode::text_overflow;
  EXPECT_EQ(os.str(), "text_overflow");
}

// Walks the whole catalogue, so a record added to another code, or lost from one of the three,
// changes the text and fails. The three are numbers 95, 96 and 115 and appear in that order.
TEST(Deprecation, OnlyThreeCodesCarryARecord) {
  std::string deprecated;
  for (const DiagnosticCode code : DiagnosticCode::all()) {
    const auto record = code.deprecation();
    if (!record) continue;
    deprecated += std::string(code.as_str()) + " ";
    EXPECT_EQ(record->since, "0.3.0");
    EXPECT_EQ(record->removed_in, "0.4.0");
    // Puts the real records through the strict format check, because release reads malformed text
    // as zeros and does not complain. A removal version such as "next" would read as {0, 0, 0},
    // and no version comes before that.
    EXPECT_TRUE(record->is_release());
  }
  EXPECT_EQ(deprecated, "grid_cell_overflow horizontal_overflow vertical_style_ignored ");
}

// The parser is lenient: each text here gives a release, even the empty one. The cases fit one
// rule. The text is cut into pieces at '.', '-' and '+', the first three pieces fill the release,
// and a piece that is missing, empty, too large or not all digits counts as 0.
TEST(Deprecation, ReleaseReadsVersionTexts) {
  struct Case {
    const char* text;
    vornask::diagnostics::Release release;
  };
  const Case cases[] = {
      {"0.4.0", {0, 4, 0}},
      {"1.2.3-beta.1", {1, 2, 3}},
      {"1.2.3+build.7", {1, 2, 3}},
      {"1.2", {1, 2, 0}},
      {"1", {1, 0, 0}},
      {"1.2.", {1, 2, 0}},
      {"1..3", {1, 0, 3}},
      {"ver1.2.3", {0, 2, 3}},
      {"", {0, 0, 0}},
      {"007.08.9", {7, 8, 9}},
      {"1.2.3.4", {1, 2, 3}},
      {" 1.2.3", {0, 2, 3}},
      {"+1.2.3", {0, 1, 2}},
      {"18446744073709551615.0.0", {18446744073709551615u, 0, 0}},
      {"18446744073709551616.1.1", {0, 1, 1}},
      {"\xD9\xA1.2.3", {0, 2, 3}},  // ARABIC-INDIC DIGIT ONE is not a digit here
  };
  for (const auto& c : cases) EXPECT_EQ(vornask::diagnostics::release(c.text), c.release) << '"' << c.text << '"';
}

// A record is due when the given version, read as a release, is at or past removed_in. The numbers
// are compared from the left, so the first difference decides.
TEST(Deprecation, IsDueAtComparesReleasesByValue) {
  const vornask::diagnostics::Deprecation record{"0.3.0", "0.4.0"};
  // "0.4.0" is due on the release itself, and "0.4" reads as {0, 4, 0} and equals it. "0.10.0" is
  // due because 10 is more than 4, though as text it sorts before "0.4.0". "0.4.0-rc.1" reads as
  // {0, 4, 0} too, so a pre-release of the removal version already counts.
  for (const char* due : {"0.4.0", "0.4", "1", "0.10.0", "ver0.4.0", "0.4.0-rc.1", "0.4.1"}) {
    EXPECT_TRUE(record.is_due_at(due)) << due;
  }
  // "0.3.9" is past since but not yet due, so reaching since is not enough. "0.3.99999" shows that
  // a large last number can't make up for a smaller middle one: 3 is less than 4 and settles it.
  // The empty text reads as {0, 0, 0}, which is before this record's removal.
  for (const char* not_due : {"0.3.9", "", "0.3", "0.3.99999"}) {
    EXPECT_FALSE(record.is_due_at(not_due)) << not_due;
  }
}

TEST(Deprecation, IsReleaseWantsThreePlainNumbers) {
  struct Case {
    const char* since;
    const char* removed_in;
    bool release;
  };
  // In each refused pair one field is malformed and the other well formed, so both fields are
  // shown to be checked. The pair "10.20.30" and "0.0.0" passes although removal comes before
  // since: the format is tested, not the order, and a number may have more than one digit.
  const Case cases[] = {
      {"0.3.0", "0.4.0", true},   {"10.20.30", "0.0.0", true}, {"0.3", "0.4.0", false},
      {"0.3.0", "0.4.0-rc", false}, {"v0.3.0", "0.4.0", false}, {"0.3.0", " 0.4.0", false},
      {"0..0", "0.4.0", false},   {"0.3.0.1", "0.4.0", false}, {"0.3.0", "", false},
  };
  for (const auto& c : cases) {
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ((vornask::diagnostics::Deprecation{c.since, c.removed_in}.is_release()), c.release)
        << c.since << " / " << c.removed_in;
  }
}

}  // namespace
