/*
 * Picks the faces for a computed style: the store's match for family, weight and slant seeds the
 * chain, and the match's synthetic flags are carried along with it.
 */
#include "layout/text/chain.hpp"

#include "diagnostics/echo.hpp"
#include "layout/engine/ctx.hpp"

namespace vornask::layout {

ResolvedChain Ctx::resolved_chain(const ComputedStyle& s) {
  const vornask::text::FontStore& store = input.fonts;
  const auto weight = s.font_weight.value_or(style::FontWeight::normal);
  const auto slant = s.font_style.value_or(style::FontStyle::normal);
  std::optional<vornask::text::FaceMatch> found = store.match(s.font_family.value_or(""), weight, slant);
  if (!found && s.font_family) {
    // Only the warning is limited to the first time a family is seen; the second match below runs
    // on each call.
    if (warned_families.first(*s.font_family)) {
      diagnostics.push(diagnostics::Diagnostic::new_(diagnostics::DiagnosticCode::unknown_font_family)
                           .arg("family", diagnostics::sanitize_marked(*s.font_family, 32)));
    }
    found = store.match("", weight, slant);
  }
  ResolvedChain out;
  if (!found || found->face == nullptr) return out;
  out.faces = store.chain_for(*found->face);
  out.ids.reserve(out.faces.size());
  // Filled in step with the faces, so ids[i] names faces[i].
  for (const auto* f : out.faces) out.ids.push_back(f->id());
  out.synthetic_bold = found->synthetic_bold;
  out.synthetic_italic = found->synthetic_italic;
  return out;
}

}  // namespace vornask::layout
