// The layout context: one per layout of a request, handed mutably to every
// layout operation. It holds the read-only inputs, the diagnostics of the
// run, the item-path stack that gives them their paths, the current base
// style and data scope, the queue of anchored items and the request's
// warn-once sets and budgets.
//
// Every layout operation that another folder calls is a member declared
// here; each folder defines its own (text/, grid/, box/, atoms/, engine/).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "diagnostics/diagnostic.hpp"
#include "formatter/lang/lang.hpp"
#include "geometry/box_model.hpp"
#include "geometry/length.hpp"
#include "image/asset.hpp"
#include "layout/box/decoration.hpp"
#include "layout/engine/anchor.hpp"
#include "layout_box/region.hpp"
#include "layout_box/resolved_box.hpp"
#include "layout_tree/box_index.hpp"
#include "layout_tree/computed_style.hpp"
#include "layout_tree/tree.hpp"
#include "model/item.hpp"
#include "model/template.hpp"
#include "parse/catalog/catalog.hpp"
#include "parse/params.hpp"
#include "text/linebreak.hpp"
#include "text/store.hpp"

namespace vornask::layout {

using diagnostics::Diagnostics;
using layout_box::Edges;
using layout_box::Region;
using layout_box::ResolvedBox;
using layout_tree::ComputedStyle;
using layout_tree::PlacedBox;

// What a layout reads and never changes; borrowed from the caller.
struct LayoutInput {
  const model::Template& template_;
  const parse::Value& params;
  const formatter::LangPack& lang;
  const text::FontStore& fonts;
  const parse::Catalog* catalog;  // none without definitions
  const image::AssetStore& assets;
};

// The element of the repeat, repeat-flow card or table row being laid out.
struct Scope {
  // The two labels `missing_data` names (both the array's key for repeats,
  // cards and table rows).
  std::string label_a{}, label_b{};
  std::shared_ptr<const parse::Value> element{};
  std::size_t index = 0;
};

// One laid-out item before it is placed: its drawables and box-index
// entries positioned as if its top were at y = 0.
struct Atom {
  // The item's resolved box, when it has one: placement reads its explicit
  // width, left edge, right margin and auto-margin flags.
  std::optional<ResolvedBox> geometry{};
  std::vector<LayoutItem> items{};
  std::vector<PlacedBox> boxes{};
  double height = 0;  // margins included
};

// A page under construction.
struct PageBuild {
  std::vector<LayoutItem> items{};  // paint order
  std::vector<PlacedBox> boxes{};
};

// A text block laid out in a box.
struct BlockOut {
  std::vector<LayoutItem> items{};
  std::vector<PlacedBox> boxes{};
  double height = 0;
};

// The decoration of the text block assembled last and the vertical slack
// above its first line and below its last, for the flow to split it by.
struct BlockChrome {
  std::optional<DecorationPaint> paint{};
  double above = 0, below = 0;
};

enum class Visibility : std::uint8_t { shown, blank, collapsed };

// A presence or visibility predicate against a params value.
enum class PredicateOutcome : std::uint8_t { match, no_match, type_mismatch, not_a_boolean };

// The space a cell is laid into.
struct Slot {
  std::optional<double> height{};
  double x = 0, width = 0;
};

// One cell laid out into its slot, positioned from the slot's top.
struct CellFill {
  std::vector<LayoutItem> items{};
  std::vector<PlacedBox> boxes{};
  double height = 0;  // never below 0
};

// A set of warnings already raised this request. It remembers the order of
// its keys so that a trial layout can take back what it added.
class WarnOnce {
 public:
  // True the first time `key` is seen; the key is then remembered.
  bool first(std::string_view key);
  bool contains(std::string_view key) const;
  std::size_t size() const { return order_.size(); }
  // Forgets the keys added after the first `n`.
  void truncate(std::size_t n);

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_set<std::string, Hash, std::equal_to<>> keys_;
  std::vector<std::string> order_;
};

// Where a trial layout began.
struct MeasureMark {
  std::size_t diagnostics = 0, anchors = 0;
  std::size_t families = 0, formats = 0, row_conditions = 0;
};

// Defined by the folders that build them.
struct ResolvedChain;   // text/: the face chain of a style
struct MeasuredText;    // text/: a table cell's text as its row measured it
struct CharGridPrep;    // grid/: a character grid's sheets and cells
class FlowLayouter;     // engine/: the page stacker of a flow body
struct GridBorder;      // table/: a table's grid lines and outer frame

// The style layout starts from: the root defaults with the template's
// `defaults.style` over them, the rem base then being that font size when it
// is a positive finite number (10 otherwise).
ComputedStyle root_style(const model::Template& t);

struct Ctx {
  Ctx(LayoutInput input, ComputedStyle root);
  Ctx(const Ctx&) = delete;
  Ctx& operator=(const Ctx&) = delete;

  Diagnostics diagnostics;
  // One segment per item being laid out ("sections.body", "items[3]", ...).
  std::vector<std::string> path;
  // For the text block laid out last: the base line of each ruby block.
  std::vector<std::size_t> ruby_lines;
  std::vector<PendingAnchor> anchors;
  // The base style item styles resolve over.
  ComputedStyle style;
  std::optional<Scope> scope;
  std::optional<BlockChrome> block_chrome;
  LayoutInput input;
  WarnOnce warned_families;        // unknown font families
  WarnOnce warned_formats;         // "{code}:{key}" of format warnings
  WarnOnce warned_row_conditions;  // "{code}:{condition path}"
  // Re-measurements of children still allowed this request; only decreases.
  std::uint32_t reflow_budget = 10'000;
  std::array<double, 4> page_margin{};  // top, right, bottom, left
  bool budget_exhausted = false;
  // True only while a text item of the flow body is laid out.
  bool in_flow = false;
  // The text blocks' style records, shared between blocks set alike.
  layout_tree::TextStylePool text_styles;

  // --- item paths and trials (engine/ctx.cpp) ---

  // Pushes `segment`; the mark to hand to leave_item.
  std::size_t enter_item(std::string segment);
  // Gives the joined path to every diagnostic from `mark` on that has none
  // yet, then pops the segment. Inner items leave first, so the innermost
  // item's path wins.
  void leave_item(std::size_t mark);
  // The segments joined with ".".
  std::string item_path() const;

  // A trial layout: end_measure takes back the diagnostics, the warn-once
  // keys and the anchored items added since the mark. The reflow budget
  // spent stays spent.
  MeasureMark begin_measure() const;
  void end_measure(const MeasureMark& mark);

  // The vertical length resolver with this context's diagnostics.
  std::optional<double> resolve_y(const std::optional<geometry::Length>& length, const Region& region);

  // --- style and decoration (box/style.cpp, box/decoration.cpp) ---

  // The base style's child with the first 16 known named styles applied in
  // order, then the inline style; unknown names are skipped.
  ComputedStyle resolve_style(std::span<const std::string> names, const style::Style& inline_style);
  // The value, or the root default after a warning when it is not a
  // positive finite number or is above 1000.
  double sane_font_size(double size);
  double sane_line_height(double factor);
  // "#rrggbb" as a colour; black for none, and black after `invalid_color`
  // for any other text.
  Color color_or_black(const std::optional<std::string>& text);
  // The style's background and borders for a box at x, `width` wide and
  // `height` tall (the base of % radii), checked; none when nothing is left
  // to draw.
  std::optional<DecorationPaint> decoration_paint(const ComputedStyle& s, double x, double width, double height);

  // --- text and character grids (text/, grid/) ---

  std::optional<Atom> text_atom(const model::TextItem& item, const Region& region);
  BlockOut text_block(std::string_view text, const ComputedStyle& s, double x, double width,
                      std::optional<double> height, const Edges& padding, std::optional<std::string> link);
  // A table cell's horizontal text: text_block's drawables appended to
  // `out`, without its box-index entry (the cell's own stands for it). With
  // `measured` (this text in this style, for the box's content width), its
  // chain and lines are taken over instead of being resolved and broken
  // again.
  void cell_text(std::string text, const ComputedStyle& s, double x, double width, double height,
                 const Edges& padding, MeasuredText* measured, std::vector<LayoutItem>& out);
  BlockOut vertical_text_block(std::string_view text, const ComputedStyle& s, double x, double width,
                               double column_length, const Edges& padding);
  std::optional<std::string> resolve_content(std::string_view text, const model::Binding* data,
                                             const model::BindingMap* bindings);
  std::string resolve_binding(const model::Binding& binding, const parse::Value* row, std::string_view array_key);
  ResolvedChain resolved_chain(const ComputedStyle& s);
  std::optional<CharGridPrep> char_grid_prep(const model::CharGridItem& item, const Region& region,
                                             std::uint32_t sheets);
  Atom sheet_atom(const model::CharGridItem& item, const CharGridPrep& prep, std::uint32_t sheet);
  std::optional<Atom> char_grid_atom(const model::CharGridItem& item, const Region& region);

  // --- atoms and containers (atoms/, box/) ---

  std::optional<Atom> rect_atom(const model::RectItem& item, const Region& region);
  Atom line_atom(const model::LineItem& item, const Region& region);
  std::optional<Atom> image_atom_keyed(const model::ImageItem& item, const Region& region, std::string_view key);
  std::optional<Atom> qr_atom(const model::QrCodeItem& item, const Region& region);
  std::optional<Atom> list_atom(const model::ListItem& item, const Region& region);
  std::optional<Atom> checkbox_atom(const model::CheckboxItem& item, const Region& region);
  std::optional<Atom> ellipse_atom(const model::EllipseItem& item, const Region& region);
  void qr_modules(std::string_view text, double x, double y, double side, std::vector<LayoutItem>& out,
                  model::EcLevel level = model::EcLevel::medium);
  PredicateOutcome eval_presence(std::string_view key, const model::EqualsValue* equals, bool document_scope);
  std::optional<Atom> container_atom(const model::ContainerItem& item, const Region& region, std::uint32_t depth);
  struct Children {
    std::vector<LayoutItem> items{};
    std::vector<PlacedBox> boxes{};
    double content_height = 0;
  };
  Children layout_box_children(std::span<const model::Item> children, const geometry::OptBox* box,
                               const Region& region, std::uint32_t depth, bool clip);

  // --- the page engine (engine/) ---

  std::array<double, 4> resolve_page_margin(double page_width, double page_height);
  std::vector<PageBuild> layout_flow(const model::FlowBody& body, const Region& page_region);
  Visibility visibility_at(const model::Item& item, std::size_t index);
  std::vector<Visibility> child_visibility(std::span<const model::Item> items);
  std::optional<std::string> resolve_link(const std::optional<model::Link>& link, const model::BindingMap& bindings);
  layout_tree::DocumentMetadata document_metadata();
  PageBuild layout_band(const model::Band& band, std::string_view band_path, std::uint64_t page,
                        std::uint64_t page_count, const Region& region);
  void place_absolute_item(const model::Item& item, const Region& region, PageBuild& page);
  void emit_placed(PageBuild& page, Atom atom, double y, double region_x, double region_width);
  std::optional<std::vector<parse::Value>> array_elements(std::string_view key, std::string_view label);
  CellFill layout_cell_slot(const model::ContainerItem& cell, const Slot& slot, Scope scope);
  Atom defer(PendingKind kind, std::optional<std::string> id);
  void drain_anchors(std::vector<PageBuild>& pages, const Region& page_region, double top_margin);

  // --- repeats (engine/): imposition grids and stacked cards of a flow body ---

  void place_repeat(const model::RepeatItem& item, const Region& flow_region, FlowLayouter& flow);
  void place_repeat_flow(const model::RepeatFlowItem& item, const Region& flow_region, FlowLayouter& flow);

  // --- tables (engine/, table/) ---

  // The grid and frame from the table's own styles only (never inherited).
  GridBorder grid_border(const model::TableItem& item);
  std::optional<Atom> guarded_table_atom(const model::TableItem& item, const Region& region);
  void place_table(const model::TableItem& item, const Region& flow_region, FlowLayouter& flow);
};

// --- split text (text/fragment.cpp) ---
//
// A text block cut between lines (horizontal) or columns (vertical) goes on
// as fragments, each holding lines [first, end) of the block. A fragment's
// lines are moved by one shift: down for horizontal text, right for
// vertical text; its ruby readings and its metrics move with them.

// The shift that puts line `first` at `lead`: the y of its top
// (horizontal), or the x of its left edge (vertical).
double fragment_shift(const layout_tree::TextBlock& block, std::size_t first, double lead);
// The block with only lines [first, end), moved so that line `first` is at
// `lead` as fragment_shift says.
layout_tree::TextBlock lines_for_fragment(const layout_tree::TextBlock& block, std::size_t first, std::size_t end,
                                          double lead);
// The text's entry for one fragment: its border box from `top`, `height`
// tall, its content box inset as before, and the metrics of lines
// [first, end) moved by `shift`.
PlacedBox fit_box_to_fragment(const PlacedBox& box, std::size_t first, std::size_t end, double top, double height,
                              double shift);
struct RubyCarry {
  // The ruby blocks whose base line is in [first, end), moved by `shift`
  // with their lines.
  static std::vector<layout_tree::TextBlock> for_lines(std::span<const layout_tree::TextBlock> ruby,
                                                       std::span<const std::size_t> base_lines, std::size_t first,
                                                       std::size_t end, double shift);
};

}  // namespace vornask::layout
