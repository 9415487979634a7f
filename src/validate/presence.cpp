/*
 * Checks the bindings that decide whether an item or its mark is drawn. `check_item` finds the
 * sites of one item and passes each to `check_presence_binding`, which tests the key against the
 * catalog and the params, whichever of them is present, and then the literal against the
 * declaration.
 */
#include "validate/presence.hpp"

#include "validate/collect.hpp"
#include "validate/paths.hpp"
#include "validate/report.hpp"

namespace vornask::validate {

using model::BindingScope;
using model::MarkBinding;

void PresenceCtx::check_item(const Item& item, std::string_view at, std::optional<std::string_view> element) {
  const auto check_mark = [&](const MarkBinding& b, std::string_view site) {
    check_presence_binding(b.key, b.equals, b.scope == BindingScope::document, element, site, mark_codes);
  };
  if (const auto& visible = item.visible()) {
    check_presence_binding(visible->key, visible->equals, visible->scope == BindingScope::document, element,
                           joined(at, ".visible"), visible_codes);
  }
  if (const auto* text = item.get_if<model::TextItem>()) {
    if (text->mark && text->mark->data) check_mark(*text->mark->data, joined(at, ".mark"));
  } else if (const auto* ellipse = item.get_if<model::EllipseItem>()) {
    if (ellipse->data) check_mark(*ellipse->data, at);
  } else if (const auto* box = item.get_if<model::CheckboxItem>()) {
    // The conflict does not end the check: the binding is still examined below and may add
    // findings of its own.
    if (box->checked && box->data) out.push(Diagnostic::new_(DiagnosticCode::mark_content_conflict).with_path(at));
    if (box->data) check_mark(*box->data, at);
  }
}

void PresenceCtx::check_presence_binding(std::string_view key,
                                         const std::optional<model::EqualsValue>& literal,
                                         bool scope_is_document, std::optional<std::string_view> scope,
                                         std::string_view path, const SiteCodes& codes) {
  // Document scope drops the enclosing element, so the key is looked up at the top level. Without
  // a catalog the target stays undeclared, and `check_target` then reports nothing.
  const Target target =
      catalog != nullptr ? resolve_reported(*catalog, scope_is_document ? std::nullopt : scope, key, path, out)
                         : Target{};
  // A key relative to an element has no single place in the params, so only top-level keys are
  // looked up there.
  const bool top_level = scope_is_document || !scope;
  if (top_level && params != nullptr && parse::resolve_path(*params, key) == nullptr) {
    out.push(missing_data("", key, path));
  }
  check_target(target, literal, codes, key, path, out);
}

}  // namespace vornask::validate
