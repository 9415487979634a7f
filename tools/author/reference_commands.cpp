/*
 * Carries out the table, page, annotation and catalog commands on top of the reference library.
 * Each command checks its arguments, loads its inputs, hands them to the library and turns the
 * outcome into an exit status. Refusals go to the error stream and end the command at once, while
 * problems found in the content go to the output stream, one per line, and give the findings
 * status. Files are rewritten only when their new text differs from what was read.
 */
#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <vector>

#include "authoring/reference/annotations.hpp"
#include "authoring/reference/catalog.hpp"
#include "authoring/reference/pages.hpp"
#include "authoring/reference/tables/audit.hpp"
#include "authoring/reference/tables/generate.hpp"
#include "commands.hpp"
#include "io.hpp"

namespace vornask::author {

namespace ref = authoring::reference;
namespace tables = ref::tables;

// Returns the status as well as writing the message, so a command can refuse and leave in one
// statement.
int Streams::refuse(std::string_view message) const {
  err << message << '\n';
  return refused;
}

namespace {

// Works for any range whose elements have text(); an empty one prints nothing and counts as clean.
template <class Problems>
int report(const Problems& problems, const Streams& io) {
  for (const auto& p : problems) io.out << p.text() << '\n';
  return problems.empty() ? clean : findings;
}

// The spec read and parsed, or the refusal already written.
std::optional<tables::spec::Tables> read_spec(const fs::path& path, const Streams& io) {
  auto text = read_input(path);
  if (!text) {
    io.refuse(text.error());
    return std::nullopt;
  }
  auto spec = tables::spec::parse(*text);
  if (!spec) {
    // The parser is given only the text, so the path is added here; read_input's own messages
    // already carry it.
    io.refuse(quoted(path) + ": " + spec.error().text());
    return std::nullopt;
  }
  return std::move(*spec);
}

// Whether a page name stays inside the spec's directory: relative, no "..",
// and where links lead, still below the directory.
bool inside(const fs::path& dir, std::string_view page) {
  const fs::path name(page);
  // Compares whole components: `a/../b.md` is refused even though it would stay inside, while
  // `..b.md` passes.
  if (name.is_absolute() || std::ranges::find(name, fs::path("..")) != name.end()) return false;
  std::error_code ec;
  // Resolves links in the part of the path that exists and accepts a missing tail, so a page that
  // does not exist gets past this check and is refused later, when it is read.
  const fs::path base = fs::weakly_canonical(dir, ec);
  if (ec) return false;
  const fs::path full = fs::weakly_canonical(dir / name, ec);
  if (ec) return false;
  // Compares by component and not by character: with base `/docs/ref`, `/docs/ref/a.md` uses up
  // the whole base and is inside, while `/docs/refs/a.md` differs at `refs` and is not.
  return std::mismatch(base.begin(), base.end(), full.begin(), full.end()).first == base.end();
}

// A bare file name has an empty parent, which becomes `.` so that it can be resolved like any
// other directory.
fs::path directory_of(const fs::path& file) {
  const fs::path dir = file.parent_path();
  return dir.empty() ? fs::path(".") : dir;
}

}  // namespace

int tables_generate(Args args, const Streams& io) {
  const bool check = !args.empty() && args.front() == "--check";
  if (check) args = args.subspan(1);
  if (args.size() != 1) return io.refuse("usage: vornask-author tables generate [--check] SPEC");
  const fs::path spec_path(args.front());
  const auto spec = read_spec(spec_path, io);
  if (!spec) return refused;
  const fs::path dir = directory_of(spec_path);

  // Every page name is checked before the first page is read or written, so one outside name stops
  // the run with nothing changed.
  for (const auto& [id, table] : *spec) {
    if (!inside(dir, table.page)) {
      return io.refuse("`" + id + "`: page `" + table.page + "` is outside the directory of the tables spec");
    }
  }
  // All pages are loaded before the loop that writes, so an unreadable page also refuses the run
  // before any file changes.
  std::map<std::string, std::string> texts;
  for (const auto& page : tables::generate::pages(*spec)) {
    auto text = read_input(dir / page);
    if (!text) return io.refuse(text.error());
    texts.emplace(page, std::move(*text));
  }

  const auto registry = tables::registry::registry();
  const tables::generate::Context context{*spec, registry};
  // Once set to findings, the status stays so; a page that cannot be generated is reported and the
  // remaining pages are still handled.
  int status = clean;
  for (const auto& [page, text] : texts) {
    auto generated = tables::generate::page(page, text, context);
    if (!generated) {
      report(generated.error(), io);
      status = findings;
      continue;
    }
    // A page that is already current is not rewritten, in either mode.
    if (*generated == text) continue;
    // Check mode reports a stale page and leaves it alone. Without it, a page that is updated does
    // not count as a finding.
    if (check) {
      io.out << page << ": its generated tables are out of date; run `make reference-generate`\n";
      status = findings;
    } else if (auto written = replace_file(dir / page, *generated); !written) {
      return io.refuse(written.error());
    }
  }
  return status;
}

int tables_audit(Args args, const Streams& io) {
  if (args.size() != 1) return io.refuse("usage: vornask-author tables audit SPEC");
  const auto spec = read_spec(fs::path(args.front()), io);
  if (!spec) return refused;
  return report(tables::audit::audit(ref::parsed_catalog(), *spec, tables::registry::registry()), io);
}

int pages_audit(Args args, const Streams& io) {
  const bool counts = !args.empty() && args.front() == "--counts";
  if (counts) args = args.subspan(1);
  if (args.empty()) return io.refuse("usage: vornask-author pages audit [--counts] PAGE...");
  std::vector<std::string> names;
  std::vector<std::string> texts;
  for (const auto arg : args) {
    const fs::path path(arg);
    auto text = read_input(path);
    if (!text) return io.refuse(text.error());
    // Only the last component is kept, so `docs/a.md` is audited under the name `a.md`.
    names.push_back(path.filename().string());
    texts.push_back(std::move(*text));
  }
  std::vector<ref::pages::Page> pages;
  for (std::size_t i = 0; i < names.size(); ++i) pages.push_back({names[i], texts[i]});

  const auto known = ref::vocabulary::Known::of_this_build();
  const auto result = ref::pages::audit(pages, ref::pages::Vocabulary::of(known));
  const int status = report(result.problems, io);
  // The counters follow any problem lines as one JSON object and do not affect the status.
  if (counts) {
    std::string line = "{";
    for (const auto& [name, value] : result.counters.named()) {
      // A length above 1 means an entry already follows the brace, giving `{"a":1,"b":2}`; with no
      // counters the line is `{}`.
      if (line.size() > 1) line += ',';
      line += '"';
      line += name;
      line += "\":";
      line += std::to_string(value);
    }
    io.out << line << "}\n";
  }
  return status;
}

int annotations_audit(Args args, const Streams& io) {
  if (args.size() != 1) return io.refuse("usage: vornask-author annotations audit (FILE | --catalog)");
  const auto catalog = ref::parsed_catalog();
  ref::annotations::Annotations annotations;
  // Audits the descriptions taken from the catalog itself, so no file is read; a file of that very
  // name has to be given as `./--catalog`.
  if (args.front() == "--catalog") {
    annotations = ref::annotations::descriptions(catalog);
  } else {
    const fs::path path(args.front());
    auto text = read_input(path);
    if (!text) return io.refuse(text.error());
    auto parsed = ref::annotations::parse(*text);
    if (!parsed) return io.refuse(quoted(path) + ": " + parsed.error().text());
    annotations = std::move(*parsed);
  }
  return report(ref::annotations::audit(catalog, annotations), io);
}

int catalog(Args args, const Streams& io) {
  if (args.empty()) {
    // Writes the built-in catalog by its length, byte for byte, with no line feed added.
    io.out.write(ref::REFERENCE_CATALOG.data(), static_cast<std::streamsize>(ref::REFERENCE_CATALOG.size()));
    return clean;
  }
  if (args.size() != 2 || args.front() != "normalise") {
    return io.refuse("usage: vornask-author catalog [normalise FILE]");
  }
  // The committed file in its normal form: keys in byte order, two-space
  // indentation, a final line feed.
  const fs::path path(args[1]);
  auto text = read_input(path);
  if (!text) return io.refuse(text.error());
  auto value = ref::read_json(*text);
  if (!value) return io.refuse(quoted(path) + ": " + value.error().message());
  const std::string normal = ref::write_indented(*value);
  // A file already in normal form is left untouched, and one that does not parse was refused
  // above, before any write.
  if (normal != *text) {
    if (auto written = replace_file(path, normal); !written) return io.refuse(written.error());
  }
  return clean;
}

}  // namespace vornask::author
