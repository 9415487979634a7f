// The words of this build that a reference page may show in code: the
// diagnostic wire names, the capability keys and the catalog's wire words.
#pragma once

#include <functional>
#include <set>
#include <string>

#include "authoring/reference/json_text.hpp"

namespace vornask::authoring::reference {

using WordSet = std::set<std::string, std::less<>>;

namespace vocabulary {

struct Known {
  WordSet codes;
  WordSet capabilities;
  WordSet wire_words;

  // Built anew from the catalogue, the engine information and the parsed
  // reference catalog; nothing is kept.
  static Known of_this_build();
};

// Every key of a `$defs` or `properties` object, every `const` text and
// every text of an `enum` list, anywhere in the document.
WordSet catalog_vocabulary(const json::Value& catalog);

}  // namespace vocabulary
}  // namespace vornask::authoring::reference
