/*
 * Renders a language pack's sample date, number and money amount through one shared variant
 * renderer, under settings derived from the template.
 */
#include "authoring/formats/facts.hpp"

#include "authoring/formats/exemplar.hpp"
#include "authoring/formats/variants.hpp"

namespace vornask::authoring::formats::facts {

LocaleFacts locale_facts(const model::Template* tmpl, const formatter::LangPack& pack) {
  using platform::json::Value;
  const auto settings = FormatSettings::of(tmpl);
  LocaleFacts out;
  out.locale = pack.id;
  out.date = variants::render_one(Value(exemplar::instant), FieldType::date, std::nullopt, pack, settings);
  out.number = variants::render_one(Value(exemplar::number), FieldType::number, std::nullopt, pack, settings);
  // Taken straight from the pack, so it may be absent; the template's settings reach only the
  // three rendered texts.
  out.currency = pack.currency_default;
  out.money = variants::render_one(Value(exemplar::money), FieldType::currency, std::nullopt, pack, settings);
  return out;
}

}  // namespace vornask::authoring::formats::facts
