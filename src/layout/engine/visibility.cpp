/*
 * Evaluates visibility predicates and blanks the output of items that keep their room without
 * being drawn. visibility_at goes through eval_presence, which picks the data to look in, to
 * eval_predicate, which compares the value found there, and turns the outcome into shown, blank or
 * collapsed. Blanking an item already laid out on pages needs a fixed order: draw_mark records the
 * counts before the layout, and blank_since later undoes what was added past them. An atom not yet
 * on a page goes through blank_if instead.
 */
#include "layout/engine/visibility.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <variant>

#include "platform/json/equal.hpp"

namespace vornask::layout {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;

// The three numeric types share one kind, so a literal 5 can be compared with 5.0 without a type
// mismatch. Anything but a boolean, number or string, such as a nested array, is other.
enum class ScalarKind : std::uint8_t { boolean, number, text, other };

ScalarKind scalar_kind_of(const parse::Value& v) {
  return std::visit(
      [](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, bool>) return ScalarKind::boolean;
        if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, std::uint64_t> ||
                      std::is_same_v<T, double>) {
          return ScalarKind::number;
        }
        if constexpr (std::is_same_v<T, std::string>) return ScalarKind::text;
        return ScalarKind::other;
      },
      v.v);
}

parse::Value literal_value(const model::EqualsValue& literal) {
  return std::visit([](const auto& x) { return parse::Value(x); }, literal.value);
}

}  // namespace

// Without a literal only a real boolean counts; the text "true" gives not_a_boolean. An array
// matches when one element equals the literal, and is a mismatch only if it has elements and none
// is of the literal's kind: for the literal 5, [1, "a"] and [] are no_match, ["a"] is
// type_mismatch.
PredicateOutcome eval_predicate(const parse::Value* value, const model::EqualsValue* equals) {
  if (value == nullptr) return PredicateOutcome::no_match;
  if (equals == nullptr) {
    if (const bool* b = std::get_if<bool>(&value->v)) return *b ? PredicateOutcome::match : PredicateOutcome::no_match;
    return PredicateOutcome::not_a_boolean;
  }
  const parse::Value literal = literal_value(*equals);
  const ScalarKind want = scalar_kind_of(literal);
  if (const auto* array = std::get_if<platform::json::Array>(&value->v)) {
    bool same_kind = false;
    for (const parse::Value& element : *array) {
      if (platform::json::equal(element, literal)) return PredicateOutcome::match;
      same_kind = same_kind || scalar_kind_of(element) == want;
    }
    return array->empty() || same_kind ? PredicateOutcome::no_match : PredicateOutcome::type_mismatch;
  }
  const ScalarKind have = scalar_kind_of(*value);
  if (have == ScalarKind::other || have != want) return PredicateOutcome::type_mismatch;
  return platform::json::equal(*value, literal) ? PredicateOutcome::match : PredicateOutcome::no_match;
}

PredicateOutcome Ctx::eval_presence(std::string_view key, const model::EqualsValue* equals, bool document_scope) {
  const parse::Value* source = &input.params;
  // The element replaces the parameters and there is no fallback: a key missing from it is not
  // looked up in the parameters.
  if (!document_scope && scope && scope->element) source = scope->element.get();
  return eval_predicate(parse::resolve_path(*source, key), equals);
}

Visibility Ctx::visibility_at(const model::Item& item, std::size_t index) {
  const auto& visible = item.visible();
  if (!visible) return Visibility::shown;
  const std::size_t mark = enter_item("items[" + std::to_string(index) + "]");
  const PredicateOutcome outcome = eval_presence(visible->key, visible->equals ? &*visible->equals : nullptr,
                                                 visible->scope == model::BindingScope::document);
  if (outcome == PredicateOutcome::type_mismatch) {
    diagnostics.push(Diagnostic::new_(DiagnosticCode::visible_type_mismatch).arg("key", visible->key));
  } else if (outcome == PredicateOutcome::not_a_boolean) {
    diagnostics.push(Diagnostic::new_(DiagnosticCode::visible_value_not_bool).arg("key", visible->key));
  }
  leave_item(mark);
  // A wrong type has only been reported above; from here on it hides the item like a plain
  // no_match.
  if (outcome == PredicateOutcome::match) return Visibility::shown;
  // A break makes no box, so a hidden one has nothing to keep.
  const bool collapse = visible->collapse.value_or(false) || item.kind() == model::ItemKind::page_break;
  return collapse ? Visibility::collapsed : Visibility::blank;
}

std::vector<Visibility> Ctx::child_visibility(std::span<const model::Item> items) {
  std::vector<Visibility> out;
  out.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) out.push_back(visibility_at(items[i], i));
  return out;
}

BlankMark draw_mark(std::span<const PageBuild> pages, std::size_t anchors) {
  // A mark of page 0 with zero counts, so blank_since will clear the pages started later from
  // their beginning.
  if (pages.empty()) return {.anchors = anchors};
  const PageBuild& last = pages.back();
  return {.page = pages.size() - 1, .items = last.items.size(), .boxes = last.boxes.size(), .anchors = anchors};
}

void hide_boxes(std::vector<PlacedBox>& boxes, std::size_t start) {
  for (std::size_t i = start; i < boxes.size(); ++i) {
    boxes[i].hidden = true;
    boxes[i].linked = false;
  }
}

void blank_since(std::span<PageBuild> pages, const BlankMark& mark, std::span<PendingAnchor> anchors) {
  stamp_anchors(anchors, mark.anchors);
  for (std::size_t p = mark.page; p < pages.size(); ++p) {
    const bool at_mark = p == mark.page;
    auto& items = pages[p].items;
    // With a mark at page 1 and 4 items, page 0 is untouched, page 1 keeps its first 4 items and
    // page 2 keeps none. The minimum keeps the erase in range if the page now has fewer items than
    // at the mark.
    const std::size_t keep = at_mark ? std::min(mark.items, items.size()) : 0;
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(keep), items.end());
    hide_boxes(pages[p].boxes, at_mark ? mark.boxes : 0);
  }
}

void stamp_anchors(std::span<PendingAnchor> anchors, std::size_t start) {
  for (std::size_t i = start; i < anchors.size(); ++i) anchors[i].blank = true;
}

Atom blank_if(Atom atom, bool blank) {
  if (!blank) return atom;
  atom.items.clear();
  hide_boxes(atom.boxes, 0);
  return atom;
}

}  // namespace vornask::layout
