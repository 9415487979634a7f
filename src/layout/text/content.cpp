// Bound values and interpolated texts as the text an item draws.
#include <cmath>
#include <string>
#include <variant>

#include "diagnostics/echo.hpp"
#include "formatter/format/format.hpp"
#include "layout/text/typeset.hpp"
#include "parse/interpolate.hpp"
#include "platform/json/json.hpp"

namespace vornask::layout {
namespace typeset {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;

DiagnosticCode warning_code(formatter::FormatWarning::Kind kind) {
  switch (kind) {
    case formatter::FormatWarning::Kind::UnknownVariant: return DiagnosticCode::unknown_format_variant;
    case formatter::FormatWarning::Kind::UnknownCurrency: return DiagnosticCode::unknown_currency;
    case formatter::FormatWarning::Kind::UnknownUnit: return DiagnosticCode::unknown_unit;
    case formatter::FormatWarning::Kind::PatternIgnored: return DiagnosticCode::format_pattern_ignored;
  }
  // Reached only by a value outside the enumerators, since each case above returns.
  return DiagnosticCode::unknown_format_variant;
}

// A value that would not format, drawn as it stands in the params.
std::string unformatted_text(const parse::Value& value) {
  // A string is returned without the quotes JSON would put round it; other values are written as
  // JSON.
  if (const auto* s = std::get_if<std::string>(&value.v)) return *s;
  return platform::json::write(value);
}

// Null and the empty string count as blank; zero, false and a string of spaces do not.
bool is_blank_value(const parse::Value& value) {
  if (std::holds_alternative<std::nullptr_t>(value.v)) return true;
  const auto* s = std::get_if<std::string>(&value.v);
  return s != nullptr && s->empty();
}

}  // namespace

// Finds the source the key is read from, then the value, then its placeholder or formatted text.
// None means only that the key was not found and no placeholder applied: a value that fails to
// format still gives text.
std::optional<std::string> bound_text(Ctx& ctx, const model::Binding& binding, const parse::Value* row,
                                      std::string_view array_key, const std::optional<std::string>& format) {
  const LayoutInput& input = ctx.input;
  const auto& scope = ctx.scope;
  const bool document = binding.scope == model::BindingScope::document;
  const parse::Value* source = &input.params;
  std::string_view element_of;  // the array whose element the key is read from
  // A row passed by the caller comes before the element in scope, and a document binding ignores
  // both and reads the params.
  if (!document && row != nullptr) {
    source = row;
    element_of = array_key;
  } else if (!document && scope && scope->element) {
    source = scope->element.get();
    element_of = scope->label_a;
  }
  // Compares addresses, not contents: the source is an element whenever it was redirected above.
  // This picks the catalog lookup and the wording of the missing-data message.
  const bool in_element = source != &input.params;

  const parse::FieldSpec* field = nullptr;
  if (input.catalog != nullptr) {
    field = in_element ? input.catalog->array_field(element_of, binding.key) : input.catalog->scalar(binding.key);
  }
  const parse::Value* value = parse::resolve_path(*source, binding.key);
  // Missing and blank values both take a placeholder, the binding's own before the catalog's.
  // Without one, a missing value is reported and ends here, while a blank one is present data and
  // goes on to the formatter, so the value is never null below.
  if (value == nullptr || is_blank_value(*value)) {
    if (binding.placeholder) return *binding.placeholder;
    if (field != nullptr && field->placeholder) return *field->placeholder;
    if (value == nullptr) {
      const std::string where = in_element ? std::string(element_of) + " element " : std::string();
      ctx.diagnostics.push(Diagnostic::new_(DiagnosticCode::missing_data).arg("scope", where).arg("key", binding.key));
      return std::nullopt;
    }
  }

  const auto context = formatter::FormatContext::of(input.template_.defaults, input.template_.formats);
  const std::optional<std::string_view> chosen = format ? std::optional<std::string_view>(*format) : std::nullopt;
  auto formatted = formatter::format_value(*value, field, chosen, context, input.lang);
  const std::string key = diagnostics::sanitize_marked(binding.key, 32);
  if (!formatted) {
    // The key joins the code and the binding key, so one binding can report an error and a warning
    // once each, however many rows repeat them. The text is returned whether or not the diagnostic
    // is pushed.
    if (ctx.warned_formats.first(std::string(DiagnosticCode::format_error.as_str()) + ":" + binding.key)) {
      ctx.diagnostics.push(
          Diagnostic::new_(DiagnosticCode::format_error).arg("key", key).arg("detail", formatted.error().text()));
    }
    return unformatted_text(*value);
  }
  if (const auto& w = formatted->warning) {
    const DiagnosticCode code = warning_code(w->kind);
    if (ctx.warned_formats.first(std::string(code.as_str()) + ":" + binding.key)) {
      Diagnostic d = Diagnostic::new_(code).arg("key", key);
      if (code != DiagnosticCode::format_pattern_ignored) d = std::move(d).arg("detail", w->text());
      ctx.diagnostics.push(std::move(d));
    }
  }
  return std::move(formatted->text);
}

}  // namespace typeset

std::string Ctx::resolve_binding(const model::Binding& binding, const parse::Value* row, std::string_view array_key) {
  return typeset::bound_text(*this, binding, row, array_key, binding.format).value_or(std::string());
}

std::optional<std::string> Ctx::resolve_content(std::string_view text, const model::Binding* data,
                                                const model::BindingMap* bindings) {
  // A binding replaces the text entirely, and its none is passed on to the caller. The
  // interpolating path below always returns a string, possibly an empty one.
  if (data != nullptr) return typeset::bound_text(*this, *data, nullptr, {}, data->format);
  std::string out;
  for (const parse::Segment& segment : parse::parse_segments(text)) {
    if (const auto* literal = std::get_if<parse::Literal>(&segment)) {
      out += literal->text;
      continue;
    }
    const auto& key = std::get<parse::Key>(segment);
    const model::Binding* declared = nullptr;
    if (bindings != nullptr) {
      if (const auto it = bindings->find(key.name); it != bindings->end()) declared = &it->second;
    }
    // A key with no declared binding is read directly by its own name, with no placeholder of its
    // own, though one from the catalog can still apply.
    const model::Binding bare{.key = key.name, .format = key.format, .placeholder = {}, .scope = {}};
    const model::Binding& binding = declared != nullptr ? *declared : bare;
    // A format written in the text overrides the declared binding's. A part that resolves to none
    // adds nothing and the rest is kept: the literal "No. " before a missing key still gives "No.
    // ".
    if (auto part = typeset::bound_text(*this, binding, nullptr, {}, key.format ? key.format : binding.format))
      out += *part;
  }
  return out;
}

}  // namespace vornask::layout
