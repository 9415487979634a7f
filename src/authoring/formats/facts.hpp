// A locale's sample renderings in one record.
#pragma once

#include <optional>
#include <string>

#include "authoring/formats/settings.hpp"
#include "formatter/lang/lang.hpp"

namespace vornask::authoring::formats {

struct LocaleFacts {
  std::string locale;                 // the pack's `id`
  std::string date;                   // the exemplar instant as a date
  std::string number;                 // 12345678.9 as a number
  std::optional<std::string> currency;  // the pack's `currencyDefault`
  std::string money;                  // 1234567.89 as currency

  friend bool operator==(const LocaleFacts&, const LocaleFacts&) = default;
};

namespace facts {

LocaleFacts locale_facts(const model::Template* tmpl, const formatter::LangPack& pack);

}  // namespace facts
}  // namespace vornask::authoring::formats
