/*
 * Builds the document metadata from template texts. Each value passes through meta_value, which
 * resolves its content, runs the given check and sorts the result into absent, rejected or text.
 * Ctx::document_metadata uses that state to choose fallbacks, and meta_list applies the same steps
 * to each entry of a list. Refusals become warnings that carry the key of the field.
 */
#include "layout/engine/meta.hpp"

#include <algorithm>
#include <optional>
#include <span>

#include "geometry/scan.hpp"
#include "layout/engine/ctx.hpp"
#include "layout/engine/link.hpp"

namespace vornask::layout {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;

bool language_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

using Check = MetaCheck (*)(std::string_view);

// A value that is absent, refused (after its warning) or a non-empty text.
struct MetaValue {
  // Absent and rejected are kept apart because only an absent value lets the caller try its
  // fallback.
  enum class State : std::uint8_t { absent, rejected, text };
  State state = State::absent;
  std::string text{};
};

// Content that resolves to nothing is treated as an empty string, and a value that is empty after
// trimming counts as absent. A title of three spaces therefore falls back to the template name
// without a warning.
MetaValue meta_value(Ctx& ctx, std::string_view key, const std::optional<std::string>& text, Check check) {
  if (!text) return {};
  const std::string resolved = ctx.resolve_content(*text, nullptr, nullptr).value_or(std::string());
  MetaCheck checked = check(resolved);
  if (const auto* reject = std::get_if<MetaReject>(&checked)) {
    ctx.diagnostics.push(reject->diagnostic().arg("key", key));
    return {.state = MetaValue::State::rejected};
  }
  std::string& value = std::get<std::string>(checked);
  if (value.empty()) return {};
  return {.state = MetaValue::State::text, .text = std::move(value)};
}

// Absent and rejected entries are left out and the rest close up, but the key keeps the position
// in the template: a refused third keyword is reported as "keywords[2]". Entries past
// max_meta_list_entries are not read.
std::vector<std::string> meta_list(Ctx& ctx, std::string_view key, std::span<const std::string> entries) {
  std::vector<std::string> out;
  const std::size_t n = std::min(entries.size(), max_meta_list_entries);
  for (std::size_t i = 0; i < n; ++i) {
    const std::string name = std::string(key) + "[" + std::to_string(i) + "]";
    MetaValue v = meta_value(ctx, name, entries[i], check_meta_text);
    if (v.state == MetaValue::State::text) out.push_back(std::move(v.text));
  }
  return out;
}

}  // namespace

Diagnostic MetaReject::diagnostic() const {
  switch (kind) {
    case Kind::too_long: return Diagnostic::new_(DiagnosticCode::document_metadata_too_long).arg("max", cap);
    case Kind::control_chars: return Diagnostic::new_(DiagnosticCode::document_metadata_control_chars);
    // Leaves the switch so that the language diagnostic below serves this kind.
    case Kind::not_a_language_tag: break;
  }
  return Diagnostic::new_(DiagnosticCode::invalid_document_language);
}

MetaCheck check_meta_text(std::string_view text) {
  const std::string_view t = geometry::trim_white_space(text);
  if (t.size() > max_meta_text_bytes) return MetaReject{MetaReject::Kind::too_long, max_meta_text_bytes};
  if (has_control_chars(t)) return MetaReject{MetaReject::Kind::control_chars};
  return std::string(t);
}

// An empty text passes, since all_of holds for an empty range; meta_value then reports it as
// absent, which opens the way to the default locale. No separate test for control characters is
// needed, as language_char admits none.
MetaCheck check_meta_language(std::string_view text) {
  const std::string_view t = geometry::trim_white_space(text);
  if (t.size() > max_meta_language_bytes) return MetaReject{MetaReject::Kind::too_long, max_meta_language_bytes};
  if (!std::all_of(t.begin(), t.end(), language_char)) return MetaReject{MetaReject::Kind::not_a_language_tag};
  return std::string(t);
}

layout_tree::DocumentMetadata Ctx::document_metadata() {
  using State = MetaValue::State;
  const model::Template& t = input.template_;
  const model::DocumentMeta& doc = t.document;
  layout_tree::DocumentMetadata out;

  // A refused title goes straight to the default: the name is a fallback for
  // a missing title, not for a wrong one.
  MetaValue title = meta_value(*this, "title", doc.title, check_meta_text);
  if (title.state == State::absent) title = meta_value(*this, "title", t.name, check_meta_text);
  out.title = title.state == State::text ? std::move(title.text) : std::string(default_document_title);

  // Follows the title's rule: a refused language does not fall back to the locale. Without a
  // usable text, out.language keeps its initial value, as there is no fixed default here.
  MetaValue language = meta_value(*this, "language", doc.language, check_meta_language);
  if (language.state == State::absent) language = meta_value(*this, "language", t.defaults.locale, check_meta_language);
  if (language.state == State::text) out.language = std::move(language.text);

  MetaValue description = meta_value(*this, "description", doc.description, check_meta_text);
  if (description.state == State::text) out.description = std::move(description.text);

  out.keywords = meta_list(*this, "keywords", doc.keywords);
  out.authors = meta_list(*this, "authors", doc.authors);
  return out;
}

}  // namespace vornask::layout
