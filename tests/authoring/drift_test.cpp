// The catalog against the template and definitions readers: every record's
// keys are the keys its reader declares (read from the reader's refusal of
// an unknown key, which lists them), every enumeration's words the keywords
// its reader is built from.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "authoring/reference/annotations.hpp"
#include "authoring/reference/catalog.hpp"
#include "authoring/reference/closed.hpp"
#include "authoring/reference/tables/audit.hpp"
#include "geometry/read_sides.hpp"
#include "geometry/readers.hpp"
#include "model/readers.hpp"
#include "parse/definitions/read.hpp"
#include "platform/yaml/yaml.hpp"
#include "style/readers.hpp"

namespace vornask::authoring::reference {
namespace {

namespace yaml = platform::yaml;
using Words = std::vector<std::string>;

// The key list a reader names when it refuses the unknown key `zz_drift`
// placed in `text`.
template <class R>
Words refusal_keys(const R& reader, std::string_view text) {
  // The reader is run on text that holds a key it cannot know, and the error message is the source
  // of the key list. Both unexpected outcomes come back as one word in angle brackets,
  // `<accepted>` or the message itself, so they show up as a mismatch in the report instead of
  // passing unnoticed.
  auto r = yaml::from_text(text, reader);
  if (r) return {"<accepted>"};
  const std::string& message = r.error().message();
  const std::string lead = "unknown field `zz_drift`, expected ";
  if (!message.starts_with(lead)) return {"<" + message + ">"};
  Words keys;
  // The search starts after the lead, which skips the backquotes around `zz_drift` itself. Each
  // pass takes the text between one pair of backquotes and moves on to the next pair, so a tail of
  // `w`, `h` gives the two words w and h, and whatever separates them is ignored.
  for (std::size_t at = message.find('`', lead.size()); at != std::string::npos;) {
    const std::size_t close = message.find('`', at + 1);
    keys.push_back(message.substr(at + 1, close - at - 1));
    at = message.find('`', close + 1);
  }
  return keys;
}

// Defers the parse: nothing is read until the returned function is called. The lambda keeps only a
// view of `text`, so the characters must outlive it; the callers here pass string literals. The
// default text puts the unknown key at the top level of the record.
template <class R>
std::function<Words()> refused(const R& reader, std::string_view text = "{zz_drift: 0}") {
  return [reader, text] { return refusal_keys(reader, text); };
}

// Wraps a keyword array in the same deferred form as `refused`, so one loop can treat both alike.
// The lambda holds its own copy of the array, and the words keep the array's order, which matters
// for the enumerations compared in order.
template <std::size_t N>
std::function<Words()> words(const std::array<std::string_view, N>& list) {
  return [list] { return Words(list.begin(), list.end()); };
}

// Pairs a place in the catalog with the way to obtain the reader's words for it. Only the record
// table uses the dotted form of `node`; the other two tables name entries of `$defs` directly.
struct ReaderKeys {
  std::string node;  // a def, or Def.branch
  std::function<Words()> keys;
};

// Record defs and item and body branches: the reader of each.
std::vector<ReaderKeys> record_readers() {
  using namespace model;
  // Where a record is reached through its parent's reader, the text nests `zz_drift` at the depth
  // of that record, so the refusal comes from the inner record. For example, `{grid: {zz_drift:
  // 0}}` makes `read_char_grid_item` report the keys of `CharGridSpec`, not its own. A record is
  // compared only if it has a row here, so a new one needs a row too.
  return {
      {"AnchorOffset", refused(geometry::read_point_spec, "{item: a, offset: {zz_drift: 0}}")},
      {"Band", refused(read_band)},
      {"Binding", refused(read_binding)},
      {"BoxSpec", refused(geometry::read_box_spec)},
      {"CharGridSpec", refused(read_char_grid_item, "{grid: {zz_drift: 0}}")},
      {"Column", refused(read_column)},
      {"ContainerItem", refused(read_container_item)},
      {"Definitions", refused(parse::read_definitions)},
      {"DocumentMeta", refused(read_document_meta)},
      {"EdgeMapRepr", refused(geometry::read_edge_map)},
      {"FormatDefaults", refused(read_template_defaults, "{formats: {zz_drift: 0}}")},
      {"FormatVariant", refused(parse::read_schema, "{type: string, displayFormats: [{id: a, zz_drift: 0}]}")},
      {"GridSpec", refused(read_repeat_item, "{grid: {zz_drift: 0}}")},
      {"HeaderGroup", refused(read_table_item, "{headerGroups: [{zz_drift: 0}]}")},
      {"LabeledEnumValue", refused(parse::read_schema, "{type: string, enum: [{value: 1, label: a, zz_drift: 0}]}")},
      {"LineStyle", refused(style::read_line_style)},
      {"Link", refused(read_link)},
      {"MarkBinding", refused(read_mark_binding)},
      {"NamedFormat", refused(read_named_formats, "{f: {zz_drift: 0}}")},
      {"OptBox", refused(geometry::read_opt_box)},
      {"PageSpec", refused(geometry::read_page_spec)},
      {"RowConditionalStyle", refused(read_row_spec, "{conditionalStyles: [{zz_drift: 0}]}")},
      {"RowSpec", refused(read_row_spec)},
      {"RubyPair", refused(read_ruby_pair)},
      {"Schema", refused(parse::read_schema)},
      {"Sections", refused(read_sections)},
      {"Span", refused(read_span)},
      {"Style", refused(style::read_style)},
      {"TableHeaderSpec", refused(read_table_item, "{header: {zz_drift: 0}}")},
      {"Template", refused(read_template)},
      {"TemplateDefaults", refused(read_template_defaults)},
      {"TextMark", refused(read_text_mark)},
      {"VisibleBinding", refused(read_visible_binding)},
      {"Item.text", refused(read_text_item)},
      {"Item.rect", refused(read_rect_item)},
      {"Item.line", refused(read_line_item)},
      {"Item.table", refused(read_table_item)},
      {"Item.page_number", refused(read_page_number_item)},
      {"Item.image", refused(read_image_item)},
      {"Item.container", refused(read_container_item)},
      {"Item.repeat", refused(read_repeat_item)},
      {"Item.repeat_flow", refused(read_repeat_flow_item)},
      {"Item.qr_code", refused(read_qr_code_item)},
      {"Item.list", refused(read_list_item)},
      {"Item.page_break", refused(read_page_break_item)},
      {"Item.char_grid", refused(read_char_grid_item)},
      {"Item.ellipse", refused(read_ellipse_item)},
      {"Item.checkbox", refused(read_checkbox_item)},
      {"Body.flow", refused(read_flow_body)},
      {"Body.absolute", refused(read_absolute_body)},
  };
}

// Unnamed branches: the keys of all of a def's unnamed branches together.
std::vector<ReaderKeys> unnamed_readers() {
  // The three border entries take `geometry::side_keys` directly, with no document parsed, so a
  // change to that one array is checked against three catalog entries. The last two go through a
  // refusal like the records.
  return {
      {"BorderColor", words(geometry::side_keys)},
      {"BorderStyle", words(geometry::side_keys)},
      {"BorderWidth", words(geometry::side_keys)},
      {"PointSpec", refused(geometry::read_point_spec)},
      {"TextCombineUpright", refused(style::read_text_combine_upright)},
  };
}

// Enumerations and keyword unions: the keywords their readers are built
// from (in order for an `enum`, as a set for a union's literal branches).
std::vector<ReaderKeys> keyword_readers() {
  // No text is parsed for these rows; the words are the arrays themselves. The last two, `Item`
  // and `Body`, hold tag names rather than enumeration values, and `drift` picks them out by name,
  // so renaming either row would send it down the wrong branch there.
  return {
      {"AlignItems", words(geometry::align_items_keywords)},
      {"AnchorEdge", words(geometry::anchor_edge_keywords)},
      {"BindingScope", words(model::binding_scope_keywords)},
      {"BorderStyleKind", words(style::border_style_kind_keywords)},
      {"BoxType", words(geometry::box_type_keywords)},
      {"BreakBefore", words(model::break_before_keywords)},
      {"ColumnType", words(model::column_type_keywords)},
      {"EcLevel", words(model::ec_level_keywords)},
      {"EmptyBehavior", words(model::empty_behavior_keywords)},
      {"FlexDirection", words(geometry::flex_direction_keywords)},
      {"FontStyle", words(style::font_style_keywords)},
      {"FontWeight", words(style::font_weight_keywords)},
      {"GridDirection", words(model::grid_direction_keywords)},
      {"HangingPunctuation", words(style::hanging_punctuation_keywords)},
      {"ImageFit", words(model::image_fit_keywords)},
      {"JustifyContent", words(geometry::justify_content_keywords)},
      {"KinsokuMode", words(model::kinsoku_mode_keywords)},
      {"LineBreak", words(style::line_break_keywords)},
      {"Markup", words(model::markup_keywords)},
      {"NamedFormatKind", words(model::named_format_kind_keywords)},
      {"Orientation", words(geometry::orientation_keywords)},
      {"Overflow", words(style::overflow_keywords)},
      {"Repeat", words(model::repeat_keywords)},
      {"SchemaType", words(parse::SchemaType::names)},
      {"TextAlign", words(style::text_align_keywords)},
      {"TextOrientation", words(style::text_orientation_keywords)},
      {"TextOverflow", words(style::text_overflow_keywords)},
      {"TextSpacingTrim", words(style::text_spacing_trim_keywords)},
      {"VerticalAlign", words(style::vertical_align_keywords)},
      {"WritingMode", words(style::writing_mode_keywords)},
      {"Item", words(model::item_kind_names)},
      {"Body", words(model::body_kind_names)},
  };
}

// Takes its argument by value, so the caller's list keeps its order. Duplicates stay in, which
// means a word listed twice on one side only still counts as a difference.
Words sorted(Words w) {
  std::ranges::sort(w);
  return w;
}

// Collects names only, in the iteration order of the object, so `drift` sorts them before
// comparing. A null schema gives an empty list, which then appears as a mismatch against a reader
// that has keys.
Words property_keys(const json::Value* schema) {
  Words out;
  if (const auto* properties = schema != nullptr ? as_object(member(*schema, "properties")) : nullptr) {
    for (const auto& [key, value] : *properties) out.push_back(key);
  }
  return out;
}

// The separator goes in front of a word only once something has been written, so {h, w} becomes "h
// w" with no space at either end.
std::string joined(const Words& w) {
  std::string out;
  for (const auto& s : w) out += (out.empty() ? "" : " ") + s;
  return out;
}

// Every disagreement between the catalog and the readers, one line each.
std::vector<std::string> drift(const json::Value& catalog) {
  std::vector<std::string> out;
  // The comparison is exact in order and in repeats. A caller for whom order does not matter must
  // sort both sides first. The node name leads the line, and the renamed-key test below relies on
  // that prefix.
  const auto differ = [&](const std::string& node, const Words& catalog_words, const Words& reader_words) {
    if (catalog_words != reader_words) {
      out.push_back(node + ": catalog [" + joined(catalog_words) + "], reader [" + joined(reader_words) + "]");
    }
  };
  for (const auto& [node, keys] : record_readers()) {
    Words in_catalog = property_keys(tables::audit::node_schema(catalog, node));
    // A branch's `type` is the tag its choice reads, not a key of its record.
    if (node.find('.') != std::string::npos) std::erase(in_catalog, "type");
    // The reader's function runs here, so each refusal is produced during the loop. Both sides are
    // sorted because the order of keys in a record carries no meaning.
    differ(node, sorted(in_catalog), sorted(keys()));
  }
  const auto* defs = member(catalog, "$defs");
  // Gives a pointer that can be dereferenced without a check: a name absent from `$defs` yields
  // the address of an empty value. That value is static so that the address stays valid after the
  // lambda returns.
  const auto def = [&](const std::string& name) {
    static const json::Value none;
    const auto* d = defs != nullptr ? member(*defs, name) : nullptr;
    return d != nullptr ? d : &none;
  };
  // Keys from all the anonymous branches are poured into one list without removing repeats, so a
  // key shared by two branches would be listed twice and differ from a reader that names it once.
  for (const auto& [name, keys] : unnamed_readers()) {
    Words in_catalog;
    for (const auto* branch : annotations::anonymous(*def(name))) {
      for (auto& key : property_keys(branch)) in_catalog.push_back(std::move(key));
    }
    differ(name, sorted(in_catalog), sorted(keys()));
  }
  // Three comparisons apply. `Item` and `Body` compare branch tags in order, a definition with an
  // `enum` compares its values in order, and any other is treated as a union whose literals are
  // compared sorted. When no closed set can be read, `value_or` supplies an empty list, so the
  // case is reported rather than skipped.
  for (const auto& [name, keys] : keyword_readers()) {
    if (name == "Item" || name == "Body") {
      Words tags;
      for (const auto& [tag, branch] : annotations::branches(*def(name))) tags.push_back(tag);
      differ(name, tags, keys());
    } else if (member(*def(name), "enum") != nullptr) {
      differ(name, closed::closed_values(*def(name)).value_or(Words{}), keys());
    } else {
      differ(name, sorted(closed::literal_values(*def(name)).value_or(Words{})), sorted(keys()));
    }
  }
  return out;
}

// `ADD_FAILURE` does not stop the test, so one run reports every disagreement.
TEST(CatalogDrift, EveryRecordAndEnumerationMatchesItsReader) {
  for (const auto& line : drift(parsed_catalog())) ADD_FAILURE() << line;
}

// Shows that `drift` can fail: without this, a comparison that returned nothing would leave the
// test above green. The change is made to a local copy of the catalog.
TEST(CatalogDrift, ARenamedKeyIsCaught) {
  auto catalog = parsed_catalog();
  auto& properties =
      std::get<json::Object>(std::get<json::Object>(std::get<json::Object>(catalog.v).at("$defs").v).at("Style").v)
          .at("properties");
  auto& keys = std::get<json::Object>(properties.v);
  // Map keys are const in place, so the entry is taken out, renamed and put back with its value
  // untouched. Only the name differs from what the style reader declares.
  auto node = keys.extract("fontSize");
  node.key() = "fontSizes";
  keys.insert(std::move(node));
  const auto found = drift(catalog);
  // Exactly one line is expected because the rename touches one record. This also depends on the
  // unmodified catalog having no drift, so a real mismatch elsewhere makes this test fail as well.
  ASSERT_EQ(found.size(), 1u);
  EXPECT_TRUE(found[0].starts_with("Style: ")) << found[0];
}

// Readers whose refusal does not list their keys: each key the catalog
// gives is accepted, and each required one is reported missing without it.
TEST(CatalogDrift, KeysOfReadersThatHideTheirList) {
  // The parse shows that the reader accepts `pattern` and stores it as an `InlineFormat`; the
  // catalog check that follows shows that `pattern` is the only key listed for it.
  auto format = yaml::from_text("{formats: {date: {pattern: yyyy}}}", model::read_template_defaults);
  ASSERT_TRUE(format) << format.error().text();
  EXPECT_EQ(std::get<model::InlineFormat>(format->formats->date->value).pattern, "yyyy");
  const auto catalog = parsed_catalog();
  EXPECT_EQ(property_keys(tables::audit::node_schema(catalog, "InlineFormat")), Words{"pattern"});

  // Each branch overwrites the list rather than adding to it, so the keys compared are those of
  // the last anonymous branch.
  Words size_keys;
  for (const auto* branch : annotations::anonymous(*member(*member(catalog, "$defs"), "PageSize"))) {
    size_keys = property_keys(branch);
  }
  EXPECT_EQ(size_keys, (Words{"h", "w"}));
  // Both keys together are accepted, and leaving out either one names that one as missing, which
  // shows that each is known and required.
  EXPECT_TRUE(yaml::from_text("{w: 10pt, h: 20pt}", geometry::read_page_size_repr));
  EXPECT_EQ(yaml::from_text("{h: 20pt}", geometry::read_page_size_repr).error().message(), "missing field `w`");
  EXPECT_EQ(yaml::from_text("{w: 10pt}", geometry::read_page_size_repr).error().message(), "missing field `h`");

  // The two enumerations read by a grammar of their own.
  const auto decorations = closed::closed_values(*member(*member(catalog, "$defs"), "TextDecoration"));
  ASSERT_TRUE(decorations);
  // The quotes make YAML read each word as a string whatever characters it contains.
  for (const auto& word : *decorations) {
    EXPECT_TRUE(yaml::from_text("\"" + word + "\"", style::read_text_decoration)) << word;
  }
  // The word is written twice here, so a repeat is refused even though single catalog words are
  // accepted.
  EXPECT_FALSE(yaml::from_text("\"underline underline\"", style::read_text_decoration));
  // The zero is a literal of the enumeration, not an example of a number: `0` is read and `1` is
  // refused.
  EXPECT_EQ(closed::closed_values(*member(*member(catalog, "$defs"), "FlexBasis")), (Words{"content", "0"}));
  EXPECT_TRUE(yaml::from_text("content", geometry::read_flex_basis));
  EXPECT_TRUE(yaml::from_text("0", geometry::read_flex_basis));
  EXPECT_FALSE(yaml::from_text("1", geometry::read_flex_basis));
}

}  // namespace
}  // namespace vornask::authoring::reference
