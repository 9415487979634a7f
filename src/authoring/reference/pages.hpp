// The page audit: reference pages read line by line for code-formatted
// words the engine does not define. It reports and never fails.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "authoring/reference/vocabulary.hpp"

namespace vornask::authoring::reference::pages {

// A read-only view of three word sets; the first is the registry.
struct Vocabulary {
  const WordSet& codes;
  const WordSet& capabilities;
  const WordSet& wire_words;

  static Vocabulary of(const vocabulary::Known& known) {
    return {known.codes, known.capabilities, known.wire_words};
  }
  bool knows(std::string_view token) const;
};

struct Page {
  std::string_view name;  // the file name, such as "features.md"
  std::string_view text;
};

// Tokens are kept to their first 64 characters.
inline constexpr std::size_t token_clip = 64;

struct Problem {
  enum class Kind : std::uint8_t { NotInRegistry, UndefinedWord, SpelledLikeCode };

  Kind kind = Kind::UndefinedWord;
  std::string page;
  std::string token;

  std::string text() const;

  friend bool operator==(const Problem&, const Problem&) = default;
};

struct Counters {
  std::uint64_t pages_scanned = 0;
  std::uint64_t diagnostics_sections = 0;
  std::uint64_t pages_listing_codes = 0;
  std::uint64_t code_rows = 0;
  std::uint64_t code_tokens = 0;
  std::uint64_t distinct_codes = 0;
  std::uint64_t underscored_tokens = 0;
  std::uint64_t loose_lookups = 0;
  std::uint64_t exempt_tokens = 0;
  std::uint64_t prose_lookups = 0;
  std::uint64_t excused = 0;
  std::uint64_t distinct_excused = 0;

  // The counters by name, in the order above.
  std::array<std::pair<std::string_view, std::uint64_t>, 12> named() const;

  friend bool operator==(const Counters&, const Counters&) = default;
};

struct PageAudit {
  std::vector<Problem> problems;  // page order, then line order, then token order
  Counters counters;
};

PageAudit audit(std::span<const Page> pages, const Vocabulary& vocabulary);

// Drops the excused spelled-like-code problems, counting them and their
// distinct tokens.
void excuse_known_non_codes(std::vector<Problem>& problems, std::set<std::string>& excused,
                            std::uint64_t& excused_count);

namespace scan {

// Scans one page: adds its diagnostics-table first-cell tokens to `listed`,
// raises the counters, appends problems.
void page(std::string_view name, std::string_view text, const Vocabulary& vocabulary,
          std::set<std::string>& listed, Counters& counters, std::vector<Problem>& problems);
// A piece of a line inside a diagnostics section: its underscored tokens.
void loose(std::string_view name, std::string_view text, const Vocabulary& vocabulary, Counters& counters,
           std::vector<Problem>& problems, bool exempt);
// A piece of a line outside diagnostics sections: its code-shaped tokens.
void elsewhere(std::string_view name, std::string_view text, const Vocabulary& vocabulary, Counters& counters,
               std::vector<Problem>& problems, bool in_scope);
// The code spans made of ASCII letters, digits, "." and "_", in order.
std::vector<std::string> tokens(std::string_view text);

}  // namespace scan

namespace prose {

// A lowercase snake_case word: at least two non-empty pieces of lowercase
// letters and digits joined by "_", starting with a letter.
bool code_shaped(std::string_view token);
// The few code-shaped words the pages may use without the engine defining
// them.
bool is_excused(std::string_view token);
// Every page but "features.md" is checked outside its diagnostics sections.
bool in_scope(std::string_view page_name);

}  // namespace prose
}  // namespace vornask::authoring::reference::pages
