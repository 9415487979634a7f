/*
 * Writes a rendered table into its page between two comment markers, or says why it cannot. splice
 * checks the table itself first, then the number of start markers, then the end of the region, and
 * builds the new page only when all of that holds. Both markers stay in the result, so the same
 * page can be spliced again.
 */
#include "authoring/reference/tables/splice.hpp"

namespace vornask::authoring::reference::tables::splice {

namespace {

SpliceError error(SpliceError::Kind kind, std::string_view id, std::uint64_t count = 0) {
  return SpliceError{kind, std::string(id), count};
}

}  // namespace

std::string SpliceError::text() const {
  const std::string name = "`" + id + "`";
  switch (kind) {
    case Kind::MissingStart:
      return name + ": the page carries no `" + std::string(start_prefix) + id + " \u2026-->` marker";
    case Kind::MissingEnd: return name + ": start marker with no `" + std::string(end_marker) + "` after it";
    case Kind::DuplicateStart:
      return name + ": " + std::to_string(count) + " start markers; the id must be unique";
    case Kind::MarkerInTable: return name + ": the rendered table contains a table marker";
  }
  // Reached only by a value outside the enumeration; the switch has no default.
  return name;
}

std::string start_marker(std::string_view id) {
  std::string out(start_prefix);
  out += id;
  // This text must go on starting with a blank, because splice searches for the id followed by
  // one.
  out +=
      " (generated \u2014 edit the catalog or reference/tables.yml, then `make reference:generate`) -->";
  return out;
}

std::expected<std::string, SpliceError> splice(std::string_view page, std::string_view id, std::string_view table) {
  using Kind = SpliceError::Kind;
  // A marker inside the table would be taken for a real one by the next splice: an end marker
  // there would cut the region short and leave old rows behind.
  if (table.find(start_prefix) != std::string_view::npos || table.find(end_marker) != std::string_view::npos) {
    return std::unexpected(error(Kind::MarkerInTable, id));
  }
  std::string needle(start_prefix);
  needle += id;
  // The blank ends the id, so a search for "a" does not stop at the marker of "ab".
  needle += ' ';
  std::uint64_t count = 0;
  std::size_t first = std::string_view::npos;
  // Counting goes on past the second match so that the error can give the total.
  for (std::size_t at = page.find(needle); at != std::string_view::npos; at = page.find(needle, at + needle.size())) {
    if (count++ == 0) first = at;
  }
  if (count == 0) return std::unexpected(error(Kind::MissingStart, id));
  if (count > 1) return std::unexpected(error(Kind::DuplicateStart, id, count));

  // The wording between the id and the closing "-->" is not compared, and the page keeps the
  // wording it has.
  const std::size_t close = page.find("-->", first);
  if (close == std::string_view::npos) return std::unexpected(error(Kind::MissingEnd, id));
  const std::size_t after_start = close + 3;
  const std::size_t end = page.find(end_marker, after_start);
  if (end == std::string_view::npos) return std::unexpected(error(Kind::MissingEnd, id));

  std::string out(page.substr(0, after_start));
  out += '\n';
  out += table;
  out += '\n';
  out += page.substr(end);
  return out;
}

}  // namespace vornask::authoring::reference::tables::splice
