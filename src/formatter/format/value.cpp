/*
 * Turns one JSON value into display text in three steps: settle the type, settle the format
 * choice, then hand both to the formatter for that type. The type comes from the catalog field or
 * is guessed from the value, and a format that names a type can replace it. Text and date types
 * finish in the first switch of format_value(); the numeric types share one conversion to double
 * and finish in the second. Nothing is kept between calls.
 */
#include <algorithm>

#include "formatter/format/dated.hpp"
#include "formatter/format/datetime.hpp"
#include "formatter/format/format.hpp"
#include "formatter/format/money.hpp"
#include "formatter/format/number.hpp"
#include "platform/json/equal.hpp"

namespace vornask::formatter {

namespace {

using parse::FieldSpec;
using parse::FieldType;
using platform::json::Value;

FieldType inferred_type(const Value& value) {
  if (const auto* text = std::get_if<std::string>(&value.v)) {
    // The stricter date-time form is tried first, then year-month-day. Text that is neither stays
    // a string, and so does numeric text such as "12", because only JSON numbers infer as number.
    if (parse_rfc3339(*text)) {
      return FieldType::datetime;
    }
    return parse_simple_date(*text) ? FieldType::date : FieldType::string;
  }
  const bool number = std::holds_alternative<std::int64_t>(value.v) || std::holds_alternative<std::uint64_t>(value.v) ||
                      std::holds_alternative<double>(value.v);
  return number ? FieldType::number : FieldType::string;
}

// Points at the document's default for a type, and is null for types that have none. The optional
// it points at may itself be empty, so the caller has to test both levels.
const std::optional<model::FormatRef>* default_entry(FieldType type, const model::FormatDefaults& defaults) {
  switch (type) {
    case FieldType::date: return &defaults.date;
    case FieldType::datetime: return &defaults.datetime;
    case FieldType::number: return &defaults.number;
    case FieldType::currency: return &defaults.currency;
    case FieldType::percentage: return &defaults.percentage;
    case FieldType::quantity: return &defaults.quantity;
    case FieldType::string:
    case FieldType::boolean:
    case FieldType::image: return nullptr;
  }
  return nullptr;
}

// The choice when the binding names no format: the field's display format,
// else the document's default for the type.
FormatChoice default_choice(FieldType type, const FieldSpec* field, const FormatContext& context) {
  // The field's display format is taken as a name without looking at the type, so it still applies
  // after a binding has switched the type.
  if (field != nullptr && field->display_format) {
    return FormatChoice::name(*field->display_format);
  }
  if (context.defaults == nullptr) {
    return FormatChoice::none();
  }
  const auto* entry = default_entry(type, *context.defaults);
  if (entry == nullptr || !*entry) {
    return FormatChoice::none();
  }
  if (const auto* name = std::get_if<std::string>(&(*entry)->value)) {
    return FormatChoice::name(*name);
  }
  return FormatChoice::pattern(std::get<model::InlineFormat>((*entry)->value).pattern);
}

std::optional<double> as_double(const Value& value) {
  if (const auto* d = std::get_if<double>(&value.v)) {
    return *d;
  }
  if (const auto* i = std::get_if<std::int64_t>(&value.v)) {
    // Integers beyond 2^53 may lose their last digits here: 9007199254740993 becomes
    // 9007199254740992.
    return static_cast<double>(*i);
  }
  if (const auto* u = std::get_if<std::uint64_t>(&value.v)) {
    return static_cast<double>(*u);
  }
  return std::nullopt;
}

std::string raw_text(const Value& value) {
  // A string is printed without its JSON quotes; other values appear as their JSON text.
  if (const auto* text = std::get_if<std::string>(&value.v)) {
    return *text;
  }
  return platform::json::write(value);
}

Formatted plain_text(const Value& value, const FieldSpec* field, const FormatChoice& choice) {
  // "value" asks for the stored value instead of its label. A field without labels also returns
  // here, so no variant name draws a warning for it.
  if (field == nullptr || field->labels.empty() || choice.is_name("value")) {
    return {raw_text(value), std::nullopt};
  }
  // Labels are matched by JSON equality and the first match wins. A value without a label falls
  // back to its raw text, and the only warning can come from the variant name.
  const auto label = std::ranges::find_if(field->labels, [&](const auto& pair) { return platform::json::equal(pair.first, value); });
  return {label != field->labels.end() ? label->second : raw_text(value), variant_check(choice)};
}

Formatted with_variant_check(std::string text, const FormatChoice& choice) {
  return {std::move(text), variant_check(choice)};
}

}  // namespace

// The context borrows from both arguments: the currency is a view and the other two members are
// pointers. The defaults and the registry must therefore outlive it.
FormatContext FormatContext::of(const model::TemplateDefaults& defaults, const model::NamedFormats& registry) {
  FormatContext context;
  if (defaults.currency) {
    context.currency = *defaults.currency;
  }
  context.defaults = defaults.formats ? &*defaults.formats : nullptr;
  context.registry = &registry;
  return context;
}

const model::NamedFormat* FormatContext::named(std::string_view name) const {
  if (registry == nullptr) {
    return nullptr;
  }
  const auto it = registry->find(std::string(name));
  return it == registry->end() ? nullptr : &it->second;
}

std::expected<Formatted, FormatError> format_value(const Value& value, const FieldSpec* field,
                                                   std::optional<std::string_view> format, const FormatContext& context,
                                                   const LangPack& pack) {
  // Null prints as empty text without a warning, even on a numeric or date field, where it would
  // otherwise end as an error.
  if (std::holds_alternative<std::nullptr_t>(value.v)) {
    return Formatted{};
  }
  // Not const, because a format that names a type replaces it below.
  FieldType type = field != nullptr ? field->field_type : inferred_type(value);
  const CurrencyField currency_field{
      field != nullptr && field->currency ? std::optional<std::string_view>(*field->currency) : std::nullopt,
      field != nullptr ? field->precision : std::nullopt};

  FormatChoice choice;
  if (!format) {
    choice = default_choice(type, field, context);
  } else if ((type == FieldType::datetime || type == FieldType::date) && declares(*format, type, context, pack)) {
    // Variants of the date types are tested before type names. Both built-in packs list a datetime
    // variant called "date", which is also a type's name; testing types first would turn the value
    // into a date.
    choice = FormatChoice::name(*format);
  } else if (const auto override_type = FieldType::from_name(*format)) {
    // The format named a type, not a variant, so the new type brings its own default choice.
    type = *override_type;
    choice = default_choice(type, field, context);
  } else if (type == FieldType::number && (*format == "name" || *format == "symbol")) {
    // "name" and "symbol" make a plain number print as money. The code then comes from the field,
    // the document or the pack, as for a currency field.
    const auto x = as_double(value);
    if (!x) {
      return std::unexpected(FormatError::not_a_number());
    }
    return format_currency(*x, currency_field, context.currency, FormatChoice::name(*format), pack);
  } else {
    // An unrecognised name is kept as the choice, so that the type's formatter can print its
    // default and warn about the name.
    choice = FormatChoice::name(*format);
  }

  switch (type) {
    case FieldType::string:
    case FieldType::boolean:
    case FieldType::image: return plain_text(value, field, choice);
    case FieldType::datetime:
    case FieldType::date: {
      const auto parsed = parse_datetime(value);
      if (!parsed) {
        return std::unexpected(parsed.error());
      }
      return render(choice, *parsed, context, pack, type);
    }
    case FieldType::number:
    case FieldType::currency:
    case FieldType::quantity:
    case FieldType::percentage: break;
  }

  // Numeric text is not converted: the string "12" on a currency field is an error.
  const auto x = as_double(value);
  if (!x) {
    return std::unexpected(FormatError::not_a_number());
  }
  switch (type) {
    case FieldType::currency: return format_currency(*x, currency_field, context.currency, choice, pack);
    case FieldType::quantity: {
      const auto unit = field != nullptr && field->unit ? std::optional<std::string_view>(*field->unit) : std::nullopt;
      Formatted out = format_quantity(*x, unit, pack);
      // A result has room for one warning, and the unknown unit takes precedence over the unknown
      // variant.
      if (!out.warning) {
        out.warning = variant_check(choice);
      }
      return out;
    }
    case FieldType::percentage: {
      const auto precision = field != nullptr ? field->precision : std::nullopt;
      // The value is a ratio, so 0.125 without a precision becomes 12.5 and prints as 12.5%.
      return with_variant_check(
          substitute(pack.percent_format, "{amount}", format_number(*x * 100, precision, pack)), choice);
    }
    // The plain number type, with at most two fraction digits: 1234.5 prints as 1,234.5.
    default: return with_variant_check(format_number(*x, std::nullopt, pack), choice);
  }
}

}  // namespace vornask::formatter
