/*
 * Checks the backticked words of reference pages against the known vocabulary. `audit` passes each
 * page to `scan::page`, which splits it into lines and tracks code fences and the diagnostics
 * section. Inside that section, the first cell of a table row must name registry codes, while
 * other text goes to `loose`; outside it, lines go to `elsewhere`. The pages share one set of
 * listed codes, one set of counters and one problem list, and the excused words are removed only
 * after the last page.
 */
#include "authoring/reference/pages.hpp"

#include <algorithm>

#include "authoring/reference/text.hpp"

namespace vornask::authoring::reference::pages {

namespace {

constexpr std::string_view diagnostics_heading = "## Diagnostics";
constexpr std::string_view exempt_marker = "diagnostics-token-exempt:";

constexpr std::array<std::string_view, 8> excused_words{
    "format_catalog",  "get_example",    "get_reference",       "list_examples",
    "list_reference",  "prepare_assets", "deny_unknown_fields", "font_embedding_restricted",
};

bool token_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
}

bool lower_or_digit(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// Only the reported token is clipped; lookups and the set of listed codes use it whole.
void add(std::vector<Problem>& problems, Problem::Kind kind, std::string_view page, std::string_view token) {
  problems.push_back({kind, std::string(page), clip_chars(token, token_clip)});
}

}  // namespace

// Wider than the check on first cells in `scan::page`, which accepts registry codes alone.
bool Vocabulary::knows(std::string_view token) const {
  return codes.contains(token) || capabilities.contains(token) || wire_words.contains(token);
}

std::string Problem::text() const {
  switch (kind) {
    case Kind::NotInRegistry: return page + ": the registry has no code `" + token + "`";
    case Kind::UndefinedWord: return page + ": `" + token + "` is no diagnostic code, capability key or wire word";
    case Kind::SpelledLikeCode:
      return page + ": `" + token +
             "` is spelled like a diagnostic code and the engine defines no such code, capability key or wire word "
             "\u2014 reword it, or add it to the excused list with its reason";
  }
  return page;
}

std::array<std::pair<std::string_view, std::uint64_t>, 12> Counters::named() const {
  return {{
      {"pages_scanned", pages_scanned},
      {"diagnostics_sections", diagnostics_sections},
      {"pages_listing_codes", pages_listing_codes},
      {"code_rows", code_rows},
      {"code_tokens", code_tokens},
      {"distinct_codes", distinct_codes},
      {"underscored_tokens", underscored_tokens},
      {"loose_lookups", loose_lookups},
      {"exempt_tokens", exempt_tokens},
      {"prose_lookups", prose_lookups},
      {"excused", excused},
      {"distinct_excused", distinct_excused},
  }};
}

namespace prose {

// Cuts the token at each "_" and tests the pieces. "font_size" gives two good pieces and passes;
// "font" gives one and fails; "font_" and "a__b" fail on an empty piece, "a.b_c" on the dot.
bool code_shaped(std::string_view token) {
  if (token.empty() || token.front() < 'a' || token.front() > 'z') return false;
  std::size_t pieces = 0;
  std::size_t start = 0;
  while (true) {
    // The last piece has no "_" after it, so `find` gives npos and `min` turns that into the end
    // of the token.
    const std::size_t end = std::min(token.find('_', start), token.size());
    const std::string_view piece = token.substr(start, end - start);
    if (piece.empty() || !std::ranges::all_of(piece, lower_or_digit)) return false;
    ++pieces;
    if (end == token.size()) break;
    start = end + 1;
  }
  return pieces >= 2;
}

bool is_excused(std::string_view token) { return std::ranges::find(excused_words, token) != excused_words.end(); }

bool in_scope(std::string_view page_name) { return page_name != "features.md"; }

}  // namespace prose

namespace scan {

// Pairs backticks from left to right and drops a span holding any other character: "`a b` or
// `c_d`" yields only "c_d". A backtick without a partner ends the search.
std::vector<std::string> tokens(std::string_view text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (true) {
    const std::size_t open = text.find('`', at);
    if (open == std::string_view::npos) break;
    const std::size_t close = text.find('`', open + 1);
    if (close == std::string_view::npos) break;
    const std::string_view span = text.substr(open + 1, close - open - 1);
    if (!span.empty() && std::ranges::all_of(span, token_char)) out.emplace_back(span);
    // Continues after the closing backtick; otherwise the text between two spans would be read as
    // a span itself.
    at = close + 1;
  }
  return out;
}

// Takes any token with an underscore, whatever its case or dots, so "MAX_SIZE" is looked up here
// though `elsewhere` would pass over it. Exempt tokens are counted but not looked up.
void loose(std::string_view name, std::string_view text, const Vocabulary& vocabulary, Counters& counters,
           std::vector<Problem>& problems, bool exempt) {
  for (const auto& token : tokens(text)) {
    if (token.find('_') == std::string::npos) continue;
    ++counters.underscored_tokens;
    if (exempt) {
      ++counters.exempt_tokens;
      continue;
    }
    ++counters.loose_lookups;
    if (!vocabulary.knows(token)) add(problems, Problem::Kind::UndefinedWord, name, token);
  }
}

// Looks only at code-shaped tokens, since ordinary prose may put other words in backticks. A page
// out of scope leaves the counters untouched too.
void elsewhere(std::string_view name, std::string_view text, const Vocabulary& vocabulary, Counters& counters,
               std::vector<Problem>& problems, bool in_scope) {
  if (!in_scope) return;
  for (const auto& token : tokens(text)) {
    if (!prose::code_shaped(token)) continue;
    ++counters.prose_lookups;
    if (!vocabulary.knows(token)) add(problems, Problem::Kind::SpelledLikeCode, name, token);
  }
}

// `fence` and `section` carry over from line to line and start false for each page. The order of
// the tests matters: fences come first, so headings and table rows inside a code block are not
// taken for real ones.
void page(std::string_view name, std::string_view text, const Vocabulary& vocabulary,
          std::set<std::string>& listed, Counters& counters, std::vector<Problem>& problems) {
  const bool in_scope = prose::in_scope(name);
  bool fence = false;
  bool section = false;
  bool lists_codes = false;

  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t feed = text.find('\n', start);
    std::string_view line = text.substr(start, feed == std::string_view::npos ? text.npos : feed - start);
    start = feed == std::string_view::npos ? text.size() : feed + 1;
    // A carriage return is dropped only as part of a line ending, so one at the end of an
    // unterminated last line stays.
    if (feed != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);

    const std::string_view trimmed = trim_white_space(line);
    if (trimmed.starts_with("```")) {
      fence = !fence;
      continue;
    }
    if (fence) continue;
    // "### " does not match, so a subheading leaves the current section open. Another "## "
    // heading closes it and is itself checked as prose.
    if (line.starts_with("## ")) {
      if (trimmed == diagnostics_heading) {
        ++counters.diagnostics_sections;
        section = true;
      } else {
        elsewhere(name, line, vocabulary, counters, problems, in_scope);
        section = false;
      }
      continue;
    }
    if (!section) {
      elsewhere(name, line, vocabulary, counters, problems, in_scope);
      continue;
    }
    // The marker excuses the loose text of its own line only; codes in a first cell are still
    // checked.
    const bool exempt = line.find(exempt_marker) != std::string_view::npos;
    if (!trimmed.starts_with('|')) {
      loose(name, line, vocabulary, counters, problems, exempt);
      continue;
    }
    // For "| `a_b` | see `c_d` |" the first cell holds `a_b`, checked as a code, and the rest
    // holds `c_d`, checked as a loose word.
    const std::string_view row = line.substr(line.find('|') + 1);
    const std::size_t bar = row.find('|');
    const std::string_view first = row.substr(0, bar);
    // Without a second bar the rest must be empty: npos + 1 wraps to 0, and the whole row would be
    // read a second time.
    const std::string_view rest = bar == std::string_view::npos ? std::string_view() : row.substr(bar + 1);
    const auto first_tokens = tokens(first);
    for (const auto& token : first_tokens) {
      ++counters.code_tokens;
      if (token.find('_') != std::string::npos) ++counters.underscored_tokens;
      listed.insert(token);
      if (!vocabulary.codes.contains(token)) add(problems, Problem::Kind::NotInRegistry, name, token);
    }
    loose(name, rest, vocabulary, counters, problems, exempt);
    // Header and separator rows without tokens are not counted as code rows, and a page made only
    // of such rows does not count as listing codes.
    if (!first_tokens.empty()) {
      ++counters.code_rows;
      lists_codes = true;
    }
  }
  if (lists_codes) ++counters.pages_listing_codes;
}

}  // namespace scan

// Only spelled-like-code problems can be excused; the same word reported from a diagnostics
// section stays. The excused words are shorter than the token clip, so clipping cannot affect the
// match.
void excuse_known_non_codes(std::vector<Problem>& problems, std::set<std::string>& excused,
                            std::uint64_t& excused_count) {
  std::erase_if(problems, [&](const Problem& p) {
    if (p.kind != Problem::Kind::SpelledLikeCode || !prose::is_excused(p.token)) return false;
    ++excused_count;
    excused.insert(p.token);
    return true;
  });
}

PageAudit audit(std::span<const Page> pages, const Vocabulary& vocabulary) {
  PageAudit out;
  out.counters.pages_scanned = pages.size();
  std::set<std::string> listed;
  for (const auto& page : pages) {
    scan::page(page.name, page.text, vocabulary, listed, out.counters, out.problems);
  }
  // The set spans all pages, so a code listed on two pages counts once here but twice in
  // `code_tokens`. It also includes tokens the registry lacks.
  out.counters.distinct_codes = listed.size();
  std::set<std::string> excused;
  excuse_known_non_codes(out.problems, excused, out.counters.excused);
  out.counters.distinct_excused = excused.size();
  return out;
}

}  // namespace vornask::authoring::reference::pages
