// vornask-author: reference tables, page, table and annotation audits, the
// reference catalog and the format catalog, for the documentation and for
// template authors.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "commands.hpp"

namespace {

using namespace vornask::author;

constexpr std::string_view usage =
    "usage: vornask-author tables generate [--check] SPEC | tables audit SPEC | pages audit [--counts] PAGE... | "
    "annotations audit (FILE | --catalog) | catalog [normalise FILE] | formats [--template FILE] [--lang ID] "
    "[--locale-dir DIR]... [--probe date:PATTERN | datetime:PATTERN]...";

// Matches the leading words and passes on the rest, so a command never sees its own name. A group
// word alone, such as `tables`, matches nothing and ends at the usage refusal, as does an empty
// command line.
int run(Args words, const Streams& io) {
  // The size test comes first, so asking for a word past the end is false and not an out-of-range
  // access.
  const auto is = [&](std::size_t i, std::string_view w) { return words.size() > i && words[i] == w; };
  if (is(0, "--help") || is(0, "-h")) {
    io.out << usage << '\n';
    return clean;
  }
  if (is(0, "tables") && is(1, "generate")) return tables_generate(words.subspan(2), io);
  if (is(0, "tables") && is(1, "audit")) return tables_audit(words.subspan(2), io);
  if (is(0, "pages") && is(1, "audit")) return pages_audit(words.subspan(2), io);
  if (is(0, "annotations") && is(1, "audit")) return annotations_audit(words.subspan(2), io);
  if (is(0, "catalog")) return catalog(words.subspan(1), io);
  if (is(0, "formats")) return formats(words.subspan(1), io);
  return io.refuse(usage);
}

}  // namespace

int main(int argc, char** argv) {
  // Drops the program name. The views point into argv, which lasts as long as the process.
  std::vector<std::string_view> words(argv + 1, argv + argc);
  const Streams io{std::cout, std::cerr};
  // An exception that escapes a command ends with the same status as a refusal, so it cannot pass
  // for a clean run or for findings.
  try {
    return run(words, io);
  } catch (const std::exception& e) {
    std::cerr << "vornask-author: internal fault: " << e.what() << '\n';
    return refused;
  }
}
